#pragma once
// runoctl's receiver of the link's notices: progress on the terminal, errors kept for the one-line
// failure message.

#include <QObject>
#include <QString>

class NoticePrinter : public QObject {
public:
    // Progress lines go to standard error, and only when it is a terminal.
    NoticePrinter();
    // Without progress lines: for links that run side by side.
    explicit NoticePrinter(bool progress);
    ~NoticePrinter() override;

    // Handles the notices still queued, then says why an operation failed: the link's error text,
    // a time-out, or `otherwise`.
    QString failureReason(int timeoutMs, const QString& otherwise);

    // Handles the notices still queued and ends the progress line, so that what follows starts on
    // a line of its own.
    void finishNotices();

protected:
    bool event(QEvent* event) override;

private:
    const bool showProgress;
    QString progressLine; // the text on the terminal's progress line, empty when none
    bool timedOut = false;
    QString lastError;
};

// Prints "runoctl: message" on standard error and returns `status`.
int reportFailure(int status, const QString& message);
