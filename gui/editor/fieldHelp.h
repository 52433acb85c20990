#pragma once

// Each field explains itself: its tool tip holds the field's own text first, then what its
// setting takes in the configuration's version (key, range or length and charset, unit,
// default) as ostrel describes it from the layout tables, and for a number that the module
// stores rounded, the value it will store: a duration's from its steps, an analog input's (its
// rounding depends on the input's format and gain) from ostrel's own round trip of the form. A field whose
// tool tip an error mark holds is left alone until the mark is cleared.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CanonicalForm;
class ConfigurationModel;
class QWidget;

class FieldHelp : public QObject {
    Q_OBJECT

public:
    using TipOf = std::function<QString(const QWidget*)>;
    using IsMarked = std::function<bool(QWidget*)>;

    // `ownTip` gives a field's specified tool tip, `marked` whether an error mark holds it. The
    // help follows the model's values and version and the window's language.
    FieldHelp(const ConfigurationModel& model, TipOf ownTip, IsMarked marked, QWidget* window);
    ~FieldHelp() override;

    void watch(QWidget* field, const QString& key);

    // The field's full tool tip: its own text, then the help of its key.
    QString toolTip(const QWidget* field) const;
    // What the key takes in the model's version and, for a rounded duration, what it will store;
    // empty when ostrel does not describe the key.
    QString helpText(const QString& key) const;

    // The tool tips of every field that no error mark holds.
    void refresh();

    // Whether a round trip of the analog numbers is waiting or running.
    bool checkPending() const;

    // The pause in typing after which the stored values are worked out.
    static constexpr int PauseMs = 400;

signals:
    // A round trip ended: the analog numbers as the module stores them, and as they were typed.
    void storedNumbersKnown(const QHash<QString, QString>& stored, const QHash<QString, QString>& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshKey(const QString& key);
    bool isReal(const QString& key) const;
    void checkStoredNumbers();
    void storedNumbersChecked();

    // An analog number as the module stores it, from the last round trip through ostrel, beside
    // the value it was typed as then.
    struct StoredNumber {
        QString typed;
        QString stored;
    };

    const ConfigurationModel& model;
    TipOf ownTip;
    IsMarked marked;
    QHash<QString, QWidget*> fieldsByKey;
    QHash<const QWidget*, QString> keysByField;
    QTimer storedCheck;
    std::unique_ptr<CanonicalForm> roundTrip;
    QHash<QString, QString> typedAtRoundTrip;
    QHash<QString, StoredNumber> storedNumbers;
};
