/*
 * Keeps the recent list as a string list under one settings key. list trims it to MaxEntries on
 * reading. add stores the absolute path first with no duplicate, and remove drops entries equal to
 * the given path.
 */
#include "editor/recentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace recentfiles {
namespace {

const QString Key = QStringLiteral("/telvor/editor/recentFiles");

void store(const QStringList& files) {
    QSettings().setValue(Key, files);
}

} // namespace

QStringList list() {
    return QSettings().value(Key).toStringList().mid(0, MaxEntries);
}

void add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = list();
    files.removeAll(absolute);
    files.prepend(absolute);
    store(files.mid(0, MaxEntries));
}

void remove(const QString& path) {
    QStringList files = list();
    files.removeAll(path);
    store(files);
}

} // namespace recentfiles
