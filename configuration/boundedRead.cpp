#include "boundedRead.h"

#include <QFile>

namespace boundedread {

bool readFile(const QString& path, qint64 limit, const QString& what, QByteArray& bytes, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte more than allowed tells a file that is too long, also where no size is known (a pipe,
    // a device).
    bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (bytes.size() > limit) {
        bytes.clear();
        reason = QStringLiteral("%1 is longer than %2 bytes, more than %3 can hold; is it the right file?")
                     .arg(path)
                     .arg(limit)
                     .arg(what);
        return false;
    }
    return true;
}

} // namespace boundedread
