#pragma once

// The editor's recent files: the EEPROM images last read or saved, newest first, kept in the
// settings store under "/telvor/editor/recentFiles".

#include <QString>
#include <QStringList>

namespace recentfiles {

// How many files File > Recent offers.
constexpr int MaxEntries = 6;

QStringList list();
// Puts the file first (its absolute path), dropping an older entry of it and the oldest beyond
// MaxEntries.
void add(const QString& path);
void remove(const QString& path);

} // namespace recentfiles
