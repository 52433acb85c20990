#pragma once

// What the editor's helpers and the compare window know of the form, without the dialog: its
// fields in table order (widget, whether the version has it, its row of the field table), its tab
// pages as built, a field's page and the words the form shows around it, and the tabs with their
// settings as the compare window and the sheets group them. The editor fills it once its widgets
// are made and keeps the `enabled` flags and the tab captions current.

#include "compare/compareLayout.h"
#include "editor/fieldTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

class FormIndex {
public:
    // One field of the table: its widget (object name = section key) and whether the definition
    // file of the current version lists it.
    struct FieldEntry {
        QWidget* widget = nullptr;
        bool enabled = true;
        const fieldtable::Field* spec = nullptr;
        const char* toolTip = nullptr; // the table's tool tip (source text), or none
        QString toolTipArgument;       // its "%1", or empty
    };

    // A page of the tab widget as the form was built, before any definition file removed it.
    struct TabEntry {
        QString caption;
        QWidget* page = nullptr;
    };

    // The editor's table and pages; the index refers to them from now on.
    void addField(const FieldEntry& entry);
    void addTab(const TabEntry& tab);

    const std::vector<FieldEntry>& fields() const { return fieldList; }
    std::vector<FieldEntry>& fields() { return fieldList; }
    const std::vector<TabEntry>& tabs() const { return tabList; }
    std::vector<TabEntry>& tabs() { return tabList; }

    // The entry whose key is `key` (exact, case-sensitive), or none.
    const FieldEntry* findField(const QString& key) const;
    FieldEntry* findField(const QString& key);
    // Every field's key, and the keys of the fields the current version has, in table order.
    QStringList keys() const;
    QStringList enabledKeys() const;

    // The tab page a field is on, or none; the page's caption, or empty.
    QWidget* pageOf(const QWidget* field) const;
    QWidget* pageOf(const QString& key) const;
    QString tabCaption(const QWidget* page) const;

    // A field's own tool tip from the field table (without the setting's help), in the language
    // shown.
    QString tableToolTip(const QWidget* field) const;
    // The words the form shows around a field, outermost first ("Prefixes – 1st recipient");
    // empty when there are none.
    QString caption(const QWidget* field) const;
    // As caption(), or the key when the field has no words around it.
    QString stepCaption(const QWidget* field) const;
    // stepCaption() of a key's field; the key when there is no such field.
    QString settingCaption(const QString& key) const;
    // "Digital Inputs > active – 6 – name": the page and the words around a field, for messages.
    QString fieldTitle(const QWidget* field) const;

    // Every tab as it was built (also those the current version hides), each with its settings in
    // table order under the caption the form shows them with.
    QList<CompareTab> compareLayout() const;

private:
    std::vector<FieldEntry> fieldList;
    std::vector<TabEntry> tabList;
    QHash<QString, std::size_t> byKey; // index into fieldList
};
