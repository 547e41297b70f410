#pragma once
// Cell addresses of a worksheet in the A1 style: columns as letters ("A" .. "XFD"), rows
// as numbers, each part optionally fixed with "$".
#include <string_view>

#include "platform/rtl/Types.h"

constexpr int MaxSheetRows = 1048576;
constexpr int MaxSheetColumns = 16384;

struct TCellArea {
    int Top = 1, Left = 1, Bottom = 1, Right = 1;   // from 1, inclusive
    int Rows() const { return Bottom - Top + 1; }
    int Columns() const { return Right - Left + 1; }
};

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384.
String ColumnLetters(int Column);
// A cell ("B7", "$B$7"); false for anything else or a cell outside the sheet.
bool ParseCell(std::string_view Text, int& Row, int& Column);
// A cell or a block of cells ("A1:C3", "$A$1", "B2:A1" is read as A1:B2); false when
// it is neither.
bool ParseArea(std::string_view Text, TCellArea& Area);
// "$A$1" for one cell, "$A$1:$C$3" for a block.
String AreaAddress(const TCellArea& Area);
