/*
 * Writes files and folders that only their owner can read, refusing a symbolic link or a
 * non-regular file at the target. write() fills a new sibling file and renames it over the target.
 * open() hands a QFile a descriptor opened without following links. makeFolder() creates each
 * missing folder of a path and makes the last one 0700. noLinkBelow() checks the components of a
 * path under a root. Each returns false and puts a sentence in `reason` when it fails.
 */
#include "privateFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefile {

namespace {

constexpr mode_t fileMode = S_IRUSR | S_IWUSR;
constexpr mode_t folderMode = S_IRWXU;

// Reads errno, so it must run before any other call that could change it.
QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isLink(const QByteArray& path) {
    // lstat looks at the link itself, not at what it points to; a missing path gives false.
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QString linkRefused(const QString& path) {
    return QStringLiteral("%1 is a symbolic link; refusing to write through it").arg(path);
}

// A device, a pipe or a folder at the path is never replaced: removing or renaming over it would
// take it away (a device node, for a user allowed to).
bool otherThanFile(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode);
}

QString notAFile(const QString& path) {
    return QStringLiteral("%1 is not a regular file").arg(path);
}

// Loops over short writes and retries after EINTR. A return of 0 or any other error stops with
// false.
bool writeFully(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, QString& reason) {
    const QByteArray target = QFile::encodeName(path);
    if (isLink(target)) {
        reason = linkRefused(path);
        return false;
    }
    if (otherThanFile(target)) {
        reason = notAFile(path);
        return false;
    }
    const QFileInfo info(path);
    // A name of our own beside the target: O_EXCL and O_NOFOLLOW make sure it is a new file.
    QByteArray temporary;
    int fd = -1;
    // Example: "/x/cfg" in process 42 tries "/x/.cfg.42.0", then "/x/.cfg.42.1", and so on, up to
    // 100 names. Only EEXIST moves on to the next name; any other error ends the loop.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QFile::encodeName(info.dir().filePath(
            QStringLiteral(".%1.%2.%3").arg(info.fileName()).arg(::getpid()).arg(attempt)));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reason = QStringLiteral("cannot create a file in %1: %2").arg(info.dir().path(), systemReason());
        return false;
    }
    // fchmod sets exactly 0600 whatever the umask took away. fsync puts the data on disk before
    // the rename makes it the target. Short-circuiting stops at the first failing step.
    const bool written = ::fchmod(fd, fileMode) == 0 && writeFully(fd, bytes) && ::fsync(fd) == 0;
    // Captured before close, which could change errno.
    const QString writeReason = systemReason();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        reason = QStringLiteral("cannot write %1: %2").arg(path, writeReason);
        ::unlink(temporary.constData());
        return false;
    }
    // A second check just before the rename, since the target can change while the file is
    // written.
    if (isLink(target)) { // appeared while we wrote
        ::unlink(temporary.constData());
        reason = linkRefused(path);
        return false;
    }
    // The temporary file is in the target's own folder, so the rename stays within one file system
    // and replaces the target in one step.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        reason = QStringLiteral("cannot replace %1: %2").arg(path, systemReason());
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool open(QFile& file, QString& reason, bool append) {
    const QString path = file.fileName();
    const QByteArray name = QFile::encodeName(path);
    if (isLink(name)) {
        reason = linkRefused(path);
        return false;
    }
    if (otherThanFile(name)) {
        reason = notAFile(path);
        return false;
    }
    // Without append, the old file is removed and O_EXCL below demands a file created by this
    // call; append keeps the existing file and adds to its end.
    if (!append && ::unlink(name.constData()) != 0 && errno != ENOENT) {
        reason = QStringLiteral("cannot replace %1: %2").arg(path, systemReason());
        return false;
    }
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_EXCL);
    const int fd = ::open(name.constData(), flags, fileMode);
    if (fd < 0) {
        // O_NOFOLLOW makes open fail with ELOOP on a link, which is reported as a refused link.
        reason = errno == ELOOP ? linkRefused(path)
                                : QStringLiteral("cannot create %1: %2").arg(path, systemReason());
        return false;
    }
    struct stat status {};
    // fstat checks the file the descriptor really reached, and fchmod also makes an existing file
    // opened for appending 0600.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::fchmod(fd, fileMode) != 0) {
        reason = QStringLiteral("%1 is not a regular file of yours").arg(path);
        ::close(fd);
        return false;
    }
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    // With AutoCloseHandle, the QFile owns the descriptor once it is open; before that, a failure
    // closes it here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        reason = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool makeFolder(const QString& path, QString& reason) {
    // Example: "/home/u/a/b" is walked as "/home", "/home/u", "/home/u/a", "/home/u/a/b", and each
    // missing one is created.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        walked += QLatin1Char('/') + parts[i];
        const QByteArray name = QFile::encodeName(walked);
        struct stat status {};
        if (::lstat(name.constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode) && i == parts.size() - 1) {
                reason = linkRefused(walked);
                return false;
            }
            continue; // links above the last component are the user's own layout
        }
        if (errno != ENOENT) {
            reason = QStringLiteral("cannot look at %1: %2").arg(walked, systemReason());
            return false;
        }
        // EEXIST is tolerated when another process creates the folder between the lstat and the
        // mkdir.
        if (::mkdir(name.constData(), folderMode) != 0 && errno != EEXIST) {
            reason = QStringLiteral("cannot create the folder %1: %2").arg(walked, systemReason());
            return false;
        }
    }
    const QByteArray last = QFile::encodeName(clean);
    struct stat status {};
    if (::lstat(last.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        reason = QStringLiteral("%1 is not a folder").arg(clean);
        return false;
    }
    // Only the last folder is set to 0700; folders created above it keep 0700 as reduced by the
    // umask.
    if ((status.st_mode & 07777) != folderMode && ::chmod(last.constData(), folderMode) != 0) {
        reason = QStringLiteral("cannot make %1 private: %2").arg(clean, systemReason());
        return false;
    }
    return true;
}

bool noLinkBelow(const QString& root, const QString& path, QString& reason) {
    const QString base = QDir::cleanPath(QDir(root).absolutePath());
    const QString full = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    // Comparing against base plus "/" keeps "/r2" from counting as inside "/r". A path such as
    // "../x" cleans to a path outside the root and is refused.
    if (full != base && !full.startsWith(base + QLatin1Char('/'))) {
        reason = QStringLiteral("%1 is outside %2").arg(full, base);
        return false;
    }
    QString walked = base;
    // Example: root "/r" with path "a/b" checks "/r/a" and then "/r/a/b"; the root itself is not
    // checked.
    for (const QString& part : full.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        if (isLink(QFile::encodeName(walked))) {
            reason = linkRefused(walked);
            return false;
        }
    }
    return true;
}

} // namespace privatefile
