/*
 * Turns runo-modem's arguments into a ModemOptions, or into one line of error text, and holds the
 * usage text printed for --help. Each argument is checked on its own as it is read. The checks
 * that need every argument come after the loop: a single line mode, no --baud for a
 * pseudo-terminal, and no more --sim messages than the SIM has slots.
 */
#include "modemOptions.h"

#include "simStore.h"
#include "smsPdu.h"

namespace modem {

const char* const modemUsage =
    "Usage: runo-modem (--serial DEVICE [--baud 9600|19200] | --pty) [--standard-replies]\n"
    "                  [--sim PHONE=TEXT]... [--trace FILE]\n"
    "Answers a Runo module's modem commands as a GSM modem with a SIM card of ten messages.\n"
    "\n"
    "  --serial DEVICE     answer on this serial port (8N1, no flow control)\n"
    "  --baud RATE         its speed: 9600 (default) or 19200\n"
    "  --pty               answer on a new pseudo-terminal; the first line printed names it\n"
    "  --standard-replies  also answer as a standard GSM modem does (for SMS tools such as\n"
    "                      Gammu and smstools): PDU mode, SIM locations from 1\n"
    "  --sim PHONE=TEXT    put a message on the SIM before starting (up to ten)\n"
    "  --trace FILE        write every frame on the line to FILE (\"-\": standard error): time,\n"
    "                      direction, bytes in hex and as text, and what they mean; SIM PINs masked\n"
    "  --help              show this text\n"
    "\n"
    "Prints \"modem on DEVICE\", then one JSON object per line for each event:\n"
    "  {\"event\":\"sms\",\"phone\":...,\"text\":...}   the module sent a message\n"
    "  {\"event\":\"deleted\",\"slot\":N}               the module deleted SIM slot N (0-9)\n"
    "  {\"event\":\"status\",\"text\":...}              what the modem is doing\n"
    "  {\"event\":\"stored\",\"slot\":N}                a message read from standard input is on the SIM\n"
    "  {\"event\":\"dropped\",\"count\":N}              N events were dropped: their reader did not keep up\n"
    "  {\"event\":\"hangup\"}                         --pty: the last client closed the line; its unread\n"
    "                                               replies are dropped\n"
    "Standard input takes lines \"sim PHONE TEXT\" that put a message on the SIM while it runs.\n"
    "SIGINT or SIGTERM ends it. Exit status: 0 ended by a signal, 1 the line failed, 2 bad command line.\n";

std::optional<ModemOptions> parseModemOptions(const std::vector<std::string>& args, std::string& error) {
    ModemOptions o;
    bool baudGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only an argument starting with "--" is split, at its first '=': "--baud=19200" becomes
        // name "--baud" with value "19200", and "--sim=555=hi" gives the value "555=hi".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        // An inline value wins. Otherwise the next argument is consumed by advancing i, so the
        // loop does not read it again. It is taken even when it looks like an option: "--trace
        // --pty" traces to a file named "--pty".
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            error = name + " needs a value; see runo-modem --help";
            return std::nullopt;
        };
        // A switch given as "--pty=yes" is refused rather than having its value ignored.
        auto flag = [&]() {
            if (inlineValue) {
                error = name + " takes no value; see runo-modem --help";
                return false;
            }
            return true;
        };
        if (name == "--help") {
            if (!flag())
                return std::nullopt;
            o.help = true;
        } else if (name == "--pty") {
            if (!flag())
                return std::nullopt;
            o.pty = true;
        } else if (name == "--standard-replies") {
            if (!flag())
                return std::nullopt;
            o.standardReplies = true;
        } else if (name == "--serial") {
            auto v = value();
            if (!v)
                return std::nullopt;
            // An empty value can still come from "--serial=" or an empty next argument.
            if (v->empty()) {
                error = "--serial needs a device name such as /dev/ttyUSB0";
                return std::nullopt;
            }
            o.serial = *v;
        } else if (name == "--baud") {
            auto v = value();
            if (!v)
                return std::nullopt;
            // The text is compared exactly, so "09600" is refused, and std::stoi below always gets
            // a valid number and cannot throw.
            if (*v != "9600" && *v != "19200") {
                error = "--baud must be 9600 or 19200, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.baud = std::stoi(*v);
            baudGiven = true;
        } else if (name == "--trace") {
            auto v = value();
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--trace needs a file name or \"-\" for standard error";
                return std::nullopt;
            }
            o.traceFile = *v;
        } else if (name == "--sim") {
            auto v = value();
            if (!v)
                return std::nullopt;
            // Splitting at the first '=' lets the text hold further '=' signs, and it may be empty
            // ("555=" stores an empty message). A leading '=' leaves no phone and is refused.
            auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--sim needs PHONE=TEXT, not \"" + *v + "\"";
                return std::nullopt;
            }
            if (std::string problem = senderProblem(v->substr(0, eq)); !problem.empty()) {
                error = "--sim: " + problem;
                return std::nullopt;
            }
            o.sim.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else {
            // The message quotes args[i] as given, with any inline value, not the shortened name.
            error = "unknown argument \"" + args[i] + "\"; see runo-modem --help";
            return std::nullopt;
        }
    }
    // --help returns before the checks below, so "--help" alone needs no --serial or --pty. An
    // unknown argument still fails in the loop.
    if (o.help)
        return o;
    // Both true means both were given and both false means neither was given. A repeated --serial
    // just keeps its last device.
    if (o.pty == !o.serial.empty()) {
        error = o.pty ? "give either --serial DEVICE or --pty, not both"
                      : "give --serial DEVICE or --pty; see runo-modem --help";
        return std::nullopt;
    }
    // baudGiven is tracked because o.baud alone cannot tell "--baud 9600" from the default, and
    // that argument is refused here too.
    if (o.pty && baudGiven) {
        error = "--baud goes with --serial; a pseudo-terminal has no speed";
        return std::nullopt;
    }
    // Messages are counted here, when they are given, not when they are stored, so eleven --sim
    // arguments fail before anything is opened.
    if (o.sim.size() > static_cast<std::size_t>(SimStore::Slots)) {
        error = "the SIM holds " + std::to_string(SimStore::Slots) + " messages; " +
                std::to_string(o.sim.size()) + " were given with --sim";
        return std::nullopt;
    }
    return o;
}

} // namespace modem
