#pragma once
// A strip chart of the four analog inputs in the user's units over the last minutes, one strip
// per input on its own scale, with the input's alarm limits drawn as dashed lines of its colour. Module names
// and units are drawn as plain text.

#include "moduleLabels.h"

#include <QWidget>

#include <array>
#include <deque>

class TrendChart : public QWidget {
    Q_OBJECT

public:
    explicit TrendChart(QWidget* parent = nullptr);

    // How far back the chart reaches.
    static constexpr qint64 SpanMs = 5 * 60 * 1000;

    void setInputs(const std::array<AnalogInput, AnalogCount>& inputs);
    // One poll's values at `msecs` (a monotonic clock); samples older than the span are dropped.
    void addSample(qint64 msecs, const std::array<float, AnalogCount>& values);
    int sampleCount() const { return int(samples.size()); }

    QSize sizeHint() const override { return {640, 300}; }
    QSize minimumSizeHint() const override { return {320, 300}; }

    static QColor inputColour(int n);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Sample {
        qint64 msecs;
        std::array<float, AnalogCount> values;
    };

    bool hasLimits(int n) const { return inputs[n].low < inputs[n].high; }
    QString legend(int n) const;

    std::array<AnalogInput, AnalogCount> inputs{};
    std::deque<Sample> samples;
};
