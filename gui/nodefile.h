#pragma once

// The list of GPRS nodes kept in the working directory as "telvor.conf": a header line, an
// empty line, then one "name;address" line per node.

#include <QList>
#include <QString>

#include <optional>

struct Node {
    QString name;
    QString address;
    friend bool operator==(const Node&, const Node&) = default;
};

inline const QString nodeFileName = QStringLiteral("telvor.conf");

// Reads the nodes in file order; nothing when the file cannot be opened. Lines starting with "#"
// and empty lines are skipped; the name ends at the first ";", the address at the second.
std::optional<QList<Node>> readNodeFile(const QString& fileName);

// Replaces the file with the header and the nodes. The file is written atomically: a failed
// write leaves the old file whole. Returns the reason on failure, nothing on success.
std::optional<QString> writeNodeFile(const QString& fileName, const QList<Node>& nodes);
