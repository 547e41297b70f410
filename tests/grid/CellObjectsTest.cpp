// The grid's cell objects: check boxes and radio groups and how they show in the cell
// text, buttons, comments and markers, angles, the room an object takes, and who owns
// the pictures a cell refers to.
#include <gtest/gtest.h>

#include <memory>

#include "grid/VerAvur.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/StringList.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using GridFixture = GridOnForm<TRedIzevozUvuv>;

// A picture of the given size (a blank bitmap).
std::unique_ptr<TPicture> PictureOfSize(int Width, int Height) {
    auto P = std::make_unique<TPicture>();
    P->Bitmap()->SetSize(Width, Height);
    return P;
}

}  // namespace

// A data check box has no state of its own: setting or toggling it writes "Y" or "N" into the
// cell, and reading it compares the cell's text with the checked value. Whoever changes the text
// therefore changes the box.
TEST(CellObjects, DataCheckBoxesShowTheirStateAsTheCellText) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->AddCheckBox(1, 1, false, true);
    EXPECT_TRUE(G->SetCheckBoxState(1, 1, true));
    EXPECT_EQ(G->Cells(1, 1), "Y");
    EXPECT_TRUE(G->ToggleCheck(1, 1, false));
    EXPECT_EQ(G->Cells(1, 1), "N");

    // Starts as the opposite of the expected answer, so the False below must have been written by
    // the call.
    bool State = true;
    G->SetCells(1, 1, "y");
    EXPECT_TRUE(G->GetCheckBoxState(1, 1, State));
    EXPECT_FALSE(State);  // the comparison is exact
    G->SetCells(1, 1, "Y");
    EXPECT_TRUE(G->GetCheckBoxState(1, 1, State));
    EXPECT_TRUE(State);

    // A plain check box keeps its state apart from the text.
    G->AddCheckBox(2, 1, true, false);
    // This text would mean unchecked for a data check box; here the state given to AddCheckBox
    // still stands.
    G->SetCells(2, 1, "N");
    EXPECT_TRUE(G->GetCheckBoxState(2, 1, State));
    EXPECT_TRUE(State);
    G->ToggleCheckBox(2, 1);
    EXPECT_TRUE(G->GetCheckBoxState(2, 1, State));
    EXPECT_FALSE(State);

    // No check box: False, and the variable stays as it was.
    State = true;
    // The return value tells whether the cell has a check box, the variable tells its state.
    // Callers must look at the former first, since the latter keeps its old value when there is no
    // box.
    EXPECT_FALSE(G->GetCheckBoxState(3, 1, State));
    EXPECT_TRUE(State);
    EXPECT_FALSE(G->SetCheckBoxState(3, 1, false));
    EXPECT_FALSE(G->ToggleCheck(3, 1, false));

    // A check box replaces a comment.
    G->AddComment(3, 2, "note");
    // A cell holds one object, so adding the box turns the comment's object into a check box and
    // the comment can no longer be read.
    G->AddCheckBox(3, 2, true, false);
    String Text = "unchanged";
    EXPECT_FALSE(G->IsComment(3, 2, Text));
    EXPECT_EQ(Text, "unchanged");
    EXPECT_EQ(G->GetCellType(3, 2), ctCheckBox);
    EXPECT_TRUE(G->HasCheckBox(3, 2));
    EXPECT_FALSE(G->HasDataCheckBox(3, 2));
    EXPECT_TRUE(G->HasStaticEdit(3, 2));
}

TEST(CellObjects, CheckAllAndReadOnlyCells) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(1, 3, "text");
    for (int r = 1; r < 3; ++r) G->AddCheckBox(1, r, false, false);
    G->CheckAll(1);
    bool State = false;
    // The call fills State before the right side of && reads it, so both the presence of the box
    // and its state are tested in one expression.
    EXPECT_TRUE(G->GetCheckBoxState(1, 2, State) && State);
    EXPECT_EQ(G->Cells(1, 3), "text");  // a row without a box is left alone
    G->UnCheckAll(1);
    EXPECT_TRUE(G->GetCheckBoxState(1, 1, State));
    EXPECT_FALSE(State);

    // Checking the read-only state: a grid that is not editable toggles nothing.
    EXPECT_TRUE(G->ToggleCheck(1, 1, true));
    EXPECT_TRUE(G->GetCheckBoxState(1, 1, State));
    EXPECT_FALSE(State);
    G->SetOptions(G->Options() + TGridOptions{goEditing});
    G->ToggleCheck(1, 1, true);
    EXPECT_TRUE(G->GetCheckBoxState(1, 1, State) && State);
}

TEST(CellObjects, RadioGroupsStepThroughTheirItems) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    // The group starts at index 2, the last of the three items added below, so one step wraps
    // round to index 0 and writes "a" into the cell.
    TStringList* Items = G->CreateRadio(1, 1, 0, 2);
    Items->Add("a");
    Items->Add("b");
    Items->Add("c");
    G->ToggleRadio(1, 1, false);
    // A value that no group here would give, so that the 0 below is known to come from the call.
    int Index = -5;
    EXPECT_TRUE(G->GetRadioIdx(1, 1, Index));
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(G->Cells(1, 1), "a");

    TStringList Shared;
    Shared.Add("a");
    Shared.Add("b");
    Shared.Add("c");
    // With index -1 the group follows the cell's text instead of a stored index. From "b" the step
    // finds item 1 and writes item 2, "c", while the index handed out stays -1.
    G->AddRadio(2, 1, 1, -1, &Shared);
    G->SetCells(2, 1, "b");
    G->ToggleRadio(2, 1, false);
    EXPECT_EQ(G->Cells(2, 1), "c");
    EXPECT_TRUE(G->GetRadioIdx(2, 1, Index));
    EXPECT_EQ(Index, -1);
    G->ToggleRadio(2, 1, false);
    EXPECT_EQ(G->Cells(2, 1), "a");  // past the last item: the first
    // The same pointer comes back: the cell refers to the caller's list and does not copy it, so
    // the list has to stay alive as long as the cell uses it.
    EXPECT_EQ(G->GetRadioStrings(2, 1), &Shared);
    EXPECT_TRUE(G->IsRadio(2, 1));

    // A comment has an index too: it is handed out, but the cell is no radio group.
    G->AddComment(3, 1, "x");
    G->GetCellGraphic(3, 1)->SetCellIndex(7);
    // A False result does not promise an untouched variable. Any object in the cell hands out its
    // index; only a cell without an object leaves the variable alone.
    EXPECT_FALSE(G->GetRadioIdx(3, 1, Index));
    EXPECT_EQ(Index, 7);
    Index = 9;
    EXPECT_FALSE(G->GetRadioIdx(4, 1, Index));  // no object: untouched
    EXPECT_EQ(Index, 9);
}

TEST(CellObjects, AnglesMarkersAndButtons) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    // Negative angles are brought into range by a full turn, -30 + 360 = 330. A whole turn stays
    // 360 and does not become 0, and 720 comes down to 360 as well.
    for (auto [In, Out] : {std::pair{-30, 330}, std::pair{720, 360}, std::pair{360, 360}, std::pair{45, 45}}) {
        TCellGraphic Graphic;
        Graphic.SetAngle(In);
        EXPECT_EQ(Graphic.CellAngle(), Out) << In;
        EXPECT_EQ(Graphic.CellType(), ctRotated);
    }

    G->AddButton(1, 1, 80, 20, "Read", haBeforeText, vaCenter);
    // The cell already has an object, so the marker is kept in the button's object. Removing it
    // must clear the marker alone and leave the button with its text.
    G->AddMarker(1, 1, 2, 3);
    int From = 0, Length = 0;
    G->GetMarker(1, 1, From, Length);
    EXPECT_EQ(From, 2);
    EXPECT_EQ(Length, 3);
    EXPECT_TRUE(G->HasButton(1, 1));
    G->RemoveMarker(1, 1);
    EXPECT_EQ(G->GetCellType(1, 1), ctButton);
    G->GetMarker(1, 1, From, Length);
    EXPECT_EQ(From, 0);
    EXPECT_EQ(G->GetCellGraphic(1, 1)->CellText(), "Read");

    // A marker alone lives in an empty object, which goes with the marker.
    G->AddMarker(2, 1, 1, 1);
    EXPECT_EQ(G->GetCellType(2, 1), ctEmpty);
    EXPECT_NE(G->GetCellGraphic(2, 1), nullptr);
    G->RemoveMarker(2, 1);
    EXPECT_EQ(G->GetCellGraphic(2, 1), nullptr);

    // The button's rectangle is where the painter last put it.
    G->GetCellGraphic(1, 1)->SetCellValue(5 + 3 * 65536);
    TRect Cell = G->CellRect(1, 1), B = G->ButtonRect(1, 1);
    EXPECT_EQ(B.Left, Cell.Left + 5);
    EXPECT_EQ(B.Top, Cell.Top + 3);
    EXPECT_EQ(B.Width(), 80);
    EXPECT_EQ(B.Height(), 20);
    G->RemoveButton(1, 1);
    EXPECT_EQ(G->GetCellType(1, 1), ctEmpty);
    // A column outside the grid answers like a cell without an object, so callers may ask before
    // checking the range.
    EXPECT_EQ(G->GetCellType(-1, 1), ctEmpty);
}

TEST(CellObjects, ProgressColoursStayColours) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    // The four colours are spread over fields that serve other purposes in other kinds of object:
    // the object slot, the index, the icon slot and the angle, in that order. Code reading these
    // fields has to look at the cell's kind first.
    G->AddProgressEx(1, 1, 0xFF0000, 0x00FF00, 0xFFFFFF, 0x000080);
    TCellGraphic* P = G->GetCellGraphic(1, 1);
    EXPECT_TRUE(P->CellObjectSlot().HoldsColor());
    EXPECT_EQ(P->CellObjectSlot().Color(), TColor(0xFF0000));
    // A slot holds either a colour or an object. Asked for an object while it holds a colour, it
    // gives null, so the colour's number is never taken for a pointer.
    EXPECT_EQ(P->CellObjectSlot().Object(), nullptr);
    EXPECT_EQ(P->CellIconSlot().Color(), TColor(0xFFFFFF));
    EXPECT_EQ(P->CellIndex(), 0x00FF00);
    EXPECT_EQ(P->CellAngle(), 0x000080);
    EXPECT_TRUE(P->CellBoolean());
    G->AddComment(2, 1, "c");
    EXPECT_EQ(G->GetCellGraphic(2, 1)->CellAngle(), 0x1FFFFFFF);
}

TEST(CellObjects, PicturesTakeTheRoomTheirStretchModeGives) {
    auto Large = PictureOfSize(200, 100), Small = PictureOfSize(20, 10);
    struct Case {
        TPicture* Picture;
        TStretchMode Mode;
        int Width, Height;
    };
    // Keeping the proportions, the large picture is scaled by 60 / 200, which makes it 60 by 30,
    // and the small one by 60 / 20, also 60 by 30. The shrinking modes leave a picture that
    // already fits at its 20 by 10, and noStretch may exceed the cell.
    for (Case C : {Case{Large.get(), Stretch, 60, 60}, Case{Large.get(), Shrink, 60, 60},
                   Case{Large.get(), StretchWithAspectRatio, 60, 30}, Case{Large.get(), ShrinkWithAspectRatio, 60, 30},
                   Case{Large.get(), noStretch, 200, 100}, Case{Small.get(), ShrinkWithAspectRatio, 20, 10},
                   Case{Small.get(), StretchWithAspectRatio, 60, 30}, Case{Small.get(), Shrink, 20, 10}}) {
        TCellGraphic G;
        G.SetPicture(C.Picture, false, C.Mode, 0, haLeft, vaTop);
        TPoint S = G.GetPictureSize(60, 60);
        EXPECT_EQ(S.X, C.Width) << C.Mode;
        EXPECT_EQ(S.Y, C.Height) << C.Mode;
    }
    TCellGraphic Margin;
    Margin.SetPicture(Large.get(), false, Stretch, 10, haLeft, vaTop);
    // The padding of 10 is taken off the width once, not once for each side: 60 - 10 = 50.
    EXPECT_EQ(Margin.GetPictureSize(60, 60).X, 50);

    // Through the grid: the cell's own size.
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColWidths(1, 60);
    G->SetRowHeights(1, 60);
    G->AddPicture(1, 1, Large.get(), false, StretchWithAspectRatio, 0, haLeft, vaTop);
    TPoint S = G->GetCellGraphicSize(1, 1);
    EXPECT_EQ(S.X, 60);
    EXPECT_EQ(S.Y, 30);
}

TEST(CellObjects, ButtonsAndBoxesTakeTheirRoomBesideTheText) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(1, 1, "value");
    G->AddButton(1, 1, 80, 20, "Read", haBeforeText, vaCenter);
    TPoint S = G->GetCellGraphicSize(1, 1);
    // Beside text the button claims only width; its height is reported as 0. The print size below
    // gives the full 20 for the same cell, and so does the cell size once the cell has no text.
    EXPECT_EQ(S.X, 80);
    EXPECT_EQ(S.Y, 0);
    S = G->GetPrintGraphicSize(1, 1, 100, 100, 1.0);
    EXPECT_EQ(S.X, 80);
    EXPECT_EQ(S.Y, 20);

    G->AddButton(2, 1, 80, 20, "Read", haBeforeText, vaCenter);  // no text: the full size
    S = G->GetCellGraphicSize(2, 1);
    EXPECT_EQ(S.Y, 20);

    G->AddCheckBox(3, 1, false, false);
    S = G->GetCellGraphicSize(3, 1);
    EXPECT_EQ(S.X, G->ControlLook()->CheckSize());
    G->AddProgressPie(4, 1, clRed, 50);
    EXPECT_EQ(G->GetCellGraphicSize(4, 1).X, 20);
    // With vaFull the height is no longer the pie's own but that of the whole cell.
    G->GetCellGraphic(4, 1)->SetCellVAlign(vaFull);
    EXPECT_EQ(G->GetCellGraphicSize(4, 1).Y, G->CellSize(4, 1).Y);

    TStringList Items;
    Items.Add("one");
    Items.Add("two");
    G->AddRadio(5, 1, 0, 0, &Items);
    TCanvas* C = G->Canvas();
    S = G->GetCellGraphicSize(5, 1);
    // A radio group is as wide as its widest item plus 12 pixels for the mark, and one text line
    // high for each item. The texts are measured on the grid's own canvas, so the numbers follow
    // its font.
    EXPECT_EQ(S.X, std::max(C->TextWidth("one"), C->TextWidth("two")) + 12);
    EXPECT_EQ(S.Y, 2 * C->TextHeight("gh"));
}

// Run under the address sanitizer: a picture the cell made goes with its cell object,
// one the caller handed in stays the caller's.
TEST(CellObjects, CreatedPicturesDieWithTheirCellAndHandedInOnesSurvive) {
    // Declared outside the inner block, so it outlives the grid and can be examined after the grid
    // is gone.
    auto Mine = PictureOfSize(30, 20);
    {
        GridFixture F;
        TRedIzevozUvuv* G = F.grid;
        G->CreatePicture(1, 1, false, noStretch, 0, haLeft, vaTop)->Bitmap()->SetSize(4, 4);
        G->AddComment(1, 1, "replaces the picture");     // the made picture goes here
        G->CreatePicture(2, 1, false, noStretch, 0, haLeft, vaTop);
        // Removing a made picture is a second way for it to go, besides being replaced, cleared or
        // destroyed with the grid.
        EXPECT_TRUE(G->RemovePicture(2, 1));
        G->CreatePicture(3, 1, false, noStretch, 0, haLeft, vaTop);
        // One cell for each further kind of object the grid makes itself; Clear below has to
        // release them all.
        G->CreateBitmap(3, 2, false, haLeft, vaTop);
        G->CreateIcon(3, 3, haLeft, vaTop);
        G->CreateRadio(3, 4, 0, 0)->Add("x");
        G->CreateBitButton(3, 5, 20, 20, "b", haLeft, vaTop);
        G->CreateFilePicture(3, 6, false, noStretch, 0, haLeft, vaTop);
        TImageList Images(nullptr);
        G->SetGridImages(&Images);
        G->AddMultiImage(4, 1, 0, haLeft, vaTop);
        G->GetCellImages(4, 1)->Add(3);
        // Images is declared after the fixture and so destroyed before it; the grid must let go of
        // the list first.
        G->SetGridImages(nullptr);
        G->AddPicture(5, 1, Mine.get(), false, noStretch, 0, haLeft, vaTop);
        EXPECT_EQ(G->GetPicture(5, 1), Mine.get());
        G->AddPicture(5, 2, Mine.get(), false, noStretch, 0, haLeft, vaTop);
        EXPECT_TRUE(G->RemovePicture(5, 2));
        G->Clear();                                      // cells 3, x and 4, 1 go here
        // Clear took the reference away, so the picture is put back for the grid to be destroyed
        // while a cell still refers to it.
        G->AddPicture(5, 1, Mine.get(), false, noStretch, 0, haLeft, vaTop);
        G->CreatePicture(6, 1, false, noStretch, 0, haLeft, vaTop);  // and this with the grid
    }
    EXPECT_EQ(Mine->Width(), 30);  // still the caller's, whole
    EXPECT_EQ(Mine->Bitmap()->Height(), 20);
}

// Through the headless driver: changing a data check box and a radio group repaints
// their own cells and nothing else.
TEST(CellObjects, StateChangesRepaintOnlyTheirCells) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(1, 2, "other");
    G->AddCheckBox(1, 1, false, true);
    // Gives the cell its unchecked text before the first picture, so that the later change is from
    // one written state to the other.
    G->SetCheckBoxState(1, 1, false);
    TStringList Items;
    Items.Add("a");
    Items.Add("b");
    G->AddRadio(2, 1, 0, -1, &Items);
    G->SetCells(2, 1, "a");
    // Outstanding paints must be finished before each picture is taken, or a late one would show
    // up as a difference.
    F.app.RunUntilIdle();
    const String Before = SnapshotPath("cell-objects-before.png"), After = SnapshotPath("cell-objects-after.png");
    ASSERT_TRUE(F.app.SaveToPNG(G, Before));

    G->SetCheckBoxState(1, 1, true);
    G->ToggleRadio(2, 1, false);
    F.app.RunUntilIdle();
    ASSERT_TRUE(F.app.SaveToPNG(G, After));
    EXPECT_EQ(G->Cells(1, 1), "Y");
    EXPECT_EQ(G->Cells(2, 1), "b");

    const TPixelSurface A = LoadSurfaceFromPNG(Before), B = LoadSurfaceFromPNG(After);
    // Both pictures are read with the same coordinates below, which needs equal sizes.
    ASSERT_EQ(A.Width, B.Width);
    ASSERT_EQ(A.Height, B.Height);
    const TRect Check = G->CellRect(1, 1), Radio = G->CellRect(2, 1);
    int InCheck = 0, InRadio = 0, Elsewhere = 0;
    for (int y = 0; y < A.Height; ++y) {
        for (int x = 0; x < A.Width; ++x) {
            // Pixels are compared, so a cell drawn again with the same look counts as unchanged.
            if (A.At(x, y) == B.At(x, y)) continue;
            const TPoint P{x, y};
            if (PtInRect(Check, P)) ++InCheck;
            else if (PtInRect(Radio, P)) ++InRadio;
            else ++Elsewhere;
        }
    }
    EXPECT_GT(InCheck, 0);
    EXPECT_GT(InRadio, 0);
    EXPECT_EQ(Elsewhere, 0);
}

TEST(CellObjects, KindsAreAskedAndRemovedOnlyByTheirOwnKind) {
    GridFixture F;
    TRedIzevozUvuv* G = F.grid;
    G->AddCheckBox(1, 1, false, true);
    // Without an image list the call makes no object at all. The list set below has no images in
    // it, yet that is enough for the cell to become a data image.
    G->AddDataImage(2, 1, 0, haLeft, vaTop);  // no image list: nothing
    EXPECT_EQ(G->GetCellGraphic(2, 1), nullptr);
    TImageList Images(nullptr);
    G->SetGridImages(&Images);
    G->AddDataImage(2, 1, 0, haLeft, vaTop);
    G->AddCheckBox(3, 1, false, false);
    // HasDataCell covers both kinds whose state is the cell's text, the data check box and the
    // data image. A plain check box and a cell without an object are neither.
    EXPECT_TRUE(G->HasDataCell(1, 1));
    EXPECT_FALSE(G->HasDataImage(1, 1));
    EXPECT_TRUE(G->HasDataCell(2, 1));
    EXPECT_TRUE(G->HasDataImage(2, 1));
    EXPECT_FALSE(G->HasDataCell(3, 1));
    EXPECT_FALSE(G->HasDataCell(4, 1));

    G->AddComment(4, 1, "note");
    EXPECT_FALSE(G->RemoveCellGraphic(4, 1, ctCheckBox));  // another kind: kept
    EXPECT_EQ(G->GetCellType(4, 1), ctComment);
    EXPECT_TRUE(G->RemoveCellGraphic(4, 1, ctComment));
    EXPECT_EQ(G->GetCellGraphic(4, 1), nullptr);
    // Nothing is left to remove, so the second call reports False just as a wrong kind does.
    EXPECT_FALSE(G->RemoveCellGraphic(4, 1, ctComment));
    // The list is destroyed before the grid, being declared later, so the reference is dropped
    // here.
    G->SetGridImages(nullptr);

    // A new object is of no kind and made nothing; copying takes the fields, not the slots.
    TCellGraphic Fresh;
    // A fresh object is ctNone, while the grid answers ctEmpty for a cell that has no object; the
    // two are different values.
    EXPECT_EQ(Fresh.CellType(), ctNone);
    EXPECT_FALSE(Fresh.CellCreated());
    TCellGraphic* Source = G->GetCellGraphic(1, 1);
    Source->SetCellText("copied");
    Source->SetCellErrFrom(2);
    TCellGraphic Copy;
    // Set before Assign, so that the checks at the end can tell a slot left alone from one
    // overwritten by the source's.
    Copy.CellObjectSlot().SetColor(clRed);
    Copy.Assign(Source);
    EXPECT_EQ(Copy.CellType(), ctDataCheckBox);
    EXPECT_EQ(Copy.CellText(), "copied");
    EXPECT_EQ(Copy.CellErrFrom(), 2);
    EXPECT_TRUE(Copy.CellTransparent());
    EXPECT_EQ(Copy.CellHAlign(), haBeforeText);
    EXPECT_TRUE(Copy.CellObjectSlot().HoldsColor());
    EXPECT_EQ(Copy.CellObjectSlot().Color(), clRed);
}
