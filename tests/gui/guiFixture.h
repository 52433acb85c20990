#pragma once
// Fixtures of Telvor's window tests: a temporary working directory and settings store, the
// message boxes seen and answered, tool windows caught as they are shown, and a TCP listener that
// never accepts.

#include "messages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// A fresh working directory (the current one while it lives) and a settings store inside it.
class Workspace {
public:
    Workspace();
    ~Workspace();

    bool writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;

private:
    QString previousDir;
};

// Sees every box, question and file dialog instead of the user and answers them in turn; when no
// answer is queued, boxes get "Ok" and questions and file dialogs are cancelled.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();

    void answerText(const QString& text) { answers.append(messages::Answer{QMessageBox::Ok, text}); }
    void cancelText() { answers.append(messages::Answer{QMessageBox::Cancel, {}}); }
    void answerFile(const QString& fileName) { answerText(fileName); } // a file dialog's choice
    // A save dialog's choice with the filter the user left chosen (its text as the dialog lists it).
    void answerFile(const QString& fileName, const QString& filter) {
        answers.append(messages::Answer{QMessageBox::Ok, fileName, filter});
    }
    void answer(QMessageBox::StandardButton button) { answers.append(messages::Answer{button, {}}); }
    QStringList texts() const;    // of every box and question, in order
    QStringList boxTexts() const; // of the message boxes only
    QList<messages::Box> questions() const; // text questions and file dialogs

    QList<messages::Box> boxes;
    QList<messages::Answer> answers;
};

// Watches for windows of one class being shown; once each runs, calls `seen` with it and then
// closes it as its user would, so that a modal run started by the code under test returns.
class ShownWindows : public QObject {
public:
    ShownWindows(const char* className, std::function<void(QWidget*)> seen = {});
    ~ShownWindows() override;

    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* className;
    std::function<void(QWidget*)> seen;
};

// A loopback port whose connections hang: its accept queue is full, so new SYNs are dropped.
class HangingListener {
public:
    HangingListener();
    ~HangingListener();
    quint16 port = 0;
    bool ok = false;

private:
    int listener = -1;
    int filler = -1;
};

// An example configuration (examples/<example>.txt) encoded by the real ostrel into the working
// directory as `file`: its absolute path, or empty when ostrel failed.
QString exampleImage(const QString& example, const QString& file);

// A loopback port on which nothing listens.
quint16 closedPort();

// Stores the two GPRS passwords in the credential store (empty: removed); false on failure.
bool storePasswords(const QString& rootPassword, const QString& userPassword);

// The permission bits of a file (0600: its owner's only); 0 when it is not there.
unsigned fileMode(const QString& path);

// Sets the process's umask for as long as it lives: the permissions of what a window writes must
// not depend on it.
class UmaskScope {
public:
    explicit UmaskScope(unsigned mask);
    ~UmaskScope();

private:
    unsigned old;
};
