#pragma once
// A linked pair of pseudo-terminals from socat, with fixed names in a temporary folder: a serial
// line between two ends of a test, with no module on either.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PtyPair {
public:
    ~PtyPair();
    // Starts socat; false when it gave no pair within a few seconds.
    bool start();
    // Ends socat, so that both ends lose their peer.
    void stop();

    QTemporaryDir dir;
    QString a;
    QString b;

private:
    QProcess socat;
};
