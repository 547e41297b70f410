#pragma once
// Text routines the grid uses on cell text.
#include "platform/rtl/Types.h"

// Wide text kept in an 8-bit cell: the marker "|\" and then two bytes per wide
// character, high byte first. Such text holds zero bytes; it is handled by length.
String EncodeWideStr(const WideString& Value);
// Text in the wide form back to wide text (an odd last byte is ignored); any other text
// through the platform's 8-bit to wide conversion.
WideString DecodeWideStr(const String& Value);
