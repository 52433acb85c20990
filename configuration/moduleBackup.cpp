#include "moduleBackup.h"

#include "privateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

constexpr qsizetype MaxNamePart = 32; // three bytes a letter at most: the name stays under 255 bytes
constexpr int MaxTakenNames = 1000;
constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

namespace moduleBackup {

QString namePart(const QString& text) {
    QString part;
    for (const QChar c : text.left(MaxNamePart)) {
        const bool kept = c.isLetter() || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
                          c == QLatin1Char('.');
        part += kept ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? QStringLiteral("_") : part;
}

QString folderName() {
    return QStringLiteral("backups");
}

QString fileName(const QString& station, const QString& model, const QString& eepromVersion,
                 const QDateTime& when) {
    return namePart(station) + QLatin1Char('-') + namePart(model) + QLatin1Char('-') +
           namePart(eepromVersion) + QLatin1Char('-') +
           when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")) + QStringLiteral(".qim");
}

QString write(const QString& baseDir, const QString& name, const QByteArray& image, QString& error) {
    // Never through a link: the backup must land in the folder named, nowhere else.
    if (!privatefile::noLinkBelow(baseDir, folderName(), error))
        return {};
    return writeInto(QDir(baseDir).filePath(folderName()), name, image, error);
}

QString writeInto(const QString& folder, const QString& name, const QByteArray& image, QString& error) {
    // mkdir itself rather than QDir: its errno is the system's reason, which QDir drops. Another
    // writer (one of the fleet's workers) may make the folder at the same moment: no failure.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        const int cause = errno;
        if (cause != EEXIST || !QFileInfo(folder).isDir()) {
            error = QCoreApplication::translate("moduleBackup", "Cannot create the folder %1: %2")
                        .arg(QDir::toNativeSeparators(folder), qt_error_string(cause));
            return {};
        }
    }

    const QString stem = name.endsWith(QStringLiteral(".qim")) ? name.chopped(4) : name;
    for (int attempt = 1; attempt <= MaxTakenNames; ++attempt) {
        const QString candidate =
            attempt == 1 ? name : stem + QLatin1Char('-') + QString::number(attempt) + QStringLiteral(".qim");
        QFile file(QDir(folder).filePath(candidate));
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile)) {
            if (file.exists())
                continue; // taken between the check and the open
            error = QCoreApplication::translate("moduleBackup", "Cannot create the backup file %1: %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
            return {};
        }
        if (file.write(image) != image.size() || !file.flush()) {
            error = QCoreApplication::translate("moduleBackup", "Cannot write the backup file %1: %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
            file.close();
            file.remove(); // half a backup must not pass for one
            return {};
        }
        file.close();
        return file.fileName();
    }
    error = QCoreApplication::translate("moduleBackup",
                                        "Cannot create the backup file %1: every name of that form is taken")
                .arg(QDir::toNativeSeparators(QDir(folder).filePath(name)));
    return {};
}

} // namespace moduleBackup
