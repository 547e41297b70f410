// Wide string lists: entries, objects, the text and comma-text forms, names and values,
// assignment to and from narrow lists, and storing in forms.
#include "grid/editors/RuzUniStrings.h"

#include <cstring>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/sys/LocaleInfo.h"

// ---- the narrow view ----

int TAnsiStringsForWideStrings::Count() const { return FWide->GetCount(); }
// This view stores no strings: each call converts and goes to the wide list, so a change made
// through either is seen in both.
String TAnsiStringsForWideStrings::Get(int Index) const { return WideToAnsi(FWide->Get(Index)); }
void TAnsiStringsForWideStrings::Insert(int Index, const String& S) { FWide->Insert(Index, AnsiToWide(S)); }
void TAnsiStringsForWideStrings::Delete(int Index) { FWide->Delete(Index); }
void TAnsiStringsForWideStrings::Clear() { FWide->Clear(); }

// ---- helpers ----

int CompareWideTextNT(const WideString& S1, const WideString& S2, LCID Locale) {
    // CompareStringW answers 1, 2 or 3, and taking 2 off gives -1, 0 or 1. A failed call answers 0
    // and so gives -2, which the searches here read as not equal. The lengths are passed, so a
    // zero inside a string does not end the comparison.
    return CompareStringW(Locale, NORM_IGNORECASE, S1.c_str(), static_cast<int>(S1.size()), S2.c_str(),
                          static_cast<int>(S2.size())) -
           2;
}

// The system gives the page as decimal text, so "1252" becomes 1252. A failed call, or the page
// "0" of a locale without a narrow code page, falls back to 1251.
unsigned LocaleCodePage(LCID Locale) {
    char Data[16] = {};
    if (GetLocaleInfo(Locale, LOCALE_IDEFAULTANSICODEPAGE, Data, sizeof Data) > 0) {
        Integer Page = 0;
        if (TryStrToInt(Data, Page) && Page > 0) return static_cast<unsigned>(Page);
    }
    return 1251;
}

int CompareWideTextAnsi(const WideString& S1, const WideString& S2, LCID Locale) {
    // Windows-1251 is the only narrow code page the program writes in.
    (void)LocaleCodePage(Locale);
    const Integer R = AnsiCompareText(WideToAnsi(S1), WideToAnsi(S2));
    return R < 0 ? -1 : (R > 0 ? 1 : 0);
}

// Count is in characters, not bytes. The two ranges may overlap, and no closing zero is added.
char16_t* WideStrMove(char16_t* Dest, const char16_t* Source, size_t Count) {
    if (Count > 0) std::memmove(Dest, Source, Count * sizeof(char16_t));
    return Dest;
}

// The copy ends in a zero because WideStrAlloc clears its block. The caller releases it with
// WideStrDispose; null gives null.
char16_t* WideStrNew(const char16_t* Str) {
    if (Str == nullptr) return nullptr;
    const size_t N = WideStrLen(Str);
    return WideStrMove(WideStrAlloc(N), Str, N);
}

char16_t* WideStrScan(char16_t* Str, char16_t Chr) {
    if (Str == nullptr) return nullptr;
    for (;; ++Str) {
        // Tested before the end of the string, so a search for zero finds the terminator instead
        // of giving null.
        if (*Str == Chr) return Str;
        if (*Str == 0) return nullptr;
    }
}

char16_t* WideStrEnd(char16_t* Str) { return Str + WideStrLen(Str); }

// Reads one quoted piece and leaves Src just after its closing quote; a doubled quote stands for
// one. From "a""b",c it returns a"b with Src at the comma. Without an opening quote the result is
// empty and Src does not move; without a closing one, reading stops at the terminator.
WideString WideExtractQuotedStr(const char16_t*& Src, char16_t Quote) {
    WideString R;
    if (Src == nullptr || *Src != Quote) return R;
    ++Src;
    while (*Src != 0) {
        if (*Src == Quote) {
            if (Src[1] != Quote) {
                ++Src;
                break;
            }
            ++Src;
        }
        R += *Src++;
    }
    return R;
}

// The block starts with its byte count, and the returned pointer lies just past that. For Size 3
// the text part has 10 bytes, room for five characters, all zero, so three written characters are
// still terminated.
char16_t* WideStrAlloc(size_t Size) {
    const size_t Bytes = Size * 2 + 4;
    auto* Block = new char[Bytes + sizeof(size_t)]();
    std::memcpy(Block, &Bytes, sizeof(size_t));
    return reinterpret_cast<char16_t*>(Block + sizeof(size_t));
}

// Steps back over the stored size to the start of the block, so it takes only pointers that came
// from WideStrAlloc, or null.
void WideStrDispose(char16_t* Str) {
    if (Str != nullptr) delete[] (reinterpret_cast<char*>(Str) - sizeof(size_t));
}

size_t WideStrLen(const char16_t* Str) {
    size_t N = 0;
    if (Str != nullptr)
        while (Str[N] != 0) ++N;
    return N;
}

WideString WideQuotedStr(const WideString& S, char16_t Quote) {
    WideString R(1, Quote);
    for (char16_t C : S) {
        R += C;
        // A quote inside the text is doubled: a"b becomes "a""b", which WideExtractQuotedStr turns
        // back.
        if (C == Quote) R += C;
    }
    R += Quote;
    return R;
}

// ---- the wide list ----

TWideStrings::TWideStrings()
    : FAnsiStrings(std::make_unique<TAnsiStringsForWideStrings>(this)), FLanguage(GetUserDefaultLCID()) {}

TWideStrings::~TWideStrings() = default;

void TWideStrings::Error(const char* Msg, int Data) { throw EStringListError(Format(Msg, Data)); }

// Calls nest: the list hears only of the first BeginUpdate and the matching last EndUpdate. A
// surplus EndUpdate is ignored.
void TWideStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TWideStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

int TWideStrings::Add(const WideString& S) {
    const int Index = GetCount();
    Insert(Index, S);
    return Index;
}

// The object goes to the index that Add returns, not to the last one, because a descendant may
// place the string elsewhere.
int TWideStrings::AddObject(const WideString& S, TObject* AObject) {
    const int Index = Add(S);
    PutObject(Index, AObject);
    return Index;
}

void TWideStrings::InsertObject(int Index, const WideString& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

// Replacing is a delete and an insert, so the object has to be read first or it would be lost with
// the old entry.
void TWideStrings::Put(int Index, const WideString& S) {
    TObject* O = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, O);
}

void TWideStrings::AddStrings(TStrings* Strings) {
    BeginUpdate();
    for (int i = 0; i < Strings->Count(); ++i) AddObject(AnsiToWide(Strings->Strings(i)), Strings->Objects(i));
    EndUpdate();
}

void TWideStrings::AddStrings(TWideStrings* Strings) {
    BeginUpdate();
    for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
    EndUpdate();
}

void TWideStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    // Both entries are read before either is written. Put keeps the object already at its index,
    // so the objects are swapped by separate calls.
    const WideString S1 = Get(Index1), S2 = Get(Index2);
    TObject* O1 = GetObject(Index1);
    TObject* O2 = GetObject(Index2);
    Put(Index1, S2);
    PutObject(Index1, O2);
    Put(Index2, S1);
    PutObject(Index2, O1);
    EndUpdate();
}

void TWideStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    const WideString S = Get(CurIndex);
    TObject* O = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts in the list after the removal: moving 0 to 2 in A, B, C, D first leaves B,
    // C, D and then gives B, C, A, D.
    InsertObject(NewIndex, S, O);
    EndUpdate();
}

int TWideStrings::IndexOf(const WideString& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareWideTextNT(Get(i), S, FLanguage) == 0) return i;
    return -1;
}

// The name is what stands before the first equals sign, compared without regard to case. Entries
// without the sign are passed over, and the first match wins.
int TWideStrings::IndexOfName(const WideString& Name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const WideString S = Get(i);
        const size_t P = S.find(u'=');
        if (P != WideString::npos && CompareWideTextNT(S.substr(0, P), Name, FLanguage) == 0) return i;
    }
    return -1;
}

int TWideStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

// Compares exactly, case included, unlike IndexOf, and does not look at the objects.
bool TWideStrings::Equals(TWideStrings* Strings) const {
    if (Strings == nullptr || Strings->GetCount() != GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

WideString TWideStrings::GetName(int Index) const {
    const WideString S = Get(Index);
    const size_t P = S.find(u'=');
    return P == WideString::npos ? WideString() : S.substr(0, P);
}

WideString TWideStrings::GetValue(const WideString& Name) const {
    const int I = IndexOfName(Name);
    if (I < 0) return WideString();
    const WideString S = Get(I);
    // IndexOfName returns only entries with an equals sign, so the search succeeds. The value
    // starts after the first one: "a=b=c" gives "b=c" for the name "a".
    return S.substr(S.find(u'=') + 1);
}

// An empty value removes the entry, so a name is not stored without a value here. For a new name
// an empty entry is added first, to give Put a place to write.
void TWideStrings::SetValue(const WideString& Name, const WideString& Value) {
    int I = IndexOfName(Name);
    if (!Value.empty()) {
        if (I < 0) I = Add(WideString());
        Put(I, Name + u"=" + Value);
    } else if (I >= 0) {
        Delete(I);
    }
}

// ---- text forms ----

WideString TWideStrings::GetTextStr() const {
    WideString R;
    // The last entry gets a line break too: "a" and "b" give two terminated lines. SetText reads
    // that back as two entries, with no empty third.
    for (int i = 0; i < GetCount(); ++i) R += Get(i) + u"\r\n";
    return R;
}

void TWideStrings::SetTextStr(const WideString& Value) { SetText(Value.c_str()); }

// Characters 10 to 13 and the Unicode line and paragraph separators each end a line, and a CR LF
// pair counts as one break. Two such pairs between "a" and "b" therefore give three entries, the
// middle one empty. Null gives an empty list.
void TWideStrings::SetText(const char16_t* Text) {
    BeginUpdate();
    Clear();
    const char16_t* P = Text;
    if (P != nullptr) {
        auto IsBreak = [](char16_t C) { return (C >= 10 && C <= 13) || C == 0x2028 || C == 0x2029; };
        while (*P != 0) {
            const char16_t* Start = P;
            while (*P != 0 && !IsBreak(*P)) ++P;
            Add(WideString(Start, static_cast<size_t>(P - Start)));
            if (*P == u'\r' && P[1] == u'\n') P += 2;
            else if (*P != 0) ++P;
        }
    }
    EndUpdate();
}

// The caller owns the result and releases it with WideStrDispose. The cleared block supplies the
// closing zero.
char16_t* TWideStrings::GetText() const {
    const WideString T = GetTextStr();
    char16_t* R = WideStrAlloc(T.size());
    std::memcpy(R, T.data(), T.size() * sizeof(char16_t));
    return R;
}

WideString TWideStrings::GetCommaText() const {
    // A single empty entry is written as a pair of quotes, because empty text already stands for a
    // list without entries.
    if (GetCount() == 1 && Get(0).empty()) return u"\"\"";
    WideString R;
    for (int i = 0; i < GetCount(); ++i) {
        const WideString S = Get(i);
        bool Quote = false;
        for (char16_t C : S)
            if ((C >= 1 && C <= 32) || C == u'"' || C == u',') Quote = true;
        // Entries with a blank, control character, quote or comma are quoted: a, b c and d"e give
        // a,"b c","d""e".
        R += Quote ? WideQuotedStr(S, u'"') : S;
        R += u',';
    }
    if (!R.empty()) R.pop_back();
    return R;
}

// Blanks part the entries just as commas do, unless they are in quotes: a b,"c,d" gives the three
// entries a, b and c,d. Blanks around a comma are dropped.
void TWideStrings::SetCommaText(const WideString& Value) {
    BeginUpdate();
    Clear();
    size_t P = 0;
    const size_t N = Value.size();
    auto Blank = [&](size_t At) { return At < N && Value[At] >= 1 && Value[At] <= 32; };
    while (Blank(P)) ++P;
    while (P < N) {
        WideString Token;
        if (Value[P] == u'"') {
            ++P;
            while (P < N) {
                if (Value[P] == u'"') {
                    if (P + 1 < N && Value[P + 1] == u'"') {
                        Token += u'"';
                        P += 2;
                        continue;
                    }
                    ++P;
                    break;
                }
                Token += Value[P++];
            }
        } else {
            while (P < N && Value[P] > 32 && Value[P] != u',') Token += Value[P++];
        }
        Add(Token);
        while (Blank(P)) ++P;
        if (P < N && Value[P] == u',') {
            ++P;
            while (Blank(P)) ++P;
        }
    }
    EndUpdate();
}

// ---- assignment and storing ----

void TWideStrings::Assign(TPersistent* Source) {
    // Wide lists and narrow ones are both taken over with their objects, the narrow strings being
    // widened on the way; any other source is left to the inherited step.
    if (auto* Wide = dynamic_cast<TWideStrings*>(Source)) {
        BeginUpdate();
        Clear();
        AddStrings(Wide);
        EndUpdate();
        return;
    }
    if (auto* Narrow = dynamic_cast<TStrings*>(Source)) {
        BeginUpdate();
        Clear();
        AddStrings(Narrow);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

// The counterpart of Assign, for a target that is a list. A narrow target gets converted strings
// and the same object pointers.
void TWideStrings::AssignTo(TPersistent* Dest) {
    if (auto* Narrow = dynamic_cast<TStrings*>(Dest)) {
        Narrow->BeginUpdate();
        Narrow->Clear();
        for (int i = 0; i < GetCount(); ++i) Narrow->AddObject(WideToAnsi(Get(i)), GetObject(i));
        Narrow->EndUpdate();
        return;
    }
    if (auto* Wide = dynamic_cast<TWideStrings*>(Dest)) {
        Wide->BeginUpdate();
        Wide->Clear();
        Wide->AddStrings(this);
        Wide->EndUpdate();
        return;
    }
    TPersistent::AssignTo(Dest);
}

// The value goes in through the narrow view, so it replaces the entries of this list itself. Null
// changes nothing.
void TWideStrings::SetAnsiStrings(TStrings* Value) {
    if (Value != nullptr) FAnsiStrings->Assign(Value);
}

void TWideStrings::DefineProperties(TFiler* Filer) {
    auto* Ancestor = dynamic_cast<TWideStrings*>(Filer->Ancestor());
    // With an ancestor the strings are stored only if they differ from its own, otherwise only if
    // there are any. The objects are not written.
    const bool HasData = Ancestor != nullptr ? !Equals(Ancestor) : GetCount() > 0;
    Filer->DefineProperty(
        "WideStrings",
        [this](TReader* Reader) {
            Reader->ReadListBegin();
            BeginUpdate();
            Clear();
            while (!Reader->EndOfList()) {
                const TValueType Kind = Reader->NextValue();
                // Entries may be stored wide or narrow, even mixed in one list, so the kind is
                // looked at for each one.
                if (Kind == vaWString || Kind == vaUTF8String) Add(Reader->ReadWideString());
                else Add(AnsiToWide(Reader->ReadString()));
            }
            EndUpdate();
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i) Writer->WriteWideString(Get(i));
            Writer->WriteListEnd();
        },
        HasData);
}
