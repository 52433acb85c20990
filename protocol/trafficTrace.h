#pragma once
// The traffic log of the module link and the modem line: one text line per frame,
//
//   10:11:44.123 +0.004 > version 3 | 23 46 0d | #F. | version query
//
// the wall-clock time, the time since the previous frame in seconds, the direction ('>' sent by
// the program that writes the log, '<' received by it), the kind (one word, for filters), the
// length, the bytes in hex, the bytes as text (others than printable ASCII as '.') and what they
// mean in the protocol. Lines starting with '#' are comments. Frames that would carry a secret
// (the login, EEPROM contents, a SIM PIN) keep their length and meaning; their hex field reads
// "withheld" and their text shows nothing secret. A saved log reads back as frames (readFrame), so
// a peer can replay it. Standard library only: the link (Qt), runo-modem and the test peers share it.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace traffic {

using Clock = std::chrono::system_clock;

enum class Direction { Out, In };

struct Frame {
    Clock::time_point time;
    Direction direction = Direction::Out;
    std::string
        kind; // "login", "version", "eeprom", "io", "calibration", "command", "reply", "sms", "pin", "data"
    std::size_t length = 0; // bytes on the line
    bool withheld = false;  // bytes left out: `bytes` is empty or holds a masked text to show
    std::string bytes;
    std::string meaning;
};

constexpr std::string_view WithheldField = "withheld";

// The log line of `frame`, without its line end; `previous` is the time of the frame before it.
std::string formatLine(const Frame& frame, std::optional<Clock::time_point> previous);
// The comment line that opens a log: "# runo traffic log: WHAT, started YYYY-MM-DD HH:MM:SS".
std::string headerLine(std::string_view what, Clock::time_point started);
// A frame back from a log line: direction, kind, length, withheld and the bytes (from the hex).
// Times, text and meaning are not read back. Nullopt for a comment, an empty or a malformed line.
std::optional<Frame> readFrame(std::string_view line);

// The value of a hex digit (either case), -1 for any other character.
int hexDigit(char c);

// Writes frames as lines to a file it does not own, each flushed at once, so that the log of a
// program that is killed still holds every frame before the kill.
class Writer {
public:
    Writer(std::FILE* file, std::string_view what);
    void write(const Frame& frame);

private:
    std::FILE* file;
    std::optional<Clock::time_point> previous;
};

} // namespace traffic
