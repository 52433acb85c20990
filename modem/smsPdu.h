// SMS protocol data units as standard SMS software writes them to a modem in PDU mode: the
// submit PDU a tool sends (decoded into recipient and text) and the deliver PDU a modem lists
// for a message on its SIM (encoded from sender and text).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace modem {

struct SubmittedMessage {
    std::string phone; // "+" and digits for an international number
    std::string text;  // UTF-8
};

// The message in a submit PDU given as hex. `tpduLength` is the length the tool announced with
// the send command (octets after the service-centre address): it tells whether the PDU starts
// with a service-centre address; a negative value means a prefix is there, as most tools send.
// nullopt when the PDU is malformed.
std::optional<SubmittedMessage> decodeSubmitPdu(std::string_view hex, int tpduLength);

struct DeliverPdu {
    std::string hex;    // service-centre address included
    int tpduLength = 0; // octets after the service-centre address, as listed
};

// Why a message from `phone` cannot be listed, or empty when it can: an address holds at most
// 20 digits (with an optional "+"), or 11 characters of the 7-bit alphabet for a name.
std::string senderProblem(const std::string& phone);

// The service-centre time stamp of text mode, "yy/MM/dd,hh:mm:ss+00" (UTC).
std::string serviceCentreTime(std::time_t when);

// A deliver PDU of a message from `phone` with `text`, stamped `when` (UTC). The text goes in the
// 7-bit alphabet when every character is in it, else in UCS2; what does not fit one message is
// cut at a character boundary. A sender longer than an address holds is cut to fit.
DeliverPdu encodeDeliverPdu(const std::string& serviceCentre, const std::string& phone,
                            const std::string& text, std::time_t when);

} // namespace modem
