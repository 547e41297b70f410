// The painting loop: every cell shown gets one DrawCell, then the grid lines, the
// focus rectangle and the area beyond the last cell.
#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/Regions.h"
#include "platform/ui/grids/Grids.h"

namespace {

// Colours of the grid lines between scrollable cells and inside the fixed area.
constexpr TColor NormalLineColor = clSilver;
constexpr TColor FixedLineColor = clBlack;

// The first of the rows Row0 .. Row1-1 (the first at Y0) that shows and reaches into
// Painted, with where it starts; the rows above it are passed over. Past the last row,
// or where the rows reach Painted's bottom or the client's, the walk stops there.
std::pair<int, int> FirstRowInReach(const std::vector<int>& Heights, int LineWidth, int Row0, int Row1, int Y0,
                                    const TRect& Painted, int ClientHeight) {
    int r = Row0, y = Y0;
    for (; r < Row1 && y < ClientHeight && y < Painted.Bottom; ++r) {
        const int h = Heights[static_cast<size_t>(r)];
        if (h > 0 && y + h > Painted.Top) break;
        y += h + LineWidth;
    }
    return {r, y};
}

}  // namespace

struct TCustomGrid::TCellsPass {
    TCanvas* Canvas = nullptr;
    HDC Dc = nullptr;
    TGridRect Sel;
    bool Focused = false;
    int Width = 0, Height = 0;
    // The box of the part being painted, the box widened by the most any cell draws
    // past its edges, and what the part is (COMPLEXREGION: less than its box).
    TRect Box, Painted;
    int Clip = NULLREGION;
    bool CellFillsItself = false;
    bool RowFills = false;
};

void TCustomGrid::Paint() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int fixedW = info.Horz.FixedBoundary, fixedH = info.Vert.FixedBoundary;

    TCellsPass pass;
    TCanvas* canvas = pass.Canvas = Canvas();
    pass.Dc = canvas->Handle();
    pass.Width = GridClientWidth();
    pass.Height = GridClientHeight();
    // A paint of part of the grid (one changed cell) draws the cells that reach into it
    // and no others: a cell may draw a few pixels past its edges (tree lines into the
    // next row), so the cells within that reach of the painted part are drawn too, in
    // the same order as a whole paint draws them.
    pass.Box = {0, 0, pass.Width, pass.Height};
    pass.Clip = GetClipBox(pass.Dc, &pass.Box);
    if (pass.Clip == RGN_ERROR) pass.Box = {0, 0, pass.Width, pass.Height};
    if (pass.Clip != NULLREGION) {
        pass.Sel = Selection();
        pass.Focused = Focused() || EditorFocused();
        // The rows and columns further than any cell reaches are passed over at once.
        pass.Painted = pass.Box;
        InflateRect(&pass.Painted, PaintReach, PaintReach);
        // A recording keeps every fill as it was asked for.
        const bool recording = RecorderOf(pass.Dc) != nullptr;
        pass.CellFillsItself = FDefaultDrawing && DrawCellFillsCell() && !recording;
        // Cells that draw only their texts, with lines between all of them (or none), get
        // their backgrounds filled a row at a time: one fill for each run of cells of one
        // colour, over the lines between them (drawn afterwards), then the texts over it.
        pass.RowFills = FDefaultDrawing && DrawCellDrawsTextOnly() && PaintCoversClient() && !recording;
        // The fixed corner, the fixed rows, the fixed columns, then the scrollable cells;
        // the fixed ones only where they reach into the painted part (a changed cell
        // among the scrollable ones leaves them out).
        const bool fixedRowsReached = pass.Painted.Top < fixedH;
        const bool fixedColsReached =
            FRightToLeft ? pass.Painted.Right > pass.Width - fixedW : pass.Painted.Left < fixedW;
        if (fixedRowsReached && fixedColsReached) DrawCells(pass, 0, FFixedCols, 0, FFixedRows, 0, 0, true);
        if (fixedRowsReached) DrawCells(pass, FTopLeft.X, FColCount, 0, FFixedRows, fixedW, 0, true);
        // The fixed columns and the scrollable cells share their rows: the rows above the
        // painted part are passed over once for both.
        const auto [row, y] = FirstRowInReach(FRowHeights, FGridLineWidth, FTopLeft.Y, FRowCount, fixedH, pass.Painted,
                                              pass.Height);
        if (fixedColsReached) DrawCells(pass, 0, FFixedCols, row, FRowCount, 0, y, true);
        DrawCells(pass, FTopLeft.X, FColCount, row, FRowCount, fixedW, y, false);
    }
    DrawLines(info);

    auto mirrored = [&](TRect r) {
        return FRightToLeft ? TRect{pass.Width - r.Right, r.Top, pass.Width - r.Left, r.Bottom} : r;
    };
    // The area beyond the last cell, in the grid's colour, where the paint reaches it (a
    // recording keeps every fill).
    auto fillBeyond = [&](const TRect& r) {
        TRect shown;
        if (pass.Clip != RGN_ERROR && RecorderOf(pass.Dc) == nullptr && !IntersectRect(shown, r, pass.Box)) return;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    };
    if (info.Horz.GridBoundary < pass.Width)
        fillBeyond(mirrored({info.Horz.GridBoundary, 0, pass.Width, pass.Height}));
    if (info.Vert.GridBoundary < pass.Height)
        fillBeyond(mirrored({0, info.Vert.GridBoundary, info.Horz.GridBoundary, pass.Height}));

    // The focus rectangle marks the current cell (the shown part of its row with
    // goRowSelect) while the grid has the focus and no editor covers it.
    bool editorShown = EditorShown();
    if (FDefaultDrawing && Focused() && !editorShown) {
        TRect focus = CellRect(FCurrent.X, FCurrent.Y);
        if (FOptions.contains(goRowSelect) && !IsRectEmpty(focus)) {
            focus.Left = std::min(fixedW, info.Horz.GridBoundary);
            focus.Right = info.Horz.GridBoundary;
            focus = mirrored(focus);
        }
        if (!IsRectEmpty(focus)) {
            canvas->Font()->SetColor(clWindowText);
            canvas->Brush()->SetColor(Color());
            canvas->DrawFocusRect(focus);
        }
    }
}

// With the default drawing every cell is filled, and so is the area beyond the last
// cell; the lines between cells are filled when all four kinds are drawn (or there are
// none), so nothing is left as it was.
bool TCustomGrid::PaintCoversClient() const {
    if (!FDefaultDrawing) return false;
    return FGridLineWidth == 0 || (FOptions.contains(goFixedVertLine) && FOptions.contains(goFixedHorzLine) &&
                                   FOptions.contains(goVertLine) && FOptions.contains(goHorzLine));
}

// Draws the cells of columns ACol0.. and rows ARow0.. (up to the counts given) from the
// point (X0, Y0), as far as the client area reaches. A cell of a hidden column or row
// (width or height 0) is not drawn: whatever it would draw about its edges (a mark in
// its corner, a line) would land on the cells beside it.
void TCustomGrid::DrawCells(const TCellsPass& Pass, int ACol0, int ACol1, int ARow0, int ARow1, int X0, int Y0,
                            bool Fixed) {
    // Copies of their own: the cells drawn in between cannot be seen to change them.
    TCanvas* const canvas = Pass.Canvas;
    const HDC dc = Pass.Dc;
    const int lw = FGridLineWidth;
    const TGridRect sel = Pass.Sel;
    const bool focused = Pass.Focused;
    const int width = Pass.Width, height = Pass.Height;
    const TRect box = Pass.Box, painted = Pass.Painted;
    const int clip = Pass.Clip;
    const bool cellFillsItself = Pass.CellFillsItself;
    const bool rowFills = Pass.RowFills;
    // The texts of such cells leave the canvas's font as it is: it is set once.
    if (rowFills) canvas->Font()->Assign(Font());
    // Nothing of the block lies within reach of the painted part.
    if (ARow0 >= ARow1 || ACol0 >= ACol1 || Y0 >= painted.Bottom || Y0 >= height || X0 >= width) return;
    auto touches = [&](const TRect& r) {
        return r.Left < box.Right && r.Right > box.Left && r.Top < box.Bottom && r.Bottom > box.Top &&
               (clip != COMPLEXREGION || RectVisible(dc, &r));
    };
    auto stateOf = [&](int c, int r) {
        TGridDrawState state;
        if (Fixed) {
            state.include(gdFixed);
        } else {
            if (sel.Contains(c, r)) state.include(gdSelected);
            if (focused && c == FCurrent.X && r == FCurrent.Y) state.include(gdFocused);
        }
        return state;
    };
    // The cell's background and text colours with the default drawing.
    auto highlighted = [&](TGridDrawState state) {
        return state.contains(gdSelected) && (!state.contains(gdFocused) || FOptions.contains(goDrawFocusSelected) ||
                                              FOptions.contains(goRowSelect));
    };
    auto backgroundOf = [&](TGridDrawState state) {
        return Fixed ? FFixedColor : highlighted(state) ? TColor(clHighlight) : Color();
    };
    auto setTextColor = [&](TGridDrawState state) {
        if (!Fixed && highlighted(state))
            canvas->Font()->SetColor(clHighlightText);
        else
            canvas->Font()->SetColor(Font()->Color());
    };
    struct TRowCell {
        int Col;
        TRect Rect;
        TGridDrawState State;
        bool AfterDrawn;  // the cell before it in the row was drawn too
    };
    std::vector<TRowCell> rowCells;
    // The columns from xEnd on lie past the client area or past the painted part's reach.
    const int xEnd = std::min(width, FRightToLeft ? width - painted.Left : painted.Right);
    int y = Y0;
    for (int r = ARow0; r < ARow1 && y < height; ++r) {
        const int h = FRowHeights[static_cast<size_t>(r)];
        if (y >= painted.Bottom) break;
        // A hidden row (no height) has nothing to show: none of its cells is drawn.
        if (h <= 0 || y + h <= painted.Top) {
            y += h + lw;
            continue;
        }
        rowCells.clear();
        bool lastDrawn = false;
        int x = X0;
        for (int c = ACol0; c < ACol1 && x < xEnd; ++c) {
            const int w = FColWidths[static_cast<size_t>(c)];
            TRect rect{x, y, x + w, y + h};
            if (FRightToLeft) rect = {width - rect.Right, rect.Top, width - rect.Left, rect.Bottom};
            // Of a paint of a few cells apart, the cells between them stay as they are; a
            // cell outside the paint is drawn when what it draws past its edges reaches in.
            bool drawn = w > 0 && rect.Right > painted.Left && rect.Left < painted.Right;
            if (drawn && !touches(rect)) {
                TCellReach reach = CellPaintReach(c, r, Fixed);
                // Laid out right to left, the cell is drawn mirrored: its sides swap.
                if (FRightToLeft) std::swap(reach.Left, reach.Right);
                drawn = touches({rect.Left - reach.Left, rect.Top - reach.Top, rect.Right + reach.Right,
                                 rect.Bottom + reach.Bottom});
            }
            x += w + lw;
            if (!drawn) {
                lastDrawn = false;
                continue;
            }
            const TGridDrawState state = stateOf(c, r);
            if (rowFills) {
                rowCells.push_back({c, rect, state, lastDrawn});
                lastDrawn = true;
                continue;
            }
            if (FDefaultDrawing) {
                // DrawCell may change the font: each cell starts from the grid's.
                canvas->Font()->Assign(Font());
                setTextColor(state);
                canvas->Brush()->SetColor(backgroundOf(state));
                canvas->Brush()->SetStyle(bsSolid);
                // The cell's background is set when the cell is first drawn on: the
                // opaque text of the default drawing, covering the cell, sets it alone.
                if (!cellFillsItself) canvas->FillRectDeferred(rect);
            }
            DrawCell(c, r, rect, state);
            canvas->MakePendingFill();
            if (FDefaultDrawing && Fixed) {
                TRect edge = rect;
                DrawEdge(canvas->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
            }
        }
        if (rowFills && !rowCells.empty()) {
            canvas->Brush()->SetStyle(bsSolid);
            for (size_t i = 0; i < rowCells.size();) {
                const TColor color = backgroundOf(rowCells[i].State);
                TRect run = rowCells[i].Rect;
                for (++i; i < rowCells.size() && rowCells[i].AfterDrawn && backgroundOf(rowCells[i].State) == color; ++i)
                    UnionRect(run, run, rowCells[i].Rect);
                canvas->Brush()->SetColor(color);
                canvas->FillRect(run);
            }
            canvas->Brush()->SetStyle(bsClear);
            for (const TRowCell& cell : rowCells) {
                setTextColor(cell.State);
                DrawCell(cell.Col, r, cell.Rect, cell.State);
                if (Fixed) {
                    TRect edge = cell.Rect;
                    DrawEdge(canvas->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
                }
            }
            canvas->Brush()->SetStyle(bsSolid);
        }
        y += h + lw;
    }
}

// The grid lines: each column's line after it over the rows shown, each row's line
// below it over the columns shown; fixed style inside the fixed rows and columns.
void TCustomGrid::DrawLines(const TGridDrawInfo& Info) {
    const int lw = FGridLineWidth;
    if (lw <= 0) return;
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    const int width = GridClientWidth();
    auto fill = [&](TRect r, TColor color) {
        if (FRightToLeft) r = {width - r.Right, r.Top, width - r.Left, r.Bottom};
        canvas->Brush()->SetColor(color);
        canvas->FillRect(r);
    };
    const bool fixedVert = FOptions.contains(goFixedVertLine), fixedHorz = FOptions.contains(goFixedHorzLine);
    const bool vert = FOptions.contains(goVertLine), horz = FOptions.contains(goHorzLine);
    const int fixedW = Info.Horz.FixedBoundary, fixedH = Info.Vert.FixedBoundary;
    const int gridR = Info.Horz.GridBoundary, gridB = Info.Vert.GridBoundary;

    // Walks the shown lines of one axis and calls Line(end of the cell, fixed cell).
    auto eachLine = [](const TGridAxisDrawInfo& A, auto&& Line) {
        int pos = 0;
        for (int i = 0; i < A.FixedCellCount && pos < A.GridExtent; ++i) {
            pos += A.GetExtent(i);
            Line(pos, true);
            pos += A.EffectiveLineWidth;
        }
        for (int i = A.FirstGridCell; i < A.GridCellCount && pos < A.GridExtent; ++i) {
            pos += A.GetExtent(i);
            Line(pos, false);
            pos += A.EffectiveLineWidth;
        }
    };
    // The lines down the grid are painted together, a colour at a time, row after row:
    // one by one each would walk the whole height with every pixel on a cache line of
    // its own. They never overlap (cells are at least 0 wide), so the order is free.
    std::vector<TRect> fixedLines, normalLines;
    auto addLine = [&](std::vector<TRect>& lines, TRect r) {
        if (FRightToLeft) r = {width - r.Right, r.Top, width - r.Left, r.Bottom};
        lines.push_back(r);
    };
    eachLine(Info.Horz, [&](int x, bool fixedCol) {
        if (fixedVert) addLine(fixedLines, {x, 0, x + lw, std::min(fixedH, gridB)});
        if (fixedCol ? fixedVert : vert) addLine(fixedCol ? fixedLines : normalLines, {x, fixedH, x + lw, gridB});
    });
    for (const auto& [lines, color] : {std::pair{&fixedLines, FixedLineColor}, std::pair{&normalLines, NormalLineColor}}) {
        if (lines->empty()) continue;
        canvas->Brush()->SetColor(color);
        canvas->FillRects(*lines);
    }
    eachLine(Info.Vert, [&](int y, bool fixedRow) {
        if (fixedHorz) fill({0, y, std::min(fixedW, gridR), y + lw}, FixedLineColor);
        if (fixedRow ? fixedHorz : horz) fill({fixedW, y, gridR, y + lw}, fixedRow ? FixedLineColor : NormalLineColor);
    });
}

void TCustomGrid::DrawSizingLine(const TGridDrawInfo& Info) {
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmNot);
    canvas->Pen()->SetWidth(1);
    if (FGridState == gsColSizing) {
        canvas->MoveTo(FSizingPos, 0);
        canvas->LineTo(FSizingPos, Info.Vert.GridBoundary);
    } else {
        canvas->MoveTo(0, FSizingPos);
        canvas->LineTo(Info.Horz.GridBoundary, FSizingPos);
    }
    canvas->Pen()->SetMode(pmCopy);
}

// The drop position of a line being moved: an inverted line before the target.
void TCustomGrid::DrawMoveLine() {
    if (FMovePos < 0) return;
    TRect r = CellRect(FGridState == gsColMoving ? FMovePos : FFixedCols, FGridState == gsRowMoving ? FMovePos : FFixedRows);
    if (IsRectEmpty(r)) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmNot);
    canvas->Pen()->SetWidth(3);
    bool after = FMovePos > FMoveIndex;
    if (FGridState == gsColMoving) {
        int x = after ? r.Right : r.Left;
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, info.Vert.GridBoundary);
    } else {
        int y = after ? r.Bottom : r.Top;
        canvas->MoveTo(0, y);
        canvas->LineTo(info.Horz.GridBoundary, y);
    }
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
}

// What a cell draws is up to the derived grid and its handlers: the most on every side.
TCustomGrid::TCellReach TCustomGrid::CellPaintReach(int, int, bool) { return {}; }

// The draw grid and the string grid draw inside their cells: a fill, a text clipped to
// the cell, the bevel of a fixed cell within it (the focus frame is the grid's, drawn
// after the cells). A handler, or a derived grid, may draw anywhere.
TCustomGrid::TCellReach TCustomDrawGrid::CellPaintReach(int ACol, int ARow, bool Fixed) {
    const bool known = typeid(*this) == typeid(TDrawGrid) || typeid(*this) == typeid(TStringGrid);
    if (!known || OnDrawCell) return TCustomGrid::CellPaintReach(ACol, ARow, Fixed);
    return {0, 0, 0, 0};
}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}
