/*
 * Joins and splits delimited text, pads and trims strings, adjusts path endings and moves text
 * between strings, streams and string lists. Reading and replacing a coded field both go through
 * FindField, so they agree on where a field lies and when it is missing. The padding and fill
 * routines check lengths before converting them to unsigned sizes, and the stream and list
 * routines accept a null object and then do nothing.
 */
#include "controls/base/ZEVStrings.h"

#include <algorithm>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

namespace {

// Where field Field of S starts (0-based) and how long it is; Found tells how many
// delimiters lie before it when S has fewer than Field.
struct TFieldSpan {
    size_t Start = 0;
    size_t Length = 0;
    Integer Found = 0;
};

// Skips one delimiter per field, then measures up to the next delimiter or the end. In "a,b,c"
// field 1 gives Start 2 and Length 1; field 5 stops at the end with Found 2. Field must not be
// negative.
TFieldSpan FindField(const String& S, char Delimiter, Integer Field) {
    TFieldSpan span;
    size_t pos = 0;
    while (span.Found < Field && pos < S.size()) {
        if (S[pos] == Delimiter) ++span.Found;
        ++pos;
    }
    span.Start = pos;
    size_t end = S.find(Delimiter, pos);
    span.Length = (end == String::npos ? S.size() : end) - pos;
    return span;
}

bool IsPathDelimiter(char C) { return C == '\\' || C == '/'; }

} // namespace

// ---- coded strings ----

String ZEVCodeString(const std::vector<String>& Values, char Delimiter) {
    String result;
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i > 0) result += Delimiter;
        result += Values[i];
    }
    return result;
}

String ZEVCodeInt(const std::vector<Integer>& Values, char Delimiter) {
    std::vector<String> texts;
    texts.reserve(Values.size());
    for (Integer v : Values) texts.push_back(IntToStr(v));
    return ZEVCodeString(texts, Delimiter);
}

Integer ZEVGetCodedCount(const String& S, char Delimiter) {
    // Without this the empty string would count as one field. A trailing delimiter does open a
    // field: "a," has two.
    if (S.empty()) return 0;
    return ZEVCount(S, Delimiter) + 1;
}

String ZEVGetCodedString(const String& S, char Delimiter, Integer Field) {
    if (Field < 0) return String();
    TFieldSpan span = FindField(S, Delimiter, Field);
    // Found below Field means the text ran out first. An existing but empty field also gives "",
    // so callers cannot tell the two apart.
    if (span.Found < Field) return String();
    return S.substr(span.Start, span.Length);
}

Integer ZEVGetCodedInt(const String& S, char Delimiter, Integer Field) {
    String field = ZEVGetCodedString(S, Delimiter, Field);
    // A missing field arrives here as "" too, so it also gives -1, the same result as a stored
    // "-1".
    if (field.empty()) return -1;
    return StrToInt(field);
}

void ZEVSetCodedString(String& S, const String& Value, char Delimiter, Integer Field) {
    // No caller asks for a negative field; taking it as field 0 keeps the string whole.
    Field = std::max(Field, 0);
    TFieldSpan span = FindField(S, Delimiter, Field);
    if (span.Found < Field) {
        // Adds just the delimiters still lacking: setting field 4 of "a,b" to "x" finds one,
        // appends three and yields "a,b,,,x".
        S.append(static_cast<size_t>(Field - span.Found), Delimiter);
        span.Start = S.size();
        span.Length = 0;
    }
    S.replace(span.Start, span.Length, Value);
}

// ---- padding, counting, trimming ----

String ZEVAddCharL(const String& S, Integer Len, char Ch) {
    // Longer text is returned uncut. The test also keeps the subtraction below from going
    // negative, which would turn into a huge unsigned size. "7" padded to 3 with '0' gives "007".
    if (Length(S) >= Len) return S;
    return String(static_cast<size_t>(Len - Length(S)), Ch) + S;
}

String ZEVAddCharR(const String& S, Integer Len, char Ch) {
    if (Length(S) >= Len) return S;
    return S + String(static_cast<size_t>(Len - Length(S)), Ch);
}

String ZEVAddSpaceL(const String& S, Integer Len) { return ZEVAddCharL(S, Len, ' '); }
String ZEVAddSpaceR(const String& S, Integer Len) { return ZEVAddCharR(S, Len, ' '); }
String ZEVAddZeroL(const String& S, Integer Len) { return ZEVAddCharL(S, Len, '0'); }
String ZEVAddZeroR(const String& S, Integer Len) { return ZEVAddCharR(S, Len, '0'); }

String ZEVFillString(Integer Count, char Ch) { return Count > 0 ? String(static_cast<size_t>(Count), Ch) : String(); }

String ZEVSpace(Integer Count) { return ZEVFillString(Count, ' '); }

Integer ZEVCount(const String& S, char Ch) { return static_cast<Integer>(std::count(S.begin(), S.end(), Ch)); }

Integer ZEVBackPos(char Ch, const String& S) {
    size_t pos = S.rfind(Ch);
    return pos == String::npos ? 0 : static_cast<Integer>(pos) + 1;
}

bool ZEVEmpty(const String& S) { return S.find_first_not_of(' ') == String::npos; }

String ZEVTrimL(const String& S) { return TrimLeft(S); }
String ZEVTrimR(const String& S) { return TrimRight(S); }
String ZEVTrim(const String& S) { return Trim(S); }

String ZEVGetFirstString(const String& S, char Delimiter) {
    size_t pos = S.find(Delimiter);
    return pos == String::npos ? S : S.substr(0, pos);
}

String ZEVGetLastString(const String& S, char Delimiter) {
    size_t pos = S.find(Delimiter);
    return pos == String::npos ? S : S.substr(pos + 1);
}

String ZEVGetSecondString(const String& S, char Delimiter) {
    size_t pos = S.find(Delimiter);
    return pos == String::npos ? S : S.substr(pos + 1, 255);
}

String ZEVReplaceChar(const String& S, char OldChar, char NewChar) {
    String result = S;
    std::replace(result.begin(), result.end(), OldChar, NewChar);
    return result;
}

// ---- path delimiters ----

String ZEVSlashAdd(const String& Path) {
    // The emptiness test must come first, because back() on an empty string is undefined.
    if (ZEVEmpty(Path) || !IsPathDelimiter(Path.back())) return Path + '\\';
    return Path;
}

String ZEVSlashRemove(const String& Path) {
    if (ZEVEmpty(Path) || !IsPathDelimiter(Path.back())) return Path;
    return Path.substr(0, Path.size() - 1);
}

String ZEVAddSlash(const String& Path) {
    if (Path.empty() || IsPathDelimiter(Path.back())) return Path;
    return Path + '\\';
}

// ---- platform conveniences ----

Integer ZEVScanToNumber(const String& S) {
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] >= '0' && S[i] <= '9') return static_cast<Integer>(i) + 1;
        if (IsDBCSLeadByte(static_cast<Byte>(S[i]))) ++i;  // its trail byte is no digit
    }
    return 0;
}

String ZEVUpperCase(const String& S) { return AnsiUpperCase(S); }
String ZEVLowerCase(const String& S) { return AnsiLowerCase(S); }
String ZEVCopy(const String& S, Integer Index, Integer Count) { return Copy(S, Index, Count); }
void ZEVInsert(const String& Text, String& S, Integer Index) { Insert(Text, S, Index); }

// The pointer leads into S itself, so it is valid only while S lives and stays unchanged.
const char* int_Ref(const String& S) { return S.empty() ? nullptr : S.c_str(); }
const char16_t* int_RefW(const WideString& S) { return S.empty() ? nullptr : S.c_str(); }
const char* int_Ref(Integer) { return nullptr; }

void ZEVStringToStream(const String& S, TStream* Stream) {
    if (Stream != nullptr && !S.empty()) Stream->WriteBuffer(S.data(), static_cast<Int64>(S.size()));
}

String ZEVStreamToString(TStream* Stream, Integer Count) {
    if (Stream == nullptr || Count <= 0) return String();
    String result(static_cast<size_t>(Count), '\0');
    int got = Stream->Read(result.data(), Count);
    // Cuts off the unread rest of the buffer; a negative count from Read gives an empty string.
    result.resize(static_cast<size_t>(std::max(got, 0)));
    return result;
}

bool RemoveEmptyLines(TStrings* List) {
    if (List == nullptr) return false;
    List->BeginUpdate();
    {
        // Ends the update even when a deletion throws, so the list is not left in its updating
        // state.
        TScopeExit endUpdate([&] { List->EndUpdate(); });
        // Runs backwards because a deletion moves the later lines down; going forwards would skip
        // the line after each deleted one.
        for (int i = List->Count() - 1; i >= 0; --i)
            if (Trim(List->Strings(i)).empty()) List->Delete(i);
    }
    return true;
}

void ZEVParseToStrList(const String& S, char Delimiter, TStrings* List) {
    // An empty S returns before Clear, so the list keeps its old lines.
    if (List == nullptr || S.empty()) return;
    List->Clear();
    size_t start = 0;
    for (size_t pos = S.find(Delimiter); pos != String::npos; pos = S.find(Delimiter, start)) {
        List->Add(S.substr(start, pos - start));
        start = pos + 1;
    }
    // A delimiter at the very end leaves start at S.size(), so "a,,b," gives "a", "" and "b".
    if (start < S.size()) List->Add(S.substr(start));
}

void ZEVGetDivider(TStringList* List, Integer Number) {
    if (List == nullptr) return;
    List->Clear();
    // The list must be sorted while it is filled, since duplicates are ignored only in a sorted
    // list.
    List->SetSorted(true);
    List->SetDuplicates(dupIgnore);
    // Six-character right-aligned texts sort numerically in a sorted list.
    for (Integer i = 1; Number >= 2 && i <= Number / 2; ++i) {
        // Each hit yields a pair of divisors: for 12, i = 2 adds 2 and 6. A square's root would
        // come twice, which dupIgnore absorbs.
        if (Number % i == 0) {
            List->Add(Format("%6d", i));
            List->Add(Format("%6d", Number / i));
        }
        // Past the square root the pairs only repeat, so 12 stops at i = 4 after 4 and 3 have been
        // ignored.
        if (i >= Number / i) break;
    }
    // Sorting goes off before the padding is removed: a sorted list refuses replacement by index,
    // and "12" would sort before "2".
    List->SetSorted(false);
    for (int i = 0; i < List->Count(); ++i) List->SetStrings(i, TrimLeft(List->Strings(i)));
}
