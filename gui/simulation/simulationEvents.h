#pragma once

// The notices of the modem simulator's worker to its window. Each one owns its copy of what it
// reports: the worker goes on with its own buffers at once, and a notice that is never delivered
// (the window went first) frees its copy together with the event.

#include "MyEvent.h"

#include <utility>

// The module freed a SIM slot; data: the slot (an int). Only the simulator posts it, so it lives
// here and not among the link's notices.
constexpr int EventSlotFreed = 1020;
// The modem refused a message the module sent; data: the responder's notice of it.
constexpr int EventMessageRefused = 1021;

template <typename T>
class OwningEvent : public MyEvent {
public:
    OwningEvent(int eventType, T value) : MyEvent(eventType, nullptr), held(std::move(value)) { data = &held; }

private:
    T held;
};
