#pragma once
// The locale's ordering of texts, as sorting by name shows it: punctuation, then digits,
// then Latin, then Cyrillic letters in alphabet order (ё after е); letters compare
// without case first, and only equal texts are ordered by case (lower before upper).
#include "platform/rtl/Types.h"

Integer AnsiCompareStr(const String& S1, const String& S2);   // negative, 0 or positive
Integer AnsiCompareText(const String& S1, const String& S2);  // ignores case
bool AnsiSameStr(const String& S1, const String& S2);
bool AnsiSameText(const String& S1, const String& S2);

using LCID = DWORD;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// The same ordering over UTF-16 texts; a count of -1 means "up to the zero". Answers one
// of the CSTR_ values, or 0 for a missing text.
int CompareStringW(LCID Locale, DWORD CmpFlags, const char16_t* String1, int Count1, const char16_t* String2,
                   int Count2);
