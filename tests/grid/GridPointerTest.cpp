// The grid's pointer handling beyond clicks, driven through the headless driver: the
// select cursors over headers and their drag selections, the fill handle, sizing a fixed
// column by its border, the sizing hint, fixed cells pressed as buttons, the list-view hot
// cell, the link cursor with anchor enter and exit, markup buttons held down, and the
// accelerators that typing in the grid keeps from other controls.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "grid/VerAvurUnit.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/win/Cursors.h"
#include "platform/win/VirtualKeys.h"
#include "tests/grid/ShownGridFixture.h"
#include "tests/support/HeadlessApp.h"

namespace {

// A grid that records what its fill handle copies and pastes.
class TFillGrid : public TRedIzevozUvuv {
public:
    using TRedIzevozUvuv::TRedIzevozUvuv;
    int Copies = 0, Pastes = 0;
    bool PastedSuspended = false;
    void CopySelectionToClipboard() override { ++Copies; }
    void PasteSelectionFromClipboard() override {
        ++Pastes;
        PastedSuspended = EditingSuspended();
    }
};

// 5 columns and 6 rows, one fixed row and column, on a shown form, focused.
struct GridPointer : ShownGridFixture<TFillGrid> {
    void SetUp() override { ShowGrid(5, 6); }
    TPoint At(int ACol, int ARow) { return Centre(grid->CellRect(ACol, ARow)); }
    // The pointer comes to P from elsewhere, so that P's cursor is both chosen and shown
    // (WM_SETCURSOR comes before the move it belongs to).
    void Hover(TPoint P) {
        app.MouseMove(grid->Handle(), {P.X + 1, P.Y});
        app.MouseMove(grid->Handle(), P);
        app.RunUntilIdle();
    }
    void Press(TPoint P) {
        app.Advance(1000);
        app.MouseDown(grid->Handle(), P);
        app.RunUntilIdle();
    }
    void MoveTo(TPoint P) {
        app.MouseMove(grid->Handle(), P);
        app.RunUntilIdle();
    }
    void Release(TPoint P) {
        app.MouseUp(grid->Handle(), P);
        app.RunUntilIdle();
    }
};

TEST_F(GridPointer, HeadersShowTheirSelectCursorAndADragSelectsTheirRowsOrColumns) {
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    grid->SetColWidths(0, 60);
    struct Case {
        const char* Name;
        TPoint From, To;  // cells
        int State, Cursor;
        TGridRect Selected;
    } Cases[] = {
        {"columns", {2, 0}, {3, 0}, 1, 8011, {2, 1, 3, 5}},
        {"rows", {0, 2}, {0, 4}, 2, 8010, {1, 2, 4, 4}},
        {"all", {0, 0}, {0, 0}, 3, 8012, {1, 1, 4, 5}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        grid->MouseActions()->SetColSelect(C.State == 1);
        grid->MouseActions()->SetRowSelect(C.State == 2);
        grid->MouseActions()->SetAllSelect(C.State == 3);
        grid->MoveColRow(1, 1, true, true);
        Hover(At(C.From.X, C.From.Y));
        EXPECT_EQ(grid->CursorState(), C.State);
        ASSERT_NE(GridCursor(C.Cursor), nullptr);
        EXPECT_EQ(GetCursor(), GridCursor(C.Cursor));
        Press(At(C.From.X, C.From.Y));
        MoveTo(At(C.To.X, C.To.Y));
        Release(At(C.To.X, C.To.Y));
        EXPECT_EQ(grid->Selection(), C.Selected);
        EXPECT_EQ(grid->CursorState(), 0);  // the release ends it
    }

    // A normal cell shows no select cursor; a cursor change the grid did not make ends one.
    grid->MouseActions()->SetColSelect(true);
    Hover(At(2, 2));
    EXPECT_EQ(grid->CursorState(), 0);
    Hover(At(2, 0));
    ASSERT_EQ(grid->CursorState(), 1);
    grid->SetCursor(crCross);
    EXPECT_EQ(grid->CursorState(), 0);
    MoveTo({At(2, 0).X + 2, At(2, 0).Y});
    EXPECT_EQ(GetCursor(), Screen->Cursors(crCross));
}

TEST_F(GridPointer, TheFillHandleGrowsTheSelectionAndPastesWhatThePressCopied) {
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    std::vector<std::pair<TGridRect, TGridRect>> Resized;
    grid->OnSelectionResize = [&](TObject*, TGridRect From, TGridRect To) { Resized.emplace_back(From, To); };
    const TRect Corner = grid->CellRect(2, 2);
    const TPoint Handle{Corner.Right - 2, Corner.Bottom - 2};
    Hover({Corner.Right - 6, Corner.Bottom - 2});
    EXPECT_EQ(grid->CursorState(), 0);  // just outside the handle
    Hover(Handle);
    EXPECT_EQ(grid->CursorState(), 5);
    EXPECT_EQ(GetCursor(), GridCursor(8012));
    Press(Handle);
    EXPECT_EQ(grid->Copies, 1);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    MoveTo(At(2, 4));
    Release(At(2, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 4}));
    ASSERT_EQ(Resized.size(), 1u);
    EXPECT_EQ(Resized[0].first, (TGridRect{1, 1, 2, 2}));
    EXPECT_EQ(Resized[0].second, (TGridRect{1, 1, 2, 4}));
    EXPECT_EQ(grid->Pastes, 1);
    EXPECT_TRUE(grid->PastedSuspended);
    EXPECT_FALSE(grid->EditingSuspended());

    // Without the selection frame there is no handle.
    grid->SetSelectionRectangle(false);
    Hover(Handle);
    EXPECT_EQ(grid->CursorState(), 0);
}

TEST_F(GridPointer, AFixedColumnIsSizedByDraggingItsBorderAndTheOwnerMayAdjustTheWidth) {
    grid->MouseActions()->SetSizeFixedCol(true);
    grid->SetHintShowSizing(true);
    struct Case {
        int Adjusted;  // 0: no OnUpdateColumnSize
        int Want;
    } Cases[] = {{0, 100}, {90, 90}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Adjusted);
        grid->SetColWidths(0, 64);
        std::vector<String> Events;
        grid->OnEndColumnSize = [&](TObject*, int ACol) { Events.push_back("end " + IntToStr(ACol)); };
        grid->OnUpdateColumnSize = nullptr;
        if (C.Adjusted)
            grid->OnUpdateColumnSize = [&](TObject*, int ACol, int& AWidth) {
                Events.push_back("update " + IntToStr(ACol) + " " + IntToStr(AWidth));
                AWidth = C.Adjusted;
            };
        const int Y = At(0, 2).Y;
        Hover({64, Y});
        EXPECT_TRUE(grid->InFixedColSizeZone());
        EXPECT_EQ(GetCursor(), Screen->Cursors(crHSplit));
        Press({64, Y});
        MoveTo({100, Y});
        ASSERT_TRUE(grid->HintWindow()->HandleAllocated());
        EXPECT_EQ(grid->HintWindow()->Caption(), "cw=<b>100</b>");
        Release({100, Y});
        EXPECT_EQ(grid->ColWidths(0), C.Want);
        std::vector<String> Want{"end 0"};
        if (C.Adjusted) Want.push_back("update 0 100");
        EXPECT_EQ(Events, Want);
        EXPECT_FALSE(grid->HintWindow()->HandleAllocated());
    }
    // Away from the border, or with the option off, there is no zone.
    Hover({40, At(0, 2).Y});
    EXPECT_FALSE(grid->InFixedColSizeZone());
    grid->MouseActions()->SetSizeFixedCol(false);
    Hover({grid->ColWidths(0), At(0, 2).Y});
    EXPECT_FALSE(grid->InFixedColSizeZone());
}

TEST_F(GridPointer, ColumnSizingShowsTheWidthAsItGoes) {
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
    grid->SetHintShowSizing(true);
    grid->SetColWidths(2, 50);
    const TRect R = grid->CellRect(2, 0);
    const int Y = R.Top + R.Height() / 2;
    Hover({R.Right, Y});
    Press({R.Right, Y});
    MoveTo({R.Right + 20, Y});
    ASSERT_TRUE(grid->HintWindow()->HandleAllocated());
    EXPECT_EQ(grid->HintWindow()->Caption(), "cw=<b>70</b>");
    Release({R.Right + 20, Y});
    EXPECT_EQ(grid->ColWidths(2), 70);
    EXPECT_FALSE(grid->HintWindow()->HandleAllocated());
}

TEST_F(GridPointer, AFixedCellAsButtonIsDrawnSunkenWhileHeld) {
    grid->SetFixedAsButtons(true);
    const TRect R = grid->CellRect(2, 0);
    const std::uint32_t Before = app.Pixel(grid->Handle(), R.Left, R.Top);
    Press(At(2, 0));
    const std::uint32_t Held = app.Pixel(grid->Handle(), R.Left, R.Top);
    Release(At(2, 0));
    const std::uint32_t After = app.Pixel(grid->Handle(), R.Left, R.Top);
    EXPECT_NE(Held, After);
    EXPECT_NE(Held, Before);

    // Without the option the press draws nothing.
    grid->SetFixedAsButtons(false);
    Press(At(3, 0));
    const TRect R3 = grid->CellRect(3, 0);
    EXPECT_EQ(app.Pixel(grid->Handle(), R3.Left, R3.Top), Before);
    Release(At(3, 0));
}

TEST_F(GridPointer, TheListViewLookTracksTheCellUnderThePointer) {
    grid->SetLook(glListView);
    Hover(At(2, 0));
    EXPECT_EQ(grid->HotCell(), (TPoint{2, 0}));
    Hover(At(3, 3));
    EXPECT_EQ(grid->HotCell(), (TPoint{3, 3}));
    app.MouseMove(form->Handle(), {470, 10});  // off the grid: the cell stays recorded
    app.RunUntilIdle();
    EXPECT_EQ(grid->HotCell(), (TPoint{3, 3}));
    grid->SetLook(glXP);
    Hover(At(1, 0));
    EXPECT_EQ(grid->HotCell(), (TPoint{3, 3}));  // other looks keep none
}

TEST_F(GridPointer, AnchorsShowTheLinkCursorAndReportEnterAndExit) {
    grid->Loaded();  // sets the link cursor
    grid->SetColWidths(2, 200);
    grid->SetCells(2, 4, "<A HREF=\"https://example.org\">go there</A>");
    grid->SetCells(3, 2, "http://example.org");
    std::vector<String> Events;
    grid->OnAnchorEnter = [&](TObject*, int ARow, int ACol, String A) {
        Events.push_back("enter " + IntToStr(ACol) + IntToStr(ARow) + " " + A);
    };
    grid->OnAnchorExit = [&](TObject*, int, int, String A) { Events.push_back("exit " + A); };
    const TRect R = grid->CellRect(2, 4);
    Hover({R.Left + 10, R.Top + 8});
    Hover({R.Left + 14, R.Top + 8});  // still the same anchor
    EXPECT_EQ(grid->Cursor(), LinkCursor);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    Hover(At(1, 1));
    EXPECT_EQ(Events, (std::vector<String>{"enter 24 https://example.org", "exit https://example.org"}));
    EXPECT_EQ(grid->Cursor(), crDefault);

    // A plain address is a link only with URLShow.
    Hover(At(3, 2));
    EXPECT_EQ(grid->Cursor(), crDefault);
    grid->SetURLShow(true);
    Hover(At(3, 2));
    EXPECT_EQ(grid->Cursor(), LinkCursor);
    Hover(At(1, 1));
    EXPECT_EQ(grid->Cursor(), crDefault);
}

TEST_F(GridPointer, AMarkupButtonIsHeldDownUntilTheRelease) {
    grid->SetColWidths(2, 120);
    grid->SetCells(2, 2, "<CONTROL TYPE=\"BUTTON\" WIDTH=\"60\" ID=\"b\" VALUE=\"Go\"> <B>now</B>");
    std::vector<String> Clicks;
    grid->OnControlClick = [&](TObject*, int ARow, int ACol, String ID, String Type, String) {
        Clicks.push_back(IntToStr(ACol) + IntToStr(ARow) + ID + Type);
    };
    const TRect R = grid->CellRect(2, 2);
    const TPoint P{R.Left + 20, R.Top + 10};
    Press(P);
    EXPECT_TRUE(grid->MarkupButtonPressed());
    EXPECT_EQ(grid->MarkupButtonCell(), (TPoint{2, 2}));
    EXPECT_EQ(Clicks, std::vector<String>{"22bBUTTON"});
    EXPECT_FALSE(grid->ControlEntered());  // a button is no control to type into
    Release(P);
    EXPECT_FALSE(grid->MarkupButtonPressed());
}

TEST_F(GridPointer, AMarkupEditIsEnteredAndLeftBeforeTheNextControl) {
    grid->SetColWidths(2, 200);
    grid->SetCells(2, 2, "<CONTROL TYPE=\"EDIT\" WIDTH=\"60\" ID=\"e\" VALUE=\"abc\"> "
                         "<CONTROL TYPE=\"CHECK\" WIDTH=\"16\" ID=\"c\" VALUE=\"TRUE\"> <B>on</B>");
    std::vector<String> Done;
    grid->OnControlEditDone = [&](TObject*, int ARow, int ACol, String ID, String Type, String Value) {
        Done.push_back(IntToStr(ACol) + IntToStr(ARow) + ID + Type + Value);
    };
    const TRect R = grid->CellRect(2, 2);
    Press({R.Left + 20, R.Top + 10});
    Release({R.Left + 20, R.Top + 10});
    EXPECT_TRUE(grid->ControlEntered());
    EXPECT_TRUE(Done.empty());
    Press({R.Left + 72, R.Top + 10});  // the check box: the edit is left first
    Release({R.Left + 72, R.Top + 10});
    EXPECT_FALSE(grid->ControlEntered());
    EXPECT_EQ(Done, std::vector<String>{"22eEDITabc"});
    EXPECT_NE(grid->Cells(2, 2).find("VALUE=\"FALSE\""), String::npos);
}

TEST_F(GridPointer, TypingInTheGridKeepsOtherControlsAcceleratorsAltStillReachesThem) {
    // A button with an accelerator after the grid, and another one holding the focus.
    auto* Named = new TButton(form);
    Named->SetParent(form);
    Named->SetBounds(100, 265, 60, 20);
    Named->SetCaption("&Name");
    int Clicks = 0;
    Named->OnClick = [&](TObject*) { ++Clicks; };
    auto* Focused = new TButton(form);
    Focused->SetParent(form);
    Focused->SetBounds(0, 265, 60, 20);
    Focused->SetCaption("Other");
    app.Focus(Focused);
    app.TypeText(String("n"));
    app.RunUntilIdle();
    EXPECT_EQ(Clicks, 0);
    app.KeyDown(VK_MENU);
    app.KeyPress('N');
    app.KeyUp(VK_MENU);
    app.RunUntilIdle();
    EXPECT_EQ(Clicks, 1);
}

}  // namespace
