#include "hostAddress.h"

#include <QHostAddress>
#include <QRegularExpression>

bool isHostAddressOrName(const QString& text) {
    if (QHostAddress().setAddress(text))
        return true;
    // Host names (RFC 1123): dot-separated labels of letters, digits and inner hyphens. A name
    // whose last label is all digits is a mistyped IPv4 address ("192.168.1.300"), not a name.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString name = text;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty() || name.size() > 253)
        return false;
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString& part : labels) {
        if (!label.match(part).hasMatch())
            return false;
    }
    return !digits.match(labels.last()).hasMatch();
}
