#pragma once
// IPv4 address texts. A dotted text is four decimal numbers 0-255, leading zeros
// allowed ("192.168.000.254" and "127.000.000.010" are 192.168.0.254 and 127.0.0.10),
// everywhere the layer reads one, so zero-padded texts mean the same host to every call.
#include <cstdint>

#include "platform/rtl/Types.h"

// Address in host byte order; false when the text is not four such numbers.
bool ParseDottedIPv4(const String& Text, std::uint32_t& Address);
String FormatDottedIPv4(std::uint32_t Address);
