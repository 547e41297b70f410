// Print runs, previews and drawing onto a caller's canvas.
#include "grid/editors/VerAvurPrint.h"

#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/print/Printer.h"

namespace {

// Both ends are inclusive display indexes: 5 columns by 10 rows give 0, 0, 4, 9. With no rows the
// bottom is -1, and loops running from Top while Row <= Bottom do nothing.
TGridRect WholeGrid(TRedIzevozUvuv& Grid) {
    return TGridRect{0, 0, Grid.GetColCountEx() - 1, Grid.GetRowCountEx() - 1};
}

// The canvas in MM_LOMETRIC for as long as this lives; the mode it had comes back.
class TMetricMapping {
public:
    explicit TMetricMapping(TCanvas* Canvas) : FDC(Canvas->Handle()), FMode(SetMapMode(FDC, MM_LOMETRIC)) {}
    ~TMetricMapping() { SetMapMode(FDC, FMode); }
    TMetricMapping(const TMetricMapping&) = delete;
    TMetricMapping& operator=(const TMetricMapping&) = delete;

private:
    // FDC has to stay declared ahead of FMode: members are initialised in declaration order, and
    // FMode's initialiser already uses FDC to switch the mode and catch the old one.
    HDC FDC;
    int FMode;
};

} // namespace

void Print(TRedIzevozUvuv& Grid) { PrivatePrintRect(Grid, WholeGrid(Grid), false); }
void PrintSelection(TRedIzevozUvuv& Grid) { PrivatePrintRect(Grid, Grid.Selection(), false); }
void PrintRect(TRedIzevozUvuv& Grid, const TGridRect& ARect) { PrivatePrintRect(Grid, ARect, false); }
// The range stays the whole grid; the true SelectionOnly is what asks BuildPages to narrow it.
void PrintSelectedRows(TRedIzevozUvuv& Grid) { PrivatePrintRect(Grid, WholeGrid(Grid), true); }
void PrintSelectedCols(TRedIzevozUvuv& Grid) { PrivatePrintRect(Grid, WholeGrid(Grid), true); }

// Runs BuildPages twice over the same range, first to count and then to print, because the page
// numbers and OnPrintStart need the total beforehand.
void PrivatePrintRect(TRedIzevozUvuv& Grid, const TGridRect& ARect, bool SelectionOnly) {
    TGridPrintState& S = Grid.PrintState();
    TPrintSettings* PS = Grid.PrintSettings();
    Grid.ExportNotification(esExportStart, -1);
    S.Range = ARect;
    TPrinter* P = Printer();
    P->SetOrientation(PS->Orientation());
    HDC PDC = P->Handle();
    // 254 tenths of a millimetre make an inch, so 4960 pixels at 600 dpi become 2100, or 210 mm.
    // The orientation is set earlier because it decides which side is the width.
    S.PageRect = TRect{0, 0, int(std::lround(254.0 / GetDeviceCaps(PDC, LOGPIXELSX) * P->PageWidth())),
                       int(std::lround(254.0 / GetDeviceCaps(PDC, LOGPIXELSY) * P->PageHeight()))};
    P->BeginDoc();
    TCanvas* C = P->Canvas();
    const int SavedMode = SetMapMode(C->Handle(), MM_LOMETRIC);
    int Pages = 0;
    try {
        Pages = BuildPages(Grid, C, prCalcPrint, -1, SelectionOnly);
        S.FromPage = 1;
        S.ToPage = Pages;
        if (Grid.OnPrintStart) Grid.OnPrintStart(&Grid, Pages, S.FromPage, S.ToPage);
        // A count of 0 ends here too, since ToPage was just set to it. The mapping mode goes back
        // before the job is dropped, here and in the handler below.
        if (S.FromPage == 0 || S.ToPage == 0 || S.ToPage < S.FromPage) {
            SetMapMode(C->Handle(), SavedMode);
            P->Abort();
            return;
        }
        P->SetTitle(PS->JobName());
        BuildPages(Grid, C, prPrint, Pages, SelectionOnly);
    } catch (...) {
        SetMapMode(C->Handle(), SavedMode);
        P->Abort();
        throw;
    }
    SetMapMode(C->Handle(), SavedMode);
    P->EndDoc();
    Grid.ExportNotification(esExportDone, -1);
}

void PrintPreview(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect) {
    PrivatePrintPreviewRect(Grid, Canvas, ARect, false, WholeGrid(Grid));
}
void PrintPreviewRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, const TGridRect& GridRect) {
    PrivatePrintPreviewRect(Grid, Canvas, ARect, false, GridRect);
}
void PrintPreviewSelection(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect) {
    PrivatePrintPreviewRect(Grid, Canvas, ARect, false, Grid.Selection());
}
void PrintPreviewSelectedRows(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect) {
    PrivatePrintPreviewRect(Grid, Canvas, ARect, true, WholeGrid(Grid));
}
void PrintPreviewSelectedCols(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect) {
    PrivatePrintPreviewRect(Grid, Canvas, ARect, true, WholeGrid(Grid));
}

// Unlike a print run this leaves FromPage and ToPage as they were set before the call. Metric
// restores the canvas's mode even when a pass throws.
void PrivatePrintPreviewRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, bool SelectionOnly,
                             const TGridRect& GridRect) {
    TGridPrintState& S = Grid.PrintState();
    S.Range = GridRect;
    TMetricMapping Metric(Canvas);
    S.PageRect = ARect;
    const int Pages = BuildPages(Grid, Canvas, prCalcPreview, -1, SelectionOnly);
    // Set again so that the drawing pass starts from the caller's rectangle, whatever the counting
    // pass left there.
    S.PageRect = ARect;
    BuildPages(Grid, Canvas, prPreview, Pages, SelectionOnly);
}

void PrintDraw(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect) {
    PrintDrawRect(Grid, Canvas, ARect, WholeGrid(Grid));
}

// There is no counting pass: the total is given as 1. FromPage and ToPage stay at 1 in the grid's
// state afterwards, so a later preview shows page 1 until they are set again.
void PrintDrawRect(TRedIzevozUvuv& Grid, TCanvas* Canvas, const TRect& ARect, const TGridRect& GridRect) {
    TGridPrintState& S = Grid.PrintState();
    S.Range = GridRect;
    S.PageRect = ARect;
    S.FromPage = 1;
    S.ToPage = 1;
    TMetricMapping Metric(Canvas);
    BuildPages(Grid, Canvas, prPrint, 1, false);
}
