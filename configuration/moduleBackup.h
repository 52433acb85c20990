#pragma once

// The copy of a module's image that the editor keeps before it first overwrites the module, so
// that a technician can put the previous configuration back ("runoctl write" or "write EEPROM"
// after loading the file). The image holds the module's passwords: the folder and the file are
// readable by their owner only.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace moduleBackup {

// "backups", in the working directory.
QString folderName();

// "<station>-<model>-<EEPROM version>-<UTC yyyyMMddTHHmmssZ>.qim". The three texts come from the
// connection and the module: every character other than a letter, a digit, "-", "_" or "." becomes
// "_" (so none can name another folder), an empty text becomes "_", and each is cut to a length
// that keeps the whole name within what file systems take.
QString fileName(const QString& station, const QString& model, const QString& eepromVersion,
                 const QDateTime& when);
// One of the three texts as fileName() puts it in the name.
QString namePart(const QString& text);

// Writes `image` as a new file `name` in the folder "backups" under `baseDir`, creating the folder
// when needed. An existing file is never replaced: a name already taken gets "-2", "-3" … before
// ".qim". Returns the path written, or an empty text with `error` holding what failed and the
// system's reason.
// A symbolic link at "backups" is refused: the backup would land wherever it points.
QString write(const QString& baseDir, const QString& name, const QByteArray& image, QString& error);

// The same into `folder` itself (created owner-only when missing), a folder the user named.
QString writeInto(const QString& folder, const QString& name, const QByteArray& image, QString& error);

} // namespace moduleBackup
