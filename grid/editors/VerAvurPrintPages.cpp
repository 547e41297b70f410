// BuildPages: units, column strips, the row loop, headers, footers and page frames.
#include "grid/editors/VerAvurPrintPages.h"

#include <algorithm>
#include <cmath>

#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextOut.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WindowDC.h"

namespace {

// Lays the grid's print range out on pages and returns their number, drawing them as well when the
// method is preview or print. Run sets units, page size, fonts and column widths, cuts the columns
// into strips and hands each strip to RowLoop, which takes the rows downwards and breaks the
// pages. Coordinates are tenths of a millimetre and Y falls towards the foot of the page, so
// heights are subtracted from Y. FN, the zero-based page index, feeds the page filter, the
// numbering and the result. The range, widths and offsets live in the grid's print state, which
// outlasts the run.
bool AtTop(TPrintPosition P) { return P == ppTopLeft || P == ppTopRight || P == ppTopCenter; }
bool AtBottom(TPrintPosition P) { return P == ppBottomLeft || P == ppBottomRight || P == ppBottomCenter; }

} // namespace

// Each call lays the range out from the start with a fresh object, so no page or strip counter
// carries over from an earlier run.
int BuildPages(TRedIzevozUvuv& Grid, TCanvas* Canvas, TPrintMethod Method, int Total, bool SelectionOnly) {
    TGridPages Pages(Grid, Canvas, Method, Total, SelectionOnly);
    return Pages.Run();
}

TGridPages::TGridPages(TRedIzevozUvuv& Grid, TCanvas* Canvas, TPrintMethod Method, int Total, bool SelectionOnly)
    : FGrid(Grid), FState(Grid.PrintState()), FSettings(Grid.PrintSettings()), FCanvas(Canvas),
      FDC(Canvas->Handle()), FMethod(Method), FTotal(Total), FSelectionOnly(SelectionOnly),
      FPen(std::make_unique<TPen>()) {}

// The font scale belongs to the grid's state, so it is put back here too, which covers a run that
// an exception cuts short.
TGridPages::~TGridPages() { FState.FontScale = 1.0; }

void TGridPages::SetFont(TFont* Font) {
    FCanvas->Font()->Assign(Font);
    FCanvas->Font()->SetHeight(FGrid.MapFontHeight(Font->Size()));
}

// FN counts from 0 while FromPage and ToPage count from 1. Pages outside that range are still laid
// out, so the numbering stays right; only their header, footer and frame are skipped here.
bool TGridPages::PageOutput() const {
    return Drawing() && FN + 1 >= FState.FromPage && FN + 1 <= FState.ToPage;
}

// With separately selectable rows the row's own flag decides, looked up through RemapRowInv when
// the selection is persistent; otherwise the selection rectangle does, both ends included.
bool TGridPages::IsPrintRow(int Row) {
    if (!FSelectionOnly) return true;
    TMouseActions* MA = FGrid.MouseActions();
    if (MA->DisjunctRowSelect())
        return FGrid.GetRowSelect(MA->RowSelectPersistent() ? FGrid.RemapRowInv(Row) : Row);
    const TGridRect S = FGrid.Selection();
    return Row >= S.Top && Row <= S.Bottom;
}

bool TGridPages::IsPrintCol(int Col) {
    if (!FSelectionOnly) return true;
    if (FGrid.MouseActions()->DisjunctColSelect()) return FGrid.GetColSelect(Col);
    const TGridRect S = FGrid.Selection();
    return Col >= S.Left && Col <= S.Right;
}

void TGridPages::MeasureUnits() {
    SetMapMode(FDC, MM_TEXT);
    const int TargetDpi = GetDeviceCaps(FDC, LOGPIXELSX);
    int ScreenDpi = 0;
    if (FGrid.HandleAllocated()) {
        if (HDC WindowDC = GetDC(FGrid.Handle())) {
            ScreenDpi = GetDeviceCaps(WindowDC, LOGPIXELSX);
            ReleaseDC(FGrid.Handle(), WindowDC);
        }
    }
    // Printer dots per screen dot, which DrawMarkup passes on for HTML: 600 dpi against 96 gives
    // 6.25. Without a window it stays 1.
    FResRatio = ScreenDpi > 0 ? double(TargetDpi) / ScreenDpi : 1.0;
    // From here on the canvas works in tenths of a millimetre. PageSize and the text heights in
    // Run depend on this mode, so MeasureUnits must run first.
    SetMapMode(FDC, MM_LOMETRIC);
    FState.FontScale = 1.0;
    // The grid's own canvas tells the screen's pixels.
    int GridDpi = FGrid.HandleAllocated() ? GetDeviceCaps(FGrid.Canvas()->Handle(), LOGPIXELSX) : ScreenDpi;
    if (GridDpi <= 0) GridDpi = 96;
    // The target's resolution cancels out, leaving 254 / GridDpi: at 96 dpi a screen pixel is
    // about 2.65 tenths of a millimetre.
    FPixel = (254.0 / TargetDpi) * (double(TargetDpi) / GridDpi);
}

void TGridPages::PageSize() {
    TRect& PR = FState.PageRect;
    switch (FMethod) {
    case prPrint: {
        const TRect Clip = FCanvas->ClipRect();
        FW = Clip.Right - Clip.Left;
        // The logical Y axis points up, so the bottom edge is a negative number, and RowLoop
        // compares Y with it directly.
        FHb = Clip.Bottom;
        break;
    }
    case prCalcPrint:
        FW = PR.Right - PR.Left;
        FHb = -PR.Bottom - PR.Top;
        break;
    default: {
        TPoint Corners[2] = {{PR.Left, PR.Top}, {PR.Right, PR.Bottom}};
        // The rectangle is converted in place and stays converted in the grid's state, so it must
        // hold device units again before another run of this kind.
        DPtoLP(FDC, Corners, 2);
        PR = TRect{Corners[0].X, Corners[0].Y, Corners[1].X, Corners[1].Y};
        FW = PR.Right - PR.Left;
        FHb = PR.Bottom - PR.Top;
        break;
    }
    }
}

// Sets the heights kept free for header and footer, using the line heights Run has measured. A
// title of several lines adds one line height for each line after the first: margin 5, line height
// 40, header size 100 and three lines on top give 145 + 80 = 225.
void TGridPages::BlockHeights() {
    const TPrintSettings* PS = FSettings;
    const int Lines = FSettings->TitleLines()->Count();
    const bool Top = AtTop(PS->Time()) || AtTop(PS->Date()) || AtTop(PS->PageNr()) || AtTop(PS->Title());
    const bool Bottom =
        AtBottom(PS->Time()) || AtBottom(PS->Date()) || AtBottom(PS->PageNr()) || AtBottom(PS->Title());
    FHh = PS->HeaderSize();
    if (Top) {
        FHh = FMargin + FHH + PS->HeaderSize();
        if (Lines > 0 && AtTop(PS->Title())) FHh += (Lines - 1) * FHH;
    }
    FFh = FMargin + FFH + PS->FooterSize();
    if (Bottom) {
        FFh = 2 * FMargin + 2 * FFH + PS->FooterSize();
        if (Lines > 0 && AtBottom(PS->Title())) FFh += (Lines - 1) * FFH;
    }
}

int TGridPages::Run() {
    TPrintSettings* PS = FSettings;
    MeasureUnits();
    TGridRect& Range = FState.Range;
    // The layout holds 512 columns: a range reaching further is cut there.
    Range.Right = std::min(Range.Right, PrintLayoutColumns - 1);

    TFont SavedFont;
    SavedFont.Assign(FCanvas->Font());
    TPen SavedPen;
    SavedPen.Assign(FCanvas->Pen());
    FCanvas->Pen()->SetColor(clBlack);
    FCanvas->Pen()->SetStyle(PS->BorderStyle());
    // Pen widths are in tenths of a millimetre too: 1 mm for the double border, otherwise 0.2 mm.
    // FPen keeps a copy, which PrintPageFrame puts back before it draws.
    FCanvas->Pen()->SetWidth(PS->Borders() == pbDouble ? 10 : 2);
    FPen->Assign(FCanvas->Pen());
    SetFont(PS->HeaderFont());
    FHH = FCanvas->TextHeight("gh");
    SetFont(PS->FooterFont());
    FFH = FCanvas->TextHeight("gh");
    SetFont(PS->Font());
    FBH = FCanvas->TextHeight("gh");
    FMargin = FBH / 8;
    // The gap after each column: the set spacing plus 2 mm, or none with fixed widths.
    FCS = PS->UseFixedWidth() ? 0 : PS->ColumnSpacing() + 20;

    PageSize();
    ColumnWidths();
    auto& Width = FState.ColWidths;
    auto& Offset = FState.ColOffsets;
    int T = 0;
    for (int i = Range.Left; i <= Range.Right; ++i)
        if (IsPrintCol(i)) T += Width[i] + FCS;

    FFit = 1.0;
    if (PS->FitToPage() != fpNever) {
        // The gaps do not scale, so they are taken out of both the room and the total. With page
        // width 1900, side margins of 100 each, five printed columns, gaps of 20 and T = 2100, K
        // is 100 and S = 1600 / 2000 = 0.8. When T equals K there is no width to divide by, and S
        // stays 1.
        const int K = (Range.Right - Range.Left + 1) * FCS;
        double S = 1.0;
        if (T != K) S = double(FW - PS->RightSize() - PS->LeftSize() - K) / (T - K);
        // Shrinking never enlarges and growing never reduces; the other modes take the factor as
        // it comes, though fpCustom lets the handler refuse it.
        if (PS->FitToPage() == fpShrink && S > 1.0) S = 1.0;
        if (PS->FitToPage() == fpGrow && S < 1.0) S = 1.0;
        if (PS->FitToPage() == fpCustom && S != 1.0 && FGrid.OnFitToPage) {
            bool Allow = true;
            FGrid.OnFitToPage(&FGrid, S, Allow);
            if (!Allow) S = 1.0;
        }
        if (S != 1.0)
            for (int i = Range.Left; i <= Range.Right; ++i) Width[i] = int(Width[i] * S);
        FFit = S;
    }
    // Runs after the fit, so a width the handler sets is final and is not scaled again.
    if (FGrid.OnPrintSetColumnWidth)
        for (int i = Range.Left; i <= Range.Right; ++i) FGrid.OnPrintSetColumnWidth(&FGrid, i, Width[i]);

    FN = 0;
    FStrip = 0;
    // Set once a strip ends before the range does and kept for the rest of the run, so the last
    // strip is numbered in the two-part form like those before it.
    FColumnPaging = false;
    FStop = false;
    const int FixedCols = FGrid.GetFixedColsEx();
    int C1 = Range.Left;
    while (C1 <= Range.Right && !FStop) {
        ++FStrip;
        FPageInStrip = 0;
        // Only strips after the first repeat the fixed columns. F is the width they take, and the
        // strip's own columns get what is left.
        FRepeat = C1 > Range.Left && FixedCols > 0 && PS->RepeatFixedCols();
        int F = 0;
        if (FRepeat)
            for (int p = 0; p < FixedCols; ++p) F += Width[p] + FCS;
        int Run = F, C2 = C1 - 1;
        // Takes columns as long as they fit before the right margin. C2 stays at C1 - 1 when not
        // even the first one fits.
        for (int c = C1; c <= Range.Right; ++c) {
            const int Add = (IsPrintCol(c) ? Width[c] : 0) + FCS;
            if (Run + Add > FW - PS->RightSize()) break;
            Run += Add;
            C2 = c;
        }
        const int StripWidth = Run;
        // Keeps the outer loop moving: if column 3 is wider than the page, C2 is 2 here and the
        // next strip would start at 3 again. Raised to 4, then cut to the range, it always lets C1
        // advance.
        if (C2 <= C1) C2 = C1 + 1;
        if (C2 > Range.Right) C2 = Range.Right;
        if (C2 < Range.Right) FColumnPaging = true;

        const int Base = PS->Centered() ? 0 : PS->LeftSize();
        Offset[C1] = Base;
        Offset[0] = Base;
        // Offset[i] is the left edge of column i and Offset[C2 + 1] the right edge of the strip,
        // so the array needs one entry more than there are columns. From 100, widths 200 and 300
        // with gaps of 30 give 100, 330 and 660. A column that does not print takes no room.
        for (int i = C1; i <= C2; ++i) Offset[i + 1] = Offset[i] + (IsPrintCol(i) ? Width[i] + FCS : 0);
        if (FRepeat)
            for (int p = 1; p < FixedCols; ++p) Offset[p] = Offset[p - 1] + Width[p - 1] + FCS;
        if (PS->Centered() && StripWidth < FW) {
            const int d = (FW - StripWidth) / 2;
            for (int i = C1; i <= C2 + 1; ++i) Offset[i] += d;
            // The repeated columns move by the same amount. The test against C1 leaves out an
            // entry that belongs to the strip and has just been moved.
            if (FRepeat)
                for (int p = 0; p <= FixedCols; ++p)
                    if (p < C1) Offset[p] += d;
        }
        // Makes room for the repeated fixed columns on the left; F is 0 when there are none.
        for (int i = C1; i <= C2 + 1; ++i) Offset[i] += F;

        FC2 = C2;
        BlockHeights();
        RowLoop(C1, C2);
        C1 = C2 + 1;
        // Must come before FN is raised, because PrintStartPage works out the next page's number
        // from the old value.
        if (C1 <= Range.Right && !FStop) PrintStartPage();
        ++FN;
    }
    FCanvas->Font()->Assign(&SavedFont);
    FCanvas->Pen()->Assign(&SavedPen);
    FState.FontScale = 1.0;
    return FN;
}

// Prints one strip from the top of the range to its end. Line is 0 only at the top of a page,
// where the header and the repeated fixed rows go; Y is the upper edge of the next row.
void TGridPages::RowLoop(int C1, int C2) {
    TPrintSettings* PS = FSettings;
    const TGridRect Range = FState.Range;
    const int FixedRows = FGrid.GetFixedRowsEx();
    const int FixedCols = FGrid.GetFixedColsEx();
    const bool PartOfGrid = Range.Top > FixedRows || Range.Bottom < FGrid.GetRowCountEx() - 1 - FGrid.FixedFooters();
    int r = Range.Top, Line = 0, Y = -FHh;
    bool Framed = false;   // the page that is open has had its frame
    if (Drawing() && FGrid.OnPrintPage) FGrid.OnPrintPage(&FGrid, FCanvas, FN + 1, FW, FHb);
    while (r <= Range.Bottom && !FStop) {
        FGrid.ExportNotification(PartOfGrid ? esExportSelRow : esExportNewRow, r);
        if (Line == 0) {
            Y = -FHh;
            if (PageOutput()) PrintHeaderFooter();
            Y -= PS->TitleSpacing();
            Framed = false;
        }
        // On the first page, a range that starts inside the fixed rows prints them as ordinary
        // rows, so they are not repeated there. The test on r likewise keeps row 0 from appearing
        // twice when a strip starts with it.
        if (Line == 0 && r > 0 && (FN > 0 || Range.Top >= FixedRows) && PS->RepeatFixedRows() && FixedRows > 0) {
            for (int p = 0; p < FixedRows; ++p) {
                // The repeated columns go beside the strip's own at the same Y; only the second
                // call moves Y down, so the row's height counts once.
                if (FRepeat) PrintRowBand(Y, 0, FixedCols - 1, p);
                Y -= PrintRowBand(Y, C1, C2, p);
            }
            ++Line;
        }
        if (IsPrintRow(r)) {
            if (FRepeat) PrintRowBand(Y, 0, FixedCols - 1, r);
            Y -= PrintRowBand(Y, C1, C2, r);
        }
        ++r;
        // Counts skipped rows as well, otherwise a row outside the selection at the top of a page
        // would bring the header out a second time.
        ++Line;
        bool NewPage = false;
        if (FGrid.OnPrintNewPage) FGrid.OnPrintNewPage(&FGrid, r, NewPage);
        const bool RowsLeft = r <= Range.Bottom;
        // Looks ahead to the next row, so a row that would reach into the footer starts a new page
        // instead. With FHb -2970 and FFh 150 the limit is -2820: at Y -2790 a row of 40 would end
        // at -2830 and breaks the page. The test follows a printed or skipped row, so even a row
        // taller than the page cannot stall the loop.
        const int h = RowsLeft ? PrintRowHeight(r) : 0;
        const bool Full = Y - h < FHb + FFh;
        if (Drawing() && (Full || !RowsLeft || NewPage)) {
            if (FGrid.OnPrintPageDone) FGrid.OnPrintPageDone(&FGrid, FCanvas, r, Y, FN + 1, FW, FHb);
            bool Cancel = false;
            if (FGrid.OnPrintCancel) FGrid.OnPrintCancel(&FGrid, FN + 1, Cancel);
            // The page in hand still gets its frame; after that neither this loop nor the strip
            // loop in Run goes on.
            if (Cancel) FStop = true;
        }
        // A page breaks only before a row that follows: asking for a new page after the
        // last row opens no empty page, and a cancelled run opens none at all.
        if (RowsLeft && (Full || NewPage)) {
            if (PageOutput()) PrintPageFrame(C1, C2, Y);
            Framed = true;
            Line = 0;
            if (FStop) return;
            PrintStartPage();
            ++FN;
            ++FPageInStrip;
            BlockHeights();
        }
    }
    // Frames the page left open when the rows run out, which no page break has closed.
    if (!Framed && PageOutput()) PrintPageFrame(C1, C2, Y);
}

void TGridPages::PrintStartPage() {
    // FN is still the zero-based index of the page being left, so the one-based number of the page
    // to come is FN + 2.
    const int Next = FN + 2;
    if (Next < FState.FromPage || Next > FState.ToPage) return;
    // The printer moves on only when the page being left was itself printed. With FromPage 3,
    // going from page 2 to 3 uses the sheet already open, and going from 3 to 4 asks for a new
    // one.
    if (FMethod == prPrint && FN + 1 >= FState.FromPage) {
        Printer()->NewPage();
        SetMapMode(FDC, MM_LOMETRIC);
    }
    if (Drawing() && FGrid.OnPrintPage) FGrid.OnPrintPage(&FGrid, FCanvas, Next, FW, FHb);
}

// With several strips the text is the page within the strip, then the strip: the second page of
// strip 3 is "2-3". Otherwise it is the running number, followed by separator and total when both
// are given, such as "2/5".
String TGridPages::PageNumberText() {
    if (FColumnPaging) return IntToStr(FPageInStrip + 1) + "-" + IntToStr(FStrip);
    const int n = FN + FSettings->PageNumberOffset() + 1;
    if (!FSettings->PageNumSep().empty() && FTotal > 1)
        return IntToStr(n) + FSettings->PageNumSep() + IntToStr(FTotal + FSettings->MaxPagesOffset());
    return IntToStr(n);
}

// Depends on the millimetre mapping being active, so it has to be called before a switch to
// MM_TEXT.
TRect TGridPages::DeviceRect(TRect R) {
    TPoint Corners[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
    LPtoDP(FDC, Corners, 2);
    return TRect{Corners[0].X, Corners[0].Y, Corners[1].X, Corners[1].Y};
}

void TGridPages::PrintHeaderFooter() {
    TPrintSettings* PS = FSettings;
    FState.FontScale = FFit;
    String Slots[7];   // by TPrintPosition; 0 unused
    // Left slots grow at the front and the others at the end, so the item put last stands nearest
    // the page edge on either side. Time then date gives "date time" on the left and "time date"
    // on the right.
    auto Put = [&](TPrintPosition P, const String& Item) {
        if (P == ppNone) return;
        if (P == ppTopLeft || P == ppBottomLeft)
            Slots[P] = Item + " " + Slots[P];
        else
            Slots[P] = Slots[P] + " " + Item;
    };
    Put(PS->Time(), FormatDateTime("hh:nn", Now()));
    Put(PS->Date(), FormatDateTime(PS->DateFormat(), Now()));
    Put(PS->PageNr(), PS->PagePrefix() + " " + PageNumberText() + " " + PS->PageSuffix());
    TStringList* Lines = PS->TitleLines();
    String Markup;
    bool PlainLines = false;
    // A title text wins over the title lines. HTML lines are drawn as one block later; of plain
    // lines the first shares its slot with the other items, and the rest are drawn below it.
    if (!PS->TitleText().empty())
        Put(PS->Title(), PS->TitleText());
    else if (Lines->Count() > 0 && TextType(Lines->Text(), FGrid.EnableHTML()) == ttHTML)
        Markup = StringListToText(Lines);
    else if (Lines->Count() > 0) {
        Put(PS->Title(), Lines->Strings(0));
        PlainLines = true;
    }

    TFont SavedFont;
    SavedFont.Assign(FCanvas->Font());
    const TBrushStyle SavedBrush = FCanvas->Brush()->Style();
    FCanvas->Brush()->SetStyle(bsClear);
    // Measures with the font now on the canvas, so SetFont has to come before it.
    auto SlotX = [&](TPrintPosition P, const String& Text) {
        switch (P) {
        case ppTopLeft:
        case ppBottomLeft: return int(PS->LeftSize());
        case ppTopRight:
        case ppBottomRight: return FW - FCanvas->TextWidth(Text) - PS->RightSize() - 20;
        default: return (FW - FCanvas->TextWidth(Text)) / 2;
        }
    };
    // The HTML drawing works in device pixels, so the rectangle is converted first, the mapping is
    // switched for the call and then set back. The resolution is set before the size, because the
    // font's height is worked out from both.
    auto DrawMarkup = [&](TRect R, TFont* Font) {
        const TRect D = DeviceRect(R);
        SetMapMode(FDC, MM_TEXT);
        FCanvas->Font()->Assign(Font);
        FCanvas->Font()->SetPixelsPerInch(GetDeviceCaps(FDC, LOGPIXELSY));
        FCanvas->Font()->SetSize(Font->Size());
        String Anchor, Strip, Focus, ID, Value, Type;
        int XS = 0, YS = 0, Links = 0, Mouse = 0;
        TRect Hover{}, Ctrl{};
        HTMLDrawEx(FCanvas, Markup, TRect{D.Left, D.Top, D.Right, D.Top + 65535}, FGrid.GridImages(), 0, 0, -1, -1,
                   1, false, false, true, false, true, false, true, false, FResRatio, FGrid.URLColor(), clNone,
                   clNone, clGray, Anchor, Strip, Focus, XS, YS, Links, Mouse, Hover, Ctrl, ID, Value, Type,
                   FGrid.PictureCache(), FGrid.PictureContainer(), nullptr);
        SetMapMode(FDC, MM_LOMETRIC);
    };

    SetFont(PS->HeaderFont());
    for (TPrintPosition P : {ppTopLeft, ppTopRight, ppTopCenter})
        if (!Slots[P].empty()) FCanvas->TextOut(SlotX(P, Slots[P]), -PS->HeaderSize(), Slots[P]);
    if (AtTop(PS->Title()) && PlainLines)
        for (int i = 1; i < Lines->Count(); ++i)
            FCanvas->TextOut(SlotX(PS->Title(), Lines->Strings(i)), -PS->HeaderSize() - i * FHH, Lines->Strings(i));
    if (!Markup.empty() && AtTop(PS->Title()))
        DrawMarkup(TRect{PS->LeftSize(), -PS->HeaderSize(), FW, -PS->HeaderSize()}, PS->HeaderFont());

    SetFont(PS->FooterFont());
    // Text hangs down from its Y, so one line height is added: bottom -2970, footer size 100,
    // margin 5 and line height 40 put the top of the text at -2825 and its foot at -2865.
    const int Fy = FHb + PS->FooterSize() + FMargin + FFH;
    for (TPrintPosition P : {ppBottomLeft, ppBottomRight, ppBottomCenter})
        if (!Slots[P].empty()) FCanvas->TextOut(SlotX(P, Slots[P]), Fy, Slots[P]);
    if (AtBottom(PS->Title()) && PlainLines)
        for (int i = 1; i < Lines->Count(); ++i)
            FCanvas->TextOut(SlotX(PS->Title(), Lines->Strings(i)), Fy - i * FFH, Lines->Strings(i));
    if (!Markup.empty() && !AtTop(PS->Title()))
        DrawMarkup(TRect{PS->LeftSize(), FHb + PS->FooterSize(), FW, FHb}, PS->HeaderFont());

    FCanvas->Font()->Assign(&SavedFont);
    FCanvas->Brush()->SetStyle(SavedBrush);
    FState.FontScale = 1.0;
}

// Draws around the rows from just under the title spacing to Y, the lower edge of the last row.
// BlockHeights must not run again before this, since the top edge comes from FHh of the same page.
void TGridPages::PrintPageFrame(int C1, int C2, int Y) {
    const TPrintBorders B = FSettings->Borders();
    const auto& Offset = FState.ColOffsets;
    const int Yt = -FHh - FSettings->TitleSpacing();
    const int Yb = Y + FMargin / 2;
    const int X0 = FRepeat ? Offset[0] : Offset[C1];
    const int X1 = Offset[C2 + 1];
    FCanvas->Pen()->Assign(FPen.get());
    if (B == pbAround || B == pbAroundVertical || B == pbAroundHorizontal) {
        FCanvas->MoveTo(X0, Yt);
        FCanvas->LineTo(X1, Yt);
        FCanvas->LineTo(X1, Yb);
        FCanvas->LineTo(X0, Yb);
        FCanvas->LineTo(X0, Yt);
    }
    if (B == pbDouble || B == pbHorizontal || B == pbAroundHorizontal) {
        FCanvas->MoveTo(X0, Yb);
        FCanvas->LineTo(X1, Yb);
    }
    if ((B == pbDouble || B == pbVertical || B == pbAroundVertical) && FRepeat)
        for (int p = 0; p < FGrid.GetFixedColsEx(); ++p) {
            FCanvas->MoveTo(Offset[p], Yt);
            FCanvas->LineTo(Offset[p], Yb);
        }
}
