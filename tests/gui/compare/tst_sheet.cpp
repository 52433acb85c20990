// The configuration sheet: the editor's form alone and the compare window's rows exported as PDF
// (read back with pdftotext) and as HTML, with the real ostrel; secrets always masked.

#include "benchFixture.h"
#include "compare/frmCompare.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "ostrelRun.h"
#include "sheet/configurationSheet.h"
#include "textEdit.h"
#include "translation.h"

#include <QAction>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

namespace {

constexpr int WaitMs = 30000;

QByteArray example(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pump station with a text that needs escaping in HTML.
const QByteArray Escaped = "Pump <1> & <2>";
// Secret values of the example that no sheet may show.
const QStringList SecretValues{"Pumpa7", "pin 1234", "+420601234567", "+420603052000"};

// The words of a sheet: pdftotext's layout for a PDF, the parsed text for HTML. Runs of white space
// become one, so that a row reads "caption key value".
QString sheetText(const QString& path) {
    QString text;
    if (path.endsWith(".pdf")) {
        QProcess run;
        run.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
        if (!run.waitForFinished(WaitMs) || run.exitCode() != 0)
            return {};
        text = QString::fromUtf8(run.readAllStandardOutput());
    } else {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(fileBytes(path)));
        text = document.toPlainText();
    }
    // Ligatures (ﬀ) as their letters.
    return text.normalized(QString::NormalizationForm_KC).replace(QRegularExpression("\\s+"), " ");
}

} // namespace

class tst_sheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formSheet_data();
    void exportFolderAndFilter_data();
    void exportFolderAndFilter();
    void formSheet();
    void valueText_data();
    void valueText();
    void compareSheet();
    void formSheetOfModule();
    void failedWriteIsReported();
    void printWithoutPrinter();
    void screenshots();

private:
    bool readImage(const QString& text);
    std::unique_ptr<Workspace> work;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<frmProject> editor;
};

void tst_sheet::initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
             "pdftotext is not installed (scripts/setup.sh installs poppler-utils)");
}

void tst_sheet::init() {
    work = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    frmProject::setLastVersion("2.2");
    const QByteArray pump = withValues(example("pump-station-2.2.txt"), {{"di_text_0_0", Escaped}});
    QVERIFY(work->writeFile("pump.txt", pump));
    QVERIFY(work->writeFile("changed.txt", withValues(pump, {{"di_lock_const_0", "7"},
                                                             {"di_text_0_1", "Pumpe aus"},
                                                             {"phone0", "+420601000000"}})));
}

void tst_sheet::cleanup() {
    editor.reset();
    boxes.reset();
    work.reset();
}

// The editor with the image of `text` read as a file, as File > Read does.
bool tst_sheet::readImage(const QString& text) {
    const QString image = work->path(QFileInfo(text).baseName() + ".qim");
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!run.encode(work->path(text), image) || !done.wait(WaitMs) || !run.succeeded())
        return false;
    editor = std::make_unique<frmProject>();
    editor->show();
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadAndTranslateQimFile(image);
    return handled.wait(WaitMs) && handled.first().first().toBool();
}

void tst_sheet::formSheet_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("czech");
    QTest::addColumn<QStringList>("shown"); // each on the sheet, a row as "caption key value"

    const QStringList english{"General",
                              "Digital Inputs",
                              "Digital Outputs",
                              "SMS Center smsc ******",
                              "pin ******",
                              "di_timer_const_0 ",
                              QString("di_text_0_0 ") + Escaped};
    QTest::newRow("PDF") << "form.pdf" << false << english + QStringList{"Page 1 of", "Configuration sheet"};
    QTest::newRow("HTML") << "form.html" << false << english;
    QTest::newRow("another suffix is PDF") << "form.2.2" << false << QStringList{"Page 1 of", "General"};
    // Only the captions the Czech translation already has: the sheet's own new texts are not
    // translated yet.
    QTest::newRow("PDF in Czech") << "form.pdf" << true
                                  << QStringList{"Obecné", "Digitální vstupy", "SMS centrum smsc ******"};
}

void tst_sheet::formSheet() {
    QFETCH(QString, file);
    QFETCH(bool, czech);
    QFETCH(QStringList, shown);
    QTranslator translator;
    if (czech) {
        QVERIFY(loadTranslation(translator, QLocale(QLocale::Czech, QLocale::CzechRepublic)));
        QCoreApplication::installTranslator(&translator);
    }
    const bool read = readImage("pump.txt");
    boxes->answerFile(work->path(file));
    editor->findChild<QAction*>("fileExportSheetAction")->trigger();
    if (czech)
        QCoreApplication::removeTranslator(&translator);
    QVERIFY(read);
    QCOMPARE(boxes->boxTexts(), QStringList());
    const QString written =
        work->path(file.endsWith(".html") || file.endsWith(".pdf") ? file : file + ".pdf");
    QVERIFY2(QFileInfo::exists(written), qPrintable(written));
    QCOMPARE(fileMode(written), 0600u); // a sheet shows a configuration
    const QString text = sheetText(written);
    QVERIFY(!text.isEmpty());
    for (const QString& expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n--- not in ---\n" + text.left(3000)));
    // The source: the file the form was loaded from.
    QVERIFY2(text.contains("pump.qim"), qPrintable(text.left(2000)));
    for (const QString& secret : SecretValues)
        QVERIFY2(!text.contains(secret), qPrintable(secret));
    if (file.endsWith(".html")) {
        const QByteArray html = fileBytes(written);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.contains("Pump &lt;1&gt; &amp; &lt;2&gt;"));
        QVERIFY(!html.contains(Escaped));
    }
}

// The export opens in the working folder, and a name that does not say its format gets the
// format of the filter the user chose.
void tst_sheet::exportFolderAndFilter_data() {
    QTest::addColumn<QString>("from");    // "form": File > Export sheet; "compare": the compare window
    QTest::addColumn<QString>("name");    // typed in the dialog
    QTest::addColumn<QString>("filter");  // chosen in the dialog
    QTest::addColumn<QString>("written"); // the file made
    QTest::addColumn<bool>("html");

    const QString pdf = "PDF documents (*.pdf)", html = "HTML pages (*.html *.htm)";
    QTest::newRow("HTML filter, no extension") << "form"
                                               << "sheet" << html << "sheet.html" << true;
    QTest::newRow("PDF filter, no extension") << "form"
                                              << "sheet" << pdf << "sheet.pdf" << false;
    QTest::newRow("HTML filter, other suffix") << "form"
                                               << "sheet.2.2" << html << "sheet.2.2.html" << true;
    QTest::newRow("name says HTML, PDF filter") << "form"
                                                << "sheet.htm" << pdf << "sheet.htm" << true;
    QTest::newRow("compare, HTML filter") << "compare"
                                          << "differences" << html << "differences.html" << true;
}

void tst_sheet::exportFolderAndFilter() {
    QFETCH(QString, from);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(bool, html);
    QVERIFY(readImage("pump.txt"));
    boxes->answerFile(work->path(name), filter);
    if (from == "form") {
        editor->findChild<QAction*>("fileExportSheetAction")->trigger();
    } else {
        editor->findChild<QAction*>("fileCompareAction")->trigger();
        auto* window = editor->findChild<frmCompare*>();
        QVERIFY(window);
        window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path("pump.txt"));
        window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path("changed.txt"));
        QSignalSpy done(window, &frmCompare::compared);
        QVERIFY(window->compare() && done.wait(WaitMs) && done.first().first().toBool());
        window->findChild<QPushButton*>("exportSheet")->click();
    }
    QCOMPARE(boxes->boxTexts(), QStringList());
    QCOMPARE(boxes->questions().size(), 1);
    QCOMPARE(QFileInfo(boxes->questions().first().text).absolutePath(), QDir::current().absolutePath());
    QVERIFY2(QFileInfo::exists(work->path(written)), qPrintable(written));
    QCOMPARE(fileBytes(work->path(written)).startsWith("<!DOCTYPE html>"), html);
    QCOMPARE(fileBytes(work->path(written)).startsWith("%PDF"), !html);
}

void tst_sheet::valueText_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a secret") << "pin" << QStringList{"1234"} << "******";
    QTest::newRow("an empty secret") << "phone3" << QStringList{""} << "";
    QTest::newRow("a secret list without entries") << "sender_allowed" << QStringList() << "";
    QTest::newRow("a secret list") << "sender_allowed" << QStringList{"+420601", "+420602"} << "******";
    QTest::newRow("a list") << "phone_prefix0" << QStringList{"a", "b"} << "a, b";
}

// How each value reads on a sheet: a secret's text is never shown, and an unset one is not
// mistaken for a set one.
void tst_sheet::valueText() {
    QFETCH(QString, key);
    QFETCH(QStringList, values);
    QFETCH(QString, shown);
    QCOMPARE(ConfigurationSheet::valueText(key, values), shown);
}

void tst_sheet::compareSheet() {
    QVERIFY(readImage("pump.txt"));
    editor->findChild<QAction*>("fileCompareAction")->trigger();
    auto* window = editor->findChild<frmCompare*>();
    QVERIFY(window);
    // Before a comparison there is nothing to put on a sheet.
    window->findChild<QPushButton*>("exportSheet")->click();
    QCOMPARE(boxes->boxTexts(), QStringList{"Compare first: the sheet lists the compared settings."});
    boxes->boxes.clear();

    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path("pump.txt"));
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path("changed.txt"));
    window->setSecretsShown(true); // the window shows them; the sheet still masks them
    QSignalSpy done(window, &frmCompare::compared);
    QVERIFY(window->compare() && done.wait(WaitMs) && done.first().first().toBool());
    boxes->answerFile(work->path("compare.pdf"));
    window->findChild<QPushButton*>("exportSheet")->click();
    QCOMPARE(boxes->boxTexts(), QStringList());
    const QString text = sheetText(work->path("compare.pdf"));
    for (const QString expected :
         {"Comparison sheet", "Page 1 of 1", "pump.txt", "changed.txt", "di_lock_const_0 5 7 differs",
          "di_text_0_1 Pumpe läuft Pumpe aus differs", "phone0 ****** ****** differs"})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n--- not in ---\n" + text));
    // Differences only, as the window's filter shows: an equal setting is left out.
    QVERIFY(!text.contains("di_timer_const_0"));
    QVERIFY(!text.contains("+420601000000"));
}

// The form read from runo-bench: the module's station, model and version in the header, the
// module's own texts escaped like any value.
void tst_sheet::formSheetOfModule() {
    const QString image = work->path("bench.qim");
    OstrelRun run;
    QSignalSpy encoded(&run, &OstrelRun::finished);
    QVERIFY(run.encode(work->path("pump.txt"), image) && encoded.wait(WaitMs) && run.succeeded());
    BenchLink bench;
    QVERIFY2(bench.open("serial", {"--image", image, "--model", "Runo <b>bench</b>"}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    editor = std::make_unique<frmProject>();
    bench.link->receiver = editor.get();
    editor->show();
    editor->setCommParam(bench.link->protocol, bench.link.get(), "Pump & 3", nullptr, QString(), 0);
    auto* shown = editor->findChild<QTextEdit*>("teHW");
    QVERIFY(QTest::qWaitFor([&] { return shown->toPlainText().startsWith("Model:"); }, WaitMs));
    QVERIFY(
        QTest::qWaitFor([&] { return editor->moduleSession().isIdle() && !editor->codecRunning(); }, WaitMs));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadEEPROM_runo();
    QVERIFY(handled.wait(WaitMs) && handled.first().first().toBool());
    QVERIFY(
        QTest::qWaitFor([&] { return editor->moduleSession().isIdle() && !editor->codecRunning(); }, WaitMs));

    boxes->answerFile(work->path("module.html"));
    editor->findChild<QAction*>("fileExportSheetAction")->trigger();
    editor.reset(); // before the link it points to
    QCOMPARE(boxes->boxTexts(), QStringList());
    const QByteArray html = fileBytes(work->path("module.html"));
    for (const QByteArray expected : {"The form, read from the module", "<td>Pump &amp; 3</td>",
                                      "<td>Runo &lt;b&gt;bench&lt;/b&gt;</td>", "<td>2.2</td>"})
        QVERIFY2(html.contains(expected), expected.constData());
}

void tst_sheet::failedWriteIsReported() {
    QVERIFY(readImage("pump.txt"));
    const QString path = work->path("missing-folder/form.pdf");
    boxes->answerFile(path);
    editor->findChild<QAction*>("fileExportSheetAction")->trigger();
    QCOMPARE(boxes->boxTexts().size(), 1);
    QVERIFY2(boxes->boxTexts().first().startsWith("Cannot write the configuration sheet " + path + ": "),
             qPrintable(boxes->boxTexts().first()));
    QVERIFY(!QFileInfo::exists(path));
}

void tst_sheet::printWithoutPrinter() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is set up here; the print dialog would wait for a user");
    QVERIFY(readImage("pump.txt"));
    editor->findChild<QAction*>("filePrintAction")->trigger();
    QCOMPARE(boxes->boxTexts(),
             QStringList{"No printer is set up on this computer. Use \"Export sheet…\" to make "
                         "a PDF and print it elsewhere."});
}

// Pictures of the new entries for a person to look at, when SHEET_SHOTS names a folder and the
// test runs on a real display.
void tst_sheet::screenshots() {
    const QString folder = qEnvironmentVariable("SHEET_SHOTS");
    if (folder.isEmpty())
        QSKIP("SHEET_SHOTS is not set");
    const auto shoot = [&](const QString& name) {
        QTest::qWait(400);
        QProcess::execute("import", {"-window", "root", folder + "/" + name});
    };
    QVERIFY(readImage("pump.txt"));
    editor->move(0, 0);
    auto* file = editor->findChild<QMenu*>("fileMenu");
    file->popup(editor->mapToGlobal(QPoint(10, 25)));
    shoot("editor-file-menu.png");
    file->close();
    editor->findChild<QAction*>("fileCompareAction")->trigger();
    auto* window = editor->findChild<frmCompare*>();
    QVERIFY(window);
    window->move(0, 0);
    window->resize(1000, 740);
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path("pump.txt"));
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path("changed.txt"));
    QSignalSpy done(window, &frmCompare::compared);
    QVERIFY(window->compare() && done.wait(WaitMs));
    shoot("compare-sheet-buttons.png");
}

QTEST_MAIN(tst_sheet)
#include "tst_sheet.moc"
