// Golden images: for every version, one configuration with a distinct value in every field and
// the image that the layout's description gives for it, written out by hand byte by byte (every
// byte not listed is 0x00). Encoding must give exactly those bytes and decoding exactly that
// text, in process on an exact-size buffer and through the built ostrel binary. The round trip
// and the table lint read the same tables as the engine, so only these catch a row that names
// the wrong section or sits at the wrong offset.
//
// The values are chosen to expose faults: string fields filled to their full width, a password
// and texts outside ASCII, bit patterns that change under a shift or a swap of two bits, numbers
// whose bytes differ so that a wrong byte order shows, and analog inputs that differ in every
// part.
#include "codec_harness.h"
#include "hex.h"
#include "param_name.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::hex;

struct run {
    unsigned at;
    std::string bytes;
};

// A piece of a golden case: sections of the text (in decode order) and runs of image bytes.
struct part {
    std::string text;
    std::vector<run> runs;
};

part operator+(part a, const part& b) {
    a.text += b.text;
    a.runs.insert(a.runs.end(), b.runs.begin(), b.runs.end());
    return a;
}

// Bytes written as hex pairs: "8E 82 0D".
std::string unhex(std::string_view h) {
    std::string out;
    for (std::size_t i = 0; i < h.size();) {
        if (h[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

part sec(const std::string& name, std::vector<std::string> values) {
    part p;
    p.text = "[" + name + "]\n";
    for (const std::string& v : values)
        p.text += "\"" + v + "\"\n";
    return p;
}
// Image bytes given as hex.
part hx(unsigned at, std::string_view h) {
    return {{}, {{at, unhex(h)}}};
}
// Image bytes given as text (ASCII, or with escapes).
part raw(unsigned at, std::string bytes) {
    return {{}, {{at, std::move(bytes)}}};
}
// A section whose one value is stored as its own ASCII bytes.
part ascii(const std::string& name, unsigned at, const std::string& value) {
    return sec(name, {value}) + raw(at, value);
}
// A one-value section stored as the given hex bytes.
part num(const std::string& name, const std::string& value, unsigned at, std::string_view h) {
    return sec(name, {value}) + hx(at, h);
}
// The sections `pattern` with '#' replaced by from, from-1, ... to, one bit each: the low bits of
// the byte written in binary ("0001 0110"), most significant first.
part bits(const std::string& pattern, int from, int to, unsigned at, std::string_view binary) {
    std::string b;
    for (char c : binary)
        if (c != ' ')
            b.push_back(c);
    part p;
    std::size_t n = static_cast<std::size_t>(from - to + 1);
    for (int k = from; k >= to; --k) {
        std::string name = pattern;
        name.replace(name.find('#'), 1, std::to_string(k));
        p = p + sec(name, {std::string(1, b[b.size() - n + static_cast<std::size_t>(from - k)])});
    }
    int byte = std::stoi(b, nullptr, 2);
    char h[3];
    std::snprintf(h, sizeof h, "%02X", byte);
    return p + hx(at, h);
}

// Durations of the input timers and locks: amount, unit, the 4-byte count of hundredths.
struct duration {
    const char* amount;
    const char* unit;
    const char* bytes;
};
constexpr duration timer_values[] = {
    {"1", "s", "00 00 00 64"},      {"2.5", "min", "00 00 3A 98"}, {"3", "h", "00 10 7A C0"},
    {"59", "s", "00 00 17 0C"},     {"1.5", "min", "00 00 23 28"}, {"0.5", "s", "00 00 00 32"},
    {"10", "min", "00 00 EA 60"},   {"2", "h", "00 0A FC 80"},
};
constexpr duration lock_values[] = {
    {"4", "s", "00 00 01 90"}, {"5", "min", "00 00 75 30"}, {"6", "s", "00 00 02 58"}, {"1", "h", "00 05 7E 40"},
    {"7", "s", "00 00 02 BC"}, {"8", "s", "00 00 03 20"},   {"9", "s", "00 00 03 84"}, {"12", "min", "00 01 19 40"},
};

part timers(const char* kind, const duration (&values)[8], unsigned at, int n) {
    part p;
    for (int k = 0; k < n; ++k) {
        const duration& d = values[k];
        p = p + sec(std::string("di_") + kind + "_const_" + std::to_string(k), {d.amount}) +
            sec(std::string("di_") + kind + "_unit_" + std::to_string(k), {d.unit}) +
            hx(at + 4 * static_cast<unsigned>(k), d.bytes);
    }
    return p;
}

// Password (CP437: A with diaeresis 8E, e with acute 82), PIN, service centre, phone numbers.
part contacts(unsigned at, int phones) {
    part p = sec("heslo", {"Äéheslo1"}) + hx(at, "8E 82 68 65 73 6C 6F 31") + ascii("pin", at + 8, "87654321") +
             ascii("smsc", at + 16, "+420602909909000");
    for (int k = 0; k < phones; ++k)
        p = p + ascii("phone" + std::to_string(k), at + 32 + 16 * static_cast<unsigned>(k),
                      "+42060000000000" + std::to_string(k));
    return p;
}

// Prefixes of 30 bytes and the 16-byte provider; `umlaut` puts a CP437 a with diaeresis (84)
// into the first prefix, for the layout whose prefixes take "CP437, GSM".
part prefixes(unsigned at, unsigned provider_at, bool umlaut = false) {
    part p;
    for (unsigned k = 0; k < 5; ++k) {
        std::string v = "Prefix" + std::to_string(k) + "abcdefghijklmnopqrstuvw";
        if (umlaut && k == 0)
            p = p + sec("phone_prefix0", {"Präfix0abcdefghijklmnopqrstuvw"}) +
                raw(at, "Pr\x84" "fix0abcdefghijklmnopqrstuvw");
        else
            p = p + ascii("phone_prefix" + std::to_string(k), at + 30 * k, v);
    }
    return p + ascii("phone_provider", provider_at, "ProviderName0016");
}

// Recipient masks of eight digital inputs, four analog inputs, the call mask and counter mask.
part recipients_8(unsigned di, unsigned a, unsigned calls, unsigned counters) {
    return bits("maska_di_#_vstupu_prijemce_0", 7, 0, di, "1100 0101") +
           bits("maska_di_#_vstupu_prijemce_1", 7, 0, di + 1, "0011 1010") +
           bits("maska_di_#_vstupu_prijemce_2", 7, 0, di + 2, "1001 0110") +
           bits("maska_di_#_vstupu_prijemce_3", 7, 0, di + 3, "0110 1001") +
           bits("maska_di_#_vstupu_prijemce_4", 7, 0, di + 4, "1110 0010") +
           bits("maska_a_#_vstupu_prijemce_0", 3, 0, a, "0000 1011") +
           bits("maska_a_#_vstupu_prijemce_1", 3, 0, a + 1, "0000 0110") +
           bits("maska_a_#_vstupu_prijemce_2", 3, 0, a + 2, "0000 1101") +
           bits("maska_a_#_vstupu_prijemce_3", 3, 0, a + 3, "0000 0011") +
           bits("maska_a_#_vstupu_prijemce_4", 3, 0, a + 4, "0000 1110") +
           bits("maska_prozvaneni_#", 4, 0, calls, "0000 1101") + bits("counter_mask_#", 7, 0, counters, "0111 0010");
}

part alarm_masks_8(unsigned at) {
    return bits("mask_di_#_alarm_0", 7, 0, at, "1011 0001") + bits("mask_di_#_alarm_1", 7, 0, at + 1, "0100 1110");
}

// Four analog inputs with their own gain: input k's uof, kor and format at uof + 6k, its raw
// limits at limits + 4k, its gain at gain + k.
part aigain_inputs(unsigned uof, unsigned limits, unsigned gain) {
    struct input {
        std::vector<std::string> text; // UOF, KOR, format, lo, hi, gain
        const char* scaling;
        const char* raw_limits;
        const char* gain;
    };
    const input in[4] = {
        // gain 0, format 3: uof 512, kor 1000; lo 5.5 -> raw 389, hi 20 -> raw 2765
        {{"1.250", "2.500", "3", "5.499", "20.001", "0"}, "00 02 E8 03 03 00", "85 01 CD 0A", "00"},
        // gain 1, format 2: uof -410, kor 3000, no limits
        {{"-0.500", "1.5000", "2", "-inf", "+inf", "1"}, "66 FE B8 0B 02 00", "00 00 FF 0F", "01"},
        // gain 4, format 1, falling line: kor -2500; the low limit -0.5 is the module's high raw 3277
        {{"0.0000", "-1.0000", "1", "-0.5000", "+inf", "4"}, "00 00 3C F6 01 00", "00 00 CD 0C", "04"},
        // gain 3, format 0: uof 6554, kor 12500, only a high limit, raw 3276
        {{"2.0001", "0.25000", "0", "-inf", "0.74997", "3"}, "9A 19 D4 30 00 00", "00 00 CC 0C", "03"},
    };
    part p;
    for (unsigned k = 0; k < 4; ++k) {
        std::string n = std::to_string(k);
        p = p + sec("ai_uof_" + n, {in[k].text[0]}) + sec("ai_kor_" + n, {in[k].text[1]}) +
            sec("ai_format_" + n, {in[k].text[2]}) + sec("alarm_" + n + "_lo", {in[k].text[3]}) +
            sec("alarm_" + n + "_hi", {in[k].text[4]}) + sec("gain" + n, {in[k].text[5]}) +
            hx(uof + 6 * k, in[k].scaling) + hx(limits + 4 * k, in[k].raw_limits) + hx(gain + k, in[k].gain);
    }
    return p;
}

// Four analog inputs sharing gain 1 (`propojka`); `with_limits` inputs have alarm limits, the
// others only scaling. Input k's scaling at scaling[k], its limits at limits[k].
part aiprop_inputs(int with_limits, const unsigned (&scaling)[4], const unsigned (&limits)[4], unsigned gain) {
    struct input {
        std::vector<std::string> text; // UOF, KOR, format, lo, hi
        const char* scaling;
        const char* raw_limits;
    };
    const input in[4] = {
        // format 3: uof 1024, kor 1000; lo 7 -> raw 123
        {{"1.250", "5.000", "3", "7.001", "+inf"}, "00 04 E8 03 03 00", "7B 00 FF 0F"},
        {{"-0.500", "1.5000", "2", "-inf", "+inf"}, "66 FE B8 0B 02 00", "00 00 FF 0F"},
        // falling line, kor -20000; the low limit -2 is the module's high raw 1638
        {{"0.000", "-1.00000", "1", "-2.000", "+inf"}, "00 00 E0 B1 01 00", "00 00 66 06"},
        // format 4: uof 2458, kor 2000; hi 400 -> raw 819
        {{"3.000", "100.00", "4", "-inf", "400.0"}, "9A 09 D0 07 04 00", "00 00 33 03"},
    };
    part p;
    for (int k = 0; k < 4; ++k) {
        std::string n = std::to_string(k);
        p = p + sec("ai_uof_" + n, {in[k].text[0]}) + sec("ai_kor_" + n, {in[k].text[1]}) +
            sec("ai_format_" + n, {in[k].text[2]}) + hx(scaling[k], in[k].scaling);
        if (k < with_limits)
            p = p + sec("alarm_" + n + "_lo", {in[k].text[3]}) + sec("alarm_" + n + "_hi", {in[k].text[4]}) +
                hx(limits[k], in[k].raw_limits);
    }
    return p + num("propojka", "1", gain, "01");
}

// The texts of digital inputs and outputs: input texts A..P (the first one a CP437 A with
// diaeresis), output texts a..p (the first a CP437 e with acute), each with its terminator.
part io_texts(const char* prefix, unsigned at, int n, const char* first, const char* first_byte, char letter) {
    part p;
    std::string bytes;
    for (int i = 0; i < 2 * n; ++i) {
        std::string v = i == 0 ? std::string(first) : std::string(1, static_cast<char>(letter + i));
        p = p + sec(std::string(prefix) + std::to_string(i / 2) + "_" + std::to_string(i % 2), {v});
        bytes += (i == 0 ? unhex(first_byte) : v) + "\r";
    }
    return p + raw(at, bytes);
}

// The analog input text chains: text & unit, the third with an empty unit (no separator).
part ai_chains(unsigned at) {
    return sec("ai_text_0", {"p0"}) + sec("ai_unit_0", {"bar"}) + sec("ai_text_1", {"t1"}) + sec("ai_unit_1", {"K"}) +
           sec("ai_text_2", {"h2"}) + sec("ai_unit_2", {""}) + sec("ai_text_3", {"q3"}) + sec("ai_unit_3", {"l/s"}) +
           raw(at, "p0&bar\rt1&K\rh2\rq3&l/s\r");
}

// The text area of eight inputs and outputs from `start`: 32 bytes of input texts, 32 of output
// texts, 22 of analog chains, then the analog output text at start + 86.
part eight_io_texts(unsigned start) {
    return io_texts("di_text_", start, 8, "Ä", "8E", 'A') + io_texts("do_text_", start + 32, 8, "é", "82", 'a') +
           ai_chains(start + 64);
}

// The second block of 1.4 (`sizes`) and 1.7, and a sender list of two numbers at 2204..2220.
part second_block(bool sizes) {
    part p;
    if (sizes)
        p = num("size0", "3", 2000, "03") + num("size1", "4", 2001, "04") + num("water_counter2_0", "5", 2004, "05") +
            num("water_counter2_1", "6", 2005, "06");
    return p + num("in_slovo", "7", 2006, "07") + num("out_slovo", "8", 2007, "08") +
           num("sender_in_plc", "9", 2008, "09") + num("max_sms_plc", "10", 2009, "0A") +
           num("plc_df1_add", "11", 2010, "0B") + num("gsd_df1_add", "12", 2011, "0C") +
           num("n_number_write", "13", 2012, "0D") + num("n_number_read", "14", 2013, "0E") +
           ascii("master_phone", 2014, "+420777000000001") + num("enable_dbg", "15", 2030, "0F") +
           sec("sender_allowed", {"+420111", "+420222"}) + raw(2204, std::string("+420111\0+420222\0\0", 17));
}

struct golden {
    const char* name;
    std::string version;
    unsigned size;
    part content;
};

void PrintTo(const golden& g, std::ostream* os) {
    *os << g.version;
}

// Header of the 1.x family: version number, header length 14, then the five pointer slots.
part header_1x(const char* number, const char* slots) {
    return hx(0, number) + hx(2, "0E 00") + hx(4, slots);
}
part header_2x(const char* version, const char* slots) {
    return raw(0, version) + hx(16, "1C 00") + hx(18, slots);
}

// The fields of 1.6 to 1.8 between the phone numbers and the input timers or counters.
part middle_1_6() {
    return aigain_inputs(132, 156, 176) + bits("exclusive_acc_#", 4, 0, 172, "0001 0110") + alarm_masks_8(180) +
           prefixes(182, 332) + recipients_8(348, 353, 358, 359);
}

std::vector<golden> goldens() {
    const unsigned block_a_scaling[4] = {132, 138, 144, 150}, block_a_limits[4] = {156, 160, 164, 168};
    return {
        {"v2_2", "2.2", 414,
         header_2x("2.2", "6E 01 86 01 00 00 00 00 9E 01") + contacts(28, 5) +
             bits("exclusive_acc_#", 4, 0, 140, "0001 0110") + bits("mask_di_#_alarm_0", 5, 0, 141, "0010 1101") +
             bits("mask_di_#_alarm_1", 5, 0, 142, "0001 0011") + prefixes(143, 293) +
             bits("maska_di_#_vstupu_prijemce_0", 5, 0, 309, "0011 0101") +
             bits("maska_di_#_vstupu_prijemce_1", 5, 0, 310, "0000 1011") +
             bits("maska_di_#_vstupu_prijemce_2", 5, 0, 311, "0010 0110") +
             bits("maska_di_#_vstupu_prijemce_3", 5, 0, 312, "0001 1001") +
             bits("maska_di_#_vstupu_prijemce_4", 5, 0, 313, "0011 1000") +
             bits("maska_prozvaneni_#", 4, 0, 314, "0000 1101") + bits("counter_mask_#", 5, 0, 315, "0010 1110") +
             timers("timer", timer_values, 316, 6) + num("send_acknowledge", "1", 340, "04") +
             timers("lock", lock_values, 341, 6) + io_texts("di_text_", 366, 6, "Ä", "8E", 'A') +
             io_texts("do_text_", 390, 6, "é", "82", 'a')},
        {"v2_0", "2.0", 528,
         header_2x("2.0", "B8 01 D8 01 F8 01 0E 02 10 02") + contacts(28, 5) + aigain_inputs(146, 170, 190) +
             bits("exclusive_acc_#", 4, 0, 186, "0001 0110") + alarm_masks_8(194) + prefixes(196, 346) +
             recipients_8(362, 367, 372, 373) + timers("timer", timer_values, 374, 8) +
             sec("send_acknowledge", {"1"}) + sec("send_pwr", {"0"}) + sec("send_accu", {"0"}) + hx(406, "04") +
             timers("lock", lock_values, 407, 8) + eight_io_texts(440) + raw(526, "\r")},
        {"v2_1", "2.1", 652,
         header_2x("2.1", "34 02 54 02 74 02 8A 02 8C 02") + contacts(28, 5) + aigain_inputs(146, 170, 190) +
             bits("exclusive_acc_#", 4, 0, 186, "0001 0110") + alarm_masks_8(194) + prefixes(196, 346) +
             recipients_8(362, 367, 372, 373) + timers("timer", timer_values, 374, 8) +
             sec("send_acknowledge", {"0"}) + sec("send_pwr", {"1"}) + sec("send_accu", {"0"}) + hx(406, "02") +
             timers("lock", lock_values, 407, 8) + ascii("root_password", 439, "RootPassword12345") +
             ascii("user_password", 456, "UserPassword54321") +
             ascii("apn_name", 473, "apn-name-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS") +
             ascii("ip_mask", 537, "10.200.100.50/24") + ascii("tcp_port", 553, "port:65535") +
             eight_io_texts(564) + raw(650, "\r")},
        {"v1_3", "1.3", 432,
         header_1x("13 00", "58 01 78 01 98 01 AE 01 B0 01") + contacts(14, 5) +
             aiprop_inputs(4, block_a_scaling, block_a_limits, 172) + alarm_masks_8(175) +
             prefixes(177, 327, true) + eight_io_texts(344) + raw(430, "\r")},
        {"v1_4", "1.4", 2221,
         header_1x("14 00", "58 01 78 01 98 01 AE 01 B0 01") + contacts(14, 5) +
             aiprop_inputs(4, block_a_scaling, block_a_limits, 172) + alarm_masks_8(175) + prefixes(177, 327) +
             eight_io_texts(344) + raw(430, "\r") + second_block(true)},
        {"v1_5", "1.5", 436,
         header_1x("15 00", "5C 01 7C 01 9C 01 B2 01 B4 01") + contacts(14, 5) + aigain_inputs(132, 156, 176) +
             alarm_masks_8(180) + prefixes(182, 332) + eight_io_texts(348) + raw(434, "\r")},
        {"v1_6", "1.6", 482,
         header_1x("16 00", "8A 01 AA 01 CA 01 E0 01 E2 01") + contacts(14, 5) + middle_1_6() +
             timers("timer", timer_values, 360, 8) + sec("send_accu", {"1"}) + sec("send_pwr", {"0"}) +
             sec("send_acknowledge", {"0"}) + hx(392, "04") + eight_io_texts(394) + raw(480, "\r")},
        {"v1_7", "1.7", 2221,
         header_1x("17 00", "8A 01 AA 01 CA 01 E0 01 E2 01") + contacts(14, 5) + middle_1_6() +
             timers("timer", timer_values, 360, 8) + sec("send_accu", {"0"}) + sec("send_pwr", {"1"}) +
             sec("send_acknowledge", {"1"}) + hx(392, "03") + eight_io_texts(394) + raw(480, "\r") +
             second_block(false)},
        {"v1_8", "1.8", 516,
         header_1x("18 00", "AC 01 CC 01 EC 01 02 02 04 02") + contacts(14, 5) + middle_1_6() +
             num("counter_delay0", "16909060", 360, "01 02 03 04") + num("counter_delay1", "16909061", 364, "01 02 03 05") +
             num("counter_delay2", "16909062", 368, "01 02 03 06") + num("counter_delay3", "16909063", 372, "01 02 03 07") +
             num("counter_delay4", "16909064", 376, "01 02 03 08") + num("counter_delay5", "16909065", 380, "01 02 03 09") +
             num("counter_delay6", "16909066", 384, "01 02 03 0A") + num("counter_delay7", "16909067", 388, "01 02 03 0B") +
             sec("send_acknowledge", {"1"}) + sec("send_pwr", {"1"}) + sec("send_accu", {"0"}) + hx(392, "06") +
             num("counter_value0", "168496141", 393, "0A 0B 0C 0D") + num("counter_value1", "168496142", 397, "0A 0B 0C 0E") +
             num("counter_value2", "168496143", 401, "0A 0B 0C 0F") + num("counter_value3", "168496144", 405, "0A 0B 0C 10") +
             num("counter_value4", "168496145", 409, "0A 0B 0C 11") + num("counter_value5", "168496146", 413, "0A 0B 0C 12") +
             num("counter_value6", "168496147", 417, "0A 0B 0C 13") + num("counter_value7", "168496148", 421, "0A 0B 0C 14") +
             num("flow_window", "4660", 425, "12 34") + num("rds92_addr", "200", 427, "C8") + eight_io_texts(428) +
             raw(514, "\r")},
        {"v1_1", "1.1", 206,
         header_1x("11 00", "72 00 92 00 B2 00 C8 00 CE 00") + contacts(14, 2) +
             sec("ao_uof", {"-2.500000"}) + sec("ao_kor", {"1.499891"}) + sec("ao_format", {"2"}) +
             hx(78, "C0 FF 93 18 02 00") + aiprop_inputs(1, {84, 90, 96, 102}, {108, 0, 0, 0}, 112) +
             eight_io_texts(114) + sec("ao_text", {"AO"}) + sec("ao_unit", {"mA"}) + raw(200, "AO&mA\r")},
        {"v1_2", "1.2", 218,
         header_1x("12 00", "7E 00 9E 00 BE 00 D4 00 DA 00") + contacts(14, 2) +
             sec("ao_uof", {"-2.500000"}) + sec("ao_kor", {"1.499891"}) + sec("ao_format", {"2"}) +
             hx(78, "C0 FF 93 18 02 00") + aiprop_inputs(4, {84, 90, 96, 102}, {108, 112, 116, 120}, 124) +
             eight_io_texts(126) + sec("ao_text", {"AO"}) + sec("ao_unit", {"mA"}) + raw(212, "AO&mA\r")},
        {"v1_9", "1.9", 1024,
         hx(0, "19 00") + num("f_time_out_value", "513", 14, "02 01") + num("time_multiplier", "7", 16, "07")},
        {"vzor", "1.0.0.0/vzor", 89,
         raw(0, "1.0.0.0/vzor") + ascii("textovy_udaj", 16, "Vzorovy text 16B") +
             num("ciselny_udaj", "-1234", 32, "2E FB") + sec("a", {"a1", "a2"}) + sec("b", {"b1", "", "b3"}) +
             sec("c", {"c1", "c2", "c3", "c4"}) + raw(64, "a1\ra2\rb1\r\rb3\rc1\rc2\rc3\rc4\r")},
    };
}

class GoldenImage : public ::testing::TestWithParam<golden> {
protected:
    std::string text() const { return "[version]\n\"" + GetParam().version + "\"\n" + GetParam().content.text; }
    std::string image() const {
        const golden& g = GetParam();
        std::string img(g.size, '\0');
        for (const run& r : g.content.runs) {
            EXPECT_LE(r.at + r.bytes.size(), img.size()) << "run at " << r.at;
            img.replace(r.at, r.bytes.size(), r.bytes);
        }
        return img;
    }
};

// Names the first differing byte, so a failure says which field moved.
std::string first_difference(const std::string& got, const std::string& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    if (i == got.size() && i == want.size())
        return "same";
    std::size_t from = i < 4 ? 0 : i - 4;
    return "first difference at byte " + std::to_string(i) + ": got " + hex(got, from, 12) + ", want " +
           hex(want, from, 12) + " (from byte " + std::to_string(from) + ")";
}

TEST_P(GoldenImage, EncodesToTheHandWrittenBytes) {
    encode_result r = encode_text(text());
    ASSERT_TRUE(r.ok) << r.diag;
    EXPECT_EQ(r.diag, "");
    std::string want = image();
    EXPECT_EQ(r.image.size(), want.size());
    EXPECT_TRUE(r.image == want) << first_difference(r.image, want);
}

TEST_P(GoldenImage, DecodesToTheText) {
    decode_result r = decode_image(image());
    EXPECT_TRUE(r.ok) << r.diag;
    EXPECT_EQ(r.diag, "");
    EXPECT_EQ(r.text, text());
}

// The same through the program as Telvor runs it: files in, files out.
TEST_P(GoldenImage, TheBinaryAgrees) {
    testsupport::temp_dir dir;
    testsupport::write_file(dir.file("in.txt"), text());
    testsupport::write_file(dir.file("in.qim"), image());
    auto e = testsupport::run_process({OSTREL_BINARY, "-e", dir.file("in.txt"), dir.file("out.qim")});
    EXPECT_EQ(e.status, 0) << e.err;
    std::string got = testsupport::read_file(dir.file("out.qim"));
    EXPECT_TRUE(got == image()) << first_difference(got, image());
    auto d = testsupport::run_process({OSTREL_BINARY, "-d", dir.file("in.qim"), dir.file("out.txt")});
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(testsupport::read_file(dir.file("out.txt")), text());
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, GoldenImage, ::testing::ValuesIn(goldens()), by_name());

TEST(GoldenImages, EveryVersionHasOne) {
    std::vector<std::string> covered;
    for (const golden& g : goldens())
        covered.push_back(g.version);
    for (const ostrel::efmt& e : ostrel::efmts())
        EXPECT_NE(std::find(covered.begin(), covered.end(), e.version), covered.end()) << e.version;
}

} // namespace
