#pragma once
// A receiver of the link's notices that keeps what a failure message needs: the link's last error
// text and whether a reply timed out. Front ends derive from it to show the progress notices too.

#include <QObject>
#include <QString>

class LinkNotices : public QObject {
public:
    // Handles the notices still queued, then says why an operation failed: the link's error text,
    // a time-out, or `otherwise`.
    QString failureReason(int timeoutMs, const QString& otherwise);

protected:
    bool event(QEvent* event) override;
    // A progress text of the link; not shown unless a front end shows it.
    virtual void progress(const QString& text);

private:
    bool timedOut = false;
    QString lastError;
};
