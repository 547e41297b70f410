#pragma once
// String helpers with the platform's conventions: positions count from 1, a count past
// the end is cut, and case rules know the Cyrillic letters of Windows-1251.
#include "platform/rtl/Types.h"

inline Integer Length(const String& S) { return static_cast<Integer>(S.size()); }
inline Integer Length(const WideString& S) { return static_cast<Integer>(S.size()); }

// Count characters from Index (1-based); an Index below 1 counts from 1, past the end gives "".
String Copy(const String& S, Integer Index, Integer Count);
WideString Copy(const WideString& S, Integer Index, Integer Count);
// Position of the first occurrence of Substr (from Offset), 0 when absent or Substr is "".
Integer Pos(const String& Substr, const String& S);
Integer Pos(const WideString& Substr, const WideString& S);
Integer PosEx(const String& Substr, const String& S, Integer Offset = 1);
inline Integer AnsiPos(const String& Substr, const String& S) { return Pos(Substr, S); }
void Delete(String& S, Integer Index, Integer Count);
void Delete(WideString& S, Integer Index, Integer Count);
// Inserts before position Index; past the end appends, below 1 prepends.
void Insert(const String& Source, String& S, Integer Index);
void Insert(const WideString& Source, WideString& S, Integer Index);

// Remove characters with codes up to 32 (blanks and control characters).
String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);
WideString Trim(const WideString& S);
WideString TrimLeft(const WideString& S);
WideString TrimRight(const WideString& S);

// Latin letters only.
String UpperCase(const String& S);
String LowerCase(const String& S);
// Latin and Cyrillic letters of Windows-1251 ("ёжик" -> "ЁЖИК").
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
char AnsiUpperChar(char C);
char AnsiLowerChar(char C);
WideString WideUpperCase(const WideString& S);
char16_t WideCharUpper(char16_t C);  // Latin, Latin-1 and Cyrillic letters
char16_t WideCharLower(char16_t C);
WideString WideLowerCase(const WideString& S);

// Ordinal comparisons, negative/0/positive. CompareText ignores the case of Latin letters.
Integer CompareStr(const String& S1, const String& S2);
Integer CompareText(const String& S1, const String& S2);
bool SameText(const String& S1, const String& S2);
// Byte comparison of at most MaxLen characters of zero-terminated texts.
Integer StrLComp(const char* Str1, const char* Str2, Cardinal MaxLen);
Integer StrLIComp(const char* Str1, const char* Str2, Cardinal MaxLen);

String StringOfChar(char Ch, Integer Count);
// 'it''s' style quoting: doubles every quote inside and adds one at each end.
String QuotedStr(const String& S);
String AnsiQuotedStr(const String& S, char Quote);
// Reads a quoted text at Src (which must start with Quote), undoubling inner quotes;
// Src is left after the closing quote (or at the end). "" when Src does not start with Quote.
String AnsiExtractQuotedStr(const char*& Src, char Quote);
// The text without its quotes when it is quoted, else as it stands.
String AnsiDequotedStr(const String& S, char Quote);

enum TReplaceFlag : Byte { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags);

// Character classes of Windows-1251, as the system classifies them.
BOOL IsCharAlpha(char Ch);
BOOL IsCharAlphaNumeric(char Ch);
BOOL IsCharUpper(char Ch);
BOOL IsCharLower(char Ch);
inline BOOL IsDBCSLeadByte(Byte) { return 0; }  // Windows-1251 is a single-byte code page
