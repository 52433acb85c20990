#pragma once

// Telvor's persistent connection settings: single values in the platform's settings store, the
// two passwords in the credential store, the GPRS nodes in the node file.

#include <QString>

class QTreeWidget;

namespace settingskeys {
inline const QString device = QStringLiteral("/telvor/serialPort/device");
inline const QString baudrate = QStringLiteral("/telvor/serialPort/baudrate");
inline const QString isSelected = QStringLiteral("/telvor/serialPort/isSelected");
inline const QString tcpPort = QStringLiteral("/telvor/GPRS/TCPport");
inline const QString userPassword = QStringLiteral("/telvor/GPRS/userPassword");
inline const QString rootPassword = QStringLiteral("/telvor/GPRS/rootPassword");
inline const QString lastNode = QStringLiteral("/telvor/GPRS/lastNode");
} // namespace settingskeys

// Where loadSettings puts what it reads; an output left null is not read at all (the passwords
// are only asked of the credential store when wanted).
struct SettingsOutputs {
    QString* device = nullptr;
    QString* baudrate = nullptr;
    QString* tcpPort = nullptr;
    bool* isSelected = nullptr;
    QString* userPassword = nullptr;
    QString* rootPassword = nullptr;
    bool* passwordsRemembered = nullptr; // false when no credential store answered
    QString* lastNode = nullptr;
    QTreeWidget* nodeList = nullptr; // refilled from the node file when it can be read
};

void loadSettings(const QString& nodeFile, const SettingsOutputs& out);
