/*
 * Works out where the converter, the definition folder and the translations live, relative to the
 * program's own folder. Tests can replace the first two through function-local static strings that
 * every lookup reads. definitionFile joins definitionsDir with a version that isPlainVersion has
 * screened. traceLocations runs each lookup once, logs the results and warns about a missing
 * converter or definition folder.
 */
#include "programFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace programFiles {
namespace {

Q_LOGGING_CATEGORY(lcFiles, "telvor.files", QtWarningMsg)

// The first of "<program dir>/<besideName>" and "<program dir>/../share/telvor/<installedName>"
// that exists; the first when neither does, so that a message names where it was looked for.
QString besideOrInstalled(const QString& besideName, const QString& installedName) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(besideName);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral("../share/telvor/") + installedName));
    if (QFileInfo::exists(installed))
        return installed;
    // Neither exists: the beside path is returned, so a later message points at the first place
    // searched.
    return beside;
}

// An empty string means no override; the static lives inside a function, so it is built on first
// use.
QString& definitionsOverride() {
    static QString dir;
    return dir;
}

QString& ostrelOverride() {
    static QString path;
    return path;
}

} // namespace

QString ostrelProgram() {
    // Worked out once: applicationDirPath() fills a cache of its own without a lock, and the
    // fleet asks from many threads at once.
    static const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostrel"));
    // Only the default is cached: the override is read on every call, so setting or clearing it
    // later still takes effect.
    return ostrelOverride().isEmpty() ? path : ostrelOverride();
}

void overrideOstrelProgram(const QString& path) {
    ostrelOverride() = path;
}

void overrideDefinitionsDir(const QString& dir) {
    definitionsOverride() = dir;
}

QString definitionsDir() {
    if (!definitionsOverride().isEmpty())
        return definitionsOverride();
    return besideOrInstalled(QStringLiteral("edf"), QStringLiteral("edf"));
}

QString translationsDir() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // Translation files lying directly beside the program come first, before a translations
    // subfolder or the installed share folder.
    if (!programDir.entryList({QStringLiteral("telvor_*.qm")}, QDir::Files).isEmpty())
        return programDir.path();
    return besideOrInstalled(QStringLiteral("translations"), QStringLiteral("translations"));
}

bool isPlainVersion(const QString& version) {
    // With "/" allowed but ".." refused, version "2.3/b" and suffix ".edf" give
    // "<definitionsDir>/e-2.3/b.edf", never a path above the folder.
    if (version.isEmpty() || version.contains(QLatin1String("..")))
        return false;
    for (const QChar c : version) {
        const char16_t u = c.unicode();
        // ASCII only: an accented letter, a space or a backslash makes the version not plain.
        const bool plain = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           u == u'.' || u == u'/';
        if (!plain)
            return false;
    }
    return true;
}

QString definitionFile(const QString& version, const QString& suffix) {
    if (!isPlainVersion(version))
        return {};
    return definitionsDir() + QStringLiteral("/e-") + version + suffix;
}

void traceLocations() {
    const QString ostrel = ostrelProgram();
    const QString definitions = definitionsDir();
    qCInfo(lcFiles).noquote() << "ostrel:" << ostrel;
    qCInfo(lcFiles).noquote() << "definitions:" << definitions;
    qCInfo(lcFiles).noquote() << "translations:" << translationsDir();
    qCInfo(lcFiles).noquote() << "working folder:" << QDir::currentPath();
    if (!QFileInfo(ostrel).isExecutable())
        qCWarning(lcFiles).noquote()
            << "the converter" << ostrel
            << "is missing: the editor and the live I/O window cannot convert images";
    if (!QFileInfo(definitions).isDir())
        qCWarning(lcFiles).noquote() << "the definition files" << definitions
                                     << "are missing: the editor cannot show a module's fields";
}

} // namespace programFiles
