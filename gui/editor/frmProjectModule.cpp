// The editor's side of the module: taking over the connection, the connection test that picks the
// module's EEPROM version, reading the module into the form, writing the form into the module
// (with a backup of the module's previous image first and a read-back check after), the analog
// calibration, and the link's notices.
//
// One module operation runs at a time and none while ostrel converts: the link cannot run two
// exchanges at once, and a module read would overwrite ".buffer.qim" under a running conversion.

#include "editor/frmProject.h"
#include "ui_frmProject.h"

#include "MyEvent.h"
#include "editor/imageVerify.h"
#include "editor/moduleBackup.h"
#include "messages.h"
#include "programFiles.h"
#include "runoServis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDebug>

namespace {

const QString BufferFile = QStringLiteral(".buffer.qim");
constexpr int SerialFirstTestMs = 250;
constexpr int TcpFirstTestMs = 5000;
constexpr qsizetype MaxShownVersion = 40;

// A module-provided text for a message box: printable characters only and no markup, so that a
// module cannot lay out or style the box.
QString shownModuleText(const QString& text) {
    QString shown = text.left(MaxShownVersion);
    for (QChar& c : shown)
        if (!c.isPrint() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&'))
            c = QLatin1Char('?');
    return shown;
}

QString relativeToWorkingDir(const QString& path) {
    return QDir::toNativeSeparators(QDir::current().relativeFilePath(path));
}

} // namespace

// What the module operations keep between calls; a child of the editor.
struct frmProject::ModuleState : QObject {
    using QObject::QObject;

    enum class Awaiting { Nothing, Decode, Encode, Comparison };

    bool busy = false;
    Awaiting awaiting = Awaiting::Nothing;
    bool versionWritable = true; // the module's version may select definition files and be written
    bool tested = false;         // the module has answered a connection test
    QString model;
    QString backupPath; // the module's image before the first write, once kept
    QByteArray sent;    // the image of the last write, for the read-back check
    imageVerify::ByteDifference difference;
    SectionComparison comparison;
    QMetaObject::Connection socketWatch;
};

frmProject::ModuleState& frmProject::moduleState() {
    if (!moduleOps) {
        moduleOps = new ModuleState(this);
        connect(&moduleOps->comparison, &SectionComparison::finished, this,
                &frmProject::reportWriteDifference);
        connect(this, &frmProject::codecRunHandled, this, &frmProject::moduleCodecRunHandled);
    }
    return *moduleOps;
}

void frmProject::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID) {
    ModuleState& state = moduleState();
    given = {protocol, runoServicePtr, stationName, sock, p, userID};
    commPassword = p;
    socket = sock;
    runoService = runoServicePtr;
    updateModuleButtons();
    if (protocol != ProtocolSerial && sock) {
        disconnect(state.socketWatch);
        state.socketWatch = connect(sock, &QTcpSocket::disconnected, this, &frmProject::socketDisconnected);
    }
    QTimer::singleShot(protocol == ProtocolSerial ? SerialFirstTestMs : TcpFirstTestMs, this,
                       &frmProject::timerConnectionExpired);
    setWindowTitle(tr("Project, ") + stationName);
}

void frmProject::socketDisconnected() {
    disconnect(moduleState().socketWatch);
    if (runoService)
        runoService->stopLink(); // an exchange still waiting ends now, not at its time-out
    messages::error(this, tr("Connection finished."));
    close();
}

void frmProject::timerConnectionExpired() {
    // The technician may have started an operation first: it tested the connection itself, and a
    // late test would replace its result in the status box.
    if (!runoService || moduleState().busy || moduleState().tested || codecRunning())
        return;
    setModuleBusy(true);
    testModule();
    setModuleBusy(false);
}

int frmProject::TestConnection() {
    if (!moduleOperationAllowed(false))
        return -1;
    setModuleBusy(true);
    const int result = testModule();
    setModuleBusy(false);
    return result;
}

int frmProject::testModule() {
    ModuleState& state = moduleState();
    QString text = tr("Communication in progress, please wait.");
    Progress(&text);
    QString firmware, eeprom, model;
    if (runoService->readVersion(firmware, eeprom, model) != 0)
        return -1;
    state.model = model;
    state.tested = true;
    // The module's texts are shown as they are, never as markup.
    QString shown = tr("Model: ") + model + QLatin1Char('\n') + tr("Firmware version: ") + firmware +
                    QLatin1Char('\n') + tr("EEPROM version: ") + eeprom;
    // The version names the definition files and the layout the form is written in: a text that
    // is not a plain version selects nothing, and nothing is written in it.
    state.versionWritable = programFiles::isPlainVersion(eeprom);
    if (!state.versionWritable) {
        ui->teHW->setPlainText(shown + QLatin1Char('\n') +
                               tr("Writing is disabled: the module's EEPROM version is unknown."));
        updateModuleButtons();
        messages::warning(this,
                          tr("The module reports the EEPROM version \"%1\", which is not a version Telvor "
                             "knows. Writing to this module is disabled; reading and testing stay available.")
                              .arg(shownModuleText(eeprom)));
        return 0;
    }
    ui->teHW->setPlainText(shown);
    updateModuleButtons();
    eepromVersion = eeprom;
    SetEnableAllEEPVer(&eepromVersion);
    return 0;
}

void frmProject::ReadEEPROM_runo() {
    if (!moduleOperationAllowed(true))
        return;
    ModuleState& state = moduleState();
    setModuleBusy(true);
    if (testModule() != 0)
        return setModuleBusy(false);
    QString text = tr("Communication in progress, please wait.");
    Progress(&text);
    QFile buffer(BufferFile);
    if (runoService->readEEPROM(buffer, commPassword) != 0)
        return setModuleBusy(false);
    state.awaiting = ModuleState::Awaiting::Decode;
    ReadAndTranslateQimFile(BufferFile);
    if (state.awaiting == ModuleState::Awaiting::Decode && !codecRunning()) {
        state.awaiting = ModuleState::Awaiting::Nothing; // the run did not start; its error is shown
        setModuleBusy(false);
    }
}

void frmProject::WriteEEPROM_runo() {
    if (!moduleOperationAllowed(true))
        return;
    ModuleState& state = moduleState();
    setModuleBusy(true);
    // The version the module reports is the version that is written.
    if (testModule() != 0)
        return setModuleBusy(false);
    if (!state.versionWritable || given.level != 0)
        return setModuleBusy(false); // said by the connection test, or a user login
    const auto* password = qobject_cast<QLineEdit*>(findChild<QWidget*>(QStringLiteral("heslo")));
    if (!password || password->text().size() < 3) {
        messages::information(this, tr("Password needed"),
                              tr("Please select the password (3 characters at least)."));
        return setModuleBusy(false);
    }
    QFile::remove(BufferFile);
    // The write after the encode is this file's own step (moduleCodecRunHandled), so that the backup
    // and the read-back check go with it; writePending stays for "Save as" to clear.
    state.awaiting = ModuleState::Awaiting::Encode;
    QString name = BufferFile;
    QString version = eepromVersion;
    CreateQimFile(&name, &version);
    if (state.awaiting == ModuleState::Awaiting::Encode && !codecRunning()) {
        state.awaiting = ModuleState::Awaiting::Nothing; // the text or the run failed; its error is shown
        setModuleBusy(false);
    }
}

void frmProject::moduleCodecRunHandled(bool succeeded) {
    ModuleState& state = moduleState();
    const ModuleState::Awaiting awaited = state.awaiting;
    if (awaited != ModuleState::Awaiting::Decode && awaited != ModuleState::Awaiting::Encode) {
        updateModuleButtons(); // a run of the editor's own ("Read", "Save as") ended
        return;
    }
    state.awaiting = ModuleState::Awaiting::Nothing;
    if (awaited == ModuleState::Awaiting::Encode && succeeded)
        writeBufferToModule();
    if (state.awaiting == ModuleState::Awaiting::Nothing)
        setModuleBusy(false);
}

void frmProject::writeBufferToModule() {
    ModuleState& state = moduleState();
    QFile buffer(BufferFile);
    if (!buffer.open(QIODevice::ReadOnly)) {
        messages::error(
            this, tr("Cannot read the encoded configuration %1: %2").arg(BufferFile, buffer.errorString()));
        return;
    }
    state.sent = buffer.readAll();
    buffer.close();

    if (state.backupPath.isEmpty() && !keepBackup())
        return;
    if (runoService->writeEEPROM(buffer, commPassword) != 0) {
        qDebug("EEPROM not written");
        return;
    }

    QByteArray readBack;
    const bool answered = readModuleImage(readBack);
    // The last progress notice of the read-back must not replace the result below.
    QCoreApplication::sendPostedEvents(this, EventProgress);
    if (!answered) {
        ui->teHW->setPlainText(tr("The configuration was written, but it could not be verified.") +
                               backupLine());
        messages::error(this,
                        tr("The configuration was written, but it could not be verified: the module did not "
                           "send it back. Read the module to check what it holds.") +
                            backupAdvice());
        return;
    }
    state.difference =
        imageVerify::compareBytes(state.sent, readBack, runoServis::writeBlockSize(given.protocol));
    if (state.difference.count == 0) {
        ui->teHW->setPlainText(tr("The configuration was written and verified.") + backupLine());
        return;
    }
    ui->teHW->setPlainText(tr("The configuration was written, but the module holds a different one.") +
                           backupLine());
    state.awaiting = ModuleState::Awaiting::Comparison;
    const int block = runoServis::writeBlockSize(given.protocol);
    state.comparison.start(imageVerify::padded(state.sent, block), readBack);
}

void frmProject::reportWriteDifference() {
    ModuleState& state = moduleState();
    if (state.awaiting != ModuleState::Awaiting::Comparison)
        return;
    state.awaiting = ModuleState::Awaiting::Nothing;
    QString text =
        tr("The module's configuration differs from the one written: %n byte(s) differ, the first at "
           "offset %1.",
           nullptr, state.difference.count)
            .arg(state.difference.firstOffset);
    if (!state.comparison.decoded())
        text += QLatin1Char('\n') +
                tr("Ostrel cannot decode the module's copy, so the settings concerned cannot be "
                   "named.");
    else if (!state.comparison.sections().isEmpty())
        text += QLatin1Char('\n') +
                tr("Settings whose values differ: %1.").arg(state.comparison.sections().join(", "));
    messages::error(this, text + backupAdvice());
    setModuleBusy(false);
}

bool frmProject::keepBackup() {
    ModuleState& state = moduleState();
    QString reason;
    QByteArray previous;
    if (!readModuleImage(previous)) {
        reason = tr("the module did not send its configuration");
    } else {
        const QString name = moduleBackup::fileName(given.stationName, state.model, eepromVersion,
                                                    QDateTime::currentDateTimeUtc());
        state.backupPath = moduleBackup::write(QDir::currentPath(), name, previous, reason);
        if (!state.backupPath.isEmpty()) {
            QCoreApplication::sendPostedEvents(this, EventProgress);
            ui->teHW->setPlainText(tr("Communication in progress, please wait.") + backupLine());
            return true;
        }
    }
    QCoreApplication::sendPostedEvents(this, EventProgress);
    return messages::error(
               this,
               tr("The module's current configuration could not be kept as a backup: %1.\nWrite the new "
                  "configuration anyway? The module's previous configuration is then lost.")
                   .arg(reason),
               {}, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool frmProject::readModuleImage(QByteArray& image) {
    // The image holds the module's passwords: it goes through a private folder, not the working one.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("module.qim")));
    if (!dir.isValid() || runoService->readEEPROM(file, commPassword) != 0 || !file.open(QIODevice::ReadOnly))
        return false;
    image = file.readAll();
    return true;
}

QString frmProject::backupLine() {
    const QString& path = moduleState().backupPath;
    return path.isEmpty()
               ? QString()
               : QLatin1Char('\n') +
                     tr("Backup of the previous configuration: %1").arg(relativeToWorkingDir(path));
}

QString frmProject::backupAdvice() {
    const QString& path = moduleState().backupPath;
    return QLatin1Char('\n') +
           (path.isEmpty()
                ? tr("No backup of the module's previous configuration was kept.")
                : tr("The module's previous configuration is kept in %1; write it back to restore the "
                     "module.")
                      .arg(relativeToWorkingDir(path)));
}

void frmProject::Calibration() {
    if (!moduleOperationAllowed(true))
        return;
    setModuleBusy(true);
    const auto ask = [this](const QString& text) {
        return messages::information(this, tr("Calibration"), text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    if (!ask(tr("Please connect input 0 to GND and press OK.")))
        return setModuleBusy(false);
    if (runoService->calibrateZero() != 0) {
        messages::error(this, tr("Calibration failed."));
        return setModuleBusy(false);
    }
    if (!ask(tr("Please connect all analog inputs to 8V power source and press OK.")))
        return setModuleBusy(false);
    if (runoService->calibrateGain() == 0)
        messages::information(this, tr("Calibration"), tr("Calibration successful."));
    else
        messages::error(this, tr("Calibration failed."));
    setModuleBusy(false);
}

bool frmProject::moduleOperationAllowed(bool refuseWhileConverting) {
    if (!runoService) {
        messages::error(
            this, tr("No module is connected. Open the editor from the main window with a connection."));
        return false;
    }
    if (moduleState().busy) {
        messages::warning(this,
                          tr("Another operation on the module is still running. Wait for it to finish."));
        return false;
    }
    if (refuseWhileConverting && codecRunning()) {
        messages::warning(this,
                          tr("Ostrel is still converting the configuration. Wait for it to finish, then try "
                             "again."));
        return false;
    }
    return true;
}

void frmProject::setModuleBusy(bool busy) {
    moduleState().busy = busy;
    updateModuleButtons();
}

void frmProject::updateModuleButtons() {
    const ModuleState& state = moduleState();
    const bool idle = !state.busy && !codecRunning();
    ui->btnTestConnection->setEnabled(!state.busy);
    ui->btnReadEEPROM->setEnabled(idle);
    ui->btnWriteEEPROM->setEnabled(idle && given.level == 0 && state.versionWritable);
    ui->btnCalib->setEnabled(idle);
}

bool frmProject::event(QEvent* e) {
    switch (int(e->type())) {
    case EventProgress:
        Progress(static_cast<QString*>(static_cast<MyEvent*>(e)->data));
        return true;
    case EventTimeout:
        directReadTimedOut();
        return true;
    case EventError: {
        const auto* text = static_cast<const QString*>(static_cast<MyEvent*>(e)->data);
        messages::error(this, text ? *text : QString());
        return true;
    }
    case QEvent::Close:
    case QEvent::Hide:
        // Closing (or Escape, which only hides) ends the editor: the main window then closes the
        // socket, and that is no lost connection to report. A minimised window stays watched.
        if (moduleOps && (e->type() == QEvent::Close || !e->spontaneous()))
            disconnect(moduleOps->socketWatch);
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

void frmProject::directReadTimedOut() {
    ui->teHW->setPlainText(tr("Timeout error."));
}

void frmProject::Progress(QString* text) {
    ui->teHW->clear();
    if (text)
        ui->teHW->setPlainText(*text);
}
