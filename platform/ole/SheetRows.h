#pragma once
// Whole rows of a worksheet written top to bottom, kept as a compact run of bytes instead
// of a map entry per cell: what a large table written a block of rows at a time costs.
// The bytes go to an unnamed temporary file a few megabytes at a time, so that a table
// of millions of cells takes no more memory than one such piece; when no temporary file
// can be written they stay in memory. Each value reads back as the variant the cell map
// would hold for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ole/CellAddress.h"
#include "platform/ole/Variants.h"

// One cell's value as the rows hand it out, without a copy of its text. A text given as
// an ANSI string (varString) keeps its bytes in Text; a wide one (varOleStr) in Wide.
struct TCellValue {
    TVarType Type = varEmpty;   // varString, varOleStr, varInteger, varInt64, varDouble, varDate, varBoolean, varError
    std::string_view Text;
    std::u16string_view Wide;
    double Number = 0;          // varDouble, varDate
    Int64 Whole = 0;            // varInteger, varInt64
    bool Truth = false;
    HRESULT Error = 0;

    // The value as a cell of the map keeps it: texts as wide strings.
    Variant Stored() const;
};

// The value a cell keeps of V (empty and null: none); EVariantError for a value no cell
// can hold.
TCellValue CellValueOf(const Variant& V);

class TSheetRows {
public:
    TSheetRows() = default;
    TSheetRows(TSheetRows&& Other) noexcept;
    TSheetRows& operator=(TSheetRows&& Other) noexcept;
    TSheetRows(const TSheetRows&) = delete;
    TSheetRows& operator=(const TSheetRows&) = delete;
    ~TSheetRows();

    bool Empty() const { return FCount == 0; }
    std::size_t Count() const { return FCount; }   // cells with a value
    // The first row after the rows held: a row appended must be at or below it.
    int EndRow() const { return FEndRow; }
    // The block from the first to the last row and column holding a value; false when none.
    bool UsedArea(TCellArea& Area) const;

    // A row is added cell by cell, left to right: BeginRow, then Add for each cell with
    // a value, then FinishRow. Row must be at least EndRow(), columns rising.
    void BeginRow(int Row);
    void Add(int Column, const TCellValue& Value);
    void FinishRow();

    // Calls Each for every cell, row by row, left to right; a value's text lives until
    // Each returns.
    using TEachCell = std::function<void(int Row, int Column, const TCellValue& Value)>;
    void ForEach(const TEachCell& Each) const;

    void Clear();

private:
    void SpillPending();

    std::string FPending;            // rows not written to the file yet
    int FFile = -1;                  // the temporary file, or -1
    std::uint64_t FFileSize = 0;
    bool FFileFailed = false;        // no file could be written: everything stays in memory
    std::size_t FRowStart = 0;       // where the open row's record starts in FPending
    std::uint32_t FRowCells = 0;
    int FRow = 0, FFirstColumn = 0, FLastColumn = 0;   // the open row and its columns so far
    int FEndRow = 1;
    std::size_t FCount = 0;
    TCellArea FUsed;
};
