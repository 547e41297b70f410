#include "platform/ui/grids/GridCells.h"

#include "platform/ui/grids/Grids.h"

String TGridCellStore::Text(int ACol, int ARow) const {
    const TSlot* s = Find(ACol, ARow);
    return s ? s->Text : String();
}

TObject* TGridCellStore::Object(int ACol, int ARow) const {
    const TSlot* s = Find(ACol, ARow);
    return s ? s->Object : nullptr;
}

void TGridCellStore::SetText(int ACol, int ARow, const String& Value) {
    if (Value.empty() && !Find(ACol, ARow)) return;
    Slot(ACol, ARow).Text = Value;
    DropIfEmpty(ACol, ARow);
}

void TGridCellStore::SetObject(int ACol, int ARow, TObject* Value) {
    if (!Value && !Find(ACol, ARow)) return;
    Slot(ACol, ARow).Object = Value;
    DropIfEmpty(ACol, ARow);
}

void TGridCellStore::DeleteRow(int ARow) {
    std::map<int, TRowSlots> rows;
    for (auto& [r, slots] : FRows) {
        if (r == ARow) continue;
        rows.emplace(r > ARow ? r - 1 : r, std::move(slots));
    }
    FRows = std::move(rows);
}

void TGridCellStore::DeleteColumn(int ACol) {
    for (auto it = FRows.begin(); it != FRows.end();) {
        TRowSlots slots;
        for (auto& [c, slot] : it->second) {
            if (c == ACol) continue;
            slots.emplace(c > ACol ? c - 1 : c, std::move(slot));
        }
        if (slots.empty()) {
            it = FRows.erase(it);
        } else {
            it->second = std::move(slots);
            ++it;
        }
    }
}

int MovedLineIndex(int Index, int FromIndex, int ToIndex) {
    if (Index == FromIndex) return ToIndex;
    if (FromIndex < ToIndex && Index > FromIndex && Index <= ToIndex) return Index - 1;
    if (FromIndex > ToIndex && Index >= ToIndex && Index < FromIndex) return Index + 1;
    return Index;
}

void TGridCellStore::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    std::map<int, TRowSlots> rows;
    for (auto& [r, slots] : FRows) rows.emplace(MovedLineIndex(r, FromIndex, ToIndex), std::move(slots));
    FRows = std::move(rows);
}

void TGridCellStore::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    for (auto& [r, slots] : FRows) {
        TRowSlots moved;
        for (auto& [c, slot] : slots) moved.emplace(MovedLineIndex(c, FromIndex, ToIndex), std::move(slot));
        slots = std::move(moved);
    }
}

int TGridCellStore::StoredCells() const {
    int n = 0;
    for (const auto& [r, slots] : FRows) n += static_cast<int>(slots.size());
    return n;
}

const TGridCellStore::TSlot* TGridCellStore::Find(int ACol, int ARow) const {
    auto row = FRows.find(ARow);
    if (row == FRows.end()) return nullptr;
    auto cell = row->second.find(ACol);
    return cell == row->second.end() ? nullptr : &cell->second;
}

TGridCellStore::TSlot& TGridCellStore::Slot(int ACol, int ARow) { return FRows[ARow][ACol]; }

void TGridCellStore::DropIfEmpty(int ACol, int ARow) {
    auto row = FRows.find(ARow);
    if (row == FRows.end()) return;
    auto cell = row->second.find(ACol);
    if (cell != row->second.end() && cell->second.Empty()) row->second.erase(cell);
    if (row->second.empty()) FRows.erase(row);
}
