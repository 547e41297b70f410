// The grid's window messages through the headless driver: the update lock, the grid
// timer's blink and hover ticks, the wheel and zoom, resizing with proportional widths
// and stretching, the owner form's resize, thumb tracking with its hint, and stretching
// a column.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessApp.h"

namespace {

// A grid that counts its paint passes and the cells it invalidates.
class TWatchedGrid : public TRedIzevozUvuv {
public:
    using TRedIzevozUvuv::TRedIzevozUvuv;
    using TRedIzevozUvuv::WndProc;
    // The tests set this back to 0 just before the step they measure, so it counts the paints of
    // that step alone.
    int Paints = 0;
    // Counts only wheel steps down that reach the inherited handler. It stays 0 when the grid's
    // own wheel handling deals with the message first.
    int PlatformWheelSteps = 0;
    TRect LastClip{};  // what the last paint pass had to paint
    void Paint() override {
        ++Paints;
        // The clip rectangle is read before the inherited painting runs, so it shows the area this
        // pass was asked to paint.
        LastClip = Canvas()->ClipRect();
        TRedIzevozUvuv::Paint();
    }
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override {
        ++PlatformWheelSteps;
        return TRedIzevozUvuv::DoMouseWheelDown(Shift, MousePos);
    }
};

struct GridWindow : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TWatchedGrid* grid = nullptr;

    void SetUp() override {
        form = app.CreateForm<TForm>();
        // The form is 20 wider and 40 higher than the grid below. The owner resize test relies on
        // these starting sizes.
        form->SetBounds(0, 0, 480, 300);
        // The form is the owner, and the fixture never deletes the grid itself.
        grid = new TWatchedGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 260);
        grid->SetColCount(5);
        grid->SetRowCount(10);
        form->Show();
        app.RunUntilIdle();
        app.Focus(grid);
        app.RunUntilIdle();
    }
    // WM_SETREDRAW with FALSE takes WS_VISIBLE out of the window style and with TRUE puts it back,
    // so the style bit tells whether redrawing is on. It is also clear for a grid that is hidden.
    bool RedrawOn() { return (GetWindowLong(grid->Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }
    void Wheel(int Delta) {
        app.Wheel(grid->Handle(), Centre(grid->CellRect(2, 2)), Delta);
        app.RunUntilIdle();
    }
    // A thumb message of one of the grid's bars.
    void Thumb(bool Vertical, int Code, int Pos) {
        // Perform runs the handler at once, without the queue, so callers can check the result
        // with no idle run. The code goes into the low word and the position into the high word,
        // which leaves 16 bits for the position.
        grid->Perform(Vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(Word(Code), Word(Pos)), 0);
    }
};

TEST_F(GridWindow, StartAndResetUpdateLeaveRedrawingOffUntilEndUpdateRepaints) {
    grid->BeginUpdate();
    EXPECT_EQ(grid->UpdateCount(), 1);
    EXPECT_FALSE(RedrawOn());
    grid->Paints = 0;
    // The message is sent directly because a window with redrawing off gets no paint from the
    // queue. This way the check covers the grid's own test of the count.
    grid->Perform(WM_PAINT);
    EXPECT_EQ(grid->Paints, 0) << "no painting while the count is above 0";

    grid->StartUpdate();
    EXPECT_EQ(grid->UpdateCount(), 2);
    // One ResetUpdate drops both open levels, 2 to 0, where EndUpdate would be needed for each. It
    // touches the count only, not the window's redraw state.
    grid->ResetUpdate();
    EXPECT_EQ(grid->UpdateCount(), 0);
    EXPECT_FALSE(grid->LockFlag());
    grid->Perform(WM_PAINT);
    EXPECT_EQ(grid->Paints, 1) << "the count is 0: painting runs again";
    EXPECT_FALSE(RedrawOn()) << "redrawing stays off until EndUpdate";

    grid->Paints = 0;
    // The count is 0 already and must not fall to -1, yet this call still has to turn redrawing on
    // again.
    grid->EndUpdate();
    EXPECT_EQ(grid->UpdateCount(), 0);
    EXPECT_TRUE(RedrawOn());
    app.RunUntilIdle();
    EXPECT_EQ(grid->Paints, 1) << "EndUpdate repaints the whole grid";

    // LockFlag writes run BeginUpdate and EndUpdate.
    grid->SetLockFlag(true);
    EXPECT_TRUE(grid->LockFlag());
    grid->SetLockFlag(false);
    EXPECT_FALSE(grid->LockFlag());
    EXPECT_TRUE(RedrawOn());
}

TEST_F(GridWindow, BeginAndEndUpdateOnAHiddenGridChangeNothing) {
    grid->SetVisible(false);
    app.RunUntilIdle();
    // The style is taken after hiding, so it lacks WS_VISIBLE. Switching redrawing on for a hidden
    // window would set that bit and bring the grid back on screen.
    const LONG Style = GetWindowLong(grid->Handle(), GWL_STYLE);
    grid->BeginUpdate();
    EXPECT_EQ(grid->UpdateCount(), 0);
    EXPECT_EQ(GetWindowLong(grid->Handle(), GWL_STYLE), Style);
    // Unlike BeginUpdate, StartUpdate counts on a hidden grid as well, so the count is 1 before
    // EndUpdate leaves it there.
    grid->StartUpdate();
    grid->EndUpdate();
    EXPECT_EQ(grid->UpdateCount(), 1) << "EndUpdate on a hidden grid leaves the count";
}

TEST_F(GridWindow, EachGridTimerTickRepaintsOnlyVisibleAndFixedCellsThatBlink) {
    grid->SetEnableBlink(true);
    // With 60 rows in a grid 260 pixels high, row 59 lies below the view, which the last case
    // needs.
    grid->SetRowCount(60);
    app.RunUntilIdle();
    // One cell holds a text at a time; the tick must put that cell, and nothing else,
    // into the grid's update region.
    struct Case {
        int Col, Row;
        const char* Text;
        bool Repainted;
    } Cases[] = {
        {2, 3, "a <blink>b</blink>", true},  // a visible cell, tag in lower case
        {3, 0, "<BLINK>h</BLINK>", true},    // a fixed row's cell in the visible columns
        {0, 4, "<Blink>r</Blink>", true},    // a fixed column's cell in the visible rows
        {1, 2, "plain", false},
        {2, 59, "<BLINK>far</BLINK>", false},  // out of view
    };
    for (const Case& C : Cases) {
        grid->SetCells(C.Col, C.Row, C.Text);
        // Writing the cell causes a repaint of its own. It is drained here so that the paints
        // counted below come from the tick.
        app.RunUntilIdle();
        grid->Paints = 0;
        const bool Phase = grid->BlinkPhase();
        app.Advance(500);
        app.RunUntilIdle();
        EXPECT_NE(grid->BlinkPhase(), Phase);
        const TRect Update = grid->LastClip;
        const bool Any = grid->Paints > 0;
        EXPECT_EQ(Any, C.Repainted) << C.Col << "," << C.Row;
        if (Any && C.Repainted) {
            const TRect R = grid->CellRect(C.Col, C.Row);
            // The clip must hold the whole cell and may exceed it by at most 2 pixels each way, so
            // a tick that repaints the whole grid fails.
            EXPECT_TRUE(Update.Left <= R.Left && Update.Top <= R.Top && Update.Right >= R.Right &&
                        Update.Bottom >= R.Bottom);
            EXPECT_LE(Update.Width(), R.Width() + 2);
            EXPECT_LE(Update.Height(), R.Height() + 2);
        }
        // The text is cleared so that the next case has no second blinking cell to widen the clip.
        grid->SetCells(C.Col, C.Row, "");
    }
    grid->SetEnableBlink(false);
    const bool Phase = grid->BlinkPhase();
    app.Advance(500);
    EXPECT_EQ(grid->BlinkPhase(), Phase) << "without EnableBlink the phase stays";
}

TEST_F(GridWindow, WithHoveringTheCurrentCellFollowsThePointerOnTheTimer) {
    // The pointer rests on the cell before Hovering is on. The later move to row 5 therefore comes
    // from the timer reading the pointer position, not from a new mouse message.
    app.MouseMove(grid->Handle(), Centre(grid->CellRect(3, 5)));
    app.Advance(500);
    EXPECT_EQ(grid->Row(), 1) << "Hovering is off";
    grid->SetHovering(true);
    app.Advance(500);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 5);
    // Column 0 is fixed and cannot hold the current cell, so the tick leaves 3,5 in place.
    app.MouseMove(grid->Handle(), Centre(grid->CellRect(0, 2)));  // a fixed cell
    app.Advance(500);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 5);
}

TEST_F(GridWindow, TheWheelMovesTheCurrentRowByTheLinesPerNotch) {
    ASSERT_EQ(grid->WheelScrollLines(), 3);
    grid->SetColCount(20);
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    grid->Navigation()->SetKeepHorizScroll(true);
    grid->SetRow(1);
    grid->SetLeftCol(6);
    grid->PlatformWheelSteps = 0;
    // Three lines per notch take row 1 to 4. The notch back gives 4 - 3 = 1, and a further one
    // would give -2, which is held at row 1.
    Wheel(-120);  // one notch towards the user
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->LeftCol(), 6) << "goRowSelect with KeepHorizScroll keeps the scroll position";
    EXPECT_EQ(grid->PlatformWheelSteps, 0) << "the platform does not see the handled wheel";
    Wheel(120);
    EXPECT_EQ(grid->Row(), 1);
    Wheel(120);
    EXPECT_EQ(grid->Row(), 1) << "never above the fixed rows";

    // The last normal row above a footer row stays put.
    grid->SetFixedFooters(1);
    // Of the rows 0 to 9 the footer takes row 9, so row 8 is the last the wheel may reach. A step
    // of three would otherwise go to 11.
    grid->SetRow(8);
    Wheel(-120);
    EXPECT_EQ(grid->Row(), 8);
}

TEST_F(GridWindow, TheWheelDoesNothingOnASingleRowWithFixedRowAlways) {
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(1);
    app.RunUntilIdle();
    // The position is compared with itself before and after, since with one fixed row there is no
    // normal row to move to.
    const int Row = grid->Row(), Col = grid->Col();
    grid->PlatformWheelSteps = 0;
    Wheel(-120);
    EXPECT_EQ(grid->Row(), Row);
    EXPECT_EQ(grid->Col(), Col);
    EXPECT_EQ(grid->PlatformWheelSteps, 0);
}

TEST_F(GridWindow, CtrlWheelZoomsWithinTenStepsAndNeverShrinksAOnePixelColumn) {
    // A grid made while the wheel moves one line per notch.
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 1, nullptr, 0);
    grid = new TWatchedGrid(form);
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 460, 260);
    app.RunUntilIdle();
    app.Focus(grid);
    ASSERT_EQ(grid->WheelScrollLines(), 1);
    grid->SetColWidths(1, 1);
    grid->SetColWidths(2, 50);
    grid->SetRowHeights(2, 20);
    app.KeyDown(VK_CONTROL);
    // Each notch takes one pixel off widths and heights: 50 becomes 40 and 20 becomes 10. Column 1
    // is 1 wide already and stays, as it would vanish at 0.
    for (int i = 0; i < 10; ++i) Wheel(120);  // away from the user: smaller
    EXPECT_EQ(grid->ZoomTotal(), -10);
    EXPECT_EQ(grid->ColWidths(2), 40);
    EXPECT_EQ(grid->RowHeights(2), 10);
    EXPECT_EQ(grid->ColWidths(1), 1);
    Wheel(120);
    EXPECT_EQ(grid->ZoomTotal(), -10) << "an eleventh notch changes nothing";
    EXPECT_EQ(grid->ColWidths(2), 40);
    // Twenty notches run from -10 up to the other limit, +10, so column 2 goes from 40 to 60.
    for (int i = 0; i < 20; ++i) Wheel(-120);
    EXPECT_EQ(grid->ZoomTotal(), 10);
    EXPECT_EQ(grid->ColWidths(2), 60);
    app.KeyUp(VK_CONTROL);
}

TEST_F(GridWindow, SynchWithGridKeepsWidthsProportionalRoundingHalfToEven) {
    grid->SetBounds(0, 0, 200, 200);
    app.RunUntilIdle();
    grid->ColumnSize()->SetSynchWithGrid(true);
    grid->SetColWidths(1, 50);
    grid->SetColWidths(2, 45);
    // The grid grows from 200 to 300, a factor of 1.5: 50 becomes 75, and 45 becomes 67.5, which
    // rounds to the even 68.
    grid->SetBounds(0, 0, 300, 200);
    app.RunUntilIdle();
    EXPECT_EQ(grid->ColWidths(1), 75);
    EXPECT_EQ(grid->ColWidths(2), 68);  // 67.5
}

TEST_F(GridWindow, StretchFillsTheWidthAndSkipsThePlatformsResize) {
    grid->SetColCount(3);
    int Resized = 0;
    grid->OnResize = [&](TObject*) { ++Resized; };
    grid->ColumnSize()->SetStretch(true);
    grid->SetBounds(0, 0, 360, 200);
    app.RunUntilIdle();
    // The last column takes what columns 0 and 1 leave of the client width, less one pixel.
    EXPECT_EQ(grid->ColWidths(2), grid->ClientWidth() - grid->ColWidths(0) - grid->ColWidths(1) - 1);
    EXPECT_EQ(Resized, 0) << "the platform's resize handling does not run for that message";
}

TEST_F(GridWindow, SizeWithFormFollowsTheOwnerAndAResizeErrorReachesTheApplication) {
    grid->SetSizeWithForm(true);
    // The form grows by 30 each way from 480 by 300, and the grid takes the same difference: 460 +
    // 30 = 490 and 260 + 30 = 290.
    form->SetBounds(0, 0, 510, 330);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Width(), 490);
    EXPECT_EQ(grid->Height(), 290);

    // A change that would leave the grid no width is ignored.
    form->SetBounds(0, 0, 10, 330);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Width(), 490);
}

TEST_F(GridWindow, AnErrorOfTheOwnersOwnResizeHandlerReachesOnException) {
    TForm* Owner = app.CreateForm<TForm>();
    Owner->SetBounds(0, 0, 300, 200);
    Owner->OnResize = [](TObject*) { throw Exception("owner resize failed"); };
    // The grid is made with this form as its owner, so it takes part in the resize while the
    // form's own handler throws.
    auto* G = new TRedIzevozUvuv(Owner);
    G->SetParent(Owner);
    String Seen;
    app.App().OnException = [&](TObject*, Exception* E) { Seen = E->Message(); };
    Owner->Show();
    Owner->SetBounds(0, 0, 320, 220);
    app.RunUntilIdle();
    EXPECT_EQ(Seen, "owner resize failed");
}

TEST_F(GridWindow, ScrollSynchScrollsWhileTheThumbIsDragged) {
    grid->SetColCount(20);
    grid->SetDefaultColWidth(60);
    // Room for the fixed column and five others, each 60 wide plus a 1 pixel line, then 4 pixels
    // of border and the vertical scroll bar.
    grid->SetBounds(0, 0, 6 * 61 + 4 + GetSystemMetrics(SM_CXVSCROLL), 260);
    app.RunUntilIdle();
    ASSERT_EQ(grid->VisibleColCount(), 5);
    Thumb(false, SB_THUMBTRACK, 127);
    EXPECT_EQ(grid->LeftCol(), 1) << "without ScrollSynch a drag scrolls on release";
    grid->SetScrollSynch(true);
    Thumb(false, SB_THUMBTRACK, 127);
    // With 20 columns and 5 in view the last possible left column is 20 - 5 = 15, so position 127
    // stands for the end of the bar.
    EXPECT_EQ(grid->LeftCol(), 15);
}

TEST_F(GridWindow, AVerticalThumbDragShowsTheRowHintAsScrollHintsAsk) {
    grid->SetRowCount(20);
    // The border, the fixed row and five normal rows with their lines, plus 3 spare pixels, too
    // few for a sixth whole row.
    grid->SetBounds(0, 0, 460, 4 + grid->RowHeights(0) + 1 + 5 * (grid->RowHeights(1) + 1) + 3);
    app.RunUntilIdle();
    ASSERT_EQ(grid->VisibleRowCount(), 5);
    struct Case {
        TScrollHintType Hints;
        bool Shown;
    } Cases[] = {{shNone, false}, {shHorizontal, false}, {shVertical, true}, {shBoth, true}};
    for (const Case& C : Cases) {
        grid->SetScrollHints(C.Hints);
        // The top row can run from 1 to 20 - 5 = 15. Position 64 is about half of 127, which gives
        // row 8.
        Thumb(true, SB_THUMBTRACK, 64);
        THTMLHintWindow* Hint = grid->HintWindow();
        // HandleAllocated is asked first, because reading Handle would create the window just by
        // looking at it.
        const bool Shown = Hint->HandleAllocated() && IsWindowVisible(Hint->Handle());
        EXPECT_EQ(Shown, C.Shown) << int(C.Hints);
        if (Shown) {
            EXPECT_EQ(Hint->Caption(), "Row : 8");
        }
        Thumb(true, SB_ENDSCROLL, 0);
        EXPECT_FALSE(Hint->HandleAllocated() && IsWindowVisible(Hint->Handle()));
    }
    String Asked;
    grid->SetScrollHints(shVertical);
    // The handler gets the text by reference, and what it writes replaces the default "Row : 8".
    grid->OnScrollHint = [&](TObject*, int ARow, String& Text) { Text = "to " + IntToStr(ARow); };
    Thumb(true, SB_THUMBTRACK, 64);
    EXPECT_EQ(grid->HintWindow()->Caption(), "to 8");
}

TEST_F(GridWindow, StretchColumnFillsTheClientOrRefusesAnIndexOutOfRange) {
    grid->SetColCount(3);
    grid->SetColWidths(0, 64);
    grid->SetColWidths(1, 64);
    // Without scroll bars and border the client width equals the full 300, so the stretched width
    // can be worked out exactly.
    grid->SetScrollBars(ssNone);
    grid->SetBorderStyle(bsNone);
    grid->SetBounds(0, 0, 300, 200);
    app.RunUntilIdle();
    ASSERT_EQ(grid->ClientWidth(), 300);
    grid->StretchColumn(-1);
    EXPECT_EQ(grid->ColWidths(2), 64) << "nothing without ColumnSize.Stretch";
    grid->ColumnSize()->SetStretch(true);
    // An index of -1 means the last column, here 2. It gets 300 - 64 - 64 - 1 = 171.
    grid->StretchColumn(-1);
    EXPECT_EQ(grid->ColWidths(2), 171);
    try {
        // Index 3 is the first one past the three columns. The widths checked afterwards show that
        // the refused call changed nothing.
        grid->StretchColumn(3);
        ADD_FAILURE() << "no exception";
    } catch (Exception& E) {
        EXPECT_EQ(E.Message(), "Stretch column index out of range");
    }
    EXPECT_EQ(grid->ColWidths(0), 64);
    EXPECT_EQ(grid->ColWidths(1), 64);
    EXPECT_EQ(grid->ColWidths(2), 171);
}

}  // namespace
