/*
 * Lists the EEPROM versions and then converts the form's text to the chosen one, both with the
 * same OstrelRun. The constructor starts the listing. When it ends, showVersions fills the version
 * box and starts a conversion; the `listed` flag sends each later finish to runFinished instead.
 * Each conversion writes the form's text into the temporary folder and reads back a JSON report
 * and the converted text. The report fills the table and the text becomes converted(). Choosing
 * another version cancels the run and starts over. Any failure clears the result, disables Convert
 * and shows its reason in the summary line.
 */
#include "editor/convertDialog.h"

#include "configurationModel.h"
#include "editor/formIndex.h"
#include "programFiles.h"
#include "versionSchema.h"
#include "workingFiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The report's kinds in the order the filter offers them.
const QStringList kinds = {QStringLiteral("kept"), QStringLiteral("fitted"), QStringLiteral("new"),
                           QStringLiteral("dropped")};

// Any kind other than the first three, unknown ones included, is captioned "dropped".
QString kindCaption(const QString& kind) {
    if (kind == QLatin1String("kept"))
        return ConvertDialog::tr("kept");
    if (kind == QLatin1String("fitted"))
        return ConvertDialog::tr("changed to fit");
    if (kind == QLatin1String("new"))
        return ConvertDialog::tr("new, set to its default");
    return ConvertDialog::tr("dropped");
}

// A setting flagged secret shows only "(secret)", whatever its value. An array is joined with ",
// ", and a missing or null value gives an empty cell.
QString valueText(const QJsonObject& setting, const char* name) {
    if (setting.value(QLatin1String("secret")).toBool())
        return ConvertDialog::tr("(secret)");
    const QJsonValue value = setting.value(QLatin1String(name));
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& part : value.toArray())
            parts << part.toString();
        return parts.join(QStringLiteral(", "));
    }
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QStringList ConvertDialog::editableVersions() {
    return editable(VersionSchema::versions());
}

// Keeps the listed order; a version whose definition path is empty or whose file does not exist is
// left out.
QStringList ConvertDialog::editable(const QStringList& listed) {
    QStringList versions;
    for (const QString& version : listed) {
        const QString edf = programFiles::definitionFile(version, QStringLiteral(".edf"));
        if (!edf.isEmpty() && QFile::exists(edf))
            versions << version;
    }
    return versions;
}

QList<configtext::Section> ConvertDialog::versionDefaults(const QString& version, QString& reason) {
    return VersionSchema::defaultConfiguration(version, reason);
}

ConvertDialog::ConvertDialog(const ConfigurationModel& configuration, const FormIndex& fields,
                             QWidget* parent, const QString& target)
    : QDialog(parent), model(configuration), index(fields), versions(new QComboBox(this)),
      filter(new QComboBox(this)), table(new QTableWidget(0, 4, this)), summary(new QLabel(this)),
      convertButton(new QPushButton(tr("Convert"), this)) {
    setWindowTitle(tr("Convert to version"));
    versions->setObjectName(QStringLiteral("convertVersion"));
    filter->setObjectName(QStringLiteral("convertFilter"));
    table->setObjectName(QStringLiteral("convertReport"));
    summary->setObjectName(QStringLiteral("convertSummary"));
    convertButton->setObjectName(QStringLiteral("convertButton"));

    const QString from = model.version();
    // The first entry carries an empty kind, which applyFilter takes as showing every row.
    filter->addItem(tr("All settings"), QString());
    for (const QString& kind : kinds)
        filter->addItem(kindCaption(kind), kind);

    table->setHorizontalHeaderLabels({tr("Setting"), tr("Result"), tr("Old value"), tr("New value")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Rows sized to the font plus 6 pixels, not a fixed height.
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 160);
    table->setColumnWidth(2, 180);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("From version %1 to version").arg(from), this));
    top->addWidget(versions);
    top->addStretch();
    top->addWidget(new QLabel(tr("Show"), this));
    top->addWidget(filter);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(convertButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table);
    layout->addWidget(summary);
    layout->addWidget(buttons);
    resize(760, 520);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each version chosen restarts the conversion; showVersions blocks these signals while it
    // fills the box, so only its own startRun call runs.
    connect(versions, &QComboBox::currentIndexChanged, this, &ConvertDialog::startRun);
    connect(filter, &QComboBox::currentIndexChanged, this, &ConvertDialog::applyFilter);
    // The list first, then the conversion to the version it preselects: the window stays
    // responsive while ostrel answers.
    connect(&run, &OstrelRun::finished, this, [this, target] {
        if (listed)
            return runFinished();
        // Once the run has ended for good: the conversion then starts on the same client.
        QMetaObject::invokeMethod(
            this, [this, target] { showVersions(target); }, Qt::QueuedConnection);
    });
    convertButton->setEnabled(false);
    summary->setText(tr("Listing the EEPROM versions..."));
    run.versions();
}

ConvertDialog::~ConvertDialog() {
    // Members are destroyed in reverse order, so the folder would go before the run; cancelling
    // here stops the run while its files still exist.
    run.cancel(); // before its folder goes
}

void ConvertDialog::showVersions(const QString& target) {
    // Set first, so the conversion started below ends in runFinished and not here again.
    listed = true;
    const QString from = model.version();
    QStringList targets = editable(run.versionList());
    targets.removeAll(from);
    // A partial list is still offered when the listing failed. Only a failure that leaves no
    // version other than the form's stops here.
    if (!run.succeeded() && targets.isEmpty()) {
        fail(tr("Ostrel could not list its EEPROM versions: %1. Reinstall Telvor.")
                 .arg(ostreldiagnostics::texts(run.diagnostics()).join(QLatin1Char(' '))));
        return;
    }
    {
        // Filling and preselecting must not each start a conversion; startRun runs once below.
        const QSignalBlocker quiet(versions);
        versions->addItems(targets);
        if (!target.isEmpty())
            versions->setCurrentIndex(std::max(0, int(targets.indexOf(target))));
        else
            for (int i = 0; i < targets.size(); ++i)
                if (targets[i] > from) {
                    versions->setCurrentIndex(i);
                    break;
                }
    }
    startRun();
}

QString ConvertDialog::targetVersion() const {
    return versions->currentText();
}

// ostrel converts the form's text; the report and the result come back as files.
void ConvertDialog::startRun() {
    // The run for the version chosen before may have ended unnoticed: its report must not stay
    // as the one "Convert" takes.
    run.cancel();
    // Earlier rows and converted text are dropped before anything can fail, so Convert never takes
    // a result of another version.
    result.clear();
    table->setRowCount(0);
    convertButton->setEnabled(false);
    // The box is empty only when showVersions found no other editable version.
    if (versions->count() == 0) {
        fail(tr("Ostrel lists no other EEPROM version with definition files. Reinstall Telvor."));
        return;
    }
    QString reason;
    // The error text depends on which step failed: the folder's own error if it could not be made,
    // else the reason the write gave.
    if (!folder.isValid() ||
        !workingfiles::writePrivate(folder.filePath(QStringLiteral("in.txt")), model.text(), reason)) {
        fail(tr("Cannot write the configuration for the conversion: %1. Check the temporary folder.")
                 .arg(folder.isValid() ? reason : folder.errorString()));
        return;
    }
    summary->setText(tr("Converting to version %1...").arg(targetVersion()));
    // Same file names for every run, so each conversion overwrites the last one's report and
    // result.
    run.convert(folder.filePath(QStringLiteral("in.txt")), targetVersion(),
                folder.filePath(QStringLiteral("report.json")), folder.filePath(QStringLiteral("out.txt")));
}

void ConvertDialog::runFinished() {
    const QString said = ostreldiagnostics::texts(run.diagnostics()).join(QLatin1Char('\n'));
    // Not starting at all is reported apart from a conversion that ran and failed.
    if (run.failedToStart()) {
        fail(tr("Ostrel could not be started: %1. Reinstall Telvor.").arg(said));
        return;
    }
    QFile report(folder.filePath(QStringLiteral("report.json")));
    QFile out(folder.filePath(QStringLiteral("out.txt")));
    // The run must have succeeded and both output files must open; otherwise the diagnostics
    // follow the message on a new line.
    if (!run.succeeded() || !report.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadOnly)) {
        fail(tr("Ostrel cannot convert the configuration to version %1. Correct what it names, then choose "
                "the "
                "version again.")
                 .arg(targetVersion()) +
             QLatin1Char('\n') + said);
        return;
    }
    result = configtext::parse(out.readAll());
    showReport(report.readAll());
    // The converted text holds the passwords: it goes as soon as it is read.
    out.remove();
}

void ConvertDialog::showReport(const QByteArray& json) {
    // Invalid or missing JSON gives an empty array: no rows, zero counts, and Convert stays
    // disabled.
    const QJsonArray settings =
        QJsonDocument::fromJson(json).object().value(QLatin1String("settings")).toArray();
    QHash<QString, int> counts;
    table->setRowCount(int(settings.size()));
    for (int row = 0; row < settings.size(); ++row) {
        const QJsonObject setting = settings[row].toObject();
        const QString kind = setting.value(QLatin1String("kind")).toString();
        // Kinds outside the four are counted but appear in no total of the summary.
        ++counts[kind];
        // The setting as the form names it; its key in the tool tip.
        const QString name = setting.value(QLatin1String("key")).toString();
        auto* key = new QTableWidgetItem(index.settingCaption(name));
        key->setToolTip(name);
        // The kind in UserRole drives the filter; the key in KeyRole names the setting for
        // callers.
        key->setData(Qt::UserRole, kind);
        key->setData(KeyRole, name);
        table->setItem(row, 0, key);
        table->setItem(row, 1, new QTableWidgetItem(kindCaption(kind)));
        table->setItem(row, 2, new QTableWidgetItem(valueText(setting, "old")));
        table->setItem(row, 3, new QTableWidgetItem(valueText(setting, "new")));
    }
    summary->setText(tr("%1 kept, %2 changed to fit, %3 new, %4 dropped. \"Convert\" changes the form; undo "
                        "takes it back.")
                         .arg(counts.value(kinds[0]))
                         .arg(counts.value(kinds[1]))
                         .arg(counts.value(kinds[2]))
                         .arg(counts.value(kinds[3])));
    // Needs both a non-empty report and converted text that parsed into at least one section.
    convertButton->setEnabled(settings.size() > 0 && !result.isEmpty());
    applyFilter();
}

void ConvertDialog::applyFilter() {
    const QString wanted = filter->currentData().toString();
    // With a kind chosen, rows of other kinds are hidden; with the first entry every row shows.
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHidden(row, !wanted.isEmpty() &&
                                     table->item(row, 0)->data(Qt::UserRole).toString() != wanted);
}

// Clearing the result keeps converted() from returning text of a failed or abandoned run.
void ConvertDialog::fail(const QString& text) {
    result.clear();
    convertButton->setEnabled(false);
    summary->setText(text);
}
