#pragma once

// What the main window hands to a tool window through setCommParam.

#include <QString>

class QTcpSocket;
class runoServis;

struct ToolHandOver {
    int protocol = 0;
    runoServis* link = nullptr; // owned by the main window
    QString stationName;
    QTcpSocket* sock = nullptr; // the process-wide socket on TCP, else none
    QString password;
    int level = 0; // 0 administrator, 1 user
};
