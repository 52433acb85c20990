/*
 * Keeps the editor's fields and tab pages in the order they were added and answers lookups on
 * them. Keys are found through a hash of positions, widgets and pages by walking the lists, and
 * captions are built from fieldcaption::partsOf.
 */
#include "editor/formIndex.h"

#include "editor/fieldCaption.h"

#include <QCoreApplication>
#include <QWidget>

void FormIndex::addField(const FieldEntry& entry) {
    // The hash stores the position the entry is about to take, read before push_back. A second
    // field with the same object name moves the key to the later entry.
    byKey.insert(entry.widget->objectName(), fieldList.size());
    fieldList.push_back(entry);
}

void FormIndex::addTab(const TabEntry& tab) {
    tabList.push_back(tab);
}

const FormIndex::FieldEntry* FormIndex::findField(const QString& key) const {
    const auto it = byKey.constFind(key);
    // The pointer refers into fieldList, so a later addField that grows the vector can leave it
    // dangling; it should not be kept across additions.
    return it == byKey.cend() ? nullptr : &fieldList[*it];
}

FormIndex::FieldEntry* FormIndex::findField(const QString& key) {
    const auto it = byKey.constFind(key);
    return it == byKey.cend() ? nullptr : &fieldList[*it];
}

QStringList FormIndex::keys() const {
    QStringList all;
    for (const FieldEntry& entry : fieldList)
        all << entry.widget->objectName();
    return all;
}

QStringList FormIndex::enabledKeys() const {
    QStringList keys;
    for (const FieldEntry& entry : fieldList)
        if (entry.enabled)
            keys << entry.widget->objectName();
    return keys;
}

QWidget* FormIndex::pageOf(const QWidget* field) const {
    // The first recorded tab whose page contains the field wins; a null field gives no page.
    for (const TabEntry& tab : tabList)
        if (field && tab.page->isAncestorOf(field))
            return tab.page;
    return nullptr;
}

QWidget* FormIndex::pageOf(const QString& key) const {
    const FieldEntry* entry = findField(key);
    return entry ? pageOf(entry->widget) : nullptr;
}

QString FormIndex::tabCaption(const QWidget* page) const {
    for (const TabEntry& tab : tabList)
        if (tab.page == page)
            return tab.caption;
    return {};
}

QString FormIndex::tableToolTip(const QWidget* field) const {
    for (const FieldEntry& entry : fieldList)
        if (entry.widget == field && entry.toolTip) {
            const QString text = QCoreApplication::translate("frmProject", entry.toolTip);
            // A tool tip holding "%1" gets its stored argument: for example, the receivers' tip
            // gets "3rd" for phone2.
            return entry.toolTipArgument.isEmpty() ? text : text.arg(entry.toolTipArgument);
        }
    return {};
}

QString FormIndex::caption(const QWidget* field) const {
    return fieldcaption::partsOf(field).join(QStringLiteral(" – "));
}

QString FormIndex::stepCaption(const QWidget* field) const {
    QStringList parts = fieldcaption::partsOf(field);
    // Empty parts are dropped first, so no separator is left doubled. A field with no words at all
    // falls back to its key.
    parts.removeAll(QString());
    return parts.isEmpty() ? field->objectName() : parts.join(QStringLiteral(" – "));
}

QString FormIndex::settingCaption(const QString& key) const {
    const FieldEntry* entry = findField(key);
    return entry ? stepCaption(entry->widget) : key;
}

QString FormIndex::fieldTitle(const QWidget* field) const {
    const QString shown = stepCaption(field);
    const QWidget* page = pageOf(field);
    return page ? tabCaption(page) + QStringLiteral(" > ") + shown : shown;
}

QList<CompareTab> FormIndex::compareLayout() const {
    QList<CompareTab> layout;
    for (const TabEntry& tab : tabList)
        layout << CompareTab{tab.caption, {}};
    for (const FieldEntry& entry : fieldList) {
        const QString key = entry.widget->objectName();
        QStringList parts = fieldcaption::partsOf(entry.widget);
        // A field without surrounding words is listed under its table tool tip, or under its key
        // when that is empty too. The parts are joined with " / " here instead of the dash used by
        // caption().
        if (parts.isEmpty())
            parts << tableToolTip(entry.widget);
        parts.removeAll(QString());
        const QString shown = parts.isEmpty() ? key : parts.join(QStringLiteral(" / "));
        // Each field goes to the first tab page that contains it; a field on no recorded page is
        // left out of the layout.
        for (std::size_t i = 0; i < tabList.size(); ++i)
            if (tabList[i].page->isAncestorOf(entry.widget)) {
                layout[qsizetype(i)].fields << CompareField{key, shown};
                break;
            }
    }
    return layout;
}
