#include "trafficLog.h"

#include <cerrno>
#include <cstring>

#include <QFile>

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
    file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file) {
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
