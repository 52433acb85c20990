// The modem responder fed arbitrary bytes in either mode (the first byte chooses it and how the
// rest is cut into reads): it must not crash, its replies must stay in proportion to what came
// in, and a plain AT must be answered "OK" afterwards, whatever state the bytes left it in.
#include "modemResponder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool standard = data[0] & 1;
    const std::size_t chunk = 1 + (data[0] >> 1);
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    modem::SimStore sim;
    sim.put(0, "+420111222333", "Hello {world} €", 1765584000);
    sim.put(4, "Runo", "Příliš žluťoučký kůň", 1765584000);
    modem::ModemResponder responder(sim);
    responder.setStandardReplies(standard);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        std::string_view piece = bytes.substr(at, chunk);
        std::string out = responder.feed(piece);
        // One byte ends at most one line of at most 256 commands, each at most a listing of the
        // whole SIM (a few kilobytes) or a status and ten freed slots.
        if (out.size() > 256 * 8192 * piece.size() + 64)
            std::abort();
        if (responder.takeNotices().size() > 256 * 12 * piece.size())
            std::abort();
        responder.simChanged();
    }
    // Ctrl-Z ends a message body, the carriage return a command in either mode; twice, as the
    // command the bytes left unfinished may be a send that opens a body.
    responder.feed("\x1A\r\x1A\r");
    responder.takeNotices();
    std::string out = responder.feed("AT\r");
    if (out.size() < 6 || out.compare(out.size() - 6, 6, "\r\nOK\r\n") != 0)
        std::abort();
    return 0;
}
