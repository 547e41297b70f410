/*
 * Tests the grid as an object: its starting values, what the end of loading changes, fixed rows,
 * the events behind cell queries, colours, column order, the fixed-cell editor and stored texts.
 * Most tests build a form and grid through GridOnForm, which applies settings while the form is
 * still loading. The queries run as one parameterised test over a table of hooks, questions and
 * expected answers. The tests of the resize hook build their forms by hand, because the form's own
 * handler has to be in place before a grid hooks itself onto it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "grid/VerAvur.h"
#include "grid/VerAvurUnit.h"
#include "grid/VerObjArrowWindow.h"
#include "grid/VerObjTransEdit.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// A form built in code as the program builds its windows: components inside the
// loading bracket, Loaded at its end.
struct GridOnForm {
    // The order matters: Configure runs inside the loading bracket, so what it sets is seen when
    // EndLoading finishes the grid, and the parent is assigned after that. The form comes from
    // App, which therefore has to outlive this object.
    explicit GridOnForm(HeadlessApp& App, std::function<void(TRedIzevozUvuv*)> Configure = nullptr) {
        Form = App.CreateForm<TForm>();
        Form->SetBounds(0, 0, 400, 300);
        Form->BeginLoading();
        Grid = new TRedIzevozUvuv(Form);
        Grid->SetName("Grid");
        if (Configure) Configure(Grid);
        Form->EndLoading();
        Grid->SetParent(Form);
    }
    TForm* Form;
    TRedIzevozUvuv* Grid;
};

}  // namespace

TEST(GridObject, ANewGridHasTheDocumentedDefaults) {
    HeadlessApp App;
    // LinkCursor is a global, so it is reset first; the -21 found later then shows that loading
    // set it.
    LinkCursor = crDefault;
    // The option is set during loading on purpose: at the end of loading it is taken out of
    // Options and turned into Navigation's AlwaysEdit, which is checked below.
    GridOnForm F(App, [](TRedIzevozUvuv* G) { G->SetOptions(G->Options() + TGridOptions{goAlwaysShowEditor}); });
    TRedIzevozUvuv* G = F.Grid;

    EXPECT_EQ(G->RowCount(), 5);
    EXPECT_EQ(G->ColCount(), 5);
    EXPECT_EQ(G->FixedRows(), 1);
    EXPECT_EQ(G->FixedCols(), 1);
    EXPECT_EQ(G->DefaultRowHeight(), 21);
    EXPECT_EQ(G->FixedRowHeight(), 21);
    EXPECT_EQ(G->Look(), glXP);
    EXPECT_EQ(G->ScrollBars(), ssBoth);
    EXPECT_TRUE(G->WordWrap());
    EXPECT_TRUE(G->EnableHTML());
    EXPECT_EQ(G->FloatFormat(), "%.2f");
    EXPECT_EQ(G->SelectionColor(), TColor(0xEACAB6));
    EXPECT_EQ(G->SelectionTextColor(), clBlack);
    EXPECT_EQ(G->ActiveCellColor(), TColor(0x808080));
    EXPECT_EQ(G->HintColor(), TColor(0x80000018));
    EXPECT_EQ(G->GridLineWidth(), 1);
    EXPECT_EQ(G->GridLineColor(), TColor(0xC0C0C0));
    EXPECT_TRUE(G->EnhRowColMove());
    EXPECT_EQ(G->CheckTrueText(), "Y");
    EXPECT_EQ(G->CheckFalseText(), "N");
    EXPECT_EQ(G->FixedFont()->Name(), "Tahoma");
    EXPECT_TRUE(G->FixedFont()->Style().contains(fsBold));
    EXPECT_EQ(G->ScrollWidth(), 17);
    EXPECT_EQ(G->WheelScrollLines(), 3);
    EXPECT_FALSE(G->IsWinXP());     // no visual styles on this system

    // What Loaded did.
    EXPECT_EQ(LinkCursor, -21);
    EXPECT_TRUE(G->Navigation()->AlwaysEdit());
    EXPECT_FALSE(G->Options().contains(goAlwaysShowEditor));
    EXPECT_EQ(G->KeptFixedRows(), 1);

    // Its windows exist, hidden, from construction on.
    for (int Dir = 0; Dir < 4; ++Dir) {
        ASSERT_NE(G->ArrowWindow(Dir), nullptr);
        EXPECT_EQ(G->ArrowWindow(Dir)->Dir(), Dir);
        EXPECT_FALSE(G->ArrowWindow(Dir)->Visible());
    }
    EXPECT_FALSE(G->FixedCellEdit()->Visible());
    EXPECT_TRUE(DatePickerAvailable());
}

TEST(GridObject, VersionIsFixed) {
    HeadlessApp App;
    GridOnForm F(App);
    F.Grid->SetVersion("1.0");
    EXPECT_EQ(F.Grid->Version(), "1.4.2.0");
    // One byte per part, highest first: 01, 04, 02, 00 for 1.4.2.0.
    EXPECT_EQ(F.Grid->GetVersionNr(), 0x01040200);
    EXPECT_EQ(F.Grid->GetVersionString(), "1.4.2.0 Jan, 2006");
}

TEST(GridObject, FixedRowsAndColumnsSurviveAnEmptiedGridOnlyWhenAskedTo) {
    HeadlessApp App;
    GridOnForm F(App, [](TRedIzevozUvuv* G) { G->SetFixedRowAlways(true); });
    TRedIzevozUvuv* G = F.Grid;

    G->SetRowCount(1);
    // The call is qualified to reach the base grid's count, which drops to 0 when a single row is
    // left. GetFixedRowsEx still reports 1, and the cell in row 0 still counts as fixed.
    EXPECT_EQ(G->TBaseGrid::FixedRows(), 0);
    EXPECT_EQ(G->GetFixedRowsEx(), 1);
    bool Fixed = false;
    G->GetCellFixed(1, 0, Fixed);
    EXPECT_TRUE(Fixed);
    G->SetRowCount(5);
    EXPECT_EQ(G->TBaseGrid::FixedRows(), 1);

    // Without the setting the fixed row is lost at one row and stays lost when rows return.
    G->SetFixedRowAlways(false);
    G->SetRowCount(1);
    G->SetRowCount(5);
    EXPECT_EQ(G->TBaseGrid::FixedRows(), 0);

    // Starting from no fixed column, the setting has produced one by the time the column count is
    // changed.
    G->SetFixedCols(0);
    G->SetFixedColAlways(true);
    G->SetColCount(3);
    EXPECT_EQ(G->TBaseGrid::FixedCols(), 1);
}

TEST(GridObject, IntegralHeightSnapsToWholeRows) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    G->SetColCount(2);
    G->SetBounds(0, 0, 300, 150);   // wide enough for every column: no horizontal bar
    G->SetIntegralHeight(true);
    // 98 pixels hold 4 whole rows of 21, which is 84, and the remaining 4 pixels of the expected
    // 88 are the borders.
    G->SetHeight(100);
    EXPECT_EQ(G->Height(), 88);     // (100 - 2) down to whole rows of 21, plus both borders
    G->BeginUpdate();
    G->SetHeight(100);              // not while updates are locked
    EXPECT_EQ(G->Height(), 100);
    G->EndUpdate();
}

namespace {

// Which event a query fired, with its arguments in the event's own order.
struct Fired {
    String Event;
    // -1 in both means that no handler ran, which FixedRowNotAsked and CheckTrueUnhandled expect.
    int First = -1, Second = -1;
};

// The question is put for column 2, row 3, two different numbers, so that swapped arguments show:
// 3, 2 means the event passes the row first, 2, 3 the column first.
struct QueryCase {
    // Used as the test's name suffix, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    std::function<void(TRedIzevozUvuv*, Fired&)> Hook;   // installs the handler
    std::function<String(TRedIzevozUvuv*)> Ask;           // asks (column 2, row 3), answers the result
    int First, Second;                                    // expected argument order
    String Result;
};

String AsText(bool V) { return V ? "True" : "False"; }

}  // namespace

class GridQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(GridQueries, FireTheirEventInItsOrderAndUseTheAnswer) {
    HeadlessApp App;
    GridOnForm F(App);
    const QueryCase& C = GetParam();
    Fired Got;
    C.Hook(F.Grid, Got);
    EXPECT_EQ(C.Ask(F.Grid), C.Result);
    EXPECT_EQ(Got.First, C.First);
    EXPECT_EQ(Got.Second, C.Second);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, GridQueries,
    ::testing::Values(
        QueryCase{"Hint",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnGridHint = [&F](TObject*, int R, int C, String& H) { F = {"", R, C}; H = "tip"; };
                  },
                  [](TRedIzevozUvuv* G) { String H; G->GetCellHint(2, 3, H); return H; }, 3, 2, "tip"},
        QueryCase{"Border",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnGetCellBorder = [&F](TObject*, int R, int C, TPen*, TCellBorders& B) {
                          F = {"", R, C};
                          B.include(cbLeft);
                      };
                  },
                  [](TRedIzevozUvuv* G) { TPen P; TCellBorders B; G->GetCellBorder(2, 3, &P, B); return AsText(B.contains(cbLeft)); },
                  3, 2, "True"},
        QueryCase{"Align",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnGetAlignment = [&F](TObject*, int R, int C, TAlignment& H, TVAlignment&) {
                          F = {"", R, C};
                          H = taCenter;
                      };
                  },
                  [](TRedIzevozUvuv* G) {
                      TAlignment H = taLeftJustify; TVAlignment V = vtaTop;
                      G->GetCellAlign(2, 3, H, V);
                      return AsText(H == taCenter);
                  },
                  3, 2, "True"},
        QueryCase{"Editor",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnGetEditorType = [&F](TObject*, int C, int R, TEditorType& E) { F = {"", C, R}; E = edSpinEdit; };
                  },
                  [](TRedIzevozUvuv* G) { TEditorType E = edNormal; G->GetCellEditor(2, 3, E); return AsText(E == edSpinEdit); },
                  2, 3, "True"},
        QueryCase{"Fixed",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnIsFixedCell = [&F](TObject*, int R, int C, bool& X) { F = {"", R, C}; X = true; };
                  },
                  [](TRedIzevozUvuv* G) { bool X = false; G->GetCellFixed(2, 3, X); return AsText(X); }, 3, 2, "True"},
        QueryCase{"FixedRowNotAsked",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      // Would answer false, but is not asked for row 0, which is a fixed row
                      // already: the result stays True and the arguments stay -1.
                      G->OnIsFixedCell = [&F](TObject*, int R, int C, bool& X) { F = {"", R, C}; X = false; };
                  },
                  [](TRedIzevozUvuv* G) { bool X = false; G->GetCellFixed(2, 0, X); return AsText(X); }, -1, -1, "True"},
        QueryCase{"CanEdit",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      // Inverting the value shows that it arrives as true; the question is passed
                      // in as true and comes back false.
                      G->OnCanEditCell = [&F](TObject*, int R, int C, bool& E) { F = {"", R, C}; E = !E; };
                  },
                  [](TRedIzevozUvuv* G) { bool E = true; G->GetCellReadOnly(2, 3, E); return AsText(E); }, 3, 2, "False"},
        QueryCase{"CanEditCoveredCellAsksTheBase",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      // Merges 3 columns and 2 rows from column 1, row 2, so column 2, row 3 is
                      // covered. The event is asked for the base cell, row 2, column 1. The
                      // handler leaves the flag alone and the covered cell still answers False.
                      G->MergeCells(1, 2, 3, 2);
                      G->OnCanEditCell = [&F](TObject*, int R, int C, bool&) { F = {"", R, C}; };
                  },
                  [](TRedIzevozUvuv* G) { bool E = true; G->GetCellReadOnly(2, 3, E); return AsText(E); }, 2, 1, "False"},
        QueryCase{"Password",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnIsPasswordCell = [&F](TObject*, int R, int C, bool& P) { F = {"", R, C}; P = true; };
                  },
                  [](TRedIzevozUvuv* G) { bool P = false; G->GetCellPassword(2, 3, P); return AsText(P); }, 3, 2, "True"},
        QueryCase{"Combo",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      G->OnHasComboBox = [&F](TObject*, int C, int R, bool& H) { F = {"", C, R}; H = true; };
                  },
                  [](TRedIzevozUvuv* G) { return AsText(G->HasCombo(2, 3)); }, 2, 3, "True"},
        QueryCase{"CheckTrue",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      // The value arrives as the grid's default Y, so appending es gives Yes.
                      G->OnGetCheckTrue = [&F](TObject*, int C, int R, String& V) { F = {"", C, R}; V += "es"; };
                  },
                  [](TRedIzevozUvuv* G) { return G->GetCheckTrue(2, 3); }, 2, 3, "Yes"},
        QueryCase{"CheckTrueUnhandled", [](TRedIzevozUvuv*, Fired&) {},
                  [](TRedIzevozUvuv* G) { return G->GetCheckTrue(2, 3) + G->GetCheckFalse(2, 3) + AsText(G->GetFilter(2)); },
                  -1, -1, "YNFalse"},
        QueryCase{"Format",
                  [](TRedIzevozUvuv* G, Fired& F) {
                      // The event has a column but no row, so the second argument is recorded as
                      // -1 by hand.
                      G->OnGetFormat = [&F](TObject*, int C, TSortStyle& S, String& P, String&) {
                          F = {"", C, -1};
                          S = ssNumeric;
                          P = "$";
                      };
                  },
                  [](TRedIzevozUvuv* G) {
                      TSortStyle S = ssAutomatic; String P, X;
                      G->GetColFormat(2, S, P, X);
                      return P + AsText(S == ssNumeric);
                  },
                  2, -1, "$True"}),
    [](const ::testing::TestParamInfo<QueryCase>& I) { return String(I.param.Name); });

TEST(GridObject, CellColourTakesTheActiveHeaderLookThenTheCellsOwnThenTheOwners) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    G->SetActiveCellShow(true);
    G->SetCol(2);
    G->SetRow(3);
    TBrush Brush;
    TFont Font;
    // The cursor is at column 2, row 3, so the header of column 2 takes ActiveCellColor and a bold
    // font.
    G->GetCellColor(2, 0, {}, &Brush, &Font);   // header of the current column
    EXPECT_EQ(Brush.Color(), TColor(0x808080));
    EXPECT_TRUE(Font.Style().contains(fsBold));

    G->GetCellProperties(1, 1)->SetFontColor(clRed);   // brush colour stays clNone
    TBrush Brush2;
    // Given a colour of its own first, so that a query which sets none leaves aqua behind.
    Brush2.SetColor(clAqua);
    int Asked = 0;
    G->OnGetCellColor = [&](TObject*, int R, int C, TGridDrawState, TBrush*, TFont* AFont) {
        ++Asked;
        EXPECT_EQ(R, 1);
        EXPECT_EQ(C, 1);
        // The font is already red here, so the cell's own properties are applied before the event,
        // which has the last word.
        EXPECT_EQ(AFont->Color(), Cardinal(clRed));
    };
    G->GetCellColor(1, 1, {}, &Brush2, &Font);
    EXPECT_EQ(Brush2.Color(), clAqua);
    EXPECT_EQ(Asked, 1);
}

TEST(GridObject, WindowTimerOwnerResizeAndSkippedRepaint) {
    HeadlessApp App;
    int FormResizes = 0;
    TForm* Form = App.CreateForm<TForm>();
    Form->OnResize = [&](TObject*) { ++FormResizes; };
    auto* Grid = new TRedIzevozUvuv(Form);
    Grid->SetParent(Form);
    Form->Show();

    int Ticks = 0;
    TWndMethod Original = Grid->WindowProc;
    // Counts the ticks of timer 111 and passes all messages on, so the grid still handles them.
    Grid->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_TIMER && M.WParam == 111) ++Ticks;
        Original(M);
    };
    for (int i = 0; i < 4; ++i) App.Advance(500);
    // 4 steps of 500 milliseconds give 4 ticks, one every half second.
    EXPECT_EQ(Ticks, 4);

    // The grid's handler sits on the form's OnResize and calls the earlier one.
    const TGridResizeHook* Hook = Form->OnResize.target<TGridResizeHook>();
    // target returns null unless the function holds exactly a TGridResizeHook, so this also proves
    // what sits on OnResize.
    ASSERT_NE(Hook, nullptr);
    EXPECT_EQ(Hook->Grid, Grid);
    int Before = FormResizes;
    Form->SetBounds(0, 0, 333, 222);
    App.RunUntilIdle();
    EXPECT_EQ(FormResizes, Before + 1);

    // One repaint is swallowed, the next is not.
    App.RunUntilIdle();
    // Read after the queue is empty, so that repaints from the resize above are not counted.
    const int Passes = Grid->PaintPass();
    Grid->SetSkipNextInvalidate(true);
    Grid->Invalidate();
    App.RunUntilIdle();
    EXPECT_EQ(Grid->PaintPass(), Passes);
    EXPECT_FALSE(Grid->SkipNextInvalidate());
    Grid->Invalidate();
    App.RunUntilIdle();
    EXPECT_EQ(Grid->PaintPass(), Passes + 1);

    Grid->WindowProc = Original;
    delete Grid;
    EXPECT_EQ(Form->OnResize.target<TGridResizeHook>(), nullptr);
    Before = FormResizes;
    Form->SetBounds(0, 0, 300, 200);
    App.RunUntilIdle();
    EXPECT_EQ(FormResizes, Before + 1);   // the form's own handler is back
}

namespace {
class GridResizeChain : public ::testing::TestWithParam<bool> {};
}  // namespace

// Grids on one form chain their resize handlers; whichever goes first, the chain stays
// whole and no handler is left on a freed grid.
TEST_P(GridResizeChain, FreeingGridsInEitherOrderKeepsTheFormsHandler) {
    const bool FirstGoesFirst = GetParam();
    HeadlessApp App;
    int FormResizes = 0;
    TForm* Form = App.CreateForm<TForm>();
    Form->OnResize = [&](TObject*) { ++FormResizes; };
    auto* First = new TRedIzevozUvuv(Form);
    First->SetParent(Form);
    auto* Second = new TRedIzevozUvuv(Form);
    Second->SetParent(Form);
    Form->Show();
    App.RunUntilIdle();
    int Width = 300;
    auto Resizes = [&] {
        const int Before = FormResizes;
        // Widths of 310, 320, 330 and so on: the size changes with each call, so there is a resize
        // to count.
        Form->SetBounds(0, 0, Width += 10, 200);
        App.RunUntilIdle();
        return FormResizes - Before;
    };
    EXPECT_EQ(Resizes(), 1);

    TRedIzevozUvuv* Stays = FirstGoesFirst ? Second : First;
    // The newest grid sits on OnResize. Freeing Second puts First back there; freeing First must
    // take it out from behind Second. The survivor is named by the hook either way.
    delete (FirstGoesFirst ? First : Second);
    const TGridResizeHook* Hook = Form->OnResize.target<TGridResizeHook>();
    ASSERT_NE(Hook, nullptr);
    EXPECT_EQ(Hook->Grid, Stays);
    // One form resize, not none and not two: the chain still ends in the form's own handler.
    EXPECT_EQ(Resizes(), 1);

    delete Stays;
    EXPECT_EQ(Form->OnResize.target<TGridResizeHook>(), nullptr);
    EXPECT_EQ(Resizes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, GridResizeChain, ::testing::Values(true, false),
                         [](const auto& Info) { return Info.param ? "InCreationOrder" : "NewestFirst"; });

TEST(GridObject, SortRowMustBeAFixedRow) {
    HeadlessApp App;
    GridOnForm F(App);
    EXPECT_NO_THROW(F.Grid->SortSettings()->SetRow(0));
    // With one fixed row, 0 is the only valid sort row. Row 1 is the first normal row and 5 lies
    // past the last.
    for (int Row : {1, 5}) {
        try {
            F.Grid->SortSettings()->SetRow(Row);
            ADD_FAILURE() << "row " << Row << " accepted";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "Sort row should be smaller than number of fixed rows");
        }
    }
    // A refused row leaves the old one in place.
    EXPECT_EQ(F.Grid->SortSettings()->Row(), 0);
}

TEST(GridObject, ColumnOrderComesBackAfterAMove) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    // Row 1 reads a, b, c, d, e, so a column can be recognised wherever it goes.
    for (int c = 0; c < 5; ++c) G->SetCellEx(c, 1, String(1, char('a' + c)));
    // Records the present order, which ResetColumnOrder later returns to.
    G->SetColumnOrder();
    G->MoveColumn(1, 3);
    EXPECT_EQ(G->GetCellEx(3, 1), "b");
    // Each position holds the number of the original column: b, once column 1, is now at position
    // 3.
    EXPECT_EQ(G->ColumnOrder()->GetStrValue(), "0,2,3,1,4");
    G->ResetColumnOrder();
    EXPECT_EQ(G->ColumnOrder()->GetStrValue(), "0,1,2,3,4");
    for (int c = 0; c < 5; ++c) EXPECT_EQ(G->GetCellEx(c, 1), String(1, char('a' + c)));
}

TEST(GridObject, ColumnOrderFollowsAMoveByTheMouse) {
    HeadlessApp App;
    GridOnForm F(App, [](TRedIzevozUvuv* G) { G->SetOptions(G->Options() + TGridOptions{goColMoving}); });
    TRedIzevozUvuv* G = F.Grid;
    F.Form->Show();
    App.RunUntilIdle();
    for (int c = 0; c < 5; ++c) G->SetCellEx(c, 1, String(1, char('a' + c)));
    G->SetColumnOrder();

    auto Centre = [&](int ACol) {
        TRect R = G->CellRect(ACol, 0);
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    };
    App.Drag(G->Handle(), Centre(1), Centre(3));
    ASSERT_EQ(G->GetCellEx(3, 1), "b");
    EXPECT_EQ(G->ColumnOrder()->GetStrValue(), "0,2,3,1,4");

    G->ResetColumnOrder();
    String Texts;
    for (int c = 0; c < 5; ++c) Texts += G->GetCellEx(c, 1);
    EXPECT_EQ(Texts, "abcde");
}

TEST(GridObject, ResetColumnOrderLeavesAListThatIsNoOrderAlone) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    for (int c = 0; c < 5; ++c) G->SetCellEx(c, 1, String(1, char('a' + c)));
    int Moves = 0;
    G->OnColumnMoved = [&](TObject*, int, int) {
        // Turns an endless series of moves into a failure instead of a hang.
        if (++Moves > 100) throw Exception("ResetColumnOrder does not end");
    };
    // None of these names columns 0 to n - 1 once each: two repeat a column, one holds a negative
    // number, and two leave out a number in between. Such a list is kept as it is and no column
    // moves.
    for (const char* List : {"0,0", "1,1,0", "0,2", "0,-1", "3,0,1"}) {
        SCOPED_TRACE(List);
        G->ColumnOrder()->SetStrValue(List);
        Moves = 0;
        G->ResetColumnOrder();
        EXPECT_EQ(Moves, 0);
        EXPECT_EQ(G->ColumnOrder()->GetStrValue(), List);
    }
    String Texts;
    for (int c = 0; c < 5; ++c) Texts += G->GetCellEx(c, 1);
    EXPECT_EQ(Texts, "abcde");
}

TEST(GridObject, FixedCellEditorValidatesBeforeStoring) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    TGridTransEdit* Edit = G->FixedCellEdit();
    G->SetCellEx(2, 0, "old");
    Edit->SetEditCell(2, 0);
    Edit->Show();
    Edit->SetText("new");

    // Refusing the text keeps the old one in the cell, the editor open on it and the cursor in its
    // column.
    G->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
    EXPECT_FALSE(Edit->StopEdit());
    EXPECT_EQ(G->GetCellEx(2, 0), "old");
    EXPECT_TRUE(Edit->Visible());
    EXPECT_EQ(Edit->EditCol(), 2);
    EXPECT_EQ(G->Col(), 2);

    String SeenByDone;
    // A validator may change the text as well: new becomes new!, and that is what gets stored.
    // Valid is left as it arrives, which counts as accepted.
    G->OnCellValidate = [](TObject*, int, int, String& Value, bool&) { Value += "!"; };
    G->OnEditingDone = [&](TObject*) { SeenByDone = G->GetCellEx(2, 0); };
    EXPECT_TRUE(Edit->StopEdit());
    EXPECT_EQ(G->GetCellEx(2, 0), "new!");
    EXPECT_EQ(SeenByDone, "new!");   // the handler already reads the stored text
    EXPECT_FALSE(Edit->Visible());
}

TEST(GridObject, SnapshotOfAGridWithTexts) {
    HeadlessApp App;
    GridOnForm F(App);
    TRedIzevozUvuv* G = F.Grid;
    G->SetBounds(8, 8, 360, 160);
    const char* Headers[] = {"", "Параметр", "Значение", "Ед.", "Статус"};
    for (int c = 0; c < 5; ++c) G->SetCellEx(c, 0, Headers[c]);
    G->SetCellEx(1, 1, "Адрес");
    G->SetCellEx(2, 1, "247");
    G->SetCellEx(1, 2, "Скорость");
    G->SetCellEx(2, 2, "9600");
    G->SetCellEx(3, 2, "бод");
    G->SetCellEx(4, 2, "OK");
    F.Form->Show();
    App.RunUntilIdle();
    auto File = SnapshotPath("grid-object.png");
    ASSERT_TRUE(App.SaveToPNG(F.Form, File));
    EXPECT_TRUE(std::filesystem::exists(File));
}

TEST(GridObject, WideCellsRoundTripThroughTheStoredForm) {
    HeadlessApp App;
    GridOnForm F(App);
    const WideString Wide = u"A\u0416\u20AC";   // Latin, Cyrillic and a sign outside Windows-1251
    F.Grid->SetWideCells(1, 1, Wide);
    // The stored form is a marker of two characters followed by two bytes per character, high byte
    // first: 00 41, 04 16, 20 AC. The length of 8 has to be given, because the text contains a
    // zero byte that would end a plain literal.
    EXPECT_EQ(F.Grid->GetGridCell(1, 1), String("|\\\0A\x04\x16\x20\xAC", 8));
    EXPECT_EQ(F.Grid->GetWideCells(1, 1), Wide);
    F.Grid->SetCellEx(2, 1, "Да");   // plain text reads through the 8-bit conversion
    EXPECT_EQ(F.Grid->GetWideCells(2, 1), u"Да");
}
