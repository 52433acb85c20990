// Telvor: the desktop application for the Runo module.

#include "frmMain.h"
#include "termination.h"
#include "translation.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTranslator translator;
    if (loadTranslation(translator, QLocale()))
        QCoreApplication::installTranslator(&translator);

    // Together they choose where the platform keeps Telvor's settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Runo"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvor"));

    frmMain window;
    closeOnTerminationSignals(window);
    window.show();
    return QApplication::exec();
}
