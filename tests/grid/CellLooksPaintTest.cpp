// A cell's looks are worked out once per paint where the content drawing would ask for
// the same again: every kind of selection, the cell colour event, bands, gradients, the
// active header cells and a grid laid out right to left must paint exactly as a grid
// that asks for them twice (a descendant class, which always asks again).
#include <functional>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/win/Messages.h"
#include "tests/grid/PaintFixture.h"

namespace {

// Asks for each cell's looks again before its content, as any descendant does.
struct TAskingTwiceGrid : TRedIzevozUvuv {
    using TRedIzevozUvuv::TRedIzevozUvuv;
};

struct LooksCase {
    const char* Name;
    std::function<void(TRedIzevozUvuv*)> Prepare;  // before the grid is shown
    std::function<void(HeadlessApp&, TRedIzevozUvuv*)> Shown;  // after
};

void Scene(TRedIzevozUvuv* G) {
    G->SetRowCount(6);
    G->SetOptions(G->Options() - TGridOptions{goEditing} + TGridOptions{goRangeSelect});
    G->Bands()->SetActive(true);
    for (int R = 0; R < 6; ++R)
        for (int C = 0; C < 4; ++C) G->SetCellEx(C, R, "Mm " + std::to_string(C * 10 + R));
    G->SetColors(2, 4, clYellow);
    G->SetFontColors(3, 4, clRed);
    G->GetCellProperties(1, 5)->SetBrushColorTo(clBlue);
    // The event tells selected cells apart by their state.
    G->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState S, TBrush* B, TFont* F) {
        if (S.contains(gdSelected)) F->SetColor(clGreen);
        if (ACol == 2 && ARow == 5) B->SetColor(clAqua);
    };
}

// The grid's client area painted on a surface of its own.
std::vector<std::uint32_t> Painted(TRedIzevozUvuv* G) {
    const int W = G->ClientWidth(), H = G->ClientHeight();
    TPixelSurface S(W, H, 0xFF123456u);
    HDC DC = CreateSurfaceDC(&S);
    G->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    DeleteDC(DC);
    return S.Pixels;
}

template <class G>
std::vector<std::uint32_t> PaintCase(const LooksCase& C) {
    PaintGrid<G> F([&](G* Grid) {
        Scene(Grid);
        if (C.Prepare) C.Prepare(Grid);
    });
    if (C.Shown) C.Shown(F.app, F.grid);
    F.app.RunUntilIdle();
    return Painted(F.grid);
}

TEST(CellLooksPaint, OnceAskedLooksPaintAsLooksAskedTwice) {
    auto Select = [](HeadlessApp& App, TRedIzevozUvuv* G) {
        App.Focus(G);
        G->SetSelection(TGridRect{1, 1, 3, 3});
    };
    const LooksCase Cases[] = {
        {"plain", nullptr, nullptr},
        {"range, platform highlight", [](TRedIzevozUvuv* G) { G->SetSelectionColor(clNone); }, Select},
        {"range, no selection colours",
         [](TRedIzevozUvuv* G) {
             G->SetSelectionColor(clNone);
             G->SetSelectionTextColor(clNone);
         },
         Select},
        {"range, own colours",
         [](TRedIzevozUvuv* G) {
             G->SetSelectionColor(clYellow);
             G->SetSelectionTextColor(clRed);
         },
         Select},
        {"range, selection not shown", [](TRedIzevozUvuv* G) { G->SetShowSelection(false); }, Select},
        {"range, unfocused", [](TRedIzevozUvuv* G) { G->SetSelectionColor(clNone); },
         [](HeadlessApp&, TRedIzevozUvuv* G) { G->SetSelection(TGridRect{1, 1, 2, 3}); }},
        {"rows picked one by one",
         [](TRedIzevozUvuv* G) {
             G->MouseActions()->SetDisjunctRowSelect(true);
             G->SetSelectionColor(clYellow);
         },
         [](HeadlessApp& App, TRedIzevozUvuv* G) {
             App.Focus(G);
             G->SetRowSelect(2, true);
             G->SetRowSelect(4, true);
         }},
        {"cells picked one by one", [](TRedIzevozUvuv* G) { G->MouseActions()->SetDisjunctCellSelect(true); },
         [](HeadlessApp& App, TRedIzevozUvuv* G) {
             App.Focus(G);
             G->SetSelectedCells(2, 2, true);
             G->SetSelectedCells(3, 3, true);
         }},
        {"active header cells, soft look, nodes",
         [](TRedIzevozUvuv* G) {
             G->SetActiveCellShow(true);
             G->SetLook(glXP);
             G->AddNode(1, 3);
         },
         Select},
        {"right to left", [](TRedIzevozUvuv* G) { G->SetBiDiMode(bdRightToLeft); }, Select},
    };
    for (const LooksCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<std::uint32_t> Once = PaintCase<TRedIzevozUvuv>(C), Twice = PaintCase<TAskingTwiceGrid>(C);
        ASSERT_EQ(Once.size(), Twice.size());
        size_t Differ = 0;
        for (size_t i = 0; i < Once.size(); ++i)
            if (Once[i] != Twice[i] && Differ++ == 0) ADD_FAILURE() << "first difference at pixel " << i;
        EXPECT_EQ(Differ, 0u);
    }
}

// What the scene draws where the looks matter: selected cells in the highlight, or
// with the selection not shown in their own colours and the event's green text; the
// event's aqua cell and the yellow cell.
TEST(CellLooksPaint, TheSceneShowsItsLooks) {
    for (const bool Shown : {true, false}) {
        SCOPED_TRACE(Shown);
        PaintGrid<> F([&](TRedIzevozUvuv* G) {
            Scene(G);
            G->SetSelectionColor(clNone);
            G->SetShowSelection(Shown);
        });
        F.app.Focus(F.grid);
        F.grid->SetSelection(TGridRect{1, 1, 3, 3});
        F.Repaint();
        const TRect Other = F.Cell(1, 3);  // selected, not the current cell
        const int Highlight = F.Count(Other, [](std::uint32_t P) { return P == PaintGrid<>::Paint(clHighlight); });
        const int Green = F.Count(Other, [](std::uint32_t P) { return P == PaintGrid<>::Paint(clGreen); });
        EXPECT_EQ(Highlight > 100, Shown);
        EXPECT_EQ(Green > 5, !Shown);
    }
    PaintGrid<> F(Scene);
    // Right of their texts, inside their grid lines.
    auto Corner = [&](int ACol, int ARow) { return F.At(F.Cell(ACol, ARow).Right - 4, F.Cell(ACol, ARow).Top + 4); };
    EXPECT_EQ(Corner(2, 5), PaintGrid<>::Paint(clAqua));
    EXPECT_EQ(Corner(2, 4), PaintGrid<>::Paint(clYellow));
}

// Whether a cell is fixed is asked of the user's handler once for each cell drawn, and
// its answer still paints the cell as a fixed one.
TEST(CellLooksPaint, TheFixedCellHandlerIsAskedOncePerCellDrawn) {
    int Asked[4][4] = {};
    PaintGrid<> F([&](TRedIzevozUvuv* G) {
        G->OnIsFixedCell = [&Asked](TObject*, int ARow, int ACol, bool& Fixed) {
            ++Asked[ACol][ARow];
            Fixed = ACol == 2 && ARow == 2;
        };
    });
    for (auto& Col : Asked)
        for (int& N : Col) N = 0;
    Painted(F.grid);
    for (int C = 1; C < 4; ++C)
        for (int R = 1; R < 4; ++R) EXPECT_EQ(Asked[C][R], 1) << C << "," << R;
    F.Repaint();
    const TRect Fixed = F.Cell(2, 2), Normal = F.Cell(3, 2);
    EXPECT_EQ(F.At(Fixed.Right - 4, Fixed.Top + 4), PaintGrid<>::Paint(clSilver));
    EXPECT_EQ(F.At(Normal.Right - 4, Normal.Top + 4), PaintGrid<>::Paint(clWhite));
}

}  // namespace
