/*
 * Stores integers directly in the pointer slots of a plain list, so there is nothing to allocate
 * or free per entry. TIntList converts on the way in and out and calls Changed after its
 * single-entry edits, except Insert. TSortIndexList packs a column and a direction into one such
 * integer and writes through Add and SetInteger, so its changes are reported too.
 */
#include "grid/VerObjIntList.h"

#include <cstdint>

#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"

namespace {

// The list keeps each integer in a pointer slot.
Pointer ToSlot(Integer Value) { return reinterpret_cast<Pointer>(static_cast<std::intptr_t>(Value)); }
// Narrowing back to Integer undoes the widening in ToSlot, so negative values survive where
// pointers are wider than 32 bits.
Integer FromSlot(Pointer Slot) { return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Slot)); }

// The key is handled as unsigned because bit 31 is the sign bit of an Integer: column 3 descending
// is 0x80000003, which reads as a negative number when taken as an Integer.
constexpr std::uint32_t DescendingBit = 0x80000000u;
constexpr std::uint32_t ColumnBits = 0x7FFFFFFFu;

Integer FromBits(std::uint32_t Bits) { return static_cast<Integer>(Bits); }
std::uint32_t ToBits(Integer Value) { return static_cast<std::uint32_t>(Value); }

}  // namespace

Integer TIntList::GetInteger(int Index) const { return FromSlot(Items(Index)); }

void TIntList::SetInteger(int Index, Integer Value) {
    SetItems(Index, ToSlot(Value));
    Changed();
}

void TIntList::Add(Integer Value) {
    TList::Add(ToSlot(Value));
    Changed();
}

void TIntList::Delete(int Index) {
    TList::Delete(Index);
    Changed();
}

void TIntList::Insert(int Index, Integer Value) { TList::Insert(Index, ToSlot(Value)); }

String TIntList::GetStrValue() const {
    String S;
    for (int i = 0; i < Count(); ++i) {
        // The comma goes before each entry but the first, so there is none at the end.
        if (i > 0) S += ',';
        S += IntToStr(GetInteger(i));
    }
    return S;
}

void TIntList::SetStrValue(const String& S) {
    Clear();
    TStringList Parts;
    Parts.SetCommaText(S);
    // Add reports each number separately, so "3,1,2" calls OnChange three times, with the list one
    // entry longer each time.
    for (int i = 0; i < Parts.Count(); ++i) Add(StrToInt(Parts[i]));
}

void TIntList::Changed() {
    // An empty std::function tests false; calling it would throw, so a list without a handler
    // skips the call.
    if (OnChange) OnChange(this, FCol, FRow);
}

void TSortIndexList::AddIndex(int ACol, bool Ascending) {
    // The mask clears bit 31 so that the column cannot set the direction by itself.
    std::uint32_t Key = ToBits(ACol) & ColumnBits;
    if (!Ascending) Key |= DescendingBit;
    Add(FromBits(Key));
}

int TSortIndexList::FindIndex(int ACol) const {
    for (int i = 0; i < Count(); ++i)
        if (GetSortColumns(i) == ACol) return i;
    // Keys are compared without their direction bit, so a descending key on column 3 is found by
    // FindIndex(3).
    return -1;
}

int TSortIndexList::GetSortColumns(int Index) const {
    return FromBits(ToBits(GetInteger(Index)) & ColumnBits);
}

void TSortIndexList::SetSortColumns(int Index, int ACol) {
    std::uint32_t Key = ToBits(GetInteger(Index));
    // Old direction, new column: 0x80000003 moved to column 5 becomes 0x80000005.
    SetInteger(Index, FromBits((Key & DescendingBit) | (ToBits(ACol) & ColumnBits)));
}

bool TSortIndexList::GetSortDirections(int Index) const {
    return (ToBits(GetInteger(Index)) & DescendingBit) == 0;
}

void TSortIndexList::SetSortDirections(int Index, bool Ascending) {
    std::uint32_t Key = ToBits(GetInteger(Index));
    // Only bit 31 changes: 0x80000003 set to ascending becomes 3, and 3 set to descending becomes
    // 0x80000003.
    SetInteger(Index, FromBits(Ascending ? Key & ~DescendingBit : Key | DescendingBit));
}

void TSortIndexList::ToggleIndex(int ACol) {
    int Index = FindIndex(ACol);
    if (Index >= 0) SetSortDirections(Index, !GetSortDirections(Index));
}
