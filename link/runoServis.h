#pragma once
// The link to one Runo module over an open serial port or TCP socket.
//
// Every operation is synchronous for its caller but keeps the event loop running while it waits
// for the module: the wait is a local QEventLoop woken by the device's readyRead, the time-out
// timer and stopLink(), so an idle wait costs no CPU. Progress, time-outs and errors are posted
// to `receiver` as MyEvent notices (MyEvent.h). Results: 0 or a positive value on success, -1 on
// failure.
//
// Do not start a link operation from a slot connected to the device's readyRead: Qt does not emit
// readyRead again inside it, so the wait would only end by its time-out.
//
// A line that is gone (the serial device hung up or failed, the module closed the TCP connection)
// ends a wait at once: -1, and one EventError that names the cause instead of a time-out. A dead
// serial port is closed by the link, because Qt's port would otherwise wake the event loop
// without pause for as long as it stays open; every later operation then fails at once the same
// way. Bytes that arrived before a TCP close are still read.

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class LinkTraffic;
class QEventLoop;
class QFile;
class QIODevice;
class QTimer;

enum LinkProtocol {
    ProtocolSerial = 1, // direct serial line: no login, data in clear
    ProtocolTcp = 2,    // GPRS node: salt and XTEA login, enciphered transfers
};

class runoServis : public QObject {
    Q_OBJECT

public:
    // The link neither opens, closes nor deletes `device`; it must stay alive as long as the link.
    // timeoutMs: 2000 on a serial port, 10000 on TCP.
    runoServis(QIODevice* device, int protocol, int timeoutMs, QObject* receiver);

    QIODevice* device; // the open serial port or TCP socket; not owned
    QTimer* timer;     // single-shot inter-byte time-out, connected to timerExpired(); owned
    int timeoutMs;     // time allowed between two received bytes
    int protocol;      // ProtocolSerial or ProtocolTcp
    QObject* receiver; // the window that gets the notices; may be null
    // No wait goes past it: a read still waiting then ends as by its time-out. Forever unless a
    // caller (runoctl's --max-time) bounds a whole command, since a module that keeps sending
    // a byte now and then never lets the time-out between bytes run out.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    // Told every byte sent and received while set (the traffic log); not owned. Null costs nothing.
    LinkTraffic* traffic = nullptr;
    // The largest image a read takes: the converter's 8000 bytes in whole 128-byte blocks, as a
    // module sends them on TCP. A read header announcing more is refused with both sizes.
    static constexpr int LargestImage = 8064;
    int maxImageBytes = LargestImage;

    // Discards whatever the device has already received, so that stale bytes are never taken
    // for the reply to the next command. Never waits longer than about 100 ms.
    static void flushInput(QIODevice* device);

    // Reads exactly n bytes into buffer. The time-out counts from the last byte received.
    // Returns n, or -1 on a time-out, stopLink() or a line that is gone (the bytes that did arrive
    // stay in buffer).
    int readBytes(int n, char* buffer);

    // Ends a pending readBytes() with -1; the live I/O window calls it when it closes.
    void stopLink();

    // TCP handshake: answers the module's salt with the XTEA key of `password`. Returns the access
    // level the module grants (0 administrator, 1 user; other digits are possible), -1 otherwise.
    // A peer that sends more than the salt, or answers with bytes that are no login verdict, is
    // no module: -1 with an error notice "not a Runo module (protocol error at login: ...)".
    int login(QString password);
    // Why the last login failed when the peer is no module; empty after a refusal or a time-out.
    QString loginFault() const { return loginProtocolError; }

    // "#F": appends the module's firmware version, EEPROM version and model to the three texts.
    // Returns 0, or -1 on a time-out or a reply that does not fit the reply buffer.
    int readVersion(QString& firmware, QString& eeprom, QString& model);

    // EEPROM transfers. `password` is the connection password; on TCP the blocks are enciphered
    // with its key. Progress and errors are posted as notices; a time-out posts only its own.
    //
    // Reads the module's image into the file named by `file`. The file is replaced only when the
    // whole image arrived: on failure an existing file is left as it was and no new one appears.
    // The image holds the module's passwords, so the file is readable by its owner only.
    int readEEPROM(QFile& file, const QString& password);
    // Writes the file's bytes, zero-padded to whole blocks, into the module. Returns 0 when the
    // module confirmed the whole image. An image the 16-bit word count cannot express is refused
    // before anything is sent.
    int writeEEPROM(QFile& file, const QString& password);
    // Asks the running readEEPROM or writeEEPROM to stop after the block in flight, so that the
    // module is left answering commands: a read on TCP rejects that block, which ends the module's
    // sending; a read on a serial line takes in the rest of the image the module streams unasked;
    // a write on TCP sends the next block with a CRC the module refuses, which ends its receiving;
    // a write on a serial line has no such step and is left to the module's own time-out. The
    // transfer then returns -1 without an error notice, and transferCancelled() is true.
    void cancelTransfer();
    // The last EEPROM transfer ended by cancelTransfer().
    bool transferCancelled() const { return cancelled; }
    // The block writeEEPROM pads an image to with zero bytes: what the module keeps and sends back.
    static int writeBlockSize(int protocol);

    // "#R": the live state. Returns 0 with the outputs filled, or -1 leaving them untouched.
    int readIOState(quint8& digitalInputs, quint8& digitalOutputs, int& analog0, int& analog1, int& analog2,
                    int& analog3, quint8& status);
    // "#W": switches the digital outputs (bit i = output i on). Waits for no reply; whatever the
    // module answers is drained before the next command. Returns -1 only when the bytes could not
    // be handed to the device.
    int writeOutputs(quint8 first, quint8 outputs);
    // The two steps of the analog calibration; 0 when the module acknowledged with ">".
    int calibrateZero();
    int calibrateGain();

    // The last texts of the notices (each notice carries its own copy). One pair per thread: links
    // of a fleet run side by side in threads of their own, and a text assigned from two threads at
    // once corrupts the heap.
    static thread_local QString progressText;
    static thread_local QString lastErrorText;

public slots:
    void timerExpired();

private:
    void watchLine();
    void serialPortFailed(int error); // a QSerialPort::SerialPortError
    void wakeWait();
    QString lineGoneCause() const; // empty while the line can carry bytes
    int nextWaitMs() const;        // the time-out, or less when the deadline is nearer
    bool sendBytes(const char* bytes, int count);
    int calibrate(char command);
    void showProgress(const QString& text);
    void showProgress(const QString& text, qint64 done, qint64 total);
    void startTransfer();
    int endCancelled();
    void discardBytes(int count);
    void raiseError(const QString& text);
    void postNotice(int eventType, const QString& text);
    int notAModule(const QString& detail);

    bool timedOut = false;
    QEventLoop* waitLoop = nullptr; // the loop of the readBytes() now waiting, if any
    bool serialLineGone = false;    // the serial device reported a hang-up or a failure
    bool cancelRequested = false;   // cancelTransfer() during the running transfer
    bool cancelled = false;
    QString loginProtocolError;
};
