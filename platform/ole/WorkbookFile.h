#pragma once
// A spreadsheet workbook in memory and as an Office Open XML file: worksheets in order,
// each with its name and the values of its cells (numbers, truth values, texts and
// error values; a cell without a value is not kept).
//
// Reading takes files from anywhere: a damaged package, part or value raises
// EPackageError (PackageError.h), and a workbook with more than MaxCells values is
// refused the same way.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/CellAddress.h"
#include "platform/ole/SheetRows.h"
#include "platform/ole/Variants.h"

// The error values of cells, as variants carry them.
enum : HRESULT {
    xlErrNull = static_cast<HRESULT>(0x800A07D0u), xlErrDiv0 = static_cast<HRESULT>(0x800A07D7u),
    xlErrValue = static_cast<HRESULT>(0x800A07DFu), xlErrRef = static_cast<HRESULT>(0x800A07E7u),
    xlErrName = static_cast<HRESULT>(0x800A07EDu), xlErrNum = static_cast<HRESULT>(0x800A07F4u),
    xlErrNA = static_cast<HRESULT>(0x800A07FAu),
};

struct TWorksheetData {
    WideString Name;
    std::map<std::pair<int, int>, Variant> Cells;   // by (row, column), from 1
    // Whole rows written top to bottom, above every row of Cells (all of which are at or
    // below Rows.EndRow()): a large table costs a few bytes a cell there.
    TSheetRows Rows;

    // The block from the first to the last row and column that hold a value; false
    // for a sheet without any.
    bool UsedArea(TCellArea& Area) const;
    // Moves the cells of Rows into Cells, for a change or a read among them.
    void RowsToCells();
};

struct TWorkbookData {
    std::vector<std::shared_ptr<TWorksheetData>> Sheets;
};

constexpr std::size_t MaxCells = 2000000;

// A workbook file written on a long job's thread tells the job (WorkBeside.h) how far it
// has come: the rows of each worksheet handed to the file (TLongWork::SheetRows, Done of
// Total), then, while the library packs the file, which it does beside the writing thread,
// at once, every tenth of a second or so and when it is through: the bytes of the rows it
// has gone through of all it goes through (TLongWork::WorkbookPacked, Done of Total: it
// reads them twice, laying each sheet out from them, then packing the sheet laid out), or
// where the system does not tell what a thread has read, the file's bytes so far
// (TLongWork::WorkbookGrown). Without a long job the library packs the file on the
// writing thread.

// Writes the workbook to FileName in place of any file there, or raises EOleServerError
// and leaves that file as it was. A text cell that is a number, date or time as the
// program shows it becomes a number or date cell that shows the same text.
void WriteWorkbook(const TWorkbookData& Book, const String& FileName);
// The same workbook file's bytes.
std::string WriteWorkbook(const TWorkbookData& Book);
TWorkbookData ReadWorkbook(std::string_view File);
