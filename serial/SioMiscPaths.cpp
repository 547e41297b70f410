// Number and path routines of the serial library's shared unit.
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TextFiles.h"
#include "serial/SioMisc.h"

namespace {
bool IsPathDelimiter(char C) { return C == ':' || C == '\\'; }

String TextOf(const char* S) { return S != nullptr ? String(S) : String(); }

// Index of the last path delimiter, or npos.
size_t LastDelimiter(const String& S) {
    for (size_t i = S.size(); i-- > 0;)
        if (IsPathDelimiter(S[i])) return i;
    return String::npos;
}

// Index of the dot that starts the name's extension, or npos when it has none: the last
// dot after the last delimiter.
size_t ExtensionDot(const String& S) {
    size_t dot = S.rfind('.');
    if (dot == String::npos) return dot;
    size_t delim = LastDelimiter(S);
    if (delim != String::npos && delim > dot) return String::npos;
    return dot;
}
}  // namespace

String Long2StrZ(LongInt L) { return IntToStr(L); }

bool Str2LongZ(const char* S, LongInt& L) {
    String text = TextOf(S);
    if (text.empty()) return false;
    Integer value = 0, code = 0;
    Val(text, value, code);
    if (code != 0) return false;
    L = value;
    return true;
}

String StrStCopy(const char* S, Cardinal Pos, Cardinal Count) {
    String text = TextOf(S);
    if (Pos >= text.size()) return String();
    return text.substr(Pos, Count);
}

String JustPathnameZ(const char* PathName) {
    String path = TextOf(PathName);
    size_t i = LastDelimiter(path);
    if (i == String::npos) return String();
    if (i == 0) return path.substr(0, 1);
    // A backslash that closes a drive ("D:\") stays; any other backslash is left out.
    if (path[i] == '\\' && path[i - 1] != ':') return path.substr(0, i);
    return path.substr(0, i + 1);
}

String JustFilenameZ(const char* PathName) {
    String path = TextOf(PathName);
    size_t i = LastDelimiter(path);
    size_t from = i == String::npos ? 0 : i + 1;
    return path.substr(from, 255);
}

String JustExtensionZ(const char* Name) {
    String name = TextOf(Name);
    size_t dot = ExtensionDot(name);
    if (dot == String::npos) return String();
    return name.substr(dot + 1, 3);
}

String AddBackSlashZ(const char* DirName) {
    String dir = TextOf(DirName);
    if (dir.empty() || IsPathDelimiter(dir.back())) return dir;
    return dir + '\\';
}

String AddBackSlash(const String& DirName) {
    if (DirName.size() >= 2 && DirName.back() == '"') {
        String inner = DirName.substr(0, DirName.size() - 1);
        if (IsPathDelimiter(inner.back())) return DirName;
        return inner + "\\\"";
    }
    return AddBackSlashZ(DirName.c_str());
}

bool ExistFileZ(const char* FName) { return FName != nullptr && *FName != '\0' && FileExists(FName); }

void AssignFile(TextFile& F, const char* FileName) { F.Assign(TextOf(FileName)); }
void Assign(TextFile& F, const char* FileName) { F.Assign(TextOf(FileName)); }
void Assign(TextFile& F, const String& FileName) { F.Assign(FileName); }

String ForceExtensionZ(const char* Name, const char* Ext) {
    String name = TextOf(Name);
    size_t dot = ExtensionDot(name);
    if (dot != String::npos) name.erase(dot);
    return name + '.' + TextOf(Ext);
}

String DefaultExtensionZ(const char* Name, const char* Ext) {
    String name = TextOf(Name);
    if (ExtensionDot(name) != String::npos) return name;
    return name + '.' + TextOf(Ext);
}

String JustName(const String& PathName) {
    String name = JustFilenameZ(PathName.c_str());
    size_t dot = name.find('.');
    if (dot != String::npos) name.erase(dot);
    return name;
}

// The system this program is told it runs on: the NT family, version 5.1.
bool IsWinNT() { return true; }
bool IsWin2000() { return false; }
