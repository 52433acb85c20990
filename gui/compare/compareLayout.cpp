/*
 * Groups the project editor's fields by tab for the compare view. Each field goes to the first tab
 * whose page contains its widget; a field in no tab is left out. Its caption joins the field's
 * caption parts with " / ", falls back to the table tooltip, and uses the object name when both
 * give nothing.
 */
#include "compare/compareLayout.h"

#include "editor/fieldCaption.h"
#include "editor/frmProject.h"

namespace {

QString captionOf(const frmProject& editor, const frmProject::FieldEntry& entry, const QString& key) {
    QStringList parts = fieldcaption::partsOf(entry.widget);
    if (parts.isEmpty())
        parts << editor.tableToolTip(entry.widget);
    // Empty parts are dropped so the join never gives doubled separators.
    parts.removeAll(QString());
    return parts.isEmpty() ? key : parts.join(QStringLiteral(" / "));
}

} // namespace

QList<CompareTab> compareTabs(const frmProject& editor) {
    QList<CompareTab> tabs;
    for (const frmProject::TabEntry& tab : editor.tabList())
        tabs << CompareTab{tab.caption, {}};
    for (const frmProject::FieldEntry& entry : editor.fieldTable()) {
        const QString key = entry.widget->objectName();
        for (std::size_t i = 0; i < editor.tabList().size(); ++i)
            if (editor.tabList()[i].page->isAncestorOf(entry.widget)) {
                tabs[int(i)].fields << CompareField{key, captionOf(editor, entry, key)};
                break;
            }
    }
    return tabs;
}
