#pragma once

// The editor's configuration fields as data. Each row names a key pattern, the kind of widget,
// the group whose grid holds it, its tool tip, its first text and its validator; the editor
// creates its generated widgets from these rows, and the text writer and reader walk the same
// table. The order of the expanded keys is the order in which the configuration text is written.

#include <QString>
#include <QStringList>

#include <vector>

namespace fieldtable {

// How a field's widget holds its value, and so how it is written and read back.
enum class Kind {
    LineEdit,
    CheckBox,
    IndexCombo, // the value is the current index ("0", "1", ...)
    UnitCombo,  // the value is a time unit ("s", "min", "h")
    ListBox,    // one value per item
};

// What a line edit writes when it holds no value the module should use.
enum class Marker {
    None,
    UndefinedWhenDisabled, // an analog input that is not used: "undefined"
    MinusInfWhenUnset,     // no low alarm limit: "-inf"
    PlusInfWhenUnset,      // no high alarm limit: "+inf"
    UndefinedWhenEmpty,    // the analog output, which has no "used" box: "undefined" when empty
};

enum class Validator {
    None,
    TimeAmount, // 0 to 999999, for the input time fields
    AnyFloat,   // any floating-point number
};

enum class Items { None, Units, Gains, Formats };

// One column of a block: `pattern` holds "%1" for the row number and "%2" for the repeat number.
struct Column {
    const char* pattern;
    Kind kind;
    int gridColumn = 1; // grid column of the first widget of the row
    int repeat = 1;     // "%2" runs 0 .. repeat-1, left to right
    const char* toolTip = nullptr; // source text, translated in the editor's context
    const char* text = nullptr;    // first text of a generated line edit
    Validator validator = Validator::None;
    Marker marker = Marker::None;
    Items items = Items::None;
    int width = 0; // fixed widget width in pixels; 0: as the layout gives
    const char* group = nullptr; // this column's group when it is not the block's
};

// Rows of keys placed in one group: for each row number, each column in turn.
struct Block {
    const char* group; // nullptr: the widgets are part of the designer form
    int rows;          // "%1" runs 0 .. rows-1, top to bottom
    std::vector<Column> columns;
};

// What a group's grid shows besides its fields: column headings over the fields and a label (or
// the analog inputs' "used" box) at the start of each row.
enum class RowLabel {
    None,
    Number,        // "0", "1", ...
    NumberFromOne, // "1", "2", ...
    Ordinal,       // "1st recipient", ...
    UsedBox,       // a check box "AI <n>"
    Text,          // `labelText`
};

struct GroupGrid {
    const char* group;
    std::vector<const char*> headings = {}; // source texts, translated in the editor's context
    int headingColumn = 1;
    RowLabel labels = RowLabel::None;
    const char* labelText = nullptr;
};

const std::vector<GroupGrid>& groupGrids();

// One field, expanded.
struct Field {
    QString key;
    Kind kind;
    const char* group; // nullptr: a designer widget
    int row;           // the row number ("%1"); the grid row is this plus the heading row
    int gridColumn;
    const Column* column;
};

// What a unit combo's indexes write: "s", "min", "h"; the last one stands for no unit.
const QStringList& timeUnits();

// The blocks in table order.
const std::vector<Block>& blocks();

// Every field in table order: the 243 of the form and then the keys of the older layouts.
const std::vector<Field>& fields();

} // namespace fieldtable
