// The grid's keyboard and mouse handling, driven through the headless driver: cell check
// boxes and buttons, node glyphs, row keys, Tab, the keypad separator, header borders,
// disjunct cells, the fixed-cell editor, radio groups, markup controls and anchors, and
// the press that arms an OLE drag.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerAvurCellGraphic.h"
#include "grid/VerObjCellNode.h"
#include "grid/VerObjTransEdit.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/VirtualKeys.h"
#include "tests/grid/ShownGridFixture.h"
#include "tests/support/HeadlessApp.h"

namespace {

// 5 columns and 6 rows, one fixed row and column, texts "rRcC", on a shown form, focused.
struct GridInput : ShownGridFixture<> {
    void SetUp() override { ShowGrid(5, 6); }
    // Adds before it removes, so an option given in both lists ends up off; the grid's other
    // options stay.
    void Options(TGridOptions Add, TGridOptions Remove = {}) { grid->SetOptions(grid->Options() + Add - Remove); }
    // The queue is drained after the key, because some of its effects are posted, such as the Tab
    // that hands the focus on.
    void Key(Word K) {
        app.KeyPress(K);
        app.RunUntilIdle();
    }
    // Clicks apart in time, so that two on one point are no double click.
    void Click(TPoint P) {
        app.Advance(1000);
        app.Click(grid->Handle(), P);
        app.RunUntilIdle();
    }
    // Without DX this is the cell's centre, whatever DY says. Otherwise DX counts pixels from the
    // left border and a missing DY means half the height: At(3, 0, 2) lies 2 pixels inside the
    // left border of column 3's header.
    TPoint At(int ACol, int ARow, int DX = -1, int DY = -1) {
        const TRect R = grid->CellRect(ACol, ARow);
        return DX < 0 ? Centre(R) : TPoint{R.Left + DX, R.Top + (DY < 0 ? R.Height() / 2 : DY)};
    }
    // The configurator's tree grid: no goEditing, OnCanEditCell granting check-box and
    // button cells (column 1 and 2) when Grant is on.
    void LikeTheConfigurator(bool Grant) {
        Options({}, {goEditing});
        // Grant is captured by value, since the handler stays on the grid after this method has
        // returned.
        grid->OnCanEditCell = [Grant](TObject*, int, int ACol, bool& CanEdit) {
            CanEdit = Grant && (ACol == 1 || ACol == 2);
        };
    }
    bool Pressed(int ACol, int ARow) { return grid->GetCellGraphic(ACol, ARow)->CellBoolean(); }
};

TEST_F(GridInput, SpaceAndEnterOperateCheckBoxesAndButtonsAsFarAsEditingIsGranted) {
    // Checks and Buttons are the numbers of events expected from one key press. Space operates
    // both kinds of control, Enter the button but not the check box, and neither works when
    // OnCanEditCell refuses.
    struct Case {
        int Col;
        Word Key;
        bool Grant;
        int Checks, Buttons;
    } Cases[] = {
        {1, VK_SPACE, true, 1, 0},  {1, VK_SPACE, false, 0, 0}, {2, VK_RETURN, true, 0, 1},
        {2, VK_SPACE, true, 0, 1},  {2, VK_RETURN, false, 0, 0}, {1, VK_RETURN, true, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "column " << C.Col << " key " << C.Key << " grant " << C.Grant);
        // Both controls are created afresh, the box unchecked, and removed again in each pass, so
        // a box ticked in the first case does not reach the next.
        grid->AddCheckBox(1, 2, false, false);
        grid->AddButton(2, 2, 40, 16, "Write", haCenter, vaCenter);
        LikeTheConfigurator(C.Grant);
        std::vector<std::tuple<int, int, bool>> Checks;
        std::vector<std::pair<int, int>> Buttons;
        grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) { Checks.emplace_back(ACol, ARow, State); };
        grid->OnButtonClick = [&](TObject*, int ACol, int ARow) { Buttons.emplace_back(ACol, ARow); };
        grid->MoveColRow(C.Col, 2, true, true);
        Key(C.Key);
        ASSERT_EQ(int(Checks.size()), C.Checks);
        ASSERT_EQ(int(Buttons.size()), C.Buttons);
        bool State = false;
        grid->GetCheckBoxState(1, 2, State);
        EXPECT_EQ(State, C.Checks == 1);
        if (C.Checks) {
            EXPECT_EQ(Checks[0], std::make_tuple(1, 2, true));
        }
        if (C.Buttons) {
            EXPECT_EQ(Buttons[0], std::make_pair(2, 2));
        }
        grid->RemoveCheckBox(1, 2);
        grid->RemoveButton(2, 2);
    }
}

TEST_F(GridInput, AButtonClicksOnlyWhenReleasedOnItselfAndIsAlwaysUnpressed) {
    LikeTheConfigurator(true);
    grid->AddButton(2, 2, 40, 16, "Write", haCenter, vaCenter);
    int Clicks = 0;
    grid->OnButtonClick = [&](TObject*, int ACol, int ARow) {
        EXPECT_EQ(ACol, 2);
        EXPECT_EQ(ARow, 2);
        ++Clicks;
    };
    grid->Repaint();  // the painter places the button
    app.RunUntilIdle();
    const TPoint On = Centre(grid->ButtonRect(2, 2));
    // Press and release are sent apart, because the pressed look exists only between them. A
    // release over another cell drops the click but still lets the button up.
    for (bool DragOff : {false, true}) {
        SCOPED_TRACE(DragOff ? "dragged off" : "released on it");
        Clicks = 0;
        app.Advance(1000);
        app.MouseDown(grid->Handle(), On);
        app.RunUntilIdle();
        EXPECT_TRUE(Pressed(2, 2));
        const TPoint Up = DragOff ? At(3, 4) : On;
        if (DragOff) app.MouseMove(grid->Handle(), Up);
        app.MouseUp(grid->Handle(), Up);
        app.RunUntilIdle();
        EXPECT_EQ(Clicks, DragOff ? 0 : 1);
        EXPECT_FALSE(Pressed(2, 2));
    }
}

TEST_F(GridInput, ANodeGlyphPressContractsTheNodeAsTheEventsAllow) {
    // Allow is the answer given to OnBeforeContractNode, MoveRow the setting that lets the cursor
    // follow the click, and OnGlyph picks the point pressed. Contracted and Row are what is
    // expected afterwards.
    struct Case {
        bool Allow, MoveRow, OnGlyph;
        bool Contracted;
        int Row;
    } Cases[] = {
        {true, false, true, true, 1},
        {true, true, true, true, 3},
        {false, false, true, false, 1},
        {true, false, false, false, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "allow " << C.Allow << " move " << C.MoveRow << " glyph " << C.OnGlyph);
        // The node at row 3 spans 2 rows, so contracting it hides row 4 and the count drops from 6
        // to 5.
        grid->AddNode(3, 2);
        grid->SetColWidths(0, 60);
        // The cursor starts at column 2, row 1. With MoveRow it goes to row 3, but the column
        // stays 2 in all cases.
        grid->MoveColRow(2, 1, true, true);
        grid->MouseActions()->SetMoveRowOnNodeClick(C.MoveRow);
        std::vector<String> Events;
        grid->OnBeforeContractNode = [&](TObject*, int ARow, int Real, bool& Allow) {
            Events.push_back("before " + IntToStr(ARow) + " " + IntToStr(Real));
            Allow = C.Allow;
        };
        grid->OnContractNode = [&](TObject*, int ARow, int Real) {
            EXPECT_TRUE(grid->GetNodeState(ARow));  // already contracted
            Events.push_back("contract " + IntToStr(ARow) + " " + IntToStr(Real));
        };
        const int Indent = grid->CellNode()->NodeIndent();
        // Half the indent hits the glyph; 4 pixels past the indent is still in the fixed cell but
        // beside the glyph.
        Click(At(0, 3, C.OnGlyph ? Indent / 2 : Indent + 4));
        EXPECT_EQ(grid->GetNodeState(3), C.Contracted);
        EXPECT_EQ(grid->RowCount(), C.Contracted ? 5 : 6);
        EXPECT_EQ(grid->Row(), C.Row);
        EXPECT_EQ(grid->Col(), 2);
        std::vector<String> Want;
        // A press on the glyph asks first, even when the answer is no. The second event follows
        // only if the node was really contracted. Both row numbers are 3, as no row above is
        // hidden.
        if (C.OnGlyph) Want.push_back("before 3 3");
        if (C.Contracted) Want.push_back("contract 3 3");
        EXPECT_EQ(Events, Want);
        grid->SetNodeState(3, false);
        grid->RemoveNode(3);
    }
}

TEST_F(GridInput, DeleteInsertAndDownKeysManageRows) {
    grid->Navigation()->SetAllowDeleteRow(true);
    // The order matters: the pass with FixedRowAlways comes last and leaves the header-only grid
    // that the insert part starts from.
    for (bool Always : {false, true}) {
        SCOPED_TRACE(Always ? "FixedRowAlways" : "plain");
        grid->SetFixedRowAlways(Always);
        // One header and one normal row. Deleting the last normal row removes it only with
        // FixedRowAlways; otherwise the row stays and its text is cleared.
        grid->SetRowCount(2);
        grid->SetCells(1, 1, "x");
        grid->MoveColRow(1, 1, true, true);
        Key(VK_DELETE);
        EXPECT_EQ(grid->RowCount(), Always ? 1 : 2);
        if (!Always) {
            EXPECT_EQ(grid->Cells(1, 1), "");
        }
    }

    // A header-only grid: Insert after puts the new row at the cursor and the cursor on it.
    grid->Navigation()->SetAllowInsertRow(true);
    grid->Navigation()->SetInsertPosition(pInsertAfter);
    std::vector<int> Inserted;
    grid->OnAutoInsertRow = [&](TObject*, int ARow) { Inserted.push_back(ARow); };
    ASSERT_EQ(grid->RowCount(), 1);
    // Read before the key, since the event reports the row the cursor was on, while the cursor
    // itself ends on the new row 1.
    const int Current = grid->Row();
    Key(VK_INSERT);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(Inserted, std::vector<int>{Current});
    EXPECT_EQ(grid->Cells(1, 0), "r0c1");

    grid->SetFixedRowAlways(false);
    grid->SetRowCount(4);
    grid->Navigation()->SetAppendOnArrowDown(true);
    std::vector<int> Added;
    grid->OnAutoAddRow = [&](TObject*, int ARow) { Added.push_back(ARow); };
    // With 4 rows the cursor stands on the last one, so Down appends row 4 and steps onto it. The
    // event reports 3, the row the cursor came from.
    grid->MoveColRow(1, 3, true, true);
    Key(VK_DOWN);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(Added, std::vector<int>{3});
    grid->OnCanAddRow = [](TObject*, bool& CanAdd) { CanAdd = false; };
    Key(VK_DOWN);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(Added.size(), 1u);
}

TEST_F(GridInput, TabAtTheLastCellWrapsAndHandsTheFocusOnUnlessOnKeyDownTakesIt) {
    Options({goTabs});
    grid->Navigation()->SetTabToNextAtEnd(true);
    auto* Next = new TEdit(form);
    Next->SetParent(form);
    Next->SetBounds(0, 265, 100, 20);
    app.Focus(grid);
    // The last cell of 5 columns and 6 rows. The cursor wraps to the first normal cell, column 1,
    // row 1, past the fixed row and column.
    grid->MoveColRow(4, 5, true, true);
    Key(VK_TAB);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(Next->Focused());  // the Tab posted to the form moved the focus on

    app.Focus(grid);
    grid->MoveColRow(2, 2, true, true);
    grid->OnKeyDown = [](TObject*, Word& K, TShiftState) {
        if (K == VK_TAB) K = 0;
    };
    Key(VK_TAB);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridInput, TheKeypadDecimalKeyTypesTheLocaleSeparator) {
    TSavedFormatSettings Saved;
    DecimalSeparator = ',';
    Options({goEditing});
    grid->SetExcelStyleDecimalSeparator(true);
    // The keypad key types the comma set above; the main keyboard's period key keeps typing a
    // period.
    for (auto [K, Want] : {std::pair<Word, const char*>{VK_DECIMAL, ","}, {VK_OEM_PERIOD, "."}}) {
        SCOPED_TRACE(Want);
        grid->MoveColRow(1, 1, true, true);
        Key(K);
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        EXPECT_EQ(grid->InplaceEditor()->Text(), Want);
        Key(VK_ESCAPE);
    }
}

TEST_F(GridInput, HeaderBorderDoubleClickAutoSizesTheColumnToItsLeft) {
    Options({goColSizing});
    grid->SetCells(2, 3, "a rather long text for the column");
    for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 40);
    // Left border of column 3: column 2 sizes to its text. Left border of column 1:
    // the fixed column stays.
    app.DoubleClick(grid->Handle(), At(3, 0, 2));
    app.RunUntilIdle();
    EXPECT_GT(grid->ColWidths(2), 100);
    EXPECT_EQ(grid->ColWidths(3), 40);
    app.DoubleClick(grid->Handle(), At(1, 0, 2));
    app.RunUntilIdle();
    EXPECT_EQ(grid->ColWidths(0), 40);

    // A sizing drag released beyond the client area changes nothing.
    const int Border = grid->CellRect(1, 0).Right;
    app.Drag(grid->Handle(), {Border, 5}, {grid->ClientWidth() + 10, 5});
    app.RunUntilIdle();
    EXPECT_EQ(grid->ColWidths(1), 40);
}

TEST_F(GridInput, DisjunctCellsArePickedByClickCtrlClickAndDrag) {
    grid->MouseActions()->SetDisjunctCellSelect(true);
    Options({goRangeSelect});
    Click(At(1, 1));
    Click(At(3, 4));
    EXPECT_TRUE(grid->GetSelectedCells(3, 4));
    EXPECT_FALSE(grid->GetSelectedCells(1, 1));
    // Ctrl stays down for two clicks on the same cell: the first adds it to the selection, the
    // second takes it out. It has to be up again before the plain drag below.
    app.KeyDown(VK_CONTROL);
    Click(At(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(3, 4));
    Click(At(2, 2));
    EXPECT_FALSE(grid->GetSelectedCells(2, 2));
    app.KeyUp(VK_CONTROL);

    // Columns 1 to 2 by rows 1 to 3 make 2 * 3 = 6 cells, and the earlier selection is gone.
    app.Drag(grid->Handle(), At(1, 1), At(2, 3));
    app.RunUntilIdle();
    EXPECT_EQ(grid->GetSelectedCellsCount(), 6);
    // The set drops duplicates, so 6 entries prove that no cell is listed twice.
    std::set<std::pair<int, int>> Cells;
    for (int i = 0; i < 6; ++i) Cells.insert({grid->GetSelectedCell(i).X, grid->GetSelectedCell(i).Y});
    EXPECT_EQ(Cells.size(), 6u);
    EXPECT_FALSE(grid->MouseRangeSelecting());
}

TEST_F(GridInput, ALeftClickOnAFixedRowOpensTheFixedCellEditorWhenGranted) {
    grid->MouseActions()->SetFixedRowsEdit(fceLeftClick);
    struct Case {
        int Handler;  // 0 none, 1 answers False, 2 answers True
        bool Opens;
    } Cases[] = {{0, true}, {1, false}, {2, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Handler);
        // Cleared first, so that case 0 runs without a handler and shows that the editor opens by
        // default.
        grid->OnCanEditCell = nullptr;
        if (C.Handler) grid->OnCanEditCell = [&](TObject*, int, int, bool& E) { E = C.Handler == 2; };
        Click(At(2, 0));
        EXPECT_EQ(grid->FixedCellEdit()->Visible(), C.Opens);
        if (C.Opens) {
            EXPECT_EQ(grid->FixedCellEdit()->Text(), "r0c2");
        }
        grid->FixedCellEdit()->SetVisible(false);
        app.Focus(grid);
    }
}

TEST_F(GridInput, ARadioPressSelectsTheItemUnderItAndNothingOnABoundary) {
    Options({goEditing});
    TStringList Items;
    Items.Add("One");
    Items.Add("Two");
    grid->SetColWidths(2, 160);
    grid->AddRadio(2, 2, 1, 1, &Items);
    // Loads the cell's own font into the canvas, so that the width measured next is the one the
    // grid works with.
    grid->GetCellColor(2, 2, TGridDrawState{}, grid->Canvas()->Brush(), grid->Canvas()->Font());
    const int Boundary = grid->Canvas()->TextWidth("One") + 16;
    // The group starts with item 1 chosen. A click exactly on the boundary leaves it so, one pixel
    // less chooses item 0, and three pixels more choose item 1.
    struct Case {
        int X, Index;
    } Cases[] = {{Boundary, 1}, {1, 0}, {Boundary - 1, 0}, {Boundary + 3, 1}};
    int Fired = 0;
    grid->OnRadioClick = [&](TObject*, int, int, int) { ++Fired; };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.X);
        Click(At(2, 2, C.X));
        int Index = -1;
        grid->GetRadioIdx(2, 2, Index);
        EXPECT_EQ(Index, C.Index);
    }
    // Four clicks, three events: the one on the boundary fires nothing, while the third fires
    // although item 0 was already chosen.
    EXPECT_EQ(Fired, 3);
}

TEST_F(GridInput, AMarkupCheckControlFlipsAndReportsTheClick) {
    grid->SetColWidths(2, 120);
    grid->SetCells(2, 2, "<CONTROL TYPE=\"CHECK\" WIDTH=\"16\" ID=\"c\" VALUE=\"TRUE\"> <B>on</B>");
    std::vector<String> Clicks;
    grid->OnControlClick = [&](TObject*, int ARow, int ACol, String ID, String Type, String Value) {
        Clicks.push_back(IntToStr(ACol) + IntToStr(ARow) + ID + Type + Value);
    };
    // The control starts as TRUE, so the first click writes FALSE into the cell's markup and the
    // second TRUE again. The event already carries the new value.
    for (const char* Value : {"FALSE", "TRUE"}) {
        Click(At(2, 2, 8, 8));
        EXPECT_NE(grid->Cells(2, 2).find(String("VALUE=\"") + Value + "\""), String::npos) << grid->Cells(2, 2);
    }
    EXPECT_EQ(Clicks, (std::vector<String>{"22cCHECKFALSE", "22cCHECKTRUE"}));
    EXPECT_TRUE(ShellRequests().empty());
}

TEST_F(GridInput, AnchorsOpenOnlyWebAddressesAndCellNamesMoveTheCursor) {
    grid->SetColWidths(2, 200);
    int AnchorEvents = 0;
    grid->OnAnchorClick = [&](TObject*, int, int, String, bool& AutoHandle) {
        ++AnchorEvents;
        EXPECT_TRUE(AutoHandle);
    };
    // The web address is handed on unchanged; the file address and the bare path are not. The cell
    // name is dealt with inside the grid: R2C3 puts the cursor at row 2, column 3.
    struct Case {
        const char* Anchor;
        const char* Opened;  // null: nothing handed to the opener
    } Cases[] = {{"https://example.org", "https://example.org"}, {"file:///bin/sh", nullptr},
                 {"/usr/bin/xterm", nullptr}, {"cell://R2C3", nullptr}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Anchor);
        ClearShellRequests();
        grid->SetCells(2, 4, String("<A HREF=\"") + C.Anchor + "\">go there</A>");
        grid->MoveColRow(1, 1, true, true);
        Click(At(2, 4, 10));
        const auto Requests = ShellRequests();
        ASSERT_EQ(Requests.size(), C.Opened ? 1u : 0u);
        if (C.Opened) {
            EXPECT_EQ(Requests[0].Argument, C.Opened);
        }
    }
    EXPECT_EQ(AnchorEvents, 4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridInput, APressOnTheSelectionArmsADragAndAStillReleaseSelectsTheCell) {
    grid->DragDropSettings()->SetOleDropSource(true);
    Options({goRangeSelect}, {goEditing});
    // A release after a move of 3 pixels is treated like one without a move: the drag is dropped
    // and the cell under the pointer becomes the selection.
    for (int Move : {0, 3}) {
        SCOPED_TRACE(Move);
        grid->SetSelection(TGridRect{1, 1, 3, 3});
        const TPoint P = At(2, 2);
        app.Advance(1000);
        app.MouseDown(grid->Handle(), P);
        app.RunUntilIdle();
        EXPECT_TRUE(grid->OleDragArmed());
        // The press must leave the block of 3 by 3 cells alone, since it might be the start of a
        // drag; it is reduced to the one cell on release.
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 3}));
        if (Move) app.MouseMove(grid->Handle(), {P.X + Move, P.Y + Move});
        app.MouseUp(grid->Handle(), {P.X + Move, P.Y + Move});
        app.RunUntilIdle();
        EXPECT_FALSE(grid->OleDragArmed());
        EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 2, 2}));
    }
}

TEST_F(GridInput, ArrowHomeEndAndPageKeysMoveAsNavigationSays) {
    grid->SetRowCount(40);
    // Column 3 reports itself fixed in every row: Right jumps over it, and stays put in
    // front of it when nothing normal lies beyond.
    grid->OnIsFixedCell = [](TObject*, int, int ACol, bool& IsFixed) { IsFixed = ACol == 3; };
    struct Case {
        THomeEndAction HomeEnd;
        int Col, Row;
        Word Key;
        int WantCol, WantRow;
    } Cases[] = {
        {heFirstLastColumn, 2, 5, VK_RIGHT, 4, 5}, {heFirstLastColumn, 4, 5, VK_LEFT, 2, 5},
        {heFirstLastColumn, 2, 5, VK_DOWN, 2, 6},  {heFirstLastColumn, 2, 5, VK_END, 4, 5},
        {heFirstLastColumn, 2, 5, VK_HOME, 1, 5},  {heFirstLastRow, 2, 5, VK_END, 2, 39},
        {heFirstLastRow, 2, 5, VK_HOME, 2, 1},     {heFirstLastColumn, 2, 1, VK_NEXT, 2, 1 + 0},
    };
    // Copied rather than referenced, because WantRow is rewritten for Page Down.
    for (Case C : Cases) {
        SCOPED_TRACE(testing::Message() << "key " << C.Key << " from " << C.Col << "," << C.Row);
        grid->Navigation()->SetHomeEndKey(C.HomeEnd);
        grid->MoveColRow(C.Col, C.Row, true, true);
        // A page is as many rows as are visible, which depends on the window's size, so the
        // table's value is replaced here once the cursor is in place.
        if (C.Key == VK_NEXT) C.WantRow = C.Row + grid->VisibleRowCount();
        Key(C.Key);
        EXPECT_EQ(grid->Col(), C.WantCol);
        EXPECT_EQ(grid->Row(), C.WantRow);
    }
    grid->SetColCount(4);  // nothing normal right of the fixed column 3
    grid->MoveColRow(2, 5, true, true);
    Key(VK_RIGHT);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridInput, DirectEditOpensTheEditorWithOneClickAndEveryClickIsReported) {
    // The configurator's grid: value cells in column 2 editable, check boxes in column 1.
    grid->MouseActions()->SetDirectEdit(true);
    Options({goEditing, goRangeSelect});
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol == 1 || ACol == 2; };
    grid->AddCheckBox(1, 3, false, false);
    std::vector<std::pair<int, int>> Clicked;
    grid->OnClickCell = [&](TObject*, int ARow, int ACol) { Clicked.emplace_back(ACol, ARow); };
    std::vector<bool> Checks;
    grid->OnCheckBoxClick = [&](TObject*, int, int, bool State) { Checks.push_back(State); };

    Click(At(2, 2));
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "r2c2");
    // Column 4 is refused by OnCanEditCell. The click closes the editor, whose object remains.
    Click(At(4, 4));
    EXPECT_FALSE(grid->InplaceEditor()->Visible());  // not editable there
    // The cell is editable too, yet the press ticks the check box and opens no editor.
    Click(At(1, 3));
    EXPECT_EQ(Checks, std::vector<bool>{true});
    EXPECT_FALSE(grid->InplaceEditor()->Visible());
    // The press on the check box is reported by OnCheckBoxClick and does not appear in this list.
    EXPECT_EQ(Clicked, (std::vector<std::pair<int, int>>{{2, 2}, {4, 4}}));
}

}  // namespace
