/*
 * Decodes submit PDUs and encodes deliver PDUs, working on octet vectors shown as hex. Decoding
 * runs a Reader through the optional service-centre prefix, first octet, address, protocol
 * identifier and coding scheme, skips the validity period by its format, then unpacks the user
 * data per alphabet after any header. Encoding appends the service centre, first octet, sender
 * address, protocol identifier, coding scheme, seven swapped-BCD time stamp octets and user data
 * cut to one message. A sender of dialable digits goes as semi-octets; any other sender goes as
 * packed septets.
 */
#include "smsPdu.h"

#include "gsmText.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace modem {

namespace {

using Octets = std::vector<std::uint8_t>;

constexpr std::uint8_t International = 0x91;
constexpr std::uint8_t Unknown = 0x81;
constexpr std::uint8_t Alphanumeric = 0xD0;
constexpr std::size_t MaxUserData = 140; // octets of one message's user data
// 160 septets × 7 bits = 1120 bits, exactly 140 octets.
constexpr std::size_t MaxSeptets = 160;
// An address holds ten octets of value: 20 digits, or 11 septets of a name.
constexpr std::size_t MaxAddressDigits = 20;
// 11 septets take 77 of the 80 bits; a twelfth would need 84.
constexpr std::size_t MaxAddressSeptets = 11;

// Reads octets front to back; every read past the end marks the whole PDU malformed.
struct Reader {
    const Octets& o;
    std::size_t pos = 0;
    bool bad = false;

    // A read past the end returns 0 and sets bad; callers carry on and test bad once, after the
    // last read.
    std::uint8_t next() {
        if (pos >= o.size()) {
            bad = true;
            return 0;
        }
        return o[pos++];
    }
    Octets take(std::size_t n) {
        // Comparing with the remaining count cannot overflow for a huge n; a short take also moves
        // pos to the end so every later read fails.
        if (o.size() - pos < n) {
            bad = true;
            pos = o.size();
            return {};
        }
        Octets out(o.begin() + static_cast<std::ptrdiff_t>(pos),
                   o.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
        return out;
    }
    Octets rest() { return take(o.size() - pos); }
};

std::string semiOctetDigits(const Octets& octets, std::size_t digits) {
    // A nibble indexes this table; 0xF is the filler of an odd digit count.
    static constexpr char symbols[] = "0123456789*#abc?";
    std::string out;
    // Low nibble first: octet 0x21 reads "12". The loop also stops when the octets run out before
    // `digits`.
    for (std::size_t i = 0; i < digits && i / 2 < octets.size(); ++i) {
        std::uint8_t nibble = i % 2 ? octets[i / 2] >> 4 : octets[i / 2] & 0x0F;
        if (nibble == 0x0F)
            break;
        out += symbols[nibble];
    }
    return out;
}

Octets semiOctets(std::string_view digits) {
    Octets out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        auto nibble = [](char c) -> std::uint8_t {
            switch (c) {
            case '*':
                return 0x0A;
            case '#':
                return 0x0B;
            default:
                // Only digits, '*' and '#' reach here, as addressOctets first passes the number
                // through dialableDigits.
                return static_cast<std::uint8_t>(c - '0');
            }
        };
        std::uint8_t lo = nibble(digits[i]);
        // An odd count pads the high nibble: "123" gives 0x21, 0xF3.
        std::uint8_t hi = i + 1 < digits.size() ? nibble(digits[i + 1]) : 0x0F;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

// An originating or destination address: length in semi-octets, type, then the number.
std::string readAddress(Reader& r) {
    // The length counts semi-octets, so 11 digits take 6 octets.
    std::size_t length = r.next();
    std::uint8_t type = r.next();
    Octets value = r.take((length + 1) / 2);
    // The type-of-number bits 0x50 are those of Alphanumeric (0xD0): 14 semi-octets are 56 bits,
    // or 8 septets. The bits 0x10 are those of International (0x91) and get the "+".
    if ((type & 0x70) == 0x50)
        return utf8Encode(gsmDecode(gsmUnpack(value, length * 4 / 7)));
    std::string digits = semiOctetDigits(value, length);
    return (type & 0x70) == 0x10 ? "+" + digits : digits;
}

// The digits of a dialable number ("+" dropped), or nullopt for a name.
std::optional<std::string_view> dialableDigits(std::string_view phone) {
    if (!phone.empty() && phone.front() == '+')
        phone.remove_prefix(1);
    // Only one leading "+" is dropped; any other character makes the sender a name.
    if (phone.find_first_not_of("0123456789*#") != std::string_view::npos)
        return std::nullopt;
    return phone;
}

Octets addressOctets(const std::string& phone) {
    bool international = !phone.empty() && phone.front() == '+';
    auto dialable = dialableDigits(phone);
    if (!dialable) {
        auto septets = gsmEncodeLossy(utf8Decode(phone));
        // Cut to 11 septets, or 10 when the 11th is 0x1B, so an extension character is not split
        // from the septet that follows it.
        if (septets.size() > MaxAddressSeptets)
            septets.resize(septets[MaxAddressSeptets - 1] == 0x1B ? MaxAddressSeptets - 1
                                                                                       : MaxAddressSeptets);
        Octets value = gsmPack(septets);
        // The length of an alphanumeric address counts the semi-octets its septets fill.
        Octets out{static_cast<std::uint8_t>((septets.size() * 7 + 3) / 4), Alphanumeric};
        out.insert(out.end(), value.begin(), value.end());
        return out;
    }
    std::string_view digits = dialable->substr(0, MaxAddressDigits);
    // Digits past 20 are dropped.
    Octets out{static_cast<std::uint8_t>(digits.size()), international ? International : Unknown};
    Octets value = semiOctets(digits);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

Octets serviceCentreOctets(const std::string& number) {
    // A lone zero length octet means the PDU carries no service-centre address.
    if (number.empty())
        return {0x00};
    Octets address = addressOctets(number);
    // A service-centre address counts octets (type included), not digits.
    Octets out{static_cast<std::uint8_t>(address.size() - 1)};
    out.insert(out.end(), address.begin() + 1, address.end());
    return out;
}

std::uint8_t swappedBcd(int value) {
    // Ones digit in the high nibble: 24 becomes 0x42.
    return static_cast<std::uint8_t>((value % 10) << 4 | (value / 10 % 10));
}

enum class Alphabet { Gsm7, Eight, Ucs2 };

Alphabet alphabetOf(std::uint8_t dcs) {
    // In the groups with bits 7..6 of 00 or 01, bits 3..2 choose the alphabet. Group 0xE0 is UCS2,
    // and in group 0xF0 bit 2 picks 8-bit. Any other value is read as GSM 7-bit.
    if ((dcs & 0xC0) == 0x00 || (dcs & 0xC0) == 0x40) {
        switch ((dcs >> 2) & 0x03) {
        case 1:
            return Alphabet::Eight;
        case 2:
            return Alphabet::Ucs2;
        default:
            return Alphabet::Gsm7;
        }
    }
    if ((dcs & 0xF0) == 0xE0)
        return Alphabet::Ucs2;
    if ((dcs & 0xF0) == 0xF0)
        return dcs & 0x04 ? Alphabet::Eight : Alphabet::Gsm7;
    return Alphabet::Gsm7;
}

} // namespace

std::string senderProblem(const std::string& phone) {
    if (phone.empty())
        return "the sender is empty; give a phone number or a name";
    // The same limits as addressOctets, so a sender passed here is encoded without cutting.
    if (auto digits = dialableDigits(phone)) {
        if (digits->size() > MaxAddressDigits)
            return "the sender \"" + phone + "\" has " + std::to_string(digits->size()) +
                   " digits; a phone number has at most 20";
        return {};
    }
    if (gsmEncodeLossy(utf8Decode(phone)).size() > MaxAddressSeptets)
        return "the sender \"" + phone + "\" is too long; a sender name has at most 11 characters";
    return {};
}

std::string serviceCentreTime(std::time_t when) {
    std::tm t{};
    gmtime_r(&when, &t);
    char text[64];
    // The year keeps two digits; gmtime_r makes every field UTC, matching "+00".
    std::snprintf(text, sizeof text, "%02d/%02d/%02d,%02d:%02d:%02d+00", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::optional<SubmittedMessage> decodeSubmitPdu(std::string_view hex, int tpduLength) {
    auto octets = hexDecode(hex);
    if (!octets || octets->empty())
        return std::nullopt;
    Reader r{*octets};
    // When the octet count equals tpduLength, the PDU starts at the first octet. Otherwise the
    // first octet counts the service-centre octets to skip, so 18 octets with tpduLength 17 skip
    // one zero octet.
    bool prefixed = !(tpduLength >= 0 && octets->size() == static_cast<std::size_t>(tpduLength));
    if (prefixed)
        r.take(r.next());
    std::uint8_t first = r.next();
    // The two low bits give the message type, and 01 is a submit.
    if ((first & 0x03) != 0x01) // not a submit
        return std::nullopt;
    r.next(); // message reference
    SubmittedMessage m;
    m.phone = readAddress(r);
    r.next(); // protocol identifier
    Alphabet alphabet = alphabetOf(r.next());
    // Bits 4..3 give the validity period format: 2 is one relative octet, 1 or 3 are seven octets,
    // 0 is none.
    switch ((first >> 3) & 0x03) {
    case 2:
        r.take(1);
        break;
    case 1:
    case 3:
        r.take(7);
        break;
    default:
        break;
    }
    std::size_t udl = r.next();
    Octets ud = r.rest();
    // This one check covers every short read above.
    if (r.bad)
        return std::nullopt;
    bool header = first & 0x40;
    // With bit 0x40 set, the first user-data octet is the header's length, so the header spans
    // ud[0]+1 octets.
    std::size_t headerOctets = header && !ud.empty() ? ud[0] + 1u : 0;
    if (headerOctets > ud.size())
        return std::nullopt;
    Octets body(ud.begin() + static_cast<std::ptrdiff_t>(headerOctets), ud.end());
    switch (alphabet) {
    case Alphabet::Gsm7: {
        // In 7-bit, udl counts septets, so it needs ceil(udl×7/8) octets.
        if (ud.size() < (udl * 7 + 7) / 8)
            return std::nullopt;
        // Fill bits pad the header to a septet boundary. A 6-octet header is 48 bits, so fill is
        // (7−6)%7 = 1 and skipped is 49/7 = 7 septets, which udl includes.
        int fill = static_cast<int>((7 - headerOctets * 8 % 7) % 7);
        std::size_t skipped = (headerOctets * 8 + static_cast<std::size_t>(fill)) / 7;
        if (skipped > udl)
            return std::nullopt;
        m.text = utf8Encode(gsmDecode(gsmUnpack(body, udl - skipped, fill)));
        break;
    }
    case Alphabet::Ucs2:
        // In UCS2 and 8-bit, udl counts octets, header included; octets past udl are dropped by
        // the resize.
        if (ud.size() < udl || udl < headerOctets)
            return std::nullopt;
        body.resize(udl - headerOctets);
        m.text = utf8Encode(ucs2Decode(body));
        break;
    case Alphabet::Eight: {
        if (ud.size() < udl || udl < headerOctets)
            return std::nullopt;
        body.resize(udl - headerOctets);
        // Each octet becomes the code point of the same value, U+0000 to U+00FF.
        std::u32string latin(body.begin(), body.end());
        m.text = utf8Encode(latin);
        break;
    }
    }
    return m;
}

DeliverPdu encodeDeliverPdu(const std::string& serviceCentre, const std::string& phone,
                            const std::string& text, std::time_t when) {
    Octets pdu = serviceCentreOctets(serviceCentre);
    // Recorded so that tpduLength leaves out the service-centre octets, as a listing reports it.
    std::size_t prefix = pdu.size();
    pdu.push_back(0x04); // deliver, no more messages waiting
    Octets address = addressOctets(phone);
    pdu.insert(pdu.end(), address.begin(), address.end());
    pdu.push_back(0x00); // protocol identifier: plain message

    std::u32string chars = utf8Decode(text);
    bool sevenBit = gsmEncode(chars).has_value();
    // 0x00 reads back as GSM 7-bit and 0x08 as UCS2 in alphabetOf (bits 3..2 = 2).
    pdu.push_back(sevenBit ? 0x00 : 0x08);

    std::tm t{};
    gmtime_r(&when, &t);
    // Year, month, day, hour, minute, second, then a zero time-zone octet, each in swapped BCD.
    for (int v : {t.tm_year % 100, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0})
        pdu.push_back(swappedBcd(v));

    if (sevenBit) {
        std::vector<std::uint8_t> septets;
        for (char32_t ch : chars) {
            auto s = gsmEncode(std::u32string_view(&ch, 1));
            // Whole characters only: a "€" that would take septets 160 and 161 is dropped along
            // with everything after it. The dereference is sound because the whole text already
            // encoded.
            if (septets.size() + s->size() > MaxSeptets)
                break;
            septets.insert(septets.end(), s->begin(), s->end());
        }
        pdu.push_back(static_cast<std::uint8_t>(septets.size()));
        Octets packed = gsmPack(septets);
        pdu.insert(pdu.end(), packed.begin(), packed.end());
    } else {
        Octets units;
        for (char32_t ch : chars) {
            Octets u = ucs2Encode(std::u32string_view(&ch, 1));
            // 140 octets hold 70 UTF-16 units; a character of two units is kept or dropped whole.
            if (units.size() + u.size() > MaxUserData)
                break;
            units.insert(units.end(), u.begin(), u.end());
        }
        pdu.push_back(static_cast<std::uint8_t>(units.size()));
        pdu.insert(pdu.end(), units.begin(), units.end());
    }
    // tpduLength is the PDU's octets minus the service-centre prefix.
    return DeliverPdu{hexEncode(pdu), static_cast<int>(pdu.size() - prefix)};
}

} // namespace modem
