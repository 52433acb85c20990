/*
 * Runs runoctl's diff: it compares two configurations, each taken from a file or from the module's
 * image, and prints the differing settings as lines or as JSON. runDiff parses the arguments,
 * reads both sides through SideReader, starts a canonical-form conversion for each and waits on a
 * local event loop until both finish. It then compares the sections with configurationDiff and
 * exits with DiffStatus. SideReader opens the connection only for a side named "module" and reads
 * the module at most once. diffNeedsNoModule tells whether a diff command line has no module side.
 */
#include "diffCommand.h"

#include "boundedRead.h"
#include "configurationDiff.h"
#include "moduleConnection.h"
#include "noticePrinter.h"
#include "terminalText.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// These are the exit statuses of diff: 0 when both sides match, 1 when they differ, 2 when either
// side could not be read or understood.
enum DiffStatus { DiffEqual = 0, DiffDifferent = 1, DiffTrouble = 2 };

// Only a side spelled exactly "module" reads the module, so a file named module must be given as
// "./module".
const QString ModuleWord = QStringLiteral("module");

struct DiffOptions {
    bool json = false;
    bool all = false;
    bool showSecrets = false;
    QStringList sides;
};

bool parseDiffArguments(const QStringList& arguments, DiffOptions& options, QString& error) {
    // Options may come anywhere; the two remaining words keep their order, the first becoming the
    // left side.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--json"))
            options.json = true;
        else if (argument == QLatin1String("--all"))
            options.all = true;
        else if (argument == QLatin1String("--show-secrets"))
            options.showSecrets = true;
        else if (argument.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("diff: unknown option \"%1\"").arg(argument);
            return false;
        } else
            options.sides << argument;
    }
    if (options.sides.size() == 2)
        return true;
    error = QStringLiteral("usage: diff [--json] [--all] [--show-secrets] A B (each a file or \"module\")");
    return false;
}

// The bytes of one side: a file's, or the module's image read over the link (once for both sides).
class SideReader {
public:
    // The options are held by reference and must outlive the reader.
    explicit SideReader(const RunoctlOptions& given) : options(given) {}

    // False after the one-line message.
    bool read(const QString& side, QByteArray& bytes) {
        if (side != ModuleWord) {
            // An image or a text: the larger of the two bounds.
            QString reason;
            if (boundedread::readFile(side, boundedread::MaxTextBytes, QStringLiteral("an image or a text"),
                                      bytes, reason))
                return true;
            // The status that reportFailure returns is dropped here; runDiff returns DiffTrouble
            // itself when read fails.
            reportFailure(DiffTrouble, QStringLiteral("diff: ") + reason);
            return false;
        }
        // A second "module" side reuses the cached image, so "diff module module" reads the module
        // once.
        if (moduleRead) {
            bytes = moduleImage;
            return true;
        }
        if (!readModule())
            return false;
        bytes = moduleImage;
        return true;
    }

private:
    bool readModule() {
        // The connection is opened lazily, on the first module side, with the reader's own
        // printer.
        if (connection.open(options, printer) != ExitSuccess)
            return false;
        // The image holds the module's passwords: it stays in a private folder.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("module.qim")));
        // A temporary folder that could not be made takes the same failure path as a failed read.
        if (!dir.isValid() || connection.link().readEEPROM(file, connection.password()) != 0) {
            const QString reason =
                printer.failureReason(connection.link().timeoutMs, QStringLiteral("failed"));
            reportFailure(DiffTrouble, connection.outOfTime()
                                           ? noResultInTime(options)
                                           : QStringLiteral("diff: reading the module: %1").arg(reason));
            return false;
        }
        printer.finishNotices();
        // readEEPROM wrote the file; it is opened again here to load the bytes into memory before
        // the temporary folder is removed at the end of this function.
        if (!file.open(QIODevice::ReadOnly)) {
            reportFailure(DiffTrouble,
                          QStringLiteral("diff: cannot read the module's image: %1").arg(file.errorString()));
            return false;
        }
        moduleImage = file.readAll();
        moduleRead = true;
        return true;
    }

    const RunoctlOptions& options;
    NoticePrinter printer;
    ModuleConnection connection;
    bool moduleRead = false;
    QByteArray moduleImage;
};

QString quoted(const QStringList& values) {
    if (values.isEmpty())
        return QStringLiteral("(none)");
    QStringList parts;
    for (const QString& value : values)
        parts << QLatin1Char('"') + terminalSafe(value) + QLatin1Char('"');
    return parts.join(QLatin1String(", "));
}

// A secret without text is shown as it is: there is nothing to hide.
QString shown(const QString& key, const QStringList& values, bool showSecrets) {
    // Only a secret key without --show-secrets is masked, and a mask that comes back empty falls
    // through to the quoted values.
    const QString hidden =
        showSecrets || !configurationDiff::isSecret(key) ? QString() : configurationDiff::masked(values);
    return hidden.isEmpty() ? quoted(values) : hidden;
}

void printLines(const DiffOptions& options, const QString& leftVersion, const QString& rightVersion,
                const QList<configurationDiff::Row>& rows) {
    using configurationDiff::Status;
    // The version line appears when the versions differ, or with --all as "version = ..." when
    // they match.
    if (leftVersion != rightVersion || options.all)
        std::printf("%s\n",
                    qPrintable(leftVersion == rightVersion
                                   ? QStringLiteral("version = \"%1\"").arg(terminalSafe(leftVersion))
                                   : QStringLiteral("version: \"%1\" -> \"%2\"")
                                         .arg(terminalSafe(leftVersion), terminalSafe(rightVersion))));
    for (const configurationDiff::Row& row : rows) {
        // Unchanged settings are printed only with --all, as "key = values".
        if (row.status == Status::Same) {
            if (options.all)
                std::printf("%s = %s\n", qPrintable(row.key),
                            qPrintable(shown(row.key, row.left, options.showSecrets)));
            continue;
        }
        std::printf("%s: %s -> %s\n", qPrintable(row.key),
                    qPrintable(shown(row.key, row.left, options.showSecrets)),
                    qPrintable(shown(row.key, row.right, options.showSecrets)));
    }
}

void printJson(const DiffOptions& options, const QString& leftVersion, const QString& rightVersion,
               const QList<configurationDiff::Row>& rows) {
    QJsonArray settings;
    for (const configurationDiff::Row& row : rows) {
        if (row.status == configurationDiff::Status::Same && !options.all)
            continue;
        QJsonObject setting{{"key", row.key}, {"status", configurationDiff::statusName(row.status)}};
        // As in ostrel's reports, a secret's values are left out rather than masked.
        if (configurationDiff::isSecret(row.key) && !options.showSecrets) {
            setting.insert("secret", true);
        } else {
            // A setting present on the right only has no "left" array, and one present on the left
            // only has no "right" array.
            if (row.status != configurationDiff::Status::OnlyRight)
                setting.insert("left", QJsonArray::fromStringList(row.left));
            if (row.status != configurationDiff::Status::OnlyLeft)
                setting.insert("right", QJsonArray::fromStringList(row.right));
        }
        settings.append(setting);
    }
    // Each side is recorded as it was given on the command line, a file path or "module".
    const QJsonObject document{
        {"left", QJsonObject{{"source", options.sides[0]}, {"version", leftVersion}}},
        {"right", QJsonObject{{"source", options.sides[1]}, {"version", rightVersion}}},
        {"settings", settings},
    };
    std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
}

} // namespace

bool diffNeedsNoModule(const QStringList& positional) {
    // value(0) gives an empty string for an empty list, so no arguments simply yields false.
    return positional.value(0) == QLatin1String("diff") && !positional.mid(1).contains(ModuleWord);
}

int runDiff(const RunoctlOptions& runoctlOptions) {
    DiffOptions options;
    QString error;
    if (!parseDiffArguments(runoctlOptions.commandArguments, options, error))
        return reportFailure(DiffTrouble, error + QStringLiteral(" (see runoctl --help)"));

    SideReader reader(runoctlOptions);
    QByteArray bytes[2];
    // Sides are read left first, and the first failure stops the command, so a bad left file means
    // the module is never read.
    for (int i = 0; i < 2; ++i)
        if (!reader.read(options.sides[i], bytes[i]))
            return DiffTrouble;

    CanonicalForm forms[2];
    QEventLoop loop;
    // Each finished conversion counts down; the local loop quits once both have finished.
    int pending = 2;
    for (CanonicalForm& form : forms)
        QObject::connect(&form, &CanonicalForm::finished, &loop, [&] {
            if (--pending == 0)
                loop.quit();
        });
    for (int i = 0; i < 2; ++i)
        forms[i].start(bytes[i]);
    loop.exec();

    // The first failing side is reported, with its diagnostics joined by "; ".
    for (int i = 0; i < 2; ++i)
        if (!forms[i].succeeded()) {
            const QStringList& lines = forms[i].diagnostics();
            return reportFailure(
                DiffTrouble, QStringLiteral("diff: ostrel cannot read %1: %2")
                                 .arg(options.sides[i], lines.isEmpty() ? QStringLiteral("no reason given")
                                                                        : lines.join(QLatin1String("; "))));
        }

    // Diagnostics from conversions that succeeded go to stderr as warnings, prefixed with their
    // side.
    for (int i = 0; i < 2; ++i)
        for (const QString& line : forms[i].diagnostics())
            std::fprintf(stderr, "runoctl: diff: %s: %s\n", qPrintable(options.sides[i]), qPrintable(line));

    const QString leftVersion = configtext::version(forms[0].sections());
    const QString rightVersion = configtext::version(forms[1].sections());
    const QList<configurationDiff::Row> rows =
        configurationDiff::compare(forms[0].sections(), forms[1].sections());
    if (options.json)
        printJson(options, leftVersion, rightVersion, rows);
    else
        printLines(options, leftVersion, rightVersion, rows);

    // A version difference alone makes the result DiffDifferent, even when every row is Same.
    bool different = leftVersion != rightVersion;
    for (const configurationDiff::Row& row : rows)
        different = different || row.status != configurationDiff::Status::Same;
    return different ? DiffDifferent : DiffEqual;
}
