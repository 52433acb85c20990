#pragma once

// A module's configuration as values, apart from any window: the EEPROM version, the keys that
// version has (in the order the text is written), each key's values, the base the values are
// compared with (the module as read, a file as loaded or saved, or the version's defaults), and
// the steps that undo and redo edits. A key the version does not have holds no value here, so
// what is written is exactly what the model holds for one version.
//
// Every change of a value is a step: edits of one field in a row merge into one step, a bulk
// change (a file read, a module read, a revert) is one step of its own. Undo and redo never reach
// the module; they change the values and say so by the same signals as an edit.

#include "configText.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <vector>

class ConfigurationModel : public QObject {
    Q_OBJECT

public:
    using Values = QHash<QString, QStringList>;

    // What the values were last made equal to.
    enum class BaseKind { None, Module, File, Defaults };
    struct Base {
        BaseKind kind = BaseKind::None;
        QString label; // the file's path, or empty
        QString version;
        Values values;
        QDateTime when;
    };

    explicit ConfigurationModel(QObject* parent = nullptr);
    ~ConfigurationModel() override;

    QString version() const { return state.version; }
    const QStringList& keys() const { return state.keys; }
    bool hasKey(const QString& key) const { return state.values.contains(key); }
    QStringList values(const QString& key) const { return state.values.value(key); }
    const Values& allValues() const { return state.values; }

    // The sections in key order, and the whole text with its "[version]" first.
    QList<configtext::Section> sections() const;
    QByteArray text() const;

    // Replaces version, keys and values as one step named `stepName`. Values of keys outside
    // `keys` are dropped; keys without a value in `values` take the one in `fallback`.
    void replace(const QString& stepName, const QString& version, const QStringList& keys,
                 const Values& values, const Values& fallback = {});

    // Everything changed between the two calls is one step named `stepName` (none when nothing
    // changed); steps inside do not count on their own. Calls nest.
    void beginBulk();
    void endBulk(const QString& stepName);

    // An edit of one or more keys as one step; a following edit with the same non-empty `mergeId`
    // joins it. Keys the version does not have are ignored. False when nothing changed.
    bool edit(const QString& stepName, const QString& mergeId, const Values& changes);
    // Sets values without a step of their own: for values a window derives from others.
    void adjust(const Values& changes);

    // The base: the current values become it.
    void setBase(BaseKind kind, const QString& label = {});
    const Base& base() const { return baseState; }
    // The module the base was read from now holds `values` of `version` (settings written into it
    // from another window and read back equal): the base takes them, so that the changes keep
    // meaning "form against module". Nothing happens when the base is not that module's.
    void moduleNowHolds(const QString& version, const Values& values);
    // Keys whose values differ from the base's (a key the base lacks counts as changed).
    QStringList changedKeys() const;
    bool isChanged(const QString& key) const;
    // Keys the base has and the current version lacks: a conversion dropped them.
    QStringList droppedKeys() const;
    // Every difference from the base, whatever made it (an edit, a conversion, a merge, a
    // revert, a read): changed and dropped keys, and the version itself. 0 means the values are
    // the base's.
    int changeCount() const;
    // The keys back to the base's values as one step; keys the base lacks stay. False when
    // nothing changed.
    bool revert(const QString& stepName, const QStringList& keys);
    // Anything changed since the base was set (the values may have been edited back to it).
    bool isModified() const { return modified; }

    // Undo and redo.
    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();
    void clearHistory();

signals:
    // One key's values changed.
    void valueChanged(const QString& key);
    // The version, the keys or many values changed at once.
    void reset();
    void baseChanged();
    void historyChanged();

private:
    struct State {
        QString version;
        QStringList keys;
        Values values;
    };
    struct Step {
        QString name;
        QString mergeId;
        State before; // whole states for a bulk step; only the keys concerned for an edit
        State after;
        bool bulk = false;
    };

    void push(Step step);
    void apply(const Step& step, bool forward);
    void setModified(bool on);

    State state;
    Base baseState;
    std::vector<Step> steps;
    std::size_t done = 0; // steps[0 .. done) are applied
    int bulkDepth = 0;
    State bulkBefore;
    bool modified = false;
};
