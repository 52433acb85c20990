/*
 * Reads and checks the fleet inventory, and picks modules from it. loadInventory reads the file
 * with a size bound and parses it as TOML. It refuses any password key and any unknown key, then
 * reads the optional [defaults] table. Each [[module]] table is built on a copy of the defaults by
 * readModule, which fills the address fields through parseAddress. A module is refused if its name
 * repeats an earlier one, or if its TCP address does so once the host is lowercased. Errors go
 * through a Reporter that carries the file name and the caller's error string. Selection and the
 * serial-device check run later over modules already loaded.
 */
#include "inventory.h"

#include "boundedRead.h"
#include "serialLine.h"
#include "terminalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <toml++/toml.h>

#include <optional>

namespace {

// Builds the QString from the view's pointer and length, so the UTF-8 text needs no terminating
// null.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// "inventory.toml:12: why", the form of every inventory error.
struct Reporter {
    // The file name as the user gave it, which leads every message.
    QString file;
    // The caller's error string; fail writes into it directly.
    QString& error;
    bool fail(const toml::source_region& where, const QString& why) const {
        error = where.begin.line ? QStringLiteral("%1:%2: %3").arg(file).arg(where.begin.line).arg(why)
                                 : QStringLiteral("%1: %2").arg(file, why);
        return false;
    }
};

// A clear-text password in the file would sit in backups and version control: refused wherever it
// appears, so that it is moved to the environment rather than silently ignored.
bool refusePasswords(const toml::node& node, const Reporter& report) {
    // Descends through every table and array, so a password key inside defaults, a module or its
    // overrides is caught too. It runs before refuseUnknownKeys so that this message wins over
    // "unknown key".
    if (const toml::table* table = node.as_table()) {
        for (const auto& [key, value] : *table) {
            // Case-insensitive, so "Password" and "PASSWORD" are refused as well.
            if (text(key.str()).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
                return report.fail(key.source(), QStringLiteral("a \"password\" key is not allowed: put the "
                                                                "password in an environment variable and "
                                                                "name it with password_env"));
            if (!refusePasswords(value, report))
                return false;
        }
    } else if (const toml::array* array = node.as_array()) {
        for (const toml::node& element : *array)
            if (!refusePasswords(element, report))
                return false;
    }
    return true;
}

// A plain file name: the module's backups are DIR/<name>/<name>.qim.
bool isPlainName(const QString& name) {
    // Anchored, so the whole name must match; for example "db-1.a" passes and "a/b" or a
    // 65-character name fails.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]{1,64}")));
    // "." and ".." fit the character class but would make the path name the backup folder itself
    // or its parent.
    return plain.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String("..");
}

// One spelling per module: a host name in lower case.
QString addressKey(const InventoryModule& module) {
    // Two TCP entries "tcp:Box:502" and "tcp:box:502" give the same key. A serial key leaves out
    // the baud, so "serial:/dev/ttyS0@9600" and "serial:/dev/ttyS0@19200" collide.
    return module.tcp ? QStringLiteral("tcp:%1:%2").arg(module.host.toLower()).arg(module.port)
                      : QStringLiteral("serial:") + module.serialDevice;
}

bool parseAddress(const QString& address, InventoryModule& module) {
    if (address.startsWith(QLatin1String("tcp:"))) {
        const QString rest = address.mid(4);
        // The last colon splits off the port, so the host part may itself contain colons.
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        // colon <= 0 covers both a missing colon and an empty host; port 0 and anything above
        // 65535 are refused. For example "tcp:plc:502" gives host "plc" and port 502.
        if (colon <= 0 || !ok || port == 0 || port > 65535)
            return false;
        module.tcp = true;
        module.host = rest.left(colon);
        module.port = quint16(port);
        return true;
    }
    if (address.startsWith(QLatin1String("serial:"))) {
        const QString rest = address.mid(7);
        const int at = rest.lastIndexOf(QLatin1Char('@'));
        // "serial:/dev/ttyUSB0@19200" gives device "/dev/ttyUSB0"; without "@" the whole rest is
        // the device and the default baud applies.
        module.serialDevice = at < 0 ? rest : rest.left(at);
        module.baud = serialLine::DefaultBaud;
        if (at >= 0) {
            const std::optional<int> baud = serialLine::parseBaud(rest.mid(at + 1));
            // A rate parseBaud does not accept refuses the whole address rather than falling back
            // to the default.
            if (!baud)
                return false;
            module.baud = *baud;
        }
        // An empty device, as in "serial:" or "serial:@9600", is refused.
        return !module.serialDevice.isEmpty();
    }
    return false;
}

// The keys a table may hold, each read by its own code below; anything else is a typo.
bool refuseUnknownKeys(const toml::table& table, const QStringList& known, const Reporter& report) {
    for (const auto& [key, value] : table)
        if (!known.contains(text(key.str())))
            return report.fail(key.source(), QStringLiteral("unknown key \"%1\" (known: %2)")
                                                 .arg(text(key.str()), known.join(QStringLiteral(", "))));
    return true;
}

bool readString(const toml::table& table, const char* key, QString& target, const Reporter& report) {
    // A missing key leaves `target` as it was, which is how a module keeps the value it inherited
    // from the defaults.
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    if (!node->is_string())
        return report.fail(node->source(),
                           QStringLiteral("%1 must be a text in quotes").arg(QLatin1String(key)));
    target = text(node->as_string()->get());
    return true;
}

// A value of the configuration text: a text, a number or a list of them.
bool overrideValues(const toml::node& node, QStringList& values) {
    // A list is flattened one level: ["a", 1] gives "a" and "1", while a nested list is refused.
    if (const toml::array* array = node.as_array()) {
        for (const toml::node& element : *array) {
            QStringList one;
            if (element.is_array() || !overrideValues(element, one))
                return false;
            values += one;
        }
        return true;
    }
    // Booleans, dates and tables fall through to the refusal.
    if (const auto* string = node.as_string())
        values << text(string->get());
    else if (const auto* integer = node.as_integer())
        values << QString::number(integer->get());
    else if (const auto* floating = node.as_floating_point())
        values << QString::number(floating->get(), 'g', 17);
    else
        return false;
    return true;
}

QString absoluteTemplate(const QString& inventoryPath, const QString& templatePath) {
    // A relative template is resolved against the inventory file's folder, not the working
    // directory; an empty path stays empty, meaning no template.
    return templatePath.isEmpty() ? templatePath
                                  : QFileInfo(inventoryPath).absoluteDir().absoluteFilePath(templatePath);
}

bool readModule(const toml::table& table, const InventoryModule& defaults, const QString& inventoryPath,
                InventoryModule& module, const Reporter& report) {
    // Starting from the defaults lets a module override password_env and template while keeping
    // the defaults where it names none.
    module = defaults;
    module.line = int(table.source().begin.line);
    if (!refuseUnknownKeys(
            table, {"name", "address", "version", "tags", "password_env", "template", "overrides"}, report))
        return false;
    QString templatePath;
    if (!readString(table, "name", module.name, report) ||
        !readString(table, "address", module.address, report) ||
        !readString(table, "version", module.version, report) ||
        !readString(table, "password_env", module.passwordEnv, report) ||
        !readString(table, "template", templatePath, report))
        return false;
    // An empty or absent module template keeps the template taken from the defaults.
    if (!templatePath.isEmpty())
        module.templatePath = absoluteTemplate(inventoryPath, templatePath);
    // The name is checked before the address so the address error can name the module.
    if (!isPlainName(module.name))
        return report.fail(table.source(), module.name.isEmpty()
                                               ? QStringLiteral("a module needs a name")
                                               : QStringLiteral("module name \"%1\": use 1 to 64 letters, "
                                                                "digits, \"-\", \"_\" and \".\" (not \".\" "
                                                                "or \"..\")")
                                                     .arg(terminalSafe(module.name)));
    if (!parseAddress(module.address, module))
        return report.fail(table.source(), QStringLiteral("module %1: address \"%2\" is not tcp:HOST:PORT or "
                                                          "serial:DEVICE[@9600|@19200]")
                                               .arg(module.name, module.address));
    if (const toml::node* tags = table.get("tags")) {
        const toml::array* array = tags->as_array();
        // is_homogeneous fails on an empty array, so `tags = []` is refused as well.
        if (!array || !array->is_homogeneous(toml::node_type::string))
            return report.fail(tags->source(), QStringLiteral("tags must be a list of texts"));
        for (const toml::node& tag : *array)
            module.tags << text(tag.as_string()->get());
    }
    if (const toml::node* overrides = table.get("overrides")) {
        if (!overrides->is_table())
            return report.fail(overrides->source(), QStringLiteral("overrides must be a table of settings"));
        for (const auto& [key, value] : *overrides->as_table()) {
            QStringList values;
            if (!overrideValues(value, values))
                return report.fail(key.source(), QStringLiteral("override %1 must be a text, a number or a "
                                                                "list of them")
                                                     .arg(text(key.str())));
            // Overrides keep file order in a list, and their lines are kept by key so later checks
            // can point at the override itself.
            module.overrides.append({text(key.str()), values});
            module.overrideLines.insert(text(key.str()), int(key.source().begin.line));
        }
    }
    // Checked last because password_env may come from the defaults; serial modules need none.
    if (module.tcp && module.passwordEnv.isEmpty())
        return report.fail(table.source(), QStringLiteral("module %1 is reached over TCP but no password_env "
                                                          "names the variable with its password")
                                               .arg(module.name));
    return true;
}

} // namespace

bool loadInventory(const QString& path, Inventory& inventory, QString& error) {
    QByteArray content;
    QString reason;
    // The size bound is applied before any parsing.
    if (!boundedread::readFile(path, boundedread::MaxTextBytes, QStringLiteral("an inventory"), content,
                               reason)) {
        error = QStringLiteral("the inventory: %1").arg(reason);
        return false;
    }
    const Reporter report{path, error};
    toml::table root;
    try {
        // The path is passed as the source name, so parse errors carry the file and line.
        root = toml::parse(std::string_view(content.constData(), std::size_t(content.size())),
                           path.toStdString());
    } catch (const toml::parse_error& failure) {
        // A syntax error is reported at the position the parser gives.
        return report.fail(failure.source(), text(failure.description()));
    }
    if (!refusePasswords(root, report) || !refuseUnknownKeys(root, {"defaults", "module"}, report))
        return false;

    InventoryModule defaults;
    if (const toml::node* node = root.get("defaults")) {
        const toml::table* table = node->as_table();
        if (!table)
            return report.fail(node->source(), QStringLiteral("defaults must be a table"));
        QString templatePath;
        if (!refuseUnknownKeys(*table, {"password_env", "template"}, report) ||
            !readString(*table, "password_env", defaults.passwordEnv, report) ||
            !readString(*table, "template", templatePath, report))
            return false;
        // Resolved here as well, so every module inherits an absolute path.
        defaults.templatePath = absoluteTemplate(path, templatePath);
    }

    inventory.path = path;
    // Cleared only after the defaults have passed, so an error there leaves the earlier module
    // list untouched.
    inventory.modules.clear();
    const toml::node* modules = root.get("module");
    // The empty region gives this message without a line number.
    if (!modules)
        return report.fail({}, QStringLiteral("no modules: add [[module]] tables"));
    const toml::array* array = modules->as_array();
    // A single [module] table or a mixed list is refused; this also makes the later as_table safe.
    if (!array || !array->is_homogeneous(toml::node_type::table))
        return report.fail(modules->source(), QStringLiteral("module must be written as [[module]] tables"));
    for (const toml::node& node : *array) {
        InventoryModule module;
        if (!readModule(*node.as_table(), defaults, path, module, report))
            return false;
        // Only the first name is kept, and the message points back to its line.
        for (const InventoryModule& earlier : std::as_const(inventory.modules))
            if (earlier.name == module.name)
                return report.fail(node.source(),
                                   QStringLiteral("module %1 is listed twice (first on line %2)")
                                       .arg(module.name)
                                       .arg(earlier.line));
        // Only TCP duplicates are refused here; shared serial devices are checked among the
        // selected modules by refuseSharedSerialDevices.
        for (const InventoryModule& earlier : std::as_const(inventory.modules))
            if (module.tcp && earlier.tcp && addressKey(earlier) == addressKey(module))
                return report.fail(node.source(),
                                   QStringLiteral("module %1 has the address of module %2 (%3:%4); each "
                                                  "module must be listed once")
                                       .arg(module.name, earlier.name, path)
                                       .arg(earlier.line));
        inventory.modules.append(module);
    }
    return true;
}

bool parseSelection(const QString& text, ModuleSelection& selection, QString& error) {
    // "tag=io" splits into kind "tag" and pattern "io". Without "=", equals is -1, left(-1)
    // returns the whole text, and the equals > 0 test refuses it.
    const int equals = text.indexOf(QLatin1Char('='));
    const QString kind = text.left(equals);
    selection.pattern = text.mid(equals + 1);
    selection.byTag = kind == QLatin1String("tag");
    // "=x" (empty kind), "name=" (empty pattern) and any other kind are refused.
    if (equals > 0 && (selection.byTag || kind == QLatin1String("name")) && !selection.pattern.isEmpty())
        return true;
    error = QStringLiteral("--select wants tag=TAG or name=PATTERN, not \"%1\"").arg(text);
    return false;
}

QList<InventoryModule> selectModules(const QList<InventoryModule>& modules,
                                     const QList<ModuleSelection>& selections) {
    QList<QRegularExpression> names;
    for (const ModuleSelection& selection : selections)
        names << QRegularExpression(
            selection.byTag ? QString() : QRegularExpression::wildcardToRegularExpression(selection.pattern));
    QList<InventoryModule> picked;
    for (const InventoryModule& module : modules) {
        // With no selections the loop does not run, so every module is picked. Otherwise a module
        // must meet all selections, and matching stops at the first one it fails.
        bool all = true;
        for (qsizetype i = 0; i < selections.size() && all; ++i)
            all = selections[i].byTag ? module.tags.contains(selections[i].pattern)
                                      : names[i].match(module.name).hasMatch();
        if (all)
            picked << module;
    }
    return picked;
}

bool refuseSharedSerialDevices(const Inventory& inventory, const QList<InventoryModule>& modules,
                               QString& error) {
    QHash<QString, const InventoryModule*> seen;
    for (const InventoryModule& module : modules) {
        if (module.tcp)
            continue;
        // `modules` are the selected ones, so two entries on one device pass the check as long as
        // only one of them is selected.
        if (const InventoryModule* earlier = seen.value(addressKey(module))) {
            error = QStringLiteral("%1:%2: module %3 is on the serial device of module %4 (%1:%5): a "
                                   "module cannot hold the plans of both")
                        .arg(inventory.path)
                        .arg(module.line)
                        .arg(module.name, earlier->name)
                        .arg(earlier->line);
            return false;
        }
        // Stores a pointer into `modules`, which stays valid because the list is not changed
        // during the loop.
        seen.insert(addressKey(module), &module);
    }
    return true;
}
