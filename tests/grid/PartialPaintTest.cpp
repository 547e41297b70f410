// A paint of part of the grid (a changed cell) draws the cells whose drawing reaches into
// it, and no more: the pixels it leaves are the ones a paint of the whole grid gives.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Regions.h"
#include "platform/win/Messages.h"
#include "tests/grid/PaintScenes.h"

namespace {

using PartialGrid = PaintGrid<>;
constexpr std::uint32_t StaleInk = 0xFF13579Bu;

// The grid painted into a copy of From; with a box, only the box is painted, over
// pixels that show nothing of the grid.
TPixelSurface PaintOverBox(PartialGrid& F, const TPixelSurface& From, const TRect* Box) {
    TPixelSurface S = From;
    HDC DC = CreateSurfaceDC(&S);
    if (Box != nullptr) {
        for (int Y = std::max(0, Box->Top); Y < std::min(S.Height, Box->Bottom); ++Y)
            for (int X = std::max(0, Box->Left); X < std::min(S.Width, Box->Right); ++X) S.At(X, Y) = StaleInk;
        IntersectClipRect(DC, Box->Left, Box->Top, Box->Right, Box->Bottom);
    }
    F.grid->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    MakePendingFill(DC);
    DeleteDC(DC);
    return S;
}

}  // namespace

TEST(PartialPaint, EachCellsBoxPaintedAloneGivesTheWholePaintsPixels) {
    for (const TPaintScene& Scene : PaintScenes()) {
        SCOPED_TRACE(Scene.Name);
        PartialGrid F(Scene.Prepare);
        if (Scene.Shown) Scene.Shown(F);
        const int W = F.grid->ClientWidth(), H = F.grid->ClientHeight();
        const TPixelSurface Whole = PaintOverBox(F, TPixelSurface(W, H, 0xFFFFFFFFu), nullptr);
        for (int R = 0; R < F.grid->RowCount(); ++R) {
            for (int C = 0; C < F.grid->ColCount(); ++C) {
                const TRect Box = F.Cell(C, R);
                if (IsRectEmpty(Box)) continue;
                const TPixelSurface Part = PaintOverBox(F, Whole, &Box);
                int Differ = 0;
                for (int Y = 0; Y < H; ++Y)
                    for (int X = 0; X < W; ++X)
                        if (Part.At(X, Y) != Whole.At(X, Y) && Differ++ == 0)
                            ADD_FAILURE() << "cell " << C << "," << R << ": first difference at " << X << "," << Y;
            }
        }
        // What the scenes draw is there: text, and the handler's mark above its cell.
        int Ink = 0;
        for (std::uint32_t P : Whole.Pixels) Ink += IsDarkInk(P & 0xFFFFFF) ? 1 : 0;
        EXPECT_GT(Ink, 200);
        if (F.grid->OnCustomCellDraw) {
            const TRect Cell = F.Cell(2, 2);
            EXPECT_EQ(Whole.At(Cell.Left + 15, Cell.Top - 3) & 0xFFFFFF, PartialGrid::Paint(clRed));
        }
    }
}

// A changed plain cell is drawn alone; a changed cell of the node column brings the
// cell above it, whose tree line reaches into it.
TEST(PartialPaint, AChangedCellDrawsOnlyTheCellsThatReachIntoIt) {
    std::set<std::pair<int, int>> Drawn;
    PartialGrid F([&](TRedIzevozUvuv* G) {
        G->SetRowCount(7);
        G->SetFixedCols(0);
        FillTexts(G);
        G->AddNode(1, 4);
        G->OnGetCellColor = [&](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont*) {
            Drawn.insert({ACol, ARow});
        };
    });
    const int W = F.grid->ClientWidth(), H = F.grid->ClientHeight();
    const TPixelSurface Whole = PaintOverBox(F, TPixelSurface(W, H, 0xFFFFFFFFu), nullptr);
    using CellSet = std::set<std::pair<int, int>>;
    const std::vector<std::pair<TPoint, CellSet>> Cases = {
        {{2, 3}, {{2, 3}}},
        {{3, 5}, {{3, 5}}},
        // The node column's cell above reaches 4 pixels into this one with its tree line.
        {{0, 3}, {{0, 2}, {0, 3}}},
    };
    for (const auto& [Cell, Expected] : Cases) {
        SCOPED_TRACE(testing::Message() << Cell.X << "," << Cell.Y);
        const TRect Box = F.Cell(Cell.X, Cell.Y);
        Drawn.clear();
        PaintOverBox(F, Whole, &Box);
        EXPECT_EQ(Drawn, Expected);
    }
}
