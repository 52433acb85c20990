/*
 * Renders a configuration sheet in two forms. html builds one HTML document: a table of the value
 * sources, then one table per non-empty tab. paint lays that HTML out in a QTextDocument the size
 * of the page body and draws it page by page, with a header and a footer. write picks HTML or PDF
 * from the path's suffix, renders into memory, and hands the bytes to privatefile::write.
 */
#include "sheet/configurationSheet.h"

#include "configurationDiff.h"
#include "privateFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The text is escaped but the attributes are not, so only attributes built in this file are
// passed. For example, cell("th", "Key", "width=\"24%\"") gives <th width="24%">Key</th>.
QString cell(const char* tag, const QString& text, const QString& attributes = {}) {
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(QLatin1String(tag), attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes,
             escaped(text));
}

// An invalid date gives an empty string, so the "Made" sentence and the header simply leave it
// out.
QString dateText(const QDateTime& when) {
    return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString();
}

// The sources as one line of the page header.
QString sourceLine(const QList<ConfigurationSheet::Source>& sources) {
    QStringList names;
    for (const ConfigurationSheet::Source& source : sources)
        names << source.source;
    return names.join(QStringLiteral(" / "));
}

constexpr int PdfResolution = 300;

} // namespace

// Keys that configurationDiff marks as secret show the masked form; all other values are joined by
// ", ".
QString ConfigurationSheet::valueText(const QString& key, const QStringList& values) {
    return configurationDiff::isSecret(key) ? configurationDiff::masked(values)
                                            : values.join(QStringLiteral(", "));
}

QString ConfigurationSheet::html() const {
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n");
    out += cell("title", title) + QLatin1Char('\n');
    out += QStringLiteral(
        "<style>\nbody { font-family: sans-serif; font-size: 9pt; }\nh1 { font-size: 14pt; }\n"
        "h2 { font-size: 11pt; margin-top: 12pt; }\ntable { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 2px 4px; text-align: left; vertical-align: top; }\n"
        "th { background: #e8e8e8; }\ntr.differs td { color: #8b0000; }\n</style>\n</head><body>\n");
    out += cell("h1", title) + QLatin1Char('\n');

    // Where the values came from: one column per source.
    // "unknown" agrees with its noun in the languages that have genders.
    const auto known = [](const QString& text, const QString& unknown) { return text.isEmpty() ? unknown : text; };
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th></th>");
    for (const Source& source : sources)
        out += cell("th", source.heading);
    out += QStringLiteral("</tr>\n");
    // Each call adds one row: a label cell, then one cell for each source, filled by `field`.
    const auto headerRow = [&](const QString& label, const auto& field) {
        out += QStringLiteral("<tr>") + cell("th", label);
        for (const Source& source : sources)
            out += cell("td", field(source));
        out += QStringLiteral("</tr>\n");
    };
    headerRow(tr("Source"), [](const Source& s) { return s.source; });
    headerRow(tr("Station"), [&](const Source& s) { return known(s.station, tr("unknown", "station")); });
    headerRow(tr("Model"), [&](const Source& s) { return known(s.model, tr("unknown", "model")); });
    headerRow(tr("Version"), [&](const Source& s) { return known(s.version, tr("unknown", "version")); });
    headerRow(tr("Read"), [&](const Source& s) { return s.when.isValid() ? dateText(s.when) : tr("unknown", "date"); });
    out += QStringLiteral("</table>\n");
    out += cell("p", tr("Made %1. Passwords, the PIN, phone numbers, the operator and the APN are masked.")
                         .arg(dateText(made)));

    // If every tab is empty, `any` stays false and the sheet says there is nothing to show.
    bool any = false;
    for (const Tab& tab : tabs) {
        if (tab.rows.isEmpty())
            continue;
        any = true;
        out += cell("h2", tab.caption) + QLatin1Char('\n');
        out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n"
                              "<thead><tr>");
        // The same columns on every tab, whatever their texts' lengths.
        const int statusWidth = withStatus ? 10 : 0;
        // The percentages add up to 100 as long as 40 divides evenly. Two sources with a status
        // column give 26+24+20+20+10; three sources give 13 each, for a total of 99. The qMax
        // avoids a division by zero when there are no sources.
        const int valueWidth = 40 / int(qMax(qsizetype(1), sources.size()));
        const auto width = [](int percent) { return QStringLiteral("width=\"%1%\"").arg(percent); };
        out += cell("th", tr("Setting"), width(36 - statusWidth)) + cell("th", tr("Key"), width(24));
        for (const Source& source : sources)
            out += cell("th", source.heading, width(valueWidth));
        if (withStatus)
            out += cell("th", tr("Status"), width(statusWidth));
        out += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (const Row& row : tab.rows) {
            out += QStringLiteral("<tr>") + cell("td", row.caption) + cell("td", row.key);
            for (int i = 0; i < sources.size(); ++i)
                out += cell("td", row.values.value(i));
            if (withStatus)
                out += cell("td", row.status);
            out += QStringLiteral("</tr>\n");
        }
        // Room before the next tab's heading: the document's layout keeps no margin after a table.
        out += QStringLiteral("</tbody></table>\n<p style=\"font-size: 6pt\">&nbsp;</p>\n");
    }
    if (!any)
        out += cell("p", tr("No setting to show."));
    out += QStringLiteral("</body></html>\n");
    return out;
}

void ConfigurationSheet::paint(QPagedPaintDevice& device, QPainter& painter) const {
    // The page's paintable area, in device pixels, at the device's resolution.
    const QSizeF area = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    QFont small = painter.font();
    small.setPointSizeF(8);
    const qreal line = QFontMetricsF(small, &device).height();
    // The header holds two text lines plus the rule drawn at 2.2 lines. The footer leaves room for
    // the page number on the last line.
    const qreal headerHeight = line * 2.6;
    const qreal footerHeight = line * 1.6;
    const QRectF body(0, headerHeight, area.width(), area.height() - headerHeight - footerHeight);

    QTextDocument document;
    // The layout uses the device's metrics so the page breaks it computes match what is drawn.
    // With the page size set to the body, pageCount counts body-sized slices.
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(body.size());
    document.setHtml(html());
    const int pages = document.pageCount();
    const QString sourcesText = sourceLine(sources);

    for (int page = 0; page < pages; ++page) {
        // painter.begin already opened the first page, so a new page is started only between
        // pages.
        if (page > 0)
            device.newPage();
        painter.setFont(small);
        painter.setPen(Qt::black);
        const QRectF first(0, 0, area.width(), line);
        const QRectF second(0, line, area.width(), line);
        painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(first, Qt::AlignRight | Qt::AlignVCenter, dateText(made));
        painter.drawText(
            second, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(small, &device).elidedText(sourcesText, Qt::ElideMiddle, area.width()));
        painter.drawLine(QPointF(0, line * 2.2), QPointF(area.width(), line * 2.2));

        painter.save();
        painter.setClipRect(body);
        // This moves the page's slice into the body. For example, page 2 with body top 100 and
        // height 1000 shifts by 100−2000 = −1900, so document y 2000 lands at 100. The context's
        // clip limits drawing to that slice.
        painter.translate(0, body.top() - page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * body.height(), body.width(), body.height());
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(small);
        painter.drawText(QRectF(0, area.height() - line, area.width(), line), Qt::AlignCenter,
                         tr("Page %1 of %2").arg(page + 1).arg(pages));
    }
}

ConfigurationSheet::Format ConfigurationSheet::formatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other suffix, or none at all, gives PDF.
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ? Format::Html : Format::Pdf;
}

std::optional<QString> ConfigurationSheet::write(const QString& path) const {
    // The sheet shows a configuration: made in memory, then written owner-only.
    QByteArray bytes;
    QBuffer file(&bytes);
    // The buffer writes into `bytes`, so nothing touches the disk until privatefile::write.
    file.open(QIODevice::WriteOnly);
    if (formatOf(path) == Format::Html) {
        file.write(html().toUtf8());
    } else {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The margins are 15 mm at the left and right and 12 mm at the top and bottom, on A4 at
        // 300 dpi.
        writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        QPainter painter;
        if (!painter.begin(&writer))
            return tr("the PDF could not be started");
        paint(writer, painter);
        // end() returns false when the PDF could not be completed. The bytes are then never
        // written to the path.
        if (!painter.end())
            return tr("the PDF could not be finished");
    }
    file.close();
    // privatefile::write fills `reason` when it fails, and that text becomes the returned failure.
    if (QString reason; !privatefile::write(path, bytes, reason))
        return reason;
    return std::nullopt;
}
