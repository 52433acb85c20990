#pragma once
// runoctl's --trace: the module link's traffic log written to a file or standard error ("-").

#include "linkTraffic.h"
#include "trafficTrace.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <optional>

class TrafficLog {
public:
    ~TrafficLog();

    // Opens `path` ("-": standard error); false with `error` set when it cannot be written.
    bool open(const QString& path, QString& error);
    // The explainer to hand to the link; `what` opens the log ("module link, serial /dev/ttyUSB0").
    LinkTraffic* linkTraffic(bool tcp, const QString& what);

private:
    std::FILE* file = nullptr;
    bool ownsFile = false;
    std::optional<traffic::Writer> writer;
    std::unique_ptr<LinkTraffic> traffic;
};
