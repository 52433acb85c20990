// What the text encoder's fuzz targets do with an input: load it as a configuration text and
// encode it, messages going nowhere. Returns the loaded text (null when it does not load).
#pragma once

#include "efmt.h"
#include "stext.h"
#include "util.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

inline std::unique_ptr<ostrel::stext> fuzz_encode_input(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    static std::array<unsigned char, ostrel::EEPROM_SIZE> image;
    ostrel::diag_stream = sink;
    std::FILE* in = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r");
    auto st = ostrel::stext_load(in);
    std::fclose(in);
    if (!st)
        return nullptr;
    unsigned out_size = 0;
    ostrel::efmt_encode(*st, out_size, image.data());
    return st;
}
