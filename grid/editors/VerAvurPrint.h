#pragma once
// The grid on paper: a print run on the current printer, a preview of chosen pages on
// any canvas, and page 1 drawn onto a caller's canvas. Every one of them lays the cells
// out in column strips and pages, in tenths of a millimetre on a canvas switched to
// MM_LOMETRIC, as the grid's PrintSettings ask. The grid keeps the range, the pages to
// output and the column layout of the last run (TGridPrintState).
#include "grid/VerAvur.h"

class TCanvas;

enum TPrintMethod : int { prPreview, prPrint, prCalcPrint, prCalcPreview };

// Print runs: all cells, the selection, a range (display indexes), the rows or columns
// picked in the row or column selection.
void Print(TRedIzevozUvuv& Grid);
void PrintSelection(TRedIzevozUvuv& Grid);
void PrintRect(TRedIzevozUvuv& Grid, const TGridRect& ARect);
void PrintSelectedRows(TRedIzevozUvuv& Grid);
void PrintSelectedCols(TRedIzevozUvuv& Grid);
// Counts the pages, lets OnPrintStart narrow them (a page 0 or ToPage below FromPage
// drops the job), then prints them.
void PrivatePrintRect(TRedIzevozUvuv& Grid, const TGridRect& ARect, bool SelectionOnly);

// Pages FromPage .. ToPage (SetPreviewPage) into ARect (device units) of Canvas.
void PrintPreview(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect);
void PrintPreviewRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, const TGridRect& GridRect);
void PrintPreviewSelection(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect);
void PrintPreviewSelectedRows(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect);
void PrintPreviewSelectedCols(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect);
void PrivatePrintPreviewRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, bool SelectionOnly,
                             const TGridRect& GridRect);

// Page 1 onto Canvas, sized by the canvas's clipping rectangle (ARect is not used).
void PrintDraw(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect);
void PrintDrawRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, const TGridRect& GridRect);

// Lays out the grid's print range on Canvas (in MM_LOMETRIC) and returns the number of
// pages; the counting methods draw nothing and fire no page events. Total: the page
// count the page numbers show.
int BuildPages(TRedIzevozUvuv& Grid, TCanvas* Canvas, TPrintMethod Method, int Total, bool SelectionOnly);
