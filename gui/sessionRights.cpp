/*
 * Turns a login's rights level into the texts the tool windows show, translated in the
 * "sessionrights" context.
 */
#include "sessionRights.h"

#include <QCoreApplication>

namespace sessionrights {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("sessionrights", text);
}

} // namespace

bool isAdministrator(int level) {
    return level == 0;
}

QString text(int level) {
    if (isAdministrator(level))
        return tr("Rights: administrator");
    if (level == 1)
        return tr("Rights: user (read only)");
    // Any other level is shown by its number, for example 2 gives "Rights: level 2 (read only)".
    return tr("Rights: level %1 (read only)").arg(level);
}

QString missing(const QString& action) {
    return tr("%1 needs administrator rights; this session logged in with the user password. Connect again "
              "with the administrator password.")
        .arg(action);
}

} // namespace sessionrights
