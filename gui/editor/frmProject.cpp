/*
 * Runs the configuration editor dialog. It records the designer's tab pages, creates the generated
 * widgets from the field table and registers every field in FormIndex in table order, then binds
 * the fields to the ConfigurationModel. A version's .tdf and .edf files decide which tabs are
 * shown and which fields are enabled. Each analog input's fields are on only when both its check
 * box and those flags allow it. The menus, the change header, the search and the history and
 * compare windows all share the same model, session and FormIndex. The constructor's order
 * matters: pages come before fields, fields before the side arrays, and the index is full before
 * anything reads it.
 */
#include "frmProject.h"

#include "compare/frmCompare.h"
#include "editor/changeMarks.h"
#include "editor/convertDialog.h"
#include "editor/editActions.h"
#include "editor/editorHeader.h"
#include "editor/editorKeyboard.h"
#include "editor/fieldSearch.h"
#include "editor/myValidFloat.h"
#include "editor/secretFields.h"
#include "editor/sheetExport.h"
#include "editor/versionChoice.h"
#include "fleet/frmHistory.h"
#include "messages.h"
#include "programFiles.h"
#include "settings.h"
#include "ui_frmProject.h"
#include "versionSchema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>

#include <map>

// A copy made during static initialization. It calls fieldtable::timeUnits(), whose local static
// is built on that call, so the order in which files are initialized does not matter here.
const QStringList frmProject::timeUnits = fieldtable::timeUnits();

namespace {

// The height for every generated widget and for every line edit of the table, designer ones
// included.
constexpr int FieldHeight = 20;

// The version of the last editor's configuration, which the next editor starts with.
QString lastEditorVersion = QStringLiteral("1.8");

// The unit combos' items ("sec", "min", "hours") stand for the first three time units.
QStringList unitItems() {
    return {frmProject::tr("sec"), frmProject::tr("min"), frmProject::tr("hours")};
}

// Gain codes 0 to 7: each halves the range of the one before.
QStringList gainItems() {
    // The gain combos are index combos, so choosing "2.5 V" stores "2".
    return {QStringLiteral("10 V"),     QStringLiteral("5 V"),       QStringLiteral("2.5 V"),
            QStringLiteral("1.25 V"),   QStringLiteral("0.625 V"),   QStringLiteral("0.3125 V"),
            QStringLiteral("0.15625 V"), QStringLiteral("0.078125 V")};
}

QStringList formatItems() {
    // The analog format combos; as index combos they store 0 for ".####" up to 4 for "####".
    return {QStringLiteral(".####"), QStringLiteral("#.###"), QStringLiteral("##.##"), QStringLiteral("###.#"),
            QStringLiteral("####")};
}

QString ordinal(int n) {
    // Row 0 gives "1st". Row 4 and any other value fall to "5th", which covers the five receiver
    // rows.
    switch (n) {
    case 0:
        return frmProject::tr("1st");
    case 1:
        return frmProject::tr("2nd");
    case 2:
        return frmProject::tr("3rd");
    case 3:
        return frmProject::tr("4th");
    default:
        return frmProject::tr("5th");
    }
}

// A field's own enabled state, whether or not its page is shown.
bool ownEnabled(const QWidget* widget) {
    // Qt sets WA_ForceDisabled only on a widget disabled by its own setEnabled(false). A field on
    // a disabled tab page therefore still counts as enabled here.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

QGridLayout* gridOf(QGroupBox* group) {
    // Reuses the group's grid, so headings, labels and fields all land in one layout however many
    // calls add to it.
    if (auto* grid = qobject_cast<QGridLayout*>(group->layout()))
        return grid;
    auto* grid = new QGridLayout(group);
    grid->setSpacing(4);
    grid->setContentsMargins(4, 4, 4, 4);
    return grid;
}

} // namespace

frmProject::frmProject(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_frmProject>()), model(new ConfigurationModel(this)),
      session(new ModuleSession(this)) {
    ui->setupUi(this);
    scrollPages();
    compactHeader();
    buildMenu();

    // Recorded before any definition file removes pages, so the TAB_BAR numbers of a .tdf index
    // this list in the designer's order.
    for (int i = 0; i < ui->tab_widget->count(); ++i)
        fieldsAndTabs.addTab({ui->tab_widget->tabText(i), ui->tab_widget->widget(i)});

    createGeneratedFields();
    // Relies on createGeneratedFields: it looks up the generated fields and the chkAIUsed boxes
    // that decorateGroup made, by name.
    fillSideArrays();

    // Designer line edits of the table get the same height as the generated ones.
    for (const FieldEntry& entry : fieldsAndTabs.fields())
        if (auto* edit = qobject_cast<QLineEdit*>(entry.widget))
            edit->setFixedHeight(FieldHeight);

    QString text = tr("Communication in progress, please wait.");
    Progress(&text);

    // Runs before any version is applied, so every field still counts as allowed and each input
    // follows its box alone.
    SetEnableAIGeneral();
    SetEnableAIAlarm();

    // A new form holds every field's first value; the tabs of a version come with its definition
    // files, once a module or a file names the version.
    keepDefaults();
    // The model starts at the version the previous editor ended with, held in lastEditorVersion.
    model->replace(QString(), lastEditorVersion, versionKeys(), defaults);
    model->clearHistory();
    // Each reset of the model records its version, and the next editor starts with it.
    connect(model, &ConfigurationModel::reset, this, [this] { lastEditorVersion = model->version(); });
    bindFields();
    connectDocument(); // before the session's own handlers: they report the step as handled
    connectSession();
    buildChangeTools();
    buildFileTools();
    nameFields();
    secretfields::addShowToggles(*this);
    new EditorKeyboard(*this, fieldsAndTabs);

    setWindowIcon(QIcon(QStringLiteral(":/forms/qt.xpm")));
    updateTitle();
}

QString frmProject::lastVersion() {
    return lastEditorVersion;
}

void frmProject::setLastVersion(const QString& version) {
    lastEditorVersion = version;
}

frmProject::~frmProject() {
    // The pages' scroll areas go before this object: no focus change may reach them then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The fields' signals while the widgets are torn down are no edits: the model goes first.
    for (const FieldEntry& entry : fieldsAndTabs.fields()) {
        // Each field's signals to this dialog are cut. For a list, its item model's signals are
        // cut too, since row changes are signalled by the model and not by the widget.
        disconnect(entry.widget, nullptr, this, nullptr);
        if (auto* list = qobject_cast<QListWidget*>(entry.widget))
            disconnect(list->model(), nullptr, this, nullptr);
    }
}

void frmProject::buildMenu() {
    auto* bar = new QMenuBar(this);
    // buildChangeTools finds the bar, the File menu and the Save-as action by these object names,
    // so the names must stay as they are.
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* read = file->addAction(tr("&Read"), this, &frmProject::ReadFromFile);
    read->setObjectName(QStringLiteral("fileReadAction"));
    QAction* save = file->addAction(tr("Save &as"), this, &frmProject::SaveToFile);
    save->setObjectName(QStringLiteral("fileSaveAsAction"));
    QAction* compare = file->addAction(tr("&Compare…"), this, [this] {
        // The compare layout is taken when the window opens; WA_DeleteOnClose frees the window
        // once it is closed.
        auto* window = new frmCompare(*model, *session, fieldsAndTabs.compareLayout(), this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->open();
    });
    compare->setObjectName(QStringLiteral("fileCompareAction"));
    QAction* history = file->addAction(tr("&History…"), this, &frmProject::showHistory);
    history->setObjectName(QStringLiteral("fileHistoryAction"));
    history->setToolTip(
        tr("Every backup of the connected module, what changed in each, compare and restore."));
    new SheetActions(*model, fieldsAndTabs, *session, this, file);
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("fileExitAction"));
    // Installed through the dialog's layout, so the bar sits above the form.
    layout()->setMenuBar(bar);
}

void frmProject::showHistory() {
    // Without a module link there is no backup to list, so only an explanation is shown.
    if (!session->hasLink()) {
        messages::information(
            this, tr("History"),
            tr("The history lists the backups of the module the editor is connected to. Connect "
               "to the module from the main window first; the backups are kept in the folder "
               "\"backups\" of the working folder."));
        return;
    }
    backupHistory::Folders folders;
    // The backups are looked for under the current working folder.
    folders.backupFolders << backupHistory::backupFolderOf(QDir::currentPath());
    auto* window = new frmHistory(*model, *session, fieldsAndTabs.compareLayout(), handOver().stationName,
                                  folders, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

// What changed since the base, undo and revert: the Edit menu, and under the menus the header
// with the count of changes, the switch that shows the changed rows only and the search.
void frmProject::buildChangeTools() {
    // Must run after buildMenu, whose object names it relies on.
    auto* bar = findChild<QMenuBar*>(QStringLiteral("menuBar"));
    auto* file = findChild<QMenu*>(QStringLiteral("fileMenu"));
    auto* newAction = new QAction(tr("&New…"), file);
    newAction->setObjectName(QStringLiteral("fileNewAction"));
    connect(newAction, &QAction::triggered, this, &frmProject::newConfiguration);
    // Inserted before the first action so that New heads the File menu. In an empty menu value(0)
    // is null and the action is appended instead.
    file->insertAction(file->actions().value(0), newAction);
    auto* convert = new QAction(tr("Con&vert to version…"), file);
    convert->setObjectName(QStringLiteral("fileConvertAction"));
    connect(convert, &QAction::triggered, this, [this] { convertForm({}); });
    const QList<QAction*> items = file->actions();
    // Inserted after Save as: indexOf + 1 names the next action. Past the end, value() gives null,
    // which appends.
    file->insertAction(items.value(items.indexOf(findChild<QAction*>(QStringLiteral("fileSaveAsAction"))) + 1), convert);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));

    auto* header = new EditorHeader(*model, this);
    header->placeUnder(bar);
    // ChangeMarks is made before EditActions, which takes it by reference.
    changeMarks = new ChangeMarks(*model, fieldsAndTabs, ui->tab_widget, header->changeCount(), this);
    editActions = new EditActions(*model, fieldsAndTabs, edit, *changeMarks, ui->tab_widget, this);
    fieldSearch = new FieldSearch(*model, fieldsAndTabs, this, ui->tab_widget, header->searchBox());
    connect(header->changedOnly(), &QCheckBox::toggled, changeMarks, &ChangeMarks::setChangedOnly);
    edit->addSeparator();
    QAction* find = edit->addAction(tr("&Search"), header, &EditorHeader::focusSearch);
    find->setObjectName(QStringLiteral("editSearchAction"));
    find->setShortcut(QKeySequence::Find);
}

// A configuration without a module: the chosen version's fields at ostrel's defaults for it,
// which are then the base the changes are counted from.
void frmProject::newConfiguration() {
    if (refuseSecondRun())
        return;
    VersionChoice choice(this, ConvertDialog::editableVersions(), model->version());
    // Cancelling, or choosing no version, leaves the form as it was.
    if (choice.exec() != QDialog::Accepted || choice.version().isEmpty())
        return;
    const QString version = choice.version();
    QString reason;
    const QList<configtext::Section> versionDefaults = ConvertDialog::versionDefaults(version, reason);
    // Without defaults the form is not touched: the message is shown before beginBulk.
    if (versionDefaults.isEmpty()) {
        messages::error(this,
                        tr("Ostrel cannot give the defaults of EEPROM version %1; the form is unchanged. Reinstall "
                           "Telvor.")
                            .arg(version),
                        reason);
        return;
    }
    model->beginBulk();
    // Definition files and defaults are applied between beginBulk and endBulk. When the files
    // fail, the model keeps its sections, and the error box is the only effect.
    if (applyFieldDefinitions(version)) {
        model->replace(QString(), version, versionKeys(), defaults);
        readSections(versionDefaults);
    }
    model->endBulk(tr("New configuration %1").arg(version));
    // The defaults just read become the base that changes are counted from.
    model->setBase(ConfigurationModel::BaseKind::Defaults);
    document.clear(); // a new configuration has no file yet: "Save" asks for one
    updateTitle();
}

// The form moved to another version by ostrel, after its report was shown; true when converted.
bool frmProject::convertForm(const QString& target) {
    if (refuseSecondRun())
        return false;
    ConvertDialog dialog(*model, formIndex(), this, target);
    if (dialog.exec() != QDialog::Accepted || dialog.converted().isEmpty())
        return false;
    const QString version = dialog.targetVersion();
    model->beginBulk();
    QString switched = version;
    // Applies the target's definition files and switches the version before the converted text is
    // read, so its keys meet the new version's fields.
    SetEnableAllEEPVer(&switched);
    // The version is set: the text's own version line would only warn that it is not the module's.
    QList<configtext::Section> converted = dialog.converted();
    converted.removeIf([](const configtext::Section& s) { return s.key == QLatin1String("version"); });
    readSections(converted);
    model->endBulk(tr("Convert to %1").arg(version));
    // Also false when the definition files failed, since the version then stays as it was.
    return model->version() == version;
}

// Walks the field table: designer fields get their tool tips and first texts, the others are made
// in their groups' grids. Every field is entered in the table in table order.
void frmProject::createGeneratedFields() {
    // Headings and row labels come first. decorateGroup counts each group's rows from the expanded
    // table, not from the widgets.
    for (const fieldtable::GroupGrid& grid : fieldtable::groupGrids())
        decorateGroup(grid);

    for (const fieldtable::Field& field : fieldtable::fields()) {
        // A designer field is found by object name, which must equal its key.
        QWidget* widget = field.group ? createField(field) : findChild<QWidget*>(field.key);
        Q_ASSERT_X(widget, "frmProject", "a designer field of the table is missing from the form");
        const fieldtable::Column& column = *field.column;
        // Only tool tips holding "%1" get an argument, the ordinal of the row: for example, "3rd"
        // for phone2.
        const QString argument =
            column.toolTip && QByteArray(column.toolTip).contains("%1") ? ordinal(field.row) : QString();
        if (column.toolTip)
            generatedTexts.push_back({widget, column.toolTip, argument, true});
        // A line edit shows the first text. A check box is checked unless the text is "0", so the
        // masks' "1" makes them start checked.
        if (column.text) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setText(QString::fromLatin1(column.text));
            else if (auto* box = qobject_cast<QCheckBox*>(widget))
                box->setChecked(QByteArray(column.text) != "0");
        }
        // Every field starts enabled; applyFieldDefinitions later clears the flag of each key its
        // .edf does not list.
        fieldsAndTabs.addField({widget, true, &field, column.toolTip, argument});
    }
    // Applies the collected texts in the current language; languageChange calls it again.
    retranslateGenerated();

    // Rows of check boxes only stay beside their labels.
    for (const fieldtable::GroupGrid& grid : fieldtable::groupGrids()) {
        auto* group = findChild<QGroupBox*>(QLatin1String(grid.group));
        // An extra stretching column after the last one keeps grids holding only check boxes
        // packed to the left.
        if (group->findChildren<QLineEdit*>().isEmpty() && group->findChildren<QComboBox*>().isEmpty())
            gridOf(group)->setColumnStretch(gridOf(group)->columnCount(), 1);
    }

    QString port;
    // The TCP port comes from the saved settings, not from the table.
    loadSettings(QString(), {.tcpPort = &port});
    ui->tcp_port->setText(port);

    // The designer needs an item to show the list; the list starts empty.
    delete ui->sender_allowed->takeItem(0);
}

QWidget* frmProject::createField(const fieldtable::Field& field) {
    auto* group = findChild<QGroupBox*>(QLatin1String(field.group));
    Q_ASSERT_X(group, "frmProject", "the field table names a group the form does not have");
    const fieldtable::Column& column = *field.column;
    QWidget* widget = nullptr;
    switch (field.kind) {
    case fieldtable::Kind::LineEdit: {
        auto* edit = new QLineEdit(group);
        if (column.validator == fieldtable::Validator::TimeAmount) {
            // Limits the amount to 0 to 999999 through myValidFloat, for the response and lock
            // amounts.
            edit->setValidator(new myValidFloat(0, 999999, edit));
        } else if (column.validator == fieldtable::Validator::AnyFloat) {
            auto* any = new QDoubleValidator(edit);
            // The C locale accepts a dot as the decimal point whatever language the form shows.
            any->setLocale(QLocale::c());
            edit->setValidator(any);
        }
        widget = edit;
        break;
    }
    case fieldtable::Kind::CheckBox:
        widget = new QCheckBox(group);
        break;
    case fieldtable::Kind::IndexCombo:
    case fieldtable::Kind::UnitCombo: {
        auto* combo = new QComboBox(group);
        switch (column.items) {
        case fieldtable::Items::Units:
            combo->addItems(unitItems());
            break;
        case fieldtable::Items::Gains:
            combo->addItems(gainItems());
            break;
        case fieldtable::Items::Formats:
            combo->addItems(formatItems());
            break;
        case fieldtable::Items::None:
            break;
        }
        widget = combo;
        break;
    }
    case fieldtable::Kind::ListBox:
        widget = new QListWidget(group);
        break;
    }
    // The object name is the section key that FormIndex, the search and the side arrays look up.
    widget->setObjectName(field.key);
    widget->setFixedHeight(FieldHeight);
    if (column.width > 0)
        widget->setFixedWidth(column.width);
    const bool headed = std::any_of(fieldtable::groupGrids().begin(), fieldtable::groupGrids().end(),
                                    [&](const fieldtable::GroupGrid& g) {
                                        return QLatin1String(g.group) == QLatin1String(field.group) &&
                                               !g.headings.empty();
                                    });
    // In a group with headings, the grid row is the table row plus one. Example: di_text_3_0 in
    // grpDI0 goes to grid row 4, column 1, while phone3 in grpReceivers, which has no headings,
    // goes to row 3.
    gridOf(group)->addWidget(widget, field.row + (headed ? 1 : 0), field.gridColumn);
    return widget;
}

// Column headings and row labels of a group whose fields are generated.
void frmProject::decorateGroup(const fieldtable::GroupGrid& grid) {
    auto* group = findChild<QGroupBox*>(QLatin1String(grid.group));
    Q_ASSERT_X(group, "frmProject", "a group of the field table is missing from the form");
    QGridLayout* layout = gridOf(group);
    // Headings fill grid row 0 from headingColumn to the right, one column each.
    for (std::size_t i = 0; i < grid.headings.size(); ++i) {
        auto* heading = new QLabel(group);
        generatedTexts.push_back({heading, grid.headings[i], QString(), false});
        layout->addWidget(heading, 0, grid.headingColumn + int(i));
    }
    const int first = grid.headings.empty() ? 0 : 1;
    int rows = 0;
    // The row count is the highest row number among the group's fields plus one. For grpDI0 that
    // is 8, so its labels "0" to "7" go to grid rows 1 to 8.
    for (const fieldtable::Field& field : fieldtable::fields())
        if (field.group && QLatin1String(field.group) == QLatin1String(grid.group))
            rows = std::max(rows, field.row + 1);
    for (int row = 0; row < rows; ++row) {
        switch (grid.labels) {
        case fieldtable::RowLabel::None:
            break;
        case fieldtable::RowLabel::Number:
        case fieldtable::RowLabel::NumberFromOne:
            layout->addWidget(
                new QLabel(QString::number(row + (grid.labels == fieldtable::RowLabel::Number ? 0 : 1)), group),
                first + row, 0);
            break;
        case fieldtable::RowLabel::Ordinal: {
            auto* label = new QLabel(group);
            // The label's text is set later by retranslateGenerated, which fills in the ordinal to
            // give, for example, "2nd recipient".
            generatedTexts.push_back({label, QT_TR_NOOP("%1 recipient"), ordinal(row), false});
            layout->addWidget(label, first + row, 0);
            break;
        }
        case fieldtable::RowLabel::Text: {
            auto* label = new QLabel(group);
            generatedTexts.push_back({label, grid.labelText, QString(), false});
            layout->addWidget(label, first + row, 0);
            break;
        }
        case fieldtable::RowLabel::UsedBox: {
            auto* used = new QCheckBox(tr("AI ") + QString::number(row), group);
            // Named chkAIUsed<n> so that fillSideArrays can find it; each change of its state
            // reapplies the analog inputs' enabled states.
            used->setObjectName(QStringLiteral("chkAIUsed%1").arg(row));
            connect(used, &QCheckBox::stateChanged, this, &frmProject::SetEnableAIGeneral);
            layout->addWidget(used, first + row, 0);
            break;
        }
        }
    }
}

void frmProject::fillSideArrays() {
    auto line = [this](const QString& key) { return findChild<QLineEdit*>(key); };
    auto combo = [this](const QString& key) { return findChild<QComboBox*>(key); };
    // Every key looked up here must exist in the field table, because each pointer is used right
    // away.
    for (int n = 0; n < 8; ++n) {
        leDITime[n] = line(QStringLiteral("di_timer_const_%1").arg(n));
        cbDITimeUnit[n] = combo(QStringLiteral("di_timer_unit_%1").arg(n));
        leDILock[n] = line(QStringLiteral("di_lock_const_%1").arg(n));
        cbDILockUnit[n] = combo(QStringLiteral("di_lock_unit_%1").arg(n));
        // The validator never accepts finally, so only the focus loss tells that typing ended.
        leDITime[n]->installEventFilter(this);
    }
    for (int a = 0; a < 4; ++a) {
        chkAIUsed[a] = findChild<QCheckBox*>(QStringLiteral("chkAIUsed%1").arg(a));
        cmbGain[a] = combo(QStringLiteral("gain%1").arg(a));
        leAIName[a] = line(QStringLiteral("ai_text_%1").arg(a));
        cmbAIFormat[a] = combo(QStringLiteral("ai_format_%1").arg(a));
        leAIUnit[a] = line(QStringLiteral("ai_unit_%1").arg(a));
        leAIUof[a] = line(QStringLiteral("ai_uof_%1").arg(a));
        leAIKor[a] = line(QStringLiteral("ai_kor_%1").arg(a));
        // The alarm boxes are designer widgets, not fields of the table.
        chkAIAlarm[a] = findChild<QCheckBox*>(QStringLiteral("chk_ai_alarm_%1").arg(a));
        leAlarmLo[a] = line(QStringLiteral("alarm_%1_lo").arg(a));
        leAlarmHi[a] = line(QStringLiteral("alarm_%1_hi").arg(a));
        // A new range or format may make the input's red Uof and kor right again.
        connect(cmbGain[a], &QComboBox::activated, this, &frmProject::SetNonErrorStateFromCB);
        connect(cmbAIFormat[a], &QComboBox::activated, this, &frmProject::SetNonErrorStateFromCB);
    }
}

void frmProject::retranslateGenerated() {
    for (const GeneratedText& text : generatedTexts) {
        // tr() uses the frmProject context, the same context as the table's QT_TRANSLATE_NOOP
        // marks.
        QString translated = tr(text.source);
        if (!text.argument.isEmpty())
            translated = translated.arg(text.argument);
        if (text.toolTip) {
            text.widget->setToolTip(translated);
            const QString key = text.widget->objectName();
            // Only pin, heslo, smsc and the receivers' phone0 to phone4 get the What's This text.
            // phone_provider and the phone_prefix keys start with "phone_" and are left out.
            if (key == QLatin1String("pin") || key == QLatin1String("heslo") || key == QLatin1String("smsc") ||
                (key.startsWith(QLatin1String("phone")) && !key.startsWith(QLatin1String("phone_"))))
                text.widget->setWhatsThis(translated);
        } else if (auto* label = qobject_cast<QLabel*>(text.widget)) {
            label->setText(translated);
        }
    }
}

void frmProject::languageChange() {
    ui->retranslateUi(this);
    retranslateGenerated();
    // Pages that are currently removed keep their old caption.
    for (TabEntry& tab : fieldsAndTabs.tabs()) {
        const int index = ui->tab_widget->indexOf(tab.page);
        if (index >= 0)
            tab.caption = ui->tab_widget->tabText(index);
    }
    // changeMarks exists only once buildChangeTools has run.
    if (changeMarks)
        changeMarks->refresh();
    showConnection();
    nameFields();
}

void frmProject::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(e);
}

frmProject::FieldEntry* frmProject::findField(QString key) {
    if (FieldEntry* entry = fieldsAndTabs.findField(key))
        return entry;
    // Any key the table lacks is reported as an .edf error and gives null.
    messages::error(this, tr("Error searching in the edf file, unknown value '%1'.").arg(key));
    return nullptr;
}

int frmProject::unitIndex(QString unit) {
    // Returns the first unit whose text contains `unit`: "min" gives 1 and "h" gives 2, and no
    // match gives -1.
    for (int i = 0; i < timeUnits.size(); ++i)
        if (timeUnits[i].contains(unit))
            return i;
    return -1;
}

// Reads the tab definitions; false when a value names no tab (after its message).
bool frmProject::applyTabDefinitions(const QString& path) {
    QFile file(path);
    // A .tdf that is missing or cannot be opened leaves the tabs unchanged and counts as success.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true; // without a tab file the tabs stay as they are
    QTabWidget* tabWidget = ui->tab_widget;
    // All pages are disabled first. Each TAB_BAR line enables one page, and the pages left
    // disabled are removed at the end.
    for (int i = 0; i < tabWidget->count(); ++i)
        tabWidget->widget(i)->setEnabled(false);

    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Only lines containing TAB_BAR count, and lines starting with "#" are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1String("TAB_BAR")))
            continue;
        const int colon = line.indexOf(QLatin1Char(':'));
        // The number after the colon indexes the recorded tabs, so "TAB_BAR: 3" is the fourth page
        // as designed. A line without a colon reads as 0.
        const unsigned value = colon < 0 ? 0 : line.mid(colon + 1).trimmed().toUInt();
        const int negative = colon < 0 ? 0 : line.mid(colon + 1).trimmed().toInt();
        // A negative value reads as a huge unsigned one; 8 to 19 name no tab either.
        if (negative < 0 || value >= fieldsAndTabs.tabs().size()) {
            messages::error(this, tr("Error in the tdf file, incorrect TAB_BAR value"));
            // Returning here leaves every page disabled and none removed.
            return false;
        }
        const TabEntry& tab = fieldsAndTabs.tabs()[value];
        if (tabWidget->indexOf(tab.page) < 0)
            tabWidget->addTab(tab.page, tab.caption);
        tab.page->setEnabled(true);
    }
    // Runs backwards, so a removal never shifts a tab that is still to be checked.
    for (int i = tabWidget->count() - 1; i >= 0; --i)
        if (!tabWidget->widget(i)->isEnabled())
            tabWidget->removeTab(i);
    return true;
}

void frmProject::SetEnableAllEEPVer(QString* eepver) {
    // The version changes only when its definition files were applied.
    if (applyFieldDefinitions(*eepver))
        switchVersion(*eepver);
}

// The tabs and fields of a version, from its definition files; false after an error box.
bool frmProject::applyFieldDefinitions(const QString& version) {
    // A version from a module or a file names files only when it is plain; anything else is as
    // unknown as a version without files.
    const QString edfPath = programFiles::definitionFile(version, QStringLiteral(".edf"));
    // The .tdf is read first; when it fails, the .edf is not opened.
    if (!applyTabDefinitions(programFiles::definitionFile(version, QStringLiteral(".tdf"))))
        return false;

    QFile edf(edfPath);
    if (edfPath.isEmpty() || !edf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // With no path, the message still names the file the version would need.
        const QString shown = edfPath.isEmpty() ? QStringLiteral("edf/e-") + version + QStringLiteral(".edf")
                                                : edfPath;
        messages::error(this, tr("Internal error, cannot find the eeprom definition file '%1'").arg(shown));
        return false;
    }
    std::vector<FieldEntry>& fields = fieldsAndTabs.fields();
    // The enabled flags are written only after the whole file has been read. The first unknown key
    // returns false with every flag as it was, though the tabs have already changed.
    std::vector<bool> listed(fields.size(), false);
    QTextStream in(&edf);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        FieldEntry* entry = findField(line);
        if (!entry)
            return false;
        // The entry's position, taken from its address in the vector.
        listed[std::size_t(entry - fields.data())] = true;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].enabled = listed[i];
    for (const FieldEntry& entry : fields) {
        // Each widget's own state follows its flag, and the sender list's buttons and entry field
        // follow the list's flag.
        entry.widget->setEnabled(entry.enabled);
        if (entry.widget == ui->sender_allowed) {
            for (QWidget* w : {static_cast<QWidget*>(ui->btnAdd), static_cast<QWidget*>(ui->btnRemove),
                               static_cast<QWidget*>(ui->btnRemoveAll), static_cast<QWidget*>(ui->lePhoneToAdd)})
                w->setEnabled(entry.enabled);
        }
    }
    // std::exchange keeps the caller's value, so showingModel is true during the two refreshes and
    // then returns to what it was.
    const bool wasShowing = std::exchange(showingModel, true);
    SetEnableAIGeneral();
    SetEnableAIAlarm();
    showingModel = wasShowing;
    return true;
}

bool frmProject::fieldAllowed(const QWidget* widget) const {
    // A widget that is not in the table counts as allowed.
    for (const FieldEntry& entry : fieldsAndTabs.fields())
        if (entry.widget == widget)
            return entry.enabled;
    return true;
}

void frmProject::SetEnableAIGeneral() {
    for (int a = 0; a < 4; ++a) {
        // An input the version does not have stays off whatever its box says: an edit there would
        // never be written.
        chkAIUsed[a]->setEnabled(fieldAllowed(leAIKor[a]));
        const bool used = chkAIUsed[a]->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{cmbGain[a], leAIName[a], cmbAIFormat[a], leAIUnit[a],
                                                          leAIUof[a], leAIKor[a]})
            w->setEnabled(used && fieldAllowed(w));
        // Empty Uof and kor fields get "0" and "1" only when the field is on by itself, that is,
        // its input is used and the version has it; the state of its tab page does not matter.
        if (ownEnabled(leAIUof[a]) && leAIUof[a]->text().isEmpty())
            leAIUof[a]->setText(QStringLiteral("0"));
        if (ownEnabled(leAIKor[a]) && leAIKor[a]->text().isEmpty())
            leAIKor[a]->setText(QStringLiteral("1"));
    }
}

void frmProject::SetEnableAIAlarm() {
    for (int a = 0; a < 4; ++a) {
        // The alarm box follows the low-limit field. Both limits are on only while the box is
        // checked and the version has them.
        chkAIAlarm[a]->setEnabled(fieldAllowed(leAlarmLo[a]));
        const bool alarm = chkAIAlarm[a]->isChecked();
        leAlarmLo[a]->setEnabled(alarm && fieldAllowed(leAlarmLo[a]));
        leAlarmHi[a]->setEnabled(alarm && fieldAllowed(leAlarmHi[a]));
    }
}

bool frmProject::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // A DI time edit that loses focus has its amount checked against the range at once.
        const auto it = std::find(leDITime.begin(), leDITime.end(), watched);
        if (it != leDITime.end())
            checkResponseRange(std::size_t(it - leDITime.begin()));
        // Leaving a field ends its typing: it shows what the module will store.
        if (settleTimer && settleTimer->isActive() && qobject_cast<QLineEdit*>(watched)) {
            settleTimer->stop();
            settleDurations();
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmProject::checkDIResponseRange() {
    // Used as a slot: sender() tells which of the eight time edits signalled, and any other sender
    // is ignored.
    const auto it = std::find(leDITime.begin(), leDITime.end(), sender());
    if (it != leDITime.end())
        checkResponseRange(std::size_t(it - leDITime.begin()));
}

void frmProject::checkResponseRange(std::size_t n) {
    QLineEdit* amount = leDITime[n];
    QComboBox* unit = cbDITimeUnit[n];
    // The amount as the model holds it: a Czech "0,5" is half a second, not a non-number.
    float seconds = schema().fromUser(amount->objectName(), amount->text(), locale()).toFloat();
    // Each step of the unit index multiplies by 60, so minutes count 60 seconds and hours 3600.
    for (int i = 0; i < unit->currentIndex(); ++i)
        seconds *= 60;
    // Below a tenth of a second the module would not see the input at all; above 2^32 hundredths
    // of a second the time does not fit its counter.
    if (!(seconds >= 0.1F)) {
        unit->setCurrentIndex(0);
        amount->setText(QStringLiteral("0.1"));
    } else if (seconds > 42949672.0F) {
        unit->setCurrentIndex(2);
        amount->setText(QStringLiteral("11930"));
    }
}

void frmProject::insertSender() {
    // An empty number is not added, and the new item becomes the current row.
    if (ui->lePhoneToAdd->text().isEmpty())
        return;
    ui->sender_allowed->addItem(ui->lePhoneToAdd->text());
    ui->sender_allowed->setCurrentRow(ui->sender_allowed->count() - 1);
}

void frmProject::removeSender() {
    // With no current row, takeItem gets -1 and returns null, and deleting null does nothing.
    delete ui->sender_allowed->takeItem(ui->sender_allowed->currentRow());
}

void frmProject::removeAllSenders() {
    ui->sender_allowed->clear();
}

bool frmProject::codecRunning() const {
    return session->codecRunning();
}
