#pragma once

// Whether a GPRS node's address can be connected to at all: an IPv4 or IPv6 address or a host name.

#include <QString>

bool isHostAddressOrName(const QString& text);
