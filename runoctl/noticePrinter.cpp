#include "noticePrinter.h"

#include "MyEvent.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

NoticePrinter::NoticePrinter() : NoticePrinter(::isatty(STDERR_FILENO) == 1) {}

NoticePrinter::NoticePrinter(bool progress) : showProgress(progress) {}

NoticePrinter::~NoticePrinter() {
    finishNotices();
}

QString NoticePrinter::failureReason(int timeoutMs, const QString& otherwise) {
    finishNotices();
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
        if (showProgress && carried() && *carried() != progressLine) {
            progressLine = *carried();
            std::fprintf(stderr, "\r%s\033[K", qPrintable(progressLine));
            std::fflush(stderr);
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

void NoticePrinter::finishNotices() {
    QCoreApplication::sendPostedEvents(this);
    if (!progressLine.isEmpty())
        std::fputc('\n', stderr);
    progressLine.clear();
}

int reportFailure(int status, const QString& message) {
    std::fprintf(stderr, "runoctl: %s\n", qPrintable(message));
    return status;
}
