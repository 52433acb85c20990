/*
 * Carries one configuration operation at a time between the link, the ostrel codec and the working
 * files, and reports each end as a signal. Link calls (test, read, write, backup, read-back) run
 * in place, while decodes and encodes come back later through codecFinished(), which hands them on
 * to decodeFinished() or encodeFinished(). The buffer file holds the image to be written and
 * compared, and the text file holds the codec's input or output. cancel() sets cancelRequested,
 * which is checked between steps, and finish() clears it and returns to Idle. A write's result is
 * collected in pending and reported through written().
 */
#include "moduleSession.h"

#include "MyEvent.h"
#include "imageVerify.h"
#include "moduleBackup.h"
#include "ostrelRun.h"
#include "programFiles.h"
#include "runoServis.h"
#include "workingFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

// The codec and the comparison live as long as the session, and their finished signals are the
// only way a decode, an encode or an image comparison reports back.
ModuleSession::ModuleSession(QObject* parent)
    : QObject(parent), codec(std::make_unique<OstrelRun>()), comparison(std::make_unique<SectionComparison>()) {
    connect(codec.get(), &OstrelRun::finished, this, &ModuleSession::codecFinished);
    connect(comparison.get(), &SectionComparison::finished, this, &ModuleSession::comparisonFinished);
}

// linkAlive is a QPointer, so it is null once the link object is gone. Only a receiver that still
// points here is reset, so a receiver set later by someone else is left alone.
ModuleSession::~ModuleSession() {
    // The owner of the link may have ended it before the window that holds this session.
    if (linkAlive && given.link->receiver == this)
        given.link->receiver = nullptr;
}

// From here the link's posted notices arrive in event(). The receiver it had before is not kept.
void ModuleSession::attach(const ToolHandOver& handOver) {
    given = handOver;
    linkAlive = given.link;
    if (given.link)
        given.link->receiver = this;
}

bool ModuleSession::codecRunning() const {
    // True from the moment startCodec() sets run until codecFinished() resets it.
    return run != Run::None;
}

bool ModuleSession::linkInUse() const {
    // While the codec runs, only a decode after a module read and an encode before a write hold
    // the link. A file decode or a "save as" encode leaves it free, so test() can run during them.
    if (codecRunning())
        return purpose == Purpose::Module || purpose == Purpose::Write;
    return current != Step::Idle;
}

void ModuleSession::setStep(Step next) {
    // Signals only on a real change, so that restoring the same step emits nothing.
    if (current == next)
        return;
    current = next;
    emit stepChanged(next);
}

void ModuleSession::finish() {
    // Clears the flag so that a cancel of one operation never stops the next one.
    cancelRequested = false;
    setStep(Step::Idle);
    emit idle();
}

// The link's notices become signals; the last progress notice of a step is delivered before the
// step's own result, so that it never replaces the result in a window.
bool ModuleSession::event(QEvent* e) {
    switch (int(e->type())) {
    case EventProgress: {
        const auto* notice = static_cast<MyEvent*>(e);
        emit linkProgress(notice->text);
        // A notice with done < 0 carries text only, and no transfer counts.
        if (notice->done >= 0)
            emit transferProgress(notice->done, notice->total);
        return true;
    }
    case EventTimeout:
        emit linkTimedOut();
        return true;
    case EventError:
        emit linkError(static_cast<MyEvent*>(e)->text);
        return true;
    default:
        return QObject::event(e);
    }
}

int ModuleSession::test() {
    // Returns -1 here without any notice: there is no link, or a module operation holds it.
    if (!hasLink() || linkInUse())
        return -1;
    const Step before = current;
    const int result = testStep();
    // Called during a file decode or a save encode, the step goes back to Decoding or Encoding
    // without finish(). That way no idle() is emitted in the middle of that operation and its
    // cancel flag is kept.
    if (before == Step::Idle)
        finish();
    else
        setStep(before);
    return result;
}

int ModuleSession::testStep() {
    // Leaves the step at Testing: the caller sets the next step or calls finish(). On failure,
    // identity and hasBeenTested keep the last successful test.
    setStep(Step::Testing);
    ModuleIdentity module;
    if (given.link->readVersion(module.firmware, module.eeprom, module.model) != 0)
        return -1;
    // The version names the definition files and the layout the form is written in: a text that is
    // not a plain version selects nothing, and nothing is written in it.
    module.plainVersion = programFiles::isPlainVersion(module.eeprom);
    identity = module;
    hasBeenTested = true;
    emit identified(identity);
    return 0;
}

bool ModuleSession::readModule() {
    if (!hasLink() || !isIdle())
        return false;
    // The test's link wait keeps the event loop running, so cancel() may already have been called
    // by the time it returns. This is checked just below.
    if (testStep() != 0) {
        finish();
        return false;
    }
    // Delivers the read's queued progress notices before readCancelled(), so that none arrives
    // after it.
    const auto endCancelled = [this] {
        QCoreApplication::sendPostedEvents(this, EventProgress);
        finish();
        emit readCancelled();
        return false;
    };
    if (cancelRequested)
        return endCancelled();
    setStep(Step::Reading);
    // The module's image goes into the buffer file, and the decode reads it from there.
    QFile buffer(workingfiles::bufferFile);
    if (given.link->readEEPROM(buffer, given.password) != 0) {
        if (given.link->transferCancelled())
            return endCancelled();
        finish();
        return false;
    }
    QCoreApplication::sendPostedEvents(this, EventProgress);
    startCodec(Run::Decode, Purpose::Module, workingfiles::bufferFile);
    // False also when the codec could not start; startCodec() has already returned to Idle in that
    // case.
    return codecRunning();
}

bool ModuleSession::writeImageFile(const QString& image) {
    if (!hasLink() || !isIdle())
        return false;
    // The buffer is the image the write sends and the read-back is compared with.
    QFile::remove(workingfiles::bufferFile);
    QFile source(image);
    QString reason;
    if (!source.open(QIODevice::ReadOnly) ||
        !workingfiles::writePrivate(workingfiles::bufferFile, source.readAll(), reason)) {
        // An empty reason means the source itself could not be opened, so its own error is shown.
        emit bufferUnreadable(reason.isEmpty() ? source.errorString() : reason);
        return false;
    }
    // No test and no encode run here. The backup name takes its model and version from the last
    // test's identity.
    writeBuffer();
    return true;
}

void ModuleSession::cancel() {
    // Acts once per operation. The link is asked to stop only while it still exists.
    if (!linkInUse() || cancelRequested)
        return;
    cancelRequested = true;
    if (linkAlive)
        given.link->cancelTransfer();
}

bool ModuleSession::decodeFile(const QString& image) {
    // Needs no link: only the codec runs.
    if (!isIdle())
        return false;
    startCodec(Run::Decode, Purpose::File, image);
    return codecRunning();
}

bool ModuleSession::encodeToFile(const QByteArray& text, const QString& target) {
    if (!isIdle())
        return false;
    if (!writeText(text))
        return false;
    // The encode writes into the save file. encodeFinished() copies it to this target and then
    // clears it.
    saveTarget = target;
    startCodec(Run::Encode, Purpose::Save, workingfiles::saveFile);
    return codecRunning();
}

bool ModuleSession::writeModule(const QByteArray& text) {
    if (!hasLink() || !isIdle())
        return false;
    // The encode writes the new image into the buffer, and encodeFinished() goes on to
    // writeBuffer().
    QFile::remove(workingfiles::bufferFile);
    if (!writeText(text))
        return false;
    startCodec(Run::Encode, Purpose::Write, workingfiles::bufferFile);
    return codecRunning();
}

int ModuleSession::calibrateZero() {
    if (!hasLink() || !isIdle())
        return -1;
    // Step Writing marks the link as taken for the length of this call, which runs in place.
    setStep(Step::Writing);
    const int result = given.link->calibrateZero();
    finish();
    return result;
}

int ModuleSession::calibrateGain() {
    if (!hasLink() || !isIdle())
        return -1;
    setStep(Step::Writing);
    const int result = given.link->calibrateGain();
    finish();
    return result;
}

void ModuleSession::removeWorkingFiles() {
    workingfiles::removeAll();
}

bool ModuleSession::writeText(const QByteArray& text) {
    QString reason;
    if (workingfiles::writePrivate(workingfiles::textFile, text, reason))
        return true;
    // The path is given in full, so that a window can show where the text should have gone.
    emit textNotWritten(QDir::current().absoluteFilePath(workingfiles::textFile), reason);
    return false;
}

void ModuleSession::startCodec(Run kind, Purpose why, const QString& image) {
    if (kind == Run::Decode) {
        // A decode that fails must not leave the text of an earlier one to be read as this image's.
        QFile text(workingfiles::textFile);
        QString reason;
        if (!workingfiles::createPrivate(text, reason)) {
            emit textNotWritten(QDir::current().absoluteFilePath(workingfiles::textFile), reason);
            finish();
            return;
        }
    }
    run = kind;
    purpose = why;
    // Kept for decoded() and decodeFailed(), which name the image the result belongs to.
    runImage = image;
    setStep(kind == Run::Encode ? Step::Encoding : Step::Decoding);
    const bool started = kind == Run::Encode ? codec->encode(workingfiles::textFile, image)
                                             : codec->decode(image, workingfiles::textFile);
    // When the codec refuses to start, the caller sees codecRunning() false after finish().
    if (!started) {
        run = Run::None;
        finish();
    }
}

void ModuleSession::codecFinished() {
    const Run finished = run;
    const Purpose why = purpose;
    // Cleared before the result is handed on, so that the handlers and the slots of their signals
    // find the codec free and may start the next step.
    run = Run::None;
    purpose = Purpose::None;
    if (finished == Run::Decode)
        decodeFinished(why);
    else if (finished == Run::Encode)
        encodeFinished(why);
}

void ModuleSession::decodeFinished(Purpose why) {
    const Source source = why == Purpose::Module ? Source::Module : Source::File;
    // Ostrel not running at all is reported with programFailed true. A decode it rejected is
    // reported with false.
    if (codec->failedToStart() || codec->crashed()) {
        finish();
        emit decodeFailed(runImage, ostreldiagnostics::texts(codec->diagnostics()), true);
        return;
    }
    if (!codec->succeeded()) {
        const QStringList reasons = ostreldiagnostics::texts(codec->diagnostics());
        finish();
        emit decodeFailed(runImage, reasons, false);
        return;
    }
    // A cancel during a module decode is only honoured once the decode has succeeded. The decoded
    // values are then dropped.
    if (why == Purpose::Module && cancelRequested) {
        finish();
        emit readCancelled();
        return;
    }
    QList<configtext::Section> sections;
    QString reason;
    configtext::readFile(workingfiles::textFile, sections, reason);
    // Idle first: a window that shows the values may start the next step at once.
    finish();
    emit decoded(sections, source, runImage);
}

void ModuleSession::encodeFinished(Purpose why) {
    if (codec->failedToStart() || !codec->succeeded()) {
        // The half-made save image is removed, so that no later step finds it.
        if (why == Purpose::Save)
            QFile::remove(workingfiles::saveFile);
        finish();
        emit encodeFailed(codec->diagnostics(), codec->failedToStart());
        return;
    }
    emit encoded();
    if (why == Purpose::Write) {
        // The encode cannot be stopped. A cancel made during it ends the write here with a
        // NotWritten, cancelled outcome, before any backup.
        if (cancelRequested) {
            pending = {};
            pending.cancelled = true;
            endWrite();
            return;
        }
        writeBuffer();
        return;
    }
    // "Save as": the chosen file is replaced only by a whole image, readable by its owner only,
    // since the image holds the module's passwords.
    QString reason;
    QFile image(workingfiles::saveFile);
    if (image.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = image.readAll();
        // QSaveFile replaces the target only at commit(), and the owner-only permissions are set
        // before any byte is written.
        QSaveFile out(saveTarget);
        if (out.open(QIODevice::WriteOnly) &&
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            out.write(bytes) == bytes.size() && out.commit())
            reason.clear();
        else
            reason = out.errorString();
    } else {
        reason = image.errorString();
    }
    image.close();
    // The save image in the working folder goes in every case, whether the copy succeeded or not.
    QFile::remove(workingfiles::saveFile);
    const QString target = saveTarget;
    saveTarget.clear();
    if (reason.isEmpty())
        emit saved(target);
    else
        emit saveFailed(target, reason);
    // Unlike a decode, the session is still in Encoding while saved() or saveFailed() is emitted.
    finish();
}

void ModuleSession::writeBuffer() {
    pending = {};
    QFile buffer(workingfiles::bufferFile);
    if (!buffer.open(QIODevice::ReadOnly)) {
        const QString reason = buffer.errorString();
        finish();
        emit bufferUnreadable(reason);
        return;
    }
    // Kept as the reference for the byte comparison with the read-back.
    sent = buffer.readAll();
    buffer.close();

    // Every write that changes the module's image is preceded by a backup of what it replaces.
    if (!keepBackup(pending) || cancelRequested) {
        if (cancelRequested) {
            pending.cancelled = true;
            endWrite();
            return;
        }
        // A backup that failed and was not overridden ends the write without written().
        // backupFailed() has already said why.
        finish();
        return;
    }
    setStep(Step::Writing);
    if (given.link->writeEEPROM(buffer, given.password) != 0) {
        // A cancelled transfer sets both flags, since blocks may already be in the module. Any
        // other failure leaves kind NotWritten, and the link has already reported its error.
        pending.cancelled = pending.partialImage = given.link->transferCancelled();
        endWrite();
        return;
    }
    setStep(Step::Verifying);
    QByteArray readBack;
    if (!readModuleImage(readBack)) {
        pending.kind = WriteOutcome::Kind::NotVerified;
        pending.cancelled = given.link->transferCancelled();
        endWrite();
        return;
    }
    // The last progress notice of the read-back must not replace the result.
    QCoreApplication::sendPostedEvents(this, EventProgress);
    // The protocol's write block size is used both for the byte comparison and to pad the sent
    // image for the section comparison.
    const int block = runoServis::writeBlockSize(given.protocol);
    const imageVerify::ByteDifference difference = imageVerify::compareBytes(sent, readBack, block);
    if (difference.count == 0) {
        pending.kind = WriteOutcome::Kind::Verified;
        emit written(pending);
        finish();
        return;
    }
    pending.kind = WriteOutcome::Kind::Differs;
    pending.differingBytes = difference.count;
    pending.firstOffset = difference.firstOffset;
    // When the comparison cannot start, the Differs outcome goes out without sections. Otherwise
    // the session stays in Verifying until comparisonFinished().
    if (!comparison->start(imageVerify::padded(sent, block), readBack)) {
        emit written(pending);
        finish();
    }
}

// The write's result, after the progress notices still queued, so that none replaces it.
void ModuleSession::endWrite() {
    QCoreApplication::sendPostedEvents(this, EventProgress);
    emit written(pending);
    finish();
}

void ModuleSession::comparisonFinished() {
    pending.decoded = comparison->decoded();
    pending.sections = comparison->sections();
    emit written(pending);
    finish();
}

bool ModuleSession::keepBackup(WriteOutcome& outcome) {
    // The image the write will replace is read from the module itself, not taken from the buffer.
    setStep(Step::BackingUp);
    QString reason;
    QByteArray previous;
    if (!readModuleImage(previous)) {
        // A cancelled read returns false without backupFailed(). writeBuffer() then finds
        // cancelRequested set and reports a cancelled write.
        if (given.link->transferCancelled())
            return false;
        reason = tr("the module did not send its configuration");
    } else {
        const QString name = moduleBackup::fileName(given.stationName, identity.model, identity.eeprom,
                                                    QDateTime::currentDateTimeUtc());
        // The file goes into "backups" under the current directory. Its name is made from the
        // station, the last test's model and EEPROM version, and the current UTC time.
        outcome.backupPath = moduleBackup::write(QDir::currentPath(), name, previous, reason);
        if (!outcome.backupPath.isEmpty()) {
            QCoreApplication::sendPostedEvents(this, EventProgress);
            emit backupKept(outcome.backupPath);
            return true;
        }
    }
    QCoreApplication::sendPostedEvents(this, EventProgress);
    // Reset before the signal so that only a call made during backupFailed()'s slots counts, and
    // reset after it so that the answer never carries over to a later write.
    writeWithoutBackup = false;
    emit backupFailed(reason);
    const bool proceed = writeWithoutBackup;
    writeWithoutBackup = false;
    return proceed;
}

bool ModuleSession::readModuleImage(QByteArray& image) {
    // The image holds the module's passwords: it goes through a private folder, not the working one.
    QTemporaryDir dir;
    // file is destroyed before dir, so it is closed before the temporary folder and the image in
    // it are removed on return.
    QFile file(dir.filePath(QStringLiteral("module.qim")));
    if (!dir.isValid() || given.link->readEEPROM(file, given.password) != 0 || !file.open(QIODevice::ReadOnly))
        return false;
    image = file.readAll();
    return true;
}
