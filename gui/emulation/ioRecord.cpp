#include "ioRecord.h"

#include "privateFile.h"

namespace {

// A CSV field: quoted when it holds a separator, a quote or a line break. Captions come from the
// module; one that starts like a formula is kept as text, so a spreadsheet never runs it.
QString csvField(QString text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

// "DO3" alone, or followed by the two captions the module gives the states.
QString pairName(const QString& name, const std::array<QString, 2>& texts) {
    if (texts[0].isEmpty() && texts[1].isEmpty())
        return name;
    return name + QLatin1Char(' ') + texts[0] + QStringLiteral(" / ") + texts[1];
}

} // namespace

QStringList IoRecord::header(const ModuleLabels& labels) {
    QStringList names{tr("UTC time")};
    for (int i = 0; i < DigitalCount; ++i)
        names << pairName(tr("DI%1").arg(i), labels.inputTexts[i]);
    for (int i = 0; i < DigitalCount; ++i)
        names << pairName(tr("DO%1").arg(i), labels.outputTexts[i]);
    for (int n = 0; n < AnalogCount; ++n)
        names << tr("AI%1 raw").arg(n);
    for (int n = 0; n < AnalogCount; ++n) {
        const AnalogInput& input = labels.analog[n];
        QString name = tr("AI%1").arg(n);
        if (!input.text.isEmpty())
            name += QLatin1Char(' ') + input.text;
        if (!input.unit.isEmpty())
            name += QStringLiteral(" [") + input.unit + QLatin1Char(']');
        names << name;
    }
    return names;
}

QStringList IoRecord::row(const IoSample& sample) {
    QStringList fields{sample.time.toUTC().toString(Qt::ISODateWithMs)};
    for (int i = 0; i < DigitalCount; ++i)
        fields << QString::number(sample.inputs >> i & 1);
    for (int i = 0; i < DigitalCount; ++i)
        fields << QString::number(sample.outputs >> i & 1);
    for (const int raw : sample.raw)
        fields << QString::number(raw);
    for (const float value : sample.values)
        fields << QString::number(value, 'f', 4);
    return fields;
}

bool IoRecord::start(const QString& fileName, const ModuleLabels& labels, QString& error) {
    stop();
    auto opened = std::make_unique<QFile>(fileName);
    if (!privatefile::open(*opened, error)) // the record holds the module's traffic
        return false;
    file = std::move(opened);
    stream = std::make_unique<QTextStream>(file.get());
    stream->setEncoding(QStringConverter::Utf8);
    QStringList names;
    for (const QString& name : header(labels))
        names << csvField(name);
    return writeLine(names, error);
}

// The row holds numbers and a time only: written as they are, so that a negative value stays a
// number in a spreadsheet.
bool IoRecord::append(const IoSample& sample, QString& error) {
    return isRecording() && writeLine(row(sample), error);
}

void IoRecord::stop() {
    stream.reset();
    if (file)
        file->close();
    file.reset();
}

bool IoRecord::writeLine(const QStringList& fields, QString& error) {
    *stream << fields.join(QLatin1Char(',')) << '\n';
    stream->flush();
    if (!file->flush() || stream->status() != QTextStream::Ok || file->error() != QFileDevice::NoError) {
        error = file->errorString();
        stop();
        return false;
    }
    return true;
}
