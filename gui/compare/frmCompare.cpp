/*
 * Runs the compare window. Each of two sides reads a configuration from the form, the module or a
 * file and decodes it into sections, and the two section lists are diffed into rows, shown as one
 * checkable table per tab. Files and the form go through each side's CanonicalForm, whose finished
 * signal reaches sideDone; the module is read once through writer after borrowing the link from
 * loan, and its decoded signal reaches moduleDecoded. moduleUse records whether an open module
 * read serves a comparison or an apply, and the handlers that end it give the link back.
 * allSidesDone runs only when neither side waits and moduleUse is None. Ticked rows are copied
 * into the form as one edit, or merged into a fresh read of the module and written back, after
 * which a module side is compared again.
 */
#include "compare/frmCompare.h"

#include "messages.h"
#include "runoServis.h"
#include "windowPlacement.h"
#include "workingFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using configurationDiff::Status;

namespace {

// Name under which windowplacement saves and restores this dialog's geometry.
const QString PlacementName = QStringLiteral("compare");
// Each table item keeps its row's index into rows under this role, in the caption column;
// showRowValues, updateFilter, tickedValues and sheet() read it back.
constexpr int RowIndexRole = Qt::UserRole;

// A multi-valued setting is shown comma separated, so the values a and b read "a, b".
QString joined(const QStringList& values) {
    return values.join(QStringLiteral(", "));
}

} // namespace

// Left starts on the form and Right on the module, and each side owns its own CanonicalForm, so
// both can decode at the same time. The kinds are set before buildWindow, which sets each combo's
// index from them.
frmCompare::frmCompare(ConfigurationModel& configuration, ModuleSession& session,
                       const QList<CompareTab>& tabList, QWidget* parent)
    : QDialog(parent), model(configuration), editorSession(session), layout(tabList) {
    setObjectName(QStringLiteral("frmCompare"));
    sides[Left].kind = SourceKind::Form;
    sides[Right].kind = SourceKind::Module;
    for (SideState& side : sides) {
        side.form = std::make_unique<CanonicalForm>();
    }
    // i is captured by value, so each connection reports its own side. sideDone ignores a side
    // that is no longer waiting, so a late finish does nothing.
    for (int i = 0; i < 2; ++i)
        connect(sides[i].form.get(), &CanonicalForm::finished, this,
                [this, i] { sideDone(Side(i), sides[i].form->succeeded(), sides[i].form->diagnostics()); });

    // The identified module's model is noted on every module side so that it appears in that
    // side's title.
    connect(&writer, &ModuleSession::identified, this, [this](const ModuleIdentity& module) {
        for (SideState& side : sides)
            if (side.kind == SourceKind::Module)
                side.model = module.model;
    });
    connect(&writer, &ModuleSession::decoded, this, &frmCompare::moduleDecoded);
    connect(&writer, &ModuleSession::linkError, this,
            [this](const QString& text) { messages::error(this, text); });
    connect(&writer, &ModuleSession::linkTimedOut, this, [this] {
        messages::error(this, tr("The module did not answer in time. Check the connection and try again."));
    });
    // The read ended without sections. std::exchange clears moduleUse before sideDone runs, so
    // sideDone's completion check can reach allSidesDone. During a comparison each module side
    // fails; for any other use the failure is reported as nothing written.
    connect(&writer, &ModuleSession::decodeFailed, this,
            [this](const QString&, const QStringList& why, bool) {
                const ModuleUse use = std::exchange(moduleUse, ModuleUse::None);
                loan.giveBack();
                if (use == ModuleUse::Compare) {
                    for (int i = 0; i < 2; ++i)
                        if (sides[i].kind == SourceKind::Module)
                            sideDone(Side(i), false, why);
                } else {
                    messages::error(this,
                                    tr("Ostrel cannot decode the module's configuration, so nothing was "
                                       "written."),
                                    why.join(QLatin1Char('\n')));
                }
            });
    // The merged text was refused before anything was written, so the apply ends here and the link
    // goes back.
    connect(&writer, &ModuleSession::encodeFailed, this,
            [this](const QList<OstrelDiagnostic>& diagnostics, bool) {
                moduleUse = ModuleUse::None;
                loan.giveBack();
                messages::error(this, tr("Ostrel refused the merged configuration, so nothing was written."),
                                ostreldiagnostics::texts(diagnostics).join(QLatin1Char('\n')));
            });
    connect(&writer, &ModuleSession::textNotWritten, this,
            [this](const QString& path, const QString& reason) {
                messages::error(this, tr("Cannot write the working file %1: %2. Check the working folder.")
                                          .arg(QDir::toNativeSeparators(path), reason));
            });
    connect(&writer, &ModuleSession::bufferUnreadable, this, [this](const QString& reason) {
        messages::error(
            this, tr("Cannot read the encoded configuration %1: %2").arg(workingfiles::bufferFile, reason));
    });
    connect(&writer, &ModuleSession::backupKept, this, [this](const QString& path) {
        status->setText(tr("Backup of the module kept in %1").arg(QDir::toNativeSeparators(path)));
    });
    // Only Yes lets the write continue, through proceedWithoutBackup; any other answer calls
    // nothing here.
    connect(&writer, &ModuleSession::backupFailed, this, [this](const QString& reason) {
        if (messages::error(
                this,
                tr("The module's current configuration could not be kept as a backup: %1.\nWrite the "
                   "chosen settings without a backup?")
                    .arg(reason),
                {}, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            writer.proceedWithoutBackup();
    });
    connect(&writer, &ModuleSession::written, this, &frmCompare::showWritten);
    // A step chain that ended without a result of its own (a failed read, a refused backup) gives
    // the link back once the session is idle for good.
    connect(&writer, &ModuleSession::idle, this, [this] {
        // Queued, so the check runs after the emitting call has returned. A session that has moved
        // on to a next step is no longer idle by then and is left alone. Only an open moduleUse is
        // ended, and module sides still waiting are failed so that the comparison can finish.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (moduleUse == ModuleUse::None || !writer.isIdle() || writer.codecRunning())
                    return;
                const ModuleUse use = std::exchange(moduleUse, ModuleUse::None);
                loan.giveBack();
                if (use == ModuleUse::Compare)
                    for (int i = 0; i < 2; ++i)
                        if (sides[i].kind == SourceKind::Module && sides[i].waiting)
                            sideDone(Side(i), false, {tr("the module's configuration could not be read")});
            },
            Qt::QueuedConnection);
    });

    // buildWindow creates the labels and buttons that retranslate fills in, so it must run first.
    buildWindow();
    retranslate();
    updateTitles();
}

frmCompare::~frmCompare() = default;

// Lays out four grid columns per side (label, source choice, file path, browse) with the side's
// title spanning the row below. The controls, the tab area, the status line and the action buttons
// follow.
void frmCompare::buildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* sourceGrid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        SideState& side = sides[i];
        sideLabels[i] = new QLabel(this);
        side.choice = new QComboBox(this);
        side.choice->setObjectName(i == Left ? QStringLiteral("leftSource") : QStringLiteral("rightSource"));
        // Three empty entries, one per SourceKind in index order. retranslate names them, and
        // sideChosen turns the index back into a kind.
        side.choice->addItems({QString(), QString(), QString()});
        side.choice->setCurrentIndex(int(side.kind));
        side.path = new QLineEdit(this);
        side.path->setObjectName(i == Left ? QStringLiteral("leftFile") : QStringLiteral("rightFile"));
        side.browse = new QPushButton(this);
        side.title = new QLabel(this);
        side.title->setObjectName(i == Left ? QStringLiteral("leftTitle") : QStringLiteral("rightTitle"));
        side.title->setTextFormat(Qt::PlainText);
        side.title->setWordWrap(true);
        // Left occupies grid columns 0 to 3 and Right occupies columns 4 to 7.
        const int column = i * 4;
        sourceGrid->addWidget(sideLabels[i], 0, column);
        sourceGrid->addWidget(side.choice, 0, column + 1);
        sourceGrid->addWidget(side.path, 0, column + 2);
        sourceGrid->addWidget(side.browse, 0, column + 3);
        sourceGrid->addWidget(side.title, 1, column, 1, 4);
        connect(side.choice, &QComboBox::activated, this, [this, i] { sideChosen(Side(i)); });
        connect(side.browse, &QPushButton::clicked, this, [this, i] { browse(Side(i)); });
        // A typed path is stored as entered; browse stores the chosen name and displays it with
        // native separators.
        connect(side.path, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { sides[i].file = text; });
        // Enables the path field and browse button only when the side starts as a file.
        sideChosen(Side(i));
    }
    top->addLayout(sourceGrid);

    auto* controls = new QHBoxLayout;
    compareButton = new QPushButton(this);
    compareButton->setObjectName(QStringLiteral("compareButton"));
    compareButton->setDefault(true);
    connect(compareButton, &QPushButton::clicked, this, &frmCompare::compare);
    filter = new QComboBox(this);
    filter->setObjectName(QStringLiteral("filter"));
    // Index 0 means differences only and index 1 means all settings; updateFilter and
    // setDifferencesOnly depend on this order.
    filter->addItems({QString(), QString()});
    connect(filter, &QComboBox::currentIndexChanged, this, &frmCompare::updateFilter);
    reveal = new QCheckBox(this);
    reveal->setObjectName(QStringLiteral("revealSecrets"));
    // Re-renders every row's value columns, so secret settings switch between masked and plain
    // text.
    connect(reveal, &QCheckBox::toggled, this, [this] {
        for (QTreeWidget* tree : tables)
            for (int r = 0; r < tree->topLevelItemCount(); ++r)
                showRowValues(tree->topLevelItem(r));
    });
    controls->addWidget(compareButton);
    controls->addWidget(filter);
    controls->addWidget(reveal);
    controls->addStretch();
    top->addLayout(controls);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("compareTabs"));
    top->addWidget(tabs, 1);

    status = new QLabel(this);
    status->setObjectName(QStringLiteral("compareStatus"));
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true); // a backup's path or a long result never widens the window
    top->addWidget(status);

    auto* buttons = new QHBoxLayout;
    toForm = new QPushButton(this);
    toForm->setObjectName(QStringLiteral("applyToForm"));
    connect(toForm, &QPushButton::clicked, this, &frmCompare::applyToForm);
    toModule = new QPushButton(this);
    toModule->setObjectName(QStringLiteral("applyToModule"));
    connect(toModule, &QPushButton::clicked, this, &frmCompare::applyToModule);
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeCompare"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(toForm);
    buttons->addWidget(toModule);
    buttons->addStretch();
    printButton = new QPushButton(this);
    printButton->setObjectName(QStringLiteral("printSheet"));
    connect(printButton, &QPushButton::clicked, this, &frmCompare::printSheet);
    exportButton = new QPushButton(this);
    exportButton->setObjectName(QStringLiteral("exportSheet"));
    connect(exportButton, &QPushButton::clicked, this, &frmCompare::exportSheet);
    buttons->addWidget(printButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    top->addLayout(buttons);
    // Both apply buttons stay disabled until fillTables has rows to act on.
    toForm->setEnabled(false);
    toModule->setEnabled(false);
    windowplacement::restore(*this, PlacementName, QSize(1000, 700));
}

// Sets every visible text, so it runs after buildWindow and again on each language change. It ends
// by rebuilding the tables, because fillTables creates the tab captions, the Other settings tab
// and the status texts through tr.
void frmCompare::retranslate() {
    setWindowTitle(tr("Compare configurations"));
    sideLabels[Left]->setText(tr("Left:"));
    sideLabels[Right]->setText(tr("Right:"));
    for (SideState& side : sides) {
        // Item texts are addressed by SourceKind value, matching the three placeholders
        // buildWindow added.
        side.choice->setItemText(int(SourceKind::Form), tr("The form"));
        side.choice->setItemText(int(SourceKind::Module), tr("The module (read now)"));
        side.choice->setItemText(int(SourceKind::File), tr("A file"));
        side.browse->setText(tr("Browse…"));
        side.path->setPlaceholderText(tr("An image (.qim) or a configuration text"));
    }
    sides[Left].path->setAccessibleName(tr("Left file"));
    sides[Right].path->setAccessibleName(tr("Right file"));
    compareButton->setText(tr("&Compare"));
    filter->setItemText(0, tr("Differences only"));
    filter->setItemText(1, tr("All settings"));
    reveal->setText(tr("&Show secrets"));
    reveal->setToolTip(
        tr("Passwords, the PIN, phone numbers, the operator and the APN are masked until shown."));
    toForm->setText(tr("Apply to the &form"));
    toForm->setToolTip(
        tr("The ticked settings of the other side become the form's values, as one step to undo."));
    toModule->setText(tr("Apply to the &module"));
    toModule->setToolTip(tr("The ticked settings of the other side are written into the module's current "
                            "configuration: a backup first, then the write and the read-back check."));
    closeButton->setText(tr("C&lose"));
    printButton->setText(tr("&Print…"));
    exportButton->setText(tr("&Export sheet…"));
    exportButton->setToolTip(tr("The shown rows as a PDF or HTML sheet, secrets masked."));
    for (QTreeWidget* tree : tables)
        tree->setHeaderLabels({tr("Setting"), tr("Key"), tr("Left"), tr("Right"), tr("Status")});
    for (QCheckBox* tick : tabTicks)
        tick->setText(tr("Tick every shown row of this tab"));
    updateTitles();
    fillTables();
}

void frmCompare::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}

// Closing, Escape and the Close button all end here.
void frmCompare::reject() {
    // The module's configuration is on its way: closing now would leave a write without its result.
    if (isBusy()) {
        messages::information(this, windowTitle(), tr("Wait until the module has answered, then close."));
        return;
    }
    // Placement is saved only when the dialog really closes, not when the busy check returns
    // early.
    windowplacement::save(*this, PlacementName);
    QDialog::reject();
}

// Sets a side's source from code, updating the combo and the path field. sideChosen then reads the
// kind back from the combo and enables or disables the file widgets, as for a user's choice.
void frmCompare::setSource(Side side, SourceKind kind, const QString& file) {
    sides[side].kind = kind;
    sides[side].file = file;
    sides[side].choice->setCurrentIndex(int(kind));
    sides[side].path->setText(file);
    sideChosen(side);
}

void frmCompare::sideChosen(Side which) {
    SideState& side = sides[which];
    // The combo's index maps directly onto SourceKind.
    side.kind = SourceKind(side.choice->currentIndex());
    const bool file = side.kind == SourceKind::File;
    side.path->setEnabled(file);
    side.browse->setEnabled(file);
}

void frmCompare::browse(Side which) {
    const std::optional<QString> name = messages::askOpenFileName(
        this, tr("Choose a configuration to compare"), sides[which].file,
        tr("EEPROM images (*.qim);;Configuration texts (*.txt *.cfg);;All files (*)"));
    // A cancelled dialog leaves the previous file and path text unchanged.
    if (!name)
        return;
    sides[which].file = *name;
    sides[which].path->setText(QDir::toNativeSeparators(*name));
}

// Busy while either side waits for its decode, or while a module read or write holds the link.
// compare, applyToModule and reject all refuse while busy.
bool frmCompare::isBusy() const {
    return sides[Left].waiting || sides[Right].waiting || moduleUse != ModuleUse::None;
}

// Returns false when nothing was started: the window is busy, a file side has no path, the link is
// not lent, or the read request fails. On success every side is marked waiting, and the results
// arrive later through sideDone.
bool frmCompare::compare() {
    if (isBusy())
        return false;
    for (const SideState& side : sides)
        if (side.kind == SourceKind::File && side.file.isEmpty()) {
            messages::error(this, tr("Choose the file to compare, or another source."));
            return false;
        }
    // failed and rows are reset so an earlier result cannot carry over. Sections are cleared
    // because sideDone refills them only on success.
    failed = false;
    rows.clear();
    status->setText(tr("Comparing…"));
    for (SideState& side : sides) {
        side.sections.clear();
        side.waiting = true;
    }
    // The module is read once even when both sides name it.
    if (sides[Left].kind == SourceKind::Module || sides[Right].kind == SourceKind::Module) {
        // When the link cannot be borrowed, the waiting flags set above are undone; otherwise
        // isBusy would block every later compare.
        if (!loan.borrow(this)) {
            for (SideState& side : sides)
                side.waiting = false;
            status->clear();
            return false;
        }
        // moduleDecoded and the failure handlers route on this value, so it is set before the read
        // starts.
        moduleUse = ModuleUse::Compare;
        if (!writer.readModule()) {
            moduleUse = ModuleUse::None;
            loan.giveBack();
            for (SideState& side : sides)
                side.waiting = false;
            status->setText(tr("The module's configuration could not be read."));
            emit compared(false);
            return false;
        }
    }
    // Module sides get no startSide call, because moduleDecoded fills them from the single read.
    for (int i = 0; i < 2; ++i)
        if (sides[i].kind != SourceKind::Module)
            startSide(Side(i));
    return true;
}

// Records the side's read time, then passes the raw bytes to its CanonicalForm. A form side takes
// the model's text plus the station and model the editor session reports; a file side takes only
// its bytes. An unreadable file fails the side at once through sideDone and returns false.
bool frmCompare::startSide(Side which) {
    SideState& side = sides[which];
    side.when = QDateTime::currentDateTime();
    side.station.clear();
    side.model.clear();
    QByteArray bytes;
    if (side.kind == SourceKind::Form) {
        bytes = model.text();
        side.station = editorSession.handOver().stationName;
        side.model = editorSession.module().model;
    } else {
        QFile file(side.file);
        if (!file.open(QIODevice::ReadOnly)) {
            sideDone(which, false,
                     {tr("cannot read %1: %2").arg(QDir::toNativeSeparators(side.file), file.errorString())});
            return false;
        }
        bytes = file.readAll();
    }
    side.form->start(bytes);
    return true;
}

void frmCompare::moduleDecoded(const QList<configtext::Section>& sections, ModuleSession::Source source) {
    // Decodes whose source is not the module are ignored.
    if (source != ModuleSession::Source::Module)
        return;
    // The exchange clears moduleUse so that sideDone can see the comparison as complete. For Apply
    // the value is restored at once, because the write that follows still holds the link; this is
    // why the link is given back only after the Apply branch.
    const ModuleUse use = std::exchange(moduleUse, ModuleUse::None);
    if (use == ModuleUse::Apply) {
        moduleUse = ModuleUse::Apply;
        writeMerged(sections);
        return;
    }
    loan.giveBack();
    // A decode with no pending use only returns the link.
    if (use != ModuleUse::Compare)
        return;
    // When both sides are the module, both take the same sections from this one read.
    for (int i = 0; i < 2; ++i) {
        SideState& side = sides[i];
        if (side.kind != SourceKind::Module)
            continue;
        side.when = QDateTime::currentDateTime();
        side.station = editorSession.handOver().stationName;
        side.model = writer.module().model;
        side.sections = sections;
        sideDone(Side(i), true, {});
    }
}

// Ends a side exactly once: the waiting check turns repeats and late signals into no-ops. A
// non-module side takes its sections from its CanonicalForm, while a module side already has them
// from moduleDecoded. A failure marks the whole comparison as failed and is reported. The
// comparison completes only when neither side waits and no module use is open.
void frmCompare::sideDone(Side which, bool succeeded, const QStringList& diagnostics) {
    SideState& side = sides[which];
    if (!side.waiting)
        return;
    side.waiting = false;
    if (succeeded && side.kind != SourceKind::Module)
        side.sections = side.form->sections();
    side.version = configtext::version(side.sections);
    if (!succeeded) {
        failed = true;
        const QString name = side.kind == SourceKind::File   ? QDir::toNativeSeparators(side.file)
                             : side.kind == SourceKind::Form ? tr("the form")
                                                             : tr("the module");
        messages::error(this, tr("Ostrel cannot read %1, so it cannot be compared.").arg(name),
                        diagnostics.join(QLatin1Char('\n')));
    }
    if (!sides[Left].waiting && !sides[Right].waiting && moduleUse == ModuleUse::None)
        allSidesDone();
}

void frmCompare::allSidesDone() {
    updateTitles();
    // If any side failed, the tables are emptied and a pending after-apply message is discarded.
    if (failed) {
        rows.clear();
        fillTables();
        afterApply.clear();
        status->setText(tr("Nothing compared."));
        emit compared(false);
        return;
    }
    rows = configurationDiff::compare(sides[Left].sections, sides[Right].sections);
    fillTables();
    // Counts the rows whose status is not Same, with each bool adding 0 or 1; rows that are Same,
    // Differs and OnlyLeft give 2.
    int differing = 0;
    for (const configurationDiff::Row& row : rows)
        differing += row.status != Status::Same;
    QString text = tr("%n setting(s) differ.", nullptr, differing);
    if (sides[Left].version != sides[Right].version)
        text += QLatin1Char(' ') +
                tr("The versions differ: %1 and %2.").arg(sides[Left].version, sides[Right].version);
    // After a module write, the write's own result comes first and this comparison's summary
    // follows on the next line. std::exchange empties afterApply so the message is used once.
    if (!afterApply.isEmpty())
        text = std::exchange(afterApply, {}) + QLatin1Char('\n') +
               tr("Compared again with the module: %1").arg(text);
    status->setText(text);
    emit compared(true);
}

QString frmCompare::statusText(Status value) const {
    switch (value) {
    case Status::Same:
        return tr("same");
    case Status::Differs:
        return tr("differs");
    case Status::OnlyLeft:
        return tr("only left");
    case Status::OnlyRight:
        return tr("only right");
    }
    return {};
}

// Rebuilds every tab from rows. Old pages are deleted; the page list is layout plus an Other
// settings tab for keys that layout does not place. Only pages with at least one compared row get
// a tab. Returns early while tabs has not been created.
void frmCompare::fillTables() {
    if (!tabs)
        return;
    const int current = tabs->currentIndex();
    // Each page is removed, then deleted. The trees and ticks in tables and tabTicks go with it,
    // so both lists are cleared next.
    while (tabs->count() > 0) {
        QWidget* page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    tables.clear();
    tabTicks.clear();
    if (rows.isEmpty()) {
        toForm->setEnabled(false);
        toModule->setEnabled(false);
        return;
    }

    // Maps each key to its row index; if a key appeared twice, the last index would be kept.
    QHash<QString, int> rowOf;
    for (int i = 0; i < rows.size(); ++i)
        rowOf.insert(rows[i].key, i);
    QList<CompareTab> pages = layout;
    // Settings no tab of the editor shows (another version's) get a tab of their own.
    QSet<QString> placed;
    for (const CompareTab& page : pages)
        for (const CompareField& field : page.fields)
            placed.insert(field.key);
    // Keys outside every layout tab use the key itself as the caption.
    CompareTab others{tr("Other settings"), {}};
    for (const configurationDiff::Row& row : rows)
        if (!placed.contains(row.key))
            others.fields << CompareField{row.key, row.key};
    pages << others;

    for (const CompareTab& page : pages) {
        QList<int> indexes;
        for (const CompareField& field : page.fields)
            if (rowOf.contains(field.key))
                indexes << rowOf.value(field.key);
        if (indexes.isEmpty())
            continue;
        auto* widget = new QWidget;
        auto* box = new QVBoxLayout(widget);
        auto* tick = new QCheckBox(tr("Tick every shown row of this tab"), widget);
        tick->setObjectName(QStringLiteral("tabTick"));
        auto* tree = new QTreeWidget(widget);
        tree->setObjectName(QStringLiteral("compareTable"));
        tree->setRootIsDecorated(false);
        tree->setAlternatingRowColors(true);
        tree->setHeaderLabels({tr("Setting"), tr("Key"), tr("Left"), tr("Right"), tr("Status")});
        // Rows follow the tab's field order, not the order of rows.
        for (int index : indexes) {
            const configurationDiff::Row& row = rows[index];
            QString caption = row.key;
            for (const CompareField& field : page.fields)
                if (field.key == row.key)
                    caption = field.caption;
            auto* item = new QTreeWidgetItem(tree);
            item->setData(CaptionColumn, RowIndexRole, index);
            item->setText(CaptionColumn, caption);
            item->setToolTip(CaptionColumn, caption);
            item->setText(KeyColumn, row.key);
            item->setText(StatusColumn, statusText(row.status));
            // Differing rows start ticked, but secret settings never do, so applying a secret
            // takes an explicit tick.
            const bool chosen = row.status != Status::Same && !configurationDiff::isSecret(row.key);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(CaptionColumn, chosen ? Qt::Checked : Qt::Unchecked);
            if (row.status != Status::Same)
                for (int c = LeftColumn; c <= StatusColumn; ++c)
                    item->setForeground(c, QBrush(Qt::darkRed));
            showRowValues(item);
        }
        tree->header()->setSectionResizeMode(QHeaderView::Interactive);
        tree->setColumnWidth(CaptionColumn, 300);
        tree->setColumnWidth(KeyColumn, 170);
        tree->setColumnWidth(LeftColumn, 170);
        tree->setColumnWidth(RightColumn, 170);
        connect(tick, &QCheckBox::toggled, tree, [tree](bool on) {
            for (int r = 0; r < tree->topLevelItemCount(); ++r)
                if (QTreeWidgetItem* item = tree->topLevelItem(r); !item->isHidden())
                    item->setCheckState(CaptionColumn, on ? Qt::Checked : Qt::Unchecked);
        });
        box->addWidget(tick);
        box->addWidget(tree, 1);
        tables << tree;
        tabTicks << tick;
        tabs->addTab(widget, page.caption);
    }
    // Keeps the previously shown tab when it still exists; a tab index of 3 among two new tabs
    // becomes 1.
    tabs->setCurrentIndex(qBound(0, current, tabs->count() - 1));
    updateFilter();
    toForm->setEnabled(true);
    // Writing to the module needs the editor session's link.
    toModule->setEnabled(editorSession.hasLink());
}

// Fills the Left and Right columns from the row. The side the setting is missing from shows
// (none); a secret key shows masked values unless Show secrets is on; otherwise the values are
// joined.
void frmCompare::showRowValues(QTreeWidgetItem* item) {
    const configurationDiff::Row& row = rows[item->data(CaptionColumn, RowIndexRole).toInt()];
    const bool hide = configurationDiff::isSecret(row.key) && !reveal->isChecked();
    const auto text = [&](const QStringList& values, bool present) {
        if (!present)
            return tr("(none)");
        return hide ? configurationDiff::masked(values) : joined(values);
    };
    item->setText(LeftColumn, text(row.left, row.status != Status::OnlyRight));
    item->setText(RightColumn, text(row.right, row.status != Status::OnlyLeft));
}

// Hides Same rows while index 0 is selected. Hidden rows are skipped by the tab tick and by the
// sheet, but tickedValues reads the check state of every row.
void frmCompare::updateFilter() {
    const bool differencesOnly = filter->currentIndex() == 0;
    for (QTreeWidget* tree : tables)
        for (int r = 0; r < tree->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = tree->topLevelItem(r);
            item->setHidden(differencesOnly &&
                            rows[item->data(CaptionColumn, RowIndexRole).toInt()].status == Status::Same);
        }
}

void frmCompare::setDifferencesOnly(bool on) {
    filter->setCurrentIndex(on ? 0 : 1);
}

void frmCompare::setSecretsShown(bool on) {
    reveal->setChecked(on);
}

// Searches the tabs in order for an exact match in the Key column and returns the first hit, or
// nullptr.
QTreeWidgetItem* frmCompare::row(const QString& key) const {
    for (QTreeWidget* tree : tables) {
        const QList<QTreeWidgetItem*> found = tree->findItems(key, Qt::MatchExactly, KeyColumn);
        if (!found.isEmpty())
            return found.first();
    }
    return nullptr;
}

QTreeWidget* frmCompare::table(int tab) const {
    // QList::value gives nullptr for an index out of range; tabTick behaves the same way.
    return tables.value(tab);
}

QCheckBox* frmCompare::tabTick(int tab) const {
    return tabTicks.value(tab);
}

QString frmCompare::sideTitle(Side side) const {
    return sides[side].title->text();
}

// Until the side has been read, when is invalid and the title is just the source name. After a
// read it adds the station, model, version and read time, using unknown for any empty part.
QString frmCompare::titleText(const SideState& side) const {
    QString source;
    switch (side.kind) {
    case SourceKind::Form:
        source = tr("The form");
        break;
    case SourceKind::Module:
        source = tr("The module");
        break;
    case SourceKind::File:
        source = side.file.isEmpty() ? tr("A file") : QFileInfo(side.file).fileName();
        break;
    }
    if (!side.when.isValid())
        return source;
    // "unknown" agrees with its noun in the languages that have genders.
    return tr("%1: station %2, model %3, version %4, read %5")
        .arg(source, side.station.isEmpty() ? tr("unknown", "station") : side.station,
             side.model.isEmpty() ? tr("unknown", "model") : side.model,
             side.version.isEmpty() ? tr("unknown", "version") : side.version,
             QLocale().toString(side.when, QLocale::ShortFormat));
}

void frmCompare::updateTitles() {
    for (SideState& side : sides)
        side.title->setText(titleText(side));
}

// Chooses the side whose values go to the target: when exactly one side is the target, the other
// side is used. With Left as the form and Right as a file, target Form gives Right; when both
// sides or neither side is the target, the result is Right.
frmCompare::Side frmCompare::valueSide(SourceKind target) const {
    if (sides[Left].kind == target && sides[Right].kind != target)
        return Right;
    if (sides[Right].kind == target && sides[Left].kind != target)
        return Left;
    return Right;
}

// Collects each checked row as a section holding the chosen side's values, in tab and row order.
QList<configtext::Section> frmCompare::tickedValues(Side from) const {
    QList<configtext::Section> chosen;
    for (QTreeWidget* tree : tables)
        for (int r = 0; r < tree->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = tree->topLevelItem(r);
            if (item->checkState(CaptionColumn) != Qt::Checked)
                continue;
            const configurationDiff::Row& row = rows[item->data(CaptionColumn, RowIndexRole).toInt()];
            // A setting the chosen side does not have cannot be taken from it.
            const Status missing = from == Left ? Status::OnlyRight : Status::OnlyLeft;
            if (row.status != missing)
                chosen << configtext::Section{row.key, from == Left ? row.left : row.right};
        }
    return chosen;
}

// Applies only the keys the model has, as one edit so that it undoes as a single step; the rest
// are counted in the message. With 5 ticked and 3 known, 3 are applied and 2 are reported as not
// part of the form's version.
void frmCompare::applyToForm() {
    const QList<configtext::Section> chosen = tickedValues(valueSide(SourceKind::Form));
    ConfigurationModel::Values changes;
    int taken = 0;
    for (const configtext::Section& section : chosen)
        if (model.hasKey(section.key)) {
            changes.insert(section.key, section.values);
            ++taken;
        }
    if (changes.isEmpty()) {
        status->setText(tr("No ticked setting can be applied to the form."));
        return;
    }
    model.edit(tr("Apply compared settings"), QString(), changes);
    QString text = tr("%n setting(s) applied to the form.", nullptr, taken);
    if (chosen.size() > taken)
        text += QLatin1Char(' ') + tr("%n ticked setting(s) are not part of the form's version.", nullptr,
                                      int(chosen.size() - taken));
    status->setText(text);
}

// Starts a read-modify-write. After confirmation and borrowing the link, the module's current
// configuration is read, and moduleDecoded with Apply passes it to writeMerged. pendingChanges
// holds the ticked values until then. Returns true only when the read was started.
bool frmCompare::applyToModule() {
    if (isBusy())
        return false;
    pendingChanges = tickedValues(valueSide(SourceKind::Module));
    if (pendingChanges.isEmpty()) {
        status->setText(tr("No setting is ticked."));
        return false;
    }
    if (messages::question(
            this, windowTitle(),
            tr("Write %n ticked setting(s) into the module? The module's other settings stay as "
               "they are; its current configuration is kept as a backup first.",
               nullptr, int(pendingChanges.size()))) != QMessageBox::Yes)
        return false;
    if (!loan.borrow(this))
        return false;
    moduleUse = ModuleUse::Apply;
    status->setText(tr("Reading the module's current configuration…"));
    if (!writer.readModule()) {
        moduleUse = ModuleUse::None;
        loan.giveBack();
        status->setText(tr("The module's configuration could not be read; nothing was written."));
        return false;
    }
    return true;
}

void frmCompare::writeMerged(const QList<configtext::Section>& moduleSections) {
    // The version is taken from the merged list, then the version section is dropped, because
    // configtext::write receives the version separately.
    QList<configtext::Section> merged = configurationDiff::merge(moduleSections, pendingChanges);
    const QString version = configtext::version(merged);
    merged.removeIf(
        [](const configtext::Section& section) { return section.key == QLatin1String("version"); });
    // Records what is sent, so that showWritten can hand it to the model once the write is
    // verified.
    writtenVersion = version;
    writtenValues.clear();
    for (const configtext::Section& section : merged)
        writtenValues.insert(section.key, section.values);
    status->setText(tr("Writing the chosen settings into the module…"));
    // A write that cannot start ends the apply here.
    if (!writer.writeModule(configtext::write(version, merged))) {
        moduleUse = ModuleUse::None;
        loan.giveBack();
    }
}

// Ends the apply and reports the outcome, giving the backup path relative to the current folder,
// then emits applied.
void frmCompare::showWritten(const WriteOutcome& outcome) {
    moduleUse = ModuleUse::None;
    loan.giveBack();
    const QString backup =
        outcome.backupPath.isEmpty()
            ? tr("No backup was kept.")
            : tr("The module's previous configuration is in %1.")
                  .arg(QDir::toNativeSeparators(QDir::current().relativeFilePath(outcome.backupPath)));
    switch (outcome.kind) {
    case WriteOutcome::Kind::NotWritten:
        status->setText(tr("Nothing was written."));
        break;
    case WriteOutcome::Kind::Verified:
        // The module holds what was written: the editor's changes count against that now.
        model.moduleNowHolds(writtenVersion, writtenValues);
        status->setText(tr("The chosen settings were written and verified.") + QLatin1Char(' ') + backup);
        break;
    case WriteOutcome::Kind::NotVerified:
        status->setText(tr("Written, but not verified."));
        messages::error(this,
                        tr("The settings were written, but the module did not send its configuration back. "
                           "Compare again to check what it holds.") +
                            QLatin1Char('\n') + backup);
        break;
    case WriteOutcome::Kind::Differs:
        status->setText(tr("Written, but the module holds a different configuration."));
        messages::error(
            this, tr("The module's configuration differs from the one written: %n byte(s) differ.", nullptr,
                     outcome.differingBytes) +
                      (outcome.sections.isEmpty()
                           ? QString()
                           : QLatin1Char('\n') + tr("Settings whose values differ: %1.")
                                                     .arg(outcome.sections.join(QStringLiteral(", ")))) +
                      QLatin1Char('\n') + backup);
        break;
    }
    emit applied(outcome);
    // What the module holds now is shown by reading it again; the write's result stays above it.
    if (outcome.kind != WriteOutcome::Kind::NotWritten &&
        (sides[Left].kind == SourceKind::Module || sides[Right].kind == SourceKind::Module)) {
        afterApply = status->text();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!compare())
                    afterApply.clear();
            },
            Qt::QueuedConnection);
    }
}
