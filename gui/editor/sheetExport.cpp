/*
 * Builds a configuration sheet from the model on demand and hands it to sheetOutput to export or
 * print; the two menu actions call these. Its one source says where the form came from. The tabs
 * follow the form's compare layout, each setting placed once; settings no tab shows go to a last
 * "Other settings" tab.
 */
#include "editor/sheetExport.h"

#include "configurationModel.h"
#include "editor/formIndex.h"
#include "moduleSession.h"
#include "sheet/sheetOutput.h"

#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSet>

// The model, index and session are held by reference, so they must outlive these actions.
SheetActions::SheetActions(const ConfigurationModel& configuration, const FormIndex& formIndex,
                           const ModuleSession& moduleSession, QWidget* owner, QMenu* menu)
    : QObject(owner), model(configuration), index(formIndex), session(moduleSession), window(owner),
      exportAction(menu->addAction(QString())), printAction(menu->addAction(QString())) {
    exportAction->setObjectName(QStringLiteral("fileExportSheetAction"));
    printAction->setObjectName(QStringLiteral("filePrintAction"));
    connect(exportAction, &QAction::triggered, this, &SheetActions::exportSheet);
    connect(printAction, &QAction::triggered, this, &SheetActions::print);
    // Not being a widget, these actions learn of a language change through the window's events.
    window->installEventFilter(this);
    retranslate();
}

void SheetActions::retranslate() {
    exportAction->setText(tr("&Export sheet…"));
    exportAction->setToolTip(tr("Every setting of the form as a PDF or HTML sheet, secrets masked."));
    printAction->setText(tr("&Print…"));
}

bool SheetActions::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window && e->type() == QEvent::LanguageChange)
        retranslate();
    // Passing the event on lets the window handle its own language change too.
    return QObject::eventFilter(watched, e);
}

ConfigurationSheet SheetActions::sheet() const {
    const ConfigurationModel::Base& base = model.base();
    // The source starts as the plain form. A module base adds the station and model from the
    // session; a file base names the file with native separators.
    ConfigurationSheet::Source source{tr("Value"), tr("The form"), {}, {}, model.version(), base.when};
    switch (base.kind) {
    case ConfigurationModel::BaseKind::Module:
        source.source = tr("The form, read from the module");
        source.station = session.handOver().stationName;
        source.model = session.module().model;
        break;
    case ConfigurationModel::BaseKind::File:
        source.source = tr("The form, loaded from %1").arg(QDir::toNativeSeparators(base.label));
        break;
    case ConfigurationModel::BaseKind::Defaults:
    case ConfigurationModel::BaseKind::None:
        break;
    }
    // Only a form with a base and changed keys gets "(with changes)" after its source.
    if (base.kind != ConfigurationModel::BaseKind::None && !model.changedKeys().isEmpty())
        source.source += QLatin1Char(' ') + tr("(with changes)");

    ConfigurationSheet sheet;
    sheet.title = tr("Configuration sheet");
    sheet.sources << source;
    // Every setting of the form's version, under its tab; one the tabs do not show comes last.
    const QSet<QString> keys(model.keys().begin(), model.keys().end());
    // A key two tabs show stays on the first tab only.
    QSet<QString> placed;
    // A field whose key the model's version lacks is left out; a tab left with no rows is still
    // added.
    for (const CompareTab& page : index.compareLayout()) {
        ConfigurationSheet::Tab tab{page.caption, {}};
        for (const CompareField& field : page.fields)
            if (keys.contains(field.key) && !placed.contains(field.key)) {
                placed.insert(field.key);
                tab.rows << ConfigurationSheet::Row{
                    field.caption,
                    field.key,
                    {ConfigurationSheet::valueText(field.key, model.values(field.key))},
                    {}};
            }
        sheet.tabs << tab;
    }
    // Rows here use the key as their caption; the tab is added even when empty.
    ConfigurationSheet::Tab others{tr("Other settings"), {}};
    for (const QString& key : model.keys())
        if (!placed.contains(key))
            others.rows << ConfigurationSheet::Row{
                key, key, {ConfigurationSheet::valueText(key, model.values(key))}, {}};
    sheet.tabs << others;
    return sheet;
}

void SheetActions::exportSheet() {
    // The suggested file name is translated too.
    sheetOutput::exportSheet(window, sheet(), tr("configuration.pdf"));
}

void SheetActions::print() {
    sheetOutput::printSheet(window, sheet());
}
