/*
 * Gathers the passwords of the given modules' environment variables into a map the caller keeps
 * between calls. Environment values are taken first. A variable still missing is looked up in the
 * credential store, then asked of the user, who may also choose to keep it in the store. Variables
 * the user leaves empty are returned, and will be asked again on a later call.
 */
#include "fleetPasswords.h"

#include "fleetWork.h"
#include "messages.h"
#include "passwordstore.h"

#include <QCoreApplication>

namespace fleetpasswords {

namespace {

// Free functions have no tr() of their own, so translations use the fixed context
// "fleetpasswords".
QString tr(const char* text) {
    return QCoreApplication::translate("fleetpasswords", text);
}

} // namespace

// One store entry per variable name, under a fixed prefix.
QString storeKey(const QString& variable) {
    return QStringLiteral("/telvor/fleet/password_env/") + variable;
}

QStringList complete(QWidget* parent, const QList<InventoryModule>& modules, QHash<QString, QString>& known) {
    QStringList missing;
    const QHash<QString, QString> environment = fleet::environmentPasswords(modules, missing);
    // insert replaces, so an environment value wins over whatever `known` held for the same
    // variable.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        known.insert(it.key(), it.value());
    QStringList left;
    for (const QString& variable : missing) {
        // Already given during this session, for example typed for an earlier job.
        if (known.contains(variable))
            continue;
        const passwordstore::ReadResult stored = passwordstore::read(storeKey(variable));
        // An empty stored password counts as none, and the user is asked.
        if (!stored.password.isEmpty()) {
            known.insert(variable, stored.password);
            continue;
        }
        const std::optional<QString> typed = messages::askText(
            parent, tr("Module password"),
            tr("The environment variable %1 is not set. Enter the password of the modules that name it:")
                .arg(variable),
            QLineEdit::Password);
        // Cancelled or empty: the variable is reported back as still missing.
        if (!typed || typed->isEmpty()) {
            left << variable;
            continue;
        }
        known.insert(variable, *typed);
        // Without a credential store nothing can be kept: the user is asked again next time.
        if (!stored.answered)
            continue;
        if (messages::question(parent, tr("Module password"),
                               tr("Keep the password of %1 in the system's keychain?").arg(variable)) !=
            QMessageBox::Yes)
            continue;
        // write returns a reason only on failure. The typed password stays in `known` for this
        // session either way.
        if (const std::optional<QString> reason = passwordstore::write(storeKey(variable), *typed))
            messages::warning(
                parent, tr("The password of %1 could not be kept in the keychain.").arg(variable), *reason);
    }
    return left;
}

} // namespace fleetpasswords
