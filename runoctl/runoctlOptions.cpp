/*
 * Parses runoctl's command line into RunoctlOptions and holds the usage text printed for --help.
 * parseRunoctlOptions checks the options in a fixed order and stops at the first problem, leaving
 * one message in `error` and returning Error. Help wins over every later check once Qt's own parse
 * has succeeded. The positional words become the command and its arguments. tcp, serialDevice,
 * passwordEnv and traceFile are always assigned, empty or false when not given, while baud,
 * timeoutMs, maxTimeMs and maxTime keep their defaults unless their option is set.
 */
#include "runoctlOptions.h"

#include "diffCommand.h"
#include "serialLine.h"

#include <QCommandLineParser>

// A raw string literal, so the "\xNN" and "\\" in the text about control characters appear
// literally, exactly as runoctl prints them.
const char* const runoctlUsage = R"(Usage: runoctl (--tcp HOST:PORT | --serial DEVICE [--baud 9600|19200])
               [--password-env NAME] [--timeout MS] [--max-time SECONDS]
               [--trace FILE] COMMAND

Talks to one Runo module over its GPRS node (TCP) or a direct serial line.

Connection:
  --tcp HOST:PORT     the module's GPRS node; the module asks for a password
  --serial DEVICE     a direct serial line, for example /dev/ttyUSB0
  --baud RATE         9600 or 19200 (default 19200), serial line only
  --password-env NAME read the TCP password from the environment variable NAME;
                      without it the password is asked on the terminal. It is
                      never taken from the command line, where others could see it.
  --timeout MS        time allowed between two bytes of a reply (default 2000 on
                      a serial line, 10000 on TCP)
  --max-time SECONDS  time allowed for the whole command, from connecting to the
                      last byte (not counting a password typed on the terminal);
                      a module that sends a byte now and then cannot hold a script
                      longer. Decimals allowed; default: no limit
  --trace FILE        write every frame on the link to FILE ("-": standard
                      error): time, direction, bytes in hex and as text, and
                      what they mean. The login and the EEPROM contents show
                      as steps and lengths only, never their bytes.

Commands:
  version             print the model, the firmware version and the EEPROM version
  read FILE           read the module's EEPROM image into FILE (replaced only when
                      the whole image arrived; readable by its owner only, as the
                      image holds the module's passwords)
  write [--backup-dir DIR | --no-backup] [--no-verify] FILE
                      write the image in FILE into the module (administrator only
                      on TCP): the module's image is kept first in DIR (default:
                      "backups" in the current folder; owner-only files), then
                      the image is written and read back; "written and verified"
                      when the module holds it. --no-backup and --no-verify skip
                      those steps and say so
  io                  print the digital inputs and outputs as bits (bit 7 first)
                      and the four raw analog values
  diff [--json] [--all] [--show-secrets] A B
                      compare two configurations setting by setting, each A and
                      B a file (an image or a configuration text) or "module"
                      (read over the connection, which only then is needed);
                      one line "key: left -> right" per differing setting,
                      --all lists equal ones too ("key = value"), --json prints
                      a list; secrets (passwords, PIN, phone numbers, operator,
                      APN) are masked unless --show-secrets. Exit status 0
                      equal, 1 different, 2 trouble
  outputs BYTE        switch the digital outputs: bit i = output i, decimal or 0x
                      hexadecimal (0x03: outputs 0 and 1 on, the others off)
  calibrate zero|gain one step of the analog calibration: "zero" with input 0 on
                      ground, then "gain" with all analog inputs on 8 V

Text the module sends (model and versions) is printed with its control
characters as \xNN and a backslash as \\.

Many modules at once, listed in an inventory: runoctl fleet --help

Exit status (diff apart): 0 success, 1 the operation failed or ran out of --max-time (a
one-line message says why), 2 a usage error.
)";

namespace {

// HOST:PORT, the port from 1 to 65535.
bool parseHostPort(const QString& text, QString& host, quint16& port) {
    // The last colon splits host from port, so a host holding colons keeps all but the last one:
    // "a:b:80" gives host "a:b" and port 80.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // -1 means there is no colon ("localhost") and 0 means an empty host (":80"); both are
    // refused.
    if (colon <= 0)
        return false;
    bool ok = false;
    // An empty port ("host:"), a sign or any non-digit makes `ok` false.
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // Port 0 and anything above 65535 are refused, for example "localhost:70000".
    if (!ok || number == 0 || number > 65535)
        return false;
    // `host` and `port` are written only on success, so a refused text leaves them as they were.
    host = text.left(colon);
    port = quint16(number);
    return true;
}

} // namespace

RunoctlCommandLine parseRunoctlOptions(const QStringList& arguments, RunoctlOptions& options,
                                       QString& error) {
    QCommandLineParser parser;
    // Everything after the first positional word stays positional, so "write --no-backup FILE"
    // passes --no-backup to the command instead of failing here as an unknown option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{"h", "help"});
    // No description is given because runoctlUsage holds the help text. The value name makes the
    // option take a value, so a bare "--tcp" fails in parse().
    const QCommandLineOption tcp("tcp", QString(), "HOST:PORT");
    const QCommandLineOption serial("serial", QString(), "DEVICE");
    const QCommandLineOption baud("baud", QString(), "RATE");
    const QCommandLineOption passwordEnv("password-env", QString(), "NAME");
    const QCommandLineOption timeout("timeout", QString(), "MS");
    const QCommandLineOption maxTime("max-time", QString(), "SECONDS");
    const QCommandLineOption trace("trace", QString(), "FILE");
    parser.addOptions({help, tcp, serial, baud, passwordEnv, timeout, maxTime, trace});

    // Qt's parse fails on an unknown option or a missing value, and its own error text is passed
    // on.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return RunoctlCommandLine::Error;
    }
    // Checked before the transport rule, so "runoctl --help" alone returns Help with no --tcp or
    // --serial.
    if (parser.isSet(help))
        return RunoctlCommandLine::Help;

    // Refused when both options or neither are given. The one exception is neither given when
    // diffNeedsNoModule accepts the positional words; giving both is refused even for such a diff.
    if (parser.isSet(tcp) == parser.isSet(serial) &&
        !(!parser.isSet(tcp) && diffNeedsNoModule(parser.positionalArguments()))) {
        error = QStringLiteral("give either --tcp HOST:PORT or --serial DEVICE");
        return RunoctlCommandLine::Error;
    }
    // False also for a diff run without a module, which has no transport at all.
    options.tcp = parser.isSet(tcp);
    if (options.tcp && !parseHostPort(parser.value(tcp), options.host, options.port)) {
        error = QStringLiteral("--tcp wants HOST:PORT with a port from 1 to 65535, not \"%1\"")
                    .arg(parser.value(tcp));
        return RunoctlCommandLine::Error;
    }
    // Empty on TCP and for a diff run without a module.
    options.serialDevice = parser.value(serial);
    if (parser.isSet(baud)) {
        // --baud with --tcp is refused before its value is looked at.
        if (options.tcp) {
            error = QStringLiteral("--baud is for a serial line only");
            return RunoctlCommandLine::Error;
        }
        const std::optional<int> rate = serialLine::parseBaud(parser.value(baud));
        // An empty optional from serialLine::parseBaud means an unsupported rate, such as 4800.
        if (!rate) {
            error = QStringLiteral("--baud is 9600 or 19200, not \"%1\"").arg(parser.value(baud));
            return RunoctlCommandLine::Error;
        }
        options.baud = *rate;
    }
    // Empty when --password-env is not given.
    options.passwordEnv = parser.value(passwordEnv);
    if (parser.isSet(timeout)) {
        bool ok = false;
        // Without --timeout, timeoutMs stays 0, which means the transport's usual time-out. The
        // accepted range runs from 1 ms to 3600000 ms.
        options.timeoutMs = parser.value(timeout).toInt(&ok);
        if (!ok || options.timeoutMs < 1 || options.timeoutMs > 3600000) {
            error = QStringLiteral("--timeout wants milliseconds from 1 to 3600000, not \"%1\"")
                        .arg(parser.value(timeout));
            return RunoctlCommandLine::Error;
        }
    }
    if (parser.isSet(maxTime)) {
        bool ok = false;
        const double seconds = parser.value(maxTime).toDouble(&ok);
        // Written as !(a && b) so that a NaN value, which fails both comparisons, is refused too.
        // Infinity fails the upper bound.
        if (!ok || !(seconds >= 0.001 && seconds <= 86400)) {
            error = QStringLiteral("--max-time wants seconds from 0.001 to 86400, not \"%1\"")
                        .arg(parser.value(maxTime));
            return RunoctlCommandLine::Error;
        }
        // Seconds become rounded milliseconds: "2.5" gives 2500 and "0.0015" gives qRound(1.5) =
        // 2. The floor of 1 keeps 0 meaning "no deadline".
        options.maxTimeMs = qMax(1, qRound(seconds * 1000));
        // QString::number uses the shortest general form with six significant digits, so "2.50" is
        // shown as "2.5" in the time-out message.
        options.maxTime = QString::number(seconds);
    }

    options.traceFile = parser.value(trace);
    // "--trace=" gives an empty value, which is refused. isSet is needed because value() is empty
    // when the option was never given.
    if (parser.isSet(trace) && options.traceFile.isEmpty()) {
        error = QStringLiteral("--trace wants a file name or \"-\" for standard error");
        return RunoctlCommandLine::Error;
    }

    // Everything from the first positional word onward, including later words that look like
    // options.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        error = QStringLiteral("say what to do: a COMMAND such as version");
        return RunoctlCommandLine::Error;
    }
    // The command name is not checked here; only its presence is.
    options.command = positional.first();
    options.commandArguments = positional.mid(1);
    return RunoctlCommandLine::Run;
}
