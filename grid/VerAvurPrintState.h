#pragma once
// What the grid keeps of printing between runs: the range of cells a run covers, the
// page rectangle, the pages a run outputs, the scale fonts take while a page is drawn,
// and the column layout of the last run in tenths of a millimetre.
#include <array>

#include "platform/ui/grids/Grids.h"

// The layout holds columns 0 to 511; ranges reaching further are cut there.
constexpr int PrintLayoutColumns = 512;

struct TGridPrintState {
    TGridRect Range{};
    TRect PageRect{};
    int FromPage = 1;
    int ToPage = 1;
    double FontScale = 1.0;
    std::array<int, PrintLayoutColumns> ColWidths{};
    std::array<int, PrintLayoutColumns + 1> ColOffsets{};   // one more: the last column's right edge
};
