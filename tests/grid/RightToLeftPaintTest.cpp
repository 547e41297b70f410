// Cells of a grid laid out right to left: every part of a cell stands where the mirror
// image of the left-to-right cell has it (grid lines, tree lines, node marks, borders,
// check boxes, drop-down buttons, progress bars), while text and pictures read the right
// way round; a grid laid out left to right paints as it always did.
#include <functional>

#include "tests/grid/PaintFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using Fixture = PaintGrid<>;
constexpr std::uint32_t PixelRed = 0xFF0000, PixelBlue = 0x0000FF, PixelWhite = 0xFFFFFF, PixelBlack = 0x000000;

void LayOutRightToLeft(Fixture& F) {
    F.grid->SetBiDiMode(bdRightToLeft);
    F.app.RunUntilIdle();
}

TRect Inside(TRect R) {
    InflateRect(&R, -2, -2);
    return R;
}

}  // namespace

// Nothing here is text or a picture, so the right-to-left grid is the exact mirror image
// of the left-to-right one, pixel for pixel.
TEST(RightToLeftPaint, LinesNodeMarksAndBordersAreTheMirrorImage) {
    auto Prepare = [](TRedIzevozUvuv* G) {
        G->SetRow(1);
        G->CellNode()->SetNodeType(cnFlat);
        G->AddNode(1, 3);
        G->AddNode(2, 1);
        G->SetNodeState(2, true);
        G->SetGridLineWidth(2);
        G->SetHideFocusRect(true);  // only the grid shown last has the focus
        G->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& Borders) {
            if (ACol != 2 || ARow != 2) return;
            Pen->SetColor(clRed);
            Borders = TCellBorders{cbLeft, cbTop};
        };
    };
    Fixture Plain(Prepare), Mirrored(Prepare);
    LayOutRightToLeft(Mirrored);
    const int W = Plain.grid->ClientWidth(), H = Plain.grid->ClientHeight();
    ASSERT_EQ(Mirrored.grid->ClientWidth(), W);

    int Differ = 0;
    TPoint First{-1, -1};
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (Mirrored.At(X, Y) != Plain.At(W - 1 - X, Y) && Differ++ == 0) First = {X, Y};
    EXPECT_EQ(Differ, 0) << "first at " << First.X << "," << First.Y;

    // The drawing is not its own mirror image: the node mark of row 2 stands at the left
    // edge left to right and at the right edge right to left, the bordered cell's left
    // border at its right edge.
    const TRect Node = Plain.Cell(0, 2);
    const int Top = Node.Top + (Node.Height() - 8) / 2;
    EXPECT_EQ(Plain.At(15, Top + 3), PixelBlack);
    EXPECT_NE(Plain.At(W - 1 - 15, Top + 3), PixelBlack);
    EXPECT_EQ(Mirrored.At(W - 1 - 15, Top + 3), PixelBlack);
    const TRect Bordered = Plain.Cell(2, 2);
    const int BorderX = Bordered.Left + 2, BorderY = Bordered.Top + 10;
    EXPECT_EQ(Plain.At(BorderX, BorderY), PixelRed);
    EXPECT_NE(Plain.At(W - 1 - BorderX, BorderY), PixelRed);
    EXPECT_EQ(Mirrored.At(W - 1 - BorderX, BorderY), PixelRed);
}

// Left to right the text of a left-aligned cell starts at its left edge and its check box
// stands before it; right to left both keep to the right edge, the box after the text
// on screen, and the glyphs are the same glyphs the right way round.
TEST(RightToLeftPaint, TextAndCheckBoxesKeepToTheMirroredSideAndReadTheRightWayRound) {
    auto Prepare = [](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetWordWrap(false);
        G->SetCellEx(1, 1, "Left");
        G->SetCellEx(2, 1, "Right");
        G->SetCellEx(1, 2, "Box");
        G->AddCheckBox(1, 2, false, false);
        G->AddCheckBox(2, 2, true, false);
        G->ControlLook()->SetDropDownAlwaysVisible(true);
        G->OnHasComboBox = [](TObject*, int ACol, int ARow, bool& Has) { Has = ACol == 3 && ARow == 1; };
        G->OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& HA, TVAlignment&) {
            if (ACol == 2 && ARow == 1) HA = taRightJustify;
        };
    };
    Fixture Plain(Prepare), Mirrored(Prepare);
    LayOutRightToLeft(Mirrored);
    const int Box = Plain.grid->ControlLook()->CheckSize();

    // Distance of the ink from the cell's near edge (left to right: the left one).
    struct Ink {
        TRect Cell, Text;
        int Lead, Tail;  // from the leading edge to the ink, from the ink to the trailing edge
    };
    auto Measure = [](Fixture& F, bool RightToLeft, int ACol, int ARow) {
        const TRect Cell = F.Cell(ACol, ARow);
        const TRect Text = InkBox(F, Inside(Cell));
        const int FromLeft = Text.Left - Cell.Left, FromRight = Cell.Right - Text.Right;
        return Ink{Cell, Text, RightToLeft ? FromRight : FromLeft, RightToLeft ? FromLeft : FromRight};
    };
    for (bool RightToLeft : {false, true}) {
        SCOPED_TRACE(RightToLeft);
        Fixture& F = RightToLeft ? Mirrored : Plain;
        const Ink LeftText = Measure(F, RightToLeft, 1, 1), RightText = Measure(F, RightToLeft, 2, 1);
        ASSERT_FALSE(IsRectEmpty(LeftText.Text));
        ASSERT_FALSE(IsRectEmpty(RightText.Text));
        EXPECT_LE(LeftText.Lead, 6);
        EXPECT_GT(LeftText.Tail, 50);
        EXPECT_LE(RightText.Tail, 6);
        EXPECT_GT(RightText.Lead, 50);

        // The check box of "Box" first on the reading side, then its text.
        const TRect Boxed = F.Cell(1, 2);
        const TPoint Glyph = F.FindGlyph("RUZCHK06", Boxed);
        ASSERT_GE(Glyph.X, 0);
        const TRect Text = InkBox(F, TRect{RightToLeft ? Boxed.Left + 2 : Glyph.X + Box, Boxed.Top + 2,
                                           RightToLeft ? Glyph.X : Boxed.Right - 2, Boxed.Bottom - 2});
        ASSERT_FALSE(IsRectEmpty(Text));
        if (RightToLeft) {
            EXPECT_LE(Boxed.Right - (Glyph.X + Box), 3);
            EXPECT_LE(Glyph.X - Text.Right, 6);
        } else {
            EXPECT_LE(Glyph.X - Boxed.Left, 3);
            EXPECT_LE(Text.Left - (Glyph.X + Box), 6);
        }
        // A checked box shows its own glyph, not a mirror image of it.
        EXPECT_GE(F.FindGlyph("RUZCHK05", F.Cell(2, 2)).X, 0);

        // The drop-down button stands at the trailing edge.
        const TRect Combo = F.Cell(3, 1);
        const TRect Button = InkBox(F, Inside(Combo));
        ASSERT_FALSE(IsRectEmpty(Button));
        EXPECT_LE(RightToLeft ? Button.Left - Combo.Left : Combo.Right - Button.Right, 8);
        EXPECT_LE(Button.Width(), 18);
    }

    // The text is the same text, moved to the mirrored place.
    const TRect A = InkBox(Plain, Inside(Plain.Cell(1, 1))), B = InkBox(Mirrored, Inside(Mirrored.Cell(1, 1)));
    ASSERT_EQ(A.Width(), B.Width());
    ASSERT_EQ(A.Height(), B.Height());
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            ASSERT_EQ(Mirrored.At(B.Left + X, B.Top + Y), Plain.At(A.Left + X, A.Top + Y)) << X << "," << Y;
}

// Every kind of cell text keeps to the same side: a left-aligned text at the leading
// edge, a right-aligned one at the trailing edge, whether it is plain, wide, markup or
// turned text.
TEST(RightToLeftPaint, EveryKindOfTextTakesTheSameSide) {
    enum Kind { Plain, Wide, Markup, Turned };
    const struct {
        Kind kind;
        const char* name;
    } cases[] = {{Plain, "plain"}, {Wide, "wide"}, {Markup, "markup"}, {Turned, "turned"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void(TRedIzevozUvuv*)> Prepare = [&c](TRedIzevozUvuv* G) {
            G->SetWordWrap(false);
            G->SetRow(3);
            for (int Col : {1, 2}) {
                switch (c.kind) {
                case Plain: G->SetCellEx(Col, 1, "Side"); break;
                case Wide: G->SetWideCells(Col, 1, u"Side"); break;
                case Markup: G->SetCellEx(Col, 1, "<B>Side</B>"); break;
                case Turned: G->AddRotated(Col, 1, 0, "Side"); break;
                }
            }
            G->OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& HA, TVAlignment&) {
                if (ACol == 2 && ARow == 1) HA = taRightJustify;
            };
        };
        // Markup takes its alignment from its own paragraphs: the right-aligned one says so.
        if (c.kind == Markup) {
            auto Plainly = Prepare;
            Prepare = [Plainly](TRedIzevozUvuv* G) {
                Plainly(G);
                G->SetCellEx(2, 1, "<P align=\"right\"><B>Side</B></P>");
            };
        }
        Fixture LeftToRight(Prepare), RightToLeft(Prepare);
        LayOutRightToLeft(RightToLeft);
        for (bool Mirrored : {false, true}) {
            SCOPED_TRACE(Mirrored ? "right to left" : "left to right");
            Fixture& F = Mirrored ? RightToLeft : LeftToRight;
            for (int Col : {1, 2}) {
                const TRect Cell = F.Cell(Col, 1), Text = InkBox(F, Inside(Cell));
                ASSERT_FALSE(IsRectEmpty(Text)) << Col;
                const int FromLeft = Text.Left - Cell.Left, FromRight = Cell.Right - Text.Right;
                const bool Leading = (Col == 1) != Mirrored;  // where the text belongs: the left side
                EXPECT_LE(Leading ? FromLeft : FromRight, 8) << Col;
                EXPECT_GT(Leading ? FromRight : FromLeft, 50) << Col;
            }
        }
    }
}

// An anchor of a markup text is found where it is drawn: at the mirrored side.
TEST(RightToLeftPaint, AClickFindsAMarkupAnchorWhereItIsDrawn) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetWordWrap(false);
        G->SetRow(1);
        G->SetCellEx(1, 2, "<A HREF=\"cell://R3C3\">Go</A>");
    });
    LayOutRightToLeft(F);
    const TRect Cell = F.Cell(1, 2), Anchor = InkBox(F, Inside(Cell));
    ASSERT_FALSE(IsRectEmpty(Anchor));
    ASSERT_GT(Anchor.Left - Cell.Left, Cell.Right - Anchor.Right);
    F.app.Click(F.grid->Handle(), TPoint{(Anchor.Left + Anchor.Right) / 2, (Anchor.Top + Anchor.Bottom) / 2});
    F.app.RunUntilIdle();
    EXPECT_EQ(F.grid->Col(), 3);
    EXPECT_EQ(F.grid->Row(), 3);
}

// The configurator's parameter tree laid out right to left, kept as a snapshot.
TEST(RightToLeftPaint, ParameterTreeLaidOutRightToLeft) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetGridLineColor(clSilver);
        G->SetShowSelection(false);
        G->SetWordWrap(false);
        G->SetColWidths(0, 140);
        G->SetColWidths(1, 120);
        G->CellNode()->SetNodeType(cnFlat);
        G->CellNode()->SetNodeColor(clBlack);
        G->ControlLook()->SetControlStyle(csWinXP);
        G->SetCellEx(0, 0, "Параметр");
        G->SetCellEx(1, 0, "Значение");
        G->SetCellEx(0, 1, "Измерение");
        G->AddNode(1, 3);
        G->SetCellEx(1, 1, "<b>Канал 1</b>");
        G->SetCellEx(0, 2, "Температура");
        G->AddComment(0, 2, "Градусы");
        G->SetCellEx(1, 2, "50");
        G->AddProgress(1, 2, TColor(0xFF0000), TColor(0xFFFFFF));
        G->AddButton(2, 2, 80, 20, "Прочитать", haBeforeText, vaCenter);
        G->SetCellEx(0, 3, "Опрос");
        G->SetCellEx(1, 3, "Включён");
        G->AddCheckBox(1, 3, false, false);
    });
    LayOutRightToLeft(F);
    ASSERT_TRUE(F.app.SaveToPNG(F.grid, SnapshotPath("grid-parameter-tree-rtl.png")));

    // The bar fills from the right; the comment mark sits in the cell's top left corner;
    // the expanded node's minus stands at the right edge.
    TRect Bar = F.Cell(1, 2);
    InflateRect(&Bar, -4, -4);
    const int MidY = Bar.Top + Bar.Height() / 2;
    EXPECT_EQ(F.At(Bar.Right - 5, MidY), PixelBlue);
    EXPECT_EQ(F.At(Bar.Left + 5, MidY), PixelWhite);
    const TRect Commented = F.Cell(0, 2);
    EXPECT_EQ(F.At(Commented.Left + 2, Commented.Top + 2), PixelRed);
    EXPECT_NE(F.At(Commented.Right - 3, Commented.Top + 2), PixelRed);
    const int W = F.grid->ClientWidth();
    const TRect Node = F.Cell(0, 1);
    const int Top = Node.Top + (Node.Height() - 8) / 2;
    for (int X = 5; X <= 9; ++X) EXPECT_EQ(F.At(W - 1 - X, Top + 3), PixelBlack);
    // The tree's texts keep to the right, by the node marks (the comment mark left out).
    const TRect Measured = F.Cell(0, 2);
    const TRect Text = InkBox(F, TRect{Measured.Left + 10, Measured.Top + 2, Measured.Right - 2, Measured.Bottom - 2});
    ASSERT_FALSE(IsRectEmpty(Text));
    EXPECT_GT(Text.Left - Measured.Left, Measured.Right - Text.Right);
}

// The pointer finds a node mark, a check box and a cell button where they are drawn.
TEST(RightToLeftPaint, ClicksFindTheMirroredNodeMarksCheckBoxesAndButtons) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->CellNode()->SetNodeType(cnFlat);
        G->AddNode(1, 2);  // rows 1 and 2: row 3 stays in view when it closes
        G->AddCheckBox(2, 3, false, false);
        G->MouseActions()->SetPreciseCheckBoxCheck(true);
        G->AddButton(3, 3, 60, 20, "Go", haBeforeText, vaCenter);
    });
    LayOutRightToLeft(F);
    const int W = F.grid->ClientWidth();

    const TRect Boxed = F.Cell(2, 3);
    const TPoint Glyph = F.FindGlyph("RUZCHK06", Boxed);
    ASSERT_GT(Glyph.X, Boxed.Left + Boxed.Width() / 2);
    bool Checked = true;
    F.app.Click(F.grid->Handle(), TPoint{Glyph.X + 6, Glyph.Y + 6});
    F.app.RunUntilIdle();
    ASSERT_TRUE(F.grid->GetCheckBoxState(2, 3, Checked));
    EXPECT_TRUE(Checked);

    const TRect Button = F.grid->ButtonRect(3, 3), Cell = F.Cell(3, 3);
    EXPECT_EQ(Button.Width(), 60);
    EXPECT_LE(Cell.Right - Button.Right, 3);  // before the text: at the right edge
    EXPECT_GT(F.Count(Button, IsDarkInk), 5);  // its caption is drawn there

    // The expanded node's mark, drawn at x 5 .. 9 left to right, at the right edge (last:
    // closing the node hides row 2).
    const TRect Node = F.Cell(0, 1);
    ASSERT_FALSE(F.grid->GetNodeState(1));
    F.app.Click(F.grid->Handle(), TPoint{W - 1 - 7, Node.Top + Node.Height() / 2});
    F.app.RunUntilIdle();
    EXPECT_TRUE(F.grid->GetNodeState(1));
}
