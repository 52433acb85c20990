#pragma once

// The road of one configuration between the form and the module, without any window: the
// connection test, reading the module and decoding its image, encoding the form's text, the
// backup of the module's image before every write, the write and the read-back check, and the
// conversions of image files. One step runs at a time:
//
//   Idle -> Testing -> Idle                                                  test()
//   Idle -> Testing -> Reading -> Decoding -> Idle                           readModule()
//   Idle -> Decoding -> Idle                                                 decodeFile()
//   Idle -> Encoding -> Idle                                                 encodeToFile()
//   Idle -> Testing -> Encoding -> BackingUp -> Writing -> Verifying -> Idle writeModule()
//   Idle -> BackingUp -> Writing -> Verifying -> Idle                        writeImageFile()
//
// cancel() ends a module operation early: the link stops after the block in flight and leaves
// the module answering commands, and the session returns to Idle with readCancelled() or a
// written() outcome that says what the module may hold.
//
// Link waits keep the event loop running, and ostrel runs as a child process, so a step's end
// arrives later as a signal. Calls go down, signals come up: the session never calls a window.
// The session takes over the link's notices (progress, time-out, error) and passes them on.

#include "configText.h"
#include "moduleWrite.h"
#include "ostrelRun.h"
#include "toolHandOver.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class SectionComparison;

struct WriteOutcome {
    enum class Kind {
        NotWritten,  // the link failed before the module confirmed the image (its error was shown)
        NotVerified, // written, but the module did not send it back
        Verified,    // written and read back equal
        Differs,     // written, but the module holds a different image
    };
    Kind kind = Kind::NotWritten;
    QString backupPath; // the module's image before this write; empty when none was kept
    int differingBytes = 0;
    int firstOffset = -1;
    bool decoded = false;       // Differs: ostrel could decode both images
    QStringList sections;       // Differs: the settings whose values differ
    // cancel() stopped it: NotWritten before the module confirmed the image, NotVerified in the read-back.
    bool cancelled = false;
    bool partialImage = false; // cancelled while blocks went out: the module may hold a part of them
};

class ModuleSession : public QObject {
    Q_OBJECT

public:
    enum class Step { Idle, Testing, Reading, Decoding, Encoding, BackingUp, Writing, Verifying };
    Q_ENUM(Step)
    enum class Source { Module, File };

    explicit ModuleSession(QObject* parent = nullptr);
    ~ModuleSession() override;

    // Takes over the link of a tool window: its notices now come to the session.
    void attach(const ToolHandOver& given);
    const ToolHandOver& handOver() const { return given; }
    bool hasLink() const { return given.link != nullptr; }

    Step step() const { return current; }
    bool isIdle() const { return current == Step::Idle; }
    bool codecRunning() const;
    // The link is taken by a step of a module operation (a conversion of the editor's own leaves
    // it free for a connection test).
    bool linkInUse() const;
    // The last connection test's result; tested() is false until one succeeded.
    bool tested() const { return hasBeenTested; }
    const ModuleIdentity& module() const { return identity; }

    // A connection test on its own; 0, or -1 after the link's notice.
    int test();
    // False when the step could not start (the reason was signalled).
    bool readModule();
    bool decodeFile(const QString& image);
    bool encodeToFile(const QByteArray& text, const QString& target);
    bool writeModule(const QByteArray& text);
    // Writes an image file as it is (a backup kept before an earlier write), with a backup of the
    // module's image first and the read-back check after.
    bool writeImageFile(const QString& image);
    // Ends the running module operation early (see above); nothing when none runs.
    void cancel();
    bool cancelling() const { return cancelRequested; }
    // The two calibration steps; 0 when the module acknowledged.
    int calibrateZero();
    int calibrateGain();

    // Answers backupFailed(): write without a backup. Only inside a slot of that signal.
    void proceedWithoutBackup() { writeWithoutBackup = true; }

    // The working files of the folder go; a window calls it when it closes.
    static void removeWorkingFiles();

signals:
    void stepChanged(ModuleSession::Step step);
    void linkProgress(const QString& text);
    // The bytes of the running EEPROM transfer done and its total (0 until the module announced
    // it); every read, write and read-back starts again from 0.
    void transferProgress(qint64 done, qint64 total);
    void linkTimedOut();
    void linkError(const QString& text);

    void identified(const ModuleIdentity& module);
    // The configuration text of an image: the module's or a file's.
    void decoded(const QList<configtext::Section>& sections, ModuleSession::Source source, const QString& image);
    // Ostrel could not decode the image, for `reasons` (what it said, or why it could not run).
    void decodeFailed(const QString& image, const QStringList& reasons, bool programFailed);
    // Ostrel refused the text: what it said (each refused value with its keys), or that it could
    // not run at all.
    void encodeFailed(const QList<OstrelDiagnostic>& diagnostics, bool programFailed);
    // A successful encode: every value was taken.
    void encoded();
    void textNotWritten(const QString& path, const QString& reason);
    void saved(const QString& target);
    void saveFailed(const QString& target, const QString& reason);
    void backupKept(const QString& path);
    // The module's image could not be kept; a slot may call proceedWithoutBackup().
    void backupFailed(const QString& reason);
    void bufferUnreadable(const QString& reason);
    void written(const WriteOutcome& outcome);
    // A module read was cancelled: nothing was decoded.
    void readCancelled();
    // Back to Idle after any operation.
    void idle();

protected:
    bool event(QEvent* e) override;

private:
    enum class Run { None, Decode, Encode };
    enum class Purpose { None, File, Module, Save, Write };

    void setStep(Step next);
    void finish();
    int testStep();
    bool writeText(const QByteArray& text);
    void startCodec(Run kind, Purpose purpose, const QString& image);
    void codecFinished();
    void decodeFinished(Purpose purpose);
    void encodeFinished(Purpose purpose);
    void writeBuffer();
    bool keepBackup(WriteOutcome& outcome);
    bool readModuleImage(QByteArray& image);
    void comparisonFinished();
    void endWrite();

    ToolHandOver given;
    QPointer<QObject> linkAlive; // the link of `given`, while it exists
    Step current = Step::Idle;
    bool hasBeenTested = false;
    ModuleIdentity identity;
    std::unique_ptr<OstrelRun> codec;
    Run run = Run::None;
    Purpose purpose = Purpose::None;
    QString runImage;
    QString saveTarget;
    bool writeWithoutBackup = false;
    bool cancelRequested = false;
    QByteArray sent;
    WriteOutcome pending;
    std::unique_ptr<SectionComparison> comparison;
};
