// What each version's layout does at its edges: sizes, pointer slots, failure rules and the
// differences between versions, on literal bytes.
#include "charsets.h"
#include "codec_harness.h"
#include "config_gen.h"
#include "hex.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ostrel;

namespace {

using testsupport::hex;

// Looks the version up in the table. An unknown version records a nonfatal failure and returns an
// empty configuration, so the calling test goes on and fails at its own checks.
config_sections minimal(std::string_view version) {
    if (const efmt* e = efmt_find(version))
        return minimal_config(*e);
    ADD_FAILURE() << "no layout " << version;
    return {};
}

// Reads a little-endian 16-bit value: bytes 0x6E 0x01 at at give 0x016E, which is 366. The caller
// keeps at + 1 inside the image.
unsigned u16(const std::string& image, std::size_t at) {
    return static_cast<unsigned char>(image[at]) | static_cast<unsigned char>(image[at + 1]) << 8;
}

// Uses nonfatal checks so the result is returned either way; an empty diag also means the encode
// gave no warnings.
encode_result encode_ok(const config_sections& c) {
    encode_result r = encode_text(c.text());
    EXPECT_TRUE(r.ok) << r.diag;
    EXPECT_EQ(r.diag, "");
    return r;
}

// Version 2.2

TEST(Layout2_2, EmptyTextsGiveThe390ByteImage) {
    // The header slots hold the header length 28, the start 366 of the input texts, the start 378
    // of the output texts and the image end 390; slots 22 and 24 stay zero. Each of the twelve
    // empty input texts from 366 to 378 is one terminator byte.
    encode_result r = encode_ok(minimal("2.2"));
    ASSERT_EQ(r.image.size(), 390u);
    EXPECT_EQ(r.image.substr(0, 4), std::string("2.2\0", 4));
    EXPECT_EQ(u16(r.image, 16), 28u);
    EXPECT_EQ(u16(r.image, 18), 366u);
    EXPECT_EQ(u16(r.image, 20), 378u);
    EXPECT_EQ(u16(r.image, 22), 0u);
    EXPECT_EQ(u16(r.image, 24), 0u);
    EXPECT_EQ(u16(r.image, 26), 390u);
    EXPECT_EQ(r.image[365], '\0');
}

TEST(Layout2_2, OddTextEndIsPaddedAndSkipped) {
    config_sections c = minimal("2.2");
    c.set("di_text_0_0", {"ab"}); // input texts end at 366 + 3 + 11 = 380... plus one: odd
    c.set("di_text_0_1", {"c"});
    encode_result r = encode_ok(c);
    // ab with its terminator takes 3 bytes, c takes 2 and the ten other empty input texts 1 each,
    // so the input texts end at 381. That is odd, so slot 20 points to 382 and byte 381 is a zero
    // pad.
    unsigned end_of_inputs = 366 + 3 + 2 + 10;
    ASSERT_EQ(end_of_inputs % 2, 1u);
    EXPECT_EQ(u16(r.image, 20), end_of_inputs + 1);
    EXPECT_EQ(r.image[end_of_inputs], '\0');
    r.image[end_of_inputs] = 'X'; // the skipped byte is not looked at
    decode_result d = decode_image(r.image);
    EXPECT_TRUE(d.ok) << d.diag;
    EXPECT_NE(d.text.find("[di_text_0_0]\n\"ab\"\n[di_text_0_1]\n\"c\"\n"), std::string::npos);
}

TEST(Layout2_2, PhoneFillsItsFieldOrIsTooLong) {
    config_sections c = minimal("2.2");
    c.set("phone0", {"+420123456789012"});
    encode_result r = encode_ok(c);
    // A 16-character number fills its 16-byte field from 60 to 75 with no room for a terminator;
    // the 17-character one is refused.
    EXPECT_EQ(r.image.substr(60, 16), "+420123456789012");
    EXPECT_EQ(r.image[76], '\0');
    c.set("phone0", {"+4201234567890123"});
    encode_result bad = encode_text(c.text());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.diag, "E: String value too long.\nF: phone0\nG: Found 1 errors, exiting.\n");
}

TEST(Layout2_2, EveryFixedFieldIsCheckedButTheFirstBadTextEndsTheRun) {
    config_sections c = minimal("2.2");
    c.remove("pin").remove("mask_di_3_alarm_0").remove("mask_di_1_alarm_0");
    c.set("send_acknowledge", {"yes"});
    c.set("di_timer_unit_2", {"sec"});
    c.remove("di_text_3_0");
    c.set("do_text_0_0", {"\xE2\x82\xAC"}); // never reached
    // Missing fixed fields and bad values are all collected and reported in layout order, not in
    // the order they were set here. The missing di_text_3_0 is the first bad text and stops the
    // run, so the do_text euro sign is never converted.
    encode_result r = encode_text(c.text());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.diag, "G: EEPROM content error: pin:1 missing.\n"
                      "G: EEPROM content error: mask_di_3_alarm_0:1 missing.\n"
                      "E: Unknown unit 'sec'.\nF: di_timer_unit_2\n"
                      "E: Expected logical value, got 'yes'.\nF: send_acknowledge\n"
                      "G: EEPROM content error: di_text_3_0:1 missing.\n"
                      "G: Found 5 errors, exiting.\n");
}

TEST(Layout2_2, TextAreaOverflowEndsTheRun) {
    config_sections c = minimal("2.2");
    for (int k = 0; k <= 5; ++k)
        for (int j = 0; j <= 1; ++j)
            c.set("di_text_" + std::to_string(k) + "_" + std::to_string(j), {std::string(140, 'x')});
    encode_result r = encode_text(c.text());
    EXPECT_FALSE(r.ok);
    // 11 texts of 141 bytes fit from 366 to 1917; the twelfth does not fit below 2000.
    EXPECT_EQ(r.diag, "E: EEPROM overflow (offset 1917).\nF: di_text_5_1\nG: Found 1 errors, exiting.\n");
}

TEST(Layout2_2, UnusedSectionsAreListedSorted) {
    config_sections c = minimal("2.2");
    // Names sort by byte value, so the space in a b puts it before alarm_0_lo. An unused section
    // is only a warning, and the encode still succeeds.
    c.set("zz_extra", {"1"}).set("alarm_0_lo", {"1"}).set("a b", {});
    encode_result r = encode_text(c.text());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.diag, "G: Warning: Unused sections:\n a b alarm_0_lo zz_extra\n");
}

TEST(Layout2_2, CutImages) {
    config_sections c = minimal("2.2");
    c.set("pin", {"1234"});
    std::string image = encode_ok(c).image;

    // Cut at 366 the fixed area is whole, so its fields decode and only the first text fails. Cut
    // at 365 the fixed area is short, none of its fields are decoded and the text still fails,
    // which makes two errors.
    decode_result at_fixed_end = decode_image(image.substr(0, 366));
    EXPECT_FALSE(at_fixed_end.ok);
    EXPECT_NE(at_fixed_end.text.find("[pin]\n\"1234\"\n"), std::string::npos) << "fixed fields decoded";
    EXPECT_EQ(at_fixed_end.diag,
              "E: Terminator byte 0x0D not found.\nF: di_text_0_0\nG: Found 1 errors, exiting.\n");

    decode_result short_by_one = decode_image(image.substr(0, 365));
    EXPECT_FALSE(short_by_one.ok);
    EXPECT_EQ(short_by_one.text, "[version]\n\"2.2\"\n");
    EXPECT_EQ(short_by_one.diag, "G: EEPROM decode error: Binary file too short.\n"
                                 "E: Terminator byte 0x0D not found.\nF: di_text_0_0\n"
                                 "G: Found 2 errors, exiting.\n");

    // Five bytes do not reach the slot at 18, which is then reported as a bad pointer, a third
    // error.
    decode_result tiny = decode_image(image.substr(0, 5));
    EXPECT_FALSE(tiny.ok);
    EXPECT_EQ(tiny.diag, "G: EEPROM decode error: Binary file too short.\n"
                         "G: EEPROM decode error: bad pointer 18:2.\n"
                         "E: Terminator byte 0x0D not found.\nF: di_text_0_0\n"
                         "G: Found 3 errors, exiting.\n");

    // Every cut length decodes without reading past the bytes given. Only the address sanitizer
    // sees a read one byte past the cut (the heap byte after it may equal the image's), so this
    // loop must keep running in the asan pass of the test command.
    for (std::size_t n = 1; n <= image.size(); ++n)
        decode_image(image.substr(0, n));
}

TEST(Layout2_2, BadHeaderFieldsAreReportedAndDecodingGoesOn) {
    config_sections c = minimal("2.2");
    c.set("do_text_0_0", {"Pumpe ein"});
    std::string image = encode_ok(c).image;
    // 28 is 0x1C, so a header length of 29 is reported as 0x001D.
    image[16] = 29;                 // header length
    // Bit 7 of byte 140 belongs to the exclusive_acc step, which is reported once with all five of
    // its sections.
    image[140] = '\x80';            // a bit that must be 0
    image[20] = 0;                  // slot 20:2
    image[22] = image[24] = '\x55'; // unused slots are not looked at
    decode_result d = decode_image(image);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.diag, "G: const_int: Read 0x001D, should be 0x001C.\n"
                      "E: Bit 7 is 1, should be 0.\n"
                      "F: exclusive_acc_4 exclusive_acc_3 exclusive_acc_2 exclusive_acc_1 exclusive_acc_0\n"
                      "G: EEPROM decode error: bad pointer 20:2.\n"
                      "G: Found 3 errors, exiting.\n");
    // Slot 20 now reads zero, yet the output texts are still found, because they are read from
    // where the input texts ended.
    EXPECT_NE(d.text.find("[do_text_0_0]\n\"Pumpe ein\"\n[do_text_0_1]"), std::string::npos)
        << "texts are read from the running position";
}

TEST(Layout2_2, SectionsAreDecodedInLayoutOrder) {
    decode_result d = decode_image(encode_ok(minimal("2.2")).image);
    std::vector<std::string> order;
    // Takes each name from a [ to the next ], so the loop needs value texts without brackets.
    for (std::size_t p = 0; (p = d.text.find('[', p)) != std::string::npos; ++p)
        order.push_back(d.text.substr(p + 1, d.text.find(']', p) - p - 1));
    // The groups sum to 122. Version is at 0, a group of 8 starts with heslo at 1, five
    // exclusive_acc sit at 9, a group of 12 at 14, six starting with phone_prefix0 at 26, thirty
    // at 32, 5 at 62, 6 at 67, twelve starting with di_timer_const_0 at 73, send_acknowledge at
    // 85, 12 at 86, and 24 texts from 98 to 121.
    ASSERT_EQ(order.size(), 1 + 8 + 5 + 12 + 6 + 30 + 5 + 6 + 12 + 1 + 12 + 24u);
    EXPECT_EQ(order[0], "version");
    EXPECT_EQ(order[1], "heslo");
    EXPECT_EQ(order[9], "exclusive_acc_4");
    EXPECT_EQ(order[26], "phone_prefix0");
    EXPECT_EQ(order[32], "maska_di_5_vstupu_prijemce_0");
    EXPECT_EQ(order[73], "di_timer_const_0");
    EXPECT_EQ(order[85], "send_acknowledge");
    EXPECT_EQ(order[98], "di_text_0_0");
    EXPECT_EQ(order.back(), "do_text_5_1");
}

// Versions 2.0 and 2.1

TEST(Layout2_0, EmptyTextsAndTheAnalogOutputByte) {
    encode_result r = encode_ok(minimal("2.0"));
    // Slot 22 points to the four analog chains at 472 to 475, each a lone terminator when empty.
    // Slot 24 points to the analog output byte at 476, and slot 26 to the end at 478.
    EXPECT_EQ(r.image.size(), 478u);
    EXPECT_EQ(u16(r.image, 22), 472u);
    EXPECT_EQ(u16(r.image, 24), 476u);
    EXPECT_EQ(r.image[476], '\r');
    EXPECT_EQ(u16(r.image, 26), 478u);
    // An unset analog input: zeros but the high limit 4095, in its three places.
    EXPECT_EQ(hex(r.image, 146, 6), "00 00 00 00 00 00");
    EXPECT_EQ(hex(r.image, 170, 4), "00 00 FF 0F");
    EXPECT_EQ(r.image[190], '\0');
}

TEST(Layout2_0, AnalogInputPiecesAndChains) {
    config_sections c = minimal("2.0");
    c.set("ai_uof_1", {"0"}).set("ai_kor_1", {"1"}).set("ai_format_1", {"2"});
    c.set("alarm_1_lo", {"-inf"}).set("alarm_1_hi", {"+inf"}).set("gain1", {"2"});
    c.set("ai_text_2", {"Druck"}).set("ai_unit_2", {""});
    c.set("ai_text_3", {"Temp"}).set("ai_unit_3", {"\xCE\xA9"});
    c.set("di_text_0_0", {"R&D"});
    encode_result r = encode_ok(c);
    // Input 1 lies six bytes after input 0. It holds offset 0 as 00 00, factor 1 as E8 03 (1000,
    // little-endian) and format 2. Its limits lie four bytes after input 0's, and gain1 is byte
    // 191.
    EXPECT_EQ(hex(r.image, 152, 6), "00 00 E8 03 02 00");
    EXPECT_EQ(hex(r.image, 174, 4), "00 00 FF 0F");
    EXPECT_EQ(r.image[191], 2);
    std::size_t chains = u16(r.image, 22);
    // Chains 0 and 1 are lone terminators, and chain 2 has no & because its unit is empty. Chain 3
    // joins text and unit with &, its Ω stored as the byte 0xEA: 2 + 6 + 7 = 15 bytes.
    EXPECT_EQ(r.image.substr(chains, 15), "\r\rDruck\rTemp&\xEA\r");

    // & separates text from unit inside a chain, so a text holding it is refused.
    c.set("ai_text_0", {"A&B"});
    encode_result bad = encode_text(c.text());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.diag, "E: String contains separator byte 0x26 (in charset 'CP437, GSM').\nF: ai_text_0\n"
                        "G: Found 1 errors, exiting.\n");
}

TEST(Layout2_0, WrongAnalogOutputByteEndsDecodingAfterTheChains) {
    config_sections c = minimal("2.0");
    c.set("ai_text_3", {"Pegel"}).set("ai_unit_3", {"m"});
    std::string image = encode_ok(c).image;
    // The chains before the byte still decode, and the error names the offset read from slot 24.
    image[u16(image, 24)] = 'X';
    decode_result d = decode_image(image);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.text.find("[ai_text_3]\n\"Pegel\"\n[ai_unit_3]\n\"m\"\n"), std::string::npos);
    EXPECT_EQ(d.diag, "G: EEPROM error: Constant byte 0x0D not found at offset " +
                          std::to_string(u16(image, 24)) + ".\nG: Found 1 errors, exiting.\n");
}

TEST(Layout2_1, NetworkFields) {
    config_sections c = minimal("2.1");
    c.set("root_password", {"12345678901234567"});
    encode_result r = encode_ok(c);
    // root_password is stored at 439 as 17 characters.
    EXPECT_EQ(r.image.substr(439, 17), "12345678901234567");
    EXPECT_EQ(r.image.size(), 564u + 16 + 16 + 4 + 1 + 1);

    // The missing field and the 11-character port are both counted, so neither one ends the run.
    c.remove("apn_name").set("tcp_port", {"12345678901"});
    encode_result bad = encode_text(c.text());
    EXPECT_EQ(bad.diag, "G: EEPROM content error: apn_name:1 missing.\n"
                        "E: String value too long.\nF: tcp_port\nG: Found 2 errors, exiting.\n");
}

// Versions 1.3 to 1.8

TEST(Layout1_x, CounterDelaysAgainstInputTimers) {
    config_sections c18 = minimal("1.8");
    c18.set("counter_delay0", {"1"}).set("flow_window", {"0x1234"}).set("rds92_addr", {"7"});
    encode_result r18 = encode_ok(c18);
    // 1.8 stores counter_delay0 big-endian at 360, and flow_window and rds92_addr at 425 to 427.
    // 1.6 puts di_timer_const_0 on those four bytes, where the same 1 becomes 0x64, which is 100.
    EXPECT_EQ(hex(r18.image, 360, 4), "00 00 00 01");
    EXPECT_EQ(hex(r18.image, 425, 3), "12 34 07");
    config_sections c16 = minimal("1.6");
    c16.set("di_timer_const_0", {"1"});
    EXPECT_EQ(hex(encode_ok(c16).image, 360, 4), "00 00 00 64");
}

TEST(Layout1_x, SendFlagBitOrder) {
    for (auto [version, section] :
         {std::pair{"1.6", "send_accu"}, {"1.7", "send_accu"}, {"1.8", "send_acknowledge"}}) {
        config_sections c = minimal(version);
        std::string image = encode_ok(c).image;
        // 0x04 sets bit 2 of byte 392, which each of the three versions decodes as its own send
        // flag set to 1.
        image[392] = 0x04;
        decode_result d = decode_image(image);
        EXPECT_TRUE(d.ok) << version << d.diag;
        EXPECT_NE(d.text.find(std::string("[") + section + "]\n\"1\"\n"), std::string::npos) << version;
    }
}

TEST(Layout1_x, PrefixCharsetAndTextAreaLimit) {
    config_sections c13 = minimal("1.3");
    c13.set("phone_prefix0", {"\xC3\xA4"});
    c13.set("di_text_0_0", {std::string(3000, 'x')}); // 1.3 texts may grow to 8000
    encode_result r = encode_ok(c13);
    // 1.3 converts the prefix to CP437, where ä is 0x84, and lets texts grow past 3000 bytes. 1.4
    // takes only ASCII prefixes, and 1.5 stops the same text at offset 348.
    EXPECT_EQ(static_cast<unsigned char>(r.image[177]), 0x84);
    EXPECT_GT(r.image.size(), 3000u);

    config_sections c14 = minimal("1.4");
    c14.set("phone_prefix0", {"\xC3\xA4"});
    EXPECT_EQ(
        encode_text(c14.text()).diag,
        "E: Unable to convert string to charset 'ASCII'.\nF: phone_prefix0\nG: Found 1 errors, exiting.\n");

    config_sections c15 = minimal("1.5");
    c15.set("di_text_0_0", {std::string(3000, 'x')});
    EXPECT_EQ(encode_text(c15.text()).diag,
              "E: EEPROM overflow (offset 348).\nF: di_text_0_0\nG: Found 1 errors, exiting.\n");
}

TEST(Layout1_x, SecondBlockAndSenderList) {
    config_sections c14 = minimal("1.4");
    c14.set("sender_allowed", {"111", "222"}).set("master_phone", {"+420603000111"}).set("size1", {"9"});
    encode_result r = encode_ok(c14);
    // The list starts at 2204 with 111 and 222, each ended by a zero, then the zero that ends the
    // list: 2204 + 4 + 4 + 1 = 2213.
    ASSERT_EQ(r.image.size(), 2213u);
    EXPECT_EQ(hex(r.image, 2204, 9), "31 31 31 00 32 32 32 00 00");
    EXPECT_EQ(r.image[2001], 9);
    EXPECT_EQ(r.image.substr(2014, 13), "+420603000111");

    config_sections c17 = minimal("1.7");
    c17.remove("sender_allowed");
    // A missing list is a G line with * in place of a value count; an empty entry is refused with
    // its index.
    EXPECT_EQ(encode_text(c17.text()).diag,
              "G: EEPROM error: sender_allowed:* missing.\nG: Found 1 errors, exiting.\n");
    c17.set("sender_allowed", {"1", ""});
    EXPECT_EQ(encode_text(c17.text()).diag,
              "E: Empty string in string list (index 1).\nF: sender_allowed\nG: Found 1 errors, exiting.\n");

    // 1.7 has no size or water counter fields; 1.4 needs them.
    EXPECT_TRUE(encode_text(minimal("1.7").text()).ok);
    c14.remove("size0").remove("water_counter2_0");
    EXPECT_EQ(encode_text(c14.text()).diag, "G: EEPROM content error: size0:1 missing.\n"
                                            "G: EEPROM content error: water_counter2_0:1 missing.\n"
                                            "G: Found 2 errors, exiting.\n");
}

TEST(Layout1_x, SecondBlockWithoutTheListTerminator) {
    config_sections c = minimal("1.4");
    c.set("enable_dbg", {"1"});
    std::string image = encode_ok(c).image;
    // An empty list is its single terminator at 2204, so cutting to 2204 drops only that byte. The
    // fields before it still decode, and the one error names offset 2204.
    ASSERT_EQ(image.size(), 2205u);
    decode_result d = decode_image(image.substr(0, 2204));
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.text.find("[enable_dbg]\n\"1\"\n[sender_allowed]\n"), std::string::npos);
    EXPECT_EQ(d.diag,
              "G: EEPROM error: Constant byte 0x00 not found at offset 2204, incomplete binary file.\n"
              "G: Found 1 errors, exiting.\n");

    // Cut at 2100 the second block is short as well, so both errors are reported and in_slovo is
    // not in the text.
    decode_result shorter = decode_image(image.substr(0, 2100));
    EXPECT_EQ(shorter.diag,
              "G: EEPROM decode error: Binary file too short.\n"
              "G: EEPROM error: Constant byte 0x00 not found at offset 2204, incomplete binary file.\n"
              "G: Found 2 errors, exiting.\n");
    EXPECT_EQ(shorter.text.find("[in_slovo]"), std::string::npos);
}

TEST(Layout1_x, VersionNumberChecked) {
    std::string image = encode_ok(minimal("1.5")).image;
    // Byte 2 holds the number the version check compares with 0x000E for 1.5.
    image[2] = 15;
    EXPECT_EQ(decode_image(image).diag,
              "G: const_int: Read 0x000F, should be 0x000E.\nG: Found 1 errors, exiting.\n");
}

// Versions 1.1, 1.2, 1.9 and the sample

TEST(LayoutOldest, AnalogOutputChainAndInputsWithoutLimits) {
    config_sections c = minimal("1.1");
    c.set("ao_text", {"Ventil"}).set("ao_unit", {"%"});
    c.set("ao_uof", {"0"}).set("ao_kor", {"1"}).set("ao_format", {"0"});
    encode_result r = encode_ok(c);
    // Slot 10 points to the analog output chain, text and unit joined by &.
    EXPECT_EQ(hex(r.image, 78, 6), "00 00 2A 00 00 00");
    EXPECT_EQ(r.image.substr(u16(r.image, 10), 9), "Ventil&%\r");
    c.set("alarm_1_lo", {"0"});
    EXPECT_EQ(encode_text(c.text()).diag, "G: Warning: Unused sections:\n alarm_1_lo\n");
    EXPECT_EQ(encode_ok(minimal("1.2")).image.size(), 126u + 16 + 16 + 4 + 1 + 1);
}

TEST(LayoutOldest, FixedSize1_9) {
    config_sections c = minimal("1.9");
    c.set("f_time_out_value", {"0x1234"}).set("time_multiplier", {"255"});
    encode_result r = encode_ok(c);
    ASSERT_EQ(r.image.size(), 1024u);
    EXPECT_EQ(hex(r.image, 0, 2), "19 00");
    EXPECT_EQ(hex(r.image, 14, 3), "12 34 FF");
    // Only 0x19 and the three set bytes 12 34 FF are non-zero, hence 1024 - 4 zeros.
    EXPECT_EQ(std::count(r.image.begin(), r.image.end(), '\0'), 1024 - 4);
    // 1.9 has a fixed size, so one byte less is only too short, with no text to fail.
    EXPECT_EQ(decode_image(r.image.substr(0, 1023)).diag,
              "G: EEPROM decode error: Binary file too short.\nG: Found 1 errors, exiting.\n");
}

TEST(LayoutOldest, Sample) {
    encode_result r = encode_ok(minimal("1.0.0.0/vzor"));
    EXPECT_EQ(r.image.size(), 73u);
    // The version name is padded with zeros to 16 bytes.
    EXPECT_EQ(r.image.substr(0, 16), std::string("1.0.0.0/vzor\0\0\0\0", 16));

    config_sections c = minimal("1.0.0.0/vzor");
    c.set("b", {"x", "y"});
    // b takes three values, so two values are reported as b:3 missing.
    EXPECT_EQ(encode_text(c.text()).diag,
              "G: EEPROM content error: b:3 missing.\nG: Found 1 errors, exiting.\n");
    c.set("b", {"0123456789", "0123456789", "0123456789"}).set("a", {"0123456789", "0123456789"});
    c.set("c", {"0123456789", "", "", ""});
    EXPECT_EQ(encode_text(c.text()).diag,
              "E: EEPROM overflow (offset 119).\nF: c\nG: Found 1 errors, exiting.\n");

    // Cut at 40 the image is short, and the first chain, a, lacks its terminator.
    decode_result d = decode_image(r.image.substr(0, 40));
    EXPECT_EQ(d.diag, "G: EEPROM decode error: Binary file too short.\n"
                      "E: Terminator byte 0x0D not found.\nF: a\nG: Found 2 errors, exiting.\n");
}

// Single bytes at the very end of a text area: the last byte inside is written, the first byte
// outside is refused and never written.

struct end_case {
    const char* name;
    std::string version;
    config_sections config;
    // Chooses which fields below are read: diag when false, and size, last_byte_at and last_byte
    // when true.
    bool fits;
    std::string diag;      // when it does not fit
    unsigned size;         // when it fits
    unsigned last_byte_at; // the byte the case is about, when it fits
    unsigned char last_byte;
};

// gtest prints only the case name for a parameter.
void PrintTo(const end_case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<end_case> end_cases() {
    // Version 2.0 with empty texts: the fourth analog chain starts at 475; a chain text of
    // `n` characters ends at 476 + n, and the analog output byte follows at the next even offset.
    auto chain_of = [](std::size_t n) { return minimal("2.0").set("ai_text_3", {std::string(n, 'x')}); };
    // Version 1.4: the sender list starts at 2204; 414 numbers of 13 characters and their
    // terminators fill it up to 7999, so the list's own terminator would fall on 8000.
    auto senders = [](std::size_t full, bool one_shorter) {
        // Each number takes 13 characters plus its zero, 14 bytes: 414 × 14 = 5796 and 2204 + 5796
        // = 8000, so the list terminator lands on 8000. Shortening the last number by one moves it
        // to 7999.
        std::vector<std::string> list(full, "+420123456789");
        if (one_shorter)
            list.back() = "+42012345678";
        return minimal("1.4").set("sender_allowed", list);
    };
    // With the chain ending at 476 + n, n = 1522 ends at 1998, which is even, so the output byte
    // sits at 1998. n = 1523 ends at 1999 and pushes the byte to 2000, and n = 1524 ends at 2000
    // directly.
    return {
        {"analog output byte at 1998", "2.0", chain_of(1522), true, "", 2000, 1998, 0x0D},
        {"analog output byte at 2000", "2.0", chain_of(1524), false,
         "G: EEPROM error: Overflow (offset 2000).\nG: Found 1 errors, exiting.\n", 0, 0, 0},
        {"chain ending at 1999", "2.0", chain_of(1523), false,
         "G: EEPROM error: Overflow (offset 2000).\nG: Found 1 errors, exiting.\n", 0, 0, 0},
        {"sender list terminator at 7999", "1.4", senders(414, true), true, "", 8000, 7999, 0x00},
        {"sender list terminator at 8000", "1.4", senders(414, false), false,
         "G: EEPROM error: Overflow (offset 8000).\nG: Found 1 errors, exiting.\n", 0, 0, 0},
    };
}

class TextAreaEnd : public ::testing::TestWithParam<end_case> {};

TEST_P(TextAreaEnd, LastByteInsideOnly) {
    const end_case& c = GetParam();
    encode_result r = encode_text(c.config.text());
    if (!c.fits) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.diag, c.diag);
        return;
    }
    ASSERT_TRUE(r.ok) << r.diag;
    ASSERT_EQ(r.image.size(), c.size);
    EXPECT_EQ(static_cast<unsigned char>(r.image[c.last_byte_at]), c.last_byte);
    decode_result d = decode_image(r.image);
    EXPECT_TRUE(d.ok) << d.diag;
    // Decoding and encoding again must give the same bytes, so the edge byte also survives a round
    // trip.
    EXPECT_EQ(encode_text(d.text).image, r.image);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TextAreaEnd, ::testing::ValuesIn(end_cases()), by_name());

// Images cut inside or just behind a pointer slot, decoded from buffers of exactly their size
// (the address sanitizer build reports any read beyond them).
TEST(CutAtPointerSlot, EveryFamily) {
    struct cut {
        std::string version;
        // Offset of the first pointer slot: 18 in the 2.x images and 4 in the 1.x ones.
        std::size_t first_slot;
    };
    for (const cut& c : {cut{"2.2", 18}, cut{"2.0", 18}, cut{"1.3", 4}, cut{"1.1", 4}, cut{"1.4", 4}}) {
        std::string image = encode_ok(minimal(c.version)).image;
        // Keeps one byte of the slot, the whole slot, and one byte more. Each cut is shorter than
        // the full image and must fail as too short.
        for (std::size_t n : {c.first_slot + 1, c.first_slot + 2, c.first_slot + 3}) {
            decode_result d = decode_image(image.substr(0, n));
            EXPECT_FALSE(d.ok) << c.version << " cut to " << n;
            EXPECT_NE(d.diag.find("Binary file too short."), std::string::npos)
                << c.version << " cut to " << n;
        }
        // A cut that keeps half of the first slot reads its missing byte as zero.
        if (image[c.first_slot + 1] != '\0') {
            EXPECT_NE(decode_image(image.substr(0, c.first_slot + 1)).diag.find("bad pointer"),
                      std::string::npos)
                << c.version;
        }
    }
}

} // namespace

// The password must be representable in both of its charsets: a letter that only one of them
// has is refused in every version, whichever charset lacks it.
struct password_letter {
    const char* name;
    const char* letter;
    const char* only_in; // the one charset of the two that has it
};

void PrintTo(const password_letter& row, std::ostream* os) {
    *os << row.name;
}

class PasswordCharsets : public ::testing::TestWithParam<password_letter> {};

TEST_P(PasswordCharsets, LetterOfOneCharsetIsRefusedEverywhere) {
    const password_letter& row = GetParam();
    const std::string text = std::string("ab") + row.letter;
    // Checks the table row itself: the letter must convert into only_in and not into the other of
    // CP437 and GSM.
    ASSERT_TRUE(chs_representable(row.only_in, text));
    ASSERT_FALSE(chs_representable(std::string_view(row.only_in) == "GSM" ? "CP437" : "GSM", text));
    int versions = 0;
    for (const efmt& e : efmts()) {
        config_sections c = minimal_config(e);
        // Only versions whose minimal configuration has a heslo section are tried, and exactly 11
        // must have one.
        bool has_password = std::any_of(c.sections.begin(), c.sections.end(),
                                        [](const auto& s) { return s.first == "heslo"; });
        if (!has_password)
            continue;
        ++versions;
        encode_result r = encode_text(c.set("heslo", {text}).text());
        EXPECT_FALSE(r.ok) << e.version;
        // The error names both charsets, whichever of them lacks the letter.
        EXPECT_EQ(r.diag, "E: Unable to convert string to charset 'CP437, GSM'.\nF: heslo\n"
                          "G: Found 1 errors, exiting.\n")
            << e.version;
    }
    EXPECT_EQ(versions, 11);
}

INSTANTIATE_TEST_SUITE_P(Table, PasswordCharsets,
                         ::testing::Values(password_letter{"cp437 only", "\xC3\xA2", "CP437"}, // â
                                           password_letter{"gsm only", "\xC3\x98", "GSM"}),    // Ø
                         by_name());
