// The editor's buttons and menus wired to the module session, and what the session reports shown
// to the technician: taking over the connection, the connection test that picks the module's
// EEPROM version, reading the module or an image file into the form, "Save as", writing the form
// into the module (the session keeps a backup first and checks the module's copy after), the
// analog calibration, and the link's notices.
//
// One module operation runs at a time and none while ostrel converts: the link cannot run two
// exchanges at once, and a module read would overwrite the image file under a running conversion.

#include "editor/frmProject.h"
#include "ui_frmProject.h"

#include "editor/fieldCaption.h"
#include "editor/transferProgress.h"

#include "MyEvent.h"
#include "configurationDiff.h"
#include "messages.h"
#include "workingFiles.h"
#include "runoServis.h"
#include "workingFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

namespace {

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

bool isTransferStep(ModuleSession::Step step) {
    using Step = ModuleSession::Step;
    return step == Step::Reading || step == Step::BackingUp || step == Step::Writing ||
           step == Step::Verifying;
}

QString relativeToWorkingDir(const QString& path) {
    return QDir::toNativeSeparators(QDir::current().relativeFilePath(path));
}

} // namespace

void frmProject::connectSession() {
    transfer = new TransferProgress(ui->grpConnection);
    ui->grpConnectionLayout->addWidget(transfer, 1, 0);
    connect(transfer, &TransferProgress::cancelRequested, session, &ModuleSession::cancel);
    connect(session, &ModuleSession::transferProgress, transfer, &TransferProgress::showBytes);
    connect(session, &ModuleSession::transferProgress, this,
            [this](qint64 done, qint64 total) { result.bytes(done, total); });
    connect(session, &ModuleSession::stepChanged, this, [this](ModuleSession::Step step) {
        result.step(step);
        if (step == ModuleSession::Step::Idle)
            transfer->end();
        else if (isTransferStep(step) && transfer->isHidden())
            transfer->begin();
    });
    connect(session, &ModuleSession::readCancelled, this, [this] {
        result.end();
        ui->teHW->setPlainText(tr("Reading the module was cancelled; the form is unchanged."));
    });
    // These carry their own result, shown by their own slots.
    connect(session, &ModuleSession::decoded, this, [this] { result.end(); });
    connect(session, &ModuleSession::decodeFailed, this, [this] { result.end(); });
    connect(session, &ModuleSession::encodeFailed, this, [this] { result.end(); });
    connect(session, &ModuleSession::textNotWritten, this, [this] { result.end(); });
    connect(session, &ModuleSession::bufferUnreadable, this, [this] { result.end(); });
    connect(session, &ModuleSession::linkProgress, this, [this](QString text) { Progress(&text); });
    connect(session, &ModuleSession::linkTimedOut, this, [this] {
        result.problem(tr("Timeout error."));
        directReadTimedOut();
    });
    // While a read or write runs, its errors become part of its one result.
    connect(session, &ModuleSession::linkError, this, [this](const QString& text) {
        if (result.running())
            result.problem(text);
        else
            messages::error(this, text);
    });
    connect(session, &ModuleSession::stepChanged, this, &frmProject::updateModuleButtons);
    connect(session, &ModuleSession::identified, this, &frmProject::showIdentity);
    connect(session, &ModuleSession::decoded, this, &frmProject::showDecoded);
    connect(session, &ModuleSession::decodeFailed, this, &frmProject::showDecodeFailure);
    connect(session, &ModuleSession::encodeFailed, this, &frmProject::showEncodeFailure);
    connect(session, &ModuleSession::encoded, this, &frmProject::clearAllMarks);
    connect(session, &ModuleSession::textNotWritten, this, &frmProject::showTextNotWritten);
    connect(session, &ModuleSession::saved, this, [this](const QString& target) {
        model->setBase(ConfigurationModel::BaseKind::File, target);
        ui->lblStatus->setText(tr("Saved to %1").arg(QDir::toNativeSeparators(target)));
        emit codecRunHandled(true);
    });
    connect(session, &ModuleSession::saveFailed, this, [this](const QString& target, const QString& reason) {
        messages::error(this,
                        tr("Cannot save the EEPROM image to '%1'; the file is unchanged. Choose another "
                           "file or folder.")
                            .arg(QDir::toNativeSeparators(target)),
                        reason);
        emit codecRunHandled(false);
    });
    connect(session, &ModuleSession::backupKept, this, [this](const QString& path) {
        result.backup(path);
        ui->teHW->setPlainText(tr("Communication in progress, please wait.") + backupLine(path));
    });
    connect(session, &ModuleSession::backupFailed, this, &frmProject::askWithoutBackup);
    connect(session, &ModuleSession::bufferUnreadable, this, [this](const QString& reason) {
        messages::error(this, tr("Cannot read the encoded configuration %1: %2")
                                  .arg(workingfiles::bufferFile, reason));
    });
    connect(session, &ModuleSession::written, this, &frmProject::showWritten);
    connect(session, &ModuleSession::idle, this, &frmProject::sessionIdle);
}

void frmProject::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID) {
    session->attach({protocol, runoServicePtr, stationName, sock, p, userID});
    socket = sock;
    runoService = runoServicePtr;
    updateModuleButtons();
    if (protocol != ProtocolSerial && sock) {
        disconnect(socketWatch);
        socketWatch = connect(sock, &QTcpSocket::disconnected, this, &frmProject::socketDisconnected);
    }
    QTimer::singleShot(protocol == ProtocolSerial ? SerialFirstTestMs : TcpFirstTestMs, this,
                       &frmProject::timerConnectionExpired);
    showConnection();
}

void frmProject::socketDisconnected() {
    disconnect(socketWatch);
    if (runoService)
        runoService->stopLink(); // an exchange still waiting ends now, not at its time-out
    if (!session->isIdle()) {
        // The operation ends at once; its result says what the lost connection left, then the editor closes.
        result.problem(tr("Connection finished."));
        closeWhenIdle = true;
        return;
    }
    messages::error(this, tr("Connection finished."));
    // The form's edits need no module: they can go to a file before the editor closes.
    if (hasUnsavedEdits() &&
        messages::question(this, tr("Unsaved changes"),
                           tr("The form holds changes that were not written into the module. Save them to a "
                              "file before the editor closes?"),
                           QMessageBox::Save | QMessageBox::Discard) == QMessageBox::Save) {
        SaveToFile();
        if (!session->isIdle()) {
            closeWhenIdle = true;
            return;
        }
    }
    changesAnswered = true; // asked just now
    close();
}

// Edits a file or the module does not hold yet: against the base, or any edit of a form that
// has none.
bool frmProject::hasUnsavedEdits() const {
    if (model->base().kind == ConfigurationModel::BaseKind::None)
        return model->canUndo();
    return model->changeCount() > 0;
}

void frmProject::timerConnectionExpired() {
    // The technician may have started an operation first: it tested the connection itself, and a
    // late test would replace its result in the status box.
    if (!runoService || !session->isIdle() || session->tested())
        return;
    session->test();
}

int frmProject::TestConnection() {
    if (!moduleOperationAllowed(false))
        return -1;
    return session->test();
}

void frmProject::showIdentity(const ModuleIdentity& module) {
    // The module's texts are shown as they are, never as markup.
    const QString shown = tr("Model: ") + module.model + QLatin1Char('\n') + tr("Firmware version: ") +
                          module.firmware + QLatin1Char('\n') + tr("EEPROM version: ") + module.eeprom;
    if (!module.plainVersion) {
        ui->teHW->setPlainText(shown + QLatin1Char('\n') +
                               tr("Writing is disabled: the module's EEPROM version is unknown."));
        updateModuleButtons();
        messages::warning(this,
                          tr("The module reports the EEPROM version \"%1\", which is not a version Telvor "
                             "knows. Writing to this module is disabled; reading and testing stay available.")
                              .arg(shownModuleText(module.eeprom)));
        return;
    }
    ui->teHW->setPlainText(shown);
    updateModuleButtons();
    // A form that holds a configuration keeps its version; a new one takes the module's.
    if (model->base().kind != ConfigurationModel::BaseKind::None && model->version() != module.eeprom)
        return;
    // The version a new form takes is no step to undo; the user's steps before the test stay.
    const bool hadSteps = model->canUndo() || model->canRedo();
    model->beginBulk();
    QString version = module.eeprom;
    SetEnableAllEEPVer(&version);
    model->endBulk(tr("Version %1").arg(module.eeprom));
    if (!hadSteps)
        model->clearHistory();
}

void frmProject::ReadEEPROM_runo() {
    if (!moduleOperationAllowed(true) || !mayReplaceChanges(false))
        return;
    QString text = tr("Communication in progress, please wait.");
    Progress(&text);
    startResult(OperationResult::Operation::Read);
    session->readModule();
}

// The form and the module must speak the same EEPROM version: a configuration of another version
// would put values into the wrong places of the module's image.
bool frmProject::versionFitsModule() {
    const QString module = session->module().eeprom;
    if (model->version() == module)
        return true;
    if (session->module().plainVersion &&
        messages::question(this, tr("Another EEPROM version"),
                           tr("The form holds a configuration of EEPROM version %1, but the module uses version %2. "
                              "Convert the form to version %2 first? Nothing is written now; check the converted "
                              "form, then write again.")
                               .arg(model->version(), module),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
        convertForm(module))
        return false;
    messages::error(this, tr("The form holds a configuration of EEPROM version %1, but the module uses version "
                             "%2. Read the module, or load a configuration of version %2, before writing.")
                              .arg(model->version(), shownModuleText(module)));
    return false;
}

void frmProject::WriteEEPROM_runo() {
    if (!moduleOperationAllowed(true))
        return;
    // The version the module reports is the version that is written.
    if (session->test() != 0)
        return;
    if (!session->module().plainVersion || handOver().level != 0)
        return; // said by the connection test, or a user login
    const auto* password = qobject_cast<QLineEdit*>(findChild<QWidget*>(QStringLiteral("heslo")));
    if (!password || password->text().size() < 3) {
        // The form has more than one password: say which one, and where it is.
        QString tab;
        for (const TabEntry& entry : tabList())
            if (password && entry.page->isAncestorOf(password))
                tab = entry.caption;
        const QString field =
            password ? fieldcaption::partsOf(password).join(QStringLiteral(", ")) : QString();
        messages::information(
            this, tr("Password needed"),
            tr("Please select the password (3 characters at least).") + QLatin1Char(' ') +
                tr("It is the field \"%1\" on the %2 tab.").arg(field, tab.remove(QLatin1Char('&'))));
        return;
    }
    if (!versionFitsModule() || refuseTypingProblems())
        return;
    QString version = model->version();
    SetEnableAllEEPVer(&version);
    startResult(OperationResult::Operation::Write);
    if (!session->writeModule(model->text()))
        result.end();
}

void frmProject::startResult(OperationResult::Operation what) {
    result.begin(what, runoServis::writeBlockSize(handOver().protocol));
}

bool frmProject::showStoppedResult() {
    if (!result.running())
        return false;
    const QString text = result.text(QDir::currentPath());
    const bool offer = result.writeBackOffered();
    const QString backup = result.backupFile();
    result.end();
    ui->teHW->setPlainText(text);
    closingResult.clear();
    if (!offer) {
        messages::error(this, text);
        return true;
    }
    if (messages::question(this, tr("Write the backup back"),
                           text + QStringLiteral("\n\n") +
                               tr("Write the module's previous configuration back into it now?"),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        writeBackupBack(backup);
    return true;
}

void frmProject::showWritten(const WriteOutcome& outcome) {
    if (outcome.kind != WriteOutcome::Kind::NotWritten)
        result.end();
    QString status;
    QString box;
    switch (outcome.kind) {
    case WriteOutcome::Kind::NotWritten: {
        if (outcome.partialImage) {
            result.end();
            showWriteCancelled(outcome.backupPath);
        } else if (outcome.cancelled) {
            result.end();
            ui->teHW->setPlainText(tr("Writing the module was cancelled; the module was not changed."));
        } else {
            qDebug("EEPROM not written");
            // Said once the session is idle; where the link still stands, the backup can go back.
            if (result.partialImage() && !outcome.backupPath.isEmpty() &&
                handOver().protocol != ProtocolSerial &&
                (!socket || socket->state() == QAbstractSocket::ConnectedState))
                result.offerWriteBack();
        }
        return;
    }
    case WriteOutcome::Kind::Verified:
        status = tr("The configuration was written and verified.") + backupLine(outcome.backupPath);
        model->setBase(ConfigurationModel::BaseKind::Module);
        takeStoredValues();
        break;
    case WriteOutcome::Kind::NotVerified:
        status = tr("The configuration was written, but it could not be verified.") + backupLine(outcome.backupPath);
        box = outcome.cancelled
                  ? tr("The configuration was written, but its check was cancelled. Read the module to check "
                       "what it holds.")
                  : tr("The configuration was written, but it could not be verified: the module did not "
                       "send it back. Read the module to check what it holds.");
        box += backupAdvice(outcome.backupPath);
        break;
    case WriteOutcome::Kind::Differs: {
        status = tr("The configuration was written, but the module holds a different one.") +
                 backupLine(outcome.backupPath);
        box = tr("The module's configuration differs from the one written: %n byte(s) differ, the first at "
                 "offset %1.",
                 nullptr, outcome.differingBytes)
                  .arg(outcome.firstOffset);
        if (!outcome.decoded)
            box += QLatin1Char('\n') +
                   tr("Ostrel cannot decode the module's copy, so the settings concerned cannot be "
                      "named.");
        else if (!outcome.sections.isEmpty())
            box += QLatin1Char('\n') + tr("Settings whose values differ: %1.").arg(outcome.sections.join(", "));
        box += backupAdvice(outcome.backupPath);
        break;
    }
    }
    ui->teHW->setPlainText(status);
    // Shown when the window closes after this write; a later close (after a save) has nothing to
    // do with it.
    closingResult = closeWhenIdle ? status : QString();
    if (!box.isEmpty()) {
        closingResult.clear();
        messages::error(this, box);
    }
}

// The module holds the image written; its values are those ostrel decodes from it, which may be
// rounded ("90.123" is stored as 90.15). They become the form's, so that the form is the module.
void frmProject::takeStoredValues() {
    auto* stored = new CanonicalForm(this);
    const QByteArray written = model->text();
    connect(stored, &CanonicalForm::finished, this, [this, stored, written] {
        stored->deleteLater();
        if (!stored->succeeded() || model->text() != written)
            return; // edited meanwhile: the edits stay, as changes against the module
        ConfigurationModel::Values values;
        for (const configtext::Section& section : stored->sections())
            if (model->hasKey(section.key) && model->values(section.key) != section.values)
                values.insert(section.key, section.values);
        if (values.isEmpty())
            return;
        model->adjust(values);
        model->setBase(ConfigurationModel::BaseKind::Module);
    });
    stored->start(written);
}

// A write stopped part-way: the module may hold the start of the new image and the rest of the old.
void frmProject::showWriteCancelled(const QString& backupPath) {
    QString status = tr("Writing the module was cancelled; the module may hold a partial image.");
    ui->teHW->setPlainText(status + backupLine(backupPath));
    if (handOver().protocol == ProtocolSerial)
        status +=
            QLatin1Char('\n') + tr("On a serial line the module waits for the rest of the image until its "
                                   "own time-out; give it a moment before the next operation.");
    // On a serial line the module is still waiting: a write now would be taken for the rest of the image.
    if (backupPath.isEmpty() || handOver().protocol == ProtocolSerial) {
        messages::error(this, status + backupAdvice(backupPath) + QLatin1Char('\n') +
                                  tr("Write a configuration again before using the module."));
        return;
    }
    // Asked once the session is idle: only then can it write the backup.
    QMetaObject::invokeMethod(
        this,
        [this, status, backupPath] {
            if (messages::question(this, tr("Writing cancelled"),
                                   status + QLatin1Char('\n') +
                                       tr("The module's previous configuration is kept in %1. Write it back "
                                          "into the module now?")
                                           .arg(relativeToWorkingDir(backupPath)),
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                writeBackupBack(backupPath);
        },
        Qt::QueuedConnection);
}

void frmProject::writeBackupBack(const QString& backupPath) {
    if (!moduleOperationAllowed(true))
        return;
    startResult(OperationResult::Operation::Write);
    if (!session->writeImageFile(backupPath))
        result.end();
}

void frmProject::askWithoutBackup(const QString& reason) {
    // A module that did not send its configuration, or a connection that is gone, will not take a
    // write either: the operation's result says so, once it has ended.
    if (result.hadProblems() || closeWhenIdle ||
        (socket && socket->state() != QAbstractSocket::ConnectedState))
        return;
    if (messages::error(
            this,
            tr("The module's current configuration could not be kept as a backup: %1.\nWrite the new "
               "configuration anyway? The module's previous configuration is then lost.")
                .arg(reason),
            {}, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        session->proceedWithoutBackup();
        return;
    }
    result.end(); // the technician's own choice: nothing to report beyond this
    ui->teHW->setPlainText(tr("Nothing was written: the module still holds its previous configuration."));
}

QString frmProject::backupLine(const QString& path) const {
    return path.isEmpty() ? QString()
                          : QLatin1Char('\n') +
                                tr("Backup of the previous configuration: %1").arg(relativeToWorkingDir(path));
}

QString frmProject::backupAdvice(const QString& path) const {
    return QLatin1Char('\n') +
           (path.isEmpty() ? tr("No backup of the module's previous configuration was kept.")
                           : tr("The module's previous configuration is kept in %1; write it back to restore the "
                                "module.")
                                 .arg(relativeToWorkingDir(path)));
}

void frmProject::Calibration() {
    if (!moduleOperationAllowed(true))
        return;
    const auto ask = [this](const QString& text) {
        return messages::information(this, tr("Calibration"), text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    if (!ask(tr("Please connect input 0 to GND and press OK.")))
        return;
    if (session->calibrateZero() != 0) {
        messages::error(this, tr("Calibration failed."));
        return;
    }
    if (!ask(tr("Please connect all analog inputs to 8V power source and press OK.")))
        return;
    if (session->calibrateGain() == 0)
        messages::information(this, tr("Calibration"), tr("Calibration successful."));
    else
        messages::error(this, tr("Calibration failed."));
}

bool frmProject::moduleOperationAllowed(bool refuseWhileConverting) {
    if (!runoService) {
        messages::error(
            this, tr("No module is connected. Open the editor from the main window with a connection."));
        return false;
    }
    if (session->linkInUse()) {
        messages::warning(this,
                          tr("Another operation on the module is still running. Wait for it to finish."));
        return false;
    }
    if (refuseWhileConverting && session->codecRunning()) {
        messages::warning(this,
                          tr("Ostrel is still converting the configuration. Wait for it to finish, then try "
                             "again."));
        return false;
    }
    return true;
}

void frmProject::updateModuleButtons() {
    const bool idle = session->isIdle();
    ui->btnTestConnection->setEnabled(!session->linkInUse());
    ui->btnReadEEPROM->setEnabled(idle);
    ui->btnWriteEEPROM->setEnabled(idle && handOver().level == 0 &&
                                   (!session->tested() || session->module().plainVersion));
    ui->btnCalib->setEnabled(idle);
}

void frmProject::sessionIdle() {
    updateModuleButtons();
    // After the signals the session sends once it is idle (decoded, a failed conversion), which
    // carry a result of their own: only an operation left without one shows its stopped result.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!session->isIdle())
                return;
            showStoppedResult();
            if (!closeWhenIdle)
                return;
            closeWhenIdle = false;
            if (!closingResult.isEmpty())
                messages::information(this, tr("Project"), closingResult);
            closingResult.clear();
            close();
        },
        Qt::QueuedConnection);
}

// Converter runs of the editor's own.

bool frmProject::refuseSecondRun() {
    if (!session->codecRunning())
        return false;
    ui->lblStatus->setText(tr("Ostrel is still converting; try again when it has finished."));
    return true;
}

void frmProject::CreateQimFile(QString* strQimName, QString* eep_ver) {
    if (refuseSecondRun())
        return;
    SetEnableAllEEPVer(eep_ver);
    ui->lblStatus->setText(tr("Creating the EEPROM image..."));
    if (!session->encodeToFile(model->text(), *strQimName))
        ui->lblStatus->clear();
    updateModuleButtons();
}

void frmProject::ReadAndTranslateQimFile(QString qim_file_name) {
    if (refuseSecondRun())
        return;
    ui->lblStatus->setText(tr("Reading the EEPROM image..."));
    if (!session->decodeFile(qim_file_name))
        ui->lblStatus->clear();
    updateModuleButtons();
}

void frmProject::showDecoded(const QList<configtext::Section>& sections, ModuleSession::Source source,
                             const QString& image) {
    ui->lblStatus->clear();
    model->beginBulk();
    readSections(sections);
    const bool fromModule = source == ModuleSession::Source::Module;
    model->endBulk(fromModule ? tr("Read the module") : tr("Read %1").arg(QDir::toNativeSeparators(image)));
    model->setBase(fromModule ? ConfigurationModel::BaseKind::Module : ConfigurationModel::BaseKind::File,
                   fromModule ? QString() : image);
    emit codecRunHandled(true);
    if (std::exchange(afterDecode, AfterDecode::Nothing) == AfterDecode::TestConnection && runoService)
        TestConnection();
}

void frmProject::QimDecodeFinished() {
    // The session reports the end of a conversion itself; kept as the slot the form names.
}

void frmProject::QimCodingFinished() {
    // As QimDecodeFinished.
}

void frmProject::showDecodeFailure(const QString& image, const QStringList& reasons, bool programFailed) {
    ui->lblStatus->clear();
    afterDecode = AfterDecode::Nothing;
    if (programFailed) {
        messages::error(this, tr("Internal error starting Ostrel, please reinstall Telvor."),
                        reasons.join(QLatin1Char('\n')));
    } else {
        messages::error(this,
                        tr("Ostrel cannot read the EEPROM image '%1'; the fields are unchanged. Choose an image "
                           "saved by Telvor or read from a module.")
                            .arg(QDir::toNativeSeparators(image)),
                        reasons.join(QLatin1Char('\n')));
    }
    emit codecRunHandled(false);
}

void frmProject::showEncodeFailure(const QList<OstrelDiagnostic>& diagnostics, bool programFailed) {
    ui->lblStatus->clear();
    if (programFailed)
        messages::error(this, tr("Internal error starting Ostrel, please reinstall Telvor."),
                        ostreldiagnostics::texts(diagnostics).join(QLatin1Char('\n')));
    else
        markCodecErrors(diagnostics);
    emit codecRunHandled(false);
}

// "Save as" and "Read".

void frmProject::SaveToFile() {
    if (refuseSecondRun())
        return;
    const std::optional<QString> chosen = messages::askSaveFileName(
        this, tr("Choose a file to save"), workingFolder::current(), tr("EEPROM files (*.qim)"));
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.mid(dot + 1) != QLatin1String("qim"))
        name += QLatin1String(".qim");
    QString version = model->version();
    CreateQimFile(&name, &version);
}

void frmProject::ReadFromFile() {
    if (refuseSecondRun() || !mayReplaceChanges(false))
        return;
    const std::optional<QString> chosen = messages::askOpenFileName(
        this, tr("Choose a file to open"), workingFolder::current(), tr("EEPROM files (*.qim)"));
    if (!chosen || chosen->isEmpty())
        return;
    readFile(*chosen);
}

// Changes since the last read, load or save are not lost unasked: "Save" starts "Save as" (the
// window then closes once it has saved, or the read is left for the technician to repeat),
// "Discard" goes on, "Cancel" stays.
bool frmProject::mayReplaceChanges(bool closing) {
    if (!model->isModified() || !hasUnsavedEdits())
        return true;
    switch (messages::question(this, tr("Unsaved changes"),
                               closing ? tr("The form holds changes since the last read, load or save. Save them "
                                            "before the editor closes?")
                                       : tr("The form holds changes since the last read, load or save, and the "
                                            "read replaces them. Save them first?"),
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        SaveToFile();
        if (closing && !session->isIdle())
            closeWhenIdle = true;
        return false;
    default:
        return false;
    }
}

// Closing while the module is written: the write and its check finish first, then the window
// closes and shows their result.
bool frmProject::mayClose() {
    if (session->linkInUse()) {
        // No question while the module is busy: the editor closes once the operation's result is shown.
        if (!closeWhenIdle)
            ui->lblStatus->setText(
                tr("The editor closes when the module operation has ended and its result is shown."));
        closeWhenIdle = true;
        return false;
    }
    if (!closeWhenIdle && !changesAnswered && !mayReplaceChanges(true))
        return false;
    // Closing ends the editor: the main window then closes the socket, and that is no lost
    // connection to report. The working files hold the module's passwords: they go too.
    disconnect(socketWatch);
    ModuleSession::removeWorkingFiles();
    return true;
}

void frmProject::closeEvent(QCloseEvent* e) {
    if (!mayClose()) {
        e->ignore();
        return;
    }
    // The dialog's own close rejects: that is this close, already allowed.
    const bool wasChecked = std::exchange(closeChecked, true);
    QDialog::closeEvent(e);
    closeChecked = wasChecked;
}

void frmProject::reject() {
    // Escape closes as the window's close button does.
    if (closeChecked || mayClose())
        QDialog::reject();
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
