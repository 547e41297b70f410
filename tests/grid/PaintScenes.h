/*
 * Builds a list of named grid setups, each a pair of callbacks that PaintGrid and the test run at
 * different moments. Prepare sets up the grid before its form is shown; Shown does what needs a
 * visible window. The setups start from PaintGrid's 4 x 4 grid and change only what their scene
 * needs. A test makes a new PaintGrid for each scene, so no state passes from one to the next.
 */
#pragma once
// Grids drawn in the ways that reach past a plain cell (fixed-cell looks, tree lines,
// the focus, a drawing handler) and in lines of mixed colours: the scenes the paint
// tests compare pictures of.
#include <functional>
#include <string>
#include <vector>

#include "tests/grid/PaintFixture.h"

// Shown may be empty, and calling an empty std::function throws, so callers test it first.
struct TPaintScene {
    const char* Name;
    std::function<void(TRedIzevozUvuv*)> Prepare;
    std::function<void(PaintGrid<>&)> Shown;  // after the grid is first shown
};

// The number is column times ten plus row, so column 2, row 3 reads "Wg23". Texts stay distinct up
// to ten rows. The loops use the current counts, so call this after changing them.
inline void FillTexts(TRedIzevozUvuv* G) {
    for (int R = 0; R < G->RowCount(); ++R)
        for (int C = 0; C < G->ColCount(); ++C) G->SetCellEx(C, R, "Wg" + std::to_string(C * 10 + R));
}

inline std::vector<TPaintScene> PaintScenes() {
    return {
        {"lines of mixed colours",
         [](TRedIzevozUvuv* G) {
             FillTexts(G);
             G->SetGridLineColor(clRed);
             G->Bands()->SetActive(true);
             // The handler gets the row before the column. Cells sharing an edge have sums one
             // apart, so two yellow cells never touch along an edge.
             G->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* B, TFont*) {
                 if ((ACol + ARow) % 3 == 0) B->SetColor(clYellow);
             };
         },
         {}},
        {"tree lines",
         [](TRedIzevozUvuv* G) {
             // Set the row count before FillTexts, or the added rows stay blank.
             G->SetRowCount(9);
             G->SetFixedCols(0);
             FillTexts(G);
             G->AddNode(1, 6);
             G->AddNode(2, 3);
             G->AddNode(6, 2);
         },
         {}},
        {"soft fixed cells", [](TRedIzevozUvuv* G) { G->SetLook(glSoft), FillTexts(G); }, {}},
        {"brio fixed cells", [](TRedIzevozUvuv* G) { G->SetLook(glBrio), FillTexts(G); }, {}},
        {"XP fixed cells", [](TRedIzevozUvuv* G) { G->SetLook(glXP), FillTexts(G); }, {}},
        {"classic fixed cells", [](TRedIzevozUvuv* G) { G->SetLook(glClassic), FillTexts(G); }, {}},
        {"flat fixed right column",
         [](TRedIzevozUvuv* G) {
             G->SetLook(glSoft);
             G->SetFlat(true);
             G->SetFixedRightCols(1);
             FillTexts(G);
         },
         {}},
        {"comment marks, check boxes and buttons beside texts",
         [](TRedIzevozUvuv* G) {
             // Each mark, box or button has a cell of its own. The button takes 60 of the column's
             // 104 pixels, leaving room for the text beside it.
             FillTexts(G);
             G->Bands()->SetActive(true);
             G->AddComment(1, 1, "note");
             G->AddComment(2, 2, "note");
             G->AddColorComment(3, 3, "note", clBlue);
             G->AddCheckBox(2, 1, true, false);
             G->AddCheckBox(3, 2, false, false);
             G->AddButton(1, 3, 60, 18, "Прочитать", haBeforeText, vaCenter);
         },
         {}},
        {"focus and selection",
         [](TRedIzevozUvuv* G) {
             G->SetOptions(G->Options() + TGridOptions{goRangeSelect});
             FillTexts(G);
         },
         [](PaintGrid<>& F) {
             // This waits for Shown because Prepare runs before the form is visible.
             F.grid->SetFocus();
             F.grid->SetSelection({1, 1, 2, 3});
             F.app.RunUntilIdle();
             // A failed ASSERT leaves only this lambda; the calling test goes on.
             ASSERT_TRUE(F.grid->Focused());
         }},
        {"drawing handler past the cell",
         [](TRedIzevozUvuv* G) {
             FillTexts(G);
             G->OnCustomCellDraw = [](TObject*, TCanvas* C, int, int, TGridDrawState, TRect R, bool) {
                 C->Brush()->SetColor(clRed);
                 // The mark covers six pixel rows above the cell's top and two below it. The
                 // partial paint test reads a pixel at Left + 15, Top - 3, so these offsets must
                 // keep covering that point.
                 C->FillRect({R.Left + 10, R.Top - 6, R.Left + 20, R.Top + 2});
             };
         },
         {}},
    };
}
