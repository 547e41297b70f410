#pragma once
// What the stages of one cell's painting hand each other: the content stage fills it,
// the text stage adds the text's size, and the graphic stage draws the cell object with
// it. Shared by the painting sources of the grid only.
#include "grid/VerAvur.h"

struct TCellPaint {
    TCanvas* Canvas = nullptr;
    int ACol = 0;       // display column
    int RC = 0;         // real column
    int ARow = 0;
    int RS = 0;         // the row as the row-selection set counts it
    TRect R;            // the cell rectangle as the layers leave it
    TGridDrawState S;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    TCellGraphic* G = nullptr;
    int GW = 0, GH = 0;
    bool DisplText = true;
    TCellHAlign GHA = haLeft;
    TCellVAlign GVA = vaTop;
    TColor SavedBrush = clNone;  // brush and font colours before the fixed-cell looks
    TColor SavedFont = clNone;
    int TextWidth = 0;           // text width the text stage measured
};
