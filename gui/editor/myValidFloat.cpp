#include "myValidFloat.h"

#include <QLocale>
#include <QtNumeric>

myValidFloat::myValidFloat(float bottomValue, float topValue, QObject* parent)
    : QValidator(parent), bottom(bottomValue), top(topValue) {}

QValidator::State myValidFloat::validate(QString& input, int&) const {
    bool isNumber = false;
    float value = input.toFloat(&isNumber);
    // The user's own decimal mark counts too (Czech "0,5"); a group separator does not.
    if (!isNumber) {
        QLocale own = locale();
        own.setNumberOptions(QLocale::RejectGroupSeparator);
        value = own.toFloat(input, &isNumber);
    }
    // "inf" and "nan" read as numbers too, but they are letters to the user and no time.
    if (isNumber && !qIsFinite(value))
        return Invalid;
    if (isNumber)
        return value > top || value < bottom ? Invalid : Intermediate;
    // Typing starts from nothing, and a sign may come before the digits.
    return input.isEmpty() || input == QLatin1String("-") ? Intermediate : Invalid;
}
