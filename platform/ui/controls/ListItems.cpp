/*
 * Keeps list items in a vector and tells the control about changed texts and counts through
 * Notify, once the vector is up to date, so a handler sees the new state. Indexes passed in are
 * checked before anything is touched. Both search functions share one circular scan over a
 * TStrings, and the typed-prefix search chooses where that scan starts.
 */
#include "platform/ui/controls/ListItems.h"

#include <algorithm>

#include "platform/rtl/StrUtils.h"

// Limit is inclusive: Insert passes Count(), since a new item may go behind the last one; the
// others pass Count() - 1, which refuses every index of an empty list.
void TControlItems::Check(int Index, int Limit) const {
    if (Index < 0 || Index > Limit) Error("List index out of bounds (%d)", Index);
}

// Steps past equal keys too, so a duplicate lands behind those already there: "B" added to a, b, c
// gets index 2.
int TControlItems::SortedIndexFor(const String& S) const {
    String key = AnsiUpperCase(S);
    int i = 0;
    while (i < Count() && AnsiUpperCase(FItems[i].Text) <= key) ++i;
    return i;
}

int TControlItems::Add(const String& S) {
    int index = FSorted ? SortedIndexFor(S) : Count();
    FItems.insert(FItems.begin() + index, Item{S, nullptr});
    Notify(TItemsChange::Inserted, index);
    return index;
}

void TControlItems::Insert(int Index, const String& S) {
    Check(Index, Count());
    FItems.insert(FItems.begin() + Index, Item{S, nullptr});
    Notify(TItemsChange::Inserted, Index);
}

void TControlItems::Delete(int Index) {
    Check(Index, Count() - 1);
    FItems.erase(FItems.begin() + Index);
    Notify(TItemsChange::Deleted, Index);
}

void TControlItems::Clear() {
    FItems.clear();
    Notify(TItemsChange::Cleared, -1);
}

void TControlItems::SetSorted(bool Value) {
    FSorted = Value;
    if (!Value) return;
    std::stable_sort(FItems.begin(), FItems.end(), [](const Item& a, const Item& b) {
        return AnsiUpperCase(a.Text) < AnsiUpperCase(b.Text);
    });
    Notify(TItemsChange::Changed, -1);
}

String TControlItems::Get(int Index) const {
    Check(Index, Count() - 1);
    return FItems[Index].Text;
}

void TControlItems::Put(int Index, const String& S) {
    Check(Index, Count() - 1);
    FItems[Index].Text = S;
    Notify(TItemsChange::Changed, Index);
}

TObject* TControlItems::GetObject(int Index) const {
    Check(Index, Count() - 1);
    return FItems[Index].Object;
}

void TControlItems::PutObject(int Index, TObject* AObject) {
    Check(Index, Count() - 1);
    FItems[Index].Object = AObject;
}

namespace {

template <class Match>
int FindItem(const TStrings& Items, int After, Match match) {
    int n = Items.Count();
    if (n == 0) return -1;
    // After itself is tested last. With n = 3 and After = 2, start is 3 and the remainder gives 0,
    // 1, 2.
    int start = (After < 0 || After >= n) ? 0 : After + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        if (match(AnsiUpperCase(Items[i]))) return i;
    }
    return -1;
}

}  // namespace

int FindItemPrefix(const TStrings& Items, const String& Prefix, int After) {
    String key = AnsiUpperCase(Prefix);
    return FindItem(Items, After, [&](const String& s) { return s.compare(0, key.size(), key) == 0; });
}

int FindItemExact(const TStrings& Items, const String& Text, int After) {
    String key = AnsiUpperCase(Text);
    return FindItem(Items, After, [&](const String& s) { return s == key; });
}

int TTypedPrefix::Index(const TStrings& Items, char Ch, int Current, DWORD Now) {
    if (FPrefix.empty() || Now - FLast > 1000) FPrefix.clear();
    FLast = Now;
    // The same character again walks through the items it begins.
    if (FPrefix.size() == 1 && FPrefix[0] == Ch) FPrefix.clear();
    FPrefix += Ch;
    if (FPrefix.size() == 1) return FindItemPrefix(Items, FPrefix, Current);
    // The search begins one behind After, so Current - 1 tests the current item first and keeps it
    // while it still matches.
    return FindItemPrefix(Items, FPrefix, Current < 0 ? -1 : Current - 1);
}
