#pragma once

// The fleet window: the modules of an inventory in a table, and Status, Back up and Apply on the
// selected rows through the fleet library, the same work `runoctl fleet` does. The work runs on
// a thread of its own (the library's worker pool under it); each module's report comes back to
// this window by a queued call, so the window stays responsive while 200 modules answer.

#include "backupHistory.h"
#include "fleet/fleetTable.h"
#include "fleetLink.h"
#include "fleetWork.h"
#include "inventory.h"

#include <QDialog>
#include <QHash>

#include <atomic>
#include <memory>
#include <thread>

class FleetFilter;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class QTreeWidget;

class frmFleet : public QDialog {
    Q_OBJECT

public:
    enum class Action { Status, Backup, DryRun, Apply };
    Q_ENUM(Action)

    explicit frmFleet(const Inventory& inventory, QWidget* parent = nullptr);
    ~frmFleet() override;

    // Time allowed between two bytes of a module's reply and for one module's whole work; 0: the
    // link's usual ones. A field so that tests can shorten it.
    FleetTiming timing;
    // Where the window's size and position and the backup folder are kept.
    static const QString PlacementName;
    static const QString BackupFolderKey;

    bool isBusy() const { return job != nullptr; }
    FleetTableModel* table() const { return model; }
    QTableView* view() const { return tableView; }
    // The dry run's planned changes: one item per module, one child per setting.
    QTreeWidget* changes() const { return changeTree; }
    // The source rows the user has selected (of the rows the filter shows).
    QList<int> selectedRows() const;
    void selectRows(const QList<int>& rows);

public slots:
    void status();
    void backup();
    // A dry run first; its changes shown, one confirmation, then the write.
    void apply();
    void open();
    void chooseBackupFolder();
    // The history of the one selected module: emits historyRequested for it.
    void requestHistory();
    void cancel();
    // Close, Escape and the window's close button: while work runs, asks, then stops after the
    // modules in flight and closes when they have finished.
    void reject() override;

signals:
    // The editor on a module, with the password of its connection (empty on a serial line).
    void editorRequested(const InventoryModule& module, const QString& password);
    // The backups of a module in `folders`, with the password of its connection (empty on a
    // serial line) for comparing them with the module and restoring one.
    void historyRequested(const InventoryModule& module, const QString& password,
                          const backupHistory::Folders& folders);
    // A piece of work has ended (every module in flight finished).
    void workFinished(frmFleet::Action action);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Job;

    void buildWindow();
    void retranslate();
    void updateControls();
    void fitColumns();
    bool start(Action action, const QList<int>& rows);
    static void run(frmFleet* window, const std::shared_ptr<Job>& work);
    void moduleFinished(int row, const fleet::ModuleReport& report);
    void showFinished();
    void jobFinished();
    void confirmApply();
    void showChanges(int row, const fleet::ModuleReport& report);
    QString resultText(Action action, const fleet::ModuleReport& report) const;
    QString settingCaption(const QString& key);
    void refreshBackupAges();
    bool ensureBackupFolder();

    Inventory inventory;
    QString backupFolder;
    QHash<QString, QString> passwords; // variable -> password, for this window's life
    QHash<QString, QString> captions;  // section key -> the editor's caption, built when first needed
    FleetTableModel* model = nullptr;
    FleetFilter* filter = nullptr;

    QLabel* inventoryLabel = nullptr;
    QLabel* tagLabel = nullptr;
    QComboBox* tagChoice = nullptr;
    QLabel* filterLabel = nullptr;
    QLineEdit* filterText = nullptr;
    QTableView* tableView = nullptr;
    QLabel* changesLabel = nullptr;
    QTreeWidget* changeTree = nullptr;
    QLabel* selectionLabel = nullptr;
    QPushButton* statusButton = nullptr;
    QPushButton* backupButton = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* historyButton = nullptr;
    QPushButton* folderButton = nullptr;
    QLabel* folderLabel = nullptr;
    QLabel* jobsLabel = nullptr;
    QSpinBox* jobsChoice = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* activityLabel = nullptr;

    std::shared_ptr<Job> job; // the work running, or none
    std::thread worker;
    QList<FleetTableModel::RowReport> finishedRows; // reports not yet in the table
    QTimer* showTimer = nullptr;
    int done = 0;
    int failed = 0;
    bool closeWhenDone = false;
    QList<int> planned; // rows the dry run found to differ, for the apply that follows
};

Q_DECLARE_METATYPE(InventoryModule)
Q_DECLARE_METATYPE(backupHistory::Folders)
