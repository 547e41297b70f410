#pragma once
// Conversions between the program's Windows-1251 text, UTF-16, UTF-8 (the system's
// file names and the locale's texts) and the DOS code page 866 (OEM text).
#include "platform/rtl/Types.h"

// One Windows-1251 byte as a UTF-16 code unit.
char16_t AnsiCharToWide(char c);
// One UTF-16 code unit as Windows-1251; '?' when the code page has no such character.
char WideCharToAnsi(char16_t w);

WideString AnsiToWide(const String& s);
String WideToAnsi(const WideString& w);           // unmappable characters become '?'
std::string AnsiToUtf8(const String& s);
String Utf8ToAnsi(const std::string& utf8);       // unmappable or malformed become '?'
std::string WideToUtf8(const WideString& w);
// Appends one Unicode character as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
WideString Utf8ToWide(const std::string& utf8);   // malformed sequences become U+FFFD

// Windows-1251 <-> code page 866, byte by byte; characters 866 lacks become '?'.
String AnsiToOem(const String& s);
String OemToAnsi(const String& s);

// The platform's calls, on zero-terminated buffers (source and destination may be the same).
BOOL CharToOem(const char* Src, char* Dst);
BOOL OemToChar(const char* Src, char* Dst);
BOOL CharToOemBuff(const char* Src, char* Dst, DWORD Length);
BOOL OemToCharBuff(const char* Src, char* Dst, DWORD Length);
