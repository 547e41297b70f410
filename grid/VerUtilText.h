#pragma once
// Text routines the grid uses on cell text: searching and counting, telling numbers,
// markup, formulas and wide text apart, the line-break and quoting conversions of the
// exchange formats, wide text kept in 8-bit cells, number and date notation, and the
// matcher behind filtering and finding. Every routine is stateless; positions count
// from 1; the locale's separators and short date format are read at each call.
// The sources are split by topic: VerUtilText.cpp (searching, classification, quoting,
// code pages), VerUtilNumbers.cpp (numbers, dates, names), VerUtilMatch.cpp (matching).
#include <bitset>

#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"

class TStrings;
struct TGridRect;

// What a cell text holds, as TextType tells it; ttURL is never produced by TextType.
enum TTextType : int { ttText, ttHTML, ttRTF, ttFormula, ttURL, ttUnicode };
// What kind of number a text is, as IsType tells it (only the first three).
enum TAutoType : int { atNumeric, atFloat, atString, atDate, atTime };
// A set of 8-bit characters, indexed by the character's byte value.
using TCharSet = std::bitset<256>;

// ---- searching, counting and small routines ----
// Position of Substr in S (case-sensitive), 0 when absent; also stored in Res.
Integer VarPos(const String& Substr, const String& S, Integer& Res);
Integer CharPos(char Ch, const String& S);
// As CharPos; Res is written only when found.
Integer VarCharPos(char Ch, const String& S, Integer& Res);
// As VarCharPos, comparing the upper case of each character of S (a to z only) with Ch,
// which the caller passes in upper case.
Integer VarCharPosNC(char Ch, const String& S, Integer& Res);
// Position of Substr (given in upper case) in S upper-cased.
Integer FIPos(const String& Substr, const String& S);
// The first character of S that is in Set; byte 0 when none is.
char FirstChar(const TCharSet& Set, const String& S);
// The position of an unpaired Ch (a doubled one counts as escaped); a text ending in Ch
// gives its last position. 0 when none; Res gets the answer too.
Integer SinglePos(char Ch, const String& S, Integer& Res);
// How often SinglePos finds Ch when the text is cut after each found position.
Integer NumSingleChar(char Ch, const String& S);
Integer NumChar(char Ch, const String& S);
Integer NumCharInStr(char Ch, const String& S);
// The text before Separator, which is taken from S together with everything up to and
// including the separator's first character; empty (S unchanged) without a separator.
String GetToken(String& S, const String& Separator);
// Position of Substr in S in wide characters; 0 when Substr is empty, longer or absent.
Integer StrPosWide(const WideString& Substr, const WideString& S);
Integer Max(Integer A, Integer B);
Integer Min(Integer A, Integer B);
// A limit of 0 or less is no limit; equal limits leave the value alone.
Integer CheckLimits(Integer Value, Integer Minimum, Integer Maximum);
bool IsInGridRect(const TGridRect& Rect, Integer ACol, Integer ARow);
String StringListToText(TStrings* List);
void StringToPassword(String& S, char PasswordChar);
// "R2C3" (any case) gives the point (3, 2); False, and Cell unchanged, otherwise.
bool NameToCell(const String& Name, TPoint& Cell);
// "[Left:Top][Right:Bottom]".
String RectString(const TRect& R);

// ---- classification ----
TTextType TextType(const String& S, bool MarkupEnabled);
TAutoType IsType(const String& S);
bool IsURL(const String& S);
void StripURLProtocol(String& S);
bool IsDateStr(const String& S);

// ---- numbers, dates and names ----
// A number text with "." as decimal point and no thousands separators: a parenthesised
// or "-"-led text is negative, leading signs and currency marks go, the copy ends at the
// first character that belongs to no number.
String RemoveSeps(const String& S);
String FixDecimalSeparator(const String& S);
// Short dates with "/", "." or "-": month, day, year (US) or day, month, year (EU). A
// one- or two-digit year gets its century (above 25: 1900s, else 2000s); longer years
// stand as written. Text that is no date, an impossible date included, gives 0.
TDateTime StrToShortdateUS(const String& S);
TDateTime StrToShortDateEU(const String& S);
// The date moved by whole years, months or days when only one of them is given, else by
// Step. Months past December carry into the next year once; a date that does not exist
// (31 April, 29 February of a common year, a month still past December) gives 0.
TDateTime GetNextDate(TDateTime D, Word Years, Word Months, Word Days, TDateTime Step);
// Mixed case for names: "mcdonald" -> "McDonald", "henry iii" -> "Henry III".
String ShiftCase(const String& S);

// ---- quoting and line breaks of the exchange formats ----
String CSVQuotes(const String& S);
String DoubleToSingleChar(char Ch, const String& S);
void LineFeedsToCSV(String& S);
void LineFeedsToCSVNQ(String& S);
void CSVToLineFeeds(String& S);
void LineFeedsToJava(String& S);
void JavaToLineFeeds(String& S);
String LfToFile(const String& S);
String FileToLf(const String& S, bool MultiLine);
String GetNextLine(String& S, bool MultiLine);
Integer LinesInText(const String& S, bool MultiLine);
String LFToCLF(const String& S);
String CLFToLF(const String& S);
String CRToLF(const String& S);
String LineFeedsToXLS(const String& S);
String HTMLLineBreaks(const String& S);

// ---- code pages, wide text and colours ----
void StringToOem(String& S);
void OemToString(String& S);
// Wide text kept in an 8-bit cell: the marker "|\" and then two bytes per wide
// character, high byte first. Such text holds zero bytes; it is handled by length.
String EncodeWideStr(const WideString& Value);
// Text in the wide form back to wide text (an odd last byte is ignored); any other text
// through the platform's 8-bit to wide conversion.
WideString DecodeWideStr(const String& Value);
// Six upper-case hexadecimal digits, red first, of the colour's raw value.
String HTMLColor(TColor Color);

// ---- matching (filtering and finding) ----
// Parts joined by "&" (and) or ";", "^", "|" (or), combined strictly from left to right.
bool MatchStrEx(const String& Expression, const String& S, bool CaseSensitive);
// Matches, on both texts upper-cased unless CaseSensitive.
bool MatchStr(const String& Mask, const String& S, bool CaseSensitive);
// Comparisons (">", ">=", "<", "<=" against numbers, dates or text) and wildcards ("?",
// "*", "!" to invert, "\" to quote). Both texts end at their first zero byte.
bool Matches(const String& Mask, const String& S);
