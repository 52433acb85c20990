/*
 * Turns the raw bytes of the module link into frames with a short meaning, following the protocol
 * as a state machine held in `step`. Sent bytes are classified by their command letter and set the
 * step for the reply expected next. Received bytes collect in `pending` until wholeReply says a
 * complete reply is there; tellPending then labels it by the step and moves on. Any send first
 * tells the pending bytes as one frame, so a reply cut short still appears. Withheld frames report
 * only their length.
 */
#include "linkTraffic.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t SaltSize = 8;
constexpr std::size_t CrcSize = 2;
constexpr int ReadChunk = 128;
constexpr int SerialWriteBlock = 2;
constexpr std::size_t IoStateSize = 12;

// Formats into a 160-byte buffer: longer results are cut to 159 characters, and an encoding error
// (a negative length) gives an empty string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    char text[160];
    std::va_list values;
    va_start(values, pattern);
    const int length = std::vsnprintf(text, sizeof text, pattern, values);
    va_end(values);
    return std::string(text, std::size_t(std::max(0, std::min(length, int(sizeof text) - 1))));
}

// Returns the byte as 0 to 255, whatever the signedness of char.
int byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

} // namespace

LinkTraffic::LinkTraffic(bool tcpLink, Sink frameSink) : tcp(tcpLink), sink(std::move(frameSink)) {}

LinkTraffic::~LinkTraffic() {
    // Bytes still pending at destruction are told as a last frame.
    flush();
}

void LinkTraffic::loginStarts() {
    // Leftover bytes are told before the step changes, so they are labelled by the old step.
    flush();
    step = Step::LoginSalt;
}

void LinkTraffic::flush() {
    if (!pending.empty())
        tellPending(pending.size(), {});
}

void LinkTraffic::received(std::string_view bytes) {
    // A frame is dated by its first byte, not by the read that completed it.
    if (pending.empty())
        pendingSince = traffic::Clock::now();
    pending += bytes;
    // One read may hold several replies, and each whole one is told in turn; a partial reply waits
    // for the next read or the next send.
    while (!pending.empty()) {
        const std::size_t whole = wholeReply();
        if (whole == 0)
            break;
        tellPending(whole, {});
    }
}

void LinkTraffic::sent(std::string_view bytes) {
    if (!pending.empty())
        tellPending(pending.size(), bytes);
    tellSent(bytes);
}

std::size_t LinkTraffic::wholeReply() const {
    const std::size_t size = pending.size();
    switch (step) {
    case Step::LoginSalt:
        return size >= SaltSize ? SaltSize : 0;
    case Step::LoginReply:
        // A login reply is ">A" plus an access level, 3 bytes in all; when the second byte is not
        // 'A', as in ">E", the reply is taken as 2 bytes.
        if (size >= 2 && pending[1] != 'A')
            return 2;
        return size >= 3 ? 3 : 0;
    case Step::VersionReply:
        // A reply starting with '>' is whole after more than 5 bytes ending in a carriage return;
        // any other reply is whole once it ends with two carriage returns.
        if (pending[0] == '>')
            return size > 5 && pending.back() == '\r' ? size : 0;
        return size >= 2 && pending.compare(size - 2, 2, "\r\r") == 0 ? size : 0;
    case Step::ReadHeader:
        return size >= 3 ? 3 : 0;
    case Step::ReadBlocks: {
        // The current block holds ReadChunk bytes except the last; for example, imageBytes 300
        // gives blocks of 128, 128 and 44.
        const std::size_t data = std::size_t(std::min(ReadChunk, imageBytes - block * ReadChunk));
        // On TCP the block and its CRC wait for the link's verdict, sent next.
        return !tcp && size >= data ? data : 0;
    }
    case Step::WriteAccept:
    case Step::WriteAck:
    case Step::WriteEnd:
    case Step::CalibrationReply:
        // Single-byte replies: one byte is told as soon as it is there.
        return 1;
    case Step::IoState:
        return size >= IoStateSize ? IoStateSize : 0;
    default:
        return 0;
    }
}

std::string LinkTraffic::blockName() const {
    return format("EEPROM block %d of %d", block + 1, blocks);
}

// Tells `count` received bytes as one frame; `next` is what the link sends right after them.
void LinkTraffic::tellPending(std::size_t count, std::string_view next) {
    // `whole` is false when a send or flush tells the bytes before a complete reply has arrived.
    const bool whole = wholeReply() == count;
    const std::string bytes = pending.substr(0, count);
    pending.erase(0, count);
    // Bytes left in pending after this frame are dated from now.
    const auto time = std::exchange(pendingSince, traffic::Clock::now());
    const auto in = traffic::Direction::In;
    switch (step) {
    case Step::LoginSalt:
        step = Step::LoginAnswer;
        return tellFrame(in, "login", bytes, true, "login salt", time);
    case Step::LoginReply:
        step = Step::Idle;
        if (bytes.size() == 3 && bytes[0] == '>' && bytes[1] == 'A')
            return tellFrame(in, "login", bytes, false, format("login accepted, access level %c", bytes[2]),
                             time);
        return tellFrame(in, "login", bytes, false,
                         bytes == ">E" ? "login refused" : "login reply not understood", time);
    case Step::VersionReply:
        step = Step::Idle;
        return tellFrame(in, "version", bytes, false, whole ? "version reply" : "version reply, cut short",
                         time);
    case Step::ReadHeader:
        if (bytes.size() == 3 && bytes[0] == '>') {
            // Bytes 1 and 2 hold a little-endian count that is doubled to give bytes: 0x00 then
            // 0x01 gives 256, which is 512 bytes in 4 blocks.
            imageBytes = (byteAt(bytes, 1) + 256 * byteAt(bytes, 2)) * 2;
            blocks = (imageBytes + ReadChunk - 1) / ReadChunk;
            block = 0;
            // An empty image ends the read at once.
            step = blocks > 0 ? Step::ReadBlocks : Step::Idle;
            return tellFrame(in, "eeprom", bytes, false,
                             format("EEPROM read reply: %d bytes in %d blocks", imageBytes, blocks), time);
        }
        step = Step::Idle;
        return tellFrame(in, "eeprom", bytes, false, "EEPROM read refused", time);
    case Step::ReadBlocks: {
        std::string meaning = blockName();
        // On TCP the "\>" or "E" sent right after the block says whether its CRC held; a flush
        // passes an empty `next` and adds nothing.
        if (tcp)
            meaning += next == ">" ? ", CRC ok" : next == "E" ? ", CRC bad" : "";
        if (!whole && !tcp)
            meaning += ", cut short";
        // On TCP the last block still waits for its verdict.
        if (++block == blocks && !tcp)
            step = Step::Idle;
        return tellFrame(in, "eeprom", bytes, true, meaning, time);
    }
    case Step::WriteAccept:
        step = bytes == ">" ? Step::WriteBlocks : Step::Idle;
        return tellFrame(in, "eeprom", bytes, false,
                         bytes == ">" ? "acknowledge, write accepted" : "write refused", time);
    case Step::WriteAck:
        if (bytes != ">") {
            step = Step::Idle;
            return tellFrame(in, "eeprom", bytes, false, "block refused", time);
        }
        // After the last acknowledged block, the step waits for the byte that ends the write.
        step = ++block == blocks ? Step::WriteEnd : Step::WriteBlocks;
        return tellFrame(in, "eeprom", bytes, false, "acknowledge", time);
    case Step::WriteEnd:
        step = Step::Idle;
        return tellFrame(in, "eeprom", bytes, false,
                         bytes == "\r" ? "write complete" : "write end not understood", time);
    case Step::IoState:
        step = Step::Idle;
        if (!whole)
            return tellFrame(in, "io", bytes, false, "I/O state, cut short", time);
        // Twelve bytes: four little-endian 16-bit analog values in bytes 0 to 7, then inputs in
        // byte 8, status in byte 9 and outputs in byte 10; byte 11 is not shown.
        return tellFrame(
            in, "io", bytes, false,
            format("I/O state: inputs 0x%02x, outputs 0x%02x, status 0x%02x, analog %d %d %d %d",
                   byteAt(bytes, 8), byteAt(bytes, 10), byteAt(bytes, 9),
                   byteAt(bytes, 0) | byteAt(bytes, 1) << 8, byteAt(bytes, 2) | byteAt(bytes, 3) << 8,
                   byteAt(bytes, 4) | byteAt(bytes, 5) << 8, byteAt(bytes, 6) | byteAt(bytes, 7) << 8),
            time);
    case Step::CalibrationReply:
        step = Step::Idle;
        return tellFrame(in, "calibration", bytes, false,
                         bytes == ">" ? "acknowledge" : "calibration refused", time);
    default:
        // Unasked bytes may be anything, the rest of an EEPROM image among them: length only.
        return tellFrame(in, "data", bytes, true, "unexpected bytes", time);
    }
}

void LinkTraffic::tellSent(std::string_view bytes) {
    const auto now = traffic::Clock::now();
    const auto out = traffic::Direction::Out;
    // A command is '#' followed by its letter; anything shorter, or not starting with '#', gets
    // letter 0 and matches no command below.
    const bool command = bytes.size() >= 2 && bytes[0] == '#';
    const char letter = command ? bytes[1] : 0;
    // The first send after the salt is taken as the login answer, whatever its bytes, and it is
    // withheld.
    if (step == Step::LoginAnswer) {
        step = Step::LoginReply;
        return tellFrame(out, "login", bytes, true, "login answer: the salt enciphered with the key", now);
    }
    // The link's verdict on a TCP read block: the read ends after the last block's verdict or on
    // any "E".
    if (step == Step::ReadBlocks && tcp && (bytes == ">" || bytes == "E")) {
        if (block == blocks || bytes == "E")
            step = Step::Idle;
        return tellFrame(out, "eeprom", bytes, false,
                         bytes == ">" ? "acknowledge" : "CRC error, block refused", now);
    }
    if (step == Step::WriteBlocks) {
        // The CRC is computed over the clear block: its value would let a reader try guesses of
        // the withheld bytes (a PIN) offline. The module's answer, told next, says whether it held.
        std::string meaning = blockName();
        if (tcp && bytes.size() >= CrcSize)
            meaning += ", with its CRC";
        step = Step::WriteAck;
        return tellFrame(out, "eeprom", bytes, true, meaning, now);
    }
    if (letter == 'F') {
        step = Step::VersionReply;
        return tellFrame(out, "version", bytes, false, "version query", now);
    }
    // The G and H read requests are three bytes long; other lengths fall through to bytes outside
    // the protocol.
    if ((letter == 'G' || letter == 'H') && bytes.size() == 3) {
        step = Step::ReadHeader;
        return tellFrame(out, "eeprom", bytes, false,
                         letter == 'H' ? "EEPROM read request, enciphered" : "EEPROM read request", now);
    }
    if ((letter == 'E' || letter == 'I') && bytes.size() == 4) {
        // The same doubled little-endian count as in the read header, here in bytes 2 and 3. For
        // example, a count of 10 gives 20 bytes: 10 blocks of SerialWriteBlock for 'E', or 1 block
        // of ReadChunk for 'I'.
        imageBytes = (byteAt(bytes, 2) + 256 * byteAt(bytes, 3)) * 2;
        const int size = letter == 'I' ? ReadChunk : SerialWriteBlock;
        blocks = (imageBytes + size - 1) / size;
        block = 0;
        step = Step::WriteAccept;
        return tellFrame(out, "eeprom", bytes, false,
                         format("EEPROM write request: %d bytes in %d blocks%s", imageBytes, blocks,
                                letter == 'I' ? ", enciphered" : ""),
                         now);
    }
    if (letter == 'R' && bytes.size() == 2) {
        step = Step::IoState;
        return tellFrame(out, "io", bytes, false, "I/O state query", now);
    }
    if (letter == 'W' && bytes.size() == 4) {
        step = Step::Idle;
        return tellFrame(out, "io", bytes, false, format("switch outputs to 0x%02x", byteAt(bytes, 3)), now);
    }
    if ((letter == 'Z' || letter == 'K') && bytes.size() == 2) {
        step = Step::CalibrationReply;
        return tellFrame(out, "calibration", bytes, false,
                         letter == 'Z' ? "calibrate zero" : "calibrate gain", now);
    }
    // Anything not recognised resets the state machine and is withheld, so its bytes never reach
    // the sink.
    step = Step::Idle;
    tellFrame(out, "data", bytes, true, "bytes outside the protocol", now);
}

void LinkTraffic::tellFrame(traffic::Direction direction, std::string kind, std::string_view bytes,
                            bool withheld, std::string meaning, traffic::Clock::time_point time) {
    // A withheld frame still reports its length, but its byte string is left empty.
    sink({time, direction, std::move(kind), bytes.size(), withheld,
          withheld ? std::string() : std::string(bytes), std::move(meaning)});
}
