/*
 * Implements the pointer list on a vector, with its own capacity figure and growth steps beside
 * the vector's. Changes that add or remove items finish the change first and then call the virtual
 * Notify, so an override sees the list as it now stands. Shrinking, clearing and packing go
 * through Delete and so send its notices. Exchange, Move and Sort only reorder items and send
 * none.
 */
#include "platform/rtl/Lists.h"

#include <algorithm>

#include "platform/rtl/Format.h"

namespace {
// The platform's limit on list sizes.
constexpr int kMaxListSize = 0x7FFFFFF;
}  // namespace

// Derived parts are already destroyed here, so the notices from Clear reach TList's own Notify. A
// class whose override must see its items deleted has to clear the list in its own destructor.
TList::~TList() { Clear(); }

void TList::Error(const char* Text, int Data) {
    throw EListError(Format(Text, Data));
}

void TList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

void TList::Grow() {
    // Growth is 4 up to capacity 8, 16 up to 64, then a quarter: 0, 4, 8, 12, 28, 44, 60, 76, 95.
    int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    SetCapacity(FCapacity + delta);
}

int TList::Add(Pointer Item) {
    int index = Count();
    if (index == FCapacity) Grow();
    FList.push_back(Item);
    if (Item != nullptr) Notify(Item, lnAdded);
    return index;
}

void TList::Insert(int Index, Pointer Item) {
    // Index may equal Count(), which appends; CheckIndex would refuse that.
    if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
    if (Count() == FCapacity) Grow();
    FList.insert(FList.begin() + Index, Item);
    if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
    CheckIndex(Index);
    Pointer item = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (item != nullptr) Notify(item, lnDeleted);
}

int TList::Remove(Pointer Item) {
    int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

Pointer TList::Extract(Pointer Item) {
    int index = IndexOf(Item);
    if (index < 0) return nullptr;
    Pointer found = FList[static_cast<size_t>(index)];
    FList.erase(FList.begin() + index);
    Notify(found, lnExtracted);
    return found;
}

int TList::IndexOf(Pointer Item) const {
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TList::Clear() {
    SetCount(0);
    SetCapacity(0);
}

void TList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(NewIndex);
    CheckIndex(CurIndex);
    Pointer item = FList[static_cast<size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    // NewIndex counts positions after the removal: moving 0 to 2 in A B C D gives B C A D.
    FList.insert(FList.begin() + NewIndex, item);
}

TList* TList::Expand() {
    if (Count() == FCapacity) Grow();
    return this;
}

void TList::Pack() {
    // Runs from the end, so that a deletion shifts only items already looked at.
    for (int i = Count() - 1; i >= 0; --i)
        if (FList[static_cast<size_t>(i)] == nullptr) Delete(i);
}

void TList::Sort(const TListSortCompare& Compare) {
    // A stable merge: an inconsistent comparison gives an odd order, never a fault.
    std::stable_sort(FList.begin(), FList.end(), [&](Pointer a, Pointer b) { return Compare(a, b) < 0; });
}

void TList::SetCount(int NewCount) {
    if (NewCount < 0 || NewCount > kMaxListSize) Error("List count out of bounds (%d)", NewCount);
    if (NewCount > FCapacity) SetCapacity(NewCount);
    if (NewCount > Count()) {
        FList.resize(static_cast<size_t>(NewCount), nullptr);
    } else {
        // Deleting from the end moves no other item and gives the notices in reverse order.
        for (int i = Count() - 1; i >= NewCount; --i) Delete(i);
    }
}

void TList::SetCapacity(int NewCapacity) {
    // Capacity can't drop below Count(), which is why Clear empties the list before setting it to
    // 0.
    if (NewCapacity < Count() || NewCapacity > kMaxListSize) Error("List capacity out of bounds (%d)", NewCapacity);
    FCapacity = NewCapacity;
    FList.reserve(static_cast<size_t>(NewCapacity));
}

Pointer TList::Items(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)];
}

void TList::SetItems(int Index, Pointer Item) {
    CheckIndex(Index);
    Pointer old = FList[static_cast<size_t>(Index)];
    // Storing the same pointer again is no change; without this return an override that frees
    // deleted items would free one still in the list.
    if (old == Item) return;
    FList[static_cast<size_t>(Index)] = Item;
    if (old != nullptr) Notify(old, lnDeleted);
    if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Notify(Pointer Ptr, TListNotification Action) {
    (void)Ptr;
    (void)Action;
}
