#pragma once
// One layout run of the grid's print range (BuildPages): the units, the column widths
// and strips, the row bands with their cells, headers, footers and page frames. Used by
// VerAvurPrint.cpp only.
#include <memory>

#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurPrint.h"

class TFont;
class TPen;

class TGridPages {
public:
    TGridPages(TRedIzevozUvuv& Grid, TCanvas* Canvas, TPrintMethod Method, int Total, bool SelectionOnly);
    ~TGridPages();
    TGridPages(const TGridPages&) = delete;
    TGridPages& operator=(const TGridPages&) = delete;
    int Run();

private:
    // Units and sizes (VerAvurPrintPages.cpp).
    void SetFont(TFont* Font);   // the font on the canvas at MapFontHeight of its size
    void MeasureUnits();
    void PageSize();
    bool IsPrintRow(int Row);
    bool IsPrintCol(int Col);
    bool Drawing() const { return FMethod == prPreview || FMethod == prPrint; }
    bool PageOutput() const;     // page N + 1 is drawn
    void BlockHeights();
    // Pages.
    void PrintHeaderFooter();
    String PageNumberText();
    void PrintPageFrame(int C1, int C2, int Y);
    void PrintStartPage();
    void RowLoop(int C1, int C2);
    TRect DeviceRect(TRect R);

    // Cells (VerAvurPrintCells.cpp).
    void ColumnWidths();
    int PrintRowHeight(int Row);
    TPoint PrintCellExtent(int Col, int ARow);
    int PrintRowBand(int Y, int FirstCol, int LastCol, int Row);
    void PrintCellContent(int i, int Row, const TRect& CellRect, int CW, int CH, int B, int Y);
    void PrintCellObject(int RC, int Row, TCellGraphic* G, const TRect& GR);
    void PrintCellBorders(int i, int RC, int Row, TRect R, int CW, int CH, int B, int Y);
    void PrintText(int RC, int Row, const String& Text, TTextType Kind, TRect T, const TRect& CellRect,
                   TAlignment AL, TVAlignment VA, int Angle, int MW, int LH, int B);

    TRedIzevozUvuv& FGrid;
    TGridPrintState& FState;
    TPrintSettings* FSettings;
    TCanvas* FCanvas;
    HDC FDC;
    TPrintMethod FMethod;
    int FTotal;
    bool FSelectionOnly;

    double FResRatio = 1.0;   // R
    double FPixel = 1.0;      // P: tenths of a millimetre per screen pixel
    double FFit = 1.0;        // the fit scale
    int FHH = 0, FFH = 0, FBH = 0, FMargin = 0, FCS = 0;
    int FW = 0, FHb = 0;
    int FHh = 0, FFh = 0;
    int FC2 = 0;   // the strip's last column
    int FN = 0, FStrip = 0, FPageInStrip = 0;
    bool FColumnPaging = false, FStop = false, FRepeat = false;
    int FLastRow = -1, FLastHeight = 0;   // the row height asked last
    std::unique_ptr<TPen> FPen;
};
