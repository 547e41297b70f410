#pragma once
// Text of the office documents' XML parts: UTF-16 text written as escaped UTF-8 and read
// back. Characters XML cannot carry (most control characters, lone surrogates) are
// written in the packages' own "_xHHHH_" form when Escapes is set, and dropped
// otherwise; a carriage return is written as a character reference, so that it survives
// the reader's line-end handling.
#include <string>
#include <string_view>

#include "platform/rtl/Types.h"

std::string XmlText(std::u16string_view Text, bool Escapes);
// UTF-8 text from the XML reader as UTF-16, with "_xHHHH_" forms decoded when Escapes is set.
WideString TextFromXml(std::string_view Utf8, bool Escapes);
// A name or value of plain ASCII (element content or attribute value), escaped.
std::string XmlAscii(std::string_view Text);
