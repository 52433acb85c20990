/*
 * Each method holds the mutex for the whole read or write of the slot array. Index checks run
 * before the lock because they touch no shared state. Every write of a message goes through
 * stored, which raises the serial so that each message put on the card gets a new number, even in
 * a reused slot.
 */
#include "simStore.h"

namespace modem {

// Called under the lock.
SIMmessage SimStore::stored(const std::string& phone, const std::string& text, std::time_t arrived) {
    // Fields follow SIMmessage's order: text, empty false, phone, arrived, unread, serial;
    // undecodable stays 0. Pre-increment gives the first message serial 1, so 0 only appears on a
    // free slot.
    return SIMmessage{text, false, phone, arrived, false, ++serial_};
}

bool SimStore::put(int slot, const std::string& phone, const std::string& text, std::time_t arrived) {
    if (!valid(slot))
        return false;
    std::lock_guard guard(lock_);
    slots_[slot] = stored(phone, text, arrived);
    return true;
}

int SimStore::putFirstFree(const std::string& phone, const std::string& text, std::time_t arrived) {
    std::lock_guard guard(lock_);
    for (int i = 0; i < Slots; ++i) {
        // The lowest free index is used; a full card returns -1 and uses up no serial.
        if (slots_[i].empty) {
            slots_[i] = stored(phone, text, arrived);
            return i;
        }
    }
    return -1;
}

bool SimStore::remove(int slot) {
    if (!valid(slot))
        return false;
    std::lock_guard guard(lock_);
    // Resets every field, serial and read flag included.
    slots_[slot] = SIMmessage{};
    return true;
}

void SimStore::markRead(int slot) {
    if (!valid(slot))
        return;
    std::lock_guard guard(lock_);
    if (!slots_[slot].empty)
        slots_[slot].read = true;
}

SIMmessage SimStore::at(int slot) const {
    if (!valid(slot))
        return {};
    std::lock_guard guard(lock_);
    return slots_[slot];
}

std::array<SIMmessage, SimStore::Slots> SimStore::snapshot() const {
    std::lock_guard guard(lock_);
    return slots_;
}

} // namespace modem
