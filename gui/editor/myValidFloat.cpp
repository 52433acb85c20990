#include "myValidFloat.h"

#include <QtNumeric>

myValidFloat::myValidFloat(float bottomValue, float topValue, QObject* parent)
    : QValidator(parent), bottom(bottomValue), top(topValue) {}

QValidator::State myValidFloat::validate(QString& input, int&) const {
    bool isNumber = false;
    const float value = input.toFloat(&isNumber);
    // "inf" and "nan" read as numbers too, but they are letters to the user and no time.
    if (isNumber && !qIsFinite(value))
        return Invalid;
    if (isNumber)
        return value > top || value < bottom ? Invalid : Intermediate;
    // Typing starts from nothing, and a sign may come before the digits.
    return input.isEmpty() || input == QLatin1String("-") ? Intermediate : Invalid;
}
