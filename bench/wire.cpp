/*
 * Carries bytes over one file descriptor. receive() loops over read() until the span is full, and
 * can wait with poll() before each read. send() applies the options' silence limit and per-byte
 * delay, then hands the bytes to writeAll(). The running count `sent` is what the silence limit is
 * measured against, so it grows by the whole request even when bytes are swallowed.
 */
#include "wire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <poll.h>
#include <unistd.h>

bool Wire::receive(std::span<std::uint8_t> bytes) {
    return receive(bytes, 0);
}

// The timeout applies to each wait for more data, not to the whole span. A peer that sends one
// byte every 900 ms keeps a 1000 ms call alive. A poll() timeout (0) or any error other than EINTR
// gives false.
bool Wire::receive(std::span<std::uint8_t> bytes, int timeoutMs) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (timeoutMs > 0) {
            pollfd watched{fd, POLLIN, 0};
            const int ready = ::poll(&watched, 1, timeoutMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
        }
        // A read() of 0 is end of file and counts as the peer gone; EINTR retries the read.
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got > 0)
            done += std::size_t(got);
        else if (got == 0 || errno != EINTR)
            return false;
    }
    return true;
}

void Wire::send(std::span<const std::uint8_t> bytes) {
    std::size_t allowed = bytes.size();
    if (opts.silentAfter >= 0)
        allowed = std::size_t(std::clamp<long long>(opts.silentAfter - sent, 0, (long long)bytes.size()));
    sent += (long long)bytes.size();
    if (opts.byteDelayMs == 0) {
        writeAll(bytes.data(), allowed);
        return;
    }
    // Each byte waits byteDelayMs before it is written, so n bytes take at least n times the
    // delay.
    for (std::size_t i = 0; i < allowed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(opts.byteDelayMs));
        writeAll(bytes.data() + i, 1);
    }
}

void Wire::writeAll(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return; // the peer has gone; the next receive() ends the session
        bytes += put;
        count -= std::size_t(put);
    }
}
