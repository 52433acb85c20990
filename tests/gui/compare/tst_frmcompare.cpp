// The compare window offscreen, opened from the editor's File menu: files and runo-bench compared
// with the real ostrel, ticks and masking, the ticked rows applied to the form as one undo step
// and written into the module with a backup and the read-back check.

#include "benchFixture.h"
#include "compare/frmCompare.h"
#include "configText.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "ostrelRun.h"
#include "textEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int WaitMs = 30000;
const QString Station = QStringLiteral("Pump 3");

QByteArray example(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ostrel -e or -d in the working directory: the output's bytes, empty on failure.
QByteArray convert(bool encode, const QByteArray& input) {
    const QString in = encode ? QStringLiteral("convert-in.txt") : QStringLiteral("convert-in.qim");
    const QString out = encode ? QStringLiteral("convert-out.qim") : QStringLiteral("convert-out.txt");
    if (!writeFileBytes(in, input))
        return {};
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!(encode ? run.encode(in, out) : run.decode(in, out)) || !done.wait(WaitMs) || !run.succeeded())
        return {};
    return fileBytes(out);
}

const QByteArray ThreeChanges[][2] = {
    {"phone0", "+420601000000"}, {"di_lock_const_0", "7"}, {"di_text_0_0", "Pumpe aus"}};

} // namespace

class tst_frmcompare : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filesCompared_data();
    void filesCompared();
    void fileAgainstModule();
    void applyTwoOfThreeToModule();
    void applyToFormIsOneStep();
    void formAppliedToTheModuleIsNoChange();
    void staysOpenWhileTheModuleAnswers_data();
    void staysOpenWhileTheModuleAnswers();

private:
    bool openEditor(bool withBench);
    bool compared();
    QStringList differing() const; // "key status" of the rows the filter shows

    std::unique_ptr<Workspace> work;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<frmProject> editor;
    frmCompare* window = nullptr;
    QByteArray pumpImage;
};

void tst_frmcompare::init() {
    work = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    const QByteArray pump = example("pump-station-2.2.txt");
    QList<std::pair<QByteArray, QByteArray>> changes;
    for (const auto& change : ThreeChanges)
        changes.append({change[0], change[1]});
    QVERIFY(work->writeFile("pump.txt", pump));
    QVERIFY(work->writeFile("changed.txt", withValues(pump, changes)));
    QVERIFY(work->writeFile("boiler.txt", example("boiler-room-2.1.txt")));
    QVERIFY(work->writeFile("rounded.txt",
                            withValues(example("boiler-room-2.1.txt"), {{"alarm_0_lo", "0.5004"}})));
    pumpImage = convert(true, pump);
    QVERIFY(!pumpImage.isEmpty());
    QVERIFY(work->writeFile("pump.qim", pumpImage));
}

void tst_frmcompare::cleanup() {
    editor.reset();
    bench.reset();
    boxes.reset();
    work.reset();
}

// The editor on runo-bench (serial, holding the pump station's image) or without a module, and
// the compare window opened from its File menu.
bool tst_frmcompare::openEditor(bool withBench) {
    editor = std::make_unique<frmProject>();
    if (withBench) {
        if (!writeFileBytes(work->path("bench.qim"), pumpImage))
            return false;
        bench = std::make_unique<BenchLink>();
        if (!bench->open("serial", {"--image", work->path("bench.qim")}, GenerousLinkTimeoutMs))
            return false;
        bench->link->receiver = editor.get();
        editor->setCommParam(bench->link->protocol, bench->link.get(), Station, nullptr, QString(), 0);
        // The editor's own first connection test comes soon after the hand-over.
        auto* shown = editor->findChild<QTextEdit*>("teHW");
        if (!QTest::qWaitFor([&] { return shown->toPlainText().startsWith("Model:"); }, WaitMs) ||
            !QTest::qWaitFor([&] { return editor->moduleSession().isIdle(); }, WaitMs))
            return false;
    }
    editor->show();
    QAction* action = editor->findChild<QAction*>("fileCompareAction");
    if (!action)
        return false;
    action->trigger();
    window = editor->findChild<frmCompare*>();
    return window && window->isVisible();
}

bool tst_frmcompare::compared() {
    QSignalSpy done(window, &frmCompare::compared);
    return window->compare() && done.wait(WaitMs) && done.first().first().toBool();
}

QStringList tst_frmcompare::differing() const {
    QStringList rows;
    for (int t = 0; window->table(t); ++t)
        for (int r = 0; r < window->table(t)->topLevelItemCount(); ++r)
            if (QTreeWidgetItem* item = window->table(t)->topLevelItem(r); !item->isHidden())
                rows << item->text(frmCompare::KeyColumn) + ' ' + item->text(frmCompare::StatusColumn);
    return rows;
}

void tst_frmcompare::filesCompared_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("shown"); // rows shown with differences only, some of them for long lists
    QTest::addColumn<int>("count");

    QTest::newRow("the same image both sides") << "pump.qim"
                                               << "pump.qim" << QStringList() << 0;
    QTest::newRow("a text and its image") << "pump.txt"
                                          << "pump.qim" << QStringList() << 0;
    QTest::newRow("an analog limit that rounds to the same bytes") << "boiler.txt"
                                                                   << "rounded.txt" << QStringList() << 0;
    QTest::newRow("three settings on two tabs")
        << "pump.qim"
        << "changed.txt" << QStringList{"phone0 differs", "di_lock_const_0 differs", "di_text_0_0 differs"}
        << 3;
    QTest::newRow("2.1 against 2.2") << "boiler.txt"
                                     << "pump.qim" << QStringList{"apn_name only left", "tcp_port only left"}
                                     << -1;
}

void tst_frmcompare::filesCompared() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, shown);
    QFETCH(int, count);
    QVERIFY(openEditor(false));
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path(left));
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path(right));
    QVERIFY(compared());
    const QStringList rows = differing();
    if (count >= 0) {
        QCOMPARE(rows.size(), count);
        QCOMPARE(QSet<QString>(rows.begin(), rows.end()), QSet<QString>(shown.begin(), shown.end()));
    } else {
        for (const QString& row : shown)
            QVERIFY2(rows.contains(row), qPrintable(row));
    }
    QVERIFY2(window->sideTitle(frmCompare::Left).startsWith(QFileInfo(left).fileName() + ": station unknown"),
             qPrintable(window->sideTitle(frmCompare::Left)));
    QCOMPARE(boxes->boxTexts(), QStringList());
    // All settings: the equal ones are shown too.
    window->setDifferencesOnly(false);
    QVERIFY(differing().size() > 100);
}

void tst_frmcompare::fileAgainstModule() {
    QVERIFY(openEditor(true));
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path("changed.txt"));
    window->setSource(frmCompare::Right, frmCompare::SourceKind::Module);
    QVERIFY(compared());
    const QStringList rows = differing();
    QCOMPARE(QSet<QString>(rows.begin(), rows.end()),
             (QSet<QString>{"phone0 differs", "di_lock_const_0 differs", "di_text_0_0 differs"}));
    const QString right = window->sideTitle(frmCompare::Right);
    QVERIFY2(right.startsWith("The module: station Pump 3, model Runo bench, version 2.2, read "),
             qPrintable(right));

    // A phone number is a secret: unticked and masked until shown.
    QTreeWidgetItem* phone = window->row("phone0");
    QCOMPARE(phone->checkState(frmCompare::CaptionColumn), Qt::Unchecked);
    QCOMPARE(phone->text(frmCompare::LeftColumn), "******");
    QCOMPARE(window->row("di_lock_const_0")->checkState(frmCompare::CaptionColumn), Qt::Checked);
    QCOMPARE(window->row("di_lock_const_0")->text(frmCompare::LeftColumn), "7");
    window->setSecretsShown(true);
    QCOMPARE(phone->text(frmCompare::LeftColumn), "+420601000000");
    QCOMPARE(phone->text(frmCompare::RightColumn), "+420601234567");
    QCOMPARE(boxes->boxTexts(), QStringList());
    // The link is the editor's again.
    QCOMPARE(editor->TestConnection(), 0);
}

void tst_frmcompare::applyTwoOfThreeToModule() {
    QVERIFY(openEditor(true));
    window->setSource(frmCompare::Left, frmCompare::SourceKind::Module);
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path("changed.txt"));
    QVERIFY(compared());
    // The per-tab tick clears a tab; the two ordinary rows are ticked again, the phone stays out.
    for (int t = 0; window->tabTick(t); ++t) {
        window->tabTick(t)->setChecked(true);
        window->tabTick(t)->setChecked(false);
    }
    QCOMPARE(window->row("di_lock_const_0")->checkState(frmCompare::CaptionColumn), Qt::Unchecked);
    window->row("di_lock_const_0")->setCheckState(frmCompare::CaptionColumn, Qt::Checked);
    window->row("di_text_0_0")->setCheckState(frmCompare::CaptionColumn, Qt::Checked);

    boxes->answer(QMessageBox::Yes);
    QSignalSpy applied(window, &frmCompare::applied);
    QSignalSpy comparedAgain(window, &frmCompare::compared);
    QVERIFY(window->applyToModule());
    QVERIFY(applied.wait(WaitMs));
    const WriteOutcome outcome = applied.first().first().value<WriteOutcome>();
    QCOMPARE(int(outcome.kind), int(WriteOutcome::Kind::Verified));
    // The module is read again: the applied rows are the same now, and the result stays in view.
    QTRY_COMPARE_WITH_TIMEOUT(comparedAgain.size(), 1, WaitMs);
    QVERIFY(comparedAgain.first().first().toBool());
    QCOMPARE(window->row("di_lock_const_0")->text(frmCompare::StatusColumn), QStringLiteral("same"));
    QCOMPARE(window->row("di_text_0_0")->text(frmCompare::StatusColumn), QStringLiteral("same"));
    QCOMPARE(window->row("di_lock_const_0")->text(frmCompare::LeftColumn), QStringLiteral("7"));
    const QString said = window->findChild<QLabel*>("compareStatus")->text();
    QVERIFY2(said.startsWith("The chosen settings were written and verified.") &&
                 said.contains("Compared again with the module: "),
             qPrintable(said));
    QVERIFY(window->frameGeometry().width() <= 1024);
    QCOMPARE(boxes->boxTexts().size(), 1); // the question only
    QVERIFY(boxes->boxTexts().first().contains("2 ticked setting"));

    // The module holds the two settings and nothing else changed; the backup is the old image.
    const QList<configtext::Section> module =
        configtext::parse(convert(false, fileBytes(work->path("bench.qim"))));
    const QList<configtext::Section> before = configtext::parse(convert(false, pumpImage));
    QVERIFY(!module.isEmpty());
    QStringList changed;
    for (const configtext::Section& section : module)
        if (const configtext::Section* old = configtext::find(before, section.key);
            !old || old->values != section.values)
            changed << section.key + '=' + section.values.join(',');
    QCOMPARE(changed, (QStringList{"di_lock_const_0=7", "di_text_0_0=Pumpe aus"}));
    QVERIFY(!outcome.backupPath.isEmpty());
    QCOMPARE(fileBytes(outcome.backupPath).left(pumpImage.size()), pumpImage);
    QCOMPARE(editor->TestConnection(), 0);
}

void tst_frmcompare::applyToFormIsOneStep() {
    QVERIFY(openEditor(false));
    ConfigurationModel& model = editor->configuration();
    const ConfigurationModel::Values before = model.allValues();
    QVERIFY(model.hasKey("di_lock_const_0"));
    window->setSource(frmCompare::Left, frmCompare::SourceKind::Form);
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, work->path("changed.txt"));
    QVERIFY(compared());
    QVERIFY(differing().size() > 3);
    QSignalSpy history(&model, &ConfigurationModel::historyChanged);
    window->applyToForm();
    QCOMPARE(model.values("di_lock_const_0"), QStringList{"7"});
    QCOMPARE(model.values("di_text_0_0"), QStringList{"Pumpe aus"});
    // Secrets were not ticked, so the form keeps its own.
    QCOMPARE(model.values("phone0"), before.value("phone0"));
    QCOMPARE(model.values("pin"), before.value("pin"));
    QCOMPARE(model.undoText(), "Apply compared settings");
    model.undo();
    QCOMPARE(model.allValues(), before);
    QVERIFY(!model.canUndo());
    // Compared again, the applied rows are no difference any more.
    model.redo();
    QVERIFY(compared());
    QVERIFY(!differing().contains("di_lock_const_0 differs"));
    QVERIFY(differing().contains("phone0 differs"));
}

// The form's edit written into the module from the compare window: the editor no longer counts
// it, since the form and the module agree on it now.
void tst_frmcompare::formAppliedToTheModuleIsNoChange() {
    QVERIFY(openEditor(true));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadEEPROM_runo();
    QVERIFY(handled.wait(WaitMs) && handled.first().first().toBool());
    QVERIFY(QTest::qWaitFor([&] { return editor->moduleSession().isIdle(); }, WaitMs));
    ConfigurationModel& model = editor->configuration();
    QCOMPARE(model.changeCount(), 0);
    QVERIFY(model.edit("Edit", "di_lock_const_0", {{"di_lock_const_0", {"7"}}}));
    QCOMPARE(model.changeCount(), 1);

    window->setSource(frmCompare::Left, frmCompare::SourceKind::Form);
    window->setSource(frmCompare::Right, frmCompare::SourceKind::Module);
    QVERIFY(compared());
    QCOMPARE(differing(), QStringList{"di_lock_const_0 differs"});
    boxes->answer(QMessageBox::Yes);
    QSignalSpy applied(window, &frmCompare::applied);
    QVERIFY(window->applyToModule());
    QVERIFY(applied.wait(WaitMs));
    QCOMPARE(int(applied.first().first().value<WriteOutcome>().kind), int(WriteOutcome::Kind::Verified));
    QCOMPARE(model.changeCount(), 0);
    QVERIFY(!model.isModified());
    QVERIFY(configtext::find(configtext::parse(convert(false, fileBytes(work->path("bench.qim")))),
                             "di_lock_const_0")
                ->values == QStringList{"7"});

    // The editor closed while the window reads the module again: the editor's session goes first,
    // and the window must not hand the link back to it.
    QTRY_VERIFY_WITH_TIMEOUT(window->isBusy(), WaitMs);
    editor.reset();
}

void tst_frmcompare::staysOpenWhileTheModuleAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window closed") << "close";
    QTest::newRow("Close button") << "button";
}

// Escape used to close the window in the middle of a module read, past the question that closing
// it asks; every way of closing waits for the module now, and works once it has answered.
void tst_frmcompare::staysOpenWhileTheModuleAnswers() {
    QFETCH(QString, how);
    QVERIFY(openEditor(true));
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, work->path("changed.txt"));
    window->setSource(frmCompare::Right, frmCompare::SourceKind::Module);
    QSignalSpy done(window, &frmCompare::compared);
    QVERIFY(window->compare());
    QVERIFY(window->isBusy());
    const QPointer<frmCompare> open(window);
    const auto closeIt = [&] {
        if (how == "escape")
            QTest::keyClick(window, Qt::Key_Escape);
        else if (how == "close")
            window->close();
        else
            QTest::mouseClick(window->findChild<QPushButton*>("closeCompare"), Qt::LeftButton);
    };
    closeIt();
    QVERIFY(open && window->isVisible());
    QCOMPARE(boxes->boxTexts(), QStringList{"Wait until the module has answered, then close."});
    QVERIFY(done.wait(WaitMs));
    QVERIFY(done.first().first().toBool());
    closeIt();
    QVERIFY(QTest::qWaitFor([&] { return open.isNull(); }, WaitMs));
    QCOMPARE(editor->TestConnection(), 0);
}

QTEST_MAIN(tst_frmcompare)
#include "tst_frmcompare.moc"
