#pragma once

// Lets a time field hold only text that is, or may still become, a number within a range, written
// with a point or with the decimal mark of the validator's locale. Every
// text it allows stays "intermediate", so the field never reports editing as finished: the editor
// checks the value when the field loses the focus.

#include <QValidator>

class myValidFloat : public QValidator {
    Q_OBJECT

public:
    myValidFloat(float bottom, float top, QObject* parent);

    State validate(QString& input, int& pos) const override;

    float bottom;
    float top;
};
