// The model counts every difference from its base, whatever made it: an edit, a conversion that
// drops or adds keys, a read, a merge, a revert; undo brings the count back.

#include "configurationModel.h"

#include <QTest>

#include <functional>

namespace {

using Values = ConfigurationModel::Values;

// A module read as version 2.1 with three settings.
void readModule(ConfigurationModel& model) {
    // The arguments are, in order, the step's name, the version, the key list and the values.
    // setBase then makes these values the reference the change count is measured against, which is
    // why changesAgainstTheBase expects 0 straight after.
    model.replace(QStringLiteral("Read"), QStringLiteral("2.1"), {"a", "b", "c"},
                  {{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}});
    model.setBase(ConfigurationModel::BaseKind::Module);
}

} // namespace

using Step = std::function<void(ConfigurationModel&)>;
// Registers the std::function type so QTest can hold it as a column and QFETCH can read it back.
Q_DECLARE_METATYPE(Step)

class tst_ConfigurationModel : public QObject {
    Q_OBJECT

private slots:
    void changesAgainstTheBase_data();
    void changesAgainstTheBase();
    void undoSteps_data();
    void undoSteps();
};

void tst_ConfigurationModel::changesAgainstTheBase_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("dropped");

    // Each row's step runs on a fresh model holding a=1, b=2, c=3 at version 2.1.
    QTest::newRow("nothing") << Step([](ConfigurationModel&) {}) << 0 << QStringList() << QStringList();
    QTest::newRow("an edit") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
    }) << 1 << QStringList{"a"}
                             << QStringList();
    // The count compares against the base, not against the history, so editing a back to 1 leaves
    // no change even after two edits.
    QTest::newRow("an edit back to the base") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
        m.edit("Edit", "a", {{"a", {"1"}}});
    }) << 0 << QStringList() << QStringList();
    // Count 2 is the version change from 2.1 to 2.2 plus the dropped key c. A dropped key appears
    // in droppedKeys, not in changedKeys.
    QTest::newRow("a conversion that drops keys") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a", "b"}, m.allValues());
    }) << 2 << QStringList() << QStringList{"c"};
    // The added key d counts as changed. With the version change that makes 2.
    QTest::newRow("a conversion that adds a key") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a", "b", "c", "d"}, m.allValues());
    }) << 2 << QStringList{"d"} << QStringList();
    // The keys and values stay the same and only the version moves to 2.0, so the version alone
    // counts 1 and no key is listed.
    QTest::newRow("a conversion that keeps every key")
        << Step([](ConfigurationModel& m) { m.replace("Convert", "2.0", m.keys(), m.allValues()); }) << 1
        << QStringList() << QStringList();
    // The same version with new values for b and c counts 2. a is read as 1, equal to the base, so
    // it is not listed.
    QTest::newRow("a read of other values") << Step([](ConfigurationModel& m) {
        m.replace("Read", "2.1", m.keys(), {{"a", {"1"}}, {"b", {"5"}}, {"c", {"6"}}});
    }) << 2 << QStringList{"b", "c"} << QStringList();
    // An edit with no field name inside a bulk step changes two keys at once.
    QTest::newRow("a merge in one bulk step") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.edit("Merge", {}, {{"b", {"7"}}, {"c", {"8"}}});
        m.endBulk("Merge");
    }) << 2 << QStringList{"b", "c"} << QStringList();
    // adjust replaces the stored 90.123 with 90.15. a still differs from the base 1, so the count
    // stays at 1.
    QTest::newRow("an adjusted stored value") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"90.123"}}});
        m.adjust({{"a", {"90.15"}}});
    }) << 1 << QStringList{"a"} << QStringList();
    QTest::newRow("a revert of everything") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}, {"b", {"9"}}});
        // Reverting every changed key returns the model to the base, so the count is 0.
        m.revert("Revert", m.changedKeys());
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("a conversion undone") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a"}, m.allValues());
        // Undoing the conversion brings back the dropped keys b and c and version 2.1.
        m.undo();
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("a write makes the module the base") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a"}, m.allValues());
        // After setBase the converted state becomes the new reference, so the version and the
        // dropped keys no longer count.
        m.setBase(ConfigurationModel::BaseKind::Module);
    }) << 0 << QStringList() << QStringList();
    // Another window wrote into the module: the form's edit is what it holds now, or it is not.
    QTest::newRow("the edit applied to the module") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
        // The module now holds what the form shows at the same version, so the base follows and
        // the edit of a no longer counts.
        m.moduleNowHolds("2.1", {{"a", {"9"}}, {"b", {"2"}}, {"c", {"3"}}});
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("another value applied to the module") << Step([](ConfigurationModel& m) {
        // The module's b differs from the form's 2. It is the only key listed, and the count is 1.
        m.moduleNowHolds("2.1", {{"a", {"1"}}, {"b", {"5"}}, {"c", {"3"}}});
    }) << 1 << QStringList{"b"} << QStringList();
    QTest::newRow("an apply to a module of another version") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
        // With version 2.2 reported, the base is left as it was, so the edit of a still counts.
        m.moduleNowHolds("2.2", {{"a", {"9"}}, {"b", {"2"}}, {"c", {"3"}}});
    }) << 1 << QStringList{"a"} << QStringList();
    QTest::newRow("an apply when the base is a file") << Step([](ConfigurationModel& m) {
        m.setBase(ConfigurationModel::BaseKind::File, "pump.txt");
        m.edit("Edit", "a", {{"a", {"9"}}});
        // When the base is a file, a module's new contents do not move it, so a still counts.
        m.moduleNowHolds("2.1", {{"a", {"9"}}, {"b", {"2"}}, {"c", {"3"}}});
    }) << 1 << QStringList{"a"} << QStringList();
}

// The count must be 0 before the step runs, so every expected count is caused by the step alone.
void tst_ConfigurationModel::changesAgainstTheBase() {
    QFETCH(Step, step);
    QFETCH(int, count);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, dropped);
    ConfigurationModel model;
    readModule(model);
    QCOMPARE(model.changeCount(), 0);
    step(model);
    QCOMPARE(model.changedKeys(), changed);
    QCOMPARE(model.droppedKeys(), dropped);
    QCOMPARE(model.changeCount(), count);
}

// What undo offers after a sequence of changes: how many steps, the top one's name, whether redo is
// offered; undoing every step brings back the values read.
void tst_ConfigurationModel::undoSteps_data() {
    // steps is how many undos the history must offer. undoText is the name of the topmost step,
    // and it is empty when there is none.
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<bool>("canRedo");

    // Consecutive edits of the same field under the same name join into one step: 1, then 12.
    QTest::newRow("typing in one field is one step") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"1"}}});
        m.edit("Edit a", "a", {{"a", {"12"}}});
    }) << 1 << "Edit a" << false;
    QTest::newRow("two fields are two steps") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.edit("Edit b", "b", {{"b", {"9"}}});
    }) << 2 << "Edit b" << false;
    // Setting a to 1, which it already holds, records nothing.
    QTest::newRow("an edit that changes nothing is no step") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"1"}}});
    }) << 0 << "" << false;
    // Editing after an undo discards the undone step, so redo is no longer offered.
    QTest::newRow("a new edit after an undo drops the redo") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.undo();
        m.edit("Edit b", "b", {{"b", {"9"}}});
    }) << 1 << "Edit b" << false;
    QTest::newRow("an undo offers the redo") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.edit("Edit b", "b", {{"b", {"9"}}});
        m.undo();
    }) << 1 << "Edit a" << true;
    // After an undo, the same field does not join the earlier "Edit a". It starts a new step on
    // top of "Edit a" for 9 and the undone "Edit b" is dropped, so there are 2 steps.
    QTest::newRow("the same field after an undo is a new step") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.edit("Edit b", "b", {{"b", {"9"}}});
        m.undo();
        m.edit("Edit a", "a", {{"a", {"8"}}});
    }) << 2 << "Edit a" << false;
    QTest::newRow("an empty bulk step is no step") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.endBulk("Paste");
    }) << 0 << "" << false;
    // A bulk step whose end state equals its start state records nothing, even though two edits
    // happened inside it.
    QTest::newRow("a bulk step back to where it began is no step") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.edit("Edit a", "a", {{"a", {"1"}}});
        m.endBulk("Paste");
    }) << 0 << "" << false;
    // Nested bulk steps fold into one, named by the outermost endBulk ("Merge"). The inner "Inner"
    // name is not used.
    QTest::newRow("nested bulk steps are one") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.beginBulk();
        m.edit("Edit b", "b", {{"b", {"9"}}});
        m.endBulk("Inner");
        m.edit("Edit c", "c", {{"c", {"9"}}});
        m.endBulk("Merge");
    }) << 1 << "Merge" << false;
    // The first edit after a bulk step closes it, so this edit becomes a second step.
    QTest::newRow("an edit after a bulk step does not join it") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.edit("Edit a", "a", {{"a", {"9"}}});
        m.endBulk("Merge");
        m.edit("Edit a", "a", {{"a", {"8"}}});
    }) << 2 << "Edit a" << false;
    // The initial edit plus the two reverts make 3 steps, with "Revert b" on top.
    QTest::newRow("two reverts are two steps") << Step([](ConfigurationModel& m) {
        m.edit("Edit", {}, {{"a", {"9"}}, {"b", {"9"}}});
        m.revert("Revert a", {"a"});
        m.revert("Revert b", {"b"});
    }) << 3 << "Revert b" << false;
    QTest::newRow("a revert of an unchanged key is no step")
        << Step([](ConfigurationModel& m) { m.revert("Revert a", {"a"}); }) << 0 << "" << false;
    QTest::newRow("a conversion is one step") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a", "b"}, m.allValues());
    }) << 1 << "Convert" << false;
    // adjust joins the step it follows, so the history keeps a single "Edit a".
    QTest::newRow("a stored value adjusts the step it follows") << Step([](ConfigurationModel& m) {
        m.edit("Edit a", "a", {{"a", {"90.123"}}});
        m.adjust({{"a", {"90.15"}}});
    }) << 1 << "Edit a" << false;
}

// The read in readModule is removed from the history by clearHistory, so only the step's own
// changes can be undone.
void tst_ConfigurationModel::undoSteps() {
    QFETCH(Step, step);
    QFETCH(int, steps);
    QFETCH(QString, undoText);
    QFETCH(bool, canRedo);
    ConfigurationModel model;
    readModule(model);
    const Values read = model.allValues();
    model.clearHistory();
    step(model);
    QCOMPARE(model.undoText(), undoText);
    QCOMPARE(model.canRedo(), canRedo);
    int undone = 0;
    // The bound allows one undo more than expected. If the history holds too many steps, undone
    // ends at steps + 1 and the next check fails, instead of the loop silently stopping at the
    // expected number.
    while (model.canUndo() && undone <= steps) {
        model.undo();
        ++undone;
    }
    QCOMPARE(undone, steps);
    // Undoing every step must bring back version 2.1, including after a conversion.
    QCOMPARE(model.version(), QStringLiteral("2.1"));
    QCOMPARE(model.allValues(), read);
    // And every step comes back.
    while (model.canRedo())
        model.redo();
    // After redoing everything, undo is offered again exactly when the step recorded anything.
    QCOMPARE(model.canUndo(), steps > 0);
}

QTEST_GUILESS_MAIN(tst_ConfigurationModel)
#include "tst_configurationmodel.moc"
