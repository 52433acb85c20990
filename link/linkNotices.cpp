/*
 * Records the link's error and time-out notices as they are delivered to this object, so that
 * failureReason can report the cause afterwards. Progress notices go to the overridable
 * progress().
 */
#include "linkNotices.h"

#include "MyEvent.h"

#include <QCoreApplication>

QString LinkNotices::failureReason(int timeoutMs, const QString& otherwise) {
    // Delivers the notices still queued for this object first, so an error posted just before the
    // failure is counted.
    QCoreApplication::sendPostedEvents(this);
    if (!lastError.isEmpty())
        return lastError;
    if (timedOut)
        return QStringLiteral("no reply from the module within %1 ms").arg(timeoutMs);
    return otherwise;
}

bool LinkNotices::event(QEvent* event) {
    const auto carried = [event] { return static_cast<const QString*>(static_cast<MyEvent*>(event)->data); };
    switch (int(event->type())) {
    case EventProgress:
        if (carried())
            progress(*carried());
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

void LinkNotices::progress(const QString&) {}
