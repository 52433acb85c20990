/*
 * Writes the link's trace to a private file or to standard error. open picks the FILE*, and
 * linkTraffic builds a traffic::Writer on it together with a LinkTraffic whose frames go to that
 * writer. The destructor drops the LinkTraffic before closing a file that open itself opened;
 * standard error is never closed.
 */
#include "trafficLog.h"

#include "privateFile.h"

#include <cerrno>
#include <cstring>

#include <QFile>

#include <unistd.h>

TrafficLog::~TrafficLog() {
    traffic.reset(); // tells what is still pending while the file is open
    if (ownsFile)
        std::fclose(file);
}

bool TrafficLog::open(const QString& path, QString& error) {
    if (path == QLatin1String("-")) {
        file = stderr;
        return true;
    }
    // The log holds the module's traffic: owner-only, never written through a symbolic link.
    QFile log(path);
    QString reason;
    if (!privatefile::open(log, reason)) {
        error = QStringLiteral("cannot write the trace file %1: %2").arg(path, reason);
        return false;
    }
    // dup gives stdio its own descriptor, so the FILE* stays usable after the QFile `log` closes
    // its handle at the end of this function.
    const int fd = ::dup(log.handle());
    file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        // A failed fdopen leaves the duplicated descriptor with no owner, so it is closed here.
        if (fd >= 0)
            ::close(fd);
        error = QStringLiteral("cannot write the trace file %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ownsFile = true;
    return true;
}

LinkTraffic* TrafficLog::linkTraffic(bool tcp, const QString& what) {
    writer.emplace(file, what.toStdString());
    traffic =
        std::make_unique<LinkTraffic>(tcp, [this](const traffic::Frame& frame) { writer->write(frame); });
    return traffic.get();
}
