// Collects what the converter's modules print, in process.
#pragma once

#include "util.h"

#include <cstdio>
#include <cstdlib>
#include <string>

class diag_capture {
public:
    diag_capture() {
        stream_ = open_memstream(&buf_, &len_);
        saved_ = ostrel::diag_stream;
        ostrel::diag_stream = stream_;
    }
    ~diag_capture() {
        ostrel::diag_stream = saved_;
        std::fclose(stream_);
        std::free(buf_);
    }
    diag_capture(const diag_capture&) = delete;
    diag_capture& operator=(const diag_capture&) = delete;
    // Everything printed so far; clears it.
    std::string take() {
        std::fflush(stream_);
        std::string s(buf_, len_);
        std::rewind(stream_);
        std::fflush(stream_);
        len_ = 0;
        return s;
    }

private:
    std::FILE* stream_ = nullptr;
    std::FILE* saved_ = nullptr;
    char* buf_ = nullptr;
    std::size_t len_ = 0;
};

// Runs `write` with a memory stream and returns what it wrote.
template <class F> std::string capture_output(F write) {
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    write(f);
    std::fclose(f);
    std::string s(buf, len);
    std::free(buf);
    return s;
}
