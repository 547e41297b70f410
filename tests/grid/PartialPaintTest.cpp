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

// A value and its status rewritten and shown at once, one cell at a time, as a polled
// parameter row is: the window then holds what a paint of the whole grid gives, and the
// cell shows its new text (or none), its colour, its comment mark and its check box.
TEST(PartialPaint, ACellRewrittenAndShownAtOnceLooksAsInAWholePaint) {
    PartialGrid F([](TRedIzevozUvuv* G) {
        G->Bands()->SetActive(true);
        G->SetCellEx(1, 2, "Температура");
        G->AddCheckBox(1, 2, true, false);
        G->SetCellEx(2, 2, "21.5");
        G->AddComment(2, 2, "value");
        G->SetCellEx(3, 2, "OK");
    });
    const TRect Value = F.Cell(2, 2), Status = F.Cell(3, 2), Box = F.Cell(1, 2);
    // Dark pixels of text or a box, the red of the comment mark aside.
    auto Ink = [&](const TRect& R) { return F.Count(R, [](std::uint32_t P) { return IsDarkInk(P) && P != 0xFF0000u; }); };
    const int CheckedInk = Ink(Box);
    struct Step {
        const char* Name;
        std::function<void(TRedIzevozUvuv*)> Change;
        TRect Cell;
        bool Text;
    };
    const std::vector<Step> Steps{
        {"status while reading", [](TRedIzevozUvuv* G) { G->SetCells(3, 2, "Чтение... [1/3]"); }, Status, true},
        {"new value", [](TRedIzevozUvuv* G) { G->SetCells(2, 2, "-7.25"); }, Value, true},
        {"status after the reply", [](TRedIzevozUvuv* G) { G->SetCells(3, 2, "OK [ Val = 0x0017 ]"); }, Status, true},
        {"value cleared", [](TRedIzevozUvuv* G) { G->SetCells(2, 2, ""); }, Value, false},
        {"value coloured",
         [](TRedIzevozUvuv* G) {
             G->SetCells(2, 2, "21.5");
             G->SetColors(2, 2, clYellow);
         },
         Value, true},
        {"box cleared", [](TRedIzevozUvuv* G) { G->SetCheckBoxState(1, 2, false); }, Box, true},
    };
    const int W = F.grid->ClientWidth(), H = F.grid->ClientHeight();
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Name);
        S.Change(F.grid);
        F.grid->Update();
        const TPixelSurface Whole = PaintOverBox(F, TPixelSurface(W, H, 0xFFFFFFFFu), nullptr);
        int Differ = 0;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (F.At(X, Y) != (Whole.At(X, Y) & 0xFFFFFF) && Differ++ == 0)
                    ADD_FAILURE() << "first difference at " << X << "," << Y;
        EXPECT_EQ(Ink(S.Cell) > 0, S.Text);
        EXPECT_EQ(F.At(Value.Right - 3, Value.Top + 2), 0xFF0000u);  // the comment mark
    }
    EXPECT_EQ(F.At(Value.Right - 12, Value.Bottom - 4), 0xFFFF00u);
    EXPECT_LT(Ink(Box), CheckedInk);  // the tick is gone, the caption and box stay
}
