// The model counts every difference from its base, whatever made it: an edit, a conversion that
// drops or adds keys, a read, a merge, a revert; undo brings the count back.

#include "configurationModel.h"

#include <QTest>

#include <functional>

namespace {

using Values = ConfigurationModel::Values;

// A module read as version 2.1 with three settings.
void readModule(ConfigurationModel& model) {
    model.replace(QStringLiteral("Read"), QStringLiteral("2.1"), {"a", "b", "c"},
                  {{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}});
    model.setBase(ConfigurationModel::BaseKind::Module);
}

} // namespace

using Step = std::function<void(ConfigurationModel&)>;
Q_DECLARE_METATYPE(Step)

class tst_ConfigurationModel : public QObject {
    Q_OBJECT

private slots:
    void changesAgainstTheBase_data();
    void changesAgainstTheBase();
};

void tst_ConfigurationModel::changesAgainstTheBase_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("dropped");

    QTest::newRow("nothing") << Step([](ConfigurationModel&) {}) << 0 << QStringList() << QStringList();
    QTest::newRow("an edit") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
    }) << 1 << QStringList{"a"}
                             << QStringList();
    QTest::newRow("an edit back to the base") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}});
        m.edit("Edit", "a", {{"a", {"1"}}});
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("a conversion that drops keys") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a", "b"}, m.allValues());
    }) << 2 << QStringList() << QStringList{"c"};
    QTest::newRow("a conversion that adds a key") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a", "b", "c", "d"}, m.allValues());
    }) << 2 << QStringList{"d"} << QStringList();
    QTest::newRow("a conversion that keeps every key")
        << Step([](ConfigurationModel& m) { m.replace("Convert", "2.0", m.keys(), m.allValues()); }) << 1
        << QStringList() << QStringList();
    QTest::newRow("a read of other values") << Step([](ConfigurationModel& m) {
        m.replace("Read", "2.1", m.keys(), {{"a", {"1"}}, {"b", {"5"}}, {"c", {"6"}}});
    }) << 2 << QStringList{"b", "c"} << QStringList();
    QTest::newRow("a merge in one bulk step") << Step([](ConfigurationModel& m) {
        m.beginBulk();
        m.edit("Merge", {}, {{"b", {"7"}}, {"c", {"8"}}});
        m.endBulk("Merge");
    }) << 2 << QStringList{"b", "c"} << QStringList();
    QTest::newRow("an adjusted stored value") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"90.123"}}});
        m.adjust({{"a", {"90.15"}}});
    }) << 1 << QStringList{"a"} << QStringList();
    QTest::newRow("a revert of everything") << Step([](ConfigurationModel& m) {
        m.edit("Edit", "a", {{"a", {"9"}}, {"b", {"9"}}});
        m.revert("Revert", m.changedKeys());
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("a conversion undone") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a"}, m.allValues());
        m.undo();
    }) << 0 << QStringList() << QStringList();
    QTest::newRow("a write makes the module the base") << Step([](ConfigurationModel& m) {
        m.replace("Convert", "2.2", {"a"}, m.allValues());
        m.setBase(ConfigurationModel::BaseKind::Module);
    }) << 0 << QStringList() << QStringList();
}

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

QTEST_GUILESS_MAIN(tst_ConfigurationModel)
#include "tst_configurationmodel.moc"
