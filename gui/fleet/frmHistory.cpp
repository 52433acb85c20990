/*
 * Lists the backups of one station's module found in the given folders, newest first, and lets the
 * user compare them with each other or with the module and write one back into it. A BackupHistory
 * decodes the backups in the background, and its entryReady, progress and finished signals fill
 * the rows, the progress bar and the status as they arrive. Selecting a row shows that backup's
 * changes against the one before it. Comparisons open a frmCompare on the window's configuration
 * model and session, which are either shared with an editor or owned by the window. A restore
 * lends the session's link to the writer session, checks that the module answers and holds the
 * backup's EEPROM version, then writes; the outcome arrives later through the writer's signals,
 * which give the link back.
 */
#include "fleet/frmHistory.h"

#include "compare/frmCompare.h"
#include "configurationModel.h"
#include "messages.h"
#include "runoServis.h"
#include "windowPlacement.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using backupHistory::Entry;

namespace {

// Key under which windowplacement keeps this window's size and position; IndexRole holds, on the
// Time column, the row's index into history.entries().
const QString PlacementName = QStringLiteral("history");
constexpr int IndexRole = Qt::UserRole;

// With seconds: two backups of the same minute are told apart.
QString timeText(const QDateTime& when) {
    // Converted to local time first; the date follows the user's locale in short form, the time is
    // always 24-hour with seconds.
    const QDateTime local = when.toLocalTime();
    return QLocale().toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           local.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// For a window opened from an editor: the configuration model and session are the editor's own,
// and the loan lends that session's link to writer for a restore.
frmHistory::frmHistory(ConfigurationModel& configuration, ModuleSession& session,
                       const QList<CompareTab>& tabList, const QString& stationName,
                       const backupHistory::Folders& where, QWidget* parent)
    : QDialog(parent), station(stationName), moduleModel(session.module().model), folders(where),
      tabs(tabList), model(&configuration), owner(&session),
      loan(std::make_unique<LinkLoan>(session, writer)) {
    build();
}

// For a standalone window: the model and session are owned here, and model and owner point at them
// so the rest of the code need not tell the two cases apart.
frmHistory::frmHistory(const QString& stationName, const QString& modelName,
                       const backupHistory::Folders& where, const ToolHandOver& connection,
                       const QList<CompareTab>& tabList, QWidget* parent)
    : QDialog(parent), station(stationName), moduleModel(modelName), folders(where), tabs(tabList),
      ownModel(std::make_unique<ConfigurationModel>()), ownSession(std::make_unique<ModuleSession>()) {
    model = ownModel.get();
    owner = ownSession.get();
    loan = std::make_unique<LinkLoan>(*owner, writer);
    // Without a link in the hand-over, the owned session stays unattached until setCommParam gives
    // it one.
    if (connection.link)
        ownSession->attach(connection);
    // The link's notices while the module is compared reach the compare window's own session;
    // between operations they are shown here.
    connect(ownSession.get(), &ModuleSession::linkError, this,
            [this](const QString& text) { messages::error(this, text); });
    build();
}

// Stops the background decoding before the window's members are destroyed.
frmHistory::~frmHistory() {
    history.cancel();
}

void frmHistory::setCommParam(int protocol, runoServis* link, const QString& stationName, QTcpSocket* sock,
                              const QString& password, int level) {
    // Acts only on a window that owns its session and only with a non-null link; a window sharing
    // an editor's session keeps that session.
    if (ownSession && link)
        ownSession->attach(ToolHandOver{protocol, link, stationName, sock, password, level});
}

// Builds the widgets and wires them; reload comes last, so every widget and connection exists
// before the first rows are listed.
void frmHistory::build() {
    setObjectName(QStringLiteral("frmHistory"));
    // Setting key to its caption, from every field of every tab; for a key that appears twice, the
    // later field's caption wins.
    for (const CompareTab& tab : std::as_const(tabs))
        for (const CompareField& field : tab.fields)
            captions.insert(field.key, field.caption);

    auto* top = new QVBoxLayout(this);
    listLabel = new QLabel(this);
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("backupList"));
    list->setRootIsDecorated(false);
    // Extended selection lets two backups be chosen with Ctrl+click for compareWithBackup.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(4);
    // Sized once the rows are listed: resizing to the contents at every decoded row would measure
    // every row again each time.
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->header()->setStretchLastSection(true);
    listLabel->setBuddy(list);
    top->addWidget(listLabel);
    top->addWidget(list, 3);

    changesLabel = new QLabel(this);
    changes = new QTreeWidget(this);
    changes->setObjectName(QStringLiteral("changeTable"));
    changes->setRootIsDecorated(false);
    changes->setAllColumnsShowFocus(true);
    changes->setColumnCount(4);
    changes->header()->setSectionResizeMode(QHeaderView::Interactive);
    changes->header()->setStretchLastSection(true);
    changesLabel->setBuddy(changes);
    top->addWidget(changesLabel);
    top->addWidget(changes, 2);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("decodeProgress"));
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("historyStatus"));
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    top->addWidget(progress);
    top->addWidget(status);

    auto* buttons = new QHBoxLayout;
    withModule = new QPushButton(this);
    withModule->setObjectName(QStringLiteral("compareWithModule"));
    withBackup = new QPushButton(this);
    withBackup->setObjectName(QStringLiteral("compareWithBackup"));
    restoreButton = new QPushButton(this);
    restoreButton->setObjectName(QStringLiteral("restoreBackup"));
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeHistory"));
    for (QPushButton* button : {withModule, withBackup, restoreButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    top->addLayout(buttons);
    connect(withModule, &QPushButton::clicked, this, &frmHistory::compareWithModule);
    connect(withBackup, &QPushButton::clicked, this, &frmHistory::compareWithBackup);
    connect(restoreButton, &QPushButton::clicked, this, &frmHistory::restore);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A new selection refreshes the change table and which buttons are enabled.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        showChanges();
        updateButtons();
    });

    // Each decoded entry fills its row; if it is the current row, its change table is rebuilt at
    // once instead of when the user selects it again.
    connect(&history, &BackupHistory::entryReady, this, [this](int index) {
        fillRow(index);
        if (index == selectedIndex())
            showChanges();
    });
    // The maximum is taken from every report, so the bar follows the total the decoder gives.
    connect(&history, &BackupHistory::progress, this, [this](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
    });
    // Once decoding ends, the status goes from "Decoding…" to the count, and listed tells callers
    // that every row is final.
    connect(&history, &BackupHistory::finished, this, [this] {
        progress->hide();
        updateStatus();
        updateButtons();
        emit listed();
    });
    connectWriter();

    retranslate();
    windowplacement::restore(*this, PlacementName, QSize(900, 640));
    reload();
}

// Routes the writer session's reports into this window: errors and time-outs as message boxes,
// progress into the status label.
void frmHistory::connectWriter() {
    connect(&writer, &ModuleSession::linkError, this,
            [this](const QString& text) { messages::error(this, text); });
    connect(&writer, &ModuleSession::linkTimedOut, this, [this] {
        messages::error(this, tr("The module did not answer in time. Check the connection and try again."));
    });
    connect(&writer, &ModuleSession::linkProgress, status, &QLabel::setText);
    // restoredFrom was set by restore before the write began, so the message names the backup
    // being restored.
    connect(&writer, &ModuleSession::bufferUnreadable, this, [this](const QString& reason) {
        messages::error(this, tr("Cannot read the backup %1: %2. Nothing was written.")
                                  .arg(QDir::toNativeSeparators(restoredFrom), reason));
    });
    connect(&writer, &ModuleSession::backupKept, this, [this](const QString& path) {
        status->setText(tr("Backup of the module kept in %1").arg(QDir::toNativeSeparators(path)));
    });
    // Only a Yes goes on without the backup; on No nothing is called here, and the session ends
    // without a written signal, which the idle handler below deals with.
    connect(&writer, &ModuleSession::backupFailed, this, [this](const QString& reason) {
        if (messages::error(
                this,
                tr("The module's current configuration could not be kept as a backup: %1.\nRestore "
                   "the chosen backup anyway? The module's present configuration is then lost.")
                    .arg(reason),
                {}, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            writer.proceedWithoutBackup();
    });
    connect(&writer, &ModuleSession::written, this, &frmHistory::showRestored);
    // A restore that ended without a result of its own (a refused backup) gives the link back once
    // the session is idle for good.
    connect(&writer, &ModuleSession::idle, this, [this] {
        // Queued so the check runs after the session has finished emitting. If written already
        // arrived, showRestored has cleared restoring and nothing happens; it also does nothing
        // while the session is busy or its codec still runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!restoring || !writer.isIdle() || writer.codecRunning())
                    return;
                restoring = false;
                loan->giveBack();
                status->setText(tr("Nothing was written: the module still holds its present configuration."));
                updateButtons();
            },
            Qt::QueuedConnection);
    });
}

// Besides the labels, refills the rows and the change table, since their texts also come from tr.
void frmHistory::retranslate() {
    setWindowTitle(tr("History of %1").arg(station));
    listLabel->setText(tr("&Backups, newest first:"));
    list->setHeaderLabels({tr("Time"), tr("File"), tr("Version"), tr("Changes")});
    list->setAccessibleName(tr("Backups"));
    changesLabel->setText(tr("C&hanges since the backup before:"));
    changes->setHeaderLabels({tr("Setting"), tr("Key"), tr("Before"), tr("After")});
    changes->setAccessibleName(tr("Changes since the backup before"));
    progress->setAccessibleName(tr("Decoding the backups"));
    status->setAccessibleName(tr("Status"));
    withModule->setText(tr("Compare with &module"));
    withModule->setToolTip(tr("The chosen backup beside the module's present configuration."));
    withBackup->setText(tr("Compare with &another backup"));
    withBackup->setToolTip(
        tr("Two chosen backups side by side; with one chosen, it and the backup before it."));
    restoreButton->setText(tr("&Restore…"));
    restoreButton->setToolTip(tr("Writes the chosen backup back into the module: a backup of what the module "
                                 "holds now first, then the write and the read-back check."));
    closeButton->setText(tr("&Close"));
    // Existing rows are refilled so texts such as "decoding…" switch language too.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        fillRow(i);
    showChanges();
    updateStatus();
}

void frmHistory::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}

void frmHistory::reload() {
    // A decoding still running is stopped before the rows it would fill are replaced.
    history.cancel();
    const backupHistory::Listing found = backupHistory::list(station, moduleModel, folders);
    skipped = found.skipped;
    list->clear();
    changes->clear();
    // Rows start empty and carry only their index; their texts come from fillRow.
    for (qsizetype i = 0; i < found.backups.size(); ++i) {
        auto* item = new QTreeWidgetItem(list);
        item->setData(TimeColumn, IndexRole, int(i));
    }
    history.start(found);
    // Rows are filled with whatever the entries hold right after start; fillRow skips any row that
    // has no entry yet.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        fillRow(i);
    // Measured once here; the Changes column is the last section and stretches.
    for (const int column : {TimeColumn, FileColumn, VersionColumn})
        list->resizeColumnToContents(column);
    // At least 1 as maximum: a range of 0 to 0 would make QProgressBar show a busy indicator; with
    // no backups the bar is hidden anyway.
    progress->setRange(0, std::max(1, int(found.backups.size())));
    progress->setValue(0);
    progress->setVisible(!found.backups.isEmpty());
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    updateStatus();
    updateButtons();
}

// Decoding does not count as busy: reject simply cancels it.
bool frmHistory::isDecoding() const {
    return history.isRunning();
}

bool frmHistory::isBusy() const {
    // Only a restore in progress keeps the window from closing.
    return restoring;
}

// Makes the given row the only selected one, so compareWithBackup sees just it; an out-of-range
// row changes nothing.
void frmHistory::selectBackup(int row) {
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->clearSelection();
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void frmHistory::fillRow(int index) {
    QTreeWidgetItem* item = list->topLevelItem(index);
    // Rows and entries can differ in number, so a row without an entry keeps its texts.
    if (!item || index >= history.entries().size())
        return;
    const Entry& entry = history.entries()[index];
    item->setText(TimeColumn, timeText(entry.backup.when));
    item->setText(FileColumn, QFileInfo(entry.backup.path).fileName());
    item->setToolTip(FileColumn, QDir::toNativeSeparators(entry.backup.path));
    item->setText(VersionColumn, entry.backup.version);
    item->setText(ChangesColumn, changesText(entry));
    // The tool tip is cleared for every state but Failed, so a row that decodes later keeps no
    // stale error.
    item->setToolTip(ChangesColumn, entry.state == Entry::State::Failed ? entry.error : QString());
}

// Waiting and Failed return early; a Decoded entry with comparedWith below 0 has nothing older,
// otherwise the count is pluralised, e.g. 1 gives "1 setting changed".
QString frmHistory::changesText(const Entry& entry) const {
    switch (entry.state) {
    case Entry::State::Waiting:
        return tr("decoding…");
    case Entry::State::Failed:
        return tr("cannot be read");
    case Entry::State::Decoded:
        break;
    }
    if (entry.comparedWith < 0)
        return tr("the oldest backup");
    return tr("%n setting(s) changed", nullptr, int(entry.changes.size()));
}

// Only a key missing on one side gets a note; every other status gives an empty text, so callers
// show the value itself.
QString frmHistory::statusText(configurationDiff::Status value) const {
    switch (value) {
    case configurationDiff::Status::OnlyLeft:
        return tr("(not in this version)");
    case configurationDiff::Status::OnlyRight:
        return tr("(not in the version before)");
    default:
        return {};
    }
}

// A key with no caption from the tabs, or an empty one, is shown as the key itself.
QString frmHistory::captionOf(const QString& key) const {
    const QString caption = captions.value(key);
    return caption.isEmpty() ? key : caption;
}

// Uses the current item, not the selection, and its stored index rather than its row position; -1
// when there is no current item.
int frmHistory::selectedIndex() const {
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(TimeColumn, IndexRole).toInt() : -1;
}

// Rebuilds the change table for the current backup against the one it was compared with.
void frmHistory::showChanges() {
    changes->clear();
    const int index = selectedIndex();
    if (index < 0 || index >= history.entries().size())
        return;
    const Entry& entry = history.entries()[index];
    for (const backupHistory::Change& change : entry.changes) {
        auto* row = new QTreeWidgetItem(changes);
        row->setText(CaptionColumn, captionOf(change.key));
        row->setText(KeyColumn, change.key);
        // A key only in the newer backup has no before value, so the Before column holds the note;
        // the After column mirrors this for a key only in the older one.
        row->setText(BeforeColumn, change.status == configurationDiff::Status::OnlyRight
                                       ? statusText(change.status)
                                       : change.before);
        row->setText(AfterColumn, change.status == configurationDiff::Status::OnlyLeft
                                      ? statusText(change.status)
                                      : change.after);
        // Values arrive already masked; the tool tip only explains why.
        if (change.secret)
            row->setToolTip(AfterColumn, tr("A secret setting: its values are masked."));
    }
    changes->resizeColumnToContents(CaptionColumn);
    changes->resizeColumnToContents(KeyColumn);
    // A Waiting entry leaves the text empty, so the status keeps what it showed.
    QString text;
    if (entry.state == Entry::State::Failed)
        text = tr("This backup cannot be read: %1").arg(entry.error);
    else if (entry.state == Entry::State::Decoded && entry.comparedWith < 0)
        text = tr("The oldest backup: nothing before it to compare with.");
    else if (entry.state == Entry::State::Decoded && entry.comparedWith >= 0)
        text = tr("Compared with %1.")
                   .arg(QFileInfo(history.entries()[entry.comparedWith].backup.path).fileName());
    changes->setToolTip(text);
    // During a restore the status keeps the write's progress instead.
    if (!text.isEmpty() && !restoring)
        status->setText(text);
}

void frmHistory::updateStatus() {
    // While restoring, the status belongs to the write.
    if (restoring)
        return;
    QString text;
    if (list->topLevelItemCount() == 0) {
        QStringList places;
        // Names every folder searched, both the backup folders and the fleet backups.
        for (const QString& folder : folders.backupFolders + folders.fleetBackups)
            places << QDir::toNativeSeparators(folder);
        text = tr("No backup of %1 was found in: %2").arg(station, places.join(QStringLiteral(", ")));
    } else if (history.isRunning()) {
        text = tr("Decoding the backups…");
    } else {
        text = tr("%n backup(s).", nullptr, list->topLevelItemCount());
    }
    QString all = text;
    if (!skipped.isEmpty()) {
        QStringList lines;
        for (const backupHistory::Skipped& entry : std::as_const(skipped))
            lines << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(entry.path), entry.reason);
        const QString heading =
            tr("%n entry(ies) named like a backup were passed over:", nullptr, int(skipped.size()));
        all += QLatin1Char('\n') + heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
        // A few in the window, however many a folder holds; all of them in the tool tip.
        constexpr int Shown = 3;
        text += QLatin1Char('\n') + heading + QLatin1Char('\n') + lines.mid(0, Shown).join(QLatin1Char('\n'));
        if (lines.size() > Shown)
            text += QStringLiteral("\n…");
    }
    status->setText(text);
    status->setToolTip(all);
}

void frmHistory::updateButtons() {
    // Every action needs a current backup and no restore running; comparing two backups needs at
    // least two in the list.
    const bool chosen = selectedIndex() >= 0;
    withModule->setEnabled(chosen && !restoring);
    withBackup->setEnabled(chosen && !restoring && list->topLevelItemCount() > 1);
    restoreButton->setEnabled(chosen && !restoring);
}

void frmHistory::openCompare(const QString& left, const QString& right) {
    // Shares this window's model and session, and is deleted when closed.
    auto* window = new frmCompare(*model, *owner, tabs, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, left);
    // An empty right path compares the backup with the module itself.
    if (right.isEmpty())
        window->setSource(frmCompare::Right, frmCompare::SourceKind::Module);
    else
        window->setSource(frmCompare::Right, frmCompare::SourceKind::File, right);
    window->open();
    window->compare();
}

bool frmHistory::compareWithModule() {
    const int index = selectedIndex();
    // Needs a current backup and a module to read; refuseWithoutModule ends it otherwise.
    if (index < 0 || loan->refuseWithoutModule(this))
        return false;
    openCompare(history.entries()[index].backup.path, {});
    return true;
}

bool frmHistory::compareWithBackup() {
    QList<int> chosen;
    for (const QTreeWidgetItem* item : list->selectedItems())
        chosen << item->data(TimeColumn, IndexRole).toInt();
    // Ascending indexes: since the list is newest first, chosen[0] is the newer backup and
    // chosen[1] the older.
    std::sort(chosen.begin(), chosen.end());
    if (chosen.size() == 1) {
        // The one before it: what its change list was computed against, or simply the next older.
        const Entry& entry = history.entries()[chosen[0]];
        // E.g. index 2 never compared: before is 3; with only 3 backups that is past the end, so
        // the oldest-backup message is shown.
        const int before = entry.comparedWith >= 0 ? entry.comparedWith : chosen[0] + 1;
        if (before >= history.entries().size()) {
            messages::error(this,
                            tr("This is the oldest backup. Choose two backups to compare (Ctrl+click)."));
            return false;
        }
        // The added one goes second, on the left side of the comparison.
        chosen << before;
    }
    // Three or more selected backups are refused.
    if (chosen.size() != 2) {
        messages::error(this, tr("Choose one backup, or two to compare with each other (Ctrl+click)."));
        return false;
    }
    // The older on the left, as a change reads: from before to after.
    openCompare(history.entries()[chosen[1]].backup.path, history.entries()[chosen[0]].backup.path);
    return true;
}

// Checks the chosen backup, asks once, borrows the link, checks the module's version, then starts
// the write; true means the write started, and its outcome arrives through written or idle.
bool frmHistory::restore() {
    const int index = selectedIndex();
    if (index < 0 || restoring || loan->refuseWithoutModule(this))
        return false;
    // A copy, not a reference into the entries list.
    const Entry entry = history.entries()[index];
    if (entry.state == Entry::State::Failed) {
        messages::error(this, tr("The backup %1 cannot be read, so it cannot be restored: %2")
                                  .arg(QDir::toNativeSeparators(entry.backup.path), entry.error));
        return false;
    }
    if (entry.state == Entry::State::Waiting) {
        messages::information(
            this, windowTitle(),
            tr("The backup is still being decoded. Restore it once its changes are shown."));
        return false;
    }
    if (messages::question(
            this, tr("Restore a backup"),
            tr("Write the backup of %1 (%2) back into the module %3?\nWhat the module holds now "
               "is kept as a backup first; then the backup is written and read back.")
                .arg(timeText(entry.backup.when), QFileInfo(entry.backup.path).fileName(), station)) !=
        QMessageBox::Yes)
        return false;
    // Without the link lent to writer, nothing is written.
    if (!loan->borrow(this))
        return false;
    // Set before the write: it blocks a second restore, closing the window and status updates
    // until the outcome arrives.
    restoring = true;
    restoredFrom = entry.backup.path;
    restoredVersion = entry.backup.version;
    restoredValues.clear();
    // The values of every section but "version", kept for moduleNowHolds after a verified write.
    for (const configtext::Section& section : history.sectionsOf(index))
        if (section.key != QLatin1String("version"))
            restoredValues.insert(section.key, section.values);
    updateButtons();
    // The module's version now: an image of another version would be read by the module as
    // another layout.
    if (writer.test() != 0) {
        restoring = false;
        loan->giveBack();
        status->setText(tr("The module did not answer; nothing was written."));
        updateButtons();
        return false;
    }
    // Compared with the module's EEPROM version as the session now reports it.
    if (writer.module().eeprom != entry.backup.version) {
        restoring = false;
        loan->giveBack();
        messages::error(this,
                        tr("The backup holds EEPROM version %1, the module has version %2: written as it is, "
                           "the module would read it wrongly. Nothing was written. Open the backup in the "
                           "editor and convert it to %2 to restore its settings.")
                            .arg(entry.backup.version, writer.module().eeprom));
        updateButtons();
        return false;
    }
    // A write that does not start undoes the borrow at once; one that starts reports through the
    // connections in connectWriter.
    if (!writer.writeImageFile(entry.backup.path)) {
        restoring = false;
        loan->giveBack();
        updateButtons();
        return false;
    }
    return true;
}

// Ends a restore: frees the link, builds the message for the outcome, reloads the list and shows
// the message once the session is done.
void frmHistory::showRestored(const WriteOutcome& outcome) {
    restoring = false;
    loan->giveBack();
    const QString from = QFileInfo(restoredFrom).fileName();
    const QString kept = outcome.backupPath.isEmpty()
                             ? tr("No backup of what the module held before was kept.")
                             : tr("What the module held before is kept in %1.")
                                   .arg(QDir::toNativeSeparators(outcome.backupPath));
    QString text;
    switch (outcome.kind) {
    case WriteOutcome::Kind::Verified:
        // The editor's changes count against what the module holds now, as after its own write.
        model->moduleNowHolds(restoredVersion, restoredValues);
        text = tr("The module holds the backup %1 again: written and read back equal.").arg(from);
        break;
    case WriteOutcome::Kind::NotVerified:
        text = tr("The backup %1 was written, but the module did not send it back, so the write is not "
                  "checked. Compare the backup with the module to check it.")
                   .arg(from);
        break;
    case WriteOutcome::Kind::Differs:
        text = tr("The backup %1 was written, but the module holds a different image (%n byte(s) differ). "
                  "Write it again, or check the module.",
                  nullptr, outcome.differingBytes)
                   .arg(from);
        break;
    case WriteOutcome::Kind::NotWritten:
        // A write that stopped part-way is told apart from one that wrote nothing.
        text =
            outcome.partialImage
                ? tr("Writing the backup %1 stopped part-way: the module may hold a partial image. Restore "
                     "again before using the module.")
                      .arg(from)
                : tr("The backup %1 was not written: the module still holds its present configuration.")
                      .arg(from);
        break;
    }
    // Every outcome ends with where the earlier configuration was kept, or that it was not.
    text += QLatin1Char('\n') + kept;
    status->setText(text);
    // The backup of what the module held is new in the list.
    reload();
    // Shown once the session has ended its step: no modal box inside the write.
    const bool verified = outcome.kind == WriteOutcome::Kind::Verified;
    // The copy of outcome is emitted through restored only after the message box has been shown.
    QMetaObject::invokeMethod(
        this,
        [this, text, verified, outcome] {
            if (verified)
                messages::information(this, tr("Restore a backup"), text);
            else
                messages::error(this, text);
            emit restored(outcome);
        },
        Qt::QueuedConnection);
}

void frmHistory::reject() {
    // Closing is refused while a restore runs; the user must wait for the module's answer.
    if (isBusy()) {
        messages::information(this, windowTitle(), tr("Wait until the module has answered, then close."));
        return;
    }
    // Decoding stops and the placement is saved before the dialog closes.
    history.cancel();
    windowplacement::save(*this, PlacementName);
    QDialog::reject();
}
