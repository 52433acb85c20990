#include "benchModule.h"

#include <array>
#include <cstdio>
#include <random>

BenchModule::BenchModule(const BenchOptions& options)
    : opts(options), adminKey(xteaKeyFromLatin1(options.adminPassword)),
      userKey(xteaKeyFromLatin1(options.userPassword)) {}

void BenchModule::serve(Wire& wire, bool tcp) {
    if (tcp && !login(wire))
        return;
    for (;;) {
        std::uint8_t byte = 0;
        if (!wire.receive(byte))
            return;
        if (byte != '#')
            continue; // a module ignores what does not start a command
        if (!wire.receive(byte))
            return;
        answerCommand(wire, byte);
    }
}

bool BenchModule::login(Wire& wire) {
    std::array<std::uint8_t, XteaBlockSize> salt;
    std::random_device random;
    for (auto& byte : salt)
        byte = std::uint8_t(random());
    const std::size_t saltSent = opts.shortSalt >= 0 ? std::size_t(opts.shortSalt) : salt.size();
    wire.send(std::span(salt.data(), saltSent));

    std::array<std::uint8_t, XteaBlockSize> answer;
    if (!wire.receive(answer))
        return false;
    auto expected = salt;
    xteaEncipher(expected, adminKey);
    if (answer == expected) {
        std::fprintf(stderr, "runo-bench: login, administrator\n");
        wire.send(">A0");
        return true;
    }
    expected = salt;
    xteaEncipher(expected, userKey);
    if (answer == expected) {
        std::fprintf(stderr, "runo-bench: login, user\n");
        wire.send(std::string(">A") + opts.userLevel);
        return true;
    }
    std::fprintf(stderr, "runo-bench: login rejected\n");
    wire.send(">E");
    return false;
}

void BenchModule::answerCommand(Wire& wire, std::uint8_t letter) {
    std::uint8_t ignored = 0;
    switch (letter) {
    case 'F':
        if (wire.receive(ignored)) // the carriage return
            reply(wire, versionReply());
        break;
    default:
        std::fprintf(stderr, "runo-bench: unknown command letter 0x%02x ignored\n", letter);
        break;
    }
}

void BenchModule::reply(Wire& wire, std::string text) {
    text.append(std::size_t(opts.garbage), '>');
    wire.send(text);
}

std::string BenchModule::versionReply() const {
    if (opts.oldVersionFormat)
        return std::string(">") + opts.firmware[0] + opts.firmware[2] + opts.eepromVersion[0] +
               opts.eepromVersion[2] + opts.model + "\r";
    std::string text = "firmware-version: " + opts.firmware + "\r" + "eeprom-version: " + opts.eepromVersion +
                       "\r" + "model: " + opts.model + "\r";
    if (opts.overlongVersion > 0)
        text += "padding: " + std::string(std::size_t(opts.overlongVersion), 'x') + "\r";
    return text + "\r";
}
