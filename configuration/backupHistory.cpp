/*
 * Finds a module's backups on disk and, through BackupHistory, decodes them one at a time to work
 * out what changed between neighbours. list() scans each distinct backup folder for names that
 * matches() accepts, adds the single image of each fleet folder, and sorts the result newest
 * first. BackupHistory::start turns that listing into entries and queues decodeNext. decodeNext
 * reads each file and either reuses an earlier decode when the SHA-256 of its bytes matches, or
 * hands the bytes to a CanonicalForm whose finished signal calls decoded. settle pairs each
 * decoded entry with the nearest newer decoded one, and finishEntry counts and announces every
 * entry whose changes are settled.
 */
#include "backupHistory.h"

#include "boundedRead.h"
#include "moduleBackup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace backupHistory {

namespace {

// A regular file, reached without a symbolic link; otherwise the reason it is not taken.
QString notAFile(const QFileInfo& info) {
    // The link test comes first because QFileInfo::isFile follows symbolic links and would report
    // a linked regular file as a file.
    if (info.isSymLink())
        return QCoreApplication::translate("BackupHistory", "a symbolic link, not taken for a backup");
    if (!info.isFile())
        return QCoreApplication::translate("BackupHistory", "not a regular file");
    return {};
}

// A folder to look in: one that exists and is no symbolic link (the backups write into none).
bool lookInto(const QString& folder, Listing& listing) {
    const QFileInfo info(folder);
    // A linked folder is recorded as skipped. A missing folder, or a path that is no folder,
    // returns false with no record, so absent folders stay silent.
    if (info.isSymLink()) {
        listing.skipped.append(
            {folder,
             QCoreApplication::translate("BackupHistory", "a symbolic link, not taken for a backup folder")});
        return false;
    }
    return info.isDir();
}

void listBackupFolder(const QString& folder, const QString& station, const QString& model, Listing& listing) {
    if (!lookInto(folder, listing))
        return;
    const QDir dir(folder);
    // Names starting with the station's part only: the rest of the folder is other modules'.
    const QString prefix = moduleBackup::namePart(station) + QLatin1Char('-');
    // The glob only narrows the candidates; matches() still checks each whole name. Hidden and
    // system entries are listed too, so that a matching name that is not a regular file is
    // reported as skipped.
    const QStringList names = dir.entryList(
        {prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        Backup backup;
        if (!matches(name, station, model, backup))
            continue;
        // The path is set before the file check so that a skip record names the full path.
        backup.path = dir.filePath(name);
        const QString reason = notAFile(QFileInfo(backup.path));
        if (!reason.isEmpty()) {
            listing.skipped.append({backup.path, reason});
            continue;
        }
        backup.origin = Backup::Origin::BackupFolder;
        listing.backups.append(backup);
    }
}

void listFleetBackup(const QString& dir, const QString& station, Listing& listing) {
    // The fleet names its folders by the inventory's names, which are plain file names already.
    const QString name = moduleBackup::namePart(station);
    const QString folder = QDir(dir).filePath(name);
    if (!lookInto(folder, listing))
        return;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".qim"));
    const QFileInfo info(path);
    // A dangling symbolic link does not exist, yet it is still a link, so it reaches notAFile and
    // is listed as skipped rather than passed over.
    if (!info.exists() && !info.isSymLink())
        return;
    const QString reason = notAFile(info);
    if (!reason.isEmpty()) {
        listing.skipped.append({path, reason});
        return;
    }
    Backup backup;
    backup.path = path;
    // A fleet image has no time or model in its name, so its modification time in UTC is used and
    // the model stays empty.
    backup.when = info.lastModified().toUTC();
    backup.origin = Backup::Origin::FleetBackup;
    listing.backups.append(backup);
}

} // namespace

QString backupFolderOf(const QString& base) {
    return QDir(base).filePath(moduleBackup::folderName());
}

bool matches(const QString& fileName, const QString& station, const QString& model, Backup& backup) {
    // With no model, three fields without hyphens must follow the station. For station "boiler",
    // the name "boiler-RM-V1-" followed by the time and ".qim" gives model "RM" and version "V1".
    // "boiler-2-RM-V1-" followed by the time fails, because "V1" lands where the time must be.
    const QString modelPattern =
        model.isEmpty()
            ? QStringLiteral("([^-]+)")
            : QLatin1Char('(') + QRegularExpression::escape(moduleBackup::namePart(model)) + QLatin1Char(')');
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(moduleBackup::namePart(station)) + QLatin1Char('-') + modelPattern +
        QStringLiteral("-([^-]+)-(\\d{8}T\\d{6}Z)(?:-\\d+)?\\.qim")));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return false;
    QDateTime time = QDateTime::fromString(match.captured(3), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!time.isValid())
        return false; // "20261399T…": no backup wrote that
    // The trailing Z is matched only as a literal, so the parsed time is marked UTC here rather
    // than left as local time.
    time.setTimeSpec(Qt::UTC);
    backup.model = match.captured(1);
    backup.version = match.captured(2);
    backup.when = time;
    return true;
}

Listing list(const QString& station, const QString& model, const Folders& folders) {
    Listing listing;
    QStringList seen;
    for (const QString& folder : folders.backupFolders) {
        // Folders are compared by their cleaned absolute path, so "a/backups" and "a/./backups"
        // are scanned once. Symbolic links are not resolved for this comparison.
        const QString canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (seen.contains(canonical))
            continue; // the same folder named twice must not list its backups twice
        seen << canonical;
        listBackupFolder(folder, station, model, listing);
    }
    for (const QString& dir : folders.fleetBackups)
        listFleetBackup(dir, station, listing);
    // Newest first; backups of the same second in the order their suffixes give.
    // Newest first; of two backups in the same second, the one with the higher "-N" (or any) suffix.
    const auto later = [](const Backup& a, const Backup& b) {
        // For example, a name ending "Z-2.qim" sorts before one ending "Z.qim" because it is
        // longer, and "-10" comes before "-9" for the same reason.
        if (a.when != b.when)
            return a.when > b.when;
        const QString first = QFileInfo(a.path).fileName();
        const QString second = QFileInfo(b.path).fileName();
        return first.size() != second.size() ? first.size() > second.size() : first > second;
    };
    // The stable sort keeps scan order for equal file names in the same second, such as one name
    // found in two folders.
    std::stable_sort(listing.backups.begin(), listing.backups.end(), later);
    return listing;
}

} // namespace backupHistory

using namespace backupHistory;

BackupHistory::BackupHistory(QObject* parent) : QObject(parent) {}

BackupHistory::~BackupHistory() = default;

void BackupHistory::start(const Listing& listing) {
    // cancel() destroys any running form, so its finished signal cannot reach decoded() for the
    // old entries.
    cancel();
    list.clear();
    for (const Backup& backup : listing.backups) {
        Entry entry;
        entry.backup = backup;
        list.append(entry);
    }
    // sections and digests are sized to the list so that every index names the same entry in all
    // three.
    sections = QList<QList<configtext::Section>>(list.size());
    digests = QList<QByteArray>(list.size());
    ready = 0;
    // -1 makes the first decodeNext take entry 0.
    decoding = -1;
    form = std::make_unique<CanonicalForm>();
    connect(form.get(), &CanonicalForm::finished, this, &BackupHistory::decoded);
    // The call is queued, so start() returns before any signal and a listener connected right
    // after it still gets every entryReady.
    QMetaObject::invokeMethod(this, &BackupHistory::decodeNext, Qt::QueuedConnection);
}

void BackupHistory::cancel() {
    // The form's ostrel run ends with it, without its signal.
    form.reset();
    decoding = -1;
}

bool BackupHistory::isRunning() const {
    return form != nullptr;
}

void BackupHistory::decodeNext() {
    // Once cancel() or the end of the run has reset the form, queued calls do nothing.
    if (!form)
        return;
    const int next = decoding + 1;
    if (next >= list.size()) {
        // The oldest decoded backup has nothing before it to be compared with.
        for (int i = list.size() - 1; i >= 0; --i)
            if (list[i].state == Entry::State::Decoded) {
                // settle() only finishes the newer entry of each pair, so the oldest decoded entry
                // is finished here with comparedWith left at -1.
                finishEntry(i);
                break;
            }
        form.reset();
        emit finished();
        return;
    }
    decoding = next;
    Entry& entry = list[next];
    const QFileInfo info(entry.backup.path);
    QString reason = notAFile(info);
    QByteArray bytes;
    // A reason from notAFile takes priority over reading. When readFile fails without giving a
    // reason, a general one is used.
    if (reason.isEmpty() &&
        !boundedread::readFile(entry.backup.path, boundedread::MaxImageBytes, tr("an image"), bytes, reason))
        reason = reason.isEmpty() ? tr("cannot be read") : reason;
    if (!reason.isEmpty()) {
        entry.state = Entry::State::Failed;
        entry.error = reason;
        finishEntry(next);
        // A failed entry is finished at once with no comparison. The next step is queued rather
        // than called, so that events keep running between files.
        QMetaObject::invokeMethod(this, &BackupHistory::decodeNext, Qt::QueuedConnection);
        return;
    }
    digests[next] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // A backup equal to one already decoded (a module backed up again unchanged) needs no ostrel.
    for (int i = 0; i < next; ++i)
        if (list[i].state == Entry::State::Decoded && digests[i] == digests[next]) {
            // The equal bytes give equal settings, so the earlier result is copied and the version
            // is taken from it.
            sections[next] = sections[i];
            entry.backup.version = configtext::version(sections[next]);
            entry.state = Entry::State::Decoded;
            settle(next);
            QMetaObject::invokeMethod(this, &BackupHistory::decodeNext, Qt::QueuedConnection);
            return;
        }
    // decoded() picks up from here when the form emits finished.
    form->start(bytes);
}

void BackupHistory::decoded() {
    // Ignores a finished signal that arrives while no entry is being decoded.
    if (decoding < 0 || decoding >= list.size())
        return;
    Entry& entry = list[decoding];
    if (form->succeeded()) {
        sections[decoding] = form->sections();
        const QString version = configtext::version(sections[decoding]);
        // An image whose settings give no version keeps the version taken from its file name.
        if (!version.isEmpty())
            entry.backup.version = version;
        entry.state = Entry::State::Decoded;
        settle(decoding);
    } else {
        entry.state = Entry::State::Failed;
        const QStringList said = form->diagnostics();
        entry.error = said.isEmpty() ? tr("ostrel cannot decode it") : said.join(QLatin1Char('\n'));
        finishEntry(decoding);
    }
    QMetaObject::invokeMethod(this, &BackupHistory::decodeNext, Qt::QueuedConnection);
}

// `older` is decoded: the nearest newer decoded backup is compared with it.
void BackupHistory::settle(int older) {
    // Entries run newest first, so newer entries have lower indexes. The walk passes failed ones.
    // For example, with 0 decoded, 1 failed and 2 just decoded, entry 0 is compared with 2 and
    // finished.
    int newer = older - 1;
    while (newer >= 0 && list[newer].state != Entry::State::Decoded)
        --newer;
    // The newest decoded entry has nothing newer to be compared with. It is finished later, when
    // the next older decoded entry settles, or by the final pass in decodeNext.
    if (newer < 0)
        return;
    Entry& entry = list[newer];
    entry.comparedWith = older;
    entry.changes.clear();
    // The older backup is the left side and the newer the right, so before holds the older value
    // and after the newer one. Unchanged rows are dropped.
    for (const configurationDiff::Row& row : configurationDiff::compare(sections[older], sections[newer])) {
        if (row.status == configurationDiff::Status::Same)
            continue;
        Change change;
        change.key = row.key;
        change.status = row.status;
        // Whether a value is masked is decided by its key, and the decision applies to both the
        // before and after values.
        change.secret = configurationDiff::isSecret(row.key);
        const auto shown = [&](const QStringList& values) {
            return change.secret ? configurationDiff::masked(values) : values.join(QStringLiteral(", "));
        };
        change.before = shown(row.left);
        change.after = shown(row.right);
        entry.changes.append(change);
    }
    finishEntry(newer);
}

void BackupHistory::finishEntry(int index) {
    // ready counts the finished entries, and progress reports that count against the number of
    // entries.
    ++ready;
    emit entryReady(index);
    emit progress(ready, int(list.size()));
}
