// The shipped definition files against ostrel's layout tables: each version's EDF lists exactly
// the keys its layout reads, in the editor's field order, every listed key is a field of the form,
// and its TDF lists exactly the tabs holding those fields. A layout change that forgets the editor
// fails here.
//
// To refresh the files after a layout change: RUNO_WRITE_DEFINITIONS=<source>/edf tst_definitions

#include "editor/frmProject.h"
#include "guiFixture.h"
#include "programFiles.h"

#include "efmt.h"
#include "layout_engine.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

namespace {

// Every key that the layout reads from a configuration text.
QSet<QString> layoutKeys(const ostrel::layout& l) {
    QSet<QString> keys;
    auto add = [&keys](std::string_view sections) {
        for (const std::string& name : ostrel::expand_sections(sections).names)
            keys.insert(QString::fromStdString(name));
    };
    for (const ostrel::step& s : l.fixed)
        add(s.sections);
    for (const ostrel::text_op& op : l.text)
        add(op.sections);
    for (const ostrel::step& s : l.second)
        add(s.sections);
    add(l.sender_list);
    return keys;
}

// The version has definition files: every layout but the converter's sample format.
QString versionText(const ostrel::efmt& e) {
    return QString::fromLatin1(e.version.data(), qsizetype(e.version.size()));
}

bool shipped(const ostrel::efmt& e) {
    return programFiles::isPlainVersion(versionText(e)) && !e.sample;
}

struct Expected {
    QStringList keys;    // in field-table order
    QList<int> tabs;     // ascending
    QStringList unknown; // keys of the layout that the form has no field for
};

int tabOf(const frmProject& editor, QWidget* widget) {
    const auto& tabs = editor.tabList();
    for (QWidget* w = widget; w; w = w->parentWidget())
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].page == w)
                return int(i);
    return -1;
}

Expected expected(const frmProject& editor, const ostrel::layout& l) {
    QSet<QString> keys = layoutKeys(l);
    Expected e;
    QSet<int> tabs;
    for (const frmProject::FieldEntry& entry : editor.fieldTable()) {
        const QString key = entry.widget->objectName();
        if (keys.remove(key)) {
            e.keys << key;
            tabs.insert(tabOf(editor, entry.widget));
        }
    }
    e.unknown = keys.values();
    e.unknown.sort();
    e.tabs = tabs.values();
    std::sort(e.tabs.begin(), e.tabs.end());
    return e;
}

QByteArray edfText(const QString& version, const QStringList& keys) {
    QByteArray text = "# Fields of EEPROM version " + version.toLatin1() + ", in the editor's order\n";
    for (const QString& key : keys)
        text += key.toLatin1() + '\n';
    return text;
}

QByteArray tdfText(const QString& version, const QList<int>& tabs) {
    QByteArray text = "# Tabs of EEPROM version " + version.toLatin1() + "\n";
    for (int tab : tabs)
        text += "TAB_BAR:" + QByteArray::number(tab) + '\n';
    return text;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class DefinitionsTest : public QObject {
    Q_OBJECT

private slots:
    void agreeWithTheLayouts_data();
    void agreeWithTheLayouts();
    void everyShippedFileHasALayout();
    void theSampleFormatHasNoFiles();
};

void DefinitionsTest::agreeWithTheLayouts_data() {
    QTest::addColumn<QString>("version");
    for (const ostrel::efmt& e : ostrel::efmts())
        if (shipped(e))
            QTest::newRow(qPrintable(versionText(e))) << versionText(e);
}

void DefinitionsTest::agreeWithTheLayouts() {
    QFETCH(QString, version);
    const ostrel::efmt* row = ostrel::efmt_find(version.toStdString());
    QVERIFY(row);
    const ostrel::layout* layout = row->format;

    BoxRecorder boxes;
    frmProject editor;
    const Expected e = expected(editor, *layout);
    QVERIFY2(e.unknown.isEmpty(), qPrintable("the form has no field for " + e.unknown.join(' ')));

    const QString edf = programFiles::definitionFile(version, ".edf");
    const QString tdf = programFiles::definitionFile(version, ".tdf");
    if (const QByteArray dir = qgetenv("RUNO_WRITE_DEFINITIONS"); !dir.isEmpty()) {
        for (auto [name, text] : {std::pair{QString(".edf"), edfText(version, e.keys)},
                                  std::pair{QString(".tdf"), tdfText(version, e.tabs)}}) {
            QFile out(QString::fromLocal8Bit(dir) + "/e-" + version + name);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size());
        }
        return;
    }
    QCOMPARE(readAll(edf), edfText(version, e.keys));
    QCOMPARE(readAll(tdf), tdfText(version, e.tabs));

    // The editor reads them as they are meant: exactly the layout's keys are enabled.
    QString v = version;
    editor.SetEnableAllEEPVer(&v);
    QCOMPARE(boxes.boxTexts(), QStringList());
    QStringList enabled;
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        if (entry.enabled)
            enabled << entry.widget->objectName();
    QCOMPARE(enabled, e.keys);
}

void DefinitionsTest::everyShippedFileHasALayout() {
    QStringList versions;
    for (const ostrel::efmt& e : ostrel::efmts())
        if (shipped(e))
            versions << "e-" + versionText(e);
    const QDir dir(programFiles::definitionsDir());
    for (const QString& file : dir.entryList({"*.edf", "*.tdf"}, QDir::Files))
        QVERIFY2(versions.contains(QFileInfo(file).completeBaseName()), qPrintable(file + " belongs to no layout"));
    QCOMPARE(dir.entryList({"*.edf"}, QDir::Files).size(), versions.size());
    QCOMPARE(dir.entryList({"*.tdf"}, QDir::Files).size(), versions.size());
}

void DefinitionsTest::theSampleFormatHasNoFiles() {
    BoxRecorder boxes;
    frmProject editor;
    QString version = "1.0.0.0/vzor";
    editor.SetEnableAllEEPVer(&version);
    QCOMPARE(boxes.boxTexts(),
             QStringList{"Internal error, cannot find the eeprom definition file '" + programFiles::definitionsDir() +
                         "/e-1.0.0.0/vzor.edf'"});
}

QTEST_MAIN(DefinitionsTest)
#include "tst_definitions.moc"
