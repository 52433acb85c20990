#pragma once

// The backups of one module, found in the folders where the writes keep them, newest first, each
// with what changed since the one before it. No widgets: the history window shows it, and anything
// else may list it.
//
// Where backups are:
// - a backup folder ("backups" of the working folder, or of a fleet's state folder): files named
//   "<station>-<model>-<EEPROM version>-<UTC yyyyMMddTHHmmssZ>[-N].qim" (moduleBackup::fileName);
// - a fleet backup folder DIR ("runoctl fleet backup INVENTORY DIR"): DIR/<station>/<station>.qim,
//   rewritten only when the image changed, so its modification time is the time of that backup.
//
// A module is matched by its station name as the names record it (letters other than letters,
// digits, "-", "_" and "." made "_"), and by its model when it is known. The three parts of a name
// are joined with "-" and may hold "-" themselves, so a name alone cannot always tell station
// "boiler" with model "2-RM" from station "boiler-2" with model "RM": with the model known, only
// names with exactly that model are taken; without it, only models without "-". The EEPROM version
// in a name never holds "-" (a plain version text has none). Symbolic links, folders and other
// non-regular files are never taken for backups; they are listed as skipped with the reason.

#include "configText.h"
#include "configurationDiff.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace backupHistory {

struct Backup {
    enum class Origin { BackupFolder, FleetBackup };
    QString path;
    QDateTime when;  // UTC: from the name, or a fleet backup's modification time
    QString model;   // from the name; empty for a fleet backup
    QString version; // from the name; once decoded, the image's own
    Origin origin = Origin::BackupFolder;
};

struct Skipped {
    QString path;
    QString reason;
};

struct Listing {
    QList<Backup> backups; // newest first
    QList<Skipped> skipped;
};

// Where to look for the backups of a module.
struct Folders {
    QStringList backupFolders; // hold "<station>-<model>-<version>-<time>.qim" files
    QStringList fleetBackups;  // "runoctl fleet backup" DIRs: DIR/<station>/<station>.qim
};

// The backup folder of a working folder or a fleet state folder: `base`/"backups".
QString backupFolderOf(const QString& base);

// The file name matches the station (and the model, when not empty); the model, the version and
// the time of `backup` are set from the name.
bool matches(const QString& fileName, const QString& station, const QString& model, Backup& backup);

// The backups of `station` in `folders`, newest first. Folders that do not exist are no error.
Listing list(const QString& station, const QString& model, const Folders& folders);

// One setting that differs between a backup and the one before it. Secret values are masked
// (configurationDiff::masked) before they get here.
struct Change {
    QString key;
    QString before; // empty with OnlyRight
    QString after;  // empty with OnlyLeft
    configurationDiff::Status status = configurationDiff::Status::Differs;
    bool secret = false;
};

struct Entry {
    Backup backup;
    enum class State { Waiting, Decoded, Failed };
    State state = State::Waiting;
    QString error; // Failed: why the backup could not be read or decoded
    // Decoded: compared with the next older backup that could be decoded (its index in the list),
    // or -1 when there is none (the oldest).
    int comparedWith = -1;
    QList<Change> changes;
};

} // namespace backupHistory

// Decodes the backups of a listing one after another with ostrel (a child process: the caller's
// thread never waits) and compares each with the one before it. `entryReady` comes for each entry
// once its changes are known; `finished` once after the last, unless cancelled.
class BackupHistory : public QObject {
    Q_OBJECT

public:
    explicit BackupHistory(QObject* parent = nullptr);
    ~BackupHistory() override;

    // Starts over with `listing`; any run in progress ends without its signals.
    void start(const backupHistory::Listing& listing);
    // Stops decoding; no signal follows.
    void cancel();
    bool isRunning() const;

    const QList<backupHistory::Entry>& entries() const { return list; }
    // The settings of a decoded entry (empty until it is decoded or when it failed).
    QList<configtext::Section> sectionsOf(int index) const { return sections.value(index); }
    // The number of entries whose changes are known.
    int done() const { return ready; }

signals:
    void entryReady(int index);
    void progress(int done, int total);
    void finished();

private:
    void decodeNext();
    void decoded();
    void settle(int index);
    void finishEntry(int index);

    QList<backupHistory::Entry> list;
    QList<QList<configtext::Section>> sections; // per entry, once decoded
    QList<QByteArray> digests;                  // per entry, of its bytes
    std::unique_ptr<CanonicalForm> form;
    int decoding = -1; // the entry ostrel works on
    int ready = 0;
};
