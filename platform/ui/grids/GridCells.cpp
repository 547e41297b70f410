#include "platform/ui/grids/GridCells.h"

#include "platform/ui/grids/Grids.h"

#include <algorithm>
#include <cstring>

// ---- a cell's text ----

TGridCellStore::TTextCell::TTextCell(int ACol, const String& Value) : Col(ACol) { Assign(Value); }

TGridCellStore::TTextCell::TTextCell(TTextCell&& Other) noexcept : Col(Other.Col), FSize(Other.FSize) {
    std::memcpy(FInline, Other.FInline, kInline);  // the inline bytes or the heap pointer
    Other.FSize = 0;
}

TGridCellStore::TTextCell& TGridCellStore::TTextCell::operator=(TTextCell&& Other) noexcept {
    if (this != &Other) {
        Release();
        Col = Other.Col;
        FSize = Other.FSize;
        std::memcpy(FInline, Other.FInline, kInline);
        Other.FSize = 0;
    }
    return *this;
}

void TGridCellStore::TTextCell::Release() {
    if (FSize > kInline) delete[] FHeap;
    FSize = 0;
}

void TGridCellStore::TTextCell::Assign(const String& Value) {
    Release();
    const auto size = static_cast<std::uint32_t>(Value.size());
    char* to = FInline;
    if (size > kInline) {
        FHeap = new char[size];
        to = FHeap;
    }
    std::memcpy(to, Value.data(), size);
    FSize = size;
}

// ---- lookups: each row's cells are sorted by column ----

namespace {
template <class TCells>
auto FindCol(TCells& Cells, int ACol) {
    return std::lower_bound(Cells.begin(), Cells.end(), ACol, [](const auto& c, int col) { return c.Col < col; });
}

// The same with the position found last in a row as a hint: reads and writes go along a
// row cell by cell, so the cell wanted is mostly the one found last, the next, or one
// past the row's last cell.
template <class TCells>
auto FindColNear(TCells& Cells, int ACol, std::size_t& Hint) {
    if (Hint < Cells.size() && Cells[Hint].Col == ACol) return Cells.begin() + static_cast<std::ptrdiff_t>(Hint);
    if (Hint + 1 < Cells.size() && Cells[Hint + 1].Col == ACol) return Cells.begin() + static_cast<std::ptrdiff_t>(++Hint);
    if (Cells.empty() || Cells.back().Col < ACol) {  // past the row's last cell
        Hint = Cells.size();
        return Cells.end();
    }
    auto it = FindCol(Cells, ACol);
    Hint = static_cast<std::size_t>(it - Cells.begin());
    return it;
}

template <class TCells>
bool Holds(const TCells& Cells, decltype(Cells.begin()) It, int ACol) {
    return It != Cells.end() && It->Col == ACol;
}

// Room for a few more cells when an array is full: rows are mostly filled cell by
// cell, and the usual doubling would leave up to half of each row's array unused.
template <class TCells>
void MakeRoom(TCells& Cells) {
    if (Cells.size() == Cells.capacity()) Cells.reserve(Cells.size() + Cells.size() / 2 + 2);
}

// A column gone: its cell goes, the cells right of it move one left.
template <class TCells>
void DropColumn(TCells& Cells, int ACol) {
    auto it = FindCol(Cells, ACol);
    if (Holds(Cells, it, ACol)) it = Cells.erase(it);
    for (; it != Cells.end(); ++it) --it->Col;
}

template <class TCells, class F>
void RenumberColumns(TCells& Cells, F NewIndex) {
    for (auto& c : Cells) c.Col = NewIndex(c.Col);
    std::stable_sort(Cells.begin(), Cells.end(), [](const auto& a, const auto& b) { return a.Col < b.Col; });
}
}  // namespace

const TGridCellStore::TRow* TGridCellStore::FindRow(int ARow) const {
    if (FFoundRow != nullptr && FFoundRowIndex == ARow) return FFoundRow;
    auto it = FRows.find(ARow);
    if (it == FRows.end()) return nullptr;
    FFoundRow = &it->second;
    FFoundRowIndex = ARow;
    return FFoundRow;
}

std::string_view TGridCellStore::TextView(int ACol, int ARow) const {
    const TRow* row = FindRow(ARow);
    if (row == nullptr) return {};
    auto it = FindColNear(row->Texts, ACol, FTextHint);
    return Holds(row->Texts, it, ACol) ? std::string_view(it->Data(), it->Size()) : std::string_view();
}

TObject* TGridCellStore::Object(int ACol, int ARow) const {
    TFoundObject& found = FFoundObject;
    if (found.Known && found.Col == ACol && found.Row == ARow) return found.Object;
    TObject* object = nullptr;
    if (const TRow* row = FindRow(ARow)) {
        auto it = FindColNear(row->Objects, ACol, FObjectHint);
        if (Holds(row->Objects, it, ACol)) object = it->Object;
    }
    found = {true, ACol, ARow, object};
    return object;
}

TGridCellStore::TRow* TGridCellStore::RowToWrite(int ARow, bool Make) {
    if (FFoundRow != nullptr && FFoundRowIndex == ARow) return const_cast<TRow*>(FFoundRow);
    auto it = FRows.find(ARow);
    if (it == FRows.end()) {
        if (!Make) return nullptr;
        // A table is mostly filled row after row alike: the row below the one a cell was
        // added to last takes room for as many cells as that row holds, instead of
        // growing to it step by step.
        TRow row;
        if (ARow == FLastWrittenRow + 1) {
            row.Texts.reserve(FLastWrittenTexts);
            row.Objects.reserve(FLastWrittenObjects);
        }
        it = FRows.emplace(ARow, std::move(row)).first;
    }
    FFoundRow = &it->second;
    FFoundRowIndex = ARow;
    return &it->second;
}

void TGridCellStore::DropIfEmpty(int ARow, const TRow& Row) {
    if (!Row.Empty()) return;
    ForgetFoundRow();
    FRows.erase(ARow);
}

void TGridCellStore::SetText(int ACol, int ARow, const String& Value) {
    TRow* row = RowToWrite(ARow, !Value.empty());
    if (row == nullptr) return;
    auto& texts = row->Texts;
    auto it = FindColNear(texts, ACol, FTextHint);
    if (Holds(texts, it, ACol)) {
        if (!Value.empty()) {
            it->Assign(Value);
            return;
        }
        texts.erase(it);
        DropIfEmpty(ARow, *row);
        return;
    }
    if (Value.empty()) return;
    const auto at = it - texts.begin();
    MakeRoom(texts);
    texts.emplace(texts.begin() + at, ACol, Value);
    NoteWrittenRow(ARow, *row);
}

void TGridCellStore::SetObject(int ACol, int ARow, TObject* Value) {
    FFoundObject = {};
    TRow* row = RowToWrite(ARow, Value != nullptr);
    if (row == nullptr) return;
    auto& objects = row->Objects;
    auto it = FindColNear(objects, ACol, FObjectHint);
    if (Holds(objects, it, ACol)) {
        if (Value != nullptr) {
            it->Object = Value;
            return;
        }
        objects.erase(it);
        DropIfEmpty(ARow, *row);
        return;
    }
    if (Value == nullptr) return;
    const auto at = it - objects.begin();
    MakeRoom(objects);
    objects.insert(objects.begin() + at, TObjectCell{ACol, Value});
    NoteWrittenRow(ARow, *row);
}

void TGridCellStore::DropRowsFrom(int ARow, const std::function<void(TObject*)>& Release) {
    ForgetFoundRow();
    const auto from = FRows.lower_bound(ARow);
    if (Release)
        for (auto it = from; it != FRows.end(); ++it)
            for (const TObjectCell& o : it->second.Objects) Release(o.Object);
    FRows.erase(from, FRows.end());
}

void TGridCellStore::DeleteRow(int ARow) {
    ForgetFoundRow();
    FRows.erase(ARow);
    // The rows below keep their cells and take new numbers; the order stays as it was.
    for (auto it = FRows.upper_bound(ARow); it != FRows.end();) {
        auto next = std::next(it);
        auto node = FRows.extract(it);
        --node.key();
        FRows.insert(next, std::move(node));
        it = next;
    }
}

void TGridCellStore::DeleteColumn(int ACol) {
    ForgetFoundRow();
    for (auto it = FRows.begin(); it != FRows.end();) {
        DropColumn(it->second.Texts, ACol);
        DropColumn(it->second.Objects, ACol);
        it = it->second.Empty() ? FRows.erase(it) : std::next(it);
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
    ForgetFoundRow();
    std::map<int, TRow> rows;
    while (!FRows.empty()) {
        auto node = FRows.extract(FRows.begin());
        node.key() = MovedLineIndex(node.key(), FromIndex, ToIndex);
        rows.insert(std::move(node));
    }
    FRows = std::move(rows);
}

void TGridCellStore::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    FFoundObject = {};
    auto moved = [&](int c) { return MovedLineIndex(c, FromIndex, ToIndex); };
    for (auto& [r, row] : FRows) {
        RenumberColumns(row.Texts, moved);
        RenumberColumns(row.Objects, moved);
    }
}

int TGridCellStore::StoredCells() const {
    int n = 0;
    for (const auto& [r, row] : FRows) {
        // A cell with both a text and an object counts once.
        n += static_cast<int>(row.Texts.size() + row.Objects.size());
        for (const TObjectCell& o : row.Objects) {
            auto it = FindCol(row.Texts, o.Col);
            if (Holds(row.Texts, it, o.Col)) --n;
        }
    }
    return n;
}
