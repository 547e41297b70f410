#pragma once
// Small helpers shared by the containers, files and settings classes of the
// run-time library: case folding and comparison of Windows-1251 text, the file-name
// conversion to UTF-8 at the system call, the number and date texts of settings
// files, and whole-file saving. Internal to platform/rtl; the program uses the
// public conversion routines.
#include <string>

#include "platform/rtl/Types.h"

namespace rtl_private {

// The lower-case form of a Windows-1251 character (Latin, Cyrillic, Ё and the other
// Cyrillic letters of the code page); anything else is returned unchanged.
unsigned char FoldCase(unsigned char c);
String LowerText(const String& s);

// Orders like the platform's locale comparison: letters after digits and
// punctuation, Cyrillic after Latin, Ё right after Е. CompareTextCi ignores case;
// CompareTextCs orders by the case-folded text first and puts lower case first on ties.
int CompareTextCi(const String& a, const String& b);
int CompareTextCs(const String& a, const String& b);
bool SameTextCi(const String& a, const String& b);

// Windows-1251 <-> UTF-8; characters the code page lacks become '?'.
std::string Cp1251ToUtf8(const String& s);
String Utf8ToCp1251(const std::string& s);

// Integer text as the platform reads it: optional blanks before, sign, decimal or
// hexadecimal with "$" or "0x"; false for anything else or out of the 32-bit range.
bool ParseInteger(const String& s, int& value);
// Floating-point text with "," or "." as decimal separator.
bool ParseFloat(const String& s, double& value);
// 15 significant digits, decimal comma, as the Russian number profile writes them.
String FloatText(double value);

// Date and time texts of the Russian profile: "dd.mm.yyyy", "h:nn:ss".
String DateText(TDateTime value);
String TimeText(TDateTime value);
String DateTimeText(TDateTime value);
bool ParseDate(const String& s, TDateTime& value);
bool ParseTime(const String& s, TDateTime& value);
bool ParseDateTime(const String& s, TDateTime& value);

// What a file looked like when last read or written, to notice changes by others.
struct FileStamp {
    bool Exists = false;
    long long MTimeNs = 0, Size = 0, Inode = 0;
    static FileStamp Of(const String& FileName);
    bool operator==(const FileStamp&) const = default;
};

// Reads a whole file; "" when it cannot be read.
String LoadFileText(const String& FileName);
// Replaces a file's contents through a temporary beside it, so a failure never
// leaves half a file; false when the file could not be written.
bool SaveFileText(const String& FileName, const String& Text);

}  // namespace rtl_private
