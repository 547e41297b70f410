// Cell painting: the order of the owner-draw layers and the focus rectangle, selection
// colours, the text a cell shows (password cells, line breaks), sort marks, the sizing
// line and the start point of rotated text.
#include <vector>

#include "grid/VerUtilRotated.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/win/Painting.h"
#include "platform/win/VirtualKeys.h"
#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/WindowDC.h"
#include "tests/grid/PaintFixture.h"

namespace {

using Fixture = PaintGrid<>;
constexpr std::uint32_t Green = 0x00FF00, Red = 0xFF0000;

}  // namespace

TEST(CellPaint, OwnerDrawingComesAfterTheContentAndTheFocusRectangleLast) {
    for (int LineWidth : {1, 2}) {
        SCOPED_TRACE(LineWidth);
        std::vector<std::pair<TPoint, TRect>> Drawn;
        Fixture F([&](TRedIzevozUvuv* G) {
            G->SetGridLineWidth(LineWidth);
            G->SetCellEx(2, 2, "Text");
            G->OnDrawCell = [&Drawn, G](TObject*, int ACol, int ARow, const TRect& R, TGridDrawState) {
                Drawn.push_back({TPoint{ACol, ARow}, R});
                G->Canvas()->Brush()->SetColor(clRed);
                G->Canvas()->FillRect(R);
            };
            G->OnCustomCellDraw = [&](TObject*, TCanvas* C, int, int ARow, TGridDrawState, TRect R, bool Printing) {
                EXPECT_FALSE(Printing);
                if (ARow != 2) return;
                C->Brush()->SetColor(clLime);
                C->FillRect(R);
            };
        });
        F.app.Focus(F.grid);
        F.grid->SetCol(2);
        F.grid->SetRow(2);
        Drawn.clear();
        F.Repaint();

        const TRect Cell = F.Cell(2, 2);
        const int Grow = LineWidth - 1;  // the content rectangle reaches the cell's edge less this
        const TRect Expected{Cell.Left + Grow + 1, Cell.Top + Grow + 1, Cell.Right - Grow - LineWidth,
                             Cell.Bottom - Grow - LineWidth};
        bool Seen = false;
        for (auto& [At, R] : Drawn)
            if (At.X == 2 && At.Y == 2) {
                Seen = true;
                EXPECT_EQ(R, Expected);
            }
        EXPECT_TRUE(Seen);
        // The custom drawing covers what OnDrawCell drew in row 2; row 1 keeps OnDrawCell's red.
        EXPECT_EQ(F.At(Cell.Left + 8, Cell.Top + 8), Green);
        EXPECT_EQ(F.At(Centre(F.Cell(2, 1)).X, Centre(F.Cell(2, 1)).Y), Red);
        // The focus rectangle of the current cell is dotted over the custom drawing.
        // Its top edge is the cell's own: that row differs from the same row of the cell
        // beside it.
        const TRect Other = F.Cell(1, 2);
        int Differ = 0;
        for (int X = 0; X < Cell.Width() - 1; ++X) Differ += F.At(Cell.Left + X, Cell.Top) != F.At(Other.Left + X, Other.Top);
        EXPECT_GT(Differ, 10);
    }
}

TEST(CellPaint, SelectedCellsAndTheFocusRectangle) {
    struct Case {
        bool ShowSelection, HideFocusRect, RowSelect;
        TColor Expected;  // the selected cell that is not the current one
        bool FocusRect;
    };
    const Case Cases[] = {
        {true, false, false, clHighlight, true},
        {false, false, false, clWhite, true},
        {false, true, false, clWhite, false},
        {false, false, true, clWhite, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.ShowSelection << C.HideFocusRect << C.RowSelect);
        Fixture F([&](TRedIzevozUvuv* G) {
            G->SetSelectionColor(clNone);
            G->SetShowSelection(C.ShowSelection);
            G->SetHideFocusRect(C.HideFocusRect);
            if (C.RowSelect) G->SetOptions(G->Options() + TGridOptions{goRowSelect});
        });
        F.app.Focus(F.grid);
        F.grid->SetSelection(TGridRect{1, 1, 2, 2});
        F.Repaint();
        // The selection's corner that is not the current cell.
        const int OtherCol = F.grid->Col() == 1 ? 2 : 1, OtherRow = F.grid->Row() == 1 ? 2 : 1;
        const TPoint Middle = Centre(F.Cell(OtherCol, OtherRow));
        EXPECT_EQ(F.At(Middle.X, Middle.Y), Fixture::Paint(C.Expected));
        const TRect Current = F.Cell(F.grid->Col(), F.grid->Row());
        const std::uint32_t Back = F.At(Current.Left + 20, Current.Top + 10);
        const int Marked = F.Count(TRect{Current.Left, Current.Top, Current.Right - 1, Current.Top + 1},
                                   [&](std::uint32_t P) { return P != Back; });
        EXPECT_EQ(Marked > 0, C.FocusRect);
    }
}

TEST(CellPaint, PasswordCellsAndLineBreaks) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetWordWrap(false);
        G->SetRow(3);  // the current cell, with its focus rectangle, out of the way
        G->SetRowHeights(1, 44);
        G->SetCellEx(1, 1, "***");
        G->SetCellEx(2, 1, "abc");
        G->SetCellEx(3, 1, "a\r\nb");
        G->OnIsPasswordCell = [](TObject*, int, int ACol, bool& IsPassword) { IsPassword = ACol == 2; };
    });
    // The password cell draws exactly what a cell holding three password characters draws.
    const TRect Plain = F.Cell(1, 1), Hidden = F.Cell(2, 1);
    int Ink = 0;
    for (int Y = 0; Y < Plain.Height() - 1; ++Y)
        for (int X = 0; X < Plain.Width() - 1; ++X) {
            const std::uint32_t P = F.At(Plain.Left + X, Plain.Top + Y);
            Ink += IsDarkInk(P);
            ASSERT_EQ(F.At(Hidden.Left + X, Hidden.Top + Y), P) << X << "," << Y;
        }
    EXPECT_GT(Ink, 5);
    EXPECT_EQ(F.grid->GetCellEx(2, 1), "abc");

    // One line without Multilinecells: nothing in the lower half; both lines with it.
    const TRect Lines = F.Cell(3, 1);
    const TRect Lower{Lines.Left, Lines.Top + 22, Lines.Right - 1, Lines.Bottom - 1};
    EXPECT_EQ(F.Count(Lower, IsDarkInk), 0);
    F.grid->SetMultilinecells(true);
    F.Repaint();
    EXPECT_GT(F.Count(Lower, IsDarkInk), 5);
}

TEST(CellPaint, SortMarkNeedsMoreThanTwoRows) {
    for (int Rows : {2, 3}) {
        SCOPED_TRACE(Rows);
        Fixture F([&](TRedIzevozUvuv* G) {
            G->SetRowCount(Rows);
            G->SortSettings()->SetShow(true);
            G->SortSettings()->SetColumn(1);
        });
        const TRect Header = F.Cell(1, 0);
        // Inside the header, away from its grey grid lines: the mark's white and grey lines.
        const TRect Inside{Header.Left + 1, Header.Top + 1, Header.Right - 3, Header.Bottom - 3};
        const int Mark = F.Count(Inside, [](std::uint32_t P) { return P == 0xFFFFFF || P == 0x808080; });
        EXPECT_EQ(Mark > 0, Rows == 3);
        const TRect Other = F.Cell(2, 0);
        EXPECT_EQ(F.Count(TRect{Other.Left + 1, Other.Top + 1, Other.Right - 3, Other.Bottom - 3},
                          [](std::uint32_t P) { return P == 0xFFFFFF || P == 0x808080; }),
                  0);
    }
}

TEST(CellPaint, SizingLineDrawnTwiceLeavesNoTrace) {
    Fixture F([](TRedIzevozUvuv* G) { G->SetCellEx(1, 1, "Wide text here"); });
    const int X = F.Cell(1, 1).Left + 10;
    std::vector<std::uint32_t> Before;
    for (int Y = 0; Y < F.grid->ClientHeight(); ++Y) Before.push_back(F.At(X, Y));
    F.grid->DrawSizingLine(X);
    int Changed = 0;
    for (int Y = 0; Y < F.grid->ClientHeight(); ++Y) Changed += F.At(X, Y) != Before[size_t(Y)];
    EXPECT_GT(Changed, 20);  // a dotted line, visible on white and on silver
    F.grid->DrawSizingLine(X);
    for (int Y = 0; Y < F.grid->ClientHeight(); ++Y) ASSERT_EQ(F.At(X, Y), Before[size_t(Y)]) << Y;
}

TEST(CellPaint, RotatedTextStartPoint) {
    TBitmap Surface;
    Surface.SetSize(200, 200);
    TCanvas* C = Surface.Canvas();
    const String Text = "Rotated";
    const TSize Extent = C->TextExtent(Text);
    const TRect R{10, 20, 150, 180};
    TRect Q = R;
    CalcTextPos(C, Q, 90, Text, taRightJustify, vtaTop);
    EXPECT_EQ(Q.Left, R.Right - 2 - Extent.cy);
    EXPECT_EQ(Q.Top, R.Top + 2 + Extent.cx);

    // The origin by quarter and alignment, for c = 3, d = 5, e = 7, f = 11 in (0, 0, 100, 50).
    struct Case {
        int Angle;
        TAlignment HA;
        TVAlignment VA;
        int Left, Top;
    };
    const Case Cases[] = {
        {45, taLeftJustify, vtaTop, 0, 5},       {45, taRightJustify, vtaBottom, 82, 47},
        {45, taCenter, vtaCenter, 41, 26},       {135, taLeftJustify, vtaTop, 11, 8},
        {135, taRightJustify, vtaBottom, 93, 50}, {135, taCenter, vtaCenter, 52, 29},
        {225, taLeftJustify, vtaTop, 18, 3},     {225, taRightJustify, vtaBottom, 100, 45},
        {225, taCenter, vtaCenter, 59, 24},      {315, taLeftJustify, vtaTop, 7, 0},
        {315, taRightJustify, vtaBottom, 89, 42}, {315, taCenter, vtaCenter, 48, 21},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Angle);
        TRect O{0, 0, 100, 50};
        RotatedTextOrigin(O, K.HA, K.VA, 3, 5, 7, 11, K.Angle);
        EXPECT_EQ(O.Left, K.Left);
        EXPECT_EQ(O.Top, K.Top);
        EXPECT_EQ(O.Right, 100);
        EXPECT_EQ(O.Bottom, 50);
    }
}

TEST(CellPaint, WindowFrameOfTheSoftLooks) {
    for (TGridLook Look : {glStandard, glXP}) {
        SCOPED_TRACE(int(Look));
        Fixture F([&](TRedIzevozUvuv* G) {
            G->SetLook(Look);
            G->Parent()->SetColor(clYellow);
        });
        RedrawWindow(F.grid->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        F.app.RunUntilIdle();
        HDC DC = GetWindowDC(F.grid->Handle());
        const COLORREF Inner = GetPixel(DC, 1, 20), Outer = GetPixel(DC, 0, 20);
        ReleaseDC(F.grid->Handle(), DC);
        EXPECT_EQ(Inner == ColorToRGB(TColor(0x808080)) && Outer == ColorToRGB(clYellow), Look == glXP);
    }
}

TEST(CellPaint, MarkupWideAndRichTextCells) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetCellEx(1, 1, "<font color=\"clRed\">Red</font>");
        G->SetWideCells(2, 1, u"Wide");
        G->SetCellEx(3, 1, "{\\rtf1\\ansi Rich}");
        G->SetCellEx(3, 2, "{\\rtf1\\ansi Rich}");
        G->SetCellEx(3, 3, "{\\rtf1\\ansi Rich}");
        G->SetSelectionColor(clNone);
    });
    EXPECT_GT(F.Count(F.Cell(1, 1), [](std::uint32_t P) { return P == Red; }), 5);
    EXPECT_GT(F.Count(F.Cell(2, 1), IsDarkInk), 5);
    EXPECT_GT(F.Count(F.Cell(3, 1), IsDarkInk), 5);

    // A selected rich-text cell that is not the current one stays on the highlight.
    F.grid->SetSelection(TGridRect{3, 2, 3, 3});
    F.Repaint();
    const int OtherRow = F.grid->Row() == 3 ? 2 : 3;
    const TRect Rich = F.Cell(3, OtherRow);
    EXPECT_GT(F.Count(Rich, IsDarkInk), 5);
    EXPECT_EQ(F.At(Rich.Right - 6, Rich.Bottom - 4), Fixture::Paint(clHighlight));
}

TEST(CellPaint, FontStyleFromTheCellColourEventReachesTheText) {
    // The same text three times in one row: the event makes the first bold and the
    // third italic; the middle one keeps the grid's regular font.
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        for (int C = 1; C <= 3; ++C) G->SetCellEx(C, 1, "Mmmm Www");
        G->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont* AFont) {
            if (ARow != 1) return;
            if (ACol == 1) AFont->SetStyle(AFont->Style() + TFontStyles{fsBold});
            if (ACol == 3) AFont->SetStyle(AFont->Style() + TFontStyles{fsItalic});
        };
    });
    auto InkOf = [&](int ACol) {
        const TRect R = F.Cell(ACol, 1);
        return F.Count(TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}, IsDarkInk);
    };
    auto Reach = [&](int ACol) {  // one past the rightmost column of ink
        const TRect R = F.Cell(ACol, 1);
        int Right = R.Left;
        for (int X = R.Left; X < R.Right - 1; ++X)
            for (int Y = R.Top; Y < R.Bottom - 1; ++Y)
                if (IsDarkInk(F.At(X, Y))) Right = X + 1;
        return Right - R.Left;
    };
    const int Regular = InkOf(2);
    ASSERT_GT(Regular, 20);
    EXPECT_GT(InkOf(1), Regular * 5 / 4);  // bold strokes are heavier
    EXPECT_GT(Reach(1), Reach(2));         // and bold text wider
    // Italic text leans: the same ink count, a different picture.
    const TRect Upright = F.Cell(2, 1), Leaning = F.Cell(3, 1);
    int Differ = 0;
    for (int Y = 0; Y < Upright.Height() - 1; ++Y)
        for (int X = 0; X < Upright.Width() - 1; ++X)
            Differ += IsDarkInk(F.At(Upright.Left + X, Upright.Top + Y)) !=
                      IsDarkInk(F.At(Leaning.Left + X, Leaning.Top + Y));
    EXPECT_GT(Differ, 10);
}

TEST(CellPaint, BlinkingTextShowsInOnePhaseAndNotInTheOther) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetCellEx(1, 1, "<BLINK>Blink</BLINK>");
        G->SetCellEx(2, 1, "<BLINK>Blink</BLINK>");
    });
    const TRect Cell = F.Cell(1, 1);
    const TRect Inside{Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1};
    // While blinking is off the text stays.
    EXPECT_GT(F.Count(Inside, IsDarkInk), 5);

    F.grid->SetEnableBlink(true);
    int Shown = 0, Hidden = 0;
    for (int Tick = 0; Tick < 4; ++Tick) {
        F.app.Advance(500);
        F.app.RunUntilIdle();
        const int Ink = F.Count(Inside, IsDarkInk);
        if (F.grid->BlinkPhase()) {
            EXPECT_GT(Ink, 5) << "tick " << Tick;
            ++Shown;
        } else {
            EXPECT_EQ(Ink, 0) << "tick " << Tick;
            // Nothing of the cell but its background: the text takes the brush colour.
            EXPECT_EQ(F.Count(Inside, [](std::uint32_t P) { return P != 0xFFFFFF; }), 0);
            ++Hidden;
        }
    }
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Hidden, 2);
}

TEST(CellPaint, ZoomGrowsTheFontOfEveryCell) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetWordWrap(false);
        G->SetCellEx(1, 1, "Mmmm");
        G->SetWideCells(2, 1, u"Mmmm");
        G->SetCellEx(3, 1, "<b>Mmmm</b>");
    });
    // One past the rightmost column of ink and the lowest row of ink in a cell.
    auto Reach = [&](int ACol) {
        const TRect R = F.Cell(ACol, 1);
        TPoint Far{0, 0};
        for (int X = R.Left; X < R.Right - 1; ++X)
            for (int Y = R.Top; Y < R.Bottom - 1; ++Y)
                if (IsDarkInk(F.At(X, Y))) Far = TPoint{std::max(Far.X, X + 1 - R.Left), std::max(Far.Y, Y + 1 - R.Top)};
        return Far;
    };
    TPoint Before[4];
    for (int C = 1; C <= 3; ++C) {
        Before[C] = Reach(C);
        ASSERT_GT(Before[C].X, 10) << C;
    }
    F.grid->Zoom(6);
    F.app.RunUntilIdle();
    for (int C = 1; C <= 3; ++C) {
        const TPoint After = Reach(C);
        EXPECT_GT(After.X, Before[C].X + 8) << "column " << C;
        EXPECT_GT(After.Y, Before[C].Y + 3) << "column " << C;
    }
    F.grid->Zoom(-6);
    F.app.RunUntilIdle();
    for (int C = 1; C <= 3; ++C) EXPECT_EQ(Reach(C), Before[C]) << "column " << C;
}

TEST(CellPaint, ARightToLeftGridLaysItsColumnsOutFromTheRightEdge) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRow(3);
        G->SetCellEx(1, 1, "First");
    });
    const TRect LeftToRight = F.Cell(1, 1);
    F.grid->SetBiDiMode(bdRightToLeft);
    F.app.RunUntilIdle();
    const TRect Mirrored = F.Cell(1, 1);
    EXPECT_EQ(Mirrored.Right, F.grid->ClientWidth() - LeftToRight.Left);
    EXPECT_EQ(Mirrored.Width(), LeftToRight.Width());
    // The fixed column stands at the right edge, the text in its mirrored cell, readable.
    EXPECT_EQ(F.At(F.grid->ClientWidth() - 20, F.Cell(0, 2).Top + 10), Fixture::Paint(clSilver));
    EXPECT_EQ(F.At(20, F.Cell(3, 2).Top + 10), Fixture::Paint(clWhite));
    EXPECT_GT(F.Count(TRect{Mirrored.Left, Mirrored.Top, Mirrored.Right - 1, Mirrored.Bottom - 1}, IsDarkInk), 5);
    EXPECT_EQ(F.Count(TRect{LeftToRight.Left, LeftToRight.Top, LeftToRight.Right - 1, LeftToRight.Bottom - 1},
                      IsDarkInk),
              0);
    // A click on the mirrored cell picks it, and its editor opens over it.
    F.app.Click(F.grid->Handle(), Centre(Mirrored));
    F.app.RunUntilIdle();
    EXPECT_EQ(F.grid->Col(), 1);
    EXPECT_EQ(F.grid->Row(), 1);
    F.app.Focus(F.grid);
    F.app.KeyPress(VK_F2);
    F.app.RunUntilIdle();
    TInplaceEdit* Editor = F.grid->PlainEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->Visible());
    EXPECT_GE(Editor->Left(), Mirrored.Left - 1);
    EXPECT_LE(Editor->Left() + Editor->Width(), Mirrored.Right + 1);

    F.grid->SetBiDiMode(bdLeftToRight);
    F.app.RunUntilIdle();
    EXPECT_EQ(F.Cell(1, 1), LeftToRight);
}

TEST(CellPaint, RowsDraggedOutInDisjunctRowSelectionShowSelectedTextWhileTheButtonIsDown) {
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetOptions(G->Options() - TGridOptions{goEditing} + TGridOptions{goRangeSelect});
        G->MouseActions()->SetDisjunctRowSelect(true);
        G->SetSelectionColor(clYellow);
        G->SetSelectionTextColor(TColor(0x0000FF));  // red
        for (int R = 1; R <= 3; ++R) G->SetCellEx(2, R, "Mmmm");
    });
    auto RedInk = [&](int ARow) {
        const TRect R = F.Cell(2, ARow);
        return F.Count(TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}, [](std::uint32_t P) { return P == Red; });
    };
    F.app.MouseDown(F.grid->Handle(), Centre(F.Cell(2, 1)));
    F.app.MouseMove(F.grid->Handle(), Centre(F.Cell(2, 2)));
    F.app.MouseMove(F.grid->Handle(), Centre(F.Cell(2, 3)));
    F.app.RunUntilIdle();
    ASSERT_TRUE(F.grid->MouseRangeSelecting());
    // Row 2 is in no set yet, but lies in the range being dragged out.
    EXPECT_FALSE(F.grid->GetRowSelect(2));
    EXPECT_GT(RedInk(2), 5);
    F.app.MouseUp(F.grid->Handle(), Centre(F.Cell(2, 3)));
    F.app.RunUntilIdle();
    EXPECT_FALSE(F.grid->MouseRangeSelecting());
}

// A hidden column shows nothing of its cells: neither the comment mark in a cell's
// corner nor its text reaches the cell beside it.
TEST(CellPaint, AHiddenColumnsCellsLeaveTheirNeighboursAsTheyAre) {
    Fixture F([](TRedIzevozUvuv* G) { G->SetColWidths(2, 0); });
    auto shown = [&] {
        std::vector<std::uint32_t> Pixels;
        for (int Y = 0; Y < F.grid->ClientHeight(); ++Y)
            for (int X = 0; X < F.grid->ClientWidth(); ++X) Pixels.push_back(F.At(X, Y));
        return Pixels;
    };
    const std::vector<std::uint32_t> Plain = shown();
    F.grid->AddComment(2, 1, "note");
    F.grid->SetCellEx(2, 2, "WWWWWWWW");
    F.grid->SetColors(2, 2, clRed);
    F.Repaint();
    EXPECT_TRUE(shown() == Plain);
}

TEST(CellPaint, OverAPendingWhiteStartTheCellsGiveWhatAWhiteSurfaceGives) {
    // A paint over a buffer whose white start is still pending leaves the pixels under
    // the cells to the cells: the picture must be the one painted over white pixels,
    // with tree lines reaching into the next row, a gradient cell and a cell whose
    // brush the colour event clears (its inside shows the white start).
    Fixture F([](TRedIzevozUvuv* G) {
        G->SetRowCount(7);
        G->AddNode(1, 4);
        for (int R = 1; R < 7; ++R) G->SetCellEx(1, R, "Node text");
        G->SetColors(2, 3, clYellow);
        G->GetCellProperties(2, 3)->SetBrushColorTo(clBlue);
        G->OnGetCellColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
            if (ARow == 4 && ACol == 3) ABrush->SetStyle(bsClear);
        };
    });
    const int W = F.grid->ClientWidth(), H = F.grid->ClientHeight();
    auto Paint = [&](bool Pending) {
        TPixelSurface S(W, H, Pending ? 0xFF123456u : 0xFFFFFFFFu);
        HDC DC = CreateSurfaceDC(&S);
        if (Pending) DC->SetPendingFill({0, 0, W, H}, 0xFFFFFFFFu);
        F.grid->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        MakePendingFill(DC);
        DeleteDC(DC);
        return S;
    };
    const TPixelSurface White = Paint(false), Pending = Paint(true);
    int Differ = 0;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (White.At(X, Y) != Pending.At(X, Y) && Differ++ == 0)
                ADD_FAILURE() << "first difference at " << X << "," << Y;
    EXPECT_EQ(Differ, 0);
    // What was drawn: the text, the gradient's blue end and the cleared cell's white inside.
    auto Count = [&](const TRect& R, auto&& For) {
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) N += For(White.At(X, Y) & 0xFFFFFF) ? 1 : 0;
        return N;
    };
    EXPECT_GT(Count(F.Cell(1, 2), IsDarkInk), 20);
    EXPECT_GT(Count(F.Cell(2, 3), [](std::uint32_t P) { return (P & 0xFFFF00) < 0x404000 && (P & 0xFF) > 0x80; }), 0);
    const TRect Cleared = F.Cell(3, 4);
    EXPECT_EQ(Count({Cleared.Left + 2, Cleared.Top + 2, Cleared.Right - 2, Cleared.Bottom - 2},
                    [](std::uint32_t P) { return P != 0xFFFFFF; }),
              0);
}
