// Every version with definition files survives decode -> form -> encode byte for byte: the field
// table, the definition files and the text binding together, with the real ostrel.

#include "editor/frmProject.h"
#include "guiFixture.h"
#include "programFiles.h"

#include "config_gen.h"
#include "efmt.h"

#include <QtTest>

namespace {

// Values the form cannot hold as they stand are made into ones it can: a double quote is dropped
// when a text is read (as it always was), and two flags that the layouts store as bytes are check
// boxes in the form.
std::string formable(std::string text) {
    std::string out;
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            section = line;
        } else if (!line.empty() && line[0] == '"') {
            std::string value = line.substr(1, line.size() - 2);
            std::erase(value, '"');
            if (section == "[sender_in_plc]" || section == "[enable_dbg]")
                value = value == "0" ? "0" : "1";
            line = '"' + value + '"';
        }
        out += line + '\n';
    }
    return out;
}

int runOstrel(const QStringList& arguments) {
    QProcess process;
    process.start(programFiles::ostrelProgram(), arguments);
    process.waitForFinished(10000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class RoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void throughTheForm_data();
    void throughTheForm();
};

void RoundTripTest::throughTheForm_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("text");
    for (const ostrel::efmt& e : ostrel::efmts()) {
        const QString version = QString::fromLatin1(e.version.data(), qsizetype(e.version.size()));
        if (!QFile::exists(programFiles::definitionFile(version, ".edf")))
            continue;
        QTest::addRow("%s minimal", qPrintable(version)) << version << QByteArray::fromStdString(minimal_config(e).text());
        config_gen gen(20261213);
        for (int seed = 0; seed < 3; ++seed)
            QTest::addRow("%s generated %d", qPrintable(version), seed)
                << version << QByteArray::fromStdString(formable(gen.make(e).text));
    }
}

void RoundTripTest::throughTheForm() {
    QFETCH(QString, version);
    QFETCH(QByteArray, text);
    Workspace workspace;
    BoxRecorder boxes;

    // The image as ostrel itself writes it back from its own text.
    QVERIFY(workspace.writeFile("source.txt", text));
    QCOMPARE(runOstrel({"-e", "source.txt", "first.qim"}), 0);
    QCOMPARE(runOstrel({"-d", "first.qim", "decoded.txt"}), 0);
    QCOMPARE(runOstrel({"-e", "decoded.txt", "image.qim"}), 0);

    frmProject::setLastVersion(version);
    frmProject editor;
    QSignalSpy handled(&editor, &frmProject::codecRunHandled);
    editor.ReadAndTranslateQimFile(workspace.path("image.qim"));
    QVERIFY(handled.wait(15000));
    QCOMPARE(handled.takeFirst().first().toBool(), true);

    boxes.answerFile(workspace.path("again.qim"));
    editor.SaveToFile();
    QVERIFY(handled.wait(15000));
    QCOMPARE(handled.takeFirst().first().toBool(), true);
    QCOMPARE(boxes.boxTexts(), QStringList());
    QCOMPARE(readAll(workspace.path("again.qim")).toHex(), readAll(workspace.path("image.qim")).toHex());
}

QTEST_MAIN(RoundTripTest)
#include "tst_roundtrip.moc"
