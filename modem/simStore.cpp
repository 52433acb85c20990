#include "simStore.h"

namespace modem {

bool SimStore::put(int slot, const std::string& phone, const std::string& text) {
    if (!valid(slot))
        return false;
    std::lock_guard guard(lock_);
    slots_[slot] = SIMmessage{text, false, phone};
    return true;
}

int SimStore::putFirstFree(const std::string& phone, const std::string& text) {
    std::lock_guard guard(lock_);
    for (int i = 0; i < Slots; ++i) {
        if (slots_[i].empty) {
            slots_[i] = SIMmessage{text, false, phone};
            return i;
        }
    }
    return -1;
}

bool SimStore::remove(int slot) {
    if (!valid(slot))
        return false;
    std::lock_guard guard(lock_);
    slots_[slot] = SIMmessage{};
    return true;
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
