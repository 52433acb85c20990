// ostrel as Telvor's child process, and where Telvor looks for the files it ships with.

#include "guiFixture.h"
#include "ostrelRun.h"
#include "programFiles.h"

#include <QSignalSpy>
#include <QtTest>

class tst_ostrelrun : public QObject {
    Q_OBJECT

private slots:
    void plainVersions_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("plain");
        QTest::newRow("2.2") << "2.2" << true;
        QTest::newRow("sample layout") << "1.0.0.0/vzor" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../../etc/passwd" << false;
        QTest::newRow("dots inside") << "2..2" << false;
        QTest::newRow("space") << "2.2 " << false;
        QTest::newRow("backslash") << "2\\2" << false;
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("2.ž") << false;
        QTest::newRow("control byte") << QString::fromLatin1("2.2\x1b") << false;
    }
    void plainVersions() {
        QFETCH(QString, version);
        QFETCH(bool, plain);
        QCOMPARE(programFiles::isPlainVersion(version), plain);
        // definitionFile yields an empty name exactly when the version is not plain, so a rejected
        // string never becomes a path.
        QCOMPARE(programFiles::definitionFile(version, ".edf").isEmpty(), !plain);
    }

    void encodeThenDecode() {
        Workspace work;
        QVERIFY(QFile::copy(QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt"), work.path("in.txt")));
        OstrelRun run;
        QSignalSpy done(&run, &OstrelRun::finished);
        // encode starts ostrel and returns at once; the run is still going afterwards.
        QVERIFY(run.encode("in.txt", "out.qim"));
        QVERIFY(run.isRunning());
        // A second request made while the first is running is refused, and it starts nothing.
        QVERIFY2(!run.decode("out.qim", "back.txt"), "a second run must wait for the first");
        // The test waits up to 10 s for the finished signal; the diagnostic lines are printed if
        // the run failed.
        QVERIFY(done.wait(10000));
        QVERIFY2(run.succeeded(), qPrintable(run.diagnosticLines().join('\n')));
        QVERIFY(run.decode("out.qim", "back.txt"));
        QVERIFY(done.wait(10000));
        QVERIFY(run.succeeded());
        // Decoding the encoded file gives back text that begins with its "[version]" section.
        QVERIFY(work.readFile("back.txt").startsWith("[version]"));
    }

    void failureLines() {
        Workspace work;
        // Two bytes are far too short for a valid .qim, so decoding must fail.
        QVERIFY(work.writeFile("cut.qim", QByteArray("\x02\x02", 2)));
        OstrelRun run;
        QSignalSpy done(&run, &OstrelRun::finished);
        QVERIFY(run.decode("cut.qim", "text.txt"));
        QVERIFY(done.wait(10000));
        QVERIFY(!run.succeeded());
        QVERIFY(!run.diagnosticLines().isEmpty());
        // Every diagnostic line carries one of the prefixes "G: ", "E: " or "F:".
        for (const QString& line : run.diagnosticLines())
            QVERIFY2(line.startsWith("G: ") || line.startsWith("E: ") || line.startsWith("F:"),
                     qPrintable(line));
    }
};

QTEST_MAIN(tst_ostrelrun)
#include "tst_ostrelrun.moc"
