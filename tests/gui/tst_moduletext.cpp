// What a module says reaches Telvor's windows as plain text: markup in the model is shown as its
// characters, never rendered, and an "&" in a caption stays an "&", never a shortcut marker.
// Against runo-bench over a pseudo-terminal, whose model is such a string.

#include "benchFixture.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "messages.h"
#include "runoServis.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

const QString MarkupModel =
    QStringLiteral("<b>RUNO</b> &amp; <img src=\"x.png\"> <a href=\"x\">link</a> & co");

} // namespace

class tst_moduletext : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modelWithMarkupInTheEditor();
    void messageBoxesArePlain();

private:
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
};

void tst_moduletext::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
}

void tst_moduletext::cleanup() {
    boxes.reset();
    workspace.reset();
}

// The connection test fills teHW with the model and the versions the module reports.
void tst_moduletext::modelWithMarkupInTheEditor() {
    BenchLink bench;
    QVERIFY2(bench.openReady("serial", {"--model", MarkupModel}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    frmProject editor;
    bench.link->receiver = &editor;
    editor.setCommParam(ProtocolSerial, bench.link.get(), QStringLiteral("Direct connection"), nullptr,
                        QString(), 0);
    auto* hardware = editor.findChild<QTextEdit*>(QStringLiteral("teHW"));
    QVERIFY(hardware);
    QVERIFY2(
        QTest::qWaitFor([&] { return hardware->toPlainText().contains(QLatin1String("Model: ")); }, 10000),
        qPrintable(hardware->toPlainText()));
    QVERIFY2(hardware->toPlainText().contains(QStringLiteral("Model: ") + MarkupModel),
             qPrintable(hardware->toPlainText()));
    // Rendered markup would have left an image or a link in the document.
    QVERIFY(!hardware->toHtml().contains(QLatin1String("<img")));
    QVERIFY(!hardware->toHtml().contains(QLatin1String("<a href")));
}

// A message may carry what a module sent (an EEPROM version naming a definition file, a reason):
// a real box, not the recorder, shows it as its characters.
void tst_moduletext::messageBoxesArePlain() {
    boxes.reset(); // the real box this time
    QStringList labelTexts;
    QList<Qt::TextFormat> formats;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            labelTexts << label->text();
            formats << label->textFormat();
        }
        box->accept();
    });
    messages::error(nullptr, QStringLiteral("Unknown version '") + MarkupModel + QLatin1Char('\''),
                    QStringLiteral("<i>reason</i>"));
    QCOMPARE(labelTexts.size(), 2);
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    QVERIFY(labelTexts.contains(QStringLiteral("<i>reason</i>")));
}

QTEST_MAIN(tst_moduletext)
#include "tst_moduletext.moc"
