/*
 * Holds the editor's field table as function-static data. makeBlocks lists the blocks of key
 * patterns, expand turns them into one Field per key, and groupGrids describes the headings and
 * row labels of each generated group. blocks(), fields() and groupGrids() each build their vector
 * on the first call and return the same reference afterwards, so the Field::column pointers into
 * the blocks stay valid for the rest of the run. Fields come out ordered by block, then by row,
 * then by column, then by repeat, and that order is the order of fields() and of the written keys.
 */
#include "fieldTable.h"

#include <QtGlobal>

namespace fieldtable {
namespace {

using K = Kind;

// Shared by every row of grpDIResponse, so all eight response-time fields get the same tool tip.
// QT_TRANSLATE_NOOP only marks the text; the editor translates it later in the frmProject context.
const char* const timeResponseTip =
    QT_TRANSLATE_NOOP("frmProject", "Minimum active time needed to trigger alarm message.");
// The tool tip of the eight lock-time fields, marked for translation the same way.
const char* const lockTip = QT_TRANSLATE_NOOP(
    "frmProject", "During this time (after the first alarm event) are additional alarms ignored.");

// A block whose group is null, and whose columns name no group of their own, holds designer
// widgets that the editor looks up by key. Every other block is created in its group's grid. A
// designer block has one row, so its patterns hold no "%1" and are used as the keys as they stand.
// Columns that give fewer values take the Column defaults: grid column 1, one repeat, and no tool
// tip, text, validator, marker or items.
std::vector<Block> makeBlocks() {
    // The mask blocks give the text "1", which the editor reads as a checked box, so every
    // receiver starts selected for each input. Their "%2" repeat spreads the five receivers over
    // grid columns 1 to 5. The last two blocks both use grpCounter2, one column each. As a result
    // every size key comes before every water_counter2 key in the written order, whereas a single
    // block with two columns would alternate them row by row.
    return {
        // The designer's own fields.
        {nullptr,
         1,
         {
             {"pin", K::LineEdit, 1, 1, QT_TRANSLATE_NOOP("frmProject", "Enter the PIN number of the SIM card.")},
             {"heslo", K::LineEdit, 1, 1, QT_TRANSLATE_NOOP("frmProject", "Enter password, 3-7 characters long.")},
             {"smsc", K::LineEdit, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Enter the number of the message center. If nothing is entered, "
                                              "default SMS center will be used.")},
             {"phone_provider", K::LineEdit, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Enter the number of the provider's information service to "
                                              "forward the message to the first receipient.")},
             {"send_accu", K::CheckBox, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Select to enable low battery alarm.")},
             {"send_pwr", K::CheckBox, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Select to enable main power failure alarm.")},
             {"send_acknowledge", K::CheckBox, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Select to enable acknowledge of commands.")},
             {"max_sms_plc", K::LineEdit},
             {"n_number_write", K::LineEdit},
             {"in_slovo", K::LineEdit},
             {"n_number_read", K::LineEdit},
             {"out_slovo", K::LineEdit},
             {"sender_in_plc", K::CheckBox},
             {"master_phone", K::LineEdit},
             {"enable_dbg", K::CheckBox},
             {"plc_df1_add", K::LineEdit},
             {"gsd_df1_add", K::LineEdit},
             {"sender_allowed", K::ListBox},
             {"flow_window", K::LineEdit, 1, 1, nullptr, "100"},
             {"rds92_addr", K::LineEdit, 1, 1, nullptr, "1"},
             {"f_time_out_value", K::LineEdit},
             {"time_multiplier", K::LineEdit},
             {"root_password", K::LineEdit, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Enter the administrator password.")},
             {"user_password", K::LineEdit, 1, 1, QT_TRANSLATE_NOOP("frmProject", "Enter the user password.")},
             {"tcp_port", K::LineEdit, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Enter the TCP port to be used for communication.")},
             {"ip_mask", K::LineEdit, 1, 1,
              QT_TRANSLATE_NOOP("frmProject", "Enter the IP mask to filter incoming TCP requests."), "255.255.255.255"},
             {"apn_name", K::LineEdit, 1, 1, QT_TRANSLATE_NOOP("frmProject", "Enter the Access Point Name.")},
         }},
        {"grpReceivers",
         5,
         {{"phone%1", K::LineEdit, 1, 1,
           QT_TRANSLATE_NOOP("frmProject",
                             "Enter the phone number of the %1 receipient in the international format (+xxx).")}}},
        {"grpExcl",
         5,
         {{"exclusive_acc_%1", K::CheckBox, 1, 1,
           QT_TRANSLATE_NOOP("frmProject", "Select the exclusive user for additional security.")}}},
        {"grpPrefix",
         5,
         {{"phone_prefix%1", K::LineEdit, 1, 1,
           QT_TRANSLATE_NOOP("frmProject", "Prefix will be added at the beginning of the alarm message.")}}},
        {"grpCall",
         5,
         {{"maska_prozvaneni_%1", K::CheckBox, 1, 1,
           QT_TRANSLATE_NOOP("frmProject", "Selected user will be informed of the alarm message by voice call.")}}},
        {"grpDI0", 8, {{"di_text_%1_0", K::LineEdit, 1}, {"mask_di_%1_alarm_0", K::CheckBox, 2}}},
        {"grpDI1", 8, {{"di_text_%1_1", K::LineEdit, 1}, {"mask_di_%1_alarm_1", K::CheckBox, 2}}},
        {"grpDIAlarmMask",
         8,
         {{"maska_di_%1_vstupu_prijemce_%2", K::CheckBox, 1, 5, nullptr, "1", Validator::None, Marker::None,
           Items::None, 15}}},
        {"grpDIResponse",
         8,
         {{"di_timer_const_%1", K::LineEdit, 1, 1, timeResponseTip, "1", Validator::TimeAmount},
          {"di_timer_unit_%1", K::UnitCombo, 2, 1, nullptr, nullptr, Validator::None, Marker::None, Items::Units}}},
        {"grpDILock",
         8,
         {{"di_lock_const_%1", K::LineEdit, 1, 1, lockTip, "1", Validator::TimeAmount},
          {"di_lock_unit_%1", K::UnitCombo, 2, 1, nullptr, nullptr, Validator::None, Marker::None, Items::Units}}},
        {"grpCounter", 8, {{"counter_mask_%1", K::CheckBox}}},
        {nullptr,
         8,
         {{"do_text_%1_0", K::LineEdit, 1, 1, nullptr, nullptr, Validator::None, Marker::None, Items::None, 0,
           "grpDO0"},
          {"do_text_%1_1", K::LineEdit, 1, 1, nullptr, nullptr, Validator::None, Marker::None, Items::None, 0,
           "grpDO1"}}},
        {"grpAIAlarmMask",
         4,
         {{"maska_a_%1_vstupu_prijemce_%2", K::CheckBox, 1, 5, nullptr, "1", Validator::None, Marker::None,
           Items::None, 15}}},
        {"grpAI",
         4,
         {
             {"gain%1", K::IndexCombo, 1, 1, nullptr, nullptr, Validator::None, Marker::None, Items::Gains},
             {"ai_text_%1", K::LineEdit, 2},
             {"ai_format_%1", K::IndexCombo, 3, 1, nullptr, nullptr, Validator::None, Marker::None, Items::Formats},
             {"ai_unit_%1", K::LineEdit, 4},
             {"ai_uof_%1", K::LineEdit, 5, 1, nullptr, nullptr, Validator::AnyFloat},
             {"ai_kor_%1", K::LineEdit, 6, 1, nullptr, nullptr, Validator::AnyFloat, Marker::UndefinedWhenDisabled},
         }},
        {nullptr,
         4,
         {{"alarm_%1_lo", K::LineEdit, 1, 1, nullptr, nullptr, Validator::None, Marker::MinusInfWhenUnset},
          {"alarm_%1_hi", K::LineEdit, 2, 1, nullptr, nullptr, Validator::None, Marker::PlusInfWhenUnset}}},
        {"grpCounterValues",
         8,
         {{"counter_value%1", K::LineEdit, 1, 1, nullptr, "0"}, {"counter_delay%1", K::LineEdit, 2, 1, nullptr, "10"}}},

        // The keys that only the older layouts read.
        {"grpAIShared",
         1,
         {{"propojka", K::IndexCombo, 1, 1, QT_TRANSLATE_NOOP("frmProject", "The range shared by all analog inputs."),
           nullptr, Validator::None, Marker::None, Items::Gains}}},
        {"grpAO",
         1,
         {
             {"ao_uof", K::LineEdit, 4, 1, nullptr, nullptr, Validator::AnyFloat},
             {"ao_kor", K::LineEdit, 5, 1,
              QT_TRANSLATE_NOOP("frmProject", "Leave empty when the analog output is not used."), nullptr,
              Validator::AnyFloat, Marker::UndefinedWhenEmpty},
             {"ao_format", K::IndexCombo, 2, 1, nullptr, nullptr, Validator::None, Marker::None, Items::Formats},
             {"ao_text", K::LineEdit, 1},
             {"ao_unit", K::LineEdit, 3},
         }},
        {"grpCounter2", 2, {{"size%1", K::LineEdit, 1}}},
        {"grpCounter2", 2, {{"water_counter2_%1", K::LineEdit, 2}}},
    };
}

// Expands the blocks row by row, then column by column, then repeat by repeat. Example: the
// grpDIAlarmMask column at row 3 and repeat 2 gives the key "maska_di_3_vstupu_prijemce_2" at grid
// column 1 + 2 = 3.
std::vector<Field> expand(const std::vector<Block>& table) {
    std::vector<Field> out;
    for (const Block& block : table)
        for (int row = 0; row < block.rows; ++row)
            for (const Column& column : block.columns)
                for (int r = 0; r < column.repeat; ++r) {
                    // Patterns are Latin-1 source text. A pattern without placeholders, as in the
                    // designer block, passes through unchanged.
                    QString key = QString::fromLatin1(column.pattern);
                    if (key.contains(QLatin1String("%1")))
                        key.replace(QLatin1String("%1"), QString::number(row));
                    // The repeat number fills "%2"; a column with repeat 1 that holds "%2" gets 0
                    // there.
                    if (key.contains(QLatin1String("%2")))
                        key.replace(QLatin1String("%2"), QString::number(r));
                    // A column's own group wins over its block's group. This places do_text_%1_0
                    // in grpDO0 and do_text_%1_1 in grpDO1 although their block has no group. The
                    // stored column pointer refers into `table`, so it is valid only while that
                    // vector lives; fields() passes the static one.
                    out.push_back({key, column.kind, column.group ? column.group : block.group, row,
                                   column.gridColumn + r, &column});
                }
    return out;
}

} // namespace

const QStringList& timeUnits() {
    // Indexes 0 to 2 line up with the unit combos' items; the fourth, empty entry is the value for
    // no unit.
    static const QStringList units = {QStringLiteral("s"), QStringLiteral("min"), QStringLiteral("h"),
                                      QString()};
    return units;
}

const std::vector<Block>& blocks() {
    // Built on the first call and never changed afterwards, so every reference handed out stays
    // valid.
    static const std::vector<Block> table = makeBlocks();
    return table;
}

const std::vector<Field>& fields() {
    // Expands the static table itself rather than a copy, which keeps each Field::column pointing
    // at live data.
    static const std::vector<Field> expanded = expand(blocks());
    return expanded;
}

const std::vector<GroupGrid>& groupGrids() {
    // Each entry decorates the group of the same name. headingColumn is the grid column of the
    // first heading. It is 1 for most groups, because column 0 holds their row labels, and 0 for
    // grpAI, whose first heading "used" stands over the "used" check boxes in column 0. The
    // headings line up with the columns' gridColumn values: for example grpAO's "name" sits over
    // ao_text in column 1 and "kor" over ao_kor in column 5. A group with headings puts them in
    // grid row 0, and its field rows move down by one.
    static const std::vector<GroupGrid> grids = {
        {"grpReceivers", {}, 1, RowLabel::Ordinal},
        {"grpExcl", {}, 1, RowLabel::NumberFromOne},
        {"grpPrefix", {}, 1, RowLabel::NumberFromOne},
        {"grpCall", {}, 1, RowLabel::NumberFromOne},
        {"grpDI0", {QT_TRANSLATE_NOOP("frmProject", "name"), QT_TRANSLATE_NOOP("frmProject", "alarm")}, 1,
         RowLabel::Number},
        {"grpDI1", {QT_TRANSLATE_NOOP("frmProject", "name"), QT_TRANSLATE_NOOP("frmProject", "alarm")}, 1,
         RowLabel::Number},
        {"grpDIAlarmMask", {"1", "2", "3", "4", "5"}, 1, RowLabel::Number},
        {"grpDIResponse", {}, 1, RowLabel::Number},
        {"grpDILock", {}, 1, RowLabel::Number},
        {"grpCounter", {}, 1, RowLabel::Number},
        {"grpDO0", {}, 1, RowLabel::Number},
        {"grpDO1", {}, 1, RowLabel::Number},
        {"grpAIAlarmMask", {"1", "2", "3", "4", "5"}, 1, RowLabel::Number},
        {"grpAI",
         {QT_TRANSLATE_NOOP("frmProject", "used"), QT_TRANSLATE_NOOP("frmProject", "range"),
          QT_TRANSLATE_NOOP("frmProject", "name"), QT_TRANSLATE_NOOP("frmProject", "format"),
          QT_TRANSLATE_NOOP("frmProject", "units"), QT_TRANSLATE_NOOP("frmProject", "Uof"),
          QT_TRANSLATE_NOOP("frmProject", "kor")},
         0, RowLabel::UsedBox},
        {"grpCounterValues",
         {QT_TRANSLATE_NOOP("frmProject", "Value"), QT_TRANSLATE_NOOP("frmProject", "Counter Delay [ms]")}, 1,
         RowLabel::Number},
        {"grpAIShared", {}, 1, RowLabel::Text, QT_TRANSLATE_NOOP("frmProject", "range of all inputs")},
        {"grpAO",
         {QT_TRANSLATE_NOOP("frmProject", "name"), QT_TRANSLATE_NOOP("frmProject", "format"),
          QT_TRANSLATE_NOOP("frmProject", "units"), QT_TRANSLATE_NOOP("frmProject", "Uof"),
          QT_TRANSLATE_NOOP("frmProject", "kor")},
         1, RowLabel::None},
        {"grpCounter2", {QT_TRANSLATE_NOOP("frmProject", "Size"), QT_TRANSLATE_NOOP("frmProject", "Second counter")},
         1, RowLabel::Number},
    };
    return grids;
}

} // namespace fieldtable
