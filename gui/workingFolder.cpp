/*
 * Reads the command line for a help request and a working folder, builds the usage text, and makes
 * a folder the current directory. parseArguments fills StartOptions and stops at the first error.
 * An empty workdir there stands for the user's data folder, which userDataFolder gives. enter
 * creates a missing folder with owner-only permissions before entering it, and current reports the
 * folder that file dialogs start in.
 */
#include "workingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace workingFolder {
namespace {

const QString workdirOption = QStringLiteral("--workdir");

QString tr(const char* text) {
    return QCoreApplication::translate("workingFolder", text);
}

} // namespace

StartOptions parseArguments(const QStringList& arguments) {
    StartOptions options;
    // Each argument is checked in order; a later --workdir replaces an earlier one.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == workdirOption) {
            // The folder is optional: the next argument is it unless it is another option.
            const bool folderFollows =
                i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
            options.workdir = folderFollows ? arguments[++i] : QString();
        } else if (argument.startsWith(workdirOption + QLatin1Char('='))) {
            // The text after "--workdir=" is the folder. "--workdir=" with nothing after it is an
            // error, since the empty folder has its own spelling, plain "--workdir".
            options.workdir = argument.mid(workdirOption.size() + 1);
            if (options.workdir->isEmpty())
                options.error = tr("--workdir= needs a folder; give --workdir alone for your data folder.");
        } else {
            options.error = tr("Unknown argument \"%1\".").arg(argument);
        }
        // Stops at the first error and leaves later arguments unread; options set before it are
        // kept.
        if (!options.error.isEmpty())
            return options;
    }
    return options;
}

QString usage() {
    return tr("Usage: telvor [--workdir [DIR]]\n"
              "\n"
              "Configures, tests and exercises Runo GSM modules.\n"
              "\n"
              "  --workdir DIR  keep the node file and the working files in DIR (created when missing)\n"
              "  --workdir      the same in your data folder, %1\n"
              "  --help         show this text\n"
              "\n"
              "Without --workdir, Telvor works in the current directory.\n")
        .arg(QDir::toNativeSeparators(userDataFolder()));
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Runo/Telvor");
}

std::optional<QString> enter(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        // mkpath also creates missing parents, but only the last folder gets the owner-only
        // permissions below.
        if (!QDir().mkpath(folder))
            return tr("The folder could not be created.");
        // Only the folder Telvor made: one the user already has keeps the permissions they chose.
        if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return tr("The folder was created, but it could not be made private to its owner.");
    } else if (!info.isDir()) {
        return tr("It is a file, not a folder.");
    }
    // Reached for a new folder or an existing one; a failure here leaves the current directory
    // unchanged.
    if (!QDir::setCurrent(folder))
        return tr("Telvor may not enter the folder.");
    return std::nullopt;
}

QString current() {
    return QDir::currentPath();
}

} // namespace workingFolder
