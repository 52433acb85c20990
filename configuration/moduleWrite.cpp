/*
 * Writes an image to the module over a link, independent of the session. It first keeps a backup,
 * taken from an image given with the request or read from the module, then sends the image from a
 * private temporary file. It can then read the image back and compare it, and returns a Result
 * whose kind says how far it got. For the whole call, a NoticeRelay takes the link's receiver
 * place: it records errors, time-outs and progress counts so that each failure gets a reason, and
 * passes every notice on to the receiver it replaced. readImage() uses the same relay for a single
 * read.
 */
#include "moduleWrite.h"

#include "MyEvent.h"
#include "imageVerify.h"
#include "moduleBackup.h"
#include "privateFile.h"
#include "runoServis.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace modulewrite {

namespace {

// Stands in as the link's receiver while the write path runs: notes the errors, the time-out and
// how far the transfer got, and hands every notice on to the receiver it replaced (same thread).
class NoticeRelay : public QObject {
public:
    // The previous receiver is held in a QPointer, so that forwarding stops if it is destroyed
    // meanwhile.
    explicit NoticeRelay(runoServis& servis) : link(servis), previous(servis.receiver) {
        link.receiver = this;
    }
    ~NoticeRelay() override {
        // Notices still queued for the relay are handled, and so passed on, before the previous
        // receiver takes the link back.
        QCoreApplication::sendPostedEvents(this);
        link.receiver = previous;
    }

    // Starts counting one transfer.
    void start() {
        // The last transfer's late notices are handled first, so that they do not count towards
        // this one.
        QCoreApplication::sendPostedEvents(this);
        error.clear();
        timedOut = false;
        progressNotices = 0;
        total = 0;
    }
    // The notices of the transfer that just ended are all in.
    void settle() { QCoreApplication::sendPostedEvents(this); }

    QString reason(const QString& otherwise) const {
        // A reported error comes first, then a time-out, and only then the caller's fallback text.
        if (!error.isEmpty())
            return error;
        if (timedOut)
            return QStringLiteral("no reply from the module within %1 ms").arg(link.timeoutMs);
        return otherwise;
    }

    QString error;
    bool timedOut = false;
    int progressNotices = 0; // of a write: one before the command, then one per block sent
    qint64 total = 0;

protected:
    bool event(QEvent* e) override {
        switch (int(e->type())) {
        case EventProgress:
            // Notices with done < 0 carry text only and are not counted as transfer steps.
            if (static_cast<MyEvent*>(e)->done >= 0) {
                ++progressNotices;
                total = static_cast<MyEvent*>(e)->total;
            }
            break;
        case EventTimeout:
            timedOut = true;
            break;
        case EventError:
            error = static_cast<MyEvent*>(e)->text;
            break;
        default:
            return QObject::event(e);
        }
        // Only the three notice kinds are forwarded. Other events stay with QObject.
        if (previous)
            QCoreApplication::sendEvent(previous, e);
        return true;
    }

private:
    runoServis& link;
    QPointer<QObject> previous;
};

bool readWith(runoServis& link, NoticeRelay& relay, const QString& password, QByteArray& image,
              QString& reason) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        reason = QStringLiteral("cannot create a temporary folder: %1").arg(dir.errorString());
        return false;
    }
    // start() before the read and settle() after it, so that reason() sees every notice of this
    // read and none from the transfer before it.
    relay.start();
    QFile file(dir.filePath(QStringLiteral("module.qim")));
    const bool read = link.readEEPROM(file, password) == 0;
    relay.settle();
    if (!read) {
        reason = relay.reason(QStringLiteral("the module did not send its image"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    image = file.readAll(); // the link took at most what a 16-bit word count holds
    return true;
}

bool keepBackup(runoServis& link, NoticeRelay& relay, const Request& request, Result& result) {
    // An image given with the request is used as it is, and the module is then not read.
    QByteArray previous = request.current.value_or(QByteArray());
    QString reason;
    if (!request.current && !readWith(link, relay, request.password, previous, reason)) {
        result.reason = QStringLiteral("no backup of the module's image could be kept: %1").arg(reason);
        return false;
    }
    const QString name = moduleBackup::fileName(request.station, request.identity.model,
                                                request.identity.eeprom, QDateTime::currentDateTimeUtc());
    // An empty backupBase selects the user's own folder, written into directly. Otherwise
    // "backups" under backupBase is used.
    result.backupPath = request.backupBase.isEmpty()
                            ? moduleBackup::writeInto(request.backupDir, name, previous, reason)
                            : moduleBackup::write(request.backupBase, name, previous, reason);
    if (result.backupPath.isEmpty()) {
        result.reason = QStringLiteral("no backup of the module's image could be kept: %1").arg(reason);
        return false;
    }
    // With no callback the write goes on. A callback may stop it by returning false and filling
    // result.reason.
    return !request.backedUp || request.backedUp(result.backupPath, result.reason);
}

bool send(runoServis& link, NoticeRelay& relay, const Request& request, Result& result) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("write.qim"));
    QString reason;
    if (!dir.isValid() || !privatefile::write(path, request.image, reason)) {
        result.kind = Result::Kind::Refused;
        result.reason =
            QStringLiteral("cannot prepare the image: %1").arg(reason.isEmpty() ? dir.errorString() : reason);
        return false;
    }
    relay.start();
    QFile file(path);
    const bool written = link.writeEEPROM(file, request.password) == 0;
    relay.settle();
    if (written)
        return true;
    // The first counted notice comes before the write command. For example, four counted notices
    // mean three blocks went out, so the result is Failed with failedBlock 3. One notice or none
    // gives 0 or −1, and the result is Refused.
    const int blocksSent = relay.progressNotices - 1;
    result.reason = relay.reason(QStringLiteral("the module did not confirm the image"));
    if (blocksSent <= 0) {
        // Nothing of the image went out: refused by the module or before it.
        result.kind = Result::Kind::Refused;
        return false;
    }
    result.kind = Result::Kind::Failed;
    result.failedBlock = blocksSent;
    result.partialImage = true;
    return false;
}

} // namespace

Result write(runoServis& link, const Request& request) {
    Result result;
    NoticeRelay relay(link);
    // Without a backup base or folder, no backup is kept at all.
    const bool backup = !request.backupBase.isEmpty() || !request.backupDir.isEmpty();
    if (backup && !keepBackup(link, relay, request, result)) {
        // keepBackup() sets only the reason, and the kind is set here.
        result.kind = Result::Kind::Refused;
        return result;
    }
    // send() has already set the kind, Refused or Failed, and the reason.
    if (!send(link, relay, request, result))
        return result;
    if (!request.verify) {
        result.kind = Result::Kind::Written;
        return result;
    }
    QByteArray readBack;
    // A failed read-back is a Failed result, marked with readBackFailed so that describe() says
    // the image was written but could not be checked.
    if (!readWith(link, relay, request.password, readBack, result.reason)) {
        result.kind = Result::Kind::Failed;
        result.readBackFailed = true;
        return result;
    }
    const imageVerify::ByteDifference difference =
        imageVerify::compareBytes(request.image, readBack, runoServis::writeBlockSize(link.protocol));
    if (difference.count == 0) {
        result.kind = Result::Kind::Verified;
        return result;
    }
    result.kind = Result::Kind::Differs;
    result.differingBytes = difference.count;
    result.firstOffset = difference.firstOffset;
    return result;
}

bool readImage(runoServis& link, const QString& password, QByteArray& image, QString& reason) {
    NoticeRelay relay(link);
    return readWith(link, relay, password, image, reason);
}

QString Result::describe() const {
    switch (kind) {
    case Kind::Verified:
        return QStringLiteral("written and verified");
    case Kind::Written:
        return QStringLiteral("written, not read back, as asked");
    case Kind::Refused:
        return QStringLiteral("not written: %1").arg(reason);
    case Kind::Failed:
        if (readBackFailed)
            return QStringLiteral("written, but the check failed: %1").arg(reason);
        return QStringLiteral("failed at block %1: %2; the module may hold a part of the new image")
            .arg(failedBlock)
            .arg(reason);
    case Kind::Differs:
        return QStringLiteral("written, but the module keeps %1 bytes otherwise (the first at offset %2)")
            .arg(differingBytes)
            .arg(firstOffset);
    }
    // Reached only for a kind value outside the enumeration.
    return {};
}

} // namespace modulewrite
