// Editing details that lean on the mouse and the grid's layout: the click an advance
// simulates on a check box, cells that count as fixed, change notifiers, the caret placed
// by a click in the plain editor and in the combo, and the date picker's flat frame.
#include "grid/editors/VerAvurGridEditors.h"
#include "platform/gfx/Colors.h"
#include "tests/grid/editors/GridEditFixture.h"

namespace {

struct CountingNotifier : TGridChangeNotifier {
    using TGridChangeNotifier::TGridChangeNotifier;
    std::vector<TRect> Told;
    void CellsChanged(TRect R) override { Told.push_back(R); }
};

}  // namespace

using GridEditingDetails = GridEditFixture;

TEST_F(GridEditingDetails, EnterOntoACheckBoxCellPressesAndReleasesAtItsCorner) {
    // The landing settles the cursor through the grid's own press and release steps; the
    // check box itself is operated by a real click or Space only.
    Editing(false);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol == 1 || ACol == 2; };
    grid->AddCheckBox(2, 2, false, false);
    app.Click(grid, Centre(grid->CellRect(1, 2)));
    app.RunUntilIdle();
    std::vector<TPoint> Downs, Ups;
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { Downs.push_back({X, Y}); };
    grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { Ups.push_back({X, Y}); };
    Key(VK_F2);
    ASSERT_TRUE(PlainShown());
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    const TRect R = grid->CellRect(2, 2);
    EXPECT_EQ(Downs, std::vector<TPoint>{TPoint(R.Left + 2, R.Top + 2)});
    EXPECT_EQ(Ups, std::vector<TPoint>{TPoint(R.Left + 2, R.Top + 2)});
    EXPECT_FALSE(PlainShown());
    EXPECT_FALSE(grid->EditActive());
}

TEST_F(GridEditingDetails, FooterRowsAndFixedRightColumnsAreFixedAndNotSelectable) {
    struct Case { int footers, rightCols, col, row; bool fixed; };
    const Case cases[] = {
        {0, 0, 3, 4, false},
        {1, 0, 2, 4, true},   // the footer row
        {1, 0, 2, 3, false},
        {0, 1, 3, 1, true},   // the fixed right column
        {0, 1, 2, 1, false},
    };
    for (const Case& c : cases) {
        grid->SetFixedFooters(c.footers);
        grid->SetFixedRightCols(c.rightCols);
        EXPECT_EQ(grid->IsFixed(c.col, c.row), c.fixed) << c.footers << c.rightCols << " " << c.col << "," << c.row;
        grid->MoveColRow(1, 1, true, true);
        grid->MoveColRow(c.col, c.row, true, true);
        EXPECT_EQ(grid->Col() == c.col && grid->Row() == c.row, !c.fixed) << c.col << "," << c.row;
    }
}

TEST_F(GridEditingDetails, RegisteredNotifiersHearOfChangedCellsUntilTheyLeave) {
    auto* N = new CountingNotifier(nullptr);
    grid->RegisterNotifier(N);
    grid->RegisterNotifier(N);  // once only
    Editing(true);
    Open(2, 3);
    ASSERT_TRUE(PlainShown());
    Plain()->SetText("x");
    Key(VK_RETURN);
    ASSERT_EQ(grid->Cells(2, 3), "x");
    ASSERT_EQ(N->Told.size(), 1u);
    EXPECT_EQ(N->Told[0], (TRect{2, 3, 2, 3}));

    grid->UnRegisterNotifier(N);
    grid->InsertRows(1, 1);
    EXPECT_EQ(N->Told.size(), 1u);

    grid->RegisterNotifier(N);
    delete N;  // a freed notifier leaves the list
    grid->InsertRows(1, 1);
    EXPECT_EQ(grid->RowCount(), 7);
}

TEST_F(GridEditingDetails, ACaretPositioningClickPutsTheCaretUnderTheMouse) {
    Editing(true);
    grid->MouseActions()->SetDirectEdit(true);
    for (bool Positioning : {false, true}) {
        // A row each, so that the second click is no double click on the first.
        const int Row = Positioning ? 3 : 2;
        grid->SetCells(2, Row, "abcdefgh");
        const TRect R = grid->CellRect(2, Row);
        grid->MouseActions()->SetCaretPositioning(Positioning);
        grid->MoveColRow(1, 1, true, true);
        app.Advance(1000);
        app.Click(grid, TPoint{R.Left + 4, R.Top + R.Height() / 2});
        app.RunUntilIdle();
        ASSERT_TRUE(PlainShown()) << Positioning;
        EXPECT_EQ(Plain()->SelStart(), 0) << Positioning;
        EXPECT_EQ(Plain()->SelLength(), Positioning ? 0 : 8) << Positioning;  // else all selected
        EXPECT_FALSE(grid->CaretClickPending());
        Key(VK_ESCAPE);
    }
}

TEST_F(GridEditingDetails, ACaretPositioningClickPutsTheComboCaretUnderTheMouse) {
    Editing(true);
    editor = edComboEdit;
    grid->MouseActions()->SetDirectEdit(true);
    grid->SetColWidths(2, 160);
    TGridCombo* Combo = Editors()->Combo();
    for (bool Positioning : {false, true}) {
        const int Row = Positioning ? 3 : 2;
        grid->SetCells(2, Row, "abcdefgh");
        const TRect R = grid->CellRect(2, Row);
        grid->MouseActions()->SetCaretPositioning(Positioning);
        grid->MoveColRow(1, 1, true, true);
        app.Advance(1000);
        // Right of the fourth character of the combo's edit.
        const int X = R.Left + 4 + grid->Canvas()->TextWidth("abcd");
        app.Click(grid, TPoint{X, R.Top + R.Height() / 2});
        app.RunUntilIdle();
        ASSERT_TRUE(Combo->Visible()) << Positioning;
        ASSERT_TRUE(Combo->Focused()) << Positioning;
        if (Positioning) {
            EXPECT_GE(Combo->SelStart(), 3);
            EXPECT_LE(Combo->SelStart(), 5);
            EXPECT_EQ(Combo->SelLength(), 0);
        } else {
            EXPECT_EQ(Combo->SelLength(), 8);  // all selected
        }
        EXPECT_FALSE(grid->CaretClickPending());
        Key(VK_ESCAPE);
    }
}

TEST_F(GridEditingDetails, TheDatePickerPaintsItsBorderInTheWindowColour) {
    Editing(true);
    grid->SetColor(clYellow);
    editor = edDateEdit;
    grid->SetCells(2, 2, "01.02.2024");
    Open(2, 2);
    TGridDatePicker* Picker = Editors()->DatePicker();
    ASSERT_TRUE(Picker->Visible());
    app.RunUntilIdle();
    const TRect B = Picker->BoundsRect();
    const std::uint32_t Window = ColorRefToPixel(ColorToRGB(clWindow));
    for (TPoint P : {TPoint{B.Left, B.Top}, TPoint{B.Left + 1, B.Top + 1}, TPoint{B.Right - 2, B.Bottom - 2}})
        EXPECT_EQ(app.Pixel(grid->Handle(), P.X, P.Y), Window) << P.X << "," << P.Y;
}
