// The floating footer's totals, its template and the painting of its panel.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/Painting.h"

void TRedIzevozUvuv::FloatFooterUpdate() {
    TBaseGrid::FloatFooterUpdate();
    UpdateFooter();
}

void TRedIzevozUvuv::DoCalcFooter(int ACol) {
    // Totals are written into the last row's cells, so the preview styles have none to compute.
    if (!FFloatingFooter->Visible() || FFloatingFooter->FooterStyle() != fsFixedLastRow) return;
    const int L = RowCount() - 1;
    // When the last row is itself a fixed row there is no data to total and a heading would be
    // overwritten.
    if (L < FixedRows()) return;
    const int H = FFloatingFooter->CalculateHiddenRows() ? NumHiddenRows() : 0;
    // To is the row before the footer, moved on by the hidden rows when they count. With 10 rows
    // shown, 1 fixed and 3 hidden, the range is 1 to 11; without the hidden ones it is 1 to 8.
    const int From = FixedRows(), To = RowCount() - 2 + H;
    // An ACol of -1 recalculates every column, hidden ones included.
    const int First = ACol == -1 ? 0 : ACol, Last = ACol == -1 ? AllColCount() - 1 : ACol;
    for (int c = First; c <= Last; ++c) {
        // A column without cell properties keeps its footer text, whereas acNONE below clears it.
        if (!HasCellProperties(c, L)) continue;
        switch (TColumnCalcType(GetCellProperties(c, L)->CalcType())) {
        case acNONE: SetCells(c, L, ""); break;
        case acSUM: SetFloats(c, L, ColumnSum(c, From, To)); break;
        case acAVG: SetFloats(c, L, ColumnAvg(c, From, To)); break;
        case acMIN: SetFloats(c, L, ColumnMin(c, From, To)); break;
        case acMAX: SetFloats(c, L, ColumnMax(c, From, To)); break;
        // Counts rows, whether or not their cells are filled: 10 + 3 - 1 - 1 = 11 in the example
        // above, the size of the range From to To.
        case acCOUNT: SetFloats(c, L, RowCount() + H - FixedRows() - 1); break;
        case acSPREAD: break;
        case acCUSTOM: {
            String Value;
            // The handler is told the footer's row with the counted hidden rows added, but the
            // result goes to L. Without a handler the cell becomes empty.
            if (FFloatingFooter->OnCalcFooter) FFloatingFooter->OnCalcFooter(this, c, RowCount() - 1 + H, Value);
            SetCells(c, L, Value);
            break;
        }
        }
    }
}

String TRedIzevozUvuv::HTMLColReplace(const String& Template) {
    String Result;
    size_t At = 0;
    for (;;) {
        // In "Total <#2>!" the field starts at 6 and closes at 9, so the one character at 8 is the
        // column number and copying goes on at 10.
        const size_t Field = Template.find("<#", At);
        if (Field == String::npos) break;
        Result += Template.substr(At, Field - At);
        const size_t Close = Template.find('>', Field + 2);
        // A field that never closes ends the template.
        if (Close == String::npos) return Result;
        Integer N = 0;
        // The value comes from the cursor's row. A field that is not a number, or is negative,
        // vanishes from the result.
        if (TryStrToInt(Template.substr(Field + 2, Close - Field - 2), N) && N >= 0)
            Result += GetCellEx(N, Row());
        At = Close + 1;
    }
    return Result + Template.substr(At);
}

// ---- the panel ----

void TRedIzevozUvuv::PaintFooterPanel(TFooterPanel* Panel) {
    TCanvas* C = Panel->Canvas();
    const TRect PR = Panel->ClientRect();
    // Only the fixed columns and those from LeftCol on take up room; columns scrolled out to the
    // left are left out.
    int W = 0;
    for (int c = 0; c < FixedCols(); ++c) W += ColWidths(c);
    for (int c = LeftCol(); c < ColCount(); ++c) W += ColWidths(c);
    const TRect Area{PR.Left, PR.Top, std::min(W, PR.Right), PR.Bottom};
    C->Brush()->SetColor(Color());
    // Beyond the last column the panel takes the grid's own colour, so the footer seems to end
    // where the columns do.
    C->FillRect(TRect{Area.Right, PR.Top, PR.Right, PR.Bottom});
    C->Brush()->SetColor(FFloatingFooter->Color());
    C->Pen()->SetColor(FFloatingFooter->Color());
    C->FillRect(Area);
    const int L = RowCount() - 1;
    if (L < 0) return;
    if (FFloatingFooter->FooterStyle() == fsFixedLastRow) {
        const bool Soft = FLook == glSoft && !FFlat;
        int X = 0;
        // Both passes below use this list: with 1 fixed column, LeftCol 4 and 7 columns it holds
        // 0, 4, 5, 6.
        std::vector<int> Cols;
        for (int c = 0; c < FixedCols(); ++c) Cols.push_back(c);
        for (int c = LeftCol(); c < ColCount(); ++c) Cols.push_back(c);
        for (int c : Cols) {
            const int Left = X;
            C->Pen()->SetColor(clWhite);
            if (Options().contains(goFixedVertLine) && Soft) C->Polyline({TPoint{X, PR.Bottom}, TPoint{X, PR.Top}});
            X += ColWidths(c);
            if (Options().contains(goFixedHorzLine) && Soft) C->Polyline({TPoint{Left, PR.Top}, TPoint{X - 1, PR.Top}});
            if (Options().contains(goFixedVertLine)) {
                C->Pen()->SetColor(TColor(0x808080));
                C->Polyline({TPoint{X - 1, PR.Top}, TPoint{X - 1, PR.Bottom}});
            }
        }
        int Left = PR.Left;
        for (int c : Cols) {
            if (!IsBaseCell(c, L)) {
                Left += ColWidths(c) + 1;
                continue;
            }
            const bool Scrolling = c >= FixedCols();
            int Right = Left + ColWidths(c) - 1;
            const TPoint Span = CellSpan(c, L);
            if (Span.X > 0)
                for (int s = 1; s <= Span.X && c + s < ColCount(); ++s) Right += ColWidths(c + s) + 1;
            TRect R{Left + (Scrolling ? 1 : 0), PR.Top, Right, PR.Bottom};
            // Colours are kept by real column while c is a displayed one. The fill must come
            // before DrawGridCell, or it would cover the cell's content.
            if (Scrolling && Colors(RemapCol(c), L) != clNone) {
                C->Brush()->SetColor(Colors(RemapCol(c), L));
                C->FillRect(R);
            }
            DrawGridCell(C, c, L, R, TGridDrawState{gdFixed});
            Left = Right + 1;
        }
        return;
    }
    // The previews: a frame, then the column's cell or the filled template.
    C->Pen()->SetColor(TColor(0x808080));
    C->Polyline({TPoint{Area.Left, Area.Bottom - 1}, TPoint{W - 1, Area.Bottom - 1}, TPoint{W - 1, Area.Top}});
    C->Pen()->SetColor(clWhite);
    C->Polyline({TPoint{W - 1, Area.Top}, TPoint{Area.Left, Area.Top}, TPoint{Area.Left, Area.Bottom - 1}});
    // The selection text colour is a field of the grid, changed only while a preview is drawn.
    // Every branch below runs on to the line that puts it back; a return added in between would
    // leave it black.
    const TColor KeptSelectionText = FSelectionTextColor;
    FSelectionTextColor = clBlack;
    if (FFloatingFooter->FooterStyle() == fsColumnPreview) {
        // The preview follows the cursor's row and is drawn with an empty state, so not as
        // selected or focused.
        DrawGridCell(C, FFloatingFooter->Column(), Row(), Area, TGridDrawState{});
    } else if (ComponentState().contains(csDesigning)) {
        // At design time the raw template is shown, with its fields unfilled.
        TRect R = Area;
        ::DrawText(C->Handle(), FFloatingFooter->CustomTemplate().c_str(), -1, &R, 0);
    } else {
        TRect R = Area;
        R.Top += 2;
        // HTMLDrawEx needs these variables as arguments; nothing here reads them afterwards.
        String Anchor, Strip, Focus, ControlID, ControlValue, ControlType;
        int XSize = 0, YSize = 0, Links = 0, MouseLink = 0;
        TRect Hover{}, Control{};
        // Fields are filled before drawing, so the cell texts become part of the markup that is
        // drawn.
        HTMLDrawEx(C, HTMLColReplace(FFloatingFooter->CustomTemplate()), R, FGridImages, 0, 0, -1, -1, 1, false,
                   false, false, false, true, false, !FEnhTextSize, false, 0.0, FURLColor, clNone, clNone,
                   TColor(0x808080), Anchor, Strip, Focus, XSize, YSize, Links, MouseLink, Hover, Control, ControlID,
                   ControlValue, ControlType, FPictureCache.get(), FPictureContainer,
                   Panel->HandleAllocated() ? Panel->Handle() : nullptr);
    }
    FSelectionTextColor = KeptSelectionText;
}
