// The SMS text codecs and the submit PDU decoder on arbitrary bytes: nothing crashes, and what a
// codec decodes encodes back to the same text where the coding defines one.
#include "gsmText.h"
#include "smsPdu.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace modem;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> octets(data, data + size);
    std::string bytes(reinterpret_cast<const char*>(data), size);

    // UTF-8: decoding yields code points that encode and decode to themselves.
    std::u32string text = utf8Decode(bytes);
    check(utf8Decode(utf8Encode(text)) == text);
    if (text.find(U'\uFFFD') == std::u32string::npos)
        check(utf8Encode(text) == bytes); // valid UTF-8 has one form: none is read as another

    // GSM septets: what is decoded is in the alphabet and reads the same after a round.
    std::u32string gsm = gsmDecode(octets);
    auto septets = gsmEncode(gsm);
    check(septets.has_value());
    check(gsmDecode(*septets) == gsm);
    for (auto s : *septets)
        check(s < 0x80);
    // Packing keeps every septet.
    check(gsmUnpack(gsmPack(*septets), septets->size()) == *septets);

    // UCS2: decoded text encodes back to the octets, except for lone surrogates (replaced).
    std::u32string ucs2 = ucs2Decode(octets);
    check(ucs2Decode(ucs2Encode(ucs2)) == ucs2);
    if (ucs2.find(U'\uFFFD') == std::u32string::npos && size % 2 == 0)
        check(ucs2Encode(ucs2) == octets);

    // Hex of the octets decodes to them.
    check(hexDecode(hexEncode(octets)) == octets);

    // A submit PDU: the first byte is the announced length (or none), the rest the PDU.
    if (size > 0) {
        int length = data[0] == 0xFF ? -1 : data[0];
        auto m = decodeSubmitPdu(hexEncode(std::vector<std::uint8_t>(data + 1, data + size)), length);
        if (m) {
            // The text it gives is clean UTF-8, and a sender of it can be listed.
            check(utf8Encode(utf8Decode(m->text)) == m->text);
            auto pdu = encodeDeliverPdu("+420999000000", m->phone.empty() ? "1" : m->phone, m->text, 0);
            check(hexDecode(pdu.hex).has_value());
        }
    }
    return 0;
}
