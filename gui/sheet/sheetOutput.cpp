/*
 * Hands a configuration sheet to the user in one of two ways. exportSheet asks for a file name in
 * the working folder, settles the format from the name's extension or the chosen filter, and lets
 * the sheet write itself. printSheet checks that a printer exists, lets the user set it up with A4
 * as the starting page size, then has the sheet paint every page through one painter. Each reports
 * a failure in a message box and returns an empty or false result, so callers act only on success.
 */
#include "sheet/sheetOutput.h"

#include "messages.h"
#include "workingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace sheetOutput {

std::optional<QString> exportSheet(QWidget* parent, const ConfigurationSheet& sheet, const QString& name) {
    // Both filter texts are kept so that the one the dialog hands back in `filter` can be compared
    // with htmlFilter below.
    const QString pdfFilter = ConfigurationSheet::tr("PDF documents (*.pdf)");
    const QString htmlFilter = ConfigurationSheet::tr("HTML pages (*.html *.htm)");
    QString filter;
    const std::optional<QString> chosen =
        messages::askSaveFileName(parent, ConfigurationSheet::tr("Export the configuration sheet"),
                                  QDir(workingFolder::current()).filePath(name),
                                  pdfFilter + QStringLiteral(";;") + htmlFilter, &filter);
    // No name, or an empty one, ends the export with nothing written and no box shown.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    QString path = *chosen;
    // A name that says its format keeps it; any other gets the extension of the filter chosen.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
        path += filter == htmlFilter ? QLatin1String(".html") : QLatin1String(".pdf");
    // write returns a reason only on failure; the path in the box uses the platform's separators.
    if (const std::optional<QString> reason = sheet.write(path)) {
        messages::error(parent,
                        ConfigurationSheet::tr("Cannot write the configuration sheet %1: %2. Choose another "
                                               "folder or file name.")
                            .arg(QDir::toNativeSeparators(path), *reason));
        return std::nullopt;
    }
    return path;
}

bool printSheet(QWidget* parent, const ConfigurationSheet& sheet) {
    // Checked before any dialog, so the user is told how to go on instead of being shown a dialog
    // with nothing to choose.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        messages::information(parent, ConfigurationSheet::tr("Print"),
                              ConfigurationSheet::tr("No printer is set up on this computer. Use \"Export "
                                                     "sheet…\" to make a PDF and print it elsewhere."));
        return false;
    }
    // High resolution and A4 are set before the dialog, so they are the starting choices the user
    // may change there.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(sheet.title);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    // begin fails when the printer cannot be opened; paint expects a painter already active on the
    // device, so it is not called then.
    if (!painter.begin(&printer)) {
        messages::error(parent, ConfigurationSheet::tr("Cannot print on %1. Check that the printer is ready, "
                                                       "or export the sheet as a PDF.")
                                    .arg(printer.printerName()));
        return false;
    }
    sheet.paint(printer, painter);
    // Ending the painter finishes the print job.
    painter.end();
    return true;
}

} // namespace sheetOutput
