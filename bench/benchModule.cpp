/*
 * Plays the module's side of the link protocol for one connection at a time. serve skips bytes
 * until a '#', takes the next byte as a command letter and passes it to answerCommand, which
 * dispatches to the version, state, output, calibration and EEPROM read/write handlers. On TCP,
 * login must succeed first; it fixes the session's access level and the XTEA key that later
 * enciphers and deciphers EEPROM blocks. The image lives in the shared EepromStore, and the
 * outputs byte and demo counters live in the module object, so all of them outlast a session,
 * while a Session lasts one serve call. The fault options from BenchOptions are checked at each
 * step to bend the replies.
 */
#include "benchModule.h"

#include "crc16.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

// On TCP the image moves in blocks of this size, each enciphered and followed by a two-byte CRC.
constexpr std::size_t TcpBlock = 128;
// On a serial line the unit is one 16-bit word, sent in the clear and without a CRC.
constexpr std::size_t SerialBlock = 2;

// The low byte comes first, matching the crc[0] | crc[1] << 8 that receiveImage uses; 0x1234
// becomes the bytes 0x34, 0x12.
std::string crcBytes(std::uint16_t crc) {
    return {char(crc & 0xFF), char(crc >> 8)};
}

// A view over raw bytes so they can be appended to a std::string for Wire::send; the bytes must
// outlive the view.
std::string_view asText(const std::uint8_t* bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
}

} // namespace

// The keys are derived once here, not per login; outputs starts at the option's value and then
// follows #W commands across sessions.
BenchModule::BenchModule(const BenchOptions& options, EepromStore& eeprom)
    : opts(options), store(eeprom), adminKey(xteaKeyFromLatin1(options.adminPassword)),
      userKey(xteaKeyFromLatin1(options.userPassword)), outputs(options.digitalOutputs) {}

// A serial session skips the login and keeps Session's default administrator level. The loop ends
// only when a receive fails.
void BenchModule::serve(Wire& wire, bool tcp) {
    Session session;
    session.tcp = tcp;
    if (tcp && !login(wire, session))
        return;
    for (;;) {
        std::uint8_t byte = 0;
        if (!wire.receive(byte))
            return;
        if (byte != '#')
            continue; // a module ignores what does not start a command
        // The byte after '#' is the command letter; a failed read here also ends the session.
        if (!wire.receive(byte))
            return;
        answerCommand(wire, session, byte);
    }
}

// A challenge and response: the peer must return the salt enciphered with the key of one of the
// two passwords. The administrator key is tried first, so if both passwords are equal, the
// administrator level wins. A success answers ">A" and a level digit, '0' for the administrator
// and userLevel for the user.
bool BenchModule::login(Wire& wire, Session& session) {
    std::array<std::uint8_t, XteaBlockSize> salt;
    std::random_device random;
    for (auto& byte : salt)
        byte = std::uint8_t(random());
    // With the shortSalt fault only the first N bytes go out, yet the expected answer is still
    // computed from the whole salt.
    const std::size_t saltSent = opts.shortSalt >= 0 ? std::size_t(opts.shortSalt) : salt.size();
    wire.send(std::span(salt.data(), saltSent));

    std::array<std::uint8_t, XteaBlockSize> answer;
    // A whole block must arrive; a failed read ends the connection without any reply.
    if (!wire.receive(answer))
        return false;
    for (const auto& [key, administrator] : {std::pair{adminKey, true}, std::pair{userKey, false}}) {
        auto expected = salt;
        xteaEncipher(expected, key);
        if (answer != expected)
            continue;
        std::fprintf(stderr, "runo-bench: login, %s\n", administrator ? "administrator" : "user");
        session.administrator = administrator;
        session.key = key;
        wire.send(std::string(">A") + (administrator ? '0' : opts.userLevel));
        return true;
    }
    std::fprintf(stderr, "runo-bench: login rejected\n");
    wire.send(">E");
    return false;
}

void BenchModule::answerCommand(Wire& wire, Session& session, std::uint8_t letter) {
    std::array<std::uint8_t, 2> arguments{};
    // The EEPROM commands differ by transport: clear on a serial line, enciphered on TCP.
    const bool clearTransfer = letter == 'G' || letter == 'E';
    const bool encipheredTransfer = letter == 'H' || letter == 'I';
    if ((clearTransfer && session.tcp) || (encipheredTransfer && !session.tcp)) {
        std::fprintf(stderr, "runo-bench: command #%c is not for this transport, ignored\n", letter);
        return;
    }
    switch (letter) {
    case 'F':
        if (wire.receive(arguments[0])) // the carriage return
            reply(wire, versionReply());
        break;
    case 'G':
    case 'H':
        // The one byte after G or H is read and dropped; its value does not matter.
        if (wire.receive(arguments[0]))
            sendImage(wire, session);
        break;
    case 'E':
    case 'I':
        // The word count comes low byte first: 0x00, 0x02 gives 512 words, so receiveImage expects
        // 1024 bytes.
        if (wire.receive(arguments))
            receiveImage(wire, session, arguments[0] + 256 * arguments[1]);
        break;
    // R takes no argument and is answered at once.
    case 'R':
        reply(wire, stateReply());
        break;
    case 'W':
        if (wire.receive(arguments)) {
            // Only the second byte becomes the outputs; the first is only logged.
            outputs = arguments[1];
            std::fprintf(stderr, "runo-bench: outputs 0x%02x (first byte 0x%02x)\n", outputs, arguments[0]);
        }
        break;
    case 'Z':
    case 'K':
        std::fprintf(stderr, "runo-bench: calibration, %s step%s\n", letter == 'Z' ? "zero" : "gain",
                     opts.refuseCalibration ? " refused" : "");
        // Calibration changes nothing here; it only answers ">" or, with the fault, "E".
        reply(wire, opts.refuseCalibration ? "E" : ">");
        break;
    default:
        std::fprintf(stderr, "runo-bench: unknown command letter 0x%02x ignored\n", letter);
        break;
    }
}

// The garbage fault appends N stray '>' bytes. Only the version, state and calibration replies
// pass through here, not the EEPROM transfers.
void BenchModule::reply(Wire& wire, std::string text) {
    text.append(std::size_t(opts.garbage), '>');
    wire.send(text);
}

// The old form is '>', then the first and third character of each version (the two digits, as the
// option parser requires D.D), the model and a CR. With versions 2.1 and 2.2 it starts ">2122".
std::string BenchModule::versionReply() const {
    if (opts.oldVersionFormat)
        return std::string(">") + opts.firmware[0] + opts.firmware[2] + opts.eepromVersion[0] +
               opts.eepromVersion[2] + opts.model + "\r";
    // The new form is "key: value" lines, each ending in a CR, and one more CR ends the reply.
    std::string text = "firmware-version: " + opts.firmware + "\r" + "eeprom-version: " + opts.eepromVersion +
                       "\r" + "model: " + opts.model + "\r";
    if (opts.overlongVersion > 0)
        text += "padding: " + std::string(std::size_t(opts.overlongVersion), 'x') + "\r";
    return text + "\r";
}

// Builds a 12-byte reply: four analog values of two bytes each, low byte first (2048 gives 0x00,
// 0x08), then the inputs, status and outputs bytes and a zero byte.
std::string BenchModule::stateReply() {
    int inputs = opts.digitalInputs;
    std::array<int, 4> analog = opts.analogInputs;
    if (opts.demo) {
        // A walking input bit and slow sines by the clock (248 to 3848; input 0 one period a
        // minute, the others slower), so that a live display has something to show whatever its
        // poll interval, and values cross the alarm limits of a typical configuration.
        inputs = 1 << (demoTick % 8);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - demoStart).count();
        for (std::size_t i = 0; i < analog.size(); ++i) {
            // The periods are 60, 90, 120 and 150 seconds, and the phase offset of i radians keeps
            // the four inputs apart.
            const double period = 60.0 + 30.0 * double(i);
            analog[i] =
                int(std::lround(2048 + 1800 * std::sin(2 * std::numbers::pi * seconds / period + double(i))));
        }
        // The tick advances only on state requests and carries over into the next session.
        ++demoTick;
    }
    std::string state;
    for (const int value : analog)
        state += {char(value & 0xFF), char(value >> 8)};
    // Each value is cut to its low byte; the options parser keeps these three fields within 0 to
    // 255.
    state += {char(inputs), char(opts.statusByte), char(outputs), '\0'};
    return state;
}

void BenchModule::sendImage(Wire& wire, const Session& session) {
    // Whole words on a serial line; on TCP whole 128-byte blocks, as a real module keeps them.
    std::vector<std::uint8_t> image = store.image();
    const std::size_t unit = session.tcp ? TcpBlock : SerialBlock;
    // Zero padding rounds the size up to a whole unit, in the copy only, not in the store: 300
    // bytes become 384 on TCP (three blocks), and 301 become 302 on a serial line.
    image.resize((image.size() + unit - 1) / unit * unit, 0);
    // The headerExtraWords fault is added, and the cap of 65535 keeps the count within the 16-bit
    // header; 384 bytes give 192 words, sent as 0xC0, 0x00.
    const std::size_t words =
        std::min<std::size_t>(image.size() / 2 + std::size_t(opts.headerExtraWords), 65535);
    const std::string header{opts.protocolError ? 'E' : '>', char(words & 0xFF), char(words >> 8)};
    std::fprintf(stderr, "runo-bench: read, %zu bytes, header of %zu words\n", image.size(), words);
    // With the protocolError fault the peer gets only the header with 'E' and no data.
    if (opts.protocolError)
        return wire.send(header);
    // On a serial line the header and the whole image go out in one send, in the clear.
    if (!session.tcp)
        return wire.send(header + std::string(asText(image.data(), image.size())));

    wire.send(header);
    // Blocks are numbered from 1 to match badCrcBlock. The peer must answer each block with '>'
    // before the next one is sent; any other byte or a failed read ends the read without a reply.
    for (std::size_t offset = 0, block = 1; offset < image.size(); offset += TcpBlock, ++block) {
        std::array<std::uint8_t, TcpBlock> enciphered;
        std::copy_n(image.begin() + std::ptrdiff_t(offset), TcpBlock, enciphered.begin());
        // The CRC covers the plain bytes before enciphering, so the peer checks it after
        // deciphering, in the same order receiveImage uses.
        std::uint16_t crc = crc16(enciphered.data(), TcpBlock);
        if (int(block) == opts.badCrcBlock)
            crc = std::uint16_t(~crc);
        xteaEncipher(enciphered, session.key);
        wire.send(std::string(asText(enciphered.data(), TcpBlock)) + crcBytes(crc));
        std::uint8_t answer = 0;
        if (!wire.receive(answer) || answer != '>') {
            std::fprintf(stderr, "runo-bench: read, block %zu answered with 0x%02x, stopped\n", block,
                         answer);
            return;
        }
    }
}

// words comes from the command. The refusal checks run in order: the refuse-write fault, then the
// access level, then whole blocks. Any word count passes on a serial line, while TCP needs a
// multiple of 64 words. Zero words pass every check, receive no blocks and, unless a fault
// intervenes, replace the store with an empty image.
void BenchModule::receiveImage(Wire& wire, const Session& session, int words) {
    const std::size_t size = std::size_t(words) * 2;
    const std::size_t block = session.tcp ? TcpBlock : SerialBlock;
    const char* refusal = opts.refuseWrite         ? "refused by --refuse-write"
                          : !session.administrator ? "refused: the user level may not write"
                          : size % block != 0      ? "refused: not whole blocks"
                                                   : nullptr;
    if (refusal) {
        std::fprintf(stderr, "runo-bench: write of %zu bytes %s\n", size, refusal);
        return wire.send("E");
    }
    // The '>' invites the first block.
    wire.send(">");

    // Each block lands in its place in the image and is acknowledged one at a time.
    std::vector<std::uint8_t> image(size);
    for (std::size_t offset = 0, index = 1; offset < size; offset += block, ++index) {
        const std::span<std::uint8_t> bytes(image.data() + offset, block);
        std::array<std::uint8_t, 2> crc{};
        // The timeout bounds each read. On TCP two CRC bytes follow each block. On failure the
        // partial image is dropped, nothing is answered and the store stays unchanged.
        if (!wire.receive(bytes, opts.writeTimeoutMs) ||
            (session.tcp && !wire.receive(crc, opts.writeTimeoutMs))) {
            std::fprintf(stderr, "runo-bench: write, block %zu did not come, given up\n", index);
            return; // back to commands, or the peer has gone
        }
        bool good = true;
        if (session.tcp) {
            xteaDecipher(bytes, session.key);
            // The block is deciphered in place, and the CRC is computed over the plain bytes and
            // compared with the received CRC read low byte first.
            good = crc16(bytes.data(), std::uint16_t(block)) == (crc[0] | crc[1] << 8);
        }
        // With the noAckBlock fault a good block is still answered "E". In both cases the rest of
        // the transfer is abandoned and the store stays unchanged.
        if (!good || int(index) == opts.noAckBlock) {
            std::fprintf(stderr, "runo-bench: write, block %zu %s, stopped\n", index,
                         good ? "refused by --no-ack-block" : "has a wrong CRC");
            return wire.send("E");
        }
        wire.send(">");
    }
    // Every block was acknowledged, yet this fault sends "E" instead of the closing CR and
    // discards the image.
    if (opts.protocolError) {
        std::fprintf(stderr, "runo-bench: write of %zu bytes ended with a protocol error, not kept\n", size);
        return wire.send("E");
    }
    if (opts.corruptAfterWrite >= 0) {
        // A module whose EEPROM cell did not take the byte: the write looks fine on the wire.
        const auto offset = std::size_t(opts.corruptAfterWrite);
        // An offset past the end of the written image leaves it untouched.
        if (offset < image.size()) {
            image[offset] = std::uint8_t(~image[offset]);
            std::fprintf(stderr, "runo-bench: write, byte %zu kept inverted by --corrupt-after-write\n",
                         offset);
        }
    }
    std::string error;
    // If replace fails, it returns before taking the image, so the store keeps its old contents
    // and the peer gets "E".
    if (!store.replace(std::move(image), error)) {
        std::fprintf(stderr, "runo-bench: %s\n", error.c_str());
        return wire.send("E");
    }
    std::fprintf(stderr, "runo-bench: write, %zu bytes kept\n", size);
    // A lone CR is what ends a successful write.
    wire.send("\r");
}
