#pragma once

// Finds a field by what the technician sees or knows of it: its caption (with its group and
// column heading, in the language shown), its key, its tool tip and its value. Case and accents
// do not count. The matches are listed under the search box; choosing one shows its tab and
// puts the focus into the field, and Enter in the box goes to the next match.

#include <QObject>
#include <QPointer>
#include <QStringList>

class ConfigurationModel;
class FormIndex;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QWidget;

class FieldSearch : public QObject {
    Q_OBJECT

public:
    // A child of `window`, whose fields `index` lists; the list of matches shows over the window.
    FieldSearch(const ConfigurationModel& model, const FormIndex& index, QWidget* window,
                QTabWidget* tabWidget, QLineEdit* box);

    // The keys of the fields the version has whose texts hold `text`, in table order.
    QStringList matches(const QString& text) const;
    // What the list shows for a field: its caption and its tab.
    QString captionOf(const QWidget* field) const;

    QListWidget* matchList() const { return list; }

    // Shows the field of the list's row and puts the focus into it.
    void choose(int row);
    void next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    void placeList();
    QString haystack(const QWidget* field) const;

    const ConfigurationModel& model;
    const FormIndex& index;
    QWidget* window;
    QTabWidget* tabWidget;
    QLineEdit* box;
    QListWidget* list;
    QPointer<QWidget> reached; // the field the last match chosen showed
};
