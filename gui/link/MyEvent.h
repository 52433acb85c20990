#pragma once
#include <QEvent>

// The notices Telvor posts to its windows, one number per kind.
enum MyEventType {
    EventMessageReceived = 1000, // the modem simulator received an SMS; data: a SIMmessage
    EventDeleteDisplay = 1001,   // remove a received-message item; data: the DisplayMessage
    EventProgress = 1005,        // link progress; data: QString*, runoServis::progressText
    EventTimeout = 1006,         // the link's time-out fired; no data
    EventError = 1007,           // link error; data: QString*, runoServis::lastErrorText
    EventStatusText = 1008,      // simulator status; data: a QString
};

// Telvor's one custom event: created on the heap, posted to a window and handled in that window's
// event() override on the GUI thread. The event does not own `data`; whoever posts it says what
// the pointer refers to and who frees it (the link's texts live for the whole process).
class MyEvent : public QEvent {
public:
    MyEvent(int eventType, void* payload) : QEvent(static_cast<QEvent::Type>(eventType)), data(payload) {}

    void* data;
};
