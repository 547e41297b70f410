// Merged cells, cell geometry, repainting and the selection test of the cell store.
#include <algorithm>

#include "grid/BaseGrid.h"
#include "platform/win/Painting.h"
#include "platform/win/Windows.h"

// ---- merging ----

void TBaseGrid::MergeCells(int ACol, int ARow, int NumCols, int NumRows) {
    // The spans mean different things by cell. MergeCells(2, 1, 3, 2) gives base (2, 1) the spans
    // (2, 1), the columns and rows beyond itself, while corner cell (4, 2) also gets (2, 1), as
    // its distance back to the base. Only IsBaseCell tells the two apart.
    for (int r = ARow; r < ARow + NumRows; ++r) {
        for (int c = ACol; c < ACol + NumCols; ++c) {
            TCellProperties* p = GetCellProperties(c, r);
            bool base = c == ACol && r == ARow;
            p->SetIsBaseCell(base);
            p->SetCellSpanX(base ? NumCols - 1 : c - ACol);
            p->SetCellSpanY(base ? NumRows - 1 : r - ARow);
        }
    }
    // Repainting waits for the records, because RepaintCell works out its rectangle from the
    // cell's record and its base's.
    for (int r = ARow; r < ARow + NumRows; ++r)
        for (int c = ACol; c < ACol + NumCols; ++c) RepaintCell(c, r);
}

void TBaseGrid::SplitCells(int ACol, int ARow) {
    // Any cell of the block will do as the argument, since the split starts from the base.
    TPoint b = GetCellProperties(ACol, ARow)->GetBaseCell(ACol, ARow);
    TCellProperties* base = GetCellProperties(b.X, b.Y);
    // Read before the loops, whose first step resets the base's own spans. A plain cell has -1
    // here, so neither loop runs and nothing changes.
    int sx = base->CellSpanX(), sy = base->CellSpanY();
    for (int r = b.Y; r <= b.Y + sy; ++r) {
        for (int c = b.X; c <= b.X + sx; ++c) {
            TCellProperties* p = GetCellProperties(c, r);
            p->SetIsBaseCell(true);
            p->SetCellSpanX(-1);
            p->SetCellSpanY(-1);
        }
    }
    // Each cell is plain again by now, so each call marks that cell's own rectangle and together
    // they cover the old block.
    for (int r = b.Y; r <= b.Y + sy; ++r)
        for (int c = b.X; c <= b.X + sx; ++c) RepaintCell(c, r);
}

TPoint TBaseGrid::BaseCell(int ACol, int ARow) {
    // Only a covered cell has a base cell other than itself: with none anywhere, every
    // cell's drawing asks this without its record looked up.
    if (!TCellProperties::AnyCovered()) return {ACol, ARow};
    TCellProperties* p = CellRecord(ACol, ARow);
    return p != nullptr ? p->GetBaseCell(ACol, ARow) : TPoint{ACol, ARow};
}

// True for plain cells as well as for the base of a block, so it does not tell whether a cell is
// merged.
bool TBaseGrid::IsBaseCell(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    return p == nullptr || p->IsBaseCell();
}

// BaseCol and BaseRow are set whatever the result; for a cell that is not covered they are the
// cell itself.
bool TBaseGrid::IsBaseCellEx(int ACol, int ARow, int& BaseCol, int& BaseRow) {
    TPoint b = BaseCell(ACol, ARow);
    BaseCol = b.X;
    BaseRow = b.Y;
    return IsBaseCell(ACol, ARow);
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    // Holds for a base and for its covered cells, which lie at least one column or row away from
    // it. A 1 x 1 block, with spans (0, 0), does not count as merged.
    return p != nullptr && (p->CellSpanX() > 0 || p->CellSpanY() > 0);
}

bool TBaseGrid::IsXMergedCell(int ACol, int ARow) {
    if (CellRecord(ACol, ARow) == nullptr) return false;
    // The base's span decides, not the cell's own distance: in a 2 x 2 block at (1, 1), cell (1,
    // 2) holds an X distance of 0 though the block is two columns wide.
    TPoint b = BaseCell(ACol, ARow);
    TCellProperties* base = CellRecord(b.X, b.Y);
    return base != nullptr && base->CellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(int ACol, int ARow) {
    if (CellRecord(ACol, ARow) == nullptr) return false;
    TPoint b = BaseCell(ACol, ARow);
    TCellProperties* base = CellRecord(b.X, b.Y);
    return base != nullptr && base->CellSpanY() > 0;
}

// Gives the whole block's span from any of its cells, and (0, 0) for a plain cell rather than its
// stored -1, so callers can add the result to a position.
TPoint TBaseGrid::CellSpan(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    if (p == nullptr || p->CellSpanX() == -1 || p->CellSpanY() == -1) return {0, 0};
    TPoint b = p->GetBaseCell(ACol, ARow);
    TCellProperties* base = GetCellProperties(b.X, b.Y);
    return {base->CellSpanX(), base->CellSpanY()};
}

TPoint TBaseGrid::CellExt(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    if (p == nullptr || p->CellSpanX() == -1 || p->CellSpanY() == -1) return {0, 0};
    TPoint b = p->GetBaseCell(ACol, ARow);
    TCellProperties* base = GetCellProperties(b.X, b.Y);
    // What is left of the block to the right of and below this cell: in a 3 x 2 block at (2, 1),
    // cell (3, 1) gets 2 + 2 - 3 = 1 and 1 + 1 - 1 = 1.
    return {b.X + base->CellSpanX() - ACol, b.Y + base->CellSpanY() - ARow};
}

// Right and Bottom are the last cells inside the block, not one past it; a plain cell gives a
// rectangle of just itself.
TGridRect TBaseGrid::FullCell(int ACol, int ARow) {
    TPoint b = BaseCell(ACol, ARow);
    TPoint span = CellSpan(ACol, ARow);
    TGridRect g;
    g.Left = b.X;
    g.Top = b.Y;
    g.Right = b.X + span.X;
    g.Bottom = b.Y + span.Y;
    return g;
}

int TBaseGrid::MinRowSpan(int ARow) {
    // RowCount() is the answer when no cell of the row belongs to a block several rows high. Spans
    // count the rows beyond the first, so a block two rows high gives 1.
    int result = RowCount();
    bool any = false;
    for (int c = 0; c < ColCount(); ++c) {
        int span = CellSpan(c, ARow).Y;
        if (span > 0 && (!any || span < result)) {
            result = span;
            any = true;
        }
    }
    return result;
}

int TBaseGrid::MaxRowSpan(int ARow) {
    int result = 0;
    for (int c = 0; c < ColCount(); ++c) result = std::max(result, CellSpan(c, ARow).Y);
    return result;
}

// Only columns where both rows lie in blocks several rows high are compared, and all of those must
// share a base row. With no such column the result is false.
bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) {
    bool any = false;
    for (int c = 0; c < ColCount(); ++c) {
        if (CellSpan(c, ARow1).Y > 0 && CellSpan(c, ARow2).Y > 0) {
            any = true;
            if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y) return false;
        }
    }
    return any;
}

// Stricter than RowSpanIdentical: a row where just one of the columns is merged sideways fails.
// Rows where neither is pass, so two plain columns count as identical.
bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) {
    for (int r = 0; r < RowCount(); ++r) {
        int s1 = CellSpan(ACol1, r).X, s2 = CellSpan(ACol2, r).X;
        if (s1 > 0 && s2 > 0) {
            if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X) return false;
        } else if (s1 != s2) {
            return false;
        }
    }
    return true;
}

// ---- geometry ----

TRect TBaseGrid::CellRect(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    if (p != nullptr && (p->CellSpanX() != -1 || p->CellSpanY() != -1)) {
        TPoint b = p->GetBaseCell(ACol, ARow);
        TCellProperties* base = GetCellProperties(b.X, b.Y);
        // The inherited CellRect is empty for a cell out of view, so both corners come from
        // GetCellRect, and a block whose base is scrolled away still gets its full rectangle.
        TRect first = GetCellRect(b.X, b.Y);
        TRect last = GetCellRect(b.X + base->CellSpanX(), b.Y + base->CellSpanY());
        TRect r;
        UnionRect(r, first, last);
        return r;
    }
    if (p != nullptr && p->Control() != nullptr) return GetCellRect(ACol, ARow);
    TRect r = TStringGrid::CellRect(ACol, ARow);
    if (IsRectEmpty(r)) return r;  // out of view
    // Sized from the same widths and heights that GetCellRect adds up, so both ways agree on a
    // cell's size.
    r.Right = r.Left + ColWidths(ACol);
    r.Bottom = r.Top + RowHeights(ARow);
    return r;
}

// Works for cells out of view too, by adding up sizes. With a fixed column of 20, others of 50 and
// LeftCol 3, column 4 starts at 170; less the 120 before LeftCol that is 50, and with the first
// scrolling column standing at 20 it ends up at 70.
TRect TBaseGrid::GetCellRect(int ACol, int ARow) {
    int x = 0, y = 0;
    for (int c = 0; c < ACol; ++c) x += ColWidths(c);
    for (int r = 0; r < ARow; ++r) y += RowHeights(r);
    TRect r{x, y, x + ColWidths(ACol), y + RowHeights(ARow)};
    if (ACol >= FixedCols()) {
        int scrolled = 0;
        for (int c = 0; c < LeftCol(); ++c) scrolled += ColWidths(c);
        OffsetRect(&r, -scrolled, 0);
    }
    if (ARow >= FixedRows()) {
        int scrolled = 0;
        for (int i = 0; i < TopRow(); ++i) scrolled += RowHeights(i);
        OffsetRect(&r, 0, -scrolled);
    }
    // Laid out right to left, the place is worked out from the left and then mirrored
    // as the platform grid mirrors its cells.
    const bool Mirrored = RightToLeftOrientation();
    const int W = ClientWidth();
    TRect p = TStringGrid::CellRect(LeftCol(), TopRow());
    // Turned back to left-to-right first, so the shift below is the same in both layouts.
    if (Mirrored) p = TRect{W - p.Right, p.Top, W - p.Left, p.Bottom};
    // Fixed cells do not scroll and their sums already start at the edge, so they take no shift.
    if (ACol < FixedCols()) p.Left = 0;
    if (ARow < FixedRows()) p.Top = 0;
    OffsetRect(&r, p.Left, p.Top);
    // In a client area 300 wide, a cell from 70 to 120 ends up from 180 to 230.
    if (Mirrored) r = TRect{W - r.Right, r.Top, W - r.Left, r.Bottom};
    return r;
}

// A cell of a block gets the size of the whole block, including what is scrolled out of view.
TPoint TBaseGrid::CellSize(int ACol, int ARow) {
    TCellProperties* p = CellRecord(ACol, ARow);
    TRect r;
    if (p != nullptr && (p->CellSpanX() != -1 || p->CellSpanY() != -1)) {
        TPoint b = p->GetBaseCell(ACol, ARow);
        TCellProperties* base = GetCellProperties(b.X, b.Y);
        UnionRect(r, GetCellRect(b.X, b.Y), GetCellRect(b.X + base->CellSpanX(), b.Y + base->CellSpanY()));
    } else {
        r = GetCellRect(ACol, ARow);
    }
    return {r.Width(), r.Height()};
}

int TBaseGrid::FixedColsWidth() {
    int w = 0;
    for (int c = 0; c < FixedCols(); ++c) w += ColWidths(c);
    return w;
}

int TBaseGrid::FixedRowsHeight() {
    int h = 0;
    for (int r = 0; r < FixedRows(); ++r) h += RowHeights(r);
    return h;
}

// ---- repainting ----

void TBaseGrid::RepaintCell(int ACol, int ARow) {
    // A grid out of sight, or with its drawing held off, has nothing to mark: it paints
    // whole when it shows or draws again, so its cell rectangles are not worked out.
    if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
    // For any cell of a block this is the whole block's rectangle, so one call marks all of it.
    TRect r = CellRect(ACol, ARow);
    ::InvalidateRect(Handle(), &r, 1);
}

void TBaseGrid::RepaintFixedMergedCols() {
    if (FixedRows() <= 0) return;
    // The column after the fully visible ones is included, as it may show in part; the limit keeps
    // it inside the grid.
    int last = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    for (int r = 0; r < FixedRows(); ++r)
        for (int c = LeftCol(); c <= last; ++c)
            if (IsMergedCell(c, r)) RepaintCell(c, r);
}

// The counterpart for fixed columns: walks them down the rows in view, where a block reaching out
// of view must be drawn again after scrolling.
void TBaseGrid::RepaintFixedMergedRows() {
    if (FixedCols() <= 0) return;
    int last = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    for (int r = TopRow(); r <= last; ++r)
        for (int c = 0; c < FixedCols(); ++c)
            if (IsMergedCell(c, r)) RepaintCell(c, r);
}

// ---- selection ----

bool TBaseGrid::IsSelected(int ACol, int ARow) {
    if (ARow < FixedRows() || ACol < FixedCols()) return false;
    TGridRect sel = Selection();
    if (ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom) return true;
    // Outside the selection rectangle, a cell still counts as selected when the cursor stands
    // anywhere in its block, so the block is highlighted as one.
    TCellProperties* p = CellRecord(ACol, ARow);
    if (p == nullptr || (p->CellSpanX() == 0 && p->CellSpanY() == 0)) return false;
    TPoint b = p->GetBaseCell(ACol, ARow);
    TCellProperties* base = GetCellProperties(b.X, b.Y);
    // A plain cell with a record has spans of -1, which makes the range empty and the answer
    // false.
    return Col() >= b.X && Col() <= b.X + base->CellSpanX() && Row() >= b.Y && Row() <= b.Y + base->CellSpanY();
}

void TBaseGrid::SelectBaseCell() {
    TCellProperties* p = CellRecord(Col(), Row());
    if (p == nullptr) return;
    // Both coordinates are taken before the cursor moves, since SetCol changes the cell that Col()
    // and Row() name. On a plain or base cell they match the cursor and nothing moves.
    TPoint b = p->GetBaseCell(Col(), Row());
    if (b.X != Col()) SetCol(b.X);
    if (b.Y != Row()) SetRow(b.Y);
}
