#include "platform/ui/grids/GridCells.h"

#include "platform/ui/grids/Grids.h"

#include <algorithm>
#include <cstring>

// ---- a cell's text ----

TGridCellStore::TTextCell::TTextCell(int ACol, std::string_view Value) : Col(ACol) { Assign(Value); }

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

void TGridCellStore::TTextCell::Assign(std::string_view Value) {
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

// ---- a row's cells of one kind ----

template <class TCell>
std::size_t TGridCellStore::TCellRun<TCell>::LowerBound(int ACol) const {
    std::size_t low = 0, high = size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if ((*this)[mid].Col < ACol)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

template <class TCell>
std::size_t TGridCellStore::TCellRun<TCell>::CloseGap() const {
    if (FGapSize == 0) return 0;
    const auto at = FCells.begin() + FGapAt;
    const std::size_t moved = FCells.size() - FGapAt - FGapSize;
    std::move(at + FGapSize, FCells.end(), at);
    FCells.erase(FCells.end() - FGapSize, FCells.end());
    FGapAt = FGapSize = 0;
    return moved;
}

template <class TCell>
std::size_t TGridCellStore::TCellRun<TCell>::Erase(std::size_t I) {
    // A cell away from the gap: the gap closes first, and opens again at the cell.
    const std::size_t moved = FGapSize != 0 && I != FGapAt && I + 1 != FGapAt ? CloseGap() : 0;
    {
        TCell gone(std::move(FCells[Slot(I)]));  // what the cell holds goes now
    }
    if (FGapSize == 0 || I + 1 == FGapAt) FGapAt = static_cast<std::uint32_t>(I);
    ++FGapSize;
    if (empty()) {
        FCells.clear();
        FGapAt = FGapSize = 0;
    }
    return moved;
}

template <class TCell>
std::size_t TGridCellStore::TCellRun<TCell>::RoomAtEnd(std::size_t N) {
    const std::size_t moved = CloseGap();
    // Room for a few more cells when the array is full: rows are mostly filled cell by
    // cell, and the usual doubling would leave up to half of each row's array unused.
    const std::size_t size = FCells.size();
    if (FCells.capacity() - size < N) FCells.reserve(std::max(size + N, size + size / 2 + 2));
    return moved;
}

template <class TCell>
template <class... TArgs>
std::size_t TGridCellStore::TCellRun<TCell>::Insert(std::size_t I, TArgs&&... Args) {
    // Mostly a row filled left to right: the cell goes last, into room the array has.
    if (FGapSize == 0 && I == FCells.size() && FCells.size() < FCells.capacity()) {
        FCells.emplace_back(std::forward<TArgs>(Args)...);
        return 0;
    }
    const std::size_t moved = RoomAtEnd(1);
    FCells.emplace(FCells.begin() + static_cast<std::ptrdiff_t>(I), std::forward<TArgs>(Args)...);
    return moved + (FCells.size() - 1 - I);
}

// ---- lookups: each row's cells are sorted by column ----

namespace {
template <class TCells>
bool Holds(const TCells& Cells, std::size_t At, int ACol) {
    return At < Cells.size() && Cells[At].Col == ACol;
}

// The index of column ACol's cell (or of where it would go), with the position found
// last in a row as a hint: reads and writes go along a row cell by cell, so the cell
// wanted is mostly the one found last, the next, or one past the row's last cell.
template <class TCells>
inline std::size_t FindColNear(const TCells& Cells, int ACol, std::size_t& Hint) {
    if (Holds(Cells, Hint, ACol)) return Hint;
    if (Holds(Cells, Hint + 1, ACol)) return ++Hint;
    if (Cells.empty() || Cells.back().Col < ACol) return Hint = Cells.size();  // past the row's last cell
    return Hint = Cells.LowerBound(ACol);
}

// A column gone: its cell goes, the cells right of it move one left.
template <class TCells>
std::size_t DropColumn(std::vector<TCells>& Cells, int ACol) {
    auto it = std::lower_bound(Cells.begin(), Cells.end(), ACol, [](const auto& c, int col) { return c.Col < col; });
    std::size_t moved = 0;
    if (it != Cells.end() && it->Col == ACol) {
        moved = static_cast<std::size_t>(Cells.end() - it) - 1;
        it = Cells.erase(it);
    }
    for (; it != Cells.end(); ++it) --it->Col;
    return moved;
}

template <class TCells, class F>
void RenumberColumns(std::vector<TCells>& Cells, F NewIndex) {
    for (auto& c : Cells) c.Col = NewIndex(c.Col);
    std::stable_sort(Cells.begin(), Cells.end(), [](const auto& a, const auto& b) { return a.Col < b.Col; });
}
}  // namespace

// ---- the stored rows ----

std::size_t TGridCellStore::RowLowerBound(int ARow) const {
    std::size_t low = 0, high = FRowNumbers.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (RowNumber(mid) < ARow)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void TGridCellStore::LowerRowsFrom(std::size_t I) {
    if (FLoweredBy == 0) {
        FLoweredFrom = I;
    } else if (I < FLoweredFrom) {
        // The rows between join those already lowered.
        for (std::size_t i = I; i < FLoweredFrom; ++i) FRowNumbers[i] += FLoweredBy;
        FRenumberedRows += FLoweredFrom - I;
        FLoweredFrom = I;
    } else if (I > FLoweredFrom) {
        // The rows between are lowered by what was owed them, and no further.
        for (std::size_t i = FLoweredFrom; i < I; ++i) FRowNumbers[i] -= FLoweredBy;
        FRenumberedRows += I - FLoweredFrom;
        FLoweredFrom = I;
    }
    ++FLoweredBy;
}

void TGridCellStore::SettleRowNumbers() {
    if (FLoweredBy != 0) {
        for (std::size_t i = FLoweredFrom; i < FRowNumbers.size(); ++i) FRowNumbers[i] -= FLoweredBy;
        FRenumberedRows += FRowNumbers.size() - FLoweredFrom;
    }
    FLoweredFrom = 0;
    FLoweredBy = 0;
}

void TGridCellStore::EraseRowAt(std::size_t I) {
    FRowNumbers.erase(FRowNumbers.begin() + static_cast<std::ptrdiff_t>(I));
    FRowCells.erase(FRowCells.begin() + static_cast<std::ptrdiff_t>(I));
    if (I < FLoweredFrom) --FLoweredFrom;
}

void TGridCellStore::Clear() {
    ForgetFoundRow();
    FRowNumbers.clear();
    FRowCells.clear();
    FLoweredFrom = 0;
    FLoweredBy = 0;
}

const TGridCellStore::TRow* TGridCellStore::LookUpRow(int ARow) const {
    const std::size_t at = RowLowerBound(ARow);
    if (at == FRowNumbers.size() || RowNumber(at) != ARow) return nullptr;
    FFoundRow = FRowCells[at].get();
    FFoundRowIndex = ARow;
    return FFoundRow;
}

std::string_view TGridCellStore::TextView(int ACol, int ARow) const {
    const TRow* row = FindRow(ARow);
    if (row == nullptr) return {};
    const std::size_t at = FindColNear(row->Texts, ACol, FTextHint);
    if (!Holds(row->Texts, at, ACol)) return {};
    const TTextCell& cell = row->Texts[at];
    return std::string_view(cell.Data(), cell.Size());
}

TObject* TGridCellStore::Object(int ACol, int ARow) const {
    TFoundObject& found = FFoundObject;
    if (found.Known && found.Col == ACol && found.Row == ARow) return found.Object;
    TObject* object = nullptr;
    if (const TRow* row = FindRow(ARow)) {
        const std::size_t at = FindColNear(row->Objects, ACol, FObjectHint);
        if (Holds(row->Objects, at, ACol)) object = row->Objects[at].Object;
    }
    found = {true, ACol, ARow, object};
    return object;
}

TGridCellStore::TRow* TGridCellStore::LookUpRowToWrite(int ARow, bool Make) {
    const std::size_t at = RowLowerBound(ARow);
    TRow* row = nullptr;
    if (at < FRowNumbers.size() && RowNumber(at) == ARow) {
        row = FRowCells[at].get();
    } else {
        if (!Make) return nullptr;
        // A table is mostly filled row after row alike: the row below the one a cell was
        // added to last takes room for as many cells as that row holds, instead of
        // growing to it step by step.
        auto made = std::make_unique<TRow>();
        if (ARow == FLastWrittenRow + 1) {
            made->Texts.Reserve(FLastWrittenTexts);
            made->Objects.Reserve(FLastWrittenObjects);
        }
        row = made.get();
        // A row put in among the lowered ones is stored lowered alike.
        int number = ARow;
        if (at < FLoweredFrom)
            ++FLoweredFrom;
        else
            number += FLoweredBy;
        FRowNumbers.insert(FRowNumbers.begin() + static_cast<std::ptrdiff_t>(at), number);
        FRowCells.insert(FRowCells.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
    }
    FFoundRow = row;
    FFoundRowIndex = ARow;
    return row;
}

void TGridCellStore::DropIfEmpty(int ARow, const TRow& Row) {
    if (!Row.Empty()) return;
    ForgetFoundRow();
    EraseRowAt(RowLowerBound(ARow));
}

void TGridCellStore::SetText(int ACol, int ARow, const String& Value) {
    TRow* row = RowToWrite(ARow, !Value.empty());
    if (row == nullptr) return;
    auto& texts = row->Texts;
    const std::size_t at = FindColNear(texts, ACol, FTextHint);
    if (Holds(texts, at, ACol)) {
        if (!Value.empty()) {
            texts[at].Assign(Value);
            return;
        }
        FShiftedCells += texts.Erase(at);
        DropIfEmpty(ARow, *row);
        return;
    }
    if (Value.empty()) return;
    FShiftedCells += texts.Insert(at, ACol, Value);
    NoteWrittenRow(ARow, *row);
}

void TGridCellStore::SetObject(int ACol, int ARow, TObject* Value) {
    FFoundObject = {};
    TRow* row = RowToWrite(ARow, Value != nullptr);
    if (row == nullptr) return;
    auto& objects = row->Objects;
    const std::size_t at = FindColNear(objects, ACol, FObjectHint);
    if (Holds(objects, at, ACol)) {
        if (Value != nullptr) {
            objects[at].Object = Value;
            FFoundObject = {true, ACol, ARow, Value};
            return;
        }
        FShiftedCells += objects.Erase(at);
        DropIfEmpty(ARow, *row);
        return;
    }
    if (Value == nullptr) return;
    FShiftedCells += objects.Insert(at, TObjectCell{ACol, Value});
    NoteWrittenRow(ARow, *row);
    // The cell's settings are mostly read again next (a record put in is changed further).
    FFoundObject = {true, ACol, ARow, Value};
}

bool TGridCellStore::RowEndsBefore(int ACol, int ARow) const {
    const TRow* row = FindRow(ARow);
    if (row == nullptr) return true;
    return (row->Texts.empty() || row->Texts.back().Col < ACol) &&
           (row->Objects.empty() || row->Objects.back().Col < ACol);
}

void TGridCellStore::SetRun(int FirstCol, int ARow, std::span<const std::string_view> Texts,
                            std::span<TObject* const> Objects) {
    if (!RowEndsBefore(FirstCol, ARow)) {
        for (std::size_t i = 0; i < Texts.size(); ++i) SetText(FirstCol + static_cast<int>(i), ARow, String(Texts[i]));
        for (std::size_t i = 0; i < Objects.size(); ++i) SetObject(FirstCol + static_cast<int>(i), ARow, Objects[i]);
        return;
    }
    // Cells that hold nothing and take nothing: no row is made for them.
    const bool anything = std::any_of(Texts.begin(), Texts.end(), [](std::string_view t) { return !t.empty(); }) ||
                          std::any_of(Objects.begin(), Objects.end(), [](const TObject* o) { return o != nullptr; });
    if (!anything) return;
    FFoundObject = {};
    TRow& row = *RowToWrite(ARow, true);
    FShiftedCells += row.Texts.RoomAtEnd(Texts.size()) + row.Objects.RoomAtEnd(Objects.size());
    for (std::size_t i = 0; i < Texts.size(); ++i)
        if (!Texts[i].empty()) row.Texts.Append(FirstCol + static_cast<int>(i), Texts[i]);
    for (std::size_t i = 0; i < Objects.size(); ++i)
        if (Objects[i] != nullptr) row.Objects.Append(TObjectCell{FirstCol + static_cast<int>(i), Objects[i]});
    NoteWrittenRow(ARow, row);
}

void TGridCellStore::DropRowsFrom(int ARow, const std::function<void(std::span<TObject* const>)>& Release) {
    ForgetFoundRow();
    const std::size_t from = RowLowerBound(ARow);
    if (Release) {
        // A row's objects at a time: a table of millions of cells makes one call a row.
        std::vector<TObject*> objects;
        for (std::size_t i = from; i < FRowCells.size(); ++i) {
            const std::vector<TObjectCell>& cells = FRowCells[i]->Objects.Packed(FShiftedCells);
            objects.resize(cells.size());
            for (std::size_t c = 0; c < cells.size(); ++c) objects[c] = cells[c].Object;
            Release(objects);
        }
    }
    FRowNumbers.resize(from);
    FRowCells.resize(from);
    FLoweredFrom = std::min(FLoweredFrom, from);
}

void TGridCellStore::DeleteRow(int ARow) {
    ForgetFoundRow();
    const std::size_t at = RowLowerBound(ARow);
    if (at < FRowNumbers.size() && RowNumber(at) == ARow) EraseRowAt(at);
    // The rows below keep their cells and their order, and take the numbers above.
    if (at < FRowNumbers.size()) LowerRowsFrom(at);
}

void TGridCellStore::DeleteColumn(int ACol) {
    ForgetFoundRow();
    SettleRowNumbers();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < FRowCells.size(); ++i) {
        TRow& row = *FRowCells[i];
        FShiftedCells += DropColumn(row.Texts.Packed(FShiftedCells), ACol);
        FShiftedCells += DropColumn(row.Objects.Packed(FShiftedCells), ACol);
        if (row.Empty()) continue;
        FRowNumbers[kept] = FRowNumbers[i];
        if (kept != i) FRowCells[kept] = std::move(FRowCells[i]);
        ++kept;
    }
    FRowNumbers.resize(kept);
    FRowCells.resize(kept);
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
    SettleRowNumbers();
    // Only the stored rows from the lower of the two lines to the higher change: the moved
    // one goes to the other end of them, the rest shift by one towards where it was.
    const auto first = static_cast<std::ptrdiff_t>(RowLowerBound(std::min(FromIndex, ToIndex)));
    const auto last = static_cast<std::ptrdiff_t>(RowLowerBound(std::max(FromIndex, ToIndex) + 1));
    if (first == last) return;
    for (auto i = first; i < last; ++i) {
        int& number = FRowNumbers[static_cast<std::size_t>(i)];
        number = MovedLineIndex(number, FromIndex, ToIndex);
    }
    FRenumberedRows += static_cast<std::size_t>(last - first);
    const auto numbers = FRowNumbers.begin();
    const auto cells = FRowCells.begin();
    if (FromIndex < ToIndex && FRowNumbers[static_cast<std::size_t>(first)] == ToIndex) {
        std::rotate(numbers + first, numbers + first + 1, numbers + last);
        std::rotate(cells + first, cells + first + 1, cells + last);
    } else if (FromIndex > ToIndex && FRowNumbers[static_cast<std::size_t>(last - 1)] == ToIndex) {
        std::rotate(numbers + first, numbers + last - 1, numbers + last);
        std::rotate(cells + first, cells + last - 1, cells + last);
    }
}

void TGridCellStore::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    FFoundObject = {};
    auto moved = [&](int c) { return MovedLineIndex(c, FromIndex, ToIndex); };
    for (auto& row : FRowCells) {
        RenumberColumns(row->Texts.Packed(FShiftedCells), moved);
        RenumberColumns(row->Objects.Packed(FShiftedCells), moved);
    }
}

void TGridCellStore::ForEachObject(const std::function<void(TObject*)>& Visit) const {
    for (const auto& stored : FRowCells) {
        const TRow& row = *stored;
        for (std::size_t i = 0; i < row.Objects.size(); ++i) Visit(row.Objects[i].Object);
    }
}

int TGridCellStore::StoredCells() const {
    int n = 0;
    for (const auto& stored : FRowCells) {
        const TRow& row = *stored;
        // A cell with both a text and an object counts once.
        n += static_cast<int>(row.Texts.size() + row.Objects.size());
        for (std::size_t i = 0; i < row.Objects.size(); ++i) {
            const int col = row.Objects[i].Col;
            if (Holds(row.Texts, row.Texts.LowerBound(col), col)) --n;
        }
    }
    return n;
}
