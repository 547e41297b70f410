// The floating footer's totals, template and panel, the markup hint window's layout, and
// moving rows and columns: the move notifications and the enhanced move through the
// headless driver.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerAvurHint.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjPopupButton.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "tests/grid/ShownGridFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// 5 columns and 5 rows, one fixed row and column, texts "rRcC", on a shown form.
struct GridFooterMoving : ShownGridFixture<> {
    void SetUp() override { ShowGrid(5, 5); }
    // The handle is asked for only once HandleAllocated has reported one, so the order of the
    // tests matters. IsWindowVisible then adds the window system's answer to the control's own
    // Visible property.
    bool Shown(TWinControl* W) { return W->Visible() && W->HandleAllocated() && IsWindowVisible(W->Handle()); }
    bool AnyArrowShown() {
        for (int d = 0; d < 4; ++d)
            if (Shown(grid->ArrowWindow(d))) return true;
        return false;
    }
};

TEST_F(GridFooterMoving, AFixedLastRowFooterSumsItsColumnIntoTheLastRow) {
    // Rows 1 to 3 add up to 1 + 2 + 3 = 6. Row 4 is the last row and takes the total.
    for (int r = 1; r <= 3; ++r) grid->SetCells(2, r, IntToStr(r));
    // A single number beside the texts r2c3 and r3c3: the count of 3 expected below shows that
    // acCOUNT counts rows with text as well.
    grid->SetCells(3, 1, "5");
    TFloatingFooter* Footer = grid->FloatingFooter();
    Footer->SetHeight(22);
    Footer->SetVisible(true);
    Footer->SetColumnCalc(2, acSUM);
    Footer->SetColumnCalc(3, acCOUNT);
    EXPECT_EQ(Footer->ColumnCalc(2), acSUM);
    EXPECT_EQ(Footer->ColumnCalc(1), acNONE);
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->Floats(2, 4), 6.0);
    // The total is written the way Floats writes any value.
    grid->SetFloats(4, 0, 6.0);
    EXPECT_EQ(grid->Cells(2, 4), grid->Cells(4, 0));
    EXPECT_EQ(grid->Floats(3, 4), 3.0) << "acCOUNT counts the rows above the footer";
    EXPECT_EQ(grid->Cells(1, 4), "r4c1") << "a column without a total keeps its text";

    // A changed cell recalculates.
    grid->SetCells(2, 3, "10");
    // The rectangle names the single cell in column 2, row 3, with both corners inclusive. The sum
    // becomes 1 + 2 + 10 = 13.
    grid->CellsChanged(TRect{2, 3, 2, 3});
    EXPECT_EQ(grid->Floats(2, 4), 13.0);
    app.RunUntilIdle();
    ASSERT_TRUE(app.SaveToPNG(form, SnapshotPath("grid_footer_last_row.png")));
}

TEST_F(GridFooterMoving, ACustomTemplateTakesTheCurrentRowsCells) {
    // The fields are filled from the current row, so row 2 has to be selected before the templates
    // are tried: field 1 then reads r2c1.
    grid->SetRow(2);
    struct Case {
        const char* Template;
        const char* Filled;
    } Cases[] = {
        {"x<#1>", "xr2c1"},
        {"<#a>y", "y"},           // a field that is no number vanishes
        {"<#3>-<#0>", "r2c3-r2c0"},
        {"a<#1", "a"},            // a field that never closes ends the template
        {"plain", "plain"},
    };
    for (const Case& C : Cases) EXPECT_EQ(grid->HTMLColReplace(C.Template), C.Filled) << C.Template;

    grid->FloatingFooter()->SetHeight(22);
    grid->FloatingFooter()->SetFooterStyle(fsCustomPreview);
    grid->FloatingFooter()->SetCustomTemplate("<b>Row:</b> <#1>");
    grid->FloatingFooter()->SetVisible(true);
    app.RunUntilIdle();
    EXPECT_EQ(grid->FixedFooters(), 0) << "only a fixed-last-row footer fixes the last row";
    ASSERT_TRUE(app.SaveToPNG(form, SnapshotPath("grid_footer_template.png")));
}

TEST_F(GridFooterMoving, ALongHintWrapsIn1008PixelsAndKeepsInsideTheScreen) {
    THTMLHintWindow* Hint = grid->HintWindow();
    String Long;
    for (int i = 0; i < 200; ++i) Long += "word" + IntToStr(i) + " ";
    // With 100000 pixels to fill, the text stays on one line, and its height becomes the measure
    // for wrapping below.
    const TRect One = Hint->CalcHintRect(100000, Long, nullptr);
    ASSERT_GE(One.Width(), 2000) << "the text is wider than the layout";
    // The rectangle is 10 pixels wide, far too small for the text. The window takes its left edge
    // from it but its size from the wrapped text.
    Hint->ActivateHint(TRect{10, 10, 20, 20}, Long);
    EXPECT_LE(Hint->TextWidth(), 1008);
    EXPECT_GT(Hint->TextHeight(), One.Height()) << "the text wraps";
    EXPECT_EQ(Hint->Width(), Hint->TextWidth() + 16);
    EXPECT_EQ(Hint->Height(), Hint->TextHeight() + 4);
    EXPECT_EQ(Hint->Left(), 10);

    const int ScreenW = GetSystemMetrics(SM_CXSCREEN), ScreenH = GetSystemMetrics(SM_CYSCREEN);
    // Placed 30 pixels from the right and 5 from the bottom, the hint would run off the screen. It
    // is pushed back until it ends 2 pixels short of both edges.
    Hint->ActivateHint(TRect{ScreenW - 30, ScreenH - 5, ScreenW, ScreenH}, "<b>near</b> the corner");
    EXPECT_EQ(Hint->Left() + Hint->Width(), ScreenW - 2);
    EXPECT_EQ(Hint->Top() + Hint->Height(), ScreenH - 2);
    app.RunUntilIdle();
    ASSERT_TRUE(app.SaveToPNG(Hint, SnapshotPath("grid_markup_hint.png")));
}

TEST_F(GridFooterMoving, AColumnMoveTakesTheSortColumnsAlong) {
    // Moving column 1 to 3 shifts 2 and 3 one place left, so sorting by 3 becomes sorting by 2 and
    // sorting by 1 becomes sorting by 3. Columns 0 and 4 lie outside the move and keep their
    // numbers.
    struct Case {
        int SortColumn, After;
    } Cases[] = {{3, 2}, {1, 3}, {2, 1}, {0, 0}, {4, 4}};
    for (const Case& C : Cases) {
        grid->SortSettings()->SetColumn(C.SortColumn);
        grid->MoveColumn(1, 3);
        EXPECT_EQ(grid->SortSettings()->Column(), C.After) << C.SortColumn;
        grid->MoveColumn(3, 1);
    }
}

TEST_F(GridFooterMoving, WidthsTravelWithAMovedColumnOnlyWithEnhRowColMove) {
    for (bool Enh : {false, true}) {
        // Written anew in both passes, because the move in the first one leaves texts and widths
        // rearranged. The widths are 40, 50, 60, 70 and 80.
        for (int c = 0; c < 5; ++c) {
            grid->SetCells(c, 0, "h" + IntToStr(c));
            grid->SetColWidths(c, 40 + 10 * c);
        }
        grid->SetEnhRowColMove(Enh);
        grid->MoveColumn(1, 3);
        EXPECT_EQ(grid->Cells(3, 0), "h1") << Enh;
        EXPECT_EQ(grid->Cells(1, 0), "h2") << Enh;
        // With the enhanced move, column 1's 50 arrives at position 3 and column 2's 60 at
        // position 1. Without it the widths stay with their positions, 70 and 50.
        EXPECT_EQ(grid->ColWidths(3), Enh ? 50 : 70) << Enh;
        EXPECT_EQ(grid->ColWidths(1), Enh ? 60 : 50) << Enh;
    }
}

TEST_F(GridFooterMoving, NoRowMovesOntoAVisibleLastRowFooter) {
    grid->FloatingFooter()->SetHeight(22);
    grid->FloatingFooter()->SetVisible(true);
    // A height unlike the other rows' would reveal a move that carried the height but not the
    // texts.
    grid->SetRowHeights(1, 30);
    for (bool Enh : {false, true}) {
        grid->SetEnhRowColMove(Enh);
        grid->MoveRow(1, 4);
        EXPECT_EQ(grid->Cells(1, 1), "r1c1") << Enh;
        EXPECT_EQ(grid->Cells(1, 4), "r4c1") << Enh;
        EXPECT_EQ(grid->RowHeights(1), 30) << Enh;
    }
    grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    grid->MoveRow(1, 4);
    EXPECT_EQ(grid->Cells(1, 4), "r1c1") << "a preview footer holds no row";
}

TEST_F(GridFooterMoving, DraggingAHeaderShowsTheCaptionAndArrowsAndTheReleaseMovesIt) {
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    grid->SetColWidths(2, 70);
    const TPoint From = Centre(grid->CellRect(2, 0));
    const TPoint To = Centre(grid->CellRect(4, 0));
    app.Advance(1000);
    app.MouseDown(grid->Handle(), From);
    app.RunUntilIdle();
    EXPECT_FALSE(Shown(grid->PopupButton())) << "nothing shows before the pointer moves";
    // The pointer arrives in two steps, the first 5 pixels short of the target, and the queue is
    // drained after both so that the windows can appear.
    app.MouseMove(grid->Handle(), TPoint{To.X - 5, To.Y});
    app.RunUntilIdle();
    app.MouseMove(grid->Handle(), To);
    app.RunUntilIdle();
    TPopupButton* Caption = grid->PopupButton();
    EXPECT_TRUE(Shown(Caption));
    EXPECT_EQ(Caption->Caption(), "r0c2");
    EXPECT_EQ(Caption->Width(), 70);
    EXPECT_TRUE(Shown(grid->ArrowWindow(arrUp)));
    EXPECT_TRUE(Shown(grid->ArrowWindow(arrDown)));
    ASSERT_TRUE(app.SaveToPNG(Caption, SnapshotPath("grid_column_drag_caption.png")));

    app.MouseUp(grid->Handle(), To);
    app.RunUntilIdle();
    // Column 2 lands at 4, and column 3 closes the gap at 2. The width of 70 goes along.
    EXPECT_EQ(grid->Cells(4, 1), "r1c2");
    EXPECT_EQ(grid->Cells(2, 1), "r1c3");
    EXPECT_EQ(grid->ColWidths(4), 70);
    EXPECT_FALSE(Shown(Caption));
    EXPECT_FALSE(AnyArrowShown());
    EXPECT_EQ(grid->GridState(), gsNormal);
}

TEST_F(GridFooterMoving, ARefusedColumnMoveShowsNothingAndMovesNothing) {
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    int Asked = 0;
    // The handler is asked about column 2, the one being dragged, and refuses it. How often it is
    // asked during the drag is left open; one call is enough.
    grid->OnColumnMove = [&](TObject*, int ACol, bool& Allow) {
        ++Asked;
        EXPECT_EQ(ACol, 2);
        Allow = false;
    };
    const TPoint From = Centre(grid->CellRect(2, 0));
    const TPoint To = Centre(grid->CellRect(4, 0));
    app.Advance(1000);
    app.MouseDown(grid->Handle(), From);
    app.RunUntilIdle();
    app.MouseMove(grid->Handle(), TPoint{To.X - 5, To.Y});
    app.MouseMove(grid->Handle(), To);
    app.RunUntilIdle();
    EXPECT_GE(Asked, 1);
    EXPECT_FALSE(Shown(grid->PopupButton()));
    EXPECT_FALSE(AnyArrowShown());
    app.MouseUp(grid->Handle(), To);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Cells(2, 1), "r1c2");
    EXPECT_EQ(grid->Cells(4, 1), "r1c4");
}

}  // namespace
