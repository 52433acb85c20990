// The compare window's configuration sheet: what its tables show, on paper or in a file.

#include "compare/frmCompare.h"

#include "messages.h"
#include "sheet/sheetOutput.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

// Builds the printable or exportable sheet from the window's current state. Each side gets one
// source entry: its native file path, or the form or the module. Each shown table becomes one tab,
// and its rows are that table's visible items, mapped back to the compared row through the index
// each item stores. The actions below refuse to run until a comparison has produced rows, and only
// then pass this sheet to sheetOutput.
ConfigurationSheet frmCompare::sheet() const {
    ConfigurationSheet sheet;
    sheet.title = tr("Comparison sheet");
    sheet.withStatus = true;
    for (int i = 0; i < 2; ++i) {
        const SideState& side = sides[i];
        const QString source = side.kind == SourceKind::File   ? QDir::toNativeSeparators(side.file)
                               : side.kind == SourceKind::Form ? tr("The form")
                                                               : tr("The module");
        sheet.sources << ConfigurationSheet::Source{
            i == Left ? tr("Left") : tr("Right"), source, side.station, side.model, side.version, side.when};
    }
    // present is false for the side a row lacks, so an OnlyLeft row shows (none) in its right
    // column; otherwise ConfigurationSheet::valueText formats the values.
    const auto text = [this](const QString& key, const QStringList& values, bool present) {
        return present ? ConfigurationSheet::valueText(key, values) : tr("(none)");
    };
    for (int t = 0; t < tables.size(); ++t) {
        ConfigurationSheet::Tab tab{tabs->tabText(t), {}};
        const QTreeWidget* tree = tables[t];
        for (int r = 0; r < tree->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = tree->topLevelItem(r);
            // Rows hidden by the differences-only filter are left off, so the sheet lists what the
            // window shows.
            if (item->isHidden())
                continue;
            const configurationDiff::Row& row = rows[item->data(CaptionColumn, Qt::UserRole).toInt()];
            tab.rows << ConfigurationSheet::Row{
                item->text(CaptionColumn),
                row.key,
                {text(row.key, row.left, row.status != configurationDiff::Status::OnlyRight),
                 text(row.key, row.right, row.status != configurationDiff::Status::OnlyLeft)},
                item->text(StatusColumn)};
        }
        sheet.tabs << tab;
    }
    return sheet;
}

bool frmCompare::refuseEmptySheet() {
    if (!rows.isEmpty())
        return false;
    messages::information(this, windowTitle(), tr("Compare first: the sheet lists the compared settings."));
    return true;
}

void frmCompare::exportSheet() {
    if (refuseEmptySheet())
        return;
    // Only a returned path is reported in the status line; no path leaves the status unchanged.
    if (const std::optional<QString> path = sheetOutput::exportSheet(this, sheet(), tr("comparison.pdf")))
        status->setText(tr("Sheet written to %1.").arg(QDir::toNativeSeparators(*path)));
}

void frmCompare::printSheet() {
    if (refuseEmptySheet())
        return;
    sheetOutput::printSheet(this, sheet());
}
