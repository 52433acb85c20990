/*
 * Keeps one configuration's current state, its base and a linear undo history. replace and bulk
 * groups record whole states, while edit records only the keys it changed; push drops any undone
 * steps before appending. undo and redo move the `done` cursor and hand the step to apply, which
 * restores one side of it. changeCount and its helpers compare the state with the base captured by
 * setBase.
 */
#include "configurationModel.h"

ConfigurationModel::ConfigurationModel(QObject* parent) : QObject(parent) {}

ConfigurationModel::~ConfigurationModel() = default;

QList<configtext::Section> ConfigurationModel::sections() const {
    QList<configtext::Section> out;
    out.reserve(state.keys.size());
    for (const QString& key : state.keys)
        out.append({key, state.values.value(key)});
    return out;
}

QByteArray ConfigurationModel::text() const {
    return configtext::write(state.version, sections());
}

void ConfigurationModel::replace(const QString& stepName, const QString& version, const QStringList& keys,
                                 const Values& values, const Values& fallback) {
    State next{version, keys, {}};
    // A key missing from both maps gets an empty list; keys of `values` outside `keys` are never
    // copied.
    for (const QString& key : keys)
        next.values.insert(key, values.contains(key) ? values.value(key) : fallback.value(key));
    // The step is built from the old state before it is overwritten. Inside a bulk group it is
    // discarded, because endBulk records the whole span as one step.
    Step step{stepName, {}, state, next, true};
    state = std::move(next);
    if (bulkDepth == 0)
        push(std::move(step));
    setModified(true);
    emit reset();
}

void ConfigurationModel::beginBulk() {
    if (bulkDepth++ == 0)
        bulkBefore = state;
}

void ConfigurationModel::endBulk(const QString& stepName) {
    // Without a matching begin, depth zero does nothing; inner ends only decrement, and only the
    // outermost records a step.
    if (bulkDepth == 0 || --bulkDepth > 0)
        return;
    // A group that left version, keys and values as they were records no step.
    if (bulkBefore.version == state.version && bulkBefore.keys == state.keys &&
        bulkBefore.values == state.values)
        return;
    push({stepName, {}, std::move(bulkBefore), state, true});
}

bool ConfigurationModel::edit(const QString& stepName, const QString& mergeId, const Values& changes) {
    Step step{stepName, mergeId, {state.version, {}, {}}, {state.version, {}, {}}, false};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // Keys the state lacks are dropped here, which is how keys outside the version are
        // ignored; unchanged values are dropped so an edit that changes nothing pushes no step.
        if (!state.values.contains(it.key()) || state.values.value(it.key()) == it.value())
            continue;
        step.before.values.insert(it.key(), state.values.value(it.key()));
        step.after.values.insert(it.key(), it.value());
    }
    if (step.after.values.isEmpty())
        return false;
    for (auto it = step.after.values.begin(); it != step.after.values.end(); ++it)
        state.values.insert(it.key(), it.value());

    // Merging needs the last applied step to be the newest; after an undo, top is null and the
    // edit becomes a new step, and push discards the redo tail.
    Step* top = done > 0 && done == steps.size() ? &steps[done - 1] : nullptr;
    if (bulkDepth > 0) {
        // Part of the bulk step that ends later.
    } else if (top && !top->bulk && !mergeId.isEmpty() && top->mergeId == mergeId) {
        // A key the merged step already has keeps its first before value, so typing 'a', 'ab',
        // 'abc' under one mergeId undoes straight back to the value before 'a'.
        for (auto it = step.after.values.begin(); it != step.after.values.end(); ++it) {
            if (!top->before.values.contains(it.key()))
                top->before.values.insert(it.key(), step.before.values.value(it.key()));
            top->after.values.insert(it.key(), it.value());
        }
        emit historyChanged();
    } else {
        push(step);
    }
    setModified(true);
    for (auto it = step.after.values.begin(); it != step.after.values.end(); ++it)
        emit valueChanged(it.key());
    return true;
}

void ConfigurationModel::adjust(const Values& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!state.values.contains(it.key()) || state.values.value(it.key()) == it.value())
            continue;
        state.values.insert(it.key(), it.value());
        // The step that led here now ends in the adjusted value, so undo and redo land on it too.
        if (done > 0 && done == steps.size() && steps[done - 1].after.values.contains(it.key()))
            steps[done - 1].after.values.insert(it.key(), it.value());
        emit valueChanged(it.key());
    }
}

void ConfigurationModel::setBase(BaseKind kind, const QString& label) {
    baseState = {kind, label, state.version, state.values, QDateTime::currentDateTime()};
    setModified(false);
    emit baseChanged();
}

void ConfigurationModel::moduleNowHolds(const QString& version, const Values& values) {
    if (baseState.kind != BaseKind::Module || baseState.version != version)
        return;
    baseState.values = values;
    baseState.when = QDateTime::currentDateTime();
    // Nothing of the form is lost when it equals what the module holds now.
    setModified(changeCount() != 0);
    emit baseChanged();
}

bool ConfigurationModel::revert(const QString& stepName, const QStringList& keys) {
    Values back;
    for (const QString& key : keys) {
        const auto it = baseState.values.constFind(key);
        if (it != baseState.values.cend())
            back.insert(key, *it);
    }
    return edit(stepName, QString(), back);
}

QStringList ConfigurationModel::changedKeys() const {
    QStringList changed;
    for (const QString& key : state.keys)
        if (isChanged(key))
            changed << key;
    return changed;
}

bool ConfigurationModel::isChanged(const QString& key) const {
    if (baseState.kind == BaseKind::None || !state.values.contains(key))
        return false;
    const auto it = baseState.values.constFind(key);
    // A key missing from the base counts as changed, so after a conversion a key only the new
    // version has shows as changed.
    return it == baseState.values.cend() || *it != state.values.value(key);
}

QStringList ConfigurationModel::droppedKeys() const {
    QStringList dropped;
    if (baseState.kind == BaseKind::None)
        return dropped;
    for (auto it = baseState.values.cbegin(); it != baseState.values.cend(); ++it)
        if (!state.values.contains(it.key()))
            dropped << it.key();
    dropped.sort();
    return dropped;
}

int ConfigurationModel::changeCount() const {
    if (baseState.kind == BaseKind::None)
        return 0;
    const bool otherVersion = baseState.version != state.version;
    // Example: base of version A, state of version B, two edited keys, one key the base lacks and
    // one dropped key gives 3 + 1 + 1 = 5.
    return int(changedKeys().size() + droppedKeys().size()) + (otherVersion ? 1 : 0);
}

QString ConfigurationModel::undoText() const {
    return canUndo() ? steps[done - 1].name : QString();
}

QString ConfigurationModel::redoText() const {
    return canRedo() ? steps[done].name : QString();
}

void ConfigurationModel::undo() {
    if (!canUndo())
        return;
    --done;
    apply(steps[done], false);
}

void ConfigurationModel::redo() {
    if (!canRedo())
        return;
    // The step counts as done before its signals go out, so that listeners see the new history.
    ++done;
    apply(steps[done - 1], true);
}

void ConfigurationModel::clearHistory() {
    steps.clear();
    done = 0;
    emit historyChanged();
}

void ConfigurationModel::push(Step step) {
    // Truncating to done discards every undone step, so redo is lost once a new step is recorded.
    steps.resize(done);
    steps.push_back(std::move(step));
    done = steps.size();
    emit historyChanged();
}

void ConfigurationModel::apply(const Step& step, bool forward) {
    const State& target = forward ? step.after : step.before;
    // A bulk step replaces version, keys and all values; an edit step writes only its own keys.
    if (step.bulk) {
        state = target;
        emit reset();
    } else {
        for (auto it = target.values.begin(); it != target.values.end(); ++it)
            state.values.insert(it.key(), it.value());
        for (auto it = target.values.begin(); it != target.values.end(); ++it)
            emit valueChanged(it.key());
    }
    // Set even when undo brings the values back to the base, since isModified tracks activity
    // rather than equality.
    setModified(true);
    emit historyChanged();
}

void ConfigurationModel::setModified(bool on) {
    modified = on;
}
