// Telvor: the desktop application for the Runo module.

#include "frmMain.h"
#include "keyboard.h"
#include "messages.h"
#include "programFiles.h"
#include "termination.h"
#include "translation.h"
#include "workingFiles.h"
#include "workingFolder.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

// Each translator is installed only when loading succeeds, so without a matching translation the
// untranslated texts are shown. Both translators live on main's stack and stay installed until
// main returns.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTranslator translator;
    if (loadTranslation(translator, QLocale()))
        QCoreApplication::installTranslator(&translator);
    QTranslator qtTexts;
    if (loadQtTranslation(qtTexts, QLocale()))
        QCoreApplication::installTranslator(&qtTexts);

    // Together they choose where the platform keeps Telvor's settings and the user's data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Runo"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvor"));

    // mid(1) drops the program's own name, so the parser sees only the options the user typed.
    const workingFolder::StartOptions options = workingFolder::parseArguments(app.arguments().mid(1));
    // Help is handled before any folder is entered, so `--help` works even when the folder is
    // unusable.
    if (options.help) {
        QTextStream(stdout) << workingFolder::usage();
        return 0;
    }
    // A parse error prints the usage to stderr and exits with status 2, which is kept apart from
    // status 1 for an unusable folder.
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "telvor: " << options.error << '\n' << workingFolder::usage();
        return 2;
    }
    // A present but empty workdir means the user's data folder. enter returns a reason only on
    // failure.
    if (options.workdir) {
        const QString folder =
            options.workdir->isEmpty() ? workingFolder::userDataFolder() : *options.workdir;
        if (const auto reason = workingFolder::enter(folder)) {
            const QString text = QCoreApplication::translate(
                                     "main", "Telvor cannot work in the folder %1. Choose another "
                                             "folder with --workdir DIR, or fix the folder's permissions.")
                                     .arg(QDir::toNativeSeparators(folder));
            // The failure goes to stderr and also to a box with no parent, because no window
            // exists yet.
            QTextStream(stderr) << "telvor: " << text << ' ' << *reason << '\n';
            messages::error(nullptr, text, *reason);
            return 1;
        }
    }
    programFiles::traceLocations();

    keyboard::guardAltChords();
    frmMain window;
    closeOnTerminationSignals(window);
    window.show();
    // The exit status is kept so that removeAll runs before main returns it.
    const int status = QApplication::exec();
    // They may hold the module's passwords: none outlives Telvor, whichever window came last.
    workingfiles::removeAll();
    return status;
}
