// The cell drawing frame: backgrounds, grid lines inside the cells, merged blocks drawn
// once, and the fixed area kept clear of scrolled blocks.
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/gfx/Colors.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/support/Snapshots.h"

namespace {
std::uint32_t Pixel(TColor c) { return ColorRefToPixel(ColorToRGB(c)); }

// Colours the merged block yellow and counts what each cell's content stage draws.
class TProbeGrid : public TBaseGrid {
public:
    using TBaseGrid::TBaseGrid;
    std::map<std::pair<int, int>, int> Drawn;

    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool, bool, bool, TBrush* ABrush,
                             TColor&, TFont*, TAlignment&, TVAlignment&, bool&) override {
        if (ACol == 1 && ARow == 1 && !AState.contains(gdFixed)) ABrush->SetColor(clYellow);
    }
    void DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect R, TGridDrawState AState) override {
        ++Drawn[{ACol, ARow}];
        TBaseGrid::DrawGridCell(Canvas, ACol, ARow, R, AState);
    }
};

struct DrawFixture : GridOnForm<TProbeGrid> {
    DrawFixture() {
        grid->SetColor(clWhite);
        grid->SetFixedColor(clSilver);
        grid->SetGridLineColor(clBlue);
        grid->MergeCells(1, 1, 2, 2);  // columns 1..2, rows 1..2
        grid->SetCellEx(1, 1, "Merged");
        grid->SetCellEx(3, 3, "Plain");
        Repaint();
    }
    void Repaint() {
        grid->Drawn.clear();
        grid->Invalidate();
        app.RunUntilIdle();
    }
    std::uint32_t At(int x, int y) { return app.Pixel(grid->Handle(), x, y); }
};
}  // namespace

TEST(BaseGridDraw, EachPaintCountsAPass) {
    DrawFixture f;
    int pass = f.grid->PaintPass();
    EXPECT_GT(pass, 0);
    f.Repaint();
    EXPECT_EQ(f.grid->PaintPass(), pass + 1);
}

TEST(BaseGridDraw, MergedBlockIsDrawnOnceAsOneCell) {
    DrawFixture f;
    TProbeGrid* g = f.grid;
    EXPECT_EQ((g->Drawn[{1, 1}]), 1);
    EXPECT_EQ((g->Drawn[{2, 2}]), 0);  // covered cells draw nothing of their own
    EXPECT_EQ((g->Drawn[{3, 3}]), 1);

    TRect block = g->CellRect(1, 1);
    TRect inner = g->CellRect(1, 1);
    inner.Right = inner.Left + g->ColWidths(1);  // where column 1 alone would end
    // No grid line between the block's columns or rows; its own lines at its edges.
    EXPECT_EQ(f.At(inner.Right - 1, block.Top + 5), Pixel(clYellow));
    EXPECT_EQ(f.At(block.Left + 5, block.Top + g->RowHeights(1) - 1), Pixel(clYellow));
    EXPECT_EQ(f.At(block.Right - 1, block.Top + 5), Pixel(clBlue));
    EXPECT_EQ(f.At(block.Left + 5, block.Bottom - 1), Pixel(clBlue));

    TRect plain = g->CellRect(4, 3);
    EXPECT_EQ(f.At(plain.Left + 5, plain.Top + 5), Pixel(clWhite));
    EXPECT_EQ(f.At(plain.Right - 1, plain.Top + 5), Pixel(clBlue));   // lines inside the cell
    EXPECT_EQ(f.At(plain.Left + 5, plain.Bottom - 1), Pixel(clBlue));
    TRect fixed = g->CellRect(0, 3);
    EXPECT_EQ(f.At(fixed.Left + 5, fixed.Top + 5), Pixel(clSilver));
    EXPECT_EQ(f.At(fixed.Right - 1, fixed.Top + 5), Pixel(clGray));   // fixed lines are grey

    auto file = SnapshotPath("cell-store-merged.png");
    EXPECT_TRUE(f.app.SaveToPNG(f.form, file));
}

TEST(BaseGridDraw, BlockScrolledUnderTheFixedColumnIsClippedToTheScrollableArea) {
    // Laid out right to left, the fixed column stands at the right edge.
    for (bool Mirrored : {false, true}) {
        DrawFixture f;
        TProbeGrid* g = f.grid;
        g->SetColCount(30);  // room to scroll
        g->SetLeftCol(2);    // the block's base column is out of view; its second column shows
        const TRect Block = g->CellRect(1, 1), Plain = g->CellRect(3, 1);
        if (Mirrored) {
            g->SetBiDiMode(bdRightToLeft);
            // The block mirrors as a whole, as a plain cell does.
            const int W = g->ClientWidth();
            EXPECT_EQ(g->CellRect(2, 2), (TRect{W - Block.Right, Block.Top, W - Block.Left, Block.Bottom}));
            EXPECT_EQ(g->CellRect(3, 1), (TRect{W - Plain.Right, Plain.Top, W - Plain.Left, Plain.Bottom}));
        }
        f.Repaint();
        EXPECT_EQ((g->Drawn[{1, 1}]), 1);  // drawn through the visible covered cell
        const int fw = g->FixedColsWidth();
        const int y = g->CellRect(2, 1).Top + 5;
        const int Edge = Mirrored ? g->ClientWidth() - fw : fw, Inward = Mirrored ? -5 : 5;
        EXPECT_EQ(f.At(Edge + Inward, y), Pixel(clYellow)) << Mirrored;
        EXPECT_EQ(f.At(Edge - Inward, y), Pixel(clSilver)) << Mirrored;  // the fixed column stays as it is

        auto file = SnapshotPath(Mirrored ? "cell-store-scrolled-rtl.png" : "cell-store-scrolled.png");
        EXPECT_TRUE(f.app.SaveToPNG(f.form, file));
    }
}

namespace {
class BaseGridFirstPaint : public ::testing::TestWithParam<int> {};
}  // namespace

// The very first paint draws a merged block too, whether its base cell shows or only a
// covered cell of it does (the base scrolled out of view).
TEST_P(BaseGridFirstPaint, DrawsTheMergedBlock) {
    const int leftCol = GetParam();
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    form->SetClientWidth(420);
    form->SetClientHeight(220);
    auto* grid = new TProbeGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 220);
    grid->SetColCount(30);
    grid->SetRowCount(8);
    grid->MergeCells(1, 1, 2, 2);  // columns 1..2, rows 1..2
    grid->SetLeftCol(leftCol);
    ASSERT_EQ(grid->PaintPass(), 0);
    form->Show();
    app.RunUntilIdle();

    EXPECT_EQ(grid->PaintPass(), 1);
    EXPECT_EQ((grid->Drawn[{1, 1}]), 1);
    const TRect block = grid->CellRect(2, 2);  // the whole block, cut by the fixed column
    const int x = std::max(block.Left, grid->FixedColsWidth()) + 5;
    EXPECT_EQ(app.Pixel(grid->Handle(), x, block.Top + 5), Pixel(clYellow));
}

INSTANTIATE_TEST_SUITE_P(LeftColumns, BaseGridFirstPaint, ::testing::Values(1, 2));

TEST(BaseGridDraw, FooterRowIsLeftEmptyInTheGridColour) {
    DrawFixture f;
    f.grid->SetCellEx(2, 7, "sum");
    f.grid->SetLastRowIsFooter(true);
    f.Repaint();
    EXPECT_EQ((f.grid->Drawn[{2, 7}]), 0);
    TRect r = f.grid->CellRect(2, 7);
    EXPECT_EQ(f.At(r.Right - 1, r.Top + 5), Pixel(clWhite));  // not even a grid line
}
