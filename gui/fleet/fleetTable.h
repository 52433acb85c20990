#pragma once

// The fleet window's table: one row per module of the inventory with what its last status,
// backup or apply found, and a filter by tag and text over it.

#include "fleetWork.h"
#include "inventory.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <optional>

class FleetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        AddressColumn,
        TagsColumn,
        ReachableColumn,
        ModelColumn,
        FirmwareColumn,
        EepromColumn,
        MatchesColumn,
        BackupColumn,
        ResultColumn,
        ColumnCount
    };
    // What a row's module is doing.
    enum class Activity { Idle, Waiting, Finished, NotStarted };
    // The role that sorts a column by its value rather than its text (the age in seconds).
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit FleetTableModel(QObject* parent = nullptr);

    void setModules(const QList<InventoryModule>& modules);
    const QList<InventoryModule>& modules() const { return moduleList; }

    // Work on `rows` has been queued; their results follow with setReports.
    void setWaiting(const QList<int>& rows);
    // The rows queued but never started, and why (the work was cancelled, or could not begin).
    void markNotStarted(const QString& why);
    void setReport(int row, const fleet::ModuleReport& report, const QString& result);
    // Several rows at once, announced as one change (a re-sort of the view, not one per row).
    struct RowReport {
        int row;
        fleet::ModuleReport report;
        QString result;
    };
    void setReports(const QList<RowReport>& reports);
    void setBackupAge(int row, std::optional<qint64> seconds);
    const std::optional<fleet::ModuleReport>& report(int row) const { return rows[row].report; }
    QString result(int row) const { return rows[row].result; }
    Activity activity(int row) const { return rows[row].activity; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "45 s", "3 min", "5 h", "2 d".
    static QString ageText(qint64 seconds);

private:
    struct Row {
        std::optional<fleet::ModuleReport> report;
        std::optional<qint64> backupAge;
        QString result;
        Activity activity = Activity::Idle;
    };
    QString text(int row, int column) const;
    void rowChanged(int row);
    void rowsChanged(const QList<int>& changed);

    QList<InventoryModule> moduleList;
    QList<Row> rows;
};

// Rows of one tag (empty: every tag) whose name, address, tags, model or result hold a text.
class FleetFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setTag(const QString& tag);
    void setText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString tag;
    QString text;
};
