#pragma once
// The grid's binary cell format: a rectangle of cells with texts, cell properties, cell
// graphics and the pictures and lists the graphics own, as a run of records in the
// platform's component streaming (a header, then per cell a text record, its property
// record, its graphic record and the graphic's object record). The clipboard format
// "TRedIzevozUvuv Cells" holds one such block.
//
// A block is checked before the grid changes: a header whose width or height list is
// short or holds no number raises and leaves the grid as it was; cells that would land
// outside the grid are left out. A block cut short raises the platform's reading error;
// the cells read before it stay.
#include "grid/VerAvur.h"

class TStream;

struct TGridBinHeader {
    int ColCount = 0, RowCount = 0;
    String ColWidths, RowHeights;  // decimal numbers joined by commas
    bool FullGrid = false;
    int ID = 0;  // the writing grid's window
};

// What a block says of the grid that wrote it: its window handle as a number.
int GridBinID(TRedIzevozUvuv& Grid);

void SaveRectToBinStream(TRedIzevozUvuv& Grid, const TGridRect& R, TStream* Stream);
void LoadAtPointFromBinStream(TRedIzevozUvuv& Grid, TPoint Point, TStream* Stream);
TGridBinHeader ReadBinHeader(TStream* Stream);
// The whole grid (without fixed cells unless ExportFixedCells); a load places the block
// at (0, 0) and recounts the tree rows.
void SaveToBinStream(TRedIzevozUvuv& Grid, TStream* Stream);
void LoadFromBinStream(TRedIzevozUvuv& Grid, TStream* Stream);
void SaveToBinFile(TRedIzevozUvuv& Grid, const String& FileName);
void LoadFromBinFile(TRedIzevozUvuv& Grid, const String& FileName);
