#pragma once
// runoctl's receiver of the link's notices: progress on the terminal, errors kept for the one-line
// failure message.

#include "linkNotices.h"

class NoticePrinter : public LinkNotices {
public:
    // Progress lines go to standard error, and only when it is a terminal.
    NoticePrinter();
    ~NoticePrinter() override;

    // Handles the notices still queued, then says why an operation failed (see LinkNotices),
    // after ending the progress line.
    QString failureReason(int timeoutMs, const QString& otherwise);

    // Handles the notices still queued and ends the progress line, so that what follows starts on
    // a line of its own.
    void finishNotices();

protected:
    void progress(const QString& text) override;

private:
    const bool showProgress;
    QString progressLine; // the text on the terminal's progress line, empty when none
};

// Prints "runoctl: message" on standard error and returns `status`.
int reportFailure(int status, const QString& message);
