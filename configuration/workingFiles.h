#pragma once

// The files Telvor works with in its working folder, named once. Each may hold the module's
// passwords (the image holds them, and so does its text), so each is created anew and readable
// by its owner only, and none outlives the window that made it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace workingfiles {

// The configuration text ostrel encodes and decodes.
inline const QString textFile = QStringLiteral(".qim.tmp");
// The image exchanged with the module.
inline const QString bufferFile = QStringLiteral(".buffer.qim");
// "Save as" encodes here first, so that the chosen file is replaced only by a whole image.
inline const QString saveFile = QStringLiteral(".save.qim");

QStringList all();

// Opens `file` for writing as a new file readable by its owner only (an old one is removed
// first); false with the system's reason.
bool createPrivate(QFile& file, QString& reason);

// Writes `bytes` as a new owner-only file; false with the reason (and no file left behind).
bool writePrivate(const QString& path, const QByteArray& bytes, QString& reason);

// Removes every working file of the current folder; what cannot be removed is left.
void removeAll();

} // namespace workingfiles
