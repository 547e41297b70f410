// Grouping rows by the values of a column: each run of equal values gets a header row
// with a node over the run (and a summary row after it on request), the grouped column
// leaves the grid until ungrouping brings it and the rows back; and the per-group sums,
// averages, extremes and counts.
#include "grid/VerAvur.h"
#include "platform/gfx/Colors.h"

namespace {

// A text no cell is expected to hold: the first data row always starts a group.
const String NoGroupYet = "\xFF\xFE";

}  // namespace

void TRedIzevozUvuv::StyleGroupRow(int ARow, int HeaderCol, bool Header, bool AsRGB) {
    const bool Merge = Header ? FGrouping->MergeHeader() : FGrouping->MergeSummary();
    const TColor Color = Header ? FGrouping->HeaderColor() : FGrouping->SummaryColor();
    const TColor ColorTo = Header ? FGrouping->HeaderColorTo() : FGrouping->SummaryColorTo();
    const TColor TextColor = Header ? FGrouping->HeaderTextColor() : FGrouping->SummaryTextColor();
    auto Value = [AsRGB](TColor C) { return AsRGB ? ColorToRGB(C) : C; };
    if (Merge) {
        if (ColCount() > HeaderCol) MergeCells(HeaderCol, ARow, ColCount() - HeaderCol, 1);
        if (Color != clNone) SetColors(HeaderCol, ARow, Value(Color));
        if (ColorTo != clNone) SetColorsTo(HeaderCol, ARow, Value(ColorTo));
        if (TextColor != clNone) SetFontColors(HeaderCol, ARow, Value(TextColor));
    } else {
        if (Color != clNone) SetRowColor(ARow, Color);
        if (TextColor != clNone) SetRowFontColor(ARow, TextColor);
    }
}

void TRedIzevozUvuv::AddSummary(int ARow) {
    if (ARow < 0 || ARow >= AllRowCount() || IsHiddenRow(ARow)) return;
    CreateCellGraphic(0, RemapRow(ARow))->SetCellType(ctSummary);
}

void TRedIzevozUvuv::Group(int ACol) {
    if (ACol < FixedCols() || ACol >= AllColCount()) return;
    if (FGroupColumn > 0) UnGroup();
    BeginUpdate();
    FGroupColumn = ACol;
    FGroupWidth = AllColWidths(ACol);
    if (FixedRows() > 0) FGroupHeader = GetGridCell(ACol, 0);
    if (FSortSettings->AutoSortForGrouping()) {
        FSortSettings->SetColumn(ACol);
        QSort();
    }
    const int H = ACol == 1 ? 2 : 1;
    const bool Summary = FGrouping->Summary();

    auto InsertSummary = [&](int ARow) {
        InsertRows(ARow, 1);
        AddSummary(ARow);
        StyleGroupRow(ARow, H, false, false);
    };
    String Value = NoGroupYet;
    int I = -1;
    int J = FixedRows();
    while (J <= RowCount() - FFixedFooters - 1) {
        if (GetGridCell(ACol, J) != Value) {
            if (I != -1) {
                // The summary before the previous header closes the group before it.
                if (Summary && I > FixedRows()) {
                    InsertSummary(I);
                    ++I;
                    ++J;
                }
                AddNode(I, J - I);
            }
            InsertRows(J, 1);
            SetCellEx(H, J, GetGridCell(ACol, J + 1));
            StyleGroupRow(J, H, true, true);
            I = J;
            ++J;
        }
        if (J < RowCount() - 1) Value = GetGridCell(ACol, J);
        ++J;
    }
    // A grid without data rows has no groups.
    if (I != -1) {
        if (Summary && I > FixedRows()) {
            InsertSummary(I);
            ++I;
            ++J;
        }
        AddNode(I, J - I);
        StyleGroupRow(I, H, true, false);
        if (Summary) InsertSummary(J);
    }
    RemoveCols(ACol, 1);
    if (RowCount() > FixedRows()) SetRow(FixedRows());
    EndUpdate();
}

void TRedIzevozUvuv::UnGroup() {
    if (FGroupColumn <= 0) return;
    BeginUpdate();
    ExpandAll();
    const int V = FGroupColumn == 1 ? 2 : 1;
    const int GC = FGroupColumn;
    InsertCols(GC, 1);
    SetAllColWidths(GC, FGroupWidth);
    if (FixedRows() > 0) SetGridCell(GC, 0, FGroupHeader);

    // A header or summary row goes whole: its merge, colour and records with it.
    auto DropRow = [&](int ARow, bool Header) {
        const bool Merged = Header ? FGrouping->MergeHeader() : FGrouping->MergeSummary();
        if (Merged)
            SplitCells(V, ARow);
        else if ((Header ? FGrouping->HeaderColor() : FGrouping->SummaryColor()) != clNone)
            SetRowColor(ARow, clNone);
        ClearRect(0, ARow, AllColCount() - 1, ARow);
        IRemoveRows(ARow, 1, false);
    };
    String Value;
    for (int R = FixedRows(); R <= RowCount() - FFixedFooters - 1;) {
        if (!IsNode(R)) {
            SetGridCell(GC, R, Value);
            ++R;
            continue;
        }
        const int Span = GetNodeSpan(R);
        if (FGrouping->Summary() && IsSummary(R + Span)) DropRow(R + Span, false);
        Value = GetGridCell(V, R);
        RemoveNode(R);
        DropRow(R, true);
    }
    FGroupColumn = -1;
    EndUpdate();
}

void TRedIzevozUvuv::SetGroupColumn(int ACol) {
    if (ACol == -1)
        UnGroup();
    else if (ACol > 0)
        Group(ACol);
}

void TRedIzevozUvuv::GroupCalc(int ACol, int Kind) {
    if (Kind < 1 || Kind > 5) return;
    for (int B = FixedRows(); B < RowCount();) {
        if (!IsNode(B)) {
            ++B;
            continue;
        }
        int S = GetNodeSpan(B);
        if (S <= 0) {
            S = 1;
            while (B + S < RowCount() && !IsNode(B + S)) ++S;
        }
        const int Target = FGrouping->Summary() ? B + S : B;
        const int From = B + 1, To = B + S - 1;
        double Value = 0;
        switch (Kind) {
        case 1: Value = ColumnSum(ACol, From, To); break;
        case 2: Value = ColumnAvg(ACol, From, To); break;
        case 3: Value = ColumnMin(ACol, From, To); break;
        case 4: Value = ColumnMax(ACol, From, To); break;
        default: Value = S - 1; break;
        }
        if (Target < RowCount()) SetFloats(ACol, Target, Value);
        B += S;
    }
}
