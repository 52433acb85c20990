#pragma once
// Test fixture: a real runo-bench process, a real TCP socket or pseudo-terminal to it, and a
// runoServis on that device whose notices are recorded.

#include "runoServis.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>

// The default passwords of runo-bench.
inline const QString BenchAdminPassword = QStringLiteral("admin");
inline const QString BenchUserPassword = QStringLiteral("user");

// The link's time-out between two bytes for every wait that a bench is to answer: far beyond any
// reply of a healthy bench, however busy the machine. A wait that must end in a time-out (a
// silent bench) sets the link's short one just before it, so that a slow login cannot use it up.
constexpr int GenerousLinkTimeoutMs = 30000;

struct Notice {
    int type;
    QString text; // the carried text as it was when the notice was handled
};

class NoticeRecorder : public QObject {
public:
    QList<Notice> notices;

    int count(int type) const;
    QStringList texts(int type) const;

protected:
    bool event(QEvent* event) override;
};

// A runo-bench process, or the scripted peer (SCRIPTED_PEER_PATH, a script as its arguments);
// the first line either prints says where it listens.
class BenchProcess {
public:
    ~BenchProcess();

    // Starts the program with the arguments and waits for its first line; false with `failure` set.
    bool start(const QStringList& arguments, const QString& program = QStringLiteral(RUNO_BENCH_PATH));
    // Ends the bench now, as a module that is switched off: its connection closes.
    void stop();
    // What the bench reported on its standard error so far (with captureReports set before start;
    // otherwise its reports go to the test's own standard error).
    QString reports();

    bool captureReports = false;

    // The bench's process id, so that a test can pause it (SIGSTOP) like a module gone quiet.
    qint64 processId() const { return process.processId(); }

    quint16 port = 0;   // with --tcp
    QString serialPath; // with --serial
    QString failure;

private:
    QProcess process;
    QString reported;
};

class BenchLink {
public:
    ~BenchLink();

    // transport: "tcp" or "serial". Starts the bench with `benchArguments` and the transport's
    // option, opens the device and builds the link on it. False with `failure` set.
    bool open(const QString& transport, const QStringList& benchArguments, int timeoutMs);
    // open(), then on TCP the login with `password`.
    bool openReady(const QString& transport, const QStringList& benchArguments, int timeoutMs,
                   const QString& password = BenchAdminPassword);

    QString program = QStringLiteral(RUNO_BENCH_PATH); // or SCRIPTED_PEER_PATH, with a script
    BenchProcess bench;
    std::unique_ptr<QIODevice> device;
    NoticeRecorder recorder;
    std::unique_ptr<runoServis> link;
    QString failure;
};

// Collects the link's trace lines while it lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    QStringList lines;
    QtMessageHandler previous; // gets every other message
};

// An image of `size` bytes with no zero byte, so that padding shows.
QByteArray imagePattern(int size);
// Whole-file helpers for images; fileBytes() of a missing file is a null QByteArray.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
QByteArray fileBytes(const QString& path);
