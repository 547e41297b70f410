// The hint of the cell under the pointer, and the mark at the origin of middle-button
// panning.
#include "grid/VerAvur.h"

#include "platform/gfx/Canvas.h"
#include "platform/ui/Hints.h"
#include "platform/win/Painting.h"
#include "platform/win/Windows.h"

// Answers the request for a cell hint, and draws and erases the panning mark. The hint text passes
// through layers, each able to replace the one before: the anchor under the pointer, a comment,
// the cell's whole text, the text of a cell too small for it, and last GetCellHint. When no cell
// is hit, just the colour is set. Drawing and erasing the mark both work from FPanOrigin, so
// erasing has to come before that point moves.
void TRedIzevozUvuv::ShowHintProc(String& HintStr, bool&, THintInfo& HintInfo) {
    int ACol = -1, ARow = -1;
    const TPoint P = HintInfo.CursorPos;
    MouseToCell(P.X, P.Y, ACol, ARow);
    if (ACol >= 0 && ARow >= 0) {
        FHintCell = TPoint{ACol, ARow};
        const TRect R = CellRect(ACol, ARow);
        const int RC = RemapCol(ACol);
        const String T = Cells(RC, ARow);
        if (FEnableHTML && FAnchorHint) {
            TMarkupHit Hit;
            if (HitMarkup(ACol, ARow, RC, R, P.X, P.Y, Hit) && !Hit.Anchor.empty() && Hit.Anchor != "ctrl") {
                String Anchor = Hit.Anchor;
                if (OnAnchorHint) OnAnchorHint(this, ARow, RC, Anchor);
                HintStr = Anchor;
            }
        }
        // IsComment writes HintStr only when the cell holds a comment, so an anchor text found
        // above survives otherwise. For a cell rectangle of 10,20 to 90,40 a comment's hint starts
        // at 90,20 and another hint at 10,46.
        TPoint Pos = IsComment(RC, ARow, HintStr) ? TPoint{R.Right, R.Top} : TPoint{R.Left, R.Bottom + 6};
        // The text of a plain-text column is data: none of it is taken for tags.
        const String Shown = FHTMLHint || PlainTextColumn(RC) ? T : StrippedCell(RC, ARow);
        if (FHintShowCells && ACol >= FixedCols() && ACol < ColCount() - FFixedRightCols && ARow >= FixedRows() &&
            ARow < RowCount() - FFixedFooters) {
            Pos.Y = R.Top;
            HintStr = Shown;
        }
        if (FHintShowLargeText) {
            const TPoint Size = GetCellTextSize(RC, ARow, false);
            if (ColWidths(ACol) < Size.X || RowHeights(ARow) < Size.Y) {
                Pos.Y = R.Top;
                HintStr = Shown;
            }
        }
        GetCellHint(ACol, ARow, HintStr);
        HintInfo.HintPos = HandleAllocated() ? ClientToScreen(Pos) : Pos;
    }
    HintInfo.HintColor = FHintColor;
}

// The origin mark: a 26-pixel disc with the directions panning may take.
void TRedIzevozUvuv::DrawIntelliFocusPoint() {
    if (FIntelliPan == ipNone || !HandleAllocated()) return;
    TCanvas* C = Canvas();
    const int X = FPanOrigin.X, Y = FPanOrigin.Y;
    C->Brush()->SetColor(clWhite);
    C->Pen()->SetColor(clBlack);
    C->Ellipse(X, Y, X + 26, Y + 26);
    C->Brush()->SetColor(clBlack);
    const int M = 13;
    if (FIntelliPan != ipHorizontal) {
        C->Polygon({TPoint{X + M, Y + 3}, TPoint{X + M - 4, Y + 8}, TPoint{X + M + 4, Y + 8}});
        C->Polygon({TPoint{X + M, Y + 22}, TPoint{X + M - 4, Y + 17}, TPoint{X + M + 4, Y + 17}});
    }
    if (FIntelliPan != ipVertical) {
        C->Polygon({TPoint{X + 3, Y + M}, TPoint{X + 8, Y + M - 4}, TPoint{X + 8, Y + M + 4}});
        C->Polygon({TPoint{X + 22, Y + M}, TPoint{X + 17, Y + M - 4}, TPoint{X + 17, Y + M + 4}});
    }
}

void TRedIzevozUvuv::EraseIntelliFocusPoint() {
    if (!HandleAllocated()) return;
    // The mark is 26 pixels wide and high; 32 leaves room for its outline. FALSE keeps the
    // background from being erased before the repaint.
    const TRect R{FPanOrigin.X, FPanOrigin.Y, FPanOrigin.X + 32, FPanOrigin.Y + 32};
    ::InvalidateRect(Handle(), &R, FALSE);
}
