#pragma once
// The bench module's end of one connection: blocking reads, and sends that obey the pacing and
// the silence fault.

#include "benchOptions.h"

#include <cstdint>
#include <span>
#include <string_view>

class Wire {
public:
    Wire(int descriptor, const BenchOptions& options) : fd(descriptor), opts(options) {}

    // Waits for exactly bytes.size() bytes; false when the peer has gone.
    bool receive(std::span<std::uint8_t> bytes);
    bool receive(std::uint8_t& byte) { return receive(std::span(&byte, 1)); }
    // As receive(), but false also when no byte comes for `timeoutMs` (0: no limit).
    bool receive(std::span<std::uint8_t> bytes, int timeoutMs);

    void send(std::span<const std::uint8_t> bytes);
    void send(std::string_view text) {
        send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    void writeAll(const std::uint8_t* bytes, std::size_t count);

    int fd;
    const BenchOptions& opts;
    long long sent = 0; // bytes of this connection, sent or swallowed by the silence fault
};
