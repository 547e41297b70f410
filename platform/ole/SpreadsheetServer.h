#pragma once
// The spreadsheet program's automation server ("excel.application"): an application
// with its workbooks, each with its worksheets and their ranges of cells, kept in
// memory and opened from and saved to Office Open XML files (WorkbookFile.h).
//
// Application: WorkBooks, ActiveWorkBook, ActiveSheet, ActiveCell, Quit.
// WorkBooks: Add, Open(FileName), Count, Item(Index).
// WorkBook: Sheets(Index) and WorkSheets(Index) (an index from 1 or a name; without one
//   the sheets' collection), SaveAs(FileName) (".XLSX" added to a name without
//   extension), Save, Close(SaveChanges), Name.
// Sheets: Count, Item(Index), Add (a new worksheet before the active one, made active).
// WorkSheet: Name (read and set), Range(Address), UsedRange.
// Range: Value (one cell: its value; a block: an array [1..rows, 1..columns]; set from
//   one value or an array), Address, Row, Column.
// After Quit every object of the instance refuses its calls.
#include "platform/ole/Variants.h"

Variant CreateSpreadsheetApplication();
