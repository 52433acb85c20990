#pragma once
// What the live I/O window takes from a module's own configuration, decoded to text by ostrel:
// the captions of the digital inputs and outputs, and the scaling, unit, name and alarm limits of
// the analog inputs. No widgets here, so that the numbers can be checked on their own.

#include <QString>

#include <array>

constexpr int DigitalCount = 8;
constexpr int AnalogCount = 4;

struct AnalogInput {
    float gain = 0; // range: full scale is 10 V / 2^gain
    float uof = 0;  // offset added to the voltage
    float kor = 0;  // factor from volts to the user's units
    float low = 0;  // alarm limits in the user's units
    float high = 0;
    QString unit;
    QString text;     // the input's name, where the layout has one
    int decimals = 4; // as its format ("####" none, ".####" four); four where the layout has none

    // The voltage of a raw 12-bit converter value on this input's range.
    double voltage(int raw) const;
    // The value in the user's units, in single precision as the module computes it.
    float value(double volts) const;
    bool outOfRange(float userValue) const { return userValue > high || userValue < low; }
    // The lowest or highest value the input can show: what "-inf" and "+inf" limits stand for.
    float lowestValue() const;
    float highestValue() const;
};

struct ModuleLabels {
    // [i][0]: the text of input i switched off, [i][1]: switched on.
    std::array<std::array<QString, 2>, DigitalCount> inputTexts;
    // [i][0]: the caption of output i's "Log 0" button, [i][1]: of its "Log 1" button.
    std::array<std::array<QString, 2>, DigitalCount> outputTexts;
    std::array<AnalogInput, AnalogCount> analog;
};

// Reads a configuration text in the form ostrel writes it. Sections this window has no use for
// are skipped. An "-inf" or "+inf" alarm limit is resolved after the whole text is read, so that
// it uses the gain of the same text wherever its section stands. False when the file cannot be
// read, with the labels left as they were.
bool readModuleLabels(const QString& fileName, ModuleLabels& labels);
