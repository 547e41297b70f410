#pragma once
// The control library's routines on byte strings: coded strings (fields joined by one
// delimiter character, numbered from 0, no escaping), padding and trimming, keyed
// scrambling and a 6-bit text form for the settings component's encoded values, text
// forms of fonts, points and rectangles, splitting into string lists, and colour lists
// kept in settings files. None keeps state; positions count from 1.
#include <vector>

#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"

class TFont;
class TObject;
class TStream;
class TStringList;
class TStrings;

// The delimiter of the text forms of fonts, points and rectangles.
inline constexpr char IDS_DEFAULTDELIMITER = ',';

// ---- coded strings ----
// The elements joined with one delimiter between neighbours ("" for none).
String ZEVCodeString(const std::vector<String>& Values, char Delimiter);
String ZEVCodeInt(const std::vector<Integer>& Values, char Delimiter);
// Delimiters plus one; 0 for the empty string.
Integer ZEVGetCodedCount(const String& S, char Delimiter);
// Field Field of S; "" for a field that does not exist.
String ZEVGetCodedString(const String& S, char Delimiter, Integer Field);
// The field as a strict integer (EConvertError for a non-number); -1 when it is empty.
Integer ZEVGetCodedInt(const String& S, char Delimiter, Integer Field);
// Replaces field Field of S by Value, adding delimiters when S has too few fields.
void ZEVSetCodedString(String& S, const String& Value, char Delimiter, Integer Field);

// ---- padding, counting, trimming ----
String ZEVAddCharL(const String& S, Integer Len, char Ch);
String ZEVAddCharR(const String& S, Integer Len, char Ch);
String ZEVAddSpaceL(const String& S, Integer Len);
String ZEVAddSpaceR(const String& S, Integer Len);
String ZEVAddZeroL(const String& S, Integer Len);
String ZEVAddZeroR(const String& S, Integer Len);
String ZEVFillString(Integer Count, char Ch);
String ZEVSpace(Integer Count);
Integer ZEVCount(const String& S, char Ch);
// The position of the last Ch in S; 0 when there is none.
Integer ZEVBackPos(char Ch, const String& S);
// True for "" and for blanks only (tabs count as content).
bool ZEVEmpty(const String& S);
String ZEVTrimL(const String& S);
String ZEVTrimR(const String& S);
String ZEVTrim(const String& S);
// The text before the first delimiter; all of S without one.
String ZEVGetFirstString(const String& S, char Delimiter);
// Everything after the first delimiter; all of S without one.
String ZEVGetLastString(const String& S, char Delimiter);
// At most 255 characters after the first delimiter; all of S without one.
String ZEVGetSecondString(const String& S, char Delimiter);
String ZEVReplaceChar(const String& S, char OldChar, char NewChar);

// ---- path delimiters ----
// A folder delimiter ends a path when its last character is "\" or, as this system's
// folders are written, "/"; the one added is "\", which the file calls read as "/".
// Adds "\" unless the path already ends in a delimiter; "" and blanks get one too.
String ZEVSlashAdd(const String& Path);
// Drops a trailing delimiter unless the path is empty or blank.
String ZEVSlashRemove(const String& Path);
// Adds "\" unless the path ends in a delimiter; "" stays "".
String ZEVAddSlash(const String& Path);

// ---- platform conveniences ----
// The position of the first decimal digit; 0 when there is none.
Integer ZEVScanToNumber(const String& S);
String ZEVUpperCase(const String& S);
String ZEVLowerCase(const String& S);
String ZEVCopy(const String& S, Integer Index, Integer Count);
void ZEVInsert(const String& Text, String& S, Integer Index);
// The characters for a system call, or null for the empty string.
const char* int_Ref(const String& S);
const char16_t* int_RefW(const WideString& S);
// An integer has no text to hand over: null.
const char* int_Ref(Integer Value);
// The bytes of S at the stream's position (no length, no terminator).
void ZEVStringToStream(const String& S, TStream* Stream);
// Count bytes from the stream's position; fewer when the stream ends first.
String ZEVStreamToString(TStream* Stream, Integer Count);
// Deletes the lines that are empty after trimming; false for a missing list.
bool RemoveEmptyLines(TStrings* List);
// Splits S at each delimiter into List (empty parts kept, an empty last part dropped);
// nothing happens for a missing list or an empty S.
void ZEVParseToStrList(const String& S, char Delimiter, TStrings* List);
// The divisors of Number in ascending order; none below 2.
void ZEVGetDivider(TStringList* List, Integer Number);

// ---- scrambling and the 6-bit text form ----
// Only the low 16 bits of the key count.
String ZEVEncode(const String& S, DWORD Key);
String ZEVDecode(const String& S, DWORD Key);
// "<length>:" and four characters "0".."o" per three bytes.
String ZEVEncode64(const String& S);
// Raises EConvertError for a text without a valid length.
String ZEVDecode64(const String& S);

// ---- text forms of points, rectangles and fonts ----
String ZEVPointToString(const TPoint& P);
String ZEVRectToString(const TRect& R);
// Name, size, colour, then "0"/"1" for bold, italic, underline and strike-out.
String ZEVFontToString(TFont* Font);
// (0, 0) unless the text holds a comma with something after it.
TPoint ZEVStringToPoint(const String& S);
// (0, 0, 0, 0) unless the text has exactly four parts.
TRect ZEVStringToRect(const String& S);
// Applies a seven-part text to the font; any other text leaves it as it is.
void ZEVStringToFont(const String& S, TFont* Font);

// ---- colour lists of settings files (name=value lines of one section) ----
// Both act only on a TIniFile or a TRegIniFile.
void ZEVLoadCustomColorList(TObject* IniFile, const String& Section, TStrings* List);
void ZEVSaveCustomColorList(TObject* IniFile, const String& Section, TStrings* List);
void ZEVLoadCustomColorFromIniFile(const String& FileName, const String& Section, TStrings* List);
void ZEVSaveCustomColorToIniFile(const String& FileName, const String& Section, TStrings* List);
