#pragma once
// Numbers in any base from 2 to 36 (digits 0-9 then A-Z), their texts, and the
// conversion of a standard edit mask into the library's mask characters.
#include "platform/rtl/Types.h"

inline constexpr char ZEVBaseDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// X to the power N (N >= 0).
Extended ZEVIntPower(Extended X, Integer N);
// Base 10 raises for a text StrToInt64 cannot read; other bases count a foreign
// character as 0.
Int64 ZEVGetDecimalValue(Integer Base, const String& S);
Extended ZEVGetDecimalFloatValue(Integer Base, const String& S);
String ZEVGetBaseString(Integer Base, Int64 N);
// Format 0 general, 2 fixed, 3 with thousand separators, 4 currency.
void ZEVFloatToStrF(Integer Format, Integer Base, Integer Decimals, String& S, Extended Value);
String ZEVClearTS(const String& S);
String convertStdMask2ZEVMask(const String& Mask);
// Whether C (upper case) is a digit of Base.
bool ZEVIsBaseDigit(Integer Base, char C);
