/*
 * Runs socat to link two pseudo-terminals under fixed names `a` and `b` in `dir`; the destructor
 * stops socat.
 */
#include "ptyPair.h"

#include <QFileInfo>
#include <QTest>

PtyPair::~PtyPair() {
    stop();
}

bool PtyPair::start() {
    a = dir.filePath("a");
    b = dir.filePath("b");
    socat.start("socat", {QStringLiteral("pty,raw,echo=0,link=%1").arg(a),
                          QStringLiteral("pty,raw,echo=0,link=%1").arg(b)});
    // Waits until both links exist, not just until socat starts.
    return socat.waitForStarted(5000) &&
           QTest::qWaitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 5000);
}

void PtyPair::stop() {
    if (socat.state() == QProcess::NotRunning)
        return;
    socat.terminate();
    socat.waitForFinished(5000);
}
