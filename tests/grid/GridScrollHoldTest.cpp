// The grid's scroll bar arrow held down moves the grid a row at each step for as long as
// it is held.
#include "tests/grid/ShownGridFixture.h"
#include "tests/support/ScrollBarPoints.h"

using GridScrollHold = ShownGridFixture<>;

TEST_F(GridScrollHold, AHeldArrowMovesTheGridARowAtEachStep) {
    ShowGrid(5, 200);
    const HWND h = grid->Handle();
    ASSERT_FALSE(IsRectEmpty(ScrollBarRect(h, SB_VERT)));
    const int top = grid->TopRow();

    const TPoint down = ScrollArrowPoint(h, SB_VERT, false);
    app.MouseDown(h, down);
    EXPECT_EQ(grid->TopRow(), top + 1);
    app.Advance(1500);
    app.MouseUp(h, down);
    const int steps = 2 + static_cast<int>((1500 - ScrollRepeatDelay) / ScrollRepeatInterval);
    EXPECT_EQ(grid->TopRow(), top + steps);
    app.Advance(1000);
    EXPECT_EQ(grid->TopRow(), top + steps);
    EXPECT_EQ(grid->Row(), 1);  // the press went to the bar, not to a cell
}
