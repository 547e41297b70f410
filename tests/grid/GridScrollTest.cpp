// Scrolling the tree grid by a few rows moves the pixels of the rows that stay in view
// and paints only the rows that come into view; what shows is what a paint of the
// whole grid at the new position shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerObjBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"
#include "tests/support/HeadlessApp.h"

namespace {

constexpr int kRows = 60, kCols = 7, kGroupEvery = 10, kRowHeight = 22;

struct TreeGrid : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TRedIzevozUvuv* grid = nullptr;

    // A parameter tree as the configurator lays it out: group nodes, banded rows, check
    // boxes, Read and Write buttons, values and a merged cell across rows.
    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 660, 330);
        grid = new TRedIzevozUvuv(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 640, 300);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetScrollBars(ssVertical);
        grid->Bands()->SetActive(true);
        grid->CellNode()->SetNodeType(cnFlat);
        grid->SetColCount(kCols);
        grid->SetRowCount(kRows);
        grid->SetDefaultRowHeight(kRowHeight);
        const int widths[kCols] = {20, 170, 110, 90, 80, 80, 120};
        for (int c = 0; c < kCols; ++c) grid->SetColWidths(c, widths[c]);
        for (int r = 0; r < kRows; ++r)
            for (int c = 1; c < kCols; ++c) grid->SetCells(c, r, "r" + IntToStr(r) + "c" + IntToStr(c));
        for (int r = 1; r < kRows; ++r) {
            if ((r - 1) % kGroupEvery == 0) continue;
            grid->AddButton(4, r, 70, 18, "Прочитать", haBeforeText, vaCenter);
            grid->AddButton(5, r, 70, 18, "Записать", haBeforeText, vaCenter);
            if (r % 3 == 0) grid->AddCheckBox(1, r, r % 2 == 0, false);
        }
        grid->MergeCells(6, 4, 1, 4);
        for (int r = 1; r < kRows; r += kGroupEvery) grid->AddNode(r, kGroupEvery);
        form->Show();
        app.RunUntilIdle();
    }

    std::vector<std::uint32_t> Picture() {
        return app.Pixels(grid->Handle(), TRect{0, 0, grid->ClientWidth(), grid->ClientHeight()});
    }

    // Scrolls to Top; answers the height of what was left to paint.
    int ScrollTo(int Top) {
        grid->SetTopRow(Top);
        TRect waiting;
        const int height = GetUpdateRect(grid->Handle(), &waiting, FALSE) ? waiting.Height() : 0;
        app.RunUntilIdle();
        return height;
    }

    void ExpectSameAsWholePaint() {
        const std::vector<std::uint32_t> scrolled = Picture();
        grid->Invalidate();
        app.RunUntilIdle();
        const std::vector<std::uint32_t> whole = Picture();
        ASSERT_EQ(scrolled.size(), whole.size());
        size_t differ = 0, first = whole.size();
        for (size_t i = 0; i < whole.size(); ++i)
            if (scrolled[i] != whole[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at x " << first % grid->ClientWidth() << ", y "
                              << first / grid->ClientWidth();
    }
};

TEST_F(TreeGrid, AScrollByRowsPaintsOnlyTheRowsThatComeIntoViewAndShowsWhatAWholePaintShows) {
    // Down and up by one and by a few rows, across a group node and the merged cell.
    for (int step : {+1, +1, -1, +3, +1, -2, -1, +5}) {
        SCOPED_TRACE(step);
        const int top = grid->TopRow();
        const int painted = ScrollTo(top + step);
        ASSERT_EQ(grid->TopRow(), top + step);
        EXPECT_GT(painted, 0);
        EXPECT_LE(painted, (std::abs(step) + 1) * (kRowHeight + 1));
        ExpectSameAsWholePaint();
    }
}

TEST_F(TreeGrid, AScrollByMoreThanHalfAViewLeavesTheWholeGridToOnePaint) {
    // Most rows come in: nothing is painted during the scroll, all of it after, once.
    for (int step : {+8, -8, +11}) {
        SCOPED_TRACE(step);
        const int top = grid->TopRow();
        EXPECT_EQ(ScrollTo(top + step), grid->ClientHeight());
        ASSERT_EQ(grid->TopRow(), top + step);
        ExpectSameAsWholePaint();
    }
}

TEST_F(TreeGrid, WithCollapsedNodesAndAFocusedCellTheScrolledPictureIsWhatAWholePaintShows) {
    grid->ContractNode(1);
    grid->SetCol(3);
    grid->SetRow(14);
    app.Focus(grid);
    app.RunUntilIdle();
    for (int step : {+1, +2, -1, -2}) {
        SCOPED_TRACE(step);
        ScrollTo(grid->TopRow() + step);
        ExpectSameAsWholePaint();
    }
}

TEST_F(TreeGrid, AFixedBackgroundPictureRepaintsTheWholeGridOnAScroll) {
    TBitmap* picture = grid->BackGround()->Bitmap();
    picture->SetWidth(40);
    picture->SetHeight(40);
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(TRect{0, 0, 40, 40});
    grid->BackGround()->SetDisplay(bdFixed);
    app.RunUntilIdle();
    EXPECT_EQ(ScrollTo(grid->TopRow() + 1), grid->ClientHeight());
    ExpectSameAsWholePaint();
}

}  // namespace
