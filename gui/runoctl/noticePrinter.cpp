/*
 * Collects the link's notices, which arrive as posted events. It keeps the last error text and a
 * timeout flag, and draws progress as one stderr line that is rewritten in place, but only when
 * stderr is a terminal. failureReason turns these notices into a one-line reason.
 */
#include "noticePrinter.h"

#include "MyEvent.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

NoticePrinter::NoticePrinter() : showProgress(::isatty(STDERR_FILENO) == 1) {}

NoticePrinter::~NoticePrinter() {
    endProgressLine();
}

QString NoticePrinter::failureReason(int timeoutMs, const QString& otherwise) {
    // Events still queued for this object are delivered first, so an error posted just before the
    // failure is counted.
    QCoreApplication::sendPostedEvents(this);
    endProgressLine();
    if (!lastError.isEmpty())
        return lastError;
    if (timedOut)
        return QStringLiteral("no reply from the module within %1 ms").arg(timeoutMs);
    return otherwise;
}

bool NoticePrinter::event(QEvent* event) {
    const auto carried = [event] { return static_cast<const QString*>(static_cast<MyEvent*>(event)->data); };
    switch (int(event->type())) {
    case EventProgress:
        if (showProgress && carried()) {
            // \r goes back to the start of the line and \033[K clears the rest of it, so a shorter
            // text leaves no trailing characters.
            std::fprintf(stderr, "\r%s\033[K", qPrintable(*carried()));
            std::fflush(stderr);
            progressShown = true;
        }
        return true;
    case EventTimeout:
        timedOut = true;
        return true;
    case EventError:
        if (carried())
            lastError = *carried();
        return true;
    default:
        return QObject::event(event);
    }
}

void NoticePrinter::endProgressLine() {
    if (progressShown)
        std::fputc('\n', stderr);
    progressShown = false;
}

int reportFailure(int status, const QString& message) {
    std::fprintf(stderr, "runoctl: %s\n", qPrintable(message));
    return status;
}
