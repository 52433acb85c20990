/*
 * Turns a connection password into its XTEA key through its Latin-1 bytes.
 */
#include "passwordKey.h"

#include <QByteArray>

XteaKey xteaKeyFromPassword(const QString& password) {
    const QByteArray latin1 = password.toLatin1();
    return xteaKeyFromLatin1(std::string_view(latin1.constData(), std::size_t(latin1.size())));
}
