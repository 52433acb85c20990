#pragma once

// Telvor's working folder: where it keeps the node file and its working files. It is the current
// directory, as it always was; "--workdir" moves it to the user's data folder (what the desktop
// entry asks for, so that a start from the menu never writes into the home folder or /), and
// "--workdir DIR" to any other folder.

#include <QString>
#include <QStringList>

#include <optional>

namespace workingFolder {

// What Telvor's command line asks for.
struct StartOptions {
    bool help = false;
    // Set when --workdir was given: the folder, or empty for the user's data folder.
    std::optional<QString> workdir;
    // Not empty when the command line is wrong; says what is wrong.
    QString error;
};

// Reads the arguments after the program name, as left by QApplication (which removes its own).
StartOptions parseArguments(const QStringList& arguments);

// The lines "telvor --help" prints.
QString usage();

// The user's data folder: "<XDG data home>/Runo/Telvor", normally ~/.local/share/Runo/Telvor.
QString userDataFolder();

// Makes the folder the current directory; a missing folder is created first, readable by its
// owner only, as the node file and the working files are the user's own. Returns the reason when
// it cannot be used, nothing on success.
std::optional<QString> enter(const QString& folder);

// The working folder now: where file dialogs open.
QString current();

} // namespace workingFolder
