#pragma once
#include <QEvent>
#include <QString>

// The notices Telvor posts to its windows, one number per kind.
enum MyEventType {
    EventMessageReceived = 1000, // the modem simulator received an SMS; data: a SIMmessage
    EventDeleteDisplay = 1001,   // remove a received-message item; data: the DisplayMessage
    EventProgress = 1005,        // link progress; data: the event's own text
    EventTimeout = 1006,         // the link's time-out fired; no data
    EventError = 1007,           // link error; data: the event's own text
    EventStatusText = 1008,      // simulator status; data: a QString
};

// Telvor's one custom event: created on the heap, posted to a window and handled in that window's
// event() override on the GUI thread. A notice with a text carries it by value, and `data` points
// at that copy, so a later notice can never change the text of one still queued. Otherwise the
// event does not own `data`; whoever posts it says what the pointer refers to and who frees it.
class MyEvent : public QEvent {
public:
    MyEvent(int eventType, void* payload) : QEvent(static_cast<QEvent::Type>(eventType)), data(payload) {}
    MyEvent(int eventType, const QString& notice)
        : QEvent(static_cast<QEvent::Type>(eventType)), text(notice), data(&text) {}
    // A progress notice of an EEPROM transfer, with its bytes done and the transfer's total.
    MyEvent(int eventType, const QString& notice, qint64 bytesDone, qint64 bytesTotal)
        : MyEvent(eventType, notice) {
        done = bytesDone;
        total = bytesTotal;
    }
    MyEvent(const MyEvent&) = delete;
    MyEvent& operator=(const MyEvent&) = delete;

    QString text;
    void* data;
    qint64 done = -1;  // bytes of the transfer done; -1 when the notice counts none
    qint64 total = -1; // bytes of the whole transfer
};
