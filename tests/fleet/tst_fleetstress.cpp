// runoctl fleet with as many worker threads as modules: 200 runo-bench modules, --jobs 200, each
// worker starting ostrel children of its own. Backup, status and apply run several times over; every
// run must end with the right status and a line for every module (a race in the threads showed as a
// crash of one run in three). Built under ThreadSanitizer too (the tsan preset), where any race
// ends the run.

#include "benchFixture.h"
#include "fleetFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Modules = 200;

// RUNO_FLEET_STRESS_ROUNDS more rounds for a long soak; 3 by default.
int rounds() {
    const int asked = qEnvironmentVariableIntValue("RUNO_FLEET_STRESS_ROUNDS");
    return asked > 0 ? asked : 3;
}

} // namespace

class tst_fleetstress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void manyThreadsAtOnce();

private:
    QTemporaryDir dir;
    FleetBench bench;
    QString inventory;
};

void tst_fleetstress::initTestCase() {
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(EXAMPLES_DIR "/boiler-room-2.1.txt"), dir.filePath("boiler.txt")));
    QVERIFY(bench.start(Modules, dir.filePath("images"), {"--eeprom-version", "2.1"}));
    QList<FleetModule> modules;
    for (int i = 0; i < Modules; ++i)
        modules << FleetModule{
            QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')), bench.ports[i],
            QStringLiteral("[module.overrides]\nphone0 = \"+420602%1\"\n").arg(i, 6, 10, QLatin1Char('0'))};
    inventory = dir.filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText(modules).toUtf8()));
}

void tst_fleetstress::manyThreadsAtOnce() {
    const QStringList jobs{"--jobs", QString::number(Modules)};
    for (int round = 0; round < rounds(); ++round) {
        const QByteArray when = "round " + QByteArray::number(round);

        ToolRun run = fleet(QStringList{"backup", inventory, dir.filePath("fleet-backups")} + jobs);
        QVERIFY2(run.exitCode == 0, qPrintable(when + ", backup: " + run.errLines.join('\n')));
        QHash<QString, QString> result = results(run.out);
        QCOMPARE(result.size(), Modules);
        // Empty modules at first (image only), then what the first apply wrote, then no change.
        const QString expected = round == 0 ? "new" : round == 1 ? "changed" : "unchanged";
        for (const QString& word : std::as_const(result))
            QVERIFY2(word.startsWith(expected), qPrintable(word));

        run = fleet(QStringList{"status", inventory, "--json"} + jobs);
        QVERIFY2(run.exitCode == 0, qPrintable(when + ", status: " + run.errLines.join('\n')));
        const QJsonArray status = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(status.size(), Modules);
        for (const QJsonValue& module : status) {
            QVERIFY(module["reachable"].toBool());
            QCOMPARE(module["matches"].toBool(), round > 0); // the first apply comes below
        }

        run = fleet(QStringList{"apply", inventory} + jobs);
        QVERIFY2(run.exitCode == 0, qPrintable(when + ", apply: " + run.errLines.join('\n')));
        result = results(run.out);
        QCOMPARE(result.size(), Modules);
        for (const QString& word : std::as_const(result))
            QCOMPARE(word, round == 0 ? QStringLiteral("written") : QStringLiteral("up to date"));
    }
    QCOMPARE(QDir(dir.filePath("backups")).entryList(QDir::Files).size(), Modules);
}

QTEST_GUILESS_MAIN(tst_fleetstress)
#include "tst_fleetstress.moc"
