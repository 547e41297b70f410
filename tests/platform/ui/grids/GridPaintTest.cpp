// The painting loop: one DrawCell per cell shown with the right states, and what the
// default drawing puts on the screen.
#include <array>
#include <filesystem>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "tests/platform/ui/grids/GridFixture.h"

#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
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

// Cells changed while the grid cannot be seen mark nothing then; they are drawn when the
// grid shows again, whether the grid itself or its form was hidden.
TEST_F(GridTest, CellsChangedOutOfSightAreDrawnWhenTheGridShows) {
    const std::function<void(bool)> hide[] = {
        [this](bool Hidden) { grid->SetVisible(!Hidden); },
        [this](bool Hidden) { Hidden ? form->Hide() : form->Show(); },
    };
    for (size_t k = 0; k < std::size(hide); ++k) {
        SCOPED_TRACE(k);
        hide[k](true);
        app.RunUntilIdle();
        grid->Drawn.clear();
        grid->SetCells(2, 3, "changed");
        grid->SetCells(4, 6, "changed");
        app.RunUntilIdle();
        EXPECT_TRUE(grid->Drawn.empty());
        hide[k](false);
        app.RunUntilIdle();
        std::set<std::pair<int, int>> seen;
        for (auto& [cell, state] : grid->Drawn) seen.emplace(cell.X, cell.Y);
        EXPECT_TRUE(seen.count({2, 3}));
        EXPECT_TRUE(seen.count({4, 6}));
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

// A plain string grid and a TFilledFirstGrid side by side on the form, texts in all but
// every fifth cell.
std::array<TStringGrid*, 2> GridsSideBySide(TForm* Form, int Cols, int Rows) {
    Form->SetClientWidth(820);
    Form->SetClientHeight(220);
    std::array<TStringGrid*, 2> grids = {new TStringGrid(Form), new TFilledFirstGrid(Form)};
    for (int i = 0; i < 2; ++i) {
        TStringGrid* g = grids[i];
        g->SetParent(Form);
        g->SetBounds(i * 410, 0, 400, 210);
        g->SetColCount(Cols);
        g->SetRowCount(Rows);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                if ((r + c) % 5 != 0) g->SetCells(c, r, Format("Ячейка %d:%d", c, r));
    }
    return grids;
}

// What a grid shows, row by row, without alpha.
std::vector<std::uint32_t> Shown(HeadlessApp& app, TCustomGrid* g) {
    std::vector<std::uint32_t> out = app.Pixels(g->Handle(), TRect{0, 0, g->ClientWidth(), g->ClientHeight()});
    for (std::uint32_t& p : out) p &= 0xFFFFFF;
    return out;
}

// Two pictures of grids side by side are the same, and show texts, lines and fixed cells.
void ExpectSamePictures(const std::vector<std::uint32_t>& A, const std::vector<std::uint32_t>& B, const char* What) {
    const std::uint32_t window = ColorRefToPixel(ColorToRGB(clWindow)) & 0xFFFFFF;
    int differ = 0, inked = 0;
    for (size_t i = 0; i < A.size(); ++i) {
        differ += A[i] != B[i];
        inked += A[i] != window;
    }
    EXPECT_EQ(differ, 0) << What;
    EXPECT_GT(inked, 2000) << What;  // texts, lines and fixed cells were drawn
}

}  // namespace

// A plain string grid draws its cells' backgrounds with their texts alone; it shows the
// same pixels as a grid that fills each cell first, whole or in part, selected, fixed,
// empty, right to left, in another font.
TEST(StringGridPaint, TextsDrawnOpaqueShowWhatFillsFirstShow) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    const auto grids = GridsSideBySide(form, 7, 12);
    for (TStringGrid* g : grids) {
        g->SetFixedCols(2);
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

    auto same = [&](const char* what) { ExpectSamePictures(Shown(app, grids[0]), Shown(app, grids[1]), what); };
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

namespace {

// The client pixels of a grid as the screen shows them.
struct TRowFillScene {
    const char* Name;
    std::function<void(TStringGrid*)> Prepare;
    bool Focused;  // the grid holds the focus: its current cell is marked
};

}  // namespace

// A plain string grid fills the backgrounds of a row's cells together and draws the
// texts over them; it shows what a grid drawing cell by cell shows, whole and in part,
// with fixed lines, selections, the focus, hidden and narrow columns, wide lines, right
// to left.
TEST(StringGridPaint, CellsFilledRowByRowShowWhatCellByCellShows) {
    const std::vector<TRowFillScene> scenes = {
        {"fixed lines, selection, narrow and hidden columns",
         [](TStringGrid* g) {
             g->SetFixedCols(2);
             g->SetColWidths(3, 9);
             g->SetColWidths(5, 0);
             g->SetSelection({3, 2, 6, 5});
         },
         false},
        {"focused range", [](TStringGrid* g) { g->SetSelection({2, 3, 4, 6}); }, true},
        {"focused range drawn selected",
         [](TStringGrid* g) {
             g->SetOptions(g->Options() + TGridOptions{goDrawFocusSelected});
             g->SetSelection({2, 3, 4, 6});
         },
         true},
        {"row select",
         [](TStringGrid* g) {
             g->SetOptions(g->Options() + TGridOptions{goRowSelect});
             g->SetRow(4);
         },
         true},
        {"wide lines, two fixed rows",
         [](TStringGrid* g) {
             g->SetGridLineWidth(3);
             g->SetFixedRows(2);
         },
         false},
        {"no lines", [](TStringGrid* g) { g->SetGridLineWidth(0); }, false},
        {"no lines between scrollable columns",
         [](TStringGrid* g) { g->SetOptions(g->Options() - TGridOptions{goVertLine}); },
         false},
        {"right to left", [](TStringGrid* g) { g->SetBiDiMode(bdRightToLeft); }, false},
        {"scrolled", [](TStringGrid* g) { g->SetTopRow(6), g->SetLeftCol(3); }, false},
    };
    for (const TRowFillScene& scene : scenes) {
        SCOPED_TRACE(scene.Name);
        HeadlessApp app;
        auto* form = app.CreateForm<TForm>();
        const auto grids = GridsSideBySide(form, 9, 14);
        for (TStringGrid* g : grids) {
            g->Font()->SetColor(clNavy);
            scene.Prepare(g);
        }
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(0, 212, 100, 8);
        form->Show();
        app.RunUntilIdle();
        // Each grid's picture with the focus where the scene wants it.
        auto picture = [&](TStringGrid* g) {
            app.Focus(scene.Focused ? static_cast<TWinControl*>(g) : edit);
            app.RunUntilIdle();
            return Shown(app, g);
        };
        auto same = [&](const char* what) {
            const auto rows = picture(grids[0]);
            const auto cells = picture(grids[1]);
            ExpectSamePictures(rows, cells, what);
        };
        same("whole");
        for (TStringGrid* g : grids) {
            g->SetCells(4, 4, "");
            g->SetCells(2, 7, "Новый текст, длиннее ячейки");
        }
        same("two cells");
    }
}

// A cell of a plain string grid or draw grid draws nothing past its edges: painting one
// cell's box alone gives the pixels a paint of the whole grid gives, and draws only the
// cells in the box. A drawing handler may draw anywhere: its grid draws the neighbours.
TEST(StringGridPaint, ACellsBoxPaintedAloneGivesTheWholePaintsPixels) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetClientWidth(400);
    form->SetClientHeight(220);
    auto* strings = new TStringGrid(form);
    auto* draws = new TDrawGrid(form);
    for (TCustomDrawGrid* g : {static_cast<TCustomDrawGrid*>(strings), static_cast<TCustomDrawGrid*>(draws)}) {
        g->SetParent(form);
        g->SetBounds(0, 0, 400, 220);
        g->SetColCount(6);
        g->SetRowCount(9);
        g->SetFixedCols(1);
        g->SetOptions(g->Options() + TGridOptions{goRangeSelect});
    }
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 6; ++c) strings->SetCells(c, r, Format("Wg%d", c * 10 + r));
    form->Show();
    app.RunUntilIdle();

    int cellsDrawn = 0;
    auto paint = [&](TCustomDrawGrid* g, const TPixelSurface& From, const TRect* Box) {
        TPixelSurface s = From;
        HDC dc = CreateSurfaceDC(&s);
        if (Box != nullptr) {
            for (int y = Box->Top; y < Box->Bottom; ++y)
                for (int x = Box->Left; x < Box->Right; ++x) s.At(x, y) = 0xFF13579Bu;
            IntersectClipRect(dc, Box->Left, Box->Top, Box->Right, Box->Bottom);
        }
        g->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        MakePendingFill(dc);
        DeleteDC(dc);
        return s;
    };
    for (TCustomDrawGrid* g : {static_cast<TCustomDrawGrid*>(strings), static_cast<TCustomDrawGrid*>(draws)}) {
        g->BringToFront();
        app.Focus(g);
        g->SetSelection({2, 2, 3, 4});
        app.RunUntilIdle();
        const TPixelSurface whole = paint(g, TPixelSurface(400, 220, 0xFFFFFFFFu), nullptr);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 6; ++c) {
                const TRect box = g->CellRect(c, r);
                if (IsRectEmpty(box)) continue;
                const TPixelSurface part = paint(g, whole, &box);
                int differ = 0;
                for (size_t i = 0; i < part.Pixels.size(); ++i) differ += part.Pixels[i] != whole.Pixels[i];
                EXPECT_EQ(differ, 0) << c << "," << r;
            }
        int dark = 0;
        for (std::uint32_t p : whole.Pixels) dark += (p & 0xFFFFFF) == 0;
        EXPECT_GT(dark, g == strings ? 300 : 100);  // the fixed lines, and the texts
    }
    // A handler may draw past its cell: a paint of one cell's box draws the neighbours too.
    const TRect box = draws->CellRect(3, 3);
    draws->OnDrawCell = [&](TObject*, int c, int r, const TRect&, TGridDrawState) { cellsDrawn += c == 3 && r == 3 ? 1 : 100; };
    paint(draws, TPixelSurface(400, 220, 0xFFFFFFFFu), &box);
    EXPECT_GT(cellsDrawn, 100);
}
