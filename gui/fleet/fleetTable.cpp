/*
 * A table model over the inventory's modules, with one status record per row (report, backup age,
 * result text, activity), plus a proxy that filters by tag and text. Row numbers are the positions
 * in the list given to setModules. Every setter takes those source rows and announces the change
 * with dataChanged, so a sorting proxy re-sorts. Display text is built on demand in text() from
 * the module and its report. SortRole gives backup ages as numbers, and FleetFilter matches
 * against the same display text.
 */
#include "fleetTable.h"

#include <QBrush>
#include <QPalette>

#include <algorithm>

FleetTableModel::FleetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset drops every earlier report, result and backup age. Each row starts Idle.
void FleetTableModel::setModules(const QList<InventoryModule>& modules) {
    beginResetModel();
    moduleList = modules;
    rows = QList<Row>(modules.size());
    endResetModel();
}

// The rows must be valid source rows; there is no bounds check.
void FleetTableModel::setWaiting(const QList<int>& waiting) {
    for (const int row : waiting) {
        rows[row].activity = Activity::Waiting;
        rows[row].result = tr("waiting…");
    }
    rowsChanged(waiting);
}

// Only rows still Waiting change. Rows that got their report are already Finished.
void FleetTableModel::markNotStarted(const QString& why) {
    QList<int> changed;
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].activity == Activity::Waiting) {
            rows[row].activity = Activity::NotStarted;
            rows[row].result = why;
            changed << row;
        }
    rowsChanged(changed);
}

void FleetTableModel::setReport(int row, const fleet::ModuleReport& report, const QString& result) {
    rows[row].report = report;
    rows[row].result = result;
    rows[row].activity = Activity::Finished;
    rowChanged(row);
}

// Announced as one change spanning the lowest to the highest row. For example, rows 3, 40 and 7
// give one dataChanged over rows 3..40, unchanged rows between included.
void FleetTableModel::setReports(const QList<RowReport>& reports) {
    QList<int> changed;
    for (const RowReport& each : reports) {
        rows[each.row].report = each.report;
        rows[each.row].result = each.result;
        rows[each.row].activity = Activity::Finished;
        changed << each.row;
    }
    rowsChanged(changed);
}

void FleetTableModel::setBackupAge(int row, std::optional<qint64> seconds) {
    rows[row].backupAge = seconds;
    // Only the backup cell is announced, not the whole row.
    const QModelIndex cell = index(row, BackupColumn);
    emit dataChanged(cell, cell);
}

void FleetTableModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FleetTableModel::rowsChanged(const QList<int>& changed) {
    if (changed.isEmpty())
        return;
    // An empty list returned early above, so both iterators point at real rows here.
    const auto [first, last] = std::minmax_element(changed.cbegin(), changed.cend());
    emit dataChanged(index(*first, 0), index(*last, ColumnCount - 1));
}

int FleetTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(rows.size());
}

int FleetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString FleetTableModel::ageText(qint64 seconds) {
    const fleet::RoundedAge rounded = fleet::roundedAge(seconds);
    // The unit is chosen by fleet::roundedAge. Days are handled after the switch, so any unit not
    // listed also prints as days.
    switch (rounded.unit) {
    case fleet::RoundedAge::Unit::Seconds:
        return tr("%1 s").arg(rounded.count);
    case fleet::RoundedAge::Unit::Minutes:
        return tr("%1 min").arg(rounded.count);
    case fleet::RoundedAge::Unit::Hours:
        return tr("%1 h").arg(rounded.count);
    case fleet::RoundedAge::Unit::Days:
        break;
    }
    return tr("%1 d").arg(rounded.count);
}

QString FleetTableModel::text(int row, int column) const {
    const InventoryModule& module = moduleList[row];
    const std::optional<fleet::ModuleReport>& report = rows[row].report;
    // Model, firmware and EEPROM come only from a report whose module answered.
    const bool reached = report && report->reachable;
    switch (column) {
    case NameColumn:
        return module.name;
    case AddressColumn:
        return module.address;
    case TagsColumn:
        return module.tags.join(QStringLiteral(", "));
    case ReachableColumn:
        return report ? (report->reachable ? tr("yes") : tr("no")) : QString();
    case ModelColumn:
        return reached ? report->identity.model : QString();
    case FirmwareColumn:
        return reached ? report->identity.firmware : QString();
    case EepromColumn: {
        const QString reported = reached ? report->identity.eeprom : QString();
        // The note appears only when the inventory names a version and the module reports another.
        // For example, "1.2 (expected 1.3)", or "- (expected 1.3)" when none was reported.
        if (!reached || module.version.isEmpty() || module.version == reported)
            return reported;
        return tr("%1 (expected %2)")
            .arg(reported.isEmpty() ? QStringLiteral("-") : reported, module.version);
    }
    case MatchesColumn:
        if (!report)
            return {};
        // matches is optional inside the report. No value means the comparison could not be made,
        // shown as "unknown".
        return report->matches ? (*report->matches ? tr("yes") : tr("no")) : tr("unknown");
    case BackupColumn:
        return rows[row].backupAge ? ageText(*rows[row].backupAge) : QString();
    case ResultColumn:
        return rows[row].result;
    default:
        return {};
    }
}

QVariant FleetTableModel::data(const QModelIndex& index, int role) const {
    // Guards against indexes past the row list, which may come from a view not yet reset.
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return text(row, index.column());
    case SortRole:
        if (index.column() == BackupColumn)
            return rows[row].backupAge ? QVariant(*rows[row].backupAge) : QVariant(-1);
        return text(row, index.column());
    case Qt::ForegroundRole:
        // A failure stands out in the result column.
        if (index.column() == ResultColumn && rows[row].report && !rows[row].report->ok)
            return QBrush(Qt::darkRed);
        return {};
    default:
        return {};
    }
}

QVariant FleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("Name");
    case AddressColumn:
        return tr("Address");
    case TagsColumn:
        return tr("Tags");
    case ReachableColumn:
        return tr("Reachable");
    case ModelColumn:
        return tr("Model");
    case FirmwareColumn:
        return tr("Firmware");
    case EepromColumn:
        return tr("EEPROM version");
    case MatchesColumn:
        return tr("Matches plan");
    case BackupColumn:
        return tr("Last backup");
    case ResultColumn:
        return tr("Result");
    default:
        return {};
    }
}

void FleetFilter::setTag(const QString& shown) {
    tag = shown;
    // Makes the proxy run filterAcceptsRow again on every source row.
    invalidateFilter();
}

void FleetFilter::setText(const QString& shown) {
    text = shown;
    invalidateFilter();
}

bool FleetFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // The source model has to be a FleetTableModel, because the cast is not checked.
    const auto* table = static_cast<const FleetTableModel*>(sourceModel());
    const InventoryModule& module = table->modules()[sourceRow];
    // The tag must equal one of the module's tags exactly, case included.
    if (!tag.isEmpty() && !module.tags.contains(tag))
        return false;
    if (text.isEmpty())
        return true;
    for (const int column :
         {FleetTableModel::NameColumn, FleetTableModel::AddressColumn, FleetTableModel::TagsColumn,
          FleetTableModel::ModelColumn, FleetTableModel::EepromColumn, FleetTableModel::ResultColumn})
        if (table->index(sourceRow, column).data().toString().contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}
