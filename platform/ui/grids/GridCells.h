#pragma once
// The cell slots of a string grid: a text and an object per cell, kept sparsely so
// that cells written beyond the grid's current row and column counts stay stored and
// show once the counts grow. Only cells holding a text or an object take memory, and
// little of it: a row is a sorted array of its texts (short ones kept in place, longer
// ones in a block of their own) and, apart, of its objects, which few cells have.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"

class TGridCellStore {
public:
    TGridCellStore() = default;
    TGridCellStore(const TGridCellStore&) = delete;
    TGridCellStore& operator=(const TGridCellStore&) = delete;

    String Text(int ACol, int ARow) const { return String(TextView(ACol, ARow)); }
    // The text without a copy: valid until the store next changes.
    std::string_view TextView(int ACol, int ARow) const;
    TObject* Object(int ACol, int ARow) const;
    void SetText(int ACol, int ARow, const String& Value);
    void SetObject(int ACol, int ARow, TObject* Value);
    // Whether row ARow holds nothing at column ACol or right of it.
    bool RowEndsBefore(int ACol, int ARow) const;
    // Columns FirstCol, FirstCol + 1, ... of row ARow take Texts and Objects, as SetText
    // and SetObject column by column do. A row that holds nothing from FirstCol on (a table
    // filled row by row, left to right) takes them at its end in one step.
    void SetRun(int FirstCol, int ARow, std::span<const std::string_view> Texts, std::span<TObject* const> Objects);

    // Row ARow goes; every row below it (stored beyond the counts too) moves up one.
    void DeleteRow(int ARow);
    void DeleteColumn(int ACol);
    // The line at FromIndex is taken out and put in at ToIndex; the lines between
    // shift by one towards FromIndex.
    void MoveRow(int FromIndex, int ToIndex);
    void MoveColumn(int FromIndex, int ToIndex);
    // Every cell of row ARow and the rows after it goes; Release is handed the objects
    // held there first, a row's at a time.
    void DropRowsFrom(int ARow, const std::function<void(std::span<TObject* const>)>& Release);
    void Clear();

    // One past the last row holding something, also beyond the grid's counts; 0 when none.
    int RowEnd() const { return FRowNumbers.empty() ? 0 : RowNumber(FRowNumbers.size() - 1) + 1; }
    // Number of cells holding something (for tests and diagnostics).
    int StoredCells() const;
    // Each object kept, also beyond the grid's counts, row by row.
    void ForEachObject(const std::function<void(TObject*)>& Visit) const;
    // Number of cells moved along their rows to close the room of cells taken out or to
    // make room for new ones, since the store was made (for tests and diagnostics).
    std::size_t ShiftedCells() const { return FShiftedCells; }
    // Number of stored row numbers rewritten to follow rows deleted or moved above them,
    // since the store was made (for tests and diagnostics).
    std::size_t RenumberedRows() const { return FRenumberedRows; }

private:
    // A column's text in 16 bytes: up to 8 bytes of it in place, a longer one on the heap.
    class TTextCell {
    public:
        TTextCell(int ACol, std::string_view Value);
        TTextCell(TTextCell&& Other) noexcept;
        TTextCell& operator=(TTextCell&& Other) noexcept;
        ~TTextCell() { Release(); }

        std::int32_t Col;
        const char* Data() const { return FSize <= kInline ? FInline : FHeap; }
        std::uint32_t Size() const { return FSize; }
        void Assign(std::string_view Value);

    private:
        static constexpr std::uint32_t kInline = 8;
        void Release();
        std::uint32_t FSize = 0;
        union {
            char FInline[kInline];
            char* FHeap;
        };
    };
    struct TObjectCell {
        std::int32_t Col;
        TObject* Object;
    };
    // The cells of one kind in a row, sorted by column. A cell taken out leaves its slot
    // as a gap, and a cell taken out beside the gap widens it: a row emptied cell by cell
    // from either end, or from any column on, moves each cell at most once, where closing
    // every gap at once would move the rest of the row each time. The gap closes when a
    // cell is added or the row is walked whole. Indexes count the cells, not the gap.
    template <class TCell>
    class TCellRun {
    public:
        std::size_t size() const { return FCells.size() - FGapSize; }
        bool empty() const { return size() == 0; }
        TCell& operator[](std::size_t I) { return FCells[Slot(I)]; }
        const TCell& operator[](std::size_t I) const { return FCells[Slot(I)]; }
        const TCell& back() const { return (*this)[size() - 1]; }
        // The index of the first cell at column ACol or right of it.
        std::size_t LowerBound(int ACol) const;
        // Each answers the number of cells it moved.
        std::size_t Erase(std::size_t I);
        template <class... TArgs>
        std::size_t Insert(std::size_t I, TArgs&&... Args);
        // Room for N cells more at the end, as Insert makes it, the gap closed first:
        // answers the cells moved. Append then puts a cell there.
        std::size_t RoomAtEnd(std::size_t N);
        template <class... TArgs>
        void Append(TArgs&&... Args) {
            FCells.emplace_back(std::forward<TArgs>(Args)...);
        }
        void Reserve(std::size_t N) { FCells.reserve(N + FGapSize); }
        // Every cell in order, with no gap between them; Shifted grows by the cells moved.
        std::vector<TCell>& Packed(std::size_t& Shifted) {
            Shifted += CloseGap();
            return FCells;
        }
        const std::vector<TCell>& Packed(std::size_t& Shifted) const {
            Shifted += CloseGap();
            return FCells;
        }

    private:
        std::size_t Slot(std::size_t I) const { return I < FGapAt ? I : I + FGapSize; }
        std::size_t CloseGap() const;
        // Mutable so that a walk of a const row can close the gap: the cells stay the same.
        mutable std::vector<TCell> FCells;
        mutable std::uint32_t FGapAt = 0, FGapSize = 0;
    };

    struct TRow {
        TCellRun<TTextCell> Texts;      // by column, no empty texts
        TCellRun<TObjectCell> Objects;  // by column, no null objects
        bool Empty() const { return Texts.empty() && Objects.empty(); }
    };

    // The stored rows in order: their numbers in one array, their cells beside them in
    // another. Deleting a row shifts the arrays' tails, not a tree's nodes, and lowers the
    // numbers after it lazily: from FLoweredFrom on, each stored number is FLoweredBy
    // above the row's own. Rows deleted one after another at one place (a run of rows
    // taken out) then cost nothing each in renumbering; a deletion elsewhere settles the
    // numbers between the two places only.
    std::vector<int> FRowNumbers;
    std::vector<std::unique_ptr<TRow>> FRowCells;
    std::size_t FLoweredFrom = 0;
    int FLoweredBy = 0;
    int RowNumber(std::size_t I) const { return I < FLoweredFrom ? FRowNumbers[I] : FRowNumbers[I] - FLoweredBy; }
    // The index of the first stored row numbered ARow or after it.
    std::size_t RowLowerBound(int ARow) const;
    // Every stored row from index I on takes the number below its own.
    void LowerRowsFrom(std::size_t I);
    // The stored numbers made the rows' own again.
    void SettleRowNumbers();
    void EraseRowAt(std::size_t I);

    // Mostly the row found last: painting and filling go along a row.
    const TRow* FindRow(int ARow) const {
        return FFoundRow != nullptr && FFoundRowIndex == ARow ? FFoundRow : LookUpRow(ARow);
    }
    // The row to write, made when Make and missing (null when missing and not Make).
    TRow* RowToWrite(int ARow, bool Make) {
        return FFoundRow != nullptr && FFoundRowIndex == ARow ? const_cast<TRow*>(FFoundRow) : LookUpRowToWrite(ARow, Make);
    }
    // The same, for a row other than the one found last; either is then the one found.
    const TRow* LookUpRow(int ARow) const;
    TRow* LookUpRowToWrite(int ARow, bool Make);
    // A row left with nothing goes.
    void DropIfEmpty(int ARow, const TRow& Row);
    // Forgets the row FindRow found last, and the object found last; every change that
    // can take a row out calls it.
    void ForgetFoundRow() const {
        FFoundRow = nullptr;
        FFoundObject = {};
    }

    // The row a cell was added to last, with its number of texts and objects.
    int FLastWrittenRow = -2;
    std::size_t FLastWrittenTexts = 0, FLastWrittenObjects = 0;
    void NoteWrittenRow(int ARow, const TRow& Row) {
        FLastWrittenRow = ARow;
        FLastWrittenTexts = Row.Texts.size();
        FLastWrittenObjects = Row.Objects.size();
    }
    // The row found last: painting reads a row's cells one after another.
    mutable const TRow* FFoundRow = nullptr;
    mutable int FFoundRowIndex = 0;
    // Where in a row the text and the object were found last (checked before use).
    mutable std::size_t FTextHint = 0;
    mutable std::size_t FObjectHint = 0;
    mutable std::size_t FShiftedCells = 0;
    std::size_t FRenumberedRows = 0;
    // The cell whose object was asked for last and its answer: painting a cell asks for
    // the same cell's object many times over (its looks, its state, its graphic).
    struct TFoundObject {
        bool Known = false;
        int Col = 0, Row = 0;
        TObject* Object = nullptr;
    };
    mutable TFoundObject FFoundObject;
};
