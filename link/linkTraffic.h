#pragma once
// The module link's traffic in protocol terms: the bytes the link sends and receives go in, frames
// of the traffic log (trafficTrace.h) come out, each with its meaning ("version query", "EEPROM
// block 12 of 64, CRC ok"). Received bytes are gathered until the reply they belong to is whole,
// or the link sends again. The login and EEPROM contents are withheld: only their steps and
// lengths appear. Plain C++, so that any front end can show or write the frames.

#include "trafficTrace.h"

#include <functional>
#include <string>
#include <string_view>

class LinkTraffic {
public:
    using Sink = std::function<void(const traffic::Frame&)>;

    LinkTraffic(bool tcp, Sink sink);
    ~LinkTraffic(); // received bytes not yet told go out as one frame

    void loginStarts(); // the next 8 bytes received are the salt
    void sent(std::string_view bytes);
    void received(std::string_view bytes);
    // Tells what was received but is not a whole reply yet.
    void flush();

private:
    enum class Step {
        Idle,
        LoginSalt,
        LoginAnswer,
        LoginReply,
        VersionReply,
        ReadHeader,
        ReadBlocks,
        WriteAccept,
        WriteBlocks,
        WriteAck,
        WriteEnd,
        IoState,
        CalibrationReply
    };

    std::size_t wholeReply() const; // bytes of `pending` that make a whole frame now; 0: not yet
    void tellPending(std::size_t count, std::string_view next);
    void tellSent(std::string_view bytes);
    void tellFrame(traffic::Direction direction, std::string kind, std::string_view bytes, bool withheld,
                   std::string meaning, traffic::Clock::time_point time);
    std::string blockName() const;

    bool tcp;
    Sink sink;
    Step step = Step::Idle;
    std::string pending;
    traffic::Clock::time_point pendingSince;
    int blocks = 0;     // blocks of the EEPROM transfer under way
    int block = 0;      // blocks done
    int imageBytes = 0; // bytes of that transfer
};
