// Cell objects as painted: check boxes by alignment and enabled look, tree node marks,
// progress bars (themed and plain), comment marks, pressed buttons, and a grid set up as
// the configurator's parameter tree, saved as a snapshot.
#include <vector>

#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/TextOut.h"
#include "platform/gfx/Themes.h"
#include "tests/grid/PaintFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using Fixture = PaintGrid<>;
// These are pixels as read back, with red in the high byte. A TColor has blue there, so a bar
// given TColor(0xFF0000) is looked for as PixelBlue.
constexpr std::uint32_t PixelRed = 0xFF0000, PixelBlue = 0x0000FF, PixelWhite = 0xFFFFFF, PixelBlack = 0x000000,
                        PixelYellow = 0xFFFF00, PixelLime = 0x00FF00, PixelSilver = 0xC0C0C0;

// The leftmost column of dark ink in R, or -1.
int FirstInkColumn(Fixture& F, const TRect& R) {
    // The outer loop goes over the columns, so the first dark pixel met is in the leftmost inked
    // column, whatever its height.
    for (int X = R.Left; X < R.Right; ++X)
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            if (IsDarkInk(F.At(X, Y))) return X;
    return -1;
}

}  // namespace

// Places one kind of check box in each of three cells of row 1: beside right-aligned text, alone
// in a right-aligned cell, and alone in a centred one.
TEST(CellControlsDraw, CheckBoxesFollowTheCellAlignment) {
    Fixture F([](TRedIzevozUvuv* G) {
        // Moves the cursor off row 1, so that the selection colour does not cover the cells
        // examined. The other tests here park it in the same way.
        G->SetRow(3);
        G->SetCellEx(1, 1, "Text");
        G->AddCheckBox(1, 1, false, false);
        G->AddCheckBox(2, 1, false, false);
        G->AddCheckBox(3, 1, false, true);  // a data check box, its state in the (empty) text
        G->OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HA, TVAlignment&) {
            HA = ACol == 3 ? taCenter : taRightJustify;
        };
    });
    const int Box = F.grid->ControlLook()->CheckSize();

    const TRect WithText = F.Cell(1, 1);
    const TPoint First = F.FindGlyph("RUZCHK06", WithText);
    // A negative X means that the glyph was not found. The test stops here, because the search for
    // the text starts from this position.
    ASSERT_GE(First.X, 0);
    // The search begins 16 pixels right of the box's left edge, so the box's own dark lines are
    // not taken for text. The last column and row are left out to keep clear of the cell's edge.
    const int TextLeft = FirstInkColumn(F, TRect{First.X + 16, WithText.Top, WithText.Right - 1, WithText.Bottom - 1});
    ASSERT_GT(TextLeft, 0);
    // A range and not one value, because the blank space before the first letter's ink depends on
    // the font.
    EXPECT_GE(TextLeft - (First.X + Box), 2);  // just left of the right-aligned text
    EXPECT_LE(TextLeft - (First.X + Box), 5);

    const TRect Alone = F.Cell(2, 1);
    // With no text to stand beside, the box itself is right-aligned and ends one pixel before the
    // cell's right edge.
    EXPECT_EQ(F.FindGlyph("RUZCHK06", Alone).X, Alone.Right - 1 - Box);

    const TRect Centred = F.Cell(3, 1);
    // The spare width is halved in whole pixels: a cell of 104 with a box of 15 would leave 89 and
    // put the box 44 pixels in.
    EXPECT_EQ(F.FindGlyph("RUZCHK06", Centred).X, Centred.Left + (Centred.Width() - Box) / 2);
}

TEST(CellControlsDraw, ReadOnlyCheckBoxesLookDisabled) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->AddCheckBox(1, 1, false, false);
        G->AddCheckBox(2, 1, true, false);
        G->AddCheckBox(1, 2, false, false);
        // Refuses editing in row 1 only. Cell (1, 2) therefore acts as the control, with the same
        // unchecked box in a cell that can be edited.
        G->OnCanEditCell = [](TObject*, int ARow, int, bool& CanEdit) { CanEdit = ARow != 1; };
    });
    for (bool AlwaysEnabled : {false, true}) {
        SCOPED_TRACE(AlwaysEnabled);
        // With this setting on, boxes that cannot be changed are drawn like the others. Both
        // values are tried on one grid, so it has to be painted again each time.
        F.grid->ControlLook()->SetNoDisabledCheckRadioLook(AlwaysEnabled);
        F.Repaint();
        // The unchecked box is RUZCHK06 when enabled and RUZCHK08 when disabled; the checked one
        // next to it is RUZCHK05 or RUZCHK07.
        EXPECT_GE(F.FindGlyph(AlwaysEnabled ? "RUZCHK06" : "RUZCHK08", F.Cell(1, 1)).X, 0);
        EXPECT_GE(F.FindGlyph(AlwaysEnabled ? "RUZCHK05" : "RUZCHK07", F.Cell(2, 1)).X, 0);
        EXPECT_GE(F.FindGlyph("RUZCHK06", F.Cell(1, 2)).X, 0);  // an editable cell
    }
}

TEST(CellControlsDraw, FlatNodeMarks) {
    // Two level-2 nodes of one span in a group from row 1: row 2 contracted, row 3 open.
    PaintGrid<> F([](TRedIzevozUvuv* G) {
        G->SetRow(1);
        G->CellNode()->SetNodeType(cnFlat);
        // A node is given by its row and the number of rows it spans. The first covers rows 1 to
        // 3, and the two added next lie within it, which puts them on level 2.
        G->AddNode(1, 3);
        G->AddNode(2, 1);
        G->AddNode(3, 1);
        // True contracts the node in row 2; the one in row 3 is left open for comparison.
        G->SetNodeState(2, true);
    });
    // The columns below rest on this indent: a level-1 box starts at x = 4, so a level-2 box
    // starts at 4 + 12 = 16.
    ASSERT_EQ(F.grid->CellNode()->NodeIndent(), 12);
    for (int Row : {2, 3}) {
        SCOPED_TRACE(Row);
        const TRect R = F.Cell(0, Row);
        // The 8-pixel box is centred in the row's height. Its horizontal stroke is 3 pixels below
        // this top.
        const int Top = R.Top + (R.Height() - 8) / 2;
        EXPECT_EQ(F.At(15, Top + 3), PixelBlack);  // the box's frame, round the 8 x 8 box at x = 16
        EXPECT_EQ(F.At(16, Top + 1), PixelSilver);
        for (int X = 17; X <= 21; ++X) EXPECT_EQ(F.At(X, Top + 3), PixelBlack);  // the minus
        // This point lies above the middle of the horizontal stroke, where only a plus has ink.
        EXPECT_EQ(F.At(19, Top + 1), Row == 2 ? PixelBlack : PixelSilver);      // a plus when contracted
        // Just outside the frame the cell's colour shows again, so no line leads up to the box.
        EXPECT_EQ(F.At(14, Top + 3), PixelSilver);
    }
}

TEST(CellControlsDraw, ThemedProgressBarParts) {
    std::vector<TThemeDraw> Log;
    // Installed before the grid is built, so that its first paint already goes through the theme
    // and is recorded. The inner block ends the grid's life before the theme is removed.
    InstallRecordingTheme(&Log);
    {
        Fixture F([](TRedIzevozUvuv* G) {
            G->SetRow(3);
            G->ControlLook()->SetProgressXP(true);
            G->SetCellEx(1, 1, "50");
            G->AddProgress(1, 1, clBlue, clWhite);
        });
        EXPECT_TRUE(F.grid->IsWinXP());
        ASSERT_EQ(F.Cell(1, 1).Width(), 104);
        // These point into Log and would become invalid if it grew, so nothing may be painted
        // between the loop and the last check. If a part was drawn more than once, its last
        // drawing is kept.
        const TThemeDraw* Bar = nullptr;
        const TThemeDraw* Chunk = nullptr;
        for (const TThemeDraw& D : Log) {
            if (D.ClassList != "Progress") continue;
            // In the Progress class, part 1 is the bar's frame and part 3 is the filled chunk.
            if (D.Part == 1) Bar = &D;
            if (D.Part == 3) Chunk = &D;
        }
        ASSERT_NE(Bar, nullptr);
        ASSERT_NE(Chunk, nullptr);
        // The cell is 104 wide and loses 2 pixels on each side, which gives 100. Another 2 on each
        // side leave 96 inside, and 50 % of that is the chunk's 48.
        EXPECT_EQ(Bar->Rect.Width(), 100);
        EXPECT_EQ(Chunk->Rect.Left, Bar->Rect.Left + 2);  // inside the 96-wide inner rectangle
        EXPECT_EQ(Bar->Rect.Width() - 4, 96);
        EXPECT_EQ(Chunk->Rect.Width(), 48);
        EXPECT_EQ(Chunk->State, 1);
    }
    RemoveRecordingTheme();
}

TEST(CellControlsDraw, PlainProgressBarTextColoursAndTextThatIsNoNumber) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetCellEx(1, 1, "50");
        G->AddProgress(1, 1, TColor(0xFF0000), TColor(0xFFFFFF));
        G->SetCellEx(2, 1, "abc");
        G->AddProgress(2, 1, TColor(0xFF0000), TColor(0xFFFFFF));
    });
    TRect Bar = F.Cell(1, 1);
    InflateRect(&Bar, -4, -4);  // 2 for the cell, 2 for the margins
    // The cell says 50, so the filled part ends in the middle. Each half is then searched for the
    // colours that belong to it and for those that must not cross over.
    const int Middle = Bar.Left + Bar.Width() / 2;
    const TRect Filled{Bar.Left, Bar.Top, Middle, Bar.Bottom}, Rest{Middle, Bar.Top, Bar.Right, Bar.Bottom};
    auto Is = [](std::uint32_t Want) { return [Want](std::uint32_t P) { return P == Want; }; };
    // More than half of the area, not all of it, because the text takes some of the pixels.
    EXPECT_GT(F.Count(Filled, Is(PixelBlue)), Filled.Width() * Filled.Height() / 2);
    EXPECT_GT(F.Count(Filled, Is(PixelYellow)), 3);  // the text on the bar: blue XOR white
    EXPECT_EQ(F.Count(Filled, Is(PixelBlack)), 0);
    EXPECT_GT(F.Count(Rest, Is(PixelWhite)), Rest.Width() * Rest.Height() / 2);
    EXPECT_GT(F.Count(Rest, Is(PixelBlack)), 3);  // the text on the rest: white XOR white
    // Yellow belongs to text over the blue part alone; here it would mean that the text changed
    // colour in the wrong place.
    EXPECT_EQ(F.Count(Rest, Is(PixelYellow)), 0);

    // A text that is no number paints as 0 %: no bar at all, the text on the rest.
    TRect Zero = F.Cell(2, 1);
    InflateRect(&Zero, -4, -4);
    EXPECT_EQ(F.Count(Zero, Is(PixelBlue)), 0);
    EXPECT_GT(F.Count(Zero, Is(PixelBlack)), 3);
    // Painting the text as 0 % must leave the cell's content as it was.
    EXPECT_EQ(F.grid->GetCellEx(2, 1), "abc");
}

TEST(CellControlsDraw, CommentMarks) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->AddComment(1, 1, "Note");
        G->AddColorComment(2, 1, "Note", clLime);
    });
    // Reads a point 3 pixels from the right edge and 2 from the top, which lies inside the small
    // triangle in the cell's corner.
    auto Mark = [&](int ACol) {
        const TRect R = F.Cell(ACol, 1);
        return F.At(R.Right - 3, R.Top + 2);
    };
    // AddComment gives no colour, so the mark takes the grid's comment colour, red here;
    // AddColorComment brings its own.
    EXPECT_EQ(Mark(1), PixelRed);
    EXPECT_EQ(Mark(2), PixelLime);
    const TRect R = F.Cell(1, 1);
    EXPECT_EQ(F.At(R.Right - 3, R.Top + 7), PixelWhite);  // below the triangle
    EXPECT_EQ(F.At(R.Right - 8, R.Top + 2), PixelWhite);  // left of it
    // clNone turns off all the marks, even the one with its own colour.
    F.grid->ControlLook()->SetCommentColor(clNone);
    F.Repaint();
    EXPECT_EQ(Mark(1), PixelWhite);
    EXPECT_EQ(Mark(2), PixelWhite);
}

TEST(CellControlsDraw, PressedButtonDrawsItsContentOnePixelFurtherIn) {
    // Declared before the fixture, so that the picture handed to the grid by pointer lives longer
    // than the grid does.
    TBitmap Glyph;
    Glyph.SetSize(8, 8);
    Glyph.Canvas()->Brush()->SetColor(clWhite);
    Glyph.Canvas()->FillRect(TRect{0, 0, 8, 8});
    Glyph.Canvas()->Brush()->SetColor(clRed);
    // FillRect leaves out the right and bottom edges, so red covers pixels 1 to 6 and a white
    // border of one pixel remains all round. That border makes a shift of a single pixel visible.
    Glyph.Canvas()->FillRect(TRect{1, 1, 7, 7});
    Fixture F([&](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->AddBitButton(2, 1, 40, 20, "", &Glyph, haLeft, vaTop);
    });
    for (bool Pressed : {false, true}) {
        SCOPED_TRACE(Pressed);
        F.grid->PushButton(2, 1, Pressed);
        F.Repaint();
        const TRect B = F.grid->ButtonRect(2, 1);
        const TRect Cell = F.Cell(2, 1);
        // Aligned left and top, the button keeps one pixel of distance from the cell's corner, and
        // pressing it must not move it.
        EXPECT_EQ(B.Left, Cell.Left + 1);
        EXPECT_EQ(B.Top, Cell.Top + 1);
        const int In = Pressed ? 3 : 2;  // the glyph's red starts one pixel inside it
        // The glyph starts at In, so its red runs from In + 1 to In + 6: pixels 3 to 8 of the
        // raised button and 4 to 9 of the pressed one. The checks test both ends of that run and
        // the border just outside.
        EXPECT_EQ(F.At(B.Left + In + 1, B.Top + In + 1), PixelRed);
        EXPECT_NE(F.At(B.Left + In, B.Top + In + 1), PixelRed);
        EXPECT_NE(F.At(B.Left + In + 1, B.Top + In), PixelRed);
        EXPECT_EQ(F.At(B.Left + In + 6, B.Top + In + 6), PixelRed);
        EXPECT_NE(F.At(B.Left + In + 7, B.Top + In + 6), PixelRed);
    }
}

TEST(CellControlsDraw, ParameterTreeLikeTheConfigurators) {
    PaintGrid<> F([](TRedIzevozUvuv* G) {
        G->SetDefaultDrawing(false);
        G->SetGridLineColor(clSilver);
        // The cursor ends up at (3, 3), and without this its cell would be coloured in the
        // picture.
        G->SetShowSelection(false);
        G->SetWordWrap(false);
        G->SetColWidths(0, 140);
        G->SetColWidths(1, 120);
        G->CellNode()->SetNodeType(cnFlat);
        G->CellNode()->SetNodeColor(clBlack);
        G->ControlLook()->SetControlStyle(csWinXP);
        G->SetCellEx(0, 0, "Параметр");
        G->SetCellEx(1, 0, "Значение");
        G->SetCellEx(2, 0, "Чтение");
        G->SetCellEx(3, 0, "Запись");
        G->SetCellEx(0, 1, "Измерение");
        // The node in row 1 spans rows 1 to 3, which makes the two parameter rows below its
        // children.
        G->AddNode(1, 3);
        G->SetCellEx(1, 1, "<b>Канал 1</b> <font color=\"clRed\">ошибка</font>");
        G->SetCellEx(0, 2, "Температура");
        G->AddComment(0, 2, "Градусы");
        G->SetCellEx(1, 2, "50");
        G->AddProgress(1, 2, TColor(0xFF0000), TColor(0xFFFFFF));
        G->AddButton(2, 2, 80, 20, "Прочитать", haBeforeText, vaCenter);
        G->AddButton(3, 2, 80, 20, "Записать", haBeforeText, vaCenter);
        G->SetCellEx(0, 3, "Опрос");
        G->SetCellEx(1, 3, "Включён");
        G->AddCheckBox(1, 3, false, false);
        G->SetCol(3);
        G->SetRow(3);
    });
    // The picture is only written, not compared with another one. The checks that follow look at
    // chosen points of the same grid.
    ASSERT_TRUE(F.app.SaveToPNG(F.grid, SnapshotPath("grid-parameter-tree.png")));

    TRect Bar = F.Cell(1, 2);
    InflateRect(&Bar, -4, -4);
    const int MidY = Bar.Top + Bar.Height() / 2;
    // The value is 50, so the left end is filled and the right end is not. Five pixels from either
    // end keeps clear of the text in the middle.
    EXPECT_EQ(F.At(Bar.Left + 5, MidY), PixelBlue);
    EXPECT_EQ(F.At(Bar.Right - 5, MidY), PixelWhite);

    const TRect Commented = F.Cell(0, 2);
    EXPECT_EQ(F.At(Commented.Right - 3, Commented.Top + 2), PixelRed);

    const TRect Node = F.Cell(0, 1);
    const int Top = Node.Top + (Node.Height() - 8) / 2;
    // A top-level node has its minus at 5 to 9, one indent of 12 left of the level-2 marks in
    // FlatNodeMarks. The next check finds no upright stroke, so the node is open.
    for (int X = 5; X <= 9; ++X) EXPECT_EQ(F.At(X, Top + 3), PixelBlack);  // the expanded node's minus
    EXPECT_NE(F.At(7, Top + 1), PixelBlack);

    EXPECT_GE(F.FindGlyph("RUZCHK06", F.Cell(1, 3)).X, 0);
    const TRect Markup = F.Cell(1, 1);
    // The red can come only from the font tag in the cell's text, so it shows that the markup was
    // applied.
    EXPECT_GT(F.Count(Markup, [](std::uint32_t P) { return P == PixelRed; }), 5);
    for (int ACol : {2, 3}) {
        const TRect B = F.grid->ButtonRect(ACol, 2);
        EXPECT_EQ(B.Width(), 80);
        EXPECT_EQ(B.Height(), 20);
        EXPECT_GT(F.Count(B, IsDarkInk), 5);  // the caption
    }
}

// Push buttons of the classic look are copied from a picture of the button drawn once;
// each shows what its frame and its caption, drawn straight on the cell, would show,
// raised and pressed, the first time and from the kept picture after.
TEST(CellControlsDraw, ButtonsShowTheFrameAndCaptionDrawnStraight) {
    // The two buttons differ in size, alignment and caption, so a kept picture used for the wrong
    // button would show as a difference.
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->AddButton(1, 1, 80, 20, "Прочитать", haBeforeText, vaCenter);
        G->AddButton(2, 2, 60, 18, "Записать длинно", haLeft, vaTop);
    });
    struct TCase {
        int Col, Row;
        const char* Caption;
    };
    // Raised comes twice, with pressed in between. The last round has to give the raised picture
    // again and not the pressed one painted just before.
    for (bool Pressed : {false, true, false})
        for (const TCase& Case : {TCase{1, 1, "Прочитать"}, TCase{2, 2, "Записать длинно"}}) {
            SCOPED_TRACE(String(Case.Caption) + (Pressed ? " pressed" : ""));
            F.grid->PushButton(Case.Col, Case.Row, Pressed);
            F.Repaint();
            const TRect B = F.grid->ButtonRect(Case.Col, Case.Row);
            // The picture to compare with, drawn at the button's size by plain GDI calls and
            // without any of the grid's button code.
            TBitmap Straight;
            Straight.SetSize(B.Width(), B.Height());
            TCanvas* C = Straight.Canvas();
            // The caption must be drawn in the grid's font, or the letters would differ even with
            // correct painting.
            C->Font()->Assign(F.grid->Font());
            TRect Frame{0, 0, B.Width(), B.Height()};
            DrawFrameControl(C->Handle(), &Frame, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed ? DFCS_PUSHED : 0u));
            SetBkMode(C->Handle(), TRANSPARENT);
            // The room for the caption is 2 pixels inside the frame, or 3 when pressed. A pressed
            // button of 80 by 20 has its text in the rectangle 3, 3, 77, 17.
            const int In = Pressed ? 3 : 2;
            TRect Text{In, In, B.Width() - In, B.Height() - In};
            const String Caption = Case.Caption;
            // The second caption is long for a 60-pixel button, so where the ellipsis cuts it off
            // is compared as well.
            DrawText(C->Handle(), Caption.c_str(), int(Caption.size()), &Text,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            int Differ = 0, Ink = 0;
            for (int Y = 0; Y < B.Height(); ++Y)
                for (int X = 0; X < B.Width(); ++X) {
                    const std::uint32_t Shown = F.At(B.Left + X, B.Top + Y);
                    // Paint brings the bitmap's colour into the form that At returns; each unequal
                    // pixel adds one.
                    Differ += Shown != Fixture::Paint(C->Pixels(X, Y));
                    Ink += IsDarkInk(Shown);
                }
            EXPECT_EQ(Differ, 0);
            // Two blank pictures would match too, so some dark ink is required.
            EXPECT_GT(Ink, 20);  // the caption and the dark edge
        }
}
