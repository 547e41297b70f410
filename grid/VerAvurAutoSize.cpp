// Sizing columns and rows to their content: one column or row, all of them, a row by
// its number of text lines, and every cell at once.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/ui/grids/InplaceEdit.h"

namespace {

// Room a cell object aligned to fill the cell takes beyond the cell's margins.
bool FillsCell(TCellGraphic* G) { return G != nullptr && G->CellVAlign() == vaFull; }

}  // namespace

// Switching it on sizes the columns at once, without the fixed ones and with 10 pixels added.
// Switching it off leaves the widths as they are.
void TRedIzevozUvuv::SetAutoSize(bool Value) {
    FAutoSizeCells = Value;
    if (Value) AutoSizeColumns(false, 10);
}

void TRedIzevozUvuv::UpdateAutoColSize(int ACol, int& AWidth) {
    // The handler gets the width by reference and may change it before it is applied.
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TRedIzevozUvuv::SizeToWidth(int ACol, bool NoShrink) {
    // A column out of range is ignored. ACol is the displayed column; Real, mapped from it, is the
    // one whose content is read.
    if (ACol < 0 || ACol >= ColCount()) return;
    const int Real = RemapCol(ACol);
    TCanvas* C = Canvas();
    int Need = 0;
    for (int r = 0; r < RowCount(); ++r) {
        // A cell merged across columns has more room than this one column, so its text must not
        // widen it.
        if (IsXMergedCell(Real, r)) continue;
        const bool Fixed = ACol < FixedCols() || r < FixedRows();
        C->Font()->Assign(Fixed ? FFixedFont.get() : Font());
        // The default state asks for the colours of a cell that is neither selected nor focused.
        GetCellColor(Real, r, TGridDrawState{}, C->Brush(), C->Font());
        // The text is measured in the zoomed font it is painted in.
        int W = GetCellGraphicSize(Real, r).X + MeasureCellText(Real, r, false, FZoomTotal).X;
        // The margins taken off here are the ones added again after the loop. A filling graphic
        // 100 pixels wide therefore asks for a column of exactly 100 if nothing else needs more.
        if (FillsCell(GetCellGraphic(Real, r)))
            W = GetCellGraphicSize(ACol, r).X - 2 * GridLineWidth() - FXYOffset.X - 2;
        Need = std::max(Need, W);
    }
    int Width = 2 * GridLineWidth() + Need + FXYOffset.X + 2;
    // With NoShrink a column that is already wide enough is left alone, and the handler is not
    // called either.
    if (!NoShrink || ColWidths(ACol) < Width) {
        UpdateAutoColSize(ACol, Width);
        // The limits are applied after the handler, so the width it returns is checked as well.
        SetColWidths(ACol, CheckLimits(Width, FMinColWidth, 0));
    }
}

void TRedIzevozUvuv::SizeToHeight(int ARow, bool NoShrink) {
    if (ARow < 0 || ARow >= RowCount()) return;
    TCanvas* C = Canvas();
    int Need = 0;
    for (int c = 0; c < ColCount(); ++c) {
        const int Real = RemapCol(c);
        // A cell merged across rows is not held against the height of one of them.
        if (IsYMergedCell(Real, ARow)) continue;
        const bool Fixed = ARow < FixedRows() || c < FixedCols();
        C->Font()->Assign(Fixed ? FFixedFont.get() : Font());
        GetCellColor(c, ARow, TGridDrawState{}, C->Brush(), C->Font());
        // The height depends on the column's present width when the text wraps, so columns should
        // have their widths before rows are sized.
        int H = GetCellGraphicSize(c, ARow).Y + MeasureCellText(Real, ARow, FWordWrap, FZoomTotal).Y;
        // Inside a merged block only the base cell counts for the height.
        if (IsMergedCell(Real, ARow) && !IsBaseCell(Real, ARow)) H = 0;
        if (TCellGraphic* G = GetCellGraphic(Real, ARow)) {
            if (G->CellVAlign() == vaFull) H = GetCellGraphicSize(c, ARow).Y - 2 * GridLineWidth() - FXYOffset.Y - 2;
            // A check box cell asks for the default row height, in place of whatever was measured
            // for its text and box.
            if (G->CellType() == ctCheckBox || G->CellType() == ctDataCheckBox) H = DefaultRowHeight();
        }
        Need = std::max(Need, H);
    }
    const int Height = 2 * GridLineWidth() + Need + FXYOffset.Y;
    // This is noted before the height changes, because the change itself may reduce the number of
    // visible rows, which is what the test further down looks for.
    const bool Typing = VisibleRowCount() == RowCount() && EditorMode() && FSizeWhileTyping->Height();
    if (!NoShrink || RowHeights(ARow) < Height) SetRowHeights(ARow, CheckLimits(Height, FMinRowHeight, 0));
    // A taller row that pushed rows out of view: the editor is placed again, and the
    // typing goes on at the end of its text.
    if (Typing && VisibleRowCount() != RowCount()) {
        ShowInplaceEdit();
        // A custom edit control takes precedence over the built-in editor. One that is not a text
        // edit, or none at all, fails the cast and its caret is left alone.
        TWinControl* Editor = FActiveEditControl != nullptr ? FActiveEditControl : InplaceEditor();
        if (auto* Edit = dynamic_cast<TCustomEdit*>(Editor)) {
            Edit->SetSelStart(int(Edit->Text().size()));
            Edit->SetSelLength(0);
        }
    }
}

void TRedIzevozUvuv::SizeToLines(int ARow, int Lines, int Extra) {
    if (ARow < 0 || ARow >= RowCount()) return;
    // Each line gets an eighth of its height as spacing, in whole pixels. With a height of 13 a
    // line takes 13 + 1 = 14, so three lines and an Extra of 2 make 44. The height comes from the
    // font the canvas holds at the time of the call.
    const int H = Canvas()->TextHeight("gh");
    SetRowHeights(ARow, CheckLimits(Extra + Lines * (H + H / 8), FMinRowHeight, 0));
}

void TRedIzevozUvuv::AutoSizeColumns(bool DoFixed, int Extra) {
    for (int c = DoFixed ? 0 : FixedCols(); c < ColCount(); ++c) {
        AutoSizeCol(c);
        // The extra width is added to the result of the sizing and checked against the limits
        // again.
        if (Extra != 0) SetColWidths(c, CheckLimits(ColWidths(c) + Extra, FMinColWidth, 0));
    }
}

void TRedIzevozUvuv::AutoSizeRows(bool DoFixed, int Extra) {
    if (RowCount() == 0) return;
    for (int r = DoFixed ? 0 : FixedRows(); r < RowCount(); ++r) {
        // With word wrap the height depends on where the lines break, so each row is measured.
        // Without it, counting line breaks is enough.
        if (FWordWrap) {
            AutoSizeRow(r);
            if (Extra != 0) SetRowHeights(r, CheckLimits(RowHeights(r) + Extra, FMinRowHeight, 0));
        } else {
            // Starting at 1 gives a row of empty cells the height of one line.
            int Lines = 1;
            for (int c = 0; c < AllColCount(); ++c)
                Lines = std::max<int>(Lines, LinesInText(GetGridCell(c, r), FMultilinecells));
            SizeToLines(r, Lines, Extra);
        }
    }
}

void TRedIzevozUvuv::AutoSizeCells(bool DoFixed, int ExtraWidth, int ExtraHeight) {
    // The widths and heights change cell by cell below, so the whole pass is enclosed in one
    // update.
    BeginUpdate();
    TCanvas* C = Canvas();
    const int FirstRow = DoFixed ? 0 : FixedRows();
    for (int c = DoFixed ? 0 : FixedCols(); c < ColCount(); ++c) {
        const int Real = RemapCol(c);
        // MaxW starts at 0 rather than at the present width, so a column can become narrower. Rows
        // are compared with their present height below and only grow.
        int MaxW = 0;
        for (int r = FirstRow; r < RowCount(); ++r) {
            const bool Fixed = c < FixedCols() || r < FixedRows();
            C->Font()->Assign(Fixed ? FFixedFont.get() : Font());
            GetCellColor(c, r, TGridDrawState{}, C->Brush(), C->Font());
            const TPoint Text = GetCellTextSize(Real, r, false);
            const TPoint Object = GetCellGraphicSize(c, r);
            const int NeedW = Text.X + Object.X + ExtraWidth;
            const int NeedH = Text.Y + Object.Y + ExtraHeight;
            if (!IsXMergedCell(Real, r) && NeedW > MaxW) {
                // The limited width is compared again, so a column already held at a limit is not
                // set once more for each wider cell. If the limits change nothing, needs of 40, 70
                // and 60 set the width to 40, then to 70, and leave it there.
                const int D = CheckLimits(NeedW, FMinColWidth, 0);
                if (D > MaxW) {
                    SetColWidths(c, D);
                    MaxW = D;
                }
            }
            if (!IsYMergedCell(Real, r) && NeedH > RowHeights(r)) {
                const int D = CheckLimits(NeedH, FMinRowHeight, 0);
                if (D > RowHeights(r)) SetRowHeights(r, D);
            }
        }
    }
    EndUpdate();
}
