/*
 * Carries out the fleet commands for one module at a time: status, backup and apply each open a
 * FleetLink, read the module's identity and image, and then compare or store them. apply reads and
 * updates an ApplyState, a JSON file of per-module results whose map is guarded by a mutex so
 * worker threads can record side by side. Each entry stores the EEPROM version and a digest of the
 * planned image, so a resumed run can skip modules whose plan did not change. Files below
 * user-named folders are written only through privatefile checks for symbolic links. Free
 * functions collect passwords from the environment and give backup ages.
 */
#include "fleetWork.h"

#include "boundedRead.h"
#include "fleetImage.h"
#include "planCheck.h"
#include "privateFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <utime.h>

namespace fleet {

namespace {

// The digest of a planned image, kept in the state so that a resume sees a plan that changed.
QString planDigest(const QByteArray& image) {
    // SHA-256 as lowercase hex; any change to the encoded image, whether it comes from the
    // template or from an override, changes the digest.
    return QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
}

// A file of a module under a folder the user named: written only when no component below that
// folder is a symbolic link (a link there could point anywhere), by rename of a new owner-only file.
bool writeBelow(const QString& root, const QString& relative, const QByteArray& content, QString& error) {
    // The checks run in order and stop at the first failure, which leaves its reason in `error`;
    // the folder is created only after the path is known to contain no link.
    const QString path = QDir(root).filePath(relative);
    return privatefile::noLinkBelow(root, relative, error) &&
           privatefile::makeFolder(QFileInfo(path).absolutePath(), error) &&
           privatefile::write(path, content, error);
}

} // namespace

ApplyState::ApplyState(const QString& statePath, const QString& inventory)
    : path(statePath), inventoryPath(inventory) {}

bool ApplyState::load(QString& error) {
    QByteArray content;
    if (!boundedread::readFile(path, boundedread::MaxTextBytes, QStringLiteral("a state file"), content,
                               error)) {
        // Any read failure is reported as a failure of the state, keeping the reason readFile
        // gave.
        error = QStringLiteral("the state: %1").arg(error);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    // A parse error also ends here, since a document that failed to parse is not an object; a
    // valid JSON file without a modules object is refused too.
    if (!document.isObject() || !document.object().value(QStringLiteral("modules")).isObject()) {
        error = QStringLiteral("%1 is not a state file of runoctl fleet apply").arg(path);
        return false;
    }
    // The lock guards only the modules map; the file itself was read without it.
    const std::lock_guard lock(mutex);
    modules = document.object().value(QStringLiteral("modules")).toObject();
    return true;
}

QJsonObject ApplyState::entry(const QString& name) const {
    const std::lock_guard lock(mutex);
    return modules.value(name).toObject();
}

bool ApplyState::finished(const QJsonObject& entry) {
    const QString result = entry.value(QStringLiteral("result")).toString();
    // Only written and up to date count as done, so failed and writing entries are worked on again
    // when a run resumes.
    return result == QLatin1String("written") || result == QLatin1String("up to date");
}

bool ApplyState::record(const QString& name, const QString& result, const QJsonObject& details,
                        QString& error) {
    const std::lock_guard lock(mutex);
    const QString earlierBackup = modules.value(name).toObject().value(QStringLiteral("backup")).toString();
    QJsonObject entry = details;
    entry.insert(QStringLiteral("result"), result);
    entry.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // A backup name from an earlier record is carried over when the new details lack one, so a
    // later failure keeps the name of the backup already taken.
    if (!entry.contains(QStringLiteral("backup")) && !earlierBackup.isEmpty())
        entry.insert(QStringLiteral("backup"), earlierBackup);
    modules.insert(name, entry);
    // The whole state is rewritten on each record while the lock is held, so records from several
    // threads never interleave in the file.
    const QJsonObject document{{"inventory", QFileInfo(inventoryPath).absoluteFilePath()},
                               {"modules", modules}};
    return privatefile::write(path, QJsonDocument(document).toJson(), error);
}

QString ApplyState::folder() const {
    return QFileInfo(path).absolutePath();
}

ModuleWork::ModuleWork(const WorkOptions& workOptions, const QHash<QString, QString>& modulePasswords)
    : options(workOptions), passwords(modulePasswords) {}

// Opens the link and reads the module's identity and, when `image` is given, its image.
bool ModuleWork::connect(const InventoryModule& module, FleetLink& link, ModuleReport& report,
                         QByteArray* image) const {
    // The password is looked up by the module's environment variable name; when none was found, an
    // empty password is passed.
    if (!link.open(module, passwords.value(module.passwordEnv), report.error))
        return false;
    // reachable is set as soon as the link opens, even if reading the identity or the image fails
    // afterwards.
    report.reachable = true;
    return link.readIdentity(report.identity, report.error) &&
           (!image || link.readImage(*image, report.error));
}

bool ModuleWork::status(const InventoryModule& module, ModuleReport& report) const {
    FleetLink link(options.timing);
    QByteArray image;
    // Without a template only the identity is read; the image is fetched only when there is a plan
    // to compare it with.
    const bool withTemplate = !module.templatePath.isEmpty();
    if (!connect(module, link, report, withTemplate ? &image : nullptr))
        return false;
    if (withTemplate) {
        QTemporaryDir work;
        fleetImage::Wanted wanted;
        if (!plancheck::checkOverrides(options.inventoryPath, module, report.identity.eeprom, report.error) ||
            !fleetImage::wanted(module, report.identity.eeprom, work.path(), wanted, report.error))
            return false;
        // The module's image is compared with the wanted image padded to whole blocks, the form a
        // write leaves.
        report.matches = image == link.asKept(wanted.image);
    }
    // An inventory version that differs from the module's EEPROM version marks the module as not
    // matching even when the image matches; the status itself still succeeds.
    if (!module.version.isEmpty() && module.version != report.identity.eeprom)
        report.matches = false;
    return report.ok = true;
}

bool ModuleWork::backup(const InventoryModule& module, ModuleReport& report) const {
    FleetLink link(options.timing);
    QByteArray image;
    if (!connect(module, link, report, &image))
        return false;
    const QString imageName = module.name + QLatin1Char('/') + module.name + QStringLiteral(".qim");
    const QString textName = module.name + QLatin1Char('/') + module.name + QStringLiteral(".txt");
    const QString imagePath = backupImagePath(options.backupDir, module.name);
    // Nothing is read, touched or written through a link below DIR.
    if (!privatefile::noLinkBelow(options.backupDir, imageName, report.error) ||
        !privatefile::noLinkBelow(options.backupDir, textName, report.error))
        return false;
    QByteArray previous;
    QString unread;
    const bool existed = QFileInfo::exists(imagePath);
    // A previous copy that cannot be read counts as changed and is rewritten; the reason in
    // `unread` is dropped.
    if (existed &&
        boundedread::readFile(imagePath, boundedread::MaxImageBytes, QStringLiteral("an image"), previous,
                              unread) &&
        previous == image) {
        // Not rewritten, so a folder kept in version control shows real changes only; the time
        // stamp says when the module was last backed up.
        ::utime(QFile::encodeName(imagePath).constData(), nullptr);
        report.result = QStringLiteral("unchanged");
        return report.ok = true;
    }
    // The decoded text is made in a temporary folder that is deleted when `work` goes out of
    // scope.
    QTemporaryDir work;
    QByteArray text;
    QString undecodable;
    const QString textPath = QDir(options.backupDir).filePath(textName);
    const bool decoded = fleetImage::decodeText(image, work.path(), text, undecodable);
    // An image ostrel cannot read (an empty EEPROM, a foreign layout) is still kept whole; a
    // text of an earlier image would then mislead, so it goes.
    if ((decoded ? !writeBelow(options.backupDir, textName, text, report.error)
                 : QFile::exists(textPath) && !QFile::remove(textPath)) ||
        !writeBelow(options.backupDir, imageName, image, report.error)) {
        // Only the removal branch leaves no error of its own, so an empty error means the stale
        // text could not be removed.
        if (report.error.isEmpty())
            report.error = QStringLiteral("cannot remove %1").arg(textPath);
        return false;
    }
    report.result = existed ? QStringLiteral("changed") : QStringLiteral("new");
    if (!decoded)
        report.result += QStringLiteral(", image only (%1)").arg(undecodable);
    return report.ok = true;
}

bool ModuleWork::apply(const InventoryModule& module, ModuleReport& report, ApplyState& state) const {
    // On resume, a module whose state says finished and whose plan is still the same is neither
    // contacted nor recorded again.
    if (options.resume && unchangedSinceFinished(module, state)) {
        report.result = QStringLiteral("done earlier");
        return report.ok = true;
    }
    QJsonObject details;
    const bool ok = applyPlan(module, report, state, details);
    // A dry run never writes the state file.
    if (options.dryRun)
        return ok;
    if (!report.ok)
        details.insert(QStringLiteral("error"), report.error);
    QString error;
    // A failed state write turns a success into a failure, and its reason is added to any error
    // already there.
    if (!state.record(module.name, report.ok ? report.result : QStringLiteral("failed"), details, error)) {
        report.ok = false;
        report.error = report.error.isEmpty() ? error : report.error + QStringLiteral("; ") + error;
    }
    return report.ok;
}

// Finished in an earlier run, and the plan for the version it had then is still the same image:
// the template and the overrides did not change since.
bool ModuleWork::unchangedSinceFinished(const InventoryModule& module, const ApplyState& state) const {
    const QJsonObject entry = state.entry(module.name);
    const QString version = entry.value(QStringLiteral("version")).toString();
    // Only a finished entry with a version is checked; the plan is rebuilt for the recorded
    // version, since the module is not contacted.
    if (!ApplyState::finished(entry) || version.isEmpty())
        return false;
    QTemporaryDir work;
    fleetImage::Wanted wanted;
    QString ignored;
    // Any failure to build the plan makes the module be worked on again.
    return fleetImage::wanted(module, version, work.path(), wanted, ignored) &&
           planDigest(wanted.image) == entry.value(QStringLiteral("plan")).toString();
}

bool ModuleWork::applyPlan(const InventoryModule& module, ModuleReport& report, ApplyState& state,
                           QJsonObject& details) const {
    FleetLink link(options.timing);
    QByteArray image;
    if (!connect(module, link, report, &image))
        return false;
    // The plan is built for the EEPROM version the module reports, so the template is converted
    // when its version differs.
    const QString version = report.identity.eeprom;
    QTemporaryDir work;
    fleetImage::Wanted wanted;
    if (!plancheck::checkOverrides(options.inventoryPath, module, version, report.error) ||
        !fleetImage::wanted(module, version, work.path(), wanted, report.error))
        return false;
    // From here on, every recorded entry carries the version and the plan, failed ones included.
    details.insert(QStringLiteral("version"), version);
    details.insert(QStringLiteral("plan"), planDigest(wanted.image));
    if (!wanted.conversionSummary.isEmpty())
        report.conversion = QStringLiteral("template %1 converted to %2: %3")
                                .arg(wanted.templateVersion, version, wanted.conversionSummary);
    report.matches = image == link.asKept(wanted.image);
    // A module that already holds the padded plan is reported up to date and never written.
    if (*report.matches) {
        report.result = QStringLiteral("up to date");
        return report.ok = true;
    }
    if (options.dryRun) {
        QList<configtext::Section> current, target;
        QString unreadable;
        // The target is decoded first, since its failure ends the dry run; when the current image
        // does not decode, `current` stays empty.
        if (!fleetImage::decode(wanted.image, work.path(), target, report.error))
            return false;
        // An empty or foreign image still shows what would be written: every setting as new.
        if (!fleetImage::decode(image, work.path(), current, unreadable))
            report.differences << QStringLiteral("(%1; every setting shown as new)").arg(unreadable);
        report.changes = fleetImage::changes(current, target);
        report.differences += fleetImage::differences(report.changes);
        report.result = QStringLiteral("would change %1 settings").arg(report.changes.size());
        return report.ok = true;
    }
    // The conversion report is saved under reports/ in the state's folder before the write, so it
    // stays there even if the write fails.
    if (!wanted.conversionReport.isEmpty() &&
        !writeBelow(state.folder(),
                    QStringLiteral("reports/") + module.name + QStringLiteral(".conversion.txt"),
                    wanted.conversionReport, report.error))
        return false;
    modulewrite::Request request;
    request.image = wanted.image;
    request.backupBase = state.folder();
    request.station = module.name;
    request.identity = report.identity;
    request.current = image;
    // A run killed during the write still leaves the backup's name in the state.
    request.backedUp = [&](const QString& backup, QString& unsaved) {
        // The backup name is recorded with the result writing before the image goes out; the
        // record's outcome and its reason in `unsaved` go back to modulewrite.
        details.insert(QStringLiteral("backup"), backup);
        return state.record(module.name, QStringLiteral("writing"), details, unsaved);
    };
    const modulewrite::Result result = link.write(request);
    // The write result is kept in the report whether or not it succeeded.
    report.written = result;
    if (!result.ok()) {
        report.error = result.describe();
        return false;
    }
    report.result = QStringLiteral("written");
    return report.ok = true;
}

QHash<QString, QString> environmentPasswords(const QList<InventoryModule>& modules, QStringList& missing) {
    QHash<QString, QString> passwords;
    for (const InventoryModule& module : modules) {
        // Serial modules need no password, and each variable name is looked up once, whether found
        // or missing, so `missing` lists each name only once.
        if (!module.tcp || passwords.contains(module.passwordEnv) || missing.contains(module.passwordEnv))
            continue;
        const QString password = qEnvironmentVariable(module.passwordEnv.toLocal8Bit().constData());
        // A variable that is unset or empty counts as missing.
        if (password.isEmpty())
            missing << module.passwordEnv;
        else
            passwords.insert(module.passwordEnv, password);
    }
    return passwords;
}

QString backupImagePath(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name + QLatin1Char('/') + name + QStringLiteral(".qim"));
}

std::optional<qint64> backupAge(const QString& dir, const QString& name) {
    // No backup folder or no backup image yields no age.
    if (dir.isEmpty())
        return std::nullopt;
    const QFileInfo image(backupImagePath(dir, name));
    if (!image.exists())
        return std::nullopt;
    // The age in seconds comes from the image's modification time, which a backup also refreshes
    // when the image is unchanged.
    return image.lastModified().secsTo(QDateTime::currentDateTime());
}

RoundedAge roundedAge(qint64 seconds) {
    // Each unit is used below twice the next one and the result is divided down: 119 s stays in
    // seconds, 7199 s is 119 minutes, 172799 s is 47 hours and 172800 s is 2 days.
    if (seconds < 120)
        return {seconds, RoundedAge::Unit::Seconds};
    if (seconds < 2 * 3600)
        return {seconds / 60, RoundedAge::Unit::Minutes};
    if (seconds < 2 * 86400)
        return {seconds / 3600, RoundedAge::Unit::Hours};
    return {seconds / 86400, RoundedAge::Unit::Days};
}

} // namespace fleet
