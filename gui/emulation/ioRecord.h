#pragma once
// The live window's record: one CSV row per successful poll, for a commissioning report. Rows go
// through a buffered stream that is flushed after each one, so that a crash or a pulled cable
// loses at most the row being written.

#include "moduleLabels.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <array>
#include <memory>

// One poll's state.
struct IoSample {
    QDateTime time; // UTC
    quint8 inputs = 0;
    quint8 outputs = 0;
    std::array<int, AnalogCount> raw{};
    std::array<float, AnalogCount> values{}; // in the user's units
};

class IoRecord {
    Q_DECLARE_TR_FUNCTIONS(IoRecord)

public:
    // The header row: the time, the 8 inputs, the 8 outputs, the 4 raw and the 4 scaled analog
    // values, named with the captions read from the module where it has them.
    static QStringList header(const ModuleLabels& labels);
    static QStringList row(const IoSample& sample);

    // Creates (or empties) the file and writes the header; false with `error` set.
    bool start(const QString& fileName, const ModuleLabels& labels, QString& error);
    // Appends one row; false with `error` set, and the record stopped.
    bool append(const IoSample& sample, QString& error);
    void stop();
    bool isRecording() const { return file != nullptr; }
    QString fileName() const { return file ? file->fileName() : QString(); }

private:
    bool writeLine(const QStringList& fields, QString& error);

    std::unique_ptr<QFile> file;
    std::unique_ptr<QTextStream> stream;
};
