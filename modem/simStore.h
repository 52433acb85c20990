// The simulated SIM card: ten message slots shared by the command responder (which lists and
// frees them from its line) and whoever puts messages on the card (the simulation window, the
// command line of runo-modem). Every access goes through one mutex, so a listing never sees a
// half-written slot and a slot freed by the line is never refilled halfway.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace modem {

struct SIMmessage {
    std::string text;
    bool empty = true;
    std::string phone;
    std::time_t arrived = 0;  // when it was put on the card: its service-centre time stamp
    bool read = false;        // a standard client has read it: listed "REC READ" from then on
    std::uint64_t serial = 0; // counts the messages put on this card, so a new one can be told apart
    int undecodable = 0;      // a message from the module: bytes its code page has no character for
};

class SimStore {
public:
    static constexpr int Slots = 10;

    // false: slot outside 0..9
    bool put(int slot, const std::string& phone, const std::string& text, std::time_t arrived = std::time(nullptr));
    // slot used, -1 when full
    int putFirstFree(const std::string& phone, const std::string& text, std::time_t arrived = std::time(nullptr));
    bool remove(int slot);         // false: outside 0..9 (nothing touched); frees the slot
    void markRead(int slot);       // nothing outside 0..9 or on a free slot
    SIMmessage at(int slot) const; // copy; empty when free or outside 0..9
    std::array<SIMmessage, Slots> snapshot() const;

private:
    static bool valid(int slot) { return slot >= 0 && slot < Slots; }

    SIMmessage stored(const std::string& phone, const std::string& text, std::time_t arrived);

    mutable std::mutex lock_;
    std::uint64_t serial_ = 0;
    std::array<SIMmessage, Slots> slots_;
};

} // namespace modem
