#pragma once

// Files that can hold a configuration, an SMS or link traffic (images, texts, reports, backups,
// traces, sheets, CSV records, state files): created readable by their owner only whatever the
// umask, never through a symbolic link, and replaced whole by rename of a file made beside them,
// so that a failed write leaves the old file as it was.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace privatefile {

// Replaces `path` with `bytes` (0600). A symbolic link at `path` is refused, not followed; so is
// anything there that is not a regular file (a device, a pipe, a folder).
bool write(const QString& path, const QByteArray& bytes, QString& reason);

// Opens `file` for a streamed write (a trace, a record) as a new owner-only file: an old file of
// that name is replaced; a symbolic link or anything else than a regular file there is refused.
// `append` keeps an existing regular file's content (and makes it owner-only) instead.
bool open(QFile& file, QString& reason, bool append = false);

// Creates `path` and its missing parents as folders readable by the owner only (0700); an
// existing folder `path` is made 0700. A symbolic link on the way is refused.
bool makeFolder(const QString& path, QString& reason);

// True when no component of `path` below the folder `root` is a symbolic link (`root` itself
// may be one: the user chose it); otherwise false with a reason naming the link. Components that
// do not exist yet are fine.
bool noLinkBelow(const QString& root, const QString& path, QString& reason);

} // namespace privatefile
