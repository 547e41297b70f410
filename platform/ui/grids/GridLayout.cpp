// The grid's sizes and geometry: counts, widths and heights, where cells lie for the
// current scroll position, the cursor and selection, scrolling and the scroll bars.
#include <algorithm>

#include "platform/rtl/Convert.h"
#include "platform/ui/grids/Grids.h"
#include "platform/win/Painting.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

namespace {

const char* const SIndexOutOfRange = "Grid index out of range";
const char* const SFixedRowTooBig = "Fixed row count must be less than row count";
const char* const SFixedColTooBig = "Fixed column count must be less than column count";

// The scroll bars run 0..127 over the scrollable positions.
constexpr int ScrollRangeMax = 127;

[[noreturn]] void GridError(const char* Msg) { throw EInvalidGridOperation(Msg); }

}  // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyleSet{csCaptureMouse, csOpaque, csDoubleClicks});
    SetBounds(Left(), Top(), 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
    FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
    FRowHeights.assign(static_cast<size_t>(FRowCount), FDefaultRowHeight);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::CreateWnd() {
    TCustomControl::CreateWnd();
    FVertBarShown = FHorzBarShown = true;  // the window may start with both; settle them now
    UpdateScrollRange();
}

// ---------------------------------------------------------------------------------
// Counts and sizes

void TCustomGrid::ResizeSizes(std::vector<int>& Sizes, int Count, int Default) {
    Sizes.resize(static_cast<size_t>(Count), Default);
    SizesChanged();
}

void TCustomGrid::SetColCount(int Value) {
    if (Value < 1) Value = 1;
    if (Value == FColCount) return;
    int oldCols = FColCount;
    if (FFixedCols >= Value) FFixedCols = Value - 1;
    FColCount = Value;
    ResizeSizes(FColWidths, Value, FDefaultColWidth);
    ClampPositions();
    SizeChanged(oldCols, FRowCount);
}

void TCustomGrid::SetRowCount(int Value) {
    if (Value < 1) Value = 1;
    if (Value == FRowCount) return;
    int oldRows = FRowCount;
    if (FFixedRows >= Value) FFixedRows = Value - 1;
    FRowCount = Value;
    ResizeSizes(FRowHeights, Value, FDefaultRowHeight);
    ClampPositions();
    SizeChanged(FColCount, oldRows);
}

void TCustomGrid::SetFixedCols(int Value) {
    if (Value < 0) GridError(SIndexOutOfRange);
    if (Value >= FColCount) GridError(SFixedColTooBig);
    if (Value == FFixedCols) return;
    FFixedCols = Value;
    ClampPositions({Value, FTopLeft.Y});  // the first scrollable column shows first
    InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value < 0) GridError(SIndexOutOfRange);
    if (Value >= FRowCount) GridError(SFixedRowTooBig);
    if (Value == FFixedRows) return;
    FFixedRows = Value;
    ClampPositions({FTopLeft.X, Value});  // the first scrollable row shows first
    InvalidateGrid();
}

// After a change of counts or fixed counts: the cursor, anchor and scroll position
// return into the grid, and everything is laid out again. The top-left cell moves to
// TopLeft (or as near as the grid allows) through MoveTopLeft, so a change of it is
// told through TopLeftChanged like any other.
void TCustomGrid::ClampPositions() { ClampPositions(FTopLeft); }

void TCustomGrid::ClampPositions(TGridCoord TopLeft) {
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    TGridCoord current{clamp(FCurrent.X, FFixedCols, FColCount - 1), clamp(FCurrent.Y, FFixedRows, FRowCount - 1)};
    if (!(current == FCurrent)) HideEdit(true);
    FCurrent = current;
    FAnchor = {clamp(FAnchor.X, FFixedCols, FColCount - 1), clamp(FAnchor.Y, FFixedRows, FRowCount - 1)};
    MoveTopLeft(TopLeft.X, TopLeft.Y);
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEditorPos();
    UpdateEdit();
}

int TCustomGrid::ColWidths(int Index) const {
    if (Index < 0 || Index >= FColCount) return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= FColCount) GridError(SIndexOutOfRange);
    Value = std::max(Value, 0);
    if (FColWidths[static_cast<size_t>(Index)] == Value) return;
    FColWidths[static_cast<size_t>(Index)] = Value;
    SizesChanged();
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int Index) const {
    if (Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
    return FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= FRowCount) GridError(SIndexOutOfRange);
    Value = std::max(Value, 0);
    if (FRowHeights[static_cast<size_t>(Index)] == Value) return;
    FRowHeights[static_cast<size_t>(Index)] = Value;
    SizesChanged();
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    Value = std::max(Value, 0);
    FDefaultColWidth = Value;
    FColWidths.assign(static_cast<size_t>(FColCount), Value);
    SizesChanged();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    Value = std::max(Value, 0);
    FDefaultRowHeight = Value;
    FRowHeights.assign(static_cast<size_t>(FRowCount), Value);
    SizesChanged();
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FGridLineWidth) return;
    FGridLineWidth = Value;
    ClampPositions();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing) return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    if (!FOptions.contains(goEditing) || FOptions.contains(goRowSelect)) HideEditor();
    if (FOptions.contains(goAlwaysShowEditor) && FOptions.contains(goEditing)) FEditorMode = true;
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    UpdateScrollRange();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::ColWidthsChanged() { ClampPositions(); }

void TCustomGrid::RowHeightsChanged() { ClampPositions(); }

// ---------------------------------------------------------------------------------
// Geometry

void TCustomGrid::CalcAxis(TGridAxisDrawInfo& A, const std::vector<int>& Sizes, int Fixed, int First, int Count,
                           int Extent) const {
    const int lw = FGridLineWidth;
    A.EffectiveLineWidth = lw;
    A.Sizes = &Sizes;
    A.FixedCellCount = Fixed;
    A.FirstGridCell = First;
    A.GridCellCount = Count;
    A.GridExtent = Extent;
    int pos = 0;
    for (int i = 0; i < Fixed; ++i) pos += Sizes[static_cast<size_t>(i)] + lw;
    A.FixedBoundary = pos;
    A.FullVisBoundary = pos;
    A.LastFullVisibleCell = First - 1;
    for (int i = First; i < Count && pos < Extent; ++i) {
        pos += Sizes[static_cast<size_t>(i)] + lw;
        if (pos <= Extent) {
            A.FullVisBoundary = pos;
            A.LastFullVisibleCell = i;
        }
    }
    A.GridBoundary = std::min(pos, Extent);
}

// The axis as CalcAxis gives it, worked out again only when something it is worked out
// from changed since the last time: the sizes, the line width, the counts, the first
// line shown or the client size.
void TCustomGrid::CalcAxisMemo(TAxisMemo& Memo, TGridAxisDrawInfo& Axis, const std::vector<int>& Sizes, int Fixed,
                               int First, int Count, int Extent) const {
    const TGridAxisDrawInfo& m = Memo.Axis;
    if (!Memo.Known || Memo.SizesVersion != FSizesVersion || m.Sizes != &Sizes ||
        m.EffectiveLineWidth != FGridLineWidth || m.FixedCellCount != Fixed || m.FirstGridCell != First ||
        m.GridCellCount != Count || m.GridExtent != Extent) {
        CalcAxis(Memo.Axis, Sizes, Fixed, First, Count, Extent);
        Memo.SizesVersion = FSizesVersion;
        Memo.Known = true;
    }
    Axis = Memo.Axis;
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& Info) const {
    CalcAxisMemo(FHorzMemo, Info.Horz, FColWidths, FFixedCols, FTopLeft.X, FColCount, GridClientWidth());
    CalcAxisMemo(FVertMemo, Info.Vert, FRowHeights, FFixedRows, FTopLeft.Y, FRowCount, GridClientHeight());
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& Info) const {
    CalcAxis(Info.Horz, FColWidths, FFixedCols, FFixedCols, FColCount, GridClientWidth());
    CalcAxis(Info.Vert, FRowHeights, FFixedRows, FFixedRows, FRowCount, GridClientHeight());
}

int TCustomGrid::VisibleColCount() const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return std::max(info.Horz.LastFullVisibleCell - FTopLeft.X + 1, 0);
}

int TCustomGrid::VisibleRowCount() const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return std::max(info.Vert.LastFullVisibleCell - FTopLeft.Y + 1, 0);
}

TGridCoord TCustomGrid::MaxTopLeft() const {
    auto axis = [&](const std::vector<int>& sizes, int fixed, int count, int extent) {
        int pos = 0;
        for (int i = 0; i < fixed; ++i) pos += sizes[static_cast<size_t>(i)] + FGridLineWidth;
        int i = count - 1;
        while (i >= fixed && pos + sizes[static_cast<size_t>(i)] + FGridLineWidth <= extent) {
            pos += sizes[static_cast<size_t>(i)] + FGridLineWidth;
            --i;
        }
        return std::max(std::min(i + 1, count - 1), fixed);
    };
    return {axis(FColWidths, FFixedCols, FColCount, GridClientWidth()),
            axis(FRowHeights, FFixedRows, FRowCount, GridClientHeight())};
}

// Where a line starts on its axis, or -1 when it is scrolled out of view or lies beyond
// the client area.
// Where line Index starts in the view; -1 when it is out of view. Lines never get
// narrower than nothing, so the walk stops where the view ends: asking for a cell far
// beyond it costs no more than one in it.
static int LinePos(const TGridAxisDrawInfo& A, int Index) {
    if (Index < 0 || Index >= A.GridCellCount) return -1;
    int pos = 0;
    int from = 0;
    if (Index >= A.FixedCellCount) {
        if (Index < A.FirstGridCell) return -1;
        pos = A.FixedBoundary;
        from = A.FirstGridCell;
    }
    for (int i = from; i < Index && pos < A.GridExtent; ++i) pos += A.GetExtent(i) + A.EffectiveLineWidth;
    return pos < A.GridExtent ? pos : -1;
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int x0 = LinePos(info.Horz, ALeft), y0 = LinePos(info.Vert, ATop);
    int x1 = LinePos(info.Horz, ARight), y1 = LinePos(info.Vert, ABottom);
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) return {};
    TRect r{x0, y0, x1 + info.Horz.GetExtent(ARight), y1 + info.Vert.GetExtent(ABottom)};
    r.Right = std::min(r.Right, info.Horz.GridBoundary);
    r.Bottom = std::min(r.Bottom, info.Vert.GridBoundary);
    if (FRightToLeft) r = {GridClientWidth() - r.Right, r.Top, GridClientWidth() - r.Left, r.Bottom};
    return r;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid::CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& Info) const {
    if (FRightToLeft) X = GridClientWidth() - 1 - X;
    auto axis = [](const TGridAxisDrawInfo& A, int P) {
        if (P < 0 || P >= A.GridBoundary) return -1;
        int pos = 0;
        for (int i = 0; i < A.FixedCellCount; ++i) {
            pos += A.GetExtent(i) + A.EffectiveLineWidth;
            if (P < pos) return i;
        }
        for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
            pos += A.GetExtent(i) + A.EffectiveLineWidth;
            if (P < pos) return i;
        }
        return -1;
    };
    return {axis(Info.Horz, X), axis(Info.Vert, Y)};
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord c = CalcCoordFromPoint(X, Y, info);
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

void TCustomGrid::ChangeGridOrientation(bool RightToLeftOrientation) {
    if (FRightToLeft == RightToLeftOrientation) return;
    FRightToLeft = RightToLeftOrientation;
    InvalidateGrid();
}

// ---------------------------------------------------------------------------------
// Invalidation

void TCustomGrid::InvalidateRect(const TGridRect& ARect) {
    // A grid out of sight, or with its drawing held off, has nothing to mark: it paints
    // whole when it shows or draws again.
    if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
    TGridRect r{std::max(ARect.Left, 0), std::max(ARect.Top, 0), std::min(ARect.Right, FColCount - 1),
                std::min(ARect.Bottom, FRowCount - 1)};
    if (r.Left > r.Right || r.Top > r.Bottom) return;
    // Cells out of view have no rectangle: repaint the part of the block that shows.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int x0 = 0, y0 = 0;
    int left = r.Left >= FFixedCols ? std::max(r.Left, FTopLeft.X) : r.Left;
    int top = r.Top >= FFixedRows ? std::max(r.Top, FTopLeft.Y) : r.Top;
    x0 = LinePos(info.Horz, left);
    y0 = LinePos(info.Vert, top);
    if (x0 < 0 || y0 < 0 || left > r.Right || top > r.Bottom) return;
    // A block one column (row) wide ends on the line it starts on: it is not walked to twice.
    const int x1 = r.Right == left ? x0 : LinePos(info.Horz, r.Right);
    const int y1 = r.Bottom == top ? y0 : LinePos(info.Vert, r.Bottom);
    TRect box{x0, y0, x1 < 0 ? info.Horz.GridExtent : x1 + info.Horz.GetExtent(r.Right) + FGridLineWidth,
              y1 < 0 ? info.Vert.GridExtent : y1 + info.Vert.GetExtent(r.Bottom) + FGridLineWidth};
    if (FRightToLeft) box = {GridClientWidth() - box.Right, box.Top, GridClientWidth() - box.Left, box.Bottom};
    ::InvalidateRect(Handle(), &box, FALSE);
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) { InvalidateRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateCol(int ACol) { InvalidateRect({ACol, 0, ACol, FRowCount - 1}); }
void TCustomGrid::InvalidateRow(int ARow) { InvalidateRect({0, ARow, FColCount - 1, ARow}); }

void TCustomGrid::InvalidateGrid() {
    if (HandleAllocated()) Invalidate();
}

// ---------------------------------------------------------------------------------
// Cursor, selection and scroll position

TGridRect TCustomGrid::Selection() const {
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                std::max(FAnchor.Y, FCurrent.Y)};
    if (FOptions.contains(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = FColCount - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    TGridRect oldSel = Selection();
    TGridCoord oldCur = FCurrent;
    FAnchor = Value.TopLeft();
    FCurrent = Value.BottomRight();
    SelectionMoved(oldSel, oldCur);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel, TGridCoord OldCurrent) {
    InvalidateRect(OldSel);
    InvalidateCell(OldCurrent.X, OldCurrent.Y);
    InvalidateRect(Selection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::SetCol(int Value) {
    if (Value != FCurrent.X) MoveCurrent(Value, FCurrent.Y, true, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != FCurrent.Y) MoveCurrent(FCurrent.X, Value, true, true);
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) GridError(SIndexOutOfRange);
    if (!SelectCell(ACol, ARow)) return;
    bool cellChanges = ACol != FCurrent.X || ARow != FCurrent.Y;
    if (cellChanges) {
        // The edit of the old cell is stored; only goAlwaysShowEditor keeps editing on.
        HideEdit(true);
        if (!FOptions.contains(goAlwaysShowEditor)) FEditorMode = false;
    }
    TGridRect oldSel = Selection();
    TGridCoord oldCur = FCurrent;
    FCurrent = {ACol, ARow};
    if (MoveAnchor || !FOptions.contains(goRangeSelect)) FAnchor = FCurrent;
    if (FOptions.contains(goRowSelect)) FAnchor.X = FFixedCols;
    if (Show) ClampInView(FCurrent);
    SelectionMoved(oldSel, oldCur);
    if (cellChanges) UpdateEdit();
}

void TCustomGrid::SetLeftCol(int Value) { MoveTopLeft(Value, FTopLeft.Y); }
void TCustomGrid::SetTopRow(int Value) { MoveTopLeft(FTopLeft.X, Value); }

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    TGridCoord max = MaxTopLeft();
    ALeft = std::max(FFixedCols, std::min(ALeft, max.X));
    ATop = std::max(FFixedRows, std::min(ATop, max.Y));
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    const TGridCoord old = FTopLeft;
    FTopLeft = {ALeft, ATop};
    TRect edge;
    if (!ScrollRowsInPlace(old, edge)) InvalidateGrid();
    UpdateScrollPos();
    TopLeftChanged();
    UpdateEditorPos();
    if (!IsRectEmpty(edge)) {
        // The rows that came in at the bottom are painted now, then the band along the
        // top of the rows is left for painting: one rectangle to paint holds only one.
        ::UpdateWindow(Handle());
        ::InvalidateRect(Handle(), &edge, TRUE);
    }
}

void TCustomGrid::TopLeftChanged() {}

// A scroll of a few rows moves the pixels of the rows that stay in view, fixed column
// included, and paints only the rows that come into view, as a scroll of the window
// does; a change of the first column, or a scroll of half a view or more, paints all.
// A cell draws a few pixels past its edges (PaintReach): the rows that come into view
// are painted that far into the rows beside them, and so is the band where the first
// row meets the fixed rows. Edge is that band when it is to be painted apart from the
// rows that came in (they came in at the bottom), empty otherwise. False when the grid
// is to paint all.
bool TCustomGrid::ScrollRowsInPlace(TGridCoord Old, TRect& Edge) {
    Edge = {};
    if (!HandleAllocated() || Old.X != FTopLeft.X || Old.Y == FTopLeft.Y || !CanScrollInPlace()) return false;
    const int lw = FGridLineWidth;
    const int first = std::min(Old.Y, FTopLeft.Y), last = std::max(Old.Y, FTopLeft.Y);
    int shift = 0;
    for (int r = first; r < last; ++r) shift += FRowHeights[static_cast<size_t>(r)] + lw;
    int fixedH = 0;
    for (int r = 0; r < FFixedRows; ++r) fixedH += FRowHeights[static_cast<size_t>(r)] + lw;
    const int width = GridClientWidth();
    const TRect area{0, fixedH, width, GridClientHeight()};
    // When more than half the rows come in (a page down or up), moving the few that stay
    // saves little and costs a paint of the incoming rows now and of the band later: the
    // whole grid is left to one paint instead.
    if (2 * (shift + PaintReach) > area.Height()) return false;
    const bool up = FTopLeft.Y > Old.Y;  // the rows move up: new ones come in at the bottom
    ::ScrollWindow(Handle(), 0, up ? -shift : shift, &area, &area);
    const TRect edge{0, std::max(0, fixedH - PaintReach), width, fixedH + PaintReach};
    if (up) {
        const TRect inner{0, area.Bottom - shift - PaintReach, width, area.Bottom};
        ::InvalidateRect(Handle(), &inner, TRUE);
        Edge = edge;
        return true;
    }
    const TRect top{0, edge.Top, width, fixedH + shift + PaintReach};
    ::InvalidateRect(Handle(), &top, TRUE);
    return true;
}

// Scrolls just enough for the cell to show whole: when it lies before the first shown
// line it becomes the first; after the last whole line it becomes the last whole one.
void TCustomGrid::ClampInView(TGridCoord Coord) {
    auto axis = [&](const std::vector<int>& sizes, int fixed, int first, int index, int extent) {
        if (index < fixed) return first;
        if (index < first) return index;
        int fixedEnd = 0;
        for (int i = 0; i < fixed; ++i) fixedEnd += sizes[static_cast<size_t>(i)] + FGridLineWidth;
        int pos = fixedEnd;
        for (int i = first; i <= index; ++i) pos += sizes[static_cast<size_t>(i)] + FGridLineWidth;
        if (pos <= extent) return first;
        // The smallest first line that still shows the cell whole, never past it.
        int newFirst = index;
        pos = fixedEnd + sizes[static_cast<size_t>(index)] + FGridLineWidth;
        while (newFirst > fixed && pos + sizes[static_cast<size_t>(newFirst - 1)] + FGridLineWidth <= extent) {
            --newFirst;
            pos += sizes[static_cast<size_t>(newFirst)] + FGridLineWidth;
        }
        return newFirst;
    };
    MoveTopLeft(axis(FColWidths, FFixedCols, FTopLeft.X, Coord.X, GridClientWidth()),
                axis(FRowHeights, FFixedRows, FTopLeft.Y, Coord.Y, GridClientHeight()));
}

void TCustomGrid::ScrollInView(int ACol, int ARow) { ClampInView({ACol, ARow}); }

// ---------------------------------------------------------------------------------
// Moving and deleting lines

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
        GridError(SIndexOutOfRange);
    if (FromIndex == ToIndex) return;
    HideEdit(true);
    int w = FColWidths[static_cast<size_t>(FromIndex)];
    FColWidths.erase(FColWidths.begin() + FromIndex);
    FColWidths.insert(FColWidths.begin() + ToIndex, w);
    SizesChanged();
    FCurrent.X = MovedLineIndex(FCurrent.X, FromIndex, ToIndex);
    FAnchor.X = MovedLineIndex(FAnchor.X, FromIndex, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
        GridError(SIndexOutOfRange);
    if (FromIndex == ToIndex) return;
    HideEdit(true);
    int h = FRowHeights[static_cast<size_t>(FromIndex)];
    FRowHeights.erase(FRowHeights.begin() + FromIndex);
    FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
    SizesChanged();
    FCurrent.Y = MovedLineIndex(FCurrent.Y, FromIndex, ToIndex);
    FAnchor.Y = MovedLineIndex(FAnchor.Y, FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::ColumnDeleting(int) {}
void TCustomGrid::RowDeleting(int) {}

void TCustomGrid::DeleteColumn(int ACol) {
    if (ACol < 0 || ACol >= FColCount) GridError(SIndexOutOfRange);
    HideEdit(true);
    if (FColCount == 1) {
        FColWidths[0] = FDefaultColWidth;
        SizesChanged();
        ColWidthsChanged();
        return;
    }
    ColumnDeleting(ACol);
    FColWidths.erase(FColWidths.begin() + ACol);
    FColWidths.push_back(FDefaultColWidth);  // SetColCount drops it again
    SizesChanged();
    if (FCurrent.X > ACol) --FCurrent.X;
    if (FAnchor.X > ACol) --FAnchor.X;
    SetColCount(FColCount - 1);
    InvalidateGrid();
}

void TCustomGrid::DeleteRow(int ARow) {
    if (ARow < 0 || ARow >= FRowCount) GridError(SIndexOutOfRange);
    HideEdit(true);
    if (FRowCount == 1) {
        FRowHeights[0] = FDefaultRowHeight;
        SizesChanged();
        RowHeightsChanged();
        return;
    }
    RowDeleting(ARow);
    FRowHeights.erase(FRowHeights.begin() + ARow);
    FRowHeights.push_back(FDefaultRowHeight);
    SizesChanged();
    if (FCurrent.Y > ARow) --FCurrent.Y;
    if (FAnchor.Y > ARow) --FAnchor.Y;
    SetRowCount(FRowCount - 1);
    InvalidateGrid();
}

// ---------------------------------------------------------------------------------
// Scroll bars

void TCustomGrid::UpdateScrollRange() {
    if (!HandleAllocated()) return;
    if (FUpdatingScrollBars) return;  // showing a bar resizes the client and comes back here
    FUpdatingScrollBars = true;
    bool allowV = FScrollBars == ssVertical || FScrollBars == ssBoth;
    bool allowH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    // Twice: a bar that appears narrows the client and may call for the other one.
    for (int pass = 0; pass < 2; ++pass) {
        TGridCoord max = MaxTopLeft();
        bool needV = allowV && max.Y > FFixedRows;
        bool needH = allowH && max.X > FFixedCols;
        if (needV != FVertBarShown) {
            FVertBarShown = needV;
            ShowScrollBar(Handle(), SB_VERT, needV);
        }
        if (needH != FHorzBarShown) {
            FHorzBarShown = needH;
            ShowScrollBar(Handle(), SB_HORZ, needH);
        }
    }
    if (FVertBarShown) SetScrollRange(Handle(), SB_VERT, 0, ScrollRangeMax, FALSE);
    if (FHorzBarShown) SetScrollRange(Handle(), SB_HORZ, 0, ScrollRangeMax, FALSE);
    FUpdatingScrollBars = false;
    TGridCoord max = MaxTopLeft();
    MoveTopLeft(std::min(FTopLeft.X, max.X), std::min(FTopLeft.Y, max.Y));
    UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
    if (!HandleAllocated()) return;
    TGridCoord max = MaxTopLeft();
    auto pos = [](int first, int fixed, int maxFirst) {
        if (maxFirst <= fixed) return 0;
        return MulDiv(first - fixed, ScrollRangeMax, maxFirst - fixed);
    };
    if (FVertBarShown) SetScrollPos(Handle(), SB_VERT, pos(FTopLeft.Y, FFixedRows, max.Y), TRUE);
    if (FHorzBarShown) SetScrollPos(Handle(), SB_HORZ, pos(FTopLeft.X, FFixedCols, max.X), TRUE);
}

void TCustomGrid::ScrollMessage(TMessage& Message, bool Vertical) {
    TGridCoord max = MaxTopLeft();
    int fixed = Vertical ? FFixedRows : FFixedCols;
    int maxFirst = Vertical ? max.Y : max.X;
    int first = Vertical ? FTopLeft.Y : FTopLeft.X;
    int page = std::max(Vertical ? VisibleRowCount() : VisibleColCount(), 1);
    int target = first;
    switch (Message.WParamLo()) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_TOP: target = fixed; break;
    case SB_BOTTOM: target = maxFirst; break;
    case SB_THUMBTRACK:
        if (!FOptions.contains(goThumbTracking)) return;
        [[fallthrough]];
    case SB_THUMBPOSITION:
        target = MulDiv(Message.WParamHi(), maxFirst - fixed, ScrollRangeMax) + fixed;
        break;
    default: return;
    }
    if (Vertical) MoveTopLeft(FTopLeft.X, target);
    else MoveTopLeft(target, FTopLeft.Y);
    // The thumb always lands on the position of the line shown first.
    UpdateScrollPos();
}

void TCustomGrid::WMVScroll(TMessage& Message) { ScrollMessage(Message, true); }
void TCustomGrid::WMHScroll(TMessage& Message) { ScrollMessage(Message, false); }

void TCustomGrid::WMSize(TMessage& Message) {
    TCustomControl::WndProc(Message);
    UpdateScrollRange();
    UpdateEditorPos();
}
