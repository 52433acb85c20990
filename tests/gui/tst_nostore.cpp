// Without a credential store (the session bus here does not exist): passwords are not
// remembered, the settings dialog says so, and the login asks for the password.

#include "benchFixture.h"
#include "editor/frmProject.h"
#include "frmMain.h"
#include "frmSettings.h"
#include "guiFixture.h"
#include "nodefile.h"
#include "passwordstore.h"
#include "settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

class NoStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsDialogSaysPasswordsAreNotRemembered();
    void loginAsksForThePassword();
};

void NoStoreTest::initTestCase() {
    // QSettings() with no arguments, as used in the tests below, takes its location from these two
    // names.
    QCoreApplication::setOrganizationName(QStringLiteral("Runo"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvor"));
    // This checks the premise of the whole test: if a credential store answered here, the other
    // cases would prove nothing.
    QVERIFY2(!passwordstore::read(settingskeys::rootPassword).answered, "a credential store answers here");
}

void NoStoreTest::settingsDialogSaysPasswordsAreNotRemembered() {
    Workspace workspace;
    BoxRecorder boxes;
    frmSettings dialog;
    dialog.show();
    const auto* note = dialog.findChild<QLabel*>("lblPasswordNote");
    QVERIFY(note);
    QVERIFY2(note->text().startsWith("Passwords cannot be remembered on this desktop"),
             qPrintable(note->text()));
    // With no store, both password fields are disabled.
    for (const char* name : {"leRootPassword", "leUserPassword"}) {
        auto* field = dialog.findChild<QLineEdit*>(name);
        QVERIFY(field);
        QVERIFY(!field->isEnabled());
    }
    // Everything else is stored as usual, without a complaint.
    dialog.findChild<QLineEdit*>("leTCPport")->setText("7004");
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // OK raises no box at all, even though the store is missing.
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QSettings().value(settingskeys::tcpPort).toString(), QStringLiteral("7004"));
    // Accepting the dialog also writes the node file.
    QVERIFY(QFile::exists(nodeFileName));
}

void NoStoreTest::loginAsksForThePassword() {
    Workspace workspace;
    BoxRecorder boxes;
    BenchProcess bench;
    // With "--tcp 0" the bench picks a free port, which is read back from bench.port.
    QVERIFY2(bench.start({"--tcp", "0"}), qPrintable(bench.failure));
    // The node file holds one module whose name becomes the project title below.
    QVERIFY(workspace.writeFile(nodeFileName, "#\n\nBench module;127.0.0.1\n"));
    QSettings settings;
    settings.setValue(settingskeys::isSelected, false);
    settings.setValue(settingskeys::tcpPort, QString::number(bench.port));
    settings.sync();

    // The single password question is answered with the bench's admin password.
    boxes.answerText(BenchAdminPassword);
    frmMain window;
    int level = -1;
    // When an frmProject appears, the lambda records the level it was handed.
    ShownWindows shown("frmProject",
                       [&](QWidget* w) { level = static_cast<frmProject*>(w)->handOver().level; });
    window.openProject();
    // The login asked exactly once, since no password could come from a store.
    QCOMPARE(boxes.questions().size(), 1);
    QCOMPARE(shown.titles, QStringList{"Project, Bench module"});
    QCOMPARE(level, 0);
}

QTEST_MAIN(NoStoreTest)
#include "tst_nostore.moc"
