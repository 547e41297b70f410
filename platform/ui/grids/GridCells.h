#pragma once
// The cell slots of a string grid: a text and an object per cell, kept sparsely so
// that cells written beyond the grid's current row and column counts stay stored and
// show once the counts grow. Only cells holding a text or an object take memory.
#include <map>

#include "platform/rtl/Object.h"

class TGridCellStore {
public:
    String Text(int ACol, int ARow) const;
    TObject* Object(int ACol, int ARow) const;
    void SetText(int ACol, int ARow, const String& Value);
    void SetObject(int ACol, int ARow, TObject* Value);

    // Row ARow goes; every row below it (stored beyond the counts too) moves up one.
    void DeleteRow(int ARow);
    void DeleteColumn(int ACol);
    // The line at FromIndex is taken out and put in at ToIndex; the lines between
    // shift by one towards FromIndex.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);
    void Clear() { FRows.clear(); }

    // Number of cells holding something (for tests and diagnostics).
    int StoredCells() const;

private:
    struct TSlot {
        String Text;
        TObject* Object = nullptr;
        bool Empty() const { return Text.empty() && Object == nullptr; }
    };
    using TRowSlots = std::map<int, TSlot>;

    const TSlot* Find(int ACol, int ARow) const;
    TSlot& Slot(int ACol, int ARow);
    void DropIfEmpty(int ACol, int ARow);

    std::map<int, TRowSlots> FRows;
};
