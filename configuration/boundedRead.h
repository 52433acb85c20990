#pragma once

// Reading a file that the user names (an image, a text, an inventory, a state file) no further
// than the largest one that can be valid: a wrong name such as /dev/zero or a huge log then gets a
// clear error instead of filling the memory.

#include <QByteArray>
#include <QString>

namespace boundedread {

// An image: what the link's 16-bit word count can carry.
constexpr qint64 MaxImageBytes = 131070;
// A configuration text, an inventory or a state file: far above any real one.
constexpr qint64 MaxTextBytes = 4 << 20;

// Reads the whole file when it holds at most `limit` bytes; otherwise false with a reason that
// names the file, the limit and `what` it should have been ("an image").
bool readFile(const QString& path, qint64 limit, const QString& what, QByteArray& bytes, QString& reason);

} // namespace boundedread
