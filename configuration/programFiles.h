#pragma once

// Where Telvor finds the files it ships with: beside its own program first (a build folder, or
// the shipped folder layout), then in the installed layout under its program's prefix
// (<prefix>/bin/telvor with <prefix>/bin/ostrel and <prefix>/share/telvor/). Working files stay in
// the working directory.

#include <QString>

namespace programFiles {

// The converter program; an absolute path (may not exist: starting it then fails with a reason).
// Safe to call from any thread.
QString ostrelProgram();
// Makes ostrelProgram() answer `path` (empty: the one beside the program again); for tests of a
// missing or broken converter. Call it before any other thread asks.
void overrideOstrelProgram(const QString& path);

// The folder of the editor's definition files (e-<version>.edf and .tdf).
QString definitionsDir();
// Makes definitionsDir() answer `dir` (empty: look beside the program again); for tests that
// bring their own definition files.
void overrideDefinitionsDir(const QString& dir);

// The folder of the compiled translations (telvor_<locale>.qm).
QString translationsDir();

// A module or a file names the EEPROM version; only digits, letters, "." and "/" may name a file,
// and never "..".
bool isPlainVersion(const QString& version);

// "<definitionsDir>/e-<version><suffix>", or empty when the version is not plain.
QString definitionFile(const QString& version, const QString& suffix);

// Traces where the shipped files were found and the working folder (logging category
// "telvor.files", info level), and warns when the converter or the definition files are missing,
// so that a broken installation shows at start, not at the first conversion.
void traceLocations();

} // namespace programFiles
