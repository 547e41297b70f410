/*
 * Implements an editable list of text lines, with conversion to and from plain text, delimited
 * text, name=value pairs, streams and files. TStrings builds these on a few operations such as
 * Count, Get, Insert, Delete and Clear, and TStringList supplies them over FList, where a line and
 * its object form one item. Bulk changes run between BeginUpdate and EndUpdate, so TStringList
 * reports them as one change. In a sorted TStringList, AddObject and IndexOf rely on Find, which
 * needs FList to be in CompareStrings order.
 */
#include "platform/rtl/StringList.h"

#include <utility>

#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/FileReplacement.h"

namespace {
constexpr const char* kListIndexError = "List index out of bounds (%d)";
constexpr const char* kSortedListError = "Operation not allowed on sorted list";
constexpr const char* kDuplicateString = "String list does not allow duplicates";

bool IsBlankOrControl(unsigned char c) { return c >= 1 && c <= ' '; }

}  // namespace

// ---- TStrings

void TStrings::DefineProperties(TFiler* Filer) {
    Filer->DefineProperty(
        "Strings",
        [this](TReader* Reader) {
            Reader->ReadListBegin();
            BeginUpdate();
            Clear();
            while (!Reader->EndOfList()) Add(Reader->ReadString());
            EndUpdate();
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (int i = 0; i < Count(); ++i) Writer->WriteString(Get(i));
            Writer->WriteListEnd();
        },
        Count() > 0);
}

void TStrings::Error(const char* Msg, int Data) {
    throw EStringListError(Format(Msg, Data));
}

// Appends through Insert, so a subclass that refuses Insert has to override this, as TStringList
// does for its sorted state.
int TStrings::Add(const String& S) {
    int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
    int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings) {
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Put(int Index, const String& S) {
    // Fetched before the delete, since the line's object would go with it.
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

TObject* TStrings::GetObject(int Index) const {
    (void)Index;
    return nullptr;
}

void TStrings::PutObject(int Index, TObject* AObject) {
    (void)Index;
    (void)AObject;
}

void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    // Both lines and objects are read before the first Put overwrites anything. Put keeps the
    // object at its index, so the objects are exchanged separately.
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    Put(Index2, s1);
    PutObject(Index1, o2);
    PutObject(Index2, o1);
    EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    String s = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts positions after the removal: moving 0 to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    InsertObject(NewIndex, s, object);
}

int TStrings::IndexOf(const String& S) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const String& Name) const {
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        auto eq = s.find('=');
        // Lines without "=" are passed over, and the name ends at the first "=", so "a=b=c" has
        // the name "a".
        if (eq != String::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

bool TStrings::Equals(TStrings* Strings) const {
    if (Count() != Strings->Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TStrings*>(Source)) {
        // Clear would empty the source too if a list were assigned to itself.
        if (source == this) return;
        BeginUpdate();
        {
            TScopeExit endUpdate([&] { EndUpdate(); });
            Clear();
            FDelimiter = source->FDelimiter;
            FQuoteChar = source->FQuoteChar;
            AddStrings(source);
        }
        return;
    }
    TPersistent::Assign(Source);
}

String TStrings::Text() const {
    String result;
    for (int i = 0; i < Count(); ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

void TStrings::SetText(const String& Value) {
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    size_t p = 0;
    while (p < Value.size()) {
        size_t start = p;
        while (p < Value.size() && Value[p] != '\r' && Value[p] != '\n') ++p;
        Add(Value.substr(start, p - start));
        // CR, LF and the pair CR LF each end one line, so "a\r\n\r\nb" gives "a", "" and "b"; a
        // break at the very end adds no empty line.
        if (p < Value.size() && Value[p] == '\r') ++p;
        if (p < Value.size() && Value[p] == '\n') ++p;
    }
}

String TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar); }

void TStrings::SetDelimitedText(const String& Value) { SplitDelimited(Value, FDelimiter, FQuoteChar); }

String TStrings::CommaText() const { return JoinDelimited(',', '"'); }

void TStrings::SetCommaText(const String& Value) { SplitDelimited(Value, ',', '"'); }

String TStrings::JoinDelimited(char Delim, char Quote) const {
    // A lone empty line is written as two quotes, because an empty text already stands for a list
    // without lines.
    if (Count() == 1 && Get(0).empty()) return String(2, Quote);
    String result;
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        // A blank, control character, quote or delimiter would split or alter an item on reading,
        // so an item holding one is quoted: with the comma settings, the lines a b and c give "a
        // b",c.
        bool quote = false;
        for (char c : s) {
            if (IsBlankOrControl(static_cast<unsigned char>(c)) || c == Quote || c == Delim) {
                quote = true;
                break;
            }
        }
        if (i > 0) result += Delim;
        result += quote ? AnsiQuotedStr(s, Quote) : s;
    }
    return result;
}

// Items end at a delimiter or, when unquoted, at a blank too. With a comma and double quotes, the
// text a, "b c", gives a, then b c, then an empty line from the trailing comma.
void TStrings::SplitDelimited(const String& Value, char Delim, char Quote) {
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    const size_t n = Value.size();
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlankOrControl(static_cast<unsigned char>(Value[p]))) ++p;
    };
    skipBlanks();
    while (p < n) {
        String s;
        if (Value[p] == Quote) {
            // A quoted item: doubled quotes stand for one; an unclosed one runs to the end.
            ++p;
            while (p < n) {
                if (Value[p] == Quote) {
                    if (p + 1 < n && Value[p + 1] == Quote) {
                        s += Quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += Value[p++];
            }
        } else {
            size_t start = p;
            while (p < n && static_cast<unsigned char>(Value[p]) > ' ' && Value[p] != Delim) ++p;
            s = Value.substr(start, p - start);
        }
        Add(s);
        skipBlanks();
        if (p < n && Value[p] == Delim) {
            if (p + 1 == n) Add(String());  // a trailing delimiter ends with an empty item
            ++p;
            skipBlanks();
        }
    }
}

String TStrings::Names(int Index) const {
    String s = Get(Index);
    auto eq = s.find('=');
    return eq == String::npos ? String() : s.substr(0, eq);
}

String TStrings::Values(const String& Name) const {
    int i = IndexOfName(Name);
    return i < 0 ? String() : ValueFromIndex(i);
}

// An empty Value deletes the line instead of storing "name="; Values answers "" for a missing
// name, so the two agree. Just the first line with that name is touched.
void TStrings::SetValues(const String& Name, const String& Value) {
    int i = IndexOfName(Name);
    if (!Value.empty()) {
        if (i < 0)
            Add(Name + "=" + Value);
        else
            Put(i, Name + "=" + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

String TStrings::ValueFromIndex(int Index) const {
    String s = Get(Index);
    auto eq = s.find('=');
    return eq == String::npos ? String() : s.substr(eq + 1);
}

void TStrings::BeginUpdate() {
    // Called while the count is still 0, because TStringList::Changing stays silent otherwise;
    // nested calls just raise the count.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    // Lowered before SetUpdateState, so that TStringList::Changed sees 0 and reports the whole
    // batch once. A surplus EndUpdate has already returned above.
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool Updating) { (void)Updating; }

int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

void TStrings::LoadFromStream(TStream* Stream) {
    // Takes the text from the present position to the end. The bytes are read before SetText
    // clears the list, so a failed read leaves the lines as they were.
    Int64 size = Stream->Size() - Stream->Position();
    String text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (!text.empty()) Stream->ReadBuffer(text.data(), static_cast<Int64>(text.size()));
    SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
    String text = Text();
    Stream->WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const String& FileName) const {
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

// ---- TStringList

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) Error(kListIndexError, Index);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

int TStringList::Add(const String& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const String& S, TObject* AObject) {
    // An unsorted list appends at Count(); in a sorted one Find replaces this with the place that
    // keeps the order, whether or not the text is present.
    int index = Count();
    if (FSorted && Find(S, index)) {
        switch (FDuplicates) {
        // The existing line keeps its own object; AObject is not stored.
        case dupIgnore: return index;
        case dupError: Error(kDuplicateString, 0);
        case dupAccept: break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(int Index, const String& S) {
    if (FSorted) Error(kSortedListError, 0);
    if (Index < 0 || Index > Count()) Error(kListIndexError, Index);
    InsertItem(Index, S, nullptr);
}

// Checks nothing itself: Index must be from 0 to Count(), and in a sorted list it must be the
// place given by Find.
void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

String TStringList::Get(int Index) const { return StringRef(Index); }

// The reference points into FList, so use it before the list is changed again.
const String& TStringList::StringRef(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Text;
}

void TStringList::Put(int Index, const String& S) {
    if (FSorted) Error(kSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Text = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

int TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

// Binary search over lines in CompareStrings order. When S is absent, Index is where it belongs:
// "bb" among "a", "c", "d" gives 1.
bool TStringList::Find(const String& S, int& Index) const {
    bool found = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
        int i = (l + h) / 2;
        int c = CompareStrings(FList[static_cast<size_t>(i)].Text, S);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                // Setting l above h ends the search at this match. With dupAccept it goes on to
                // the left instead: for "b" in "a", "b", "b", "c" it matches at 1, looks at 0, and
                // stops with Index 1.
                if (FDuplicates != dupAccept) l = i;  // the first of equal lines
            }
        }
    }
    Index = l;
    return found;
}

void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
    // Hoare's partition on the middle line; the index checks keep an inconsistent
    // comparison from running off the range.
    while (L < R) {
        int i = L, j = R, p = (L + R) / 2;
        do {
            while (i < R && Compare(this, i, p) < 0) ++i;
            while (j > L && Compare(this, j, p) > 0) --j;
            if (i <= j) {
                std::swap(FList[static_cast<size_t>(i)], FList[static_cast<size_t>(j)]);
                // Compare takes positions, not texts, so p must follow the middle line when a swap
                // moves it. With c, a, b and p at 1, swapping 0 and 1 puts a first and p becomes
                // 0.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j, Compare);
        L = i;
    }
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->FList[static_cast<size_t>(a)].Text, list->FList[static_cast<size_t>(b)].Text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A sorted list is left alone, since another order would break the binary search in Find.
    if (FSorted || Count() <= 1) return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag is set, because CustomSort does nothing once FSorted is true.
    // Clearing the flag keeps the present order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted) {
        // The comparison has changed, so the lines need a new order; the flag is lowered for the
        // moment because CustomSort skips sorted lists.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}
