// The cell drawing frame and painting passes: backgrounds, grid lines drawn inside the
// cells, clipping against the fixed area, and merged blocks drawn once per pass.
#include <algorithm>

#include "grid/BaseGrid.h"
#include "grid/GridLineDraw.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/ScopeExit.h"

namespace {

// A logical rectangle of the canvas on its surface, corners in order.
TRect OnSurface(HDC DC, const TRect& R) {
    const TPoint a = DC->ToSurface(R.TopLeft()), b = DC->ToSurface(R.BottomRight());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Whether a cell's background rectangle, in a pen of the brush's colour, sets every
// pixel of the cell.
bool BackgroundCovers(TCanvas* C) {
    const TPen* pen = C->Pen();
    return C->Brush()->Style() != bsClear && pen->Style() == psSolid && pen->Mode() == pmCopy && pen->Width() >= 1;
}

// Whether a background rectangle in a pen of the brush's colour may be filled with the
// brush alone: a solid brush on plain pixels, where the two set the same ones and
// nothing records the drawing as shapes. The pen then stays unselected until a line
// needs it.
bool BackgroundIsFill(TCanvas* C, HDC dc, const TRect& R) {
    const TBrush* brush = C->Brush();
    return brush->Style() == bsSolid && brush->Pattern() == nullptr && dc->HasSurface() && dc->Recorder == nullptr &&
           !dc->State().Path.Recording && dc->State().MapMode == MM_TEXT && R.Left <= R.Right && R.Top <= R.Bottom;
}

}  // namespace

void TBaseGrid::Paint() {
    // Every cell sets all of its pixels before it draws on them (its background), and
    // the painting loop fills what lies beyond the cells: a fill pending under the
    // client area would only be painted over.
    HDC dc = Canvas()->Handle();
    std::uint32_t underlay = 0;
    if (dc != nullptr && dc->HasSurface() && !dc->State().Path.Recording && dc->Recorder == nullptr &&
        dc->TakePendingFill(OnSurface(dc, {0, 0, ClientWidth(), ClientHeight()}), underlay))
        FUnderlay = underlay;
    TScopeExit dropUnderlay([&] { FUnderlay.reset(); });
    TStringGrid::Paint();
    ++FPaintPass;
}

void TBaseGrid::KeepUnderlay(TCanvas* C, const TRect& R) {
    if (!FUnderlay) return;
    HDC dc = C->Handle();
    dc->SetPendingFill(OnSurface(dc, R), *FUnderlay);
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas* C = Canvas();
    if (FLastRowIsFooter && ARow == RowCount() - 1) {
        // The floating footer shows the last row.
        C->Brush()->SetColor(Color());
        C->Pen()->SetColor(Color());
        if (!BackgroundCovers(C)) KeepUnderlay(C, ARect);
        C->Rectangle(ARect);
        return;
    }

    // The cell's record, looked up once: most cells have none.
    const TCellProperties* record = CellRecord(ACol, ARow);
    // A merged block is drawn once per pass, through whichever of its cells comes first.
    int bc = ACol, br = ARow;
    if (record != nullptr) {
        const TPoint b = record->GetBaseCell(ACol, ARow);
        bc = b.X;
        br = b.Y;
        if (!record->IsBaseCell()) {
            if (GetCellProperties(bc, br)->PaintStamp() == FPaintPass) return;
            DrawCell(bc, br, ARect, AState);  // stamps the block as drawn
            return;
        }
        if (record->CellSpanX() > 0 || record->CellSpanY() > 0) {
            TCellProperties* base = GetCellProperties(ACol, ARow);
            if (base->PaintStamp() == FPaintPass) return;
            base->SetPaintStamp(FPaintPass);
            record = base;
        }
    }

    FFixedAnswer = {true, ACol, ARow, IsFixed(ACol, ARow)};
    TScopeExit forgetFixedAnswer([&] { FFixedAnswer.Known = false; });
    if (FFixedAnswer.Fixed) {
        AState.include(gdFixed);
        AState.exclude(gdSelected);
    }
    const bool fixed = AState.contains(gdFixed);
    // A plain cell stands where the painting loop put it, left to right; blocks, cells
    // with a control and mirrored cells are worked out again.
    const bool plain =
        record == nullptr || (record->CellSpanX() == -1 && record->CellSpanY() == -1 && record->Control() == nullptr);
    TRect R = plain && !RightToLeftOrientation() ? ARect : CellRect(ACol, ARow);

    // A block partly scrolled under the fixed rows or columns must not paint over them.
    HDC dc = C->Handle();
    HRGN savedClip = nullptr;
    bool clipped = false;
    const int fw = ACol >= FixedCols() ? FixedColsWidth() : 0;
    const int fh = ARow >= FixedRows() ? FixedRowsHeight() : 0;
    // Laid out right to left, the fixed columns stand at the right edge.
    const bool mirrored = RightToLeftOrientation();
    const bool underFixedCols = mirrored ? R.Right > ClientWidth() - fw : R.Left < fw;
    if ((ACol >= FixedCols() && FixedCols() > 0 && underFixedCols) ||
        (ARow >= FixedRows() && FixedRows() > 0 && R.Top < fh)) {
        savedClip = CreateRectRgn(0, 0, 0, 0);
        if (GetClipRgn(dc, savedClip) != 1) {
            DeleteObject(savedClip);
            savedClip = nullptr;
        }
        if (mirrored)
            IntersectClipRect(dc, 0, fh, ClientWidth() - fw, Height());
        else
            IntersectClipRect(dc, fw, fh, Width(), Height());
        clipped = true;
    }

    // Laid out right to left, the cell is drawn as it would stand left to right, on the
    // canvas mirrored.
    TScopeExit unmirror([&] { SetCanvasMirrored(false); });
    if (mirrored) {
        R = MirroredRect(R);
        SetCanvasMirrored(true);
    }

    C->Pen()->SetWidth(1);
    // Each cell starts from the grid's own colours; the grid control's visual
    // properties then decide (where they set all of them, alone).
    if (!LooksSetFontAndBrush()) {
        C->Font()->Assign(Font());
        if (fixed) {
            C->Brush()->SetColor(FixedColor());
        } else if (AState.contains(gdSelected)) {
            C->Brush()->SetColor(clHighlight);
            C->Font()->SetColor(clHighlightText);
        } else {
            C->Brush()->SetColor(Color());
        }
    }
    TColor colorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    FCellLooks.SelectFree = false;
    GetVisualProperties(ACol, ARow, AState, false, true, true, C->Brush(), colorTo, C->Font(), ha, va, ww);
    // Only the pen and the background drawn in it come between here and the content: the
    // brush and font stay as the looks left them, unless a gradient is drawn.
    const bool keepLooks = FCellLooks.SelectFree && colorTo == clNone;

    const bool covers = BackgroundCovers(C);
    const bool filled = colorTo == clNone && covers && BackgroundIsFill(C, dc, R);
    // The background is a rectangle in a pen of the brush's colour. A fill needs no pen,
    // and the grid lines set the pen's colour after it: switching it twice per cell
    // would only tell the canvas twice that its pen changed.
    if (!filled || !(fixed || FGridLineWidth > 0)) C->Pen()->SetColor(C->Brush()->Color());
    if (colorTo != clNone || !covers) KeepUnderlay(C, R);
    // A plain background and the grid lines over it are filled together.
    TCellFills frame(C);
    if (filled) {
        C->RequiredState({csHandleValid, csBrushValid});  // as a fill in the brush leaves it
        frame.Fill(R, C->Brush()->Color());
    } else if (colorTo == clNone) {
        C->Rectangle(R);
    } else {
        DrawGradient(C, C->Brush()->Color(), colorTo, 64, R, true);
    }

    if (ACol == 0 && ARow >= FixedRows()) R.Left += NodeIndent(ARow);
    DrawGridLines(C, frame, R, bc, fixed);
    frame.Paint();

    const int inset = fixed ? 1 : FGridLineWidth;
    InflateRect(&R, -inset, -inset);
    FCellLooks = TCellLooks{keepLooks, false, ACol, ARow, AState, ha, va};
    TScopeExit forgetLooks([&] { FCellLooks.Kept = false; });
    DrawGridCell(C, ACol, ARow, R, AState);
    SetCanvasMirrored(false);

    if (clipped) {
        SelectClipRgn(dc, savedClip);
        if (savedClip != nullptr) DeleteObject(savedClip);
    }
}

// The bottom and right lines of a cell, drawn inside its rectangle.
void TBaseGrid::DrawGridLines(TCanvas* C, TCellFills& Lines, TRect R, int BaseCol, bool Fixed) {
    int L;
    if (Fixed) {
        C->Pen()->SetColor(0x808080);
        C->Pen()->SetWidth(1);
        L = 1;
    } else {
        if (FGridLineWidth <= 0) return;
        C->Pen()->SetColor(FGridLineColor);
        C->Pen()->SetWidth(FGridLineWidth);
        L = (FGridLineWidth + 1) / 2;
    }
    const TGridOptions opts = Options();
    // Tree grids draw no horizontal lines in the node column.
    if (!(BaseCol == 0 && HasNodes())) {
        if ((opts.contains(goHorzLine) && !Fixed) || (opts.contains(goFixedHorzLine) && Fixed))
            Lines.Line(R.Left - L + 1, R.Bottom - L, R.Right - L + 1, R.Bottom - L);
    }
    if ((opts.contains(goVertLine) && !Fixed) || (opts.contains(goFixedVertLine) && Fixed))
        Lines.Line(R.Right - L, R.Bottom - L, R.Right - L, R.Top - L);
}

void TBaseGrid::DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect R, TGridDrawState) {
    String text = GetCellEx(ACol, ARow);
    HDC dc = Canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &R, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TBaseGrid::DrawGradient(TCanvas* Canvas, TColor FromColor, TColor, int, TRect R, bool) {
    Canvas->Brush()->SetColor(FromColor);
    Canvas->Pen()->SetColor(FromColor);
    Canvas->Rectangle(R);
}
