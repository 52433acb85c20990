/*
 * Creates working files as fresh files readable by their owner only, deleting any old one first,
 * and removes them all again.
 */
#include "workingFiles.h"

namespace workingfiles {

QStringList all() {
    return {textFile, bufferFile, saveFile};
}

bool createPrivate(QFile& file, QString& reason) {
    if (file.exists() && !file.remove()) {
        reason = file.errorString();
        return false;
    }
    // NewOnly makes the open fail if a file reappeared after the removal, so the owner-only
    // permissions always belong to a file created by this call.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool writePrivate(const QString& path, const QByteArray& bytes, QString& reason) {
    QFile file(path);
    if (!createPrivate(file, reason))
        return false;
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    reason = file.errorString();
    file.close();
    file.remove();
    return false;
}

void removeAll() {
    for (const QString& name : all())
        QFile::remove(name);
}

} // namespace workingfiles
