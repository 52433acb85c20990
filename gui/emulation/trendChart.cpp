/*
 * Draws a rolling strip chart of the analog inputs. addSample appends timestamped values to a
 * deque and drops those older than SpanMs before the newest sample. setInputs supplies the names,
 * units and alarm limits. paintEvent recomputes each strip's vertical range from the samples it
 * still holds and the limits, and maps time to x with the newest sample at the right edge. Nothing
 * computed for one paint is kept for the next.
 */
#include "trendChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TrendChart::TrendChart(QWidget* parent) : QWidget(parent) {
    // paintEvent fills its whole rectangle first, so Qt need not clear the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only the width follows the layout. The height stays at the size hint of 300 pixels.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("trendChart"));
}

QColor TrendChart::inputColour(int n) {
    // Not red or green: those mean alarm and switched-on elsewhere in the window.
    static const QColor colours[AnalogCount] = {QColor(0x1f, 0x4e, 0xc8), QColor(0xc8, 0x6a, 0x00),
                                                QColor(0x8a, 0x2b, 0xb0), QColor(0x00, 0x80, 0x80)};
    // n must be 0 to AnalogCount - 1; nothing here checks it.
    return colours[n];
}

void TrendChart::setInputs(const std::array<AnalogInput, AnalogCount>& analog) {
    // Repaints because legends and dashed limit lines depend on these inputs.
    inputs = analog;
    update();
}

void TrendChart::addSample(qint64 msecs, const std::array<float, AnalogCount>& values) {
    samples.push_back({msecs, values});
    // The cut-off is taken from the new sample's time, not the wall clock. With SpanMs 300000 and
    // a sample at 400000, everything before 100000 is dropped. Only the front is examined, so this
    // relies on samples arriving in increasing time.
    while (!samples.empty() && samples.front().msecs < msecs - SpanMs)
        samples.pop_front();
    // A hidden chart keeps collecting samples but does not schedule a repaint.
    if (isVisible())
        update();
}

QString TrendChart::legend(int n) const {
    // For example, "AI2 Pressure [bar]". Either part is left out when its text is empty.
    QString text = tr("AI%1").arg(n);
    if (!inputs[n].text.isEmpty())
        text += QLatin1Char(' ') + inputs[n].text;
    if (!inputs[n].unit.isEmpty())
        text += QStringLiteral(" [") + inputs[n].unit + QLatin1Char(']');
    return text;
}

void TrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();

    // One strip per input, each on its own scale: a pressure in bar and a temperature in degrees
    // do not share an axis.
    const int left = metrics.horizontalAdvance(QStringLiteral("-00000.0")) + 8;
    const int stripGap = 4;
    const int plotWidth = width() - left - 8;
    // Height less one text line for the time axis, 4 pixels and three gaps, shared by four strips.
    // For example, 300 pixels with a 16-pixel line gives (300 - 16 - 4 - 12) / 4 = 67.
    const int stripHeight = (height() - line - 4 - (AnalogCount - 1) * stripGap) / AnalogCount;
    // Too small to draw: only the background fill is left.
    if (plotWidth < 10 || stripHeight < 2 * line)
        return;
    // "Now" is the newest sample's time, not the clock, so the trace stops moving when polling
    // stops. A sample SpanMs old lands at the left edge.
    const qint64 now = samples.empty() ? 0 : samples.back().msecs;
    const auto xOf = [&](qint64 msecs) {
        return left + plotWidth - double(now - msecs) / double(SpanMs) * plotWidth;
    };

    for (int n = 0; n < AnalogCount; ++n) {
        const QRect plot(left, n * (stripHeight + stripGap), plotWidth, stripHeight);
        // The clip set for the previous strip's traces would otherwise hide this strip's frame and
        // labels.
        painter.setClipping(false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(plot, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(plot.adjusted(0, 0, -1, -1));

        // The range: every value shown and both limits, with a little room around it.
        float low = 0, high = 0;
        bool any = false;
        const auto include = [&](float v) {
            // NaN and infinities do not widen the range, so one bad reading cannot flatten the
            // strip.
            if (!std::isfinite(v))
                return;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        };
        for (const Sample& sample : samples)
            include(sample.values[n]);
        // hasLimits needs low < high. An input with both limits at 0 adds nothing to the range and
        // gets no dashed lines.
        if (hasLimits(n)) {
            include(inputs[n].low);
            include(inputs[n].high);
        }
        // A flat or empty range is widened by 1 each way. For example, every value 5 gives 4..6,
        // and padding 8% gives 3.84..6.16. With no values at all, low and high are 0 and end at
        // -1.16..1.16.
        if (!any || high - low < 1e-6f) {
            low -= 1;
            high += 1;
        }
        const float pad = (high - low) * 0.08f;
        low -= pad;
        high += pad;
        const auto yOf = [&](float v) {
            // low maps to the bottom pixel and high to the top one (bottom minus height - 1).
            return plot.bottom() - double(v - low) / double(high - low) * (plot.height() - 1);
        };

        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(0, plot.top(), left - 4, line), Qt::AlignRight | Qt::AlignTop,
                         QString::number(high, 'g', 4));
        painter.drawText(QRect(0, plot.bottom() - line, left - 4, line), Qt::AlignRight | Qt::AlignBottom,
                         QString::number(low, 'g', 4));
        painter.setPen(inputColour(n));
        painter.drawText(plot.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignTop, legend(n));

        // The clip stays inside the 1-pixel frame so traces and limit lines never paint over it.
        painter.setClipRect(plot.adjusted(1, 1, -1, -1));
        painter.setRenderHint(QPainter::Antialiasing);
        if (hasLimits(n)) {
            painter.setPen(QPen(inputColour(n), 1, Qt::DashLine));
            for (const float limit : {inputs[n].low, inputs[n].high}) {
                const double y = yOf(limit);
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
        }
        if (samples.empty())
            continue;
        QPainterPath path;
        // The path starts at the oldest sample. The loop then visits that sample again, which adds
        // a zero-length segment.
        path.moveTo(xOf(samples.front().msecs), yOf(samples.front().values[n]));
        for (const Sample& sample : samples)
            path.lineTo(xOf(sample.msecs), yOf(sample.values[n]));
        painter.setPen(QPen(inputColour(n), 1.5));
        painter.drawPath(path);
    }
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Text));
    const QRect axis(left, height() - line - 2, plotWidth, line);
    // Whole minutes by integer division: 300000 / 60000 gives "-5 min".
    painter.drawText(axis, Qt::AlignLeft, tr("-%1 min").arg(SpanMs / 60000));
    painter.drawText(axis, Qt::AlignRight, tr("now"));
}
