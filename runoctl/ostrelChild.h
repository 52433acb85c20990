#pragma once
// One ostrel run of the fleet, from any worker thread: started, waited for, its output collected.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct OstrelOutput {
    bool started = false;
    QString startError;     // when not started
    bool succeeded = false; // exit status 0
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs ostrel (found beside the program) with `arguments` and waits for it to end.
OstrelOutput runOstrelChild(const QStringList& arguments);
