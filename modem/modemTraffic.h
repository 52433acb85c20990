// The modem line's traffic in AT terms: the bytes the responder's owner reads from the module and
// writes back go in, frames of the traffic log (trafficTrace.h) come out: one per command line
// ("AT+CMGS to +420..."), message body and reply ("reply OK"). SIM PINs, in every spelling the
// module's reading takes as one, and the other passwords of +CPIN, +CPWD and +CLCK are masked in
// both directions, as text and as hex, the echo included. No I/O.
#pragma once

#include "trafficTrace.h"

#include <functional>
#include <string>
#include <string_view>

namespace modem {

class ModemTraffic {
public:
    using Sink = std::function<void(const traffic::Frame&)>;

    explicit ModemTraffic(Sink sink);
    ~ModemTraffic(); // a command line not yet ended goes out as one frame

    void received(std::string_view bytes); // from the module
    void sent(std::string_view bytes);     // to the module
    void flush();

private:
    // Replaces the argument of a password command with '*' as the bytes go by, so that a PIN
    // cut across two reads is masked as well: from the '=' of a PIN entry as the module's reading
    // takes it, or of +CPIN, +CPIN2, +CPWD and +CLCK anywhere in a line, up to the carriage return
    // that ends the command (a line feed inside it is masked too).
    class Masker {
    public:
        bool take(char& c); // true when `c` was masked
    private:
        std::string commandSoFar; // the command line so far, as the module's reading cuts it
        std::string recent;
        bool masking = false;
    };

    void tellReceived();
    void tell(traffic::Direction direction, std::string kind, std::string bytes, bool masked,
              std::string meaning, traffic::Clock::time_point time);

    Sink sink;
    Masker inMasker, outMasker;
    std::string line; // received, masked
    bool lineMasked = false;
    bool body = false; // a message body follows AT+CMGS, up to Ctrl-Z
    traffic::Clock::time_point lineSince;
};

// What a command line means ("AT+CMGS to +420123456789"); `line` without its line end.
std::string commandMeaning(std::string_view line);
// What a reply means ("reply +CMGS: 3, OK").
std::string replyMeaning(std::string_view bytes);

} // namespace modem
