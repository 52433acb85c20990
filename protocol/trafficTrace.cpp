/*
 * Turns traffic frames into log lines and log lines back into frames. formatLine builds a line
 * from clockText, hexField and printable. Writer writes the header line first, then one flushed
 * line per frame, and keeps the previous frame's time so that it can print the gap. readFrame
 * takes a line apart with words and bytesOfHex, so it depends on the same " | " separators and
 * five-word head that formatLine produces. hexDigit is the only helper here with external linkage.
 */
#include "trafficTrace.h"

#include <ctime>
#include <vector>

namespace traffic {

namespace {

// "HH:MM:SS.mmm" for a frame, "YYYY-MM-DD HH:MM:SS" for the start of a log.
std::string clockText(Clock::time_point time, bool frame) {
    const std::time_t seconds = Clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's own tm, so writers on several threads never share the static
    // buffer that localtime returns.
    localtime_r(&seconds, &local);
    char text[64];
    // strftime returns the number of characters written without the terminating NUL, so length
    // marks where the millisecond suffix goes.
    std::size_t length = frame ? std::strftime(text, sizeof text, "%H:%M:%S", &local)
                               : std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    if (frame) {
        // The milliseconds within the current second: a time 123 ms past a whole second gives 123,
        // printed as ".123".
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
        length += std::size_t(std::snprintf(text + length, sizeof text - length, ".%03d", int(ms)));
    }
    return std::string(text, length);
}

std::string hexField(std::string_view bytes) {
    std::string text;
    // Each byte takes two digits and a separating space, so three characters per byte is one more
    // than the text needs.
    text.reserve(bytes.size() * 3);
    static constexpr char Digits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        // The space goes between bytes but not before the first, so bytes 0x0d 0x0a give "0d 0a".
        if (!text.empty())
            text += ' ';
        // The high nibble is printed first, then the low one: 0x3F gives '3' then 'f'.
        text += Digits[(static_cast<unsigned char>(byte) >> 4) & 0xF];
        text += Digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return text;
}

std::string printable(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '.';
    return text;
}

std::optional<std::string> bytesOfHex(std::string_view field) {
    std::string bytes;
    std::size_t i = 0;
    while (i < field.size()) {
        // A lone trailing digit is rejected, since every byte needs two digits.
        if (i + 1 >= field.size())
            return std::nullopt;
        const int high = hexDigit(field[i]);
        const int low = hexDigit(field[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "4f" gives 4 * 16 + 15 = 79.
        bytes += char(high * 16 + low);
        i += 2;
        // After each pair the field must end or hold exactly one space, so "0d0a" is rejected
        // because the character after "0d" is '0'.
        if (i < field.size() && field[i++] != ' ')
            return std::nullopt;
    }
    return bytes;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        // find returns npos when no space follows; min clamps it to the end of the text. Runs of
        // spaces give empty pieces, which the next check skips.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            result.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

} // namespace

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string formatLine(const Frame& frame, std::optional<Clock::time_point> previous) {
    // The first frame of a log has no previous time and shows +0.000; a negative gap, from a clock
    // set back, is also printed as 0.
    const double since = previous ? std::chrono::duration<double>(frame.time - *previous).count() : 0.0;
    char head[96];
    // This gives the middle of the line, such as " +0.004 > version 3 | ", which is appended after
    // the clock time.
    std::snprintf(head, sizeof head, " +%.3f %c %s %zu | ", since < 0 ? 0.0 : since,
                  frame.direction == Direction::Out ? '>' : '<', frame.kind.c_str(), frame.length);
    std::string line = clockText(frame.time, true) + head;
    // A withheld frame shows the word in place of its hex digits, but its text field is still
    // built from `bytes`, which may hold masked text.
    line += frame.withheld ? std::string(WithheldField) : hexField(frame.bytes);
    line += " | ";
    line += printable(frame.bytes);
    line += " | ";
    line += frame.meaning;
    return line;
}

std::string headerLine(std::string_view what, Clock::time_point started) {
    return "# runo traffic log: " + std::string(what) + ", started " + clockText(started, false);
}

std::optional<Frame> readFrame(std::string_view line) {
    // Comment lines, including the header, and empty lines are not frames.
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    const std::size_t headEnd = line.find(" | ");
    if (headEnd == std::string_view::npos)
        return std::nullopt;
    // When the second separator is missing, the hex field runs to the end of the line.
    const std::size_t hexEnd = std::min(line.find(" | ", headEnd + 3), line.size());
    const std::vector<std::string_view> head = words(line.substr(0, headEnd));
    // The head must be exactly five words: time, +gap, direction, kind and length. A kind that
    // contains a space therefore makes the line malformed.
    if (head.size() != 5 || (head[2] != ">" && head[2] != "<"))
        return std::nullopt;
    Frame frame;
    frame.direction = head[2] == ">" ? Direction::Out : Direction::In;
    frame.kind = std::string(head[3]);
    std::size_t length = 0;
    for (const char c : head[4]) {
        // Digits are refused once length passes 100000000, so length * 10 plus one digit stays far
        // below any size_t overflow.
        if (c < '0' || c > '9' || length > 100000000)
            return std::nullopt;
        length = length * 10 + std::size_t(c - '0');
    }
    frame.length = length;
    const std::string_view hex = line.substr(headEnd + 3, hexEnd - headEnd - 3);
    // A withheld frame comes back with its length but empty bytes.
    if (hex == WithheldField) {
        frame.withheld = true;
        return frame;
    }
    std::optional<std::string> bytes = bytesOfHex(hex);
    // The decoded byte count must equal the length word: "23 46 0d" only reads back with length 3.
    if (!bytes || bytes->size() != length)
        return std::nullopt;
    frame.bytes = std::move(*bytes);
    return frame;
}

Writer::Writer(std::FILE* logFile, std::string_view what) : file(logFile) {
    // The header goes out as soon as the Writer is built, so every log starts with it, even one
    // whose program writes no frame.
    std::fprintf(file, "%s\n", headerLine(what, Clock::now()).c_str());
    std::fflush(file);
}

void Writer::write(const Frame& frame) {
    std::fprintf(file, "%s\n", formatLine(frame, previous).c_str());
    std::fflush(file);
    // The time is stored only after the line is written, so each gap is measured from the previous
    // written frame.
    previous = frame.time;
}

} // namespace traffic
