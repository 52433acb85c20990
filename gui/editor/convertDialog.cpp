#include "editor/convertDialog.h"

#include "editor/frmProject.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int ListVersionsMs = 10000;

// The report's kinds in the order the filter offers them.
const QStringList kinds = {QStringLiteral("kept"), QStringLiteral("fitted"), QStringLiteral("new"),
                           QStringLiteral("dropped")};

QString kindCaption(const QString& kind) {
    if (kind == QLatin1String("kept"))
        return ConvertDialog::tr("kept");
    if (kind == QLatin1String("fitted"))
        return ConvertDialog::tr("changed to fit");
    if (kind == QLatin1String("new"))
        return ConvertDialog::tr("new, set to its default");
    return ConvertDialog::tr("dropped");
}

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
    QStringList versions;
    for (const QString& version : VersionSchema::versions()) {
        const QString edf = programFiles::definitionFile(version, QStringLiteral(".edf"));
        if (!edf.isEmpty() && QFile::exists(edf))
            versions << version;
    }
    return versions;
}

// The sample layout shares no setting with a module's layout: converted from it, every setting of
// the target is new and takes its default.
QList<configtext::Section> ConvertDialog::versionDefaults(const QString& version, QString& reason) {
    static const QByteArray sample = "[version]\n\"1.0.0.0/vzor\"\n[textovy_udaj]\n\"\"\n[ciselny_udaj]\n\"0\"\n"
                                     "[a]\n\"0\"\n\"0\"\n[b]\n\"0\"\n\"0\"\n\"0\"\n[c]\n\"0\"\n\"0\"\n\"0\"\n\"0\"\n";
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("sample.txt")));
    if (!dir.isValid() || !in.open(QIODevice::WriteOnly) || in.write(sample) != sample.size()) {
        reason = dir.isValid() ? in.errorString() : dir.errorString();
        return {};
    }
    in.close();
    QProcess ostrel;
    ostrel.setProcessChannelMode(QProcess::MergedChannels);
    ostrel.start(programFiles::ostrelProgram(),
                 {QStringLiteral("--convert-to"), version, QStringLiteral("--report"), dir.filePath(QStringLiteral("report.txt")),
                  QStringLiteral("--output-format"), QStringLiteral("text"), in.fileName(),
                  dir.filePath(QStringLiteral("defaults.txt"))});
    QFile out(dir.filePath(QStringLiteral("defaults.txt")));
    if (!ostrel.waitForFinished(ListVersionsMs) || ostrel.exitStatus() != QProcess::NormalExit ||
        ostrel.exitCode() != 0 || !out.open(QIODevice::ReadOnly)) {
        reason = QString::fromUtf8(ostrel.readAll()).trimmed();
        if (reason.isEmpty())
            reason = ostrel.errorString();
        return {};
    }
    return configtext::parse(out.readAll());
}

ConvertDialog::ConvertDialog(frmProject& owner, const QString& target)
    : QDialog(&owner), editor(owner), versions(new QComboBox(this)), filter(new QComboBox(this)),
      table(new QTableWidget(0, 4, this)), summary(new QLabel(this)),
      convertButton(new QPushButton(tr("Convert"), this)) {
    setWindowTitle(tr("Convert to version"));
    versions->setObjectName(QStringLiteral("convertVersion"));
    filter->setObjectName(QStringLiteral("convertFilter"));
    table->setObjectName(QStringLiteral("convertReport"));
    summary->setObjectName(QStringLiteral("convertSummary"));
    convertButton->setObjectName(QStringLiteral("convertButton"));

    const QString from = editor.configuration().version();
    QStringList targets = editableVersions();
    targets.removeAll(from);
    versions->addItems(targets);
    if (!target.isEmpty())
        versions->setCurrentIndex(std::max(0, int(targets.indexOf(target))));
    else
        for (int i = 0; i < targets.size(); ++i)
            if (targets[i] > from) {
                versions->setCurrentIndex(i);
                break;
            }
    filter->addItem(tr("All settings"), QString());
    for (const QString& kind : kinds)
        filter->addItem(kindCaption(kind), kind);

    table->setHorizontalHeaderLabels({tr("Setting"), tr("Result"), tr("Old value"), tr("New value")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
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
    connect(versions, &QComboBox::currentIndexChanged, this, &ConvertDialog::startRun);
    connect(filter, &QComboBox::currentIndexChanged, this, &ConvertDialog::applyFilter);
    connect(&process, &QProcess::finished, this, &ConvertDialog::runFinished);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(tr("Ostrel could not be started: %1. Reinstall Telvor.").arg(process.errorString()));
    });
    startRun();
}

ConvertDialog::~ConvertDialog() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

QString ConvertDialog::targetVersion() const {
    return versions->currentText();
}

// ostrel converts the form's text; the report and the result come back as files.
void ConvertDialog::startRun() {
    // The run for the version chosen before may have ended unnoticed: waiting for it shows its
    // report, which must not stay as the one "Convert" takes.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    result.clear();
    table->setRowCount(0);
    convertButton->setEnabled(false);
    if (versions->count() == 0) {
        fail(tr("Ostrel lists no other EEPROM version with definition files. Reinstall Telvor."));
        return;
    }
    QString reason;
    if (!folder.isValid() ||
        !workingfiles::writePrivate(folder.filePath(QStringLiteral("in.txt")), editor.configuration().text(), reason)) {
        fail(tr("Cannot write the configuration for the conversion: %1. Check the temporary folder.")
                 .arg(folder.isValid() ? reason : folder.errorString()));
        return;
    }
    summary->setText(tr("Converting to version %1...").arg(targetVersion()));
    process.start(programFiles::ostrelProgram(),
                  {QStringLiteral("--convert-to"), targetVersion(), QStringLiteral("--report-format"),
                   QStringLiteral("json"), QStringLiteral("--report"), folder.filePath(QStringLiteral("report.json")),
                   QStringLiteral("--output-format"), QStringLiteral("text"), folder.filePath(QStringLiteral("in.txt")),
                   folder.filePath(QStringLiteral("out.txt"))});
}

void ConvertDialog::runFinished(int exitCode, QProcess::ExitStatus status) {
    QFile report(folder.filePath(QStringLiteral("report.json")));
    QFile out(folder.filePath(QStringLiteral("out.txt")));
    if (status != QProcess::NormalExit || exitCode != 0 || !report.open(QIODevice::ReadOnly) ||
        !out.open(QIODevice::ReadOnly)) {
        fail(tr("Ostrel cannot convert the configuration to version %1. Correct what it names, then choose the "
                "version again.")
                 .arg(targetVersion()) +
             QLatin1Char('\n') + QString::fromUtf8(process.readAllStandardError()).trimmed());
        return;
    }
    result = configtext::parse(out.readAll());
    showReport(report.readAll());
    // The converted text holds the passwords: it goes as soon as it is read.
    out.remove();
}

void ConvertDialog::showReport(const QByteArray& json) {
    const QJsonArray settings = QJsonDocument::fromJson(json).object().value(QLatin1String("settings")).toArray();
    QHash<QString, int> counts;
    table->setRowCount(int(settings.size()));
    for (int row = 0; row < settings.size(); ++row) {
        const QJsonObject setting = settings[row].toObject();
        const QString kind = setting.value(QLatin1String("kind")).toString();
        ++counts[kind];
        // The setting as the form names it; its key in the tool tip.
        const QString name = setting.value(QLatin1String("key")).toString();
        auto* key = new QTableWidgetItem(editor.formIndex().settingCaption(name));
        key->setToolTip(name);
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
    convertButton->setEnabled(settings.size() > 0 && !result.isEmpty());
    applyFilter();
}

void ConvertDialog::applyFilter() {
    const QString wanted = filter->currentData().toString();
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHidden(row, !wanted.isEmpty() && table->item(row, 0)->data(Qt::UserRole).toString() != wanted);
}

void ConvertDialog::fail(const QString& text) {
    result.clear();
    convertButton->setEnabled(false);
    summary->setText(text);
}
