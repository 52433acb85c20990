/*
 * The fleet window: a filtered, sortable table of the inventory's modules, a tree of planned
 * changes, and buttons that run status, backup, dry run or apply on the selected rows. start()
 * packs the selection into a Job shared with one worker std::thread. run() checks the plans, then
 * works the modules side by side and posts each finished report back to the GUI thread by a queued
 * call. A 40 ms single-shot timer batches reports into the table. jobFinished joins the thread,
 * marks rows never started, and after a dry run asks before starting Apply on the rows with
 * planned changes.
 */
#include "fleet/frmFleet.h"

#include "configurationDiff.h"
#include "editor/frmProject.h"
#include "fleet/fleetPasswords.h"
#include "fleet/fleetTable.h"
#include "fleetRun.h"
#include "messages.h"
#include "planCheck.h"
#include "privateFile.h"
#include "windowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

// Name under which windowplacement saves and restores this window's geometry.
const QString frmFleet::PlacementName = QStringLiteral("fleet");
// QSettings key that keeps the chosen backup folder between sessions.
const QString frmFleet::BackupFolderKey = QStringLiteral("/telvor/fleet/backupFolder");

namespace {
// How long reports gather before they go into the table as one change.
constexpr int ShowEveryMs = 40;
// Niceness asked for the worker thread.
constexpr int WorkerNiceness = 5;
} // namespace

// One piece of work: what the worker thread reads and writes. The window keeps it until the
// thread has ended; the reports go back to the window as copies.
struct frmFleet::Job {
    // The action decides the report text, the status line and what run() does per module.
    Action action = Action::Status;
    QList<InventoryModule> modules;
    // rows, modules and reports are parallel lists: index i of each belongs to the same module.
    QList<int> rows; // the table row of each module
    Inventory inventory;
    fleet::WorkOptions options;
    // A copy taken at start, so the worker never reads the window's map.
    QHash<QString, QString> passwords;
    // Replaced by the spin box value in start(); this is only the value before that.
    int jobs = 8;
    // Written by the GUI thread and read by the worker's tasks, hence atomic.
    std::atomic_bool cancelled{false};
    bool refused = false; // the plans could not be used: nothing started
    // Created only for Apply and DryRun. It stays null for Status and Backup, whose branches never
    // dereference it.
    std::unique_ptr<fleet::ApplyState> state;
    // Sized to the modules before the thread starts, so each task writes only its own slot and
    // never resizes the list.
    QList<fleet::ModuleReport> reports;
};

// The backup folder comes from QSettings and may be empty until the user chooses one.
frmFleet::frmFleet(const Inventory& loaded, QWidget* parent)
    : QDialog(parent, Qt::Window), inventory(loaded),
      backupFolder(QSettings().value(BackupFolderKey).toString()) {
    setObjectName(QStringLiteral("frmFleet"));
    // The widgets and model must exist before setModules fills the table and retranslate builds
    // the tag list. The columns are fitted only once the rows hold their text.
    buildWindow();
    model->setModules(inventory.modules);
    refreshBackupAges();
    retranslate();
    fitColumns();
    updateControls();
    windowplacement::restore(*this, PlacementName, QSize(1000, 640));
}

frmFleet::~frmFleet() {
    // Normally the work has ended before the window goes (reject() waits for it); when the program
    // ends meanwhile, the modules in flight still finish before the window they report to is gone.
    if (job)
        job->cancelled = true;
    // Blocks until run() returns; after a cancel, only the modules in flight remain.
    if (worker.joinable())
        worker.join();
}

void frmFleet::buildWindow() {
    // Reports are put in the table a few at a time: 200 modules answering within a second would
    // otherwise re-sort the view 200 times.
    showTimer = new QTimer(this);
    // Started by the first report of a batch. It fires once 40 ms later, and everything gathered
    // until then goes in together.
    showTimer->setSingleShot(true);
    showTimer->setInterval(ShowEveryMs);
    connect(showTimer, &QTimer::timeout, this, &frmFleet::showFinished);
    model = new FleetTableModel(this);
    filter = new FleetFilter(this);
    filter->setSourceModel(model);
    // Sorting uses SortRole, so backup ages sort as numbers rather than as text.
    filter->setSortRole(FleetTableModel::SortRole);
    filter->setSortCaseSensitivity(Qt::CaseInsensitive);

    inventoryLabel = new QLabel(this);
    inventoryLabel->setTextFormat(Qt::PlainText);
    tagLabel = new QLabel(this);
    tagChoice = new QComboBox(this);
    tagChoice->setObjectName(QStringLiteral("tagChoice"));
    tagLabel->setBuddy(tagChoice);
    filterLabel = new QLabel(this);
    filterText = new QLineEdit(this);
    filterText->setObjectName(QStringLiteral("filterText"));
    filterText->setClearButtonEnabled(true);
    filterLabel->setBuddy(filterText);

    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("fleetTable"));
    // The view shows the proxy, so its indexes are proxy rows. selectedRows and selectRows map
    // them to and from source rows.
    tableView->setModel(filter);
    tableView->setSortingEnabled(true);
    tableView->sortByColumn(FleetTableModel::NameColumn, Qt::AscendingOrder);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setAlternatingRowColors(true);
    tableView->setWordWrap(false);
    tableView->verticalHeader()->hide();
    // Row height is one text line plus 6 pixels for every row.
    tableView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    tableView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    changesLabel = new QLabel(this);
    changeTree = new QTreeWidget(this);
    changeTree->setObjectName(QStringLiteral("plannedChanges"));
    changeTree->setColumnCount(4);
    changeTree->setUniformRowHeights(true);
    changeTree->setRootIsDecorated(true);
    changeTree->header()->setDefaultSectionSize(fontMetrics().averageCharWidth() * 24);
    changesLabel->setBuddy(changeTree);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(changesLabel);
    lowerLayout->addWidget(changeTree);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tableView);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    selectionLabel = new QLabel(this);
    selectionLabel->setObjectName(QStringLiteral("selection"));
    statusButton = new QPushButton(this);
    statusButton->setObjectName(QStringLiteral("btnStatus"));
    backupButton = new QPushButton(this);
    backupButton->setObjectName(QStringLiteral("btnBackup"));
    applyButton = new QPushButton(this);
    applyButton->setObjectName(QStringLiteral("btnApply"));
    openButton = new QPushButton(this);
    openButton->setObjectName(QStringLiteral("btnOpen"));
    historyButton = new QPushButton(this);
    historyButton->setObjectName(QStringLiteral("btnHistory"));
    folderButton = new QPushButton(this);
    folderButton->setObjectName(QStringLiteral("btnBackupFolder"));
    folderLabel = new QLabel(this);
    folderLabel->setTextFormat(Qt::PlainText);
    jobsLabel = new QLabel(this);
    jobsChoice = new QSpinBox(this);
    jobsChoice->setObjectName(QStringLiteral("jobs"));
    jobsChoice->setRange(1, 64);
    jobsChoice->setValue(8);
    jobsLabel->setBuddy(jobsChoice);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 1);
    progress->setValue(0);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    activityLabel = new QLabel(this);
    activityLabel->setObjectName(QStringLiteral("activity"));
    activityLabel->setTextFormat(Qt::PlainText);
    for (QPushButton* button : {statusButton, backupButton, applyButton, openButton, historyButton,
                                folderButton, cancelButton, closeButton})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(inventoryLabel, 1);
    top->addWidget(tagLabel);
    top->addWidget(tagChoice);
    top->addWidget(filterLabel);
    top->addWidget(filterText, 1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(selectionLabel, 1);
    actions->addWidget(statusButton);
    actions->addWidget(backupButton);
    actions->addWidget(applyButton);
    actions->addWidget(openButton);
    actions->addWidget(historyButton);
    actions->addSpacing(12);
    actions->addWidget(jobsLabel);
    actions->addWidget(jobsChoice);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderButton);
    folderRow->addWidget(folderLabel, 1);

    auto* work = new QHBoxLayout;
    work->addWidget(progress, 1);
    work->addWidget(activityLabel, 1);
    work->addWidget(cancelButton);
    work->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(actions);
    layout->addLayout(folderRow);
    layout->addLayout(work);

    setTabOrder(tagChoice, filterText);
    setTabOrder(filterText, tableView);
    setTabOrder(tableView, changeTree);
    setTabOrder(changeTree, statusButton);
    setTabOrder(statusButton, backupButton);
    setTabOrder(backupButton, applyButton);
    setTabOrder(applyButton, openButton);
    setTabOrder(openButton, historyButton);
    setTabOrder(historyButton, jobsChoice);
    setTabOrder(jobsChoice, folderButton);
    setTabOrder(folderButton, cancelButton);
    setTabOrder(cancelButton, closeButton);

    connect(tagChoice, &QComboBox::currentIndexChanged, this,
            [this] { filter->setTag(tagChoice->currentData().toString()); });
    connect(filterText, &QLineEdit::textChanged, filter, &FleetFilter::setText);
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmFleet::updateControls);
    // The selection label counts the rows the filter shows, so it must follow rows appearing and
    // disappearing.
    connect(filter, &QAbstractItemModel::rowsInserted, this, &frmFleet::updateControls);
    connect(filter, &QAbstractItemModel::rowsRemoved, this, &frmFleet::updateControls);
    connect(filter, &QAbstractItemModel::modelReset, this, &frmFleet::updateControls);
    connect(tableView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click makes that row the only selection, so open() acts on it alone.
        selectRows({filter->mapToSource(index).row()});
        open();
    });
    connect(statusButton, &QPushButton::clicked, this, &frmFleet::status);
    connect(backupButton, &QPushButton::clicked, this, &frmFleet::backup);
    connect(applyButton, &QPushButton::clicked, this, &frmFleet::apply);
    connect(openButton, &QPushButton::clicked, this, &frmFleet::open);
    connect(historyButton, &QPushButton::clicked, this, &frmFleet::requestHistory);
    connect(folderButton, &QPushButton::clicked, this, &frmFleet::chooseBackupFolder);
    connect(cancelButton, &QPushButton::clicked, this, &frmFleet::cancel);
    // Close goes through reject() so that the busy check also applies to it.
    connect(closeButton, &QPushButton::clicked, this, &frmFleet::reject);
}

void frmFleet::retranslate() {
    // Also called on a language change, so every visible text is set here and not in buildWindow.
    setWindowTitle(tr("Fleet – %1").arg(QFileInfo(inventory.path).fileName()));
    inventoryLabel->setText(tr("Inventory: %1 (%n module(s))", "", int(inventory.modules.size()))
                                .arg(QDir::toNativeSeparators(inventory.path)));
    tagLabel->setText(tr("&Tag:"));
    filterLabel->setText(tr("Fi&lter:"));
    filterText->setPlaceholderText(tr("name, address, model or result"));
    changesLabel->setText(tr("&Planned changes (dry run of Apply):"));
    changeTree->setHeaderLabels({tr("Module / setting"), tr("Key"), tr("In the module"), tr("Planned")});
    statusButton->setText(tr("&Status"));
    backupButton->setText(tr("&Back up"));
    applyButton->setText(tr("&Apply…"));
    openButton->setText(tr("&Open"));
    historyButton->setText(tr("&History…"));
    folderButton->setText(tr("Backup fol&der…"));
    folderLabel->setText(backupFolder.isEmpty() ? tr("No backup folder chosen yet.")
                                                : QDir::toNativeSeparators(backupFolder));
    jobsLabel->setText(tr("&Modules at once:"));
    cancelButton->setText(tr("&Cancel"));
    closeButton->setText(tr("Clos&e"));

    // Keeps the chosen tag across the rebuild. findData gives -1 for a tag no longer present,
    // which std::max turns into "All tags".
    const QString current = tagChoice->currentData().toString();
    QStringList tags;
    for (const InventoryModule& module : inventory.modules)
        for (const QString& tag : module.tags)
            if (!tags.contains(tag))
                tags << tag;
    tags.sort(Qt::CaseInsensitive);
    // Keeps clear() and addItem() from emitting currentIndexChanged and changing the filter while
    // the list is half built.
    const QSignalBlocker quiet(tagChoice);
    tagChoice->clear();
    tagChoice->addItem(tr("All tags"), QString());
    for (const QString& tag : tags)
        tagChoice->addItem(tag, tag);
    tagChoice->setCurrentIndex(std::max(0, tagChoice->findData(current)));

    tagChoice->setAccessibleName(tr("Tag"));
    filterText->setAccessibleName(tr("Filter"));
    tableView->setAccessibleName(tr("Modules"));
    changeTree->setAccessibleName(tr("Planned changes"));
    jobsChoice->setAccessibleName(tr("Modules at once"));
    progress->setAccessibleName(tr("Progress"));
    statusButton->setToolTip(tr("Read the status of the selected modules"));
    backupButton->setToolTip(tr("Save the image and the text of the selected modules in the backup folder"));
    applyButton->setToolTip(tr("Show what the plan changes in the selected modules, then write it"));
    openButton->setToolTip(tr("Open the editor on the selected module"));
    historyButton->setToolTip(tr("The backups of the selected module, to compare or restore"));
    updateControls();
}

void frmFleet::changeEvent(QEvent* event) {
    // A language change can arrive before buildWindow has created the model and widgets.
    if (event->type() == QEvent::LanguageChange && model)
        retranslate();
    QDialog::changeEvent(event);
}

QList<int> frmFleet::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : tableView->selectionModel()->selectedRows())
        rows << filter->mapToSource(index).row();
    // Ascending source rows, whatever order the view is sorted in. The dry run and planned rows
    // rely on inventory order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmFleet::selectRows(const QList<int>& rows) {
    QItemSelection selection;
    for (const int row : rows) {
        const QModelIndex index = filter->mapFromSource(model->index(row, 0));
        // A row that the filter hides has no proxy index and is left out of the selection.
        if (index.isValid())
            selection.select(index, index);
    }
    tableView->selectionModel()->select(selection,
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Each column as wide as its values (its heading may be cut short: the tool tip has it whole),
// within reason, so that the result, the last column, stays in sight at 1024 pixels.
void frmFleet::fitColumns() {
    // For example, with an average character width of 7 pixels a heading counts for at most 98
    // pixels, and a column grows to at most 210. The result column is left out and stretches over
    // the rest.
    const int headingAtMost = fontMetrics().averageCharWidth() * 14;
    const int widest = fontMetrics().averageCharWidth() * 30;
    const QAbstractItemView& view = *tableView; // where the size hint is public
    for (int column = 0; column < FleetTableModel::ResultColumn; ++column) {
        const int heading = std::min(headingAtMost, tableView->horizontalHeader()->sectionSizeHint(column));
        tableView->setColumnWidth(column,
                                  std::min(widest, std::max(heading, view.sizeHintForColumn(column))));
    }
}

void frmFleet::updateControls() {
    // Signal handlers and retranslate can call this before buildWindow has created the label.
    if (!selectionLabel)
        return;
    const qsizetype selected = selectedRows().size();
    selectionLabel->setText(tr("%1 of %n module(s) selected", "", int(filter->rowCount())).arg(selected));
    const bool idle = !isBusy();
    for (QPushButton* button : {statusButton, backupButton, applyButton})
        button->setEnabled(idle && selected > 0);
    openButton->setEnabled(idle && selected == 1);
    historyButton->setEnabled(idle && selected == 1);
    folderButton->setEnabled(idle);
    jobsChoice->setEnabled(idle);
    // Once cancel has been asked for, the button stays disabled until the job ends.
    cancelButton->setEnabled(isBusy() && !job->cancelled);
}

void frmFleet::status() {
    start(Action::Status, selectedRows());
}

void frmFleet::backup() {
    if (!ensureBackupFolder())
        return;
    start(Action::Backup, selectedRows());
}

void frmFleet::apply() {
    // Apply starts as a dry run. Only confirmApply, after the user agrees, starts the real Apply.
    start(Action::DryRun, selectedRows());
}

void frmFleet::open() {
    const QList<int> rows = selectedRows();
    if (rows.size() != 1 || isBusy())
        return;
    const InventoryModule& module = model->modules()[rows.first()];
    // Opening needs the module's password first; if the user cancels, nothing is opened.
    const QStringList missing = fleetpasswords::complete(this, {module}, passwords);
    if (!missing.isEmpty())
        return;
    // Only a TCP module gets a password; any other module gets an empty string.
    emit editorRequested(module, module.tcp ? passwords.value(module.passwordEnv) : QString());
}

void frmFleet::requestHistory() {
    const QList<int> rows = selectedRows();
    if (rows.size() != 1 || isBusy())
        return;
    const InventoryModule& module = model->modules()[rows.first()];
    if (!fleetpasswords::complete(this, {module}, passwords).isEmpty())
        return;
    // Where this module's backups are: the fleet's backup folder, the backups that Apply keeps
    // beside the inventory's state file, and those of Telvor's own writes.
    backupHistory::Folders folders;
    // The folders beside the inventory and in the current directory. removeDuplicates keeps one
    // when they are the same.
    folders.backupFolders << backupHistory::backupFolderOf(QFileInfo(inventory.path).absolutePath())
                          << backupHistory::backupFolderOf(QDir::currentPath());
    folders.backupFolders.removeDuplicates();
    if (!backupFolder.isEmpty())
        folders.fleetBackups << backupFolder;
    emit historyRequested(module, module.tcp ? passwords.value(module.passwordEnv) : QString(), folders);
}

bool frmFleet::ensureBackupFolder() {
    // Asks for a folder when none is set or the saved one is no longer a directory. True only if a
    // usable folder results.
    if (!backupFolder.isEmpty() && QFileInfo(backupFolder).isDir())
        return true;
    chooseBackupFolder();
    return !backupFolder.isEmpty() && QFileInfo(backupFolder).isDir();
}

void frmFleet::chooseBackupFolder() {
    const std::optional<QString> chosen = messages::askExistingFolder(
        this, tr("Backup folder of the fleet"),
        backupFolder.isEmpty() ? QFileInfo(inventory.path).absolutePath() : backupFolder);
    if (!chosen)
        return;
    QString error;
    // A chosen path that does not exist yet is created. If that fails, the previous folder stays
    // in use.
    if (!QFileInfo(*chosen).isDir() && !privatefile::makeFolder(*chosen, error)) {
        messages::error(this, tr("The backup folder cannot be used."), error);
        return;
    }
    backupFolder = *chosen;
    QSettings().setValue(BackupFolderKey, backupFolder);
    folderLabel->setText(QDir::toNativeSeparators(backupFolder));
    // Ages are recomputed because they depend on which folder holds the backups.
    refreshBackupAges();
}

void frmFleet::refreshBackupAges() {
    for (int row = 0; row < model->rowCount(); ++row)
        model->setBackupAge(row, fleet::backupAge(backupFolder, model->modules()[row].name));
}

// Returns false, with nothing started, when busy, when nothing is selected, when the plans or
// state file are refused, or when every module lacks its password.
bool frmFleet::start(Action action, const QList<int>& rows) {
    if (isBusy() || rows.isEmpty())
        return false;
    // Shared with the worker thread, so the Job lives until both the window and the thread have
    // let go of it.
    auto work = std::make_shared<Job>();
    work->action = action;
    work->rows = rows;
    for (const int row : rows)
        work->modules << model->modules()[row];
    work->inventory = inventory;
    work->options.inventoryPath = inventory.path;
    work->options.backupDir = backupFolder;
    work->options.timing = timing;
    work->options.dryRun = action == Action::DryRun;
    work->jobs = jobsChoice->value();
    work->reports = QList<fleet::ModuleReport>(rows.size());

    QString error;
    if (action == Action::Apply || action == Action::DryRun) {
        // Apply and DryRun are refused as a whole when refuseSharedSerialDevices fails for the
        // selected modules.
        if (!refuseSharedSerialDevices(inventory, work->modules, error)) {
            messages::error(this, tr("The selected modules cannot be written."), error);
            return false;
        }
        QStringList untemplated;
        for (const InventoryModule& module : work->modules)
            if (module.templatePath.isEmpty())
                untemplated << module.name;
        if (!untemplated.isEmpty()) {
            messages::error(this, tr("These modules have no template, so there is nothing to apply: %1. Give "
                                     "template in the module or in [defaults] of the inventory.")
                                      .arg(untemplated.join(QStringLiteral(", "))));
            return false;
        }
    }
    if (action == Action::Apply || action == Action::DryRun) {
        // A dry run records nothing; it only needs the state's folder to exist as an object.
        const QString statePath = inventory.path + QStringLiteral(".state");
        // The state file is refused outright when it is a symbolic link, so nothing is written
        // through it.
        if (QFileInfo(statePath).isSymLink()) {
            messages::error(this, tr("The state file %1 is a symbolic link; it is not written through.")
                                      .arg(QDir::toNativeSeparators(statePath)));
            return false;
        }
        work->state = std::make_unique<fleet::ApplyState>(statePath, inventory.path);
    }
    // May show password dialogs. Answers stay in the window's map, so later jobs on the same
    // modules do not ask again.
    const QStringList missing = fleetpasswords::complete(this, work->modules, passwords);
    work->passwords = passwords;

    // Modules whose password the user did not give are not worked on: they would only be refused.
    QList<int> without;
    // Walks backwards so that removeAt does not shift indices still to be visited, keeping the
    // three parallel lists aligned. For example, with modules 0..2 and module 1 lacking its
    // password, index 1 goes from all three.
    for (qsizetype i = work->modules.size() - 1; i >= 0; --i)
        if (work->modules[i].tcp && missing.contains(work->modules[i].passwordEnv)) {
            without << work->rows[i];
            work->modules.removeAt(i);
            work->rows.removeAt(i);
            work->reports.removeAt(i);
        }
    // These rows get a failed report at once instead of waiting for the worker.
    for (const int row : without) {
        fleet::ModuleReport report;
        report.error = tr("no password: set the environment variable %1 or enter its password")
                           .arg(model->modules()[row].passwordEnv);
        model->setReport(row, report, tr("failed: %1").arg(report.error));
    }
    if (work->modules.isEmpty())
        return false;

    // Only a dry run starts a new plan. Apply keeps the tree and the planned rows it was started
    // with.
    if (action == Action::DryRun) {
        changeTree->clear();
        planned.clear();
    }
    model->setWaiting(work->rows);
    // Counters read by showFinished for the progress bar and by jobFinished for the summary.
    done = 0;
    failed = 0;
    progress->setRange(0, int(work->modules.size()));
    progress->setValue(0);
    // Indexed by int(action), so this list has to stay in the order of Action's enumerators.
    const QStringList doing{tr("Reading the status"), tr("Backing up"), tr("Comparing with the plan"),
                            tr("Writing the plan")};
    activityLabel->setText(tr("%1 of %n module(s)…", "", int(work->modules.size())).arg(doing[int(action)]));
    // job is set before updateControls so the buttons disable. The thread starts last, once
    // everything it reads is in place.
    job = work;
    updateControls();
    // std::thread stores its own copy of the shared_ptr, which keeps the Job alive on the worker
    // side.
    worker = std::thread(&frmFleet::run, this, work);
    return true;
}

// On the worker thread: the plans checked once (as runoctl fleet does before any command), then
// each module's work side by side. Nothing
// here touches a widget; the window hears of each module by a queued call.
void frmFleet::run(frmFleet* window, const std::shared_ptr<Job>& work) {
    // Below the GUI thread: the pool's threads and the ostrel processes they start inherit this
    // thread's niceness, so on a machine with few cores the window still gets its turn.
    ::setpriority(PRIO_PROCESS, pid_t(::gettid()), WorkerNiceness);
    QString error;
    // When the plans fail, no module is started. jobFinished runs before the message box, so the
    // table already shows every row as not started.
    if (!plancheck::checkPlans(work->inventory, work->modules, work->jobs, error)) {
        work->refused = true;
        QMetaObject::invokeMethod(
            window,
            [window, error] {
                window->jobFinished();
                messages::error(window, tr("The inventory's plans cannot be used."), error);
            },
            Qt::QueuedConnection);
        return;
    }
    const fleet::ModuleWork moduleWork(work->options, work->passwords);
    SideBySideControl control;
    // The tasks read the same atomic that cancel() sets.
    control.cancelled = &work->cancelled;
    // Runs on a pool thread. The row and a copy of the report travel in the queued lambda, so the
    // GUI thread never reads work->reports while other tasks write them.
    control.finished = [window, work](qsizetype i, bool) {
        QMetaObject::invokeMethod(
            window,
            [window, row = work->rows[i], report = work->reports[i]] { window->moduleFinished(row, report); },
            Qt::QueuedConnection);
    };
    runSideBySide(
        work->modules, work->jobs,
        [&](qsizetype i) {
            const InventoryModule& module = work->modules[i];
            fleet::ModuleReport& report = work->reports[i];
            switch (work->action) {
            case Action::Status:
                return moduleWork.status(module, report);
            case Action::Backup:
                return moduleWork.backup(module, report);
            case Action::DryRun:
            case Action::Apply:
                // Dry run and apply share one path; options.dryRun, set in start(), tells them
                // apart.
                return moduleWork.apply(module, report, *work->state);
            }
            return false;
        },
        control);
    // Queued like the module reports; jobFinished then joins this thread as it returns.
    QMetaObject::invokeMethod(
        window, [window] { window->jobFinished(); }, Qt::QueuedConnection);
}

void frmFleet::moduleFinished(int row, const fleet::ModuleReport& report) {
    // A report arriving after the job has been cleared is ignored.
    if (!job)
        return;
    // The condition picks which counter to increment: done for a good report, failed otherwise.
    ++(report.ok ? done : failed);
    finishedRows << FleetTableModel::RowReport{row, report, resultText(job->action, report)};
    // Only the first report of a batch starts the timer; later ones join the pending batch.
    if (!showTimer->isActive())
        showTimer->start();
}

void frmFleet::showFinished() {
    // Also called directly by jobFinished to flush what is pending. Stopping the timer keeps it
    // from firing on an empty batch afterwards.
    showTimer->stop();
    if (finishedRows.isEmpty())
        return;
    // Takes the pending list and leaves it empty for the next batch.
    const QList<FleetTableModel::RowReport> shown = std::exchange(finishedRows, {});
    progress->setValue(done + failed);
    model->setReports(shown);
    // In a dry run, only successful reports with changes become planned rows in the tree.
    if (job && job->action == Action::DryRun)
        for (const FleetTableModel::RowReport& each : shown)
            if (each.report.ok && !each.report.changes.isEmpty()) {
                planned << each.row;
                showChanges(each.row, each.report);
            }
}

QString frmFleet::resultText(Action action, const fleet::ModuleReport& report) const {
    if (!report.ok)
        return tr("failed: %1").arg(report.error);
    QString text;
    switch (action) {
    case Action::Status:
        text = !report.matches   ? tr("status read")
               : *report.matches ? tr("status read; holds its plan")
                                 : tr("status read; differs from its plan");
        break;
    case Action::Backup: {
        // The library's words: "new", "changed" or "unchanged", perhaps with ", image only (why)".
        const QString word = report.result.section(QStringLiteral(", "), 0, 0);
        const QString more = report.result.section(QStringLiteral(", "), 1);
        if (word == QLatin1String("new"))
            text = tr("backed up (first backup)");
        else if (word == QLatin1String("changed"))
            text = tr("backed up (the image changed)");
        else if (word == QLatin1String("unchanged"))
            text = tr("backed up (unchanged since the last backup)");
        else
            text = tr("backed up (%1)").arg(word);
        if (!more.isEmpty())
            text += QStringLiteral("; ") + more;
        break;
    }
    case Action::DryRun:
        text = report.changes.isEmpty() ? tr("up to date")
                                        : tr("would change %n setting(s)", "", int(report.changes.size()));
        break;
    case Action::Apply:
        // written is optional; no write means the module already held its plan.
        text = report.written ? report.written->describe() : tr("up to date");
        break;
    }
    // Any conversion note is added to the text of every action.
    if (!report.conversion.isEmpty())
        text += QStringLiteral("; ") + report.conversion;
    return text;
}

// The words the editor shows for a setting: its tab and the caption around its field, taken
// from an editor form built once (hidden) and kept as text.
QString frmFleet::settingCaption(const QString& key) {
    // Built on first use only, since constructing the editor form is costly; later calls read the
    // cached map. A key with no caption is shown as the key itself.
    if (captions.isEmpty()) {
        const frmProject form; // NOLINT: built only for its captions
        for (const CompareTab& tab : form.formIndex().compareLayout())
            for (const CompareField& field : tab.fields)
                captions.insert(field.key, tab.caption + QStringLiteral(" > ") + field.caption);
    }
    return captions.value(key, key);
}

void frmFleet::showChanges(int row, const fleet::ModuleReport& report) {
    // In inventory order, whichever module answered first.
    int before = 0;
    while (before < changeTree->topLevelItemCount() &&
           changeTree->topLevelItem(before)->data(0, Qt::UserRole).toInt() < row)
        ++before;
    auto* module = new QTreeWidgetItem;
    changeTree->insertTopLevelItem(before, module);
    module->setData(0, Qt::UserRole, row);
    module->setText(0, model->modules()[row].name);
    module->setText(3, tr("%n setting(s)", "", int(report.changes.size())));
    for (const configurationDiff::Row& change : report.changes) {
        // Secret keys show masked values in both columns.
        const bool secret = configurationDiff::isSecret(change.key);
        const auto shown = [secret](const QStringList& values) {
            return secret ? configurationDiff::masked(values) : values.join(QStringLiteral(", "));
        };
        auto* setting = new QTreeWidgetItem(module);
        setting->setText(0, settingCaption(change.key));
        setting->setText(1, change.key);
        // "In the module" shows the right side and "Planned" the left. OnlyLeft means the key
        // exists only in the plan, so the module shows "(none)".
        setting->setText(2, change.status == configurationDiff::Status::OnlyLeft ? tr("(none)")
                                                                                 : shown(change.right));
        setting->setText(3, shown(change.left));
    }
}

void frmFleet::jobFinished() {
    // Joined first, so the thread has ended before its Job is released.
    if (worker.joinable())
        worker.join();
    showFinished();
    // From here on job is null, so updateControls and a new start() from confirmApply see the
    // window as idle.
    const std::shared_ptr<Job> ended = std::move(job);
    job.reset();
    if (!ended)
        return;
    // Rows still waiting never got a report: either the plans were refused or the job was
    // cancelled.
    model->markNotStarted(ended->refused ? tr("not started: the inventory's plans cannot be used")
                                         : tr("not started (cancelled)"));
    // Status and backup runs can change the backup folder's contents, so the ages are read again.
    if (ended->action == Action::Backup || ended->action == Action::Status)
        refreshBackupAges();
    const QString summary = tr("%1 done, %2 failed").arg(done).arg(failed);
    activityLabel->setText(ended->cancelled ? tr("Cancelled after the modules in flight: %1").arg(summary)
                                            : summary);
    fitColumns();
    updateControls();
    emit workFinished(ended->action);
    // Set by reject() during the run. The window closes instead of asking to confirm an apply.
    if (closeWhenDone) {
        closeWhenDone = false;
        windowplacement::save(*this, PlacementName);
        QDialog::reject();
        return;
    }
    // The confirmation follows only a dry run that was neither cancelled nor refused.
    if (ended->action == Action::DryRun && !ended->cancelled && !ended->refused)
        confirmApply();
}

void frmFleet::confirmApply() {
    if (planned.isEmpty()) {
        messages::information(this, windowTitle(),
                              tr("No module needs a change: every module that answered holds its plan."));
        return;
    }
    // Reports arrive in finishing order; sorting gives inventory order for the Apply run.
    std::sort(planned.begin(), planned.end());
    changeTree->expandAll();
    changeTree->resizeColumnToContents(0);
    if (messages::question(this, windowTitle(),
                           tr("Write the planned changes into %n module(s)? Each is backed up first "
                              "and read back after the write.",
                              "", int(planned.size()))) != QMessageBox::Yes) {
        for (const int row : planned) {
            // Every planned row got a successful report in showFinished, so the report is there to
            // copy. The result text is only prefixed.
            fleet::ModuleReport report = *model->report(row);
            model->setReport(row, report, tr("not written (declined); %1").arg(model->result(row)));
        }
        return;
    }
    // The Apply job re-checks state and passwords in start(). Passwords already known are not
    // asked again.
    start(Action::Apply, planned);
}

void frmFleet::cancel() {
    if (!job)
        return;
    // Tasks not yet started are skipped; modules in flight still finish and report.
    job->cancelled = true;
    activityLabel->setText(tr("Cancelling: the modules in flight finish…"));
    updateControls();
}

void frmFleet::reject() {
    if (isBusy()) {
        // A second close while waiting to close is ignored, so the question is asked only once.
        if (closeWhenDone)
            return;
        if (messages::question(this, windowTitle(),
                               tr("Modules are being worked on. Stop after the modules in flight and "
                                  "close the window?")) != QMessageBox::Yes)
            return;
        // jobFinished closes the window once the modules in flight have ended.
        closeWhenDone = true;
        cancel();
        return;
    }
    windowplacement::save(*this, PlacementName);
    QDialog::reject();
}
