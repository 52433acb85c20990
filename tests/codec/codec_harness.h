// Runs the converter's encode and decode in process, on exactly the bytes given, so that the
// address sanitizer sees any read outside them.
#pragma once

#include "diag_capture.h"
#include "efmt.h"
#include "stext.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct encode_result {
    bool ok = false;
    std::string image; // the bytes the driver would write
    std::string diag;
};

inline encode_result encode_text(const std::string& text) {
    encode_result r;
    diag_capture diag;
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (text.empty())
        in = fmemopen(nullptr, 1, "r"); // fmemopen refuses an empty buffer
    auto st = ostrel::stext_load(in);
    std::fclose(in);
    if (st) {
        std::vector<unsigned char> image(ostrel::EEPROM_SIZE);
        unsigned size = 0;
        r.ok = ostrel::efmt_encode(*st, size, image.data());
        if (r.ok)
            r.image.assign(reinterpret_cast<const char*>(image.data()), size);
    }
    r.diag = diag.take();
    return r;
}

struct decode_result {
    bool ok = false;
    std::string text;
    std::string diag;
};

inline decode_result decode_image(const std::string& bytes) {
    decode_result r;
    diag_capture diag;
    auto exact = std::make_unique<unsigned char[]>(bytes.size() ? bytes.size() : 1);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    r.text = capture_output([&](std::FILE* out) {
        r.ok = ostrel::efmt_decode(static_cast<unsigned>(bytes.size()), exact.get(), out);
    });
    r.diag = diag.take();
    return r;
}
