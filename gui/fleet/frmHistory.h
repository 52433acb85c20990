#pragma once

// The history of one module: every backup of it that the writes and the fleet left, newest first,
// with what changed since the one before (decoded by ostrel in the background, secrets masked).
// A backup can be compared with the module or with another backup (the compare window), and
// restored: written back into the module through the module session's one write path (a backup of
// what the module holds now, the write, the read-back check), after one confirmation.
//
// Two ways to open it:
// - from the editor, for the module it is connected to: the editor's model and session; the
//   session lends its link while the module is compared or restored, as it does to the compare
//   window;
// - from any other window (the fleet window), with the module's station name, its model when
//   known, the folders to look in and the open connection (ToolHandOver, as the main window hands
//   it to a tool window; without a link, "Compare with module" and "Restore" explain that no
//   module is connected). The window keeps its own session on that link while it is open: the
//   link's notices come to it, and the link's receiver is left empty when it closes, so the
//   caller sets its own again.
// The backup kept before a restore goes to "backups" of the working folder, as every write of
// Telvor does. Once a restore is verified, the model's module base takes the backup's settings, so
// that the editor's changes count against what the module holds now.

#include "backupHistory.h"
#include "compare/compareLayout.h"
#include "linkLoan.h"
#include "moduleSession.h"
#include "toolHandOver.h"

#include <QDialog>
#include <QHash>

#include <memory>

class ConfigurationModel;
class QLabel;
class QProgressBar;
class QTcpSocket;
class QPushButton;
class QTreeWidget;
class runoServis;

class frmHistory : public QDialog {
    Q_OBJECT

public:
    // The list's columns.
    enum Column { TimeColumn, FileColumn, VersionColumn, ChangesColumn };
    // The change table's columns.
    enum ChangeColumn { CaptionColumn, KeyColumn, BeforeColumn, AfterColumn };

    // From the editor: `session` is connected to the module named `station`; `tabs` give the
    // settings' captions (the editor's FormIndex::compareLayout()).
    frmHistory(ConfigurationModel& model, ModuleSession& session, const QList<CompareTab>& tabs,
               const QString& station, const backupHistory::Folders& folders, QWidget* parent = nullptr);
    // From another window: `connection` may have no link (no module connected). `moduleModel` is
    // the module's model when known (it makes the match of the backups' names exact); `tabs` may
    // be empty (the settings are then shown by their keys).
    frmHistory(const QString& station, const QString& moduleModel, const backupHistory::Folders& folders,
               const ToolHandOver& connection, const QList<CompareTab>& tabs = {}, QWidget* parent = nullptr);
    ~frmHistory() override;

    // Opened from another window without a connection: the main window hands one over as it does
    // to every tool window (its setCommParam), before the window is shown.
    void setCommParam(int protocol, runoServis* link, const QString& stationName, QTcpSocket* sock,
                      const QString& password, int level);

    // Lists the folders again and decodes the backups; `listed` follows once all are decoded.
    void reload();
    bool isDecoding() const;
    bool isBusy() const; // the module is being read or written

    QTreeWidget* backupList() const { return list; }
    QTreeWidget* changeTable() const { return changes; }
    const QList<backupHistory::Entry>& entries() const { return history.entries(); }
    // Selects the backup at `row` of the list (0: the newest).
    void selectBackup(int row);

    // The buttons' actions on the selected backup; false (after a box) when they cannot start.
    bool compareWithModule();
    bool compareWithBackup();
    bool restore();

public slots:
    // Closing the window, Escape and Close: decoding stops; refused while the module is written.
    void reject() override;

signals:
    void listed();
    // A restore has ended (its result was shown).
    void restored(const WriteOutcome& outcome);

protected:
    void changeEvent(QEvent* e) override;

private:
    void build();
    void retranslate();
    void connectWriter();
    void fillRow(int index);
    void showChanges();
    void updateButtons();
    void updateStatus();
    int selectedIndex() const;
    QString captionOf(const QString& key) const;
    QString changesText(const backupHistory::Entry& entry) const;
    QString statusText(configurationDiff::Status status) const;
    void openCompare(const QString& left, const QString& right);
    void showRestored(const WriteOutcome& outcome);

    QString station;
    QString moduleModel;
    backupHistory::Folders folders;
    QList<CompareTab> tabs;
    QHash<QString, QString> captions;

    // Opened from another window: the model and session of this window's own.
    std::unique_ptr<ConfigurationModel> ownModel;
    std::unique_ptr<ModuleSession> ownSession;
    ConfigurationModel* model = nullptr;
    ModuleSession* owner = nullptr;
    ModuleSession writer; // the owner's link, lent while a backup is restored
    std::unique_ptr<LinkLoan> loan;
    bool restoring = false;
    QString restoredFrom;
    // The restored backup's settings: what the module holds once the restore is verified.
    QString restoredVersion;
    QHash<QString, QStringList> restoredValues;

    BackupHistory history;
    QList<backupHistory::Skipped> skipped;

    QLabel* listLabel = nullptr;
    QTreeWidget* list = nullptr;
    QLabel* changesLabel = nullptr;
    QTreeWidget* changes = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    QPushButton* withModule = nullptr;
    QPushButton* withBackup = nullptr;
    QPushButton* restoreButton = nullptr;
    QPushButton* closeButton = nullptr;
};
