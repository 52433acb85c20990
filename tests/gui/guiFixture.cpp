/*
 * Helpers shared by the GUI tests. Workspace points QSettings and the current directory at its own
 * directory and restores only the current directory when it is destroyed, so it should exist
 * before anything writes settings or relative files. BoxRecorder installs a messages responder
 * that records every box and answers from a queue or with a default. ShownWindows watches Show
 * events application-wide and closes matching top-level windows after a callback. HangingListener
 * gives a loopback port that takes no further connections; the free functions cover a free port,
 * stored passwords, file modes and the umask.
 */
#include "guiFixture.h"

#include "ostrelRun.h"
#include "passwordstore.h"
#include "settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>

#include <QWidget>
#include <sys/stat.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Encodes the named example into `file` under the current directory and returns its absolute path,
// or an empty string if ostrel fails or does not finish within 20 s.
QString exampleImage(const QString& example, const QString& file) {
    const QString image = QDir::current().absoluteFilePath(file);
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!run.encode(QStringLiteral(RUNO_EXAMPLES_DIR "/") + example + ".txt", image) || !done.wait(20000) ||
        !run.succeeded())
        return {};
    return image;
}

Workspace::Workspace() : previousDir(QDir::currentPath()) {
    // Settings go under the workspace's directory, so tests never read or write the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    QDir::setCurrent(dir.path());
}

Workspace::~Workspace() {
    // Only the current directory is restored; the QSettings path stays where the constructor put
    // it.
    QDir::setCurrent(previousDir);
}

bool Workspace::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(dir.filePath(name));
    // False also when fewer bytes were written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Workspace::readFile(const QString& name) const {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// Text questions and file dialogs: left unanswered, the user cancels them.
bool isQuestion(const messages::Box& box) {
    return box.kind == messages::Kind::TextInput || box.kind == messages::Kind::OpenFile ||
           box.kind == messages::Kind::SaveFile || box.kind == messages::Kind::OpenFolder;
}

} // namespace

BoxRecorder::BoxRecorder() {
    // Replaces any responder installed before. Queued answers are used first in, first out;
    // without one, questions get Cancel and every other box gets Ok. The destructor installs an
    // empty responder.
    messages::setResponder([this](const messages::Box& box) {
        boxes.append(box);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return messages::Answer{isQuestion(box) ? QMessageBox::Cancel : QMessageBox::Ok, {}};
    });
}

BoxRecorder::~BoxRecorder() {
    messages::setResponder({});
}

QStringList BoxRecorder::texts() const {
    QStringList result;
    for (const messages::Box& box : boxes)
        result << box.text;
    return result;
}

// Questions are left out, so tests can expect an empty list even when a file dialog was shown and
// cancelled.
QStringList BoxRecorder::boxTexts() const {
    QStringList result;
    for (const messages::Box& box : boxes)
        if (!isQuestion(box))
            result << box.text;
    return result;
}

QList<messages::Box> BoxRecorder::questions() const {
    QList<messages::Box> result;
    for (const messages::Box& box : boxes)
        if (isQuestion(box))
            result << box;
    return result;
}

ShownWindows::ShownWindows(const char* watchedClass, std::function<void(QWidget*)> onShown)
    : className(watchedClass), seen(std::move(onShown)) {
    qApp->installEventFilter(this);
}

ShownWindows::~ShownWindows() {
    qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject* watched, QEvent* event) {
    // Only widgets that inherit the watched class name are handled, and only top-level windows
    // among them.
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->inherits(className)) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow()) {
            titles << window->windowTitle();
            // Once its modal run has started: a dialog closed before that would never return.
            QMetaObject::invokeMethod(
                window,
                [this, window] {
                    if (seen)
                        seen(window);
                    // The callback may already have closed the window.
                    if (window->isVisible())
                        window->close();
                },
                Qt::QueuedConnection);
        }
    }
    // Returning false lets the Show event reach the window as usual.
    return false;
}

HangingListener::HangingListener() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address is zeroed, so bind picks a free port; getsockname then reads it back. Any
    // failure returns early without setting port or ok.
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port = ntohs(address.sin_port);
    // One connection that is never accepted fills the queue of a backlog of 0.
    filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // ok is true only when the filler's connection went through, i.e. the queue is full.
    ok = filler >= 0 && ::connect(filler, reinterpret_cast<sockaddr*>(&address), length) == 0;
}

HangingListener::~HangingListener() {
    if (filler >= 0)
        ::close(filler);
    if (listener >= 0)
        ::close(listener);
}

// Returns a port that is free once the server is destroyed, or 0 if listening failed.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort(); // free again once the server is gone
}

bool storePasswords(const QString& rootPassword, const QString& userPassword) {
    // A false result from passwordstore::write counts as success here. The user password is not
    // written if the root password failed.
    return !passwordstore::write(settingskeys::rootPassword, rootPassword) &&
           !passwordstore::write(settingskeys::userPassword, userPassword);
}

unsigned fileMode(const QString& path) {
    struct stat status {};
    // Permission bits including setuid, setgid and sticky; 0 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// umask returns the previous mask, which the destructor puts back.
UmaskScope::UmaskScope(unsigned mask) : old(::umask(mask)) {}

UmaskScope::~UmaskScope() {
    ::umask(old);
}
