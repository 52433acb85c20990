/*
 * Shows the link's progress on one terminal line that rewrites itself, and ends that line before
 * any failure reason is printed. Before it does, it delivers the notices still posted to this
 * object, so none of them arrive after the message.
 */
#include "noticePrinter.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

NoticePrinter::NoticePrinter() : showProgress(::isatty(STDERR_FILENO) == 1) {}

NoticePrinter::~NoticePrinter() {
    finishNotices();
}

QString NoticePrinter::failureReason(int timeoutMs, const QString& otherwise) {
    finishNotices();
    return LinkNotices::failureReason(timeoutMs, otherwise);
}

void NoticePrinter::progress(const QString& text) {
    if (!showProgress || text == progressLine)
        return;
    progressLine = text;
    // "\r" goes back to the start of the line and "\033[K" erases whatever a longer earlier text
    // left after the new one.
    std::fprintf(stderr, "\r%s\033[K", qPrintable(progressLine));
    std::fflush(stderr);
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
