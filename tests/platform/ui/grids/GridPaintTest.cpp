// The painting loop: one DrawCell per cell shown with the right states, and what the
// default drawing puts on the screen.
#include <filesystem>
#include <cstdlib>
#include <map>
#include <set>

#include "tests/platform/ui/grids/GridFixture.h"

#include "platform/gfx/Colors.h"
#include "platform/rtl/Format.h"
#include "platform/ui/controls/StdEdit.h"
#include "tests/support/Snapshots.h"

namespace {

COLORREF At(HeadlessApp& app, HWND w, int x, int y) { return PixelToColorRef(app.Pixel(w, x, y)); }

}  // namespace

TEST_F(GridTest, EveryCellShownIsDrawnOnceWithItsState) {
    grid->SetSelection({2, 3, 3, 4});  // anchor (2, 3), current cell (3, 4)
    grid->Drawn.clear();
    grid->Invalidate();
    app.RunUntilIdle();

    // Shown: the fixed lines and every scrollable line that has a pixel in the client area.
    const int shownCols = (grid->ClientWidth() + 64) / 65;
    const int shownRows = (grid->ClientHeight() + 24) / 25;
    std::map<std::pair<int, int>, TGridDrawState> seen;
    for (auto& [cell, state] : grid->Drawn) {
        EXPECT_TRUE(seen.emplace(std::pair{cell.X, cell.Y}, state).second) << cell.X << "," << cell.Y;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), shownCols * shownRows);
    EXPECT_EQ(seen.count(std::pair{shownCols - 1, shownRows - 1}), 1u);  // the partly shown corner too

    auto state = [&](int c, int r) { return seen[std::pair{c, r}]; };
    EXPECT_EQ(state(0, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(state(3, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(state(0, 3), TGridDrawState{gdFixed});
    EXPECT_EQ(state(2, 3), TGridDrawState{gdSelected});
    EXPECT_EQ(state(3, 4), (TGridDrawState{gdSelected, gdFocused}));
    EXPECT_EQ(state(4, 4), TGridDrawState{});
}

// A hidden column or row is passed over: its cells would draw their corner marks and
// edges onto the cells beside them. The cells after it are drawn where they stand.
TEST_F(GridTest, TheCellsOfHiddenColumnsAndRowsAreNotDrawn) {
    grid->SetColWidths(2, 0);
    grid->SetRowHeights(3, 0);
    grid->Drawn.clear();
    grid->Invalidate();
    app.RunUntilIdle();
    int third = 0;
    for (auto& [cell, state] : grid->Drawn) {
        EXPECT_NE(cell.X, 2) << cell.Y;
        EXPECT_NE(cell.Y, 3) << cell.X;
        third += cell.X == 3 && cell.Y == 4;
    }
    EXPECT_EQ(third, 1);
}

// Two cells changed far apart: they (and the cells within a few pixels of them) are
// drawn, the cells between them are not.
TEST_F(GridTest, CellsInvalidatedApartDrawOnlyThemselvesAndTheirNeighbours) {
    grid->Drawn.clear();
    grid->InvalidateCell(1, 2);
    grid->InvalidateCell(4, 6);
    app.RunUntilIdle();
    std::set<std::pair<int, int>> seen;
    for (auto& [cell, state] : grid->Drawn) seen.emplace(cell.X, cell.Y);
    EXPECT_TRUE(seen.count({1, 2}));
    EXPECT_TRUE(seen.count({4, 6}));
    for (auto& [c, r] : seen) {
        const bool nearFirst = std::abs(c - 1) <= 1 && std::abs(r - 2) <= 1;
        const bool nearSecond = std::abs(c - 4) <= 1 && std::abs(r - 6) <= 1;
        EXPECT_TRUE(nearFirst || nearSecond) << c << "," << r;
    }
}

TEST_F(GridTest, DefaultDrawingShowsLinesSelectionAndTheFocusedCell) {
    grid->SetSelection({2, 3, 3, 4});
    app.RunUntilIdle();
    const HWND w = Window();
    auto file = SnapshotPath("grid-base-snapshot.png");
    EXPECT_TRUE(app.SaveToPNG(grid, file));

    const TRect sel = grid->CellRect(2, 3);
    const TRect cur = grid->CellRect(3, 4);
    const TRect plain = grid->CellRect(4, 6);
    const TRect header = grid->CellRect(2, 0);
    // Lines: silver between scrollable cells, black in the fixed area.
    EXPECT_EQ(At(app, w, plain.Right, plain.Top + 5), ColorToRGB(clSilver));
    EXPECT_EQ(At(app, w, plain.Left + 5, plain.Bottom), ColorToRGB(clSilver));
    EXPECT_EQ(At(app, w, header.Right, header.Top + 5), ColorToRGB(clBlack));
    // Cells: the window colour, the fixed colour, the highlight for the selection...
    EXPECT_EQ(At(app, w, plain.Left + 20, plain.Top + 12), ColorToRGB(clWindow));
    EXPECT_EQ(At(app, w, header.Left + 40, header.Top + 12), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(app, w, sel.Left + 40, sel.Top + 12), ColorToRGB(clHighlight));
    // ...but the focused cell stays in the window colour, marked by a dotted frame.
    EXPECT_EQ(At(app, w, cur.Left + 40, cur.Top + 12), ColorToRGB(clWindow));
    int dots = 0;
    for (int x = cur.Left; x < cur.Left + 4; ++x) dots += At(app, w, x, cur.Top) != ColorToRGB(clWindow);
    EXPECT_GT(dots, 0);
    // Below the last row and right of the last column: the grid's colour.
    grid->SetRowCount(3);
    grid->SetColCount(3);
    app.RunUntilIdle();
    EXPECT_EQ(At(app, w, grid->ClientWidth() - 2, grid->ClientHeight() - 2), ColorToRGB(clWindow));
    EXPECT_EQ(At(app, w, 10, 3 * 25 + 5), ColorToRGB(clWindow));
}

TEST_F(GridTest, WithoutDefaultDrawingTheCellsAreTheOwnersToPaint) {
    grid->SetDefaultDrawing(false);
    grid->OnDrawCell = [&](TObject*, int c, int r, const TRect& rect, TGridDrawState) {
        if (c == 2 && r == 2) {
            grid->Canvas()->Brush()->SetColor(clRed);
            grid->Canvas()->FillRect(rect);
        }
    };
    grid->Invalidate();
    app.RunUntilIdle();
    const TRect r = grid->CellRect(2, 2);
    EXPECT_EQ(At(app, Window(), r.Left + 5, r.Top + 5), ColorToRGB(clRed));
    EXPECT_EQ(At(app, Window(), r.Right, r.Top + 5), ColorToRGB(clSilver));  // lines still drawn
}

namespace {

// A string grid of a class of its own: its cells are filled before they are drawn, as
// a derived grid that may draw something else first needs.
class TFilledFirstGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
};

}  // namespace

// A plain string grid draws its cells' backgrounds with their texts alone; it shows the
// same pixels as a grid that fills each cell first, whole or in part, selected, fixed,
// empty, right to left, in another font.
TEST(StringGridPaint, TextsDrawnOpaqueShowWhatFillsFirstShow) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetClientWidth(820);
    form->SetClientHeight(220);
    TStringGrid* grids[] = {new TStringGrid(form), new TFilledFirstGrid(form)};
    for (int i = 0; i < 2; ++i) {
        TStringGrid* g = grids[i];
        g->SetParent(form);
        g->SetBounds(i * 410, 0, 400, 210);
        g->SetColCount(7);
        g->SetRowCount(12);
        g->SetFixedCols(2);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 7; ++c)
                if ((r + c) % 5 != 0) g->SetCells(c, r, Format("Ячейка %d:%d", c, r));
        g->SetColWidths(3, 30);
        g->SetSelection({3, 2, 4, 5});
        g->Font()->SetColor(clNavy);
        g->Font()->SetStyle({fsBold});
        // Something drawn over the default drawing stays over it.
        g->OnDrawCell = [g](TObject*, int c, int r, const TRect& rect, TGridDrawState) {
            if (c == 5 && r == 3) {
                g->Canvas()->Brush()->SetColor(clRed);
                g->Canvas()->FillRect({rect.Left, rect.Top, rect.Left + 6, rect.Top + 6});
            }
        };
    }
    // Neither grid holds the focus: the focused one would mark its current cell.
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 212, 100, 8);
    form->Show();
    app.RunUntilIdle();
    app.Focus(edit);
    app.RunUntilIdle();

    auto same = [&](const char* what) {
        int differ = 0, inked = 0;
        const std::uint32_t window = ColorRefToPixel(ColorToRGB(clWindow)) & 0xFFFFFF;
        for (int y = 0; y < grids[0]->ClientHeight(); ++y)
            for (int x = 0; x < grids[0]->ClientWidth(); ++x) {
                const std::uint32_t p = app.Pixel(grids[0]->Handle(), x, y) & 0xFFFFFF;
                differ += p != (app.Pixel(grids[1]->Handle(), x, y) & 0xFFFFFF);
                inked += p != window;
            }
        EXPECT_EQ(differ, 0) << what;
        EXPECT_GT(inked, 2000) << what;  // texts, lines and fixed cells were drawn
    };
    same("whole");
    for (TStringGrid* g : grids) {
        g->SetCells(4, 4, "");
        g->SetCells(2, 7, "Новый текст");
        g->InvalidateCell(4, 4);
        g->InvalidateCell(2, 7);
    }
    app.RunUntilIdle();
    same("two cells");
    for (TStringGrid* g : grids) {
        g->SetBiDiMode(bdRightToLeft);
        g->Invalidate();
    }
    app.RunUntilIdle();
    same("right to left");
}
