/*
 * Starts runo-bench processes that each serve several modules on loopback TCP, writes a TOML
 * inventory naming those modules, runs runoctl fleet with password variables in a fresh
 * environment, and parses the plain-text summary table into name-to-result pairs. A FleetBench's
 * start must return true before its ports are used. Each ports[i] belongs to module i, and those
 * ports are what inventoryText puts into the modules' addresses. The inventory's defaults name
 * PasswordVariable as password_env and boiler.txt as the template, so the tests place boiler.txt
 * beside the inventory.
 */
#pragma once
// What the fleet's tests share: many runo-bench modules in one process, an inventory of them, and
// runoctl fleet run with the password in the environment.

#include "toolRun.h"

#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// Named as password_env in the inventory's defaults and set by fleet(), so every module uses it
// unless its own table names another variable.
const QString PasswordVariable = QStringLiteral("RUNO_FLEET_PASSWORD");

// One runo-bench process serving `count` modules; `ports` in module order.
class FleetBench {
public:
    // Killing before waiting keeps the destructor from hanging on a bench that is still serving.
    // It also ends the process when a QVERIFY returns early.
    ~FleetBench() {
        process.kill();
        process.waitForFinished();
    }
    bool start(int count, const QString& imageDir, const QStringList& arguments) {
        // Only standard output is read for the listening lines; standard error goes to the test's
        // own output.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(RUNO_BENCH_PATH),
                      QStringList{"--tcp-modules", QString::number(count), "--image-dir", imageDir} +
                          arguments);
        static const QRegularExpression line(
            QStringLiteral("^module (\\d+) listening on 127\\.0\\.0\\.1:(\\d+)$"));
        // Reads until one listening line per module has arrived. Each wait lasts at most ten
        // seconds, so a silent bench makes start fail rather than hang.
        while (ports.size() < count) {
            if (!process.canReadLine() && !process.waitForReadyRead(10000))
                return false;
            while (process.canReadLine()) {
                const QRegularExpressionMatch match =
                    line.match(QString::fromUtf8(process.readLine()).trimmed());
                // Lines must come in module order: the module number must equal the count of ports
                // seen so far. For example, "module 1 ..." before "module 0 ..." fails start, and
                // so does any other line of output.
                if (!match.hasMatch() || match.captured(1).toInt() != ports.size())
                    return false;
                ports << match.captured(2).toUShort();
            }
        }
        return true;
    }
    QList<quint16> ports;

private:
    QProcess process;
};

struct FleetModule {
    QString name;
    quint16 port;
    // Raw TOML appended after the address. It may add keys such as version, password_env or tags,
    // or open a [module.overrides] subtable, and it must end in a newline.
    QString extra; // more lines of the module's table
};

[[maybe_unused]] QString inventoryText(const QList<FleetModule>& modules) {
    QString text = QStringLiteral("[defaults]\npassword_env = \"%1\"\ntemplate = \"boiler.txt\"\n")
                       .arg(PasswordVariable);
    for (const FleetModule& module : modules)
        text += QStringLiteral("\n[[module]]\nname = \"%1\"\naddress = \"tcp:127.0.0.1:%2\"\n%3")
                    .arg(module.name)
                    .arg(module.port)
                    .arg(module.extra);
    return text;
}

[[maybe_unused]] ToolRun fleet(const QStringList& arguments,
                               const QProcessEnvironment& extra = QProcessEnvironment()) {
    // A default-constructed QProcessEnvironment is empty, so only these variables and `extra` are
    // given. Inserting `extra` last replaces same-named entries, which is how a test gives
    // RUNO_WRONG_PASSWORD the working value.
    QProcessEnvironment environment;
    environment.insert(PasswordVariable, QStringLiteral("admin"));
    // Its value differs from the fleet password, so a module whose table names it as password_env
    // is refused at login.
    environment.insert(QStringLiteral("RUNO_WRONG_PASSWORD"), QStringLiteral("nimda"));
    environment.insert(extra);
    return runTool(RUNOCTL_PATH, QStringList{"fleet"} + arguments, environment);
}

// name -> result column of the summary table.
[[maybe_unused]] QHash<QString, QString> results(const QString& out) {
    QHash<QString, QString> table;
    // A row is a name, two or more spaces, then the result: words joined by single spaces, taken
    // lazily so that a run of two spaces ends it and the rest of the row is dropped. For "older
    // up to date  notes" the name is older and the result is "up to date".
    static const QRegularExpression row(QStringLiteral("^(\\S+)  +(\\S+(?: \\S+)*?)(?:  +.*)?$"));
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = row.match(line);
        // Skips the header row, which starts with NAME. A later row with the same name replaces an
        // earlier one.
        if (match.hasMatch() && match.captured(1) != QLatin1String("NAME"))
            table.insert(match.captured(1), match.captured(2));
    }
    return table;
}

} // namespace
