#pragma once

// What changed since the base, at a glance: a mark beside each changed field whose tool tip names
// the base's value, the number of changed fields in each tab's caption, a status line counting
// the changes, and the rows of the generated groups hidden while "Show changed only" is on. It
// follows the configuration model's signals only; the fields never learn of it.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class ConfigurationModel;
class FormIndex;
class QLabel;
class QTabWidget;
class QWidget;

class ChangeMarks : public QObject {
    Q_OBJECT

public:
    // A child of `parent`; `index` and the widgets outlive it.
    ChangeMarks(ConfigurationModel& model, const FormIndex& index, QTabWidget* tabWidget, QLabel* status,
                QObject* parent);

    // The mark beside a key's field (hidden while the field is unchanged), or none.
    QLabel* markOf(const QString& key) const { return marks.value(key); }
    // The tab page a key's field is on, or none.
    QWidget* pageOf(const QString& key) const { return pages.value(key); }
    // "Module: <value>" for the base's value of `key`.
    QString baseValueText(const QString& key) const;
    // The status line for the model's changes; empty without a base.
    static QString statusText(const ConfigurationModel& model);

    void setChangedOnly(bool on);
    bool changedOnly() const { return onlyChanged; }

    // Everything again: after a language change or a new base.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMark(const QString& key);
    void placeMark(QWidget* field, QLabel* mark) const;
    void updateSummary();
    void updateRows();
    void showOrHide(QWidget* widget, bool keep);
    QString shownValue(const QString& key, const QStringList& values) const;

    ConfigurationModel& model;
    const FormIndex& index;
    QTabWidget* tabWidget;
    QLabel* status;
    QHash<QString, QLabel*> marks;
    QHash<QString, QWidget*> pages;
    QHash<QWidget*, QString> keysByField;
    QHash<QString, QWidget*> fieldsByKey;
    QSet<QWidget*> hiddenRows; // widgets this switch hid, and only those come back
    bool onlyChanged = false;
};
