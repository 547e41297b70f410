#pragma once
// Integer lists of the grid: TIntList keeps 32-bit integers and tells its owner of
// changes with the cell it belongs to; TSortIndexList keeps sort keys (a column and a
// direction bit) for the indexed sort.
#include <functional>

#include "platform/rtl/Lists.h"

class TIntList;
using TIntListChangeEvent = std::function<void(TIntList* Sender, int ACol, int ARow)>;

class TIntList : public TList {
public:
    // ACol, ARow: the cell the list belongs to, handed back with every change.
    TIntList(int ACol, int ARow) : FCol(ACol), FRow(ARow) {}

    int Col() const { return FCol; }
    int Row() const { return FRow; }

    Integer GetInteger(int Index) const;
    void SetInteger(int Index, Integer Value);   // replaces, then OnChange
    Integer operator[](int Index) const { return GetInteger(Index); }

    void Add(Integer Value);                      // appends, then OnChange
    void Delete(int Index);                       // removes, then OnChange
    void Insert(int Index, Integer Value);        // no notification
    // Clear is the plain list's, without notification.

    // "3,1,2"; "" for an empty list.
    String GetStrValue() const;
    // Clears, then appends each comma-separated number with Add. A part that is not
    // a number raises EConvertError and leaves the values read before it.
    void SetStrValue(const String& S);

    TIntListChangeEvent OnChange;

protected:
    void Changed();

private:
    int FCol, FRow;
};

// A sort key per entry: bits 0 to 30 the column, bit 31 set for a descending sort.
class TSortIndexList : public TIntList {
public:
    TSortIndexList() : TIntList(0, 0) {}

    void AddIndex(int ACol, bool Ascending);
    // The position of the first key on ACol, else -1.
    int FindIndex(int ACol) const;
    int GetSortColumns(int Index) const;
    void SetSortColumns(int Index, int ACol);      // keeps the direction bit
    bool GetSortDirections(int Index) const;      // True: ascending
    void SetSortDirections(int Index, bool Ascending);
    // Flips the direction of the first key on ACol; nothing when there is none.
    void ToggleIndex(int ACol);
};
