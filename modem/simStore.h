// The simulated SIM card: ten message slots shared by the command responder (which lists and
// frees them from its line) and whoever puts messages on the card (the simulation window, the
// command line of runo-modem). Every access goes through one mutex, so a listing never sees a
// half-written slot and a slot freed by the line is never refilled halfway.
#pragma once

#include <array>
#include <mutex>
#include <string>

namespace modem {

struct SIMmessage {
    std::string text;
    bool empty = true;
    std::string phone;
};

class SimStore {
public:
    static constexpr int Slots = 10;

    bool put(int slot, const std::string& phone, const std::string& text); // false: slot outside 0..9
    int putFirstFree(const std::string& phone, const std::string& text);   // slot used, -1 when full
    bool remove(int slot);         // false: outside 0..9 (nothing touched); frees the slot
    SIMmessage at(int slot) const; // copy; empty when free or outside 0..9
    std::array<SIMmessage, Slots> snapshot() const;

private:
    static bool valid(int slot) { return slot >= 0 && slot < Slots; }

    mutable std::mutex lock_;
    std::array<SIMmessage, Slots> slots_;
};

} // namespace modem
