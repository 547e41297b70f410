// The text stage of cell painting: selection colours, the text as plain text, markup,
// wide text or rich text, the background picture, the selection frame and the sort
// mark of header cells; and rich text rendered into a rectangle.
#include <algorithm>
#include <cmath>

#include "grid/VerAvurPaint.h"
#include "grid/VerUtilDraw.h"
#include "grid/VerUtilText.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/controls/RichEdit.h"

namespace {

// Left alignment needs no bit of its own, so 0 stands for it and the result can be or-ed straight
// into a DrawText format.
unsigned HorzTextFlag(TAlignment HA) {
    return HA == taRightJustify ? DT_RIGHT : HA == taCenter ? DT_CENTER : 0;
}

unsigned VertTextFlag(TVAlignment VA) {
    return VA == vtaCenter ? DT_VCENTER : VA == vtaBottom ? DT_BOTTOM : 0;
}

// Where a sort mark stands vertically in a text rectangle.
int SortMarkY(const TRect& TR, TVAlignment VA) {
    // The values are where the middle of the mark goes. For a rectangle from 20 to 40 that is 30
    // when centred, 32 at the bottom and 28 at the top; the 8 pixels keep the mark's lower or
    // upper half inside.
    switch (VA) {
    case vtaCenter:
        return TR.Top + (TR.Bottom - TR.Top) / 2;
    case vtaBottom:
        return TR.Bottom - 8;
    default:
        return TR.Top + 8;
    }
}

// The canvas's context made ready for plain text on pixels: its font and brush selected.
// The pen is left for whatever draws a line next (a cell's own lines are filled without
// it). A recording gets everything selected, as the canvas always did.
HDC TextHandle(TCanvas* C) {
    // With no context yet, a recording one or one without a surface, the full Handle does the
    // work; otherwise just the states named below are brought up to date.
    HDC DC = C->CurrentHandle();
    if (DC == nullptr || DC->Recorder != nullptr || !DC->HasSurface()) return C->Handle();
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    return DC;
}

// Whether a cell's graphic is placed by how wide its text is: a comment mark stands in
// the cell's corner and a node mark at its left whatever the text, so a text beside
// them need not be measured.
bool PlacedByTextWidth(const TCellGraphic& G) { return G.CellType() != ctComment && G.CellType() != ctNode; }

// The transparent flag is set on the glyph itself and stays set after drawing.
void DrawGlyphTransparent(TCanvas* C, TBitmap* Glyph, int X, int Y) {
    Glyph->SetTransparent(true);
    C->Draw(X, Y, Glyph);
}

}  // namespace

// There are two answers. The result says that the cell keeps room for a sort mark, and MarkShown
// says whether a mark is really drawn there, so a caller can narrow its text without drawing
// anything. RC is the real column, the numbering the sort settings and the index list use.
bool TRedIzevozUvuv::IsSortIndicatorCell(int RC, int ARow, bool& MarkShown) {
    MarkShown = false;
    if (!FSortSettings->Show() || ARow != FSortSettings->Row() || GetRowCountEx() <= 2 || GetFixedRowsEx() < 1)
        return false;
    const int Position = FSortIndexes->FindIndex(RC);
    if (RC != FSortSettings->Column() && Position < 0) return false;
    if (RC < GetFixedColsEx() && !FSortSettings->FixedCols()) return false;
    // A column outside the index list (negative) or first in it (0) shows its mark in either mode.
    // With columns 4 and 2 sorted in that order, column 2 has position 1, so it keeps the room but
    // gets a mark only when IndexShow is on.
    MarkShown = Position < 1 || FSortSettings->IndexShow();
    return true;
}

// Colours are settled first, then the text, then background and frame, and after that one branch
// by text type draws and leaves. The measured width goes back in P.TextWidth.
void TRedIzevozUvuv::DrawCellTextPart(TCellPaint& P) {
    TCanvas* C = P.Canvas;
    const int RC = P.RC, ARow = P.ARow;
    const TGridOptions Opts = Options();
    TColor LinkColor = FURLColor;

    // With goRowSelect a cell also counts as selected through the row set, but just from the first
    // non-fixed column on, so fixed cells keep their look.
    const bool Selected =
        P.S.contains(gdSelected) || (Opts.contains(goRowSelect) && RC >= GetFixedColsEx() && RowInSelectSet(P.RS));
    // The focused cell keeps its own colours unless goDrawFocusSelected asks for it to look
    // selected.
    const bool FocusedPlain = P.S.contains(gdFocused) && !Opts.contains(goDrawFocusSelected);
    if (Selected && !FocusedPlain) {
        if (FShowSelection) {
            // clNone means that the selection has no colour of its own here, and the brush stays
            // as the cell had it.
            if (FSelectionColor != clNone) C->Brush()->SetColor(FSelectionColor);
            if (FSelectionTextColor != clNone) C->Font()->SetColor(FSelectionTextColor);
            LinkColor = FSelectionTextColor;
        } else if (!Focused() || HasCheckBox(RC, ARow)) {
            // When the selection is not to show, an unfocused grid or a check box cell goes back
            // to the colours saved in P. In a focused grid other cells keep the colours they came
            // in with.
            C->Brush()->SetColor(P.SavedBrush);
            C->Font()->SetColor(P.SavedFont);
            LinkColor = FURLColor;
        }
    }

    String T = GetFormattedCell(RC, ARow);
    const TTextType Kind = CellTextType(RC, T);
    // Kind is settled before the formula is worked out, so a formula cell takes the plain text
    // path below whatever its result looks like.
    if (Kind == ttFormula) CalcCell(RC, ARow, T);
    const int ErrFrom = P.G != nullptr ? P.G->CellErrFrom() : 0;
    const int ErrLen = P.G != nullptr ? P.G->CellErrLen() : 0;
    bool Password = false;
    GetCellPassword(RC, ARow, Password);
    // Masking keeps the length of the text and covers line breaks too, so a masked text has a
    // single line.
    if (Password) T.assign(T.size(), FPasswordChar);

    TRect TR = P.R;
    const bool Filtered = ARow == 0 && GetFilter(RC);
    if (Filtered) DrawBitmapResourceTransp(C, FixedColor(), TRect{P.R.Right - 16, P.R.Top, P.R.Right, P.R.Bottom}, "RUZFILT");

    const bool CellFixed = P.S.contains(gdFixed);
    // Outside the row or column sets a cell shows its own colours again, except while a
    // plain range is being dragged out, which shows as selected until the button is up.
    if (!CellFixed && !FMouseRangeSelecting &&
        ((FMouseActions->DisjunctRowSelect() && !RowInSelectSet(P.RS)) ||
         (FMouseActions->DisjunctColSelect() && !ColInSelectSet(RC)))) {
        LinkColor = FURLColor;
        C->Brush()->SetColor(Color());
        C->Font()->SetColor(Font()->Color());
        // The brush and font were just reset to the grid's own, so the cell's properties and the
        // colour event have to be applied again on top of them.
        GetCellColor(RC, ARow, P.S, C->Brush(), C->Font());
    }
    // Both calls get the whole cell, before margins and graphics narrow TR, and come before the
    // DisplText test, so a cell that hides its text still has its background and frame.
    DrawCellBackGround(P, TR);
    DrawSelectionFrame(P, TR);
    if (!P.DisplText) return;

    TR.Left += FXYOffset.X;
    TR.Right -= FXYOffset.X;
    TR.Top += FXYOffset.Y;
    int GraphicOffset = 0;
    if (P.G != nullptr) {
        if (P.GHA == haBeforeText) TR.Left += P.GW;
        // GraphicOffset remembers the graphic's width for the sort mark of plain text, which is
        // placed from the whole cell again after TR has been reset.
        if (P.HA == taLeftJustify && (P.GHA == haBeforeText || P.GHA == haLeft)) GraphicOffset = P.GW;
        if (P.GHA == haAfterText) TR.Right -= P.GW;
        if (P.GVA == vaAboveText) TR.Top += P.GH;
        if (P.GVA == vaUnderText) TR.Bottom -= P.GH;
    }
    bool MarkShown = false;
    const bool SortCell = IsSortIndicatorCell(RC, ARow, MarkShown);
    const bool PlainText = Kind != ttHTML && Kind != ttRTF && Kind != ttUnicode;
    HDC DC = PlainText ? TextHandle(C) : C->Handle();

    // In a grid laid out right to left the cell is drawn on a mirrored canvas; its text
    // is written on the plain canvas into TR mirrored, so that it reads the right way round.
    if (Kind == ttHTML) {
        // Filter picture and sort mark take their room from the right. If TR.Right is 100 in a
        // filtered sort cell, the markup ends at 72 and the mark stands at 74.
        if (Filtered) TR.Right -= 18;
        TR.Left -= 1;
        if (SortCell) TR.Right -= 10;
        String Anchor, Strip, Focus, ControlID, ControlValue, ControlType;
        int XSize = 0, YSize = 0, Links = 0, MouseLink = -1;
        TRect HoverRect{}, ControlRect{};
        // Blinking text shows in the visible phase only; while blinking is off it stays shown.
        const bool BlinkShown = !FEnableBlink || FBlinkPhase;
        {
            TPlainTextScope Plain(this, TR);
            // Of all that HTMLDrawEx hands back, just XSize is used afterwards, for P.TextWidth.
            HTMLDrawEx(C, T, TR, FGridImages, TR.Left, TR.Top, -1, 0, 1, false, false, false, false, BlinkShown,
                       false, !FEnhTextSize, FMarkupButtonPressed, 0.0, LinkColor, clNone, clNone, TColor(0x808080),
                       Anchor, Strip, Focus, XSize, YSize, Links, MouseLink, HoverRect, ControlRect, ControlID,
                       ControlValue, ControlType, FPictureCache.get(), FPictureContainer, Handle(), Plain.Mirrors());
        }
        if (SortCell && MarkShown) DrawSortIndicator(C, RC, TR.Right + 2, SortMarkY(TR, P.VA));
        P.TextWidth = XSize + 2;
        return;
    }

    // Rich and wide text fill their rectangle, except a selected unfocused cell that
    // keeps the highlight behind it.
    const bool KeepHighlight = P.S.contains(gdSelected) && !P.S.contains(gdFocused) && FSelectionColor == clNone;
    auto FillText = [&]() {
        // The pen takes the brush's colour so that Rectangle leaves no visible outline. It is
        // changed even when the fill itself is left out.
        C->Pen()->SetColor(C->Brush()->Color());
        if (!KeepHighlight) C->Rectangle(TR);
    };

    if (Kind == ttRTF) {
        FillText();
        // A clear brush lets the text go over the fill without painting its own background; the
        // solid style is put back after the text.
        C->Brush()->SetStyle(bsClear);
        {
            TPlainTextScope Plain(this, TR);
            RTFPaint(RC, ARow, C, TR);
        }
        C->Brush()->SetStyle(bsSolid);
        C->Font()->SetColor(clBlack);
        return;
    }

    if (Kind == ttUnicode) {
        // The text is read again from the cell because T holds it in its encoded form.
        const WideString W = GetWideCells(RC, ARow);
        if (SortCell) {
            TR.Right -= 10;
            if (MarkShown) DrawSortIndicator(C, RC, TR.Right + 3, SortMarkY(TR, P.VA));
        }
        // Fixed cells are not filled, so what was painted under them stays visible.
        if (!CellIsFixed(P.ACol, ARow)) FillText();
        unsigned Format = HorzTextFlag(P.HA) | VertTextFlag(P.VA);
        // Wrapping or multiline grids break the text into lines; otherwise it stays on one line
        // and ends in an ellipsis when it is too wide.
        Format |= (FWordWrap || FMultilinecells) ? DT_WORDBREAK | DT_NOPREFIX : DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS;
        C->Brush()->SetStyle(bsClear);
        {
            TPlainTextScope Plain(this, TR);
            DrawTextExW(C->Handle(), W.c_str(), int(W.size()), &TR, Plain.Format(Format), nullptr);
        }
        C->Brush()->SetStyle(bsSolid);
        return;
    }

    // Plain text.
    const bool SortColumn = FSortSettings->Show() && RC == FSortSettings->Column();
    // The mark of a centred header stands at the left edge, so the text moves away from it. In row
    // 0 the 14 pixels of SortRoom are added to these 10, which narrows the rectangle by 24 and
    // shifts the centre by 12.
    if (P.HA == taCenter && SortColumn && ARow == FSortSettings->Row()) TR.Left += 10;
    const int SortRoom = ARow == 0 && SortColumn ? 14 : 0;
    const bool Link = ShowsAsLink(RC, T);
    if (Link) {
        // T is a local copy, so the protocol goes from the shown text and not from the cell.
        if (!FURLFull) StripURLProtocol(T);
        C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsUnderline});
        C->Font()->SetColor(LinkColor);
    }
    unsigned Format = DT_EDITCONTROL;
    // Line breaks count in a multiline grid only: "a\nb" gives 2 there and 1 elsewhere.
    const size_t Lines = FMultilinecells ? size_t(std::count(T.begin(), T.end(), '\n')) + 1 : 1;
    if (Lines == 1 && !FWordWrap) {
        // A single line ends at its first break, so "ab\r\ncd" is drawn as "ab" and no break
        // character is shown.
        const size_t Break = T.find_first_of("\r\n");
        if (Break != String::npos) T.resize(Break);
        Format = DT_SINGLELINE;
        if (FEnhTextSize) Format |= DT_END_ELLIPSIS;
    } else if (FWordWrap && !FMultilinecells && FEnhTextSize) {
        Format |= DT_END_ELLIPSIS;
    }
    Format |= DT_EXPANDTABS | DT_NOPREFIX | HorzTextFlag(P.HA) | VertTextFlag(P.VA);
    // A multiline grid without word wrap gets neither flag here, so a text of several lines breaks
    // just at its own line breaks.
    if (FWordWrap)
        Format |= DT_WORDBREAK | DT_EDITCONTROL;
    else if (!FMultilinecells)
        Format |= DT_SINGLELINE;
    if (UseRightToLeftReading()) Format |= DT_RTLREADING;
    SetBkMode(DC, TRANSPARENT);
    // The room is taken on the side where the mark goes: right of a left-justified text, left of a
    // right-justified or centred one.
    if (P.HA == taLeftJustify)
        TR.Right -= SortRoom;
    else
        TR.Left += SortRoom;
    if (Filtered) TR.Right -= 16;
    {
        TPlainTextScope Plain(this, TR);
        if (P.G != nullptr && PlacedByTextWidth(*P.G) && !T.empty()) {
            // DT_CALCRECT changes the rectangle it is given, so a copy is measured and TR stays
            // the drawing rectangle. Without a graphic that depends on the width, P.TextWidth is
            // left as it was.
            TRect Measure = TR;
            DrawTextEx(TextHandle(C), T.c_str(), int(T.size()), &Measure, Format | DT_CALCRECT, nullptr);
            P.TextWidth = Measure.Right - TR.Left + 2;
        }
        // An empty text draws nothing (the text is drawn transparent, with no fill): the
        // canvas is made ready as for a text all the same.
        HDC TextDC = TextHandle(C);
        if (!T.empty()) DrawTextEx(TextDC, T.c_str(), int(T.size()), &TR, Plain.Format(Format), nullptr);
        // The error lines are drawn inside the same scope and rectangle as the text, so they fall
        // under the characters they mark.
        if (ErrLen > 0) DrawErrorLines(this, C, T, TR, C->TextHeight("hg"), ErrFrom, ErrLen);
    }

    // The mark is placed from the whole cell, without the margins and the sort room taken off for
    // the text.
    TR = P.R;
    if (Filtered) TR.Right -= 16;
    if (SortCell && MarkShown) {
        // Room is the text width, held between 0 and the cell width less 16, so a long text cannot
        // push the mark out. In a cell from 0 to 100 without a graphic, a text of 30 puts the mark
        // at 40 when left-justified and at 60 when right-justified; a text of 200 counts as 84 and
        // gives 94 and 6.
        const int Room = std::max(0, std::min(TR.Right - TR.Left - 16, C->TextWidth(T)));
        int X = TR.Left + 8;
        if (P.HA == taLeftJustify) X = TR.Left + Room + GraphicOffset + 10;
        if (P.HA == taRightJustify) X = TR.Right - Room - 10;
        DrawSortIndicator(C, RC, X, SortMarkY(TR, P.VA));
    }
    // The underline was added for this text alone and must not carry over to what is drawn next
    // with this canvas.
    if (Link) C->Font()->SetStyle(C->Font()->Style() - TFontStyles{fsUnderline});
}

// The background picture under a cell's text.
void TRedIzevozUvuv::DrawCellBackGround(TCellPaint& P, const TRect& TR) {
    TBitmap* Picture = FBackGround->Bitmap();
    // A cell with a colour of its own keeps it and gets no picture.
    if (Picture->Empty() || Colors(P.RC, P.ARow) != clNone) return;
    const bool CellFixed = P.S.contains(gdFixed);
    const TBackGroundCells Which = FBackGround->Cells();
    if ((Which == bcNormal && CellFixed) || (Which == bcFixed && !CellFixed)) return;
    const bool ShownSelected = (P.S.contains(gdSelected) && !P.S.contains(gdFocused)) ||
                               (P.S.contains(gdFocused) && Options().contains(goDrawFocusSelected));
    // The picture would cover the highlight, so a cell that shows as selected goes without it.
    if (ShownSelected && FShowSelection) return;

    TCanvas* C = P.Canvas;
    SetBkMode(C->Handle(), TRANSPARENT);
    const int BW = Picture->Width(), BH = Picture->Height();
    if (FBackGround->Display() == bdFixed) {
        TRect Placed{FBackGround->Left(), FBackGround->Top(), FBackGround->Left() + BW, FBackGround->Top() + BH};
        // The picture stands at its place in the client area, the right way round, also
        // under a mirrored cell: the part that shows is taken where the cell shows.
        TRect Shown = TR;
        if (CanvasMirrored()) Shown = MirroredRect(TR);
        TRect Part;
        if (!IntersectRect(&Part, &Placed, &Shown)) return;
        // The source is the visible part counted from the picture's own corner: with the picture
        // at 50 and the part starting at 80, copying starts at 30.
        TRect Source = Part;
        OffsetRect(&Source, -Placed.Left, -Placed.Top);
        C->CopyRect(CanvasMirrored() ? MirroredRect(Part) : Part, Picture->Canvas(), Source);
        return;
    }
    // A zero size would divide by zero below and keep the tile loops from advancing.
    if (BW <= 0 || BH <= 0) return;
    // Tiling starts at the first cell the picture covers. The widths and heights before this cell
    // tell how far into a tile it begins, so the pattern runs on from cell to cell.
    const int FirstCol = Which == bcNormal ? GetFixedColsEx() : 0;
    const int FirstRow = Which == bcNormal ? GetFixedRowsEx() : 0;
    int OffX = 0, OffY = 0;
    for (int c = FirstCol; c < P.ACol; ++c) OffX += ColWidths(c);
    for (int r = FirstRow; r < P.ARow; ++r) OffY += RowHeights(r);
    // Adding the size before the second remainder keeps the offset between 0 and BW - 1 even for a
    // negative sum. With a width of 64 and 150 pixels of columns before the cell, it is 22.
    OffX = ((OffX % BW) + BW) % BW;
    OffY = ((OffY % BH) + BH) % BH;
    // Just the first tile in each direction starts inside the picture; the step sets the source
    // back to 0 for the rest. With an offset of 22 in a width of 64, the first piece is up to 42
    // wide and the next up to 64.
    for (int Y = TR.Top - 1, SY = OffY; Y < TR.Bottom; SY = 0) {
        const int H = std::min(BH - SY, TR.Bottom - Y);
        for (int X = TR.Left - 1, SX = OffX; X < TR.Right; SX = 0) {
            const int W = std::min(BW - SX, TR.Right - X);
            C->CopyRect(TRect{X, Y, X + W, Y + H}, Picture->Canvas(), TRect{SX, SY, SX + W, SY + H});
            X += W;
        }
        Y += H;
    }
}

// The frame round the selection, drawn in pieces by the cells on its edges.
void TRedIzevozUvuv::DrawSelectionFrame(TCellPaint& P, const TRect& TR) {
    if (!FSelectionRectangle) return;
    const TGridRect Sel = Selection();
    // Cells outside the selection draw nothing, and inner cells pass all the edge tests below
    // without drawing. A selection of one cell draws all four sides.
    if (P.ACol < Sel.Left || P.ACol > Sel.Right || P.ARow < Sel.Top || P.ARow > Sel.Bottom) return;
    TCanvas* C = P.Canvas;
    const int LW = GridLineWidth();
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetWidth(2);
    const bool RightCol = P.ACol == Sel.Right;
    // In the last column the horizontal lines stop where the vertical one runs; elsewhere they
    // reach the cell's edge to meet the next cell's piece.
    const int RightEnd = RightCol ? TR.Right - 1 : TR.Right;
    if (P.ACol == Sel.Left) {
        C->MoveTo(TR.Left + 1 - LW, TR.Bottom);
        C->LineTo(TR.Left + 1 - LW, TR.Top - LW);
    }
    if (RightCol) {
        C->MoveTo(TR.Right - 1, TR.Bottom);
        C->LineTo(TR.Right - 1, TR.Top - LW);
    }
    if (P.ARow == Sel.Top) {
        C->MoveTo(TR.Left - LW, TR.Top + 1 - LW);
        C->LineTo(RightEnd, TR.Top + 1 - LW);
    }
    if (P.ARow == Sel.Bottom) {
        C->MoveTo(TR.Left - LW, TR.Bottom);
        C->LineTo(RightEnd, TR.Bottom);
    }
    if (FSelectionResizer && RightCol && P.ARow == Sel.Bottom) {
        // The handle is filled with the brush, whose colour is still needed for the cell and is
        // put back afterwards.
        const TColor Saved = C->Brush()->Color();
        TRect Cell = CellRect(P.ACol, P.ARow);
        if (CanvasMirrored()) Cell = MirroredRect(Cell);  // the cell as it is drawn
        C->Brush()->SetColor(clBlack);
        C->Rectangle(TR.Right - 4, TR.Bottom - 4, Cell.Right, Cell.Bottom);
        C->Brush()->SetColor(Saved);
    }
    C->Pen()->SetWidth(1);
}

void TRedIzevozUvuv::DrawSortIndicator(TCanvas* Canvas, int ACol, int X, int Y) {
    TCanvas* C = Canvas;
    TSortSettings* SS = FSortSettings.get();
    if (SS->IndexShow()) {
        const int Position = FSortIndexes->FindIndex(ACol);
        // In index mode a column that is not in the list has no number to show, so it gets no
        // mark.
        if (Position < 0) return;
        TFont Saved;
        // Size and colour of the font change for the number, so the whole font is kept and set
        // back at the end.
        Saved.Assign(C->Font());
        C->Brush()->SetColor(SS->IndexColor());
        SetBkMode(C->Handle(), TRANSPARENT);
        C->Font()->SetColor(clBlack);
        C->Font()->SetSize(6);
        // The glyphs are used as a pair: if either is missing, both directions are drawn as
        // triangles.
        const bool NoGlyphs = SS->IndexUpGlyph()->Empty() || SS->IndexDownGlyph()->Empty();
        const String Number = IntToStr(Position + 1);
        if (!FSortIndexes->GetSortDirections(Position)) {
            if (NoGlyphs)
                C->Polygon({TPoint{X - 7, Y - 5}, TPoint{X + 7, Y - 5}, TPoint{X, Y + 8}});
            else
                DrawGlyphTransparent(C, SS->IndexDownGlyph(), X - 7, Y - 7);
            // The number stands higher here than in the upward mark, because this triangle has its
            // wide side at the top.
            C->TextOut(X - 2, Y - 4, Number);
        } else {
            if (NoGlyphs)
                C->Polygon({TPoint{X - 6, Y + 8}, TPoint{X + 6, Y + 8}, TPoint{X, Y - 4}});
            else
                DrawGlyphTransparent(C, SS->IndexUpGlyph(), X - 7, Y - 7);
            C->TextOut(X - 2, Y - 2, Number);
        }
        C->SetFont(&Saved);
        return;
    }
    const bool NoGlyphs = SS->UpGlyph()->Empty() || SS->DownGlyph()->Empty();
    if (!NoGlyphs) {
        DrawGlyphTransparent(C, SS->Direction() == sdDescending ? SS->DownGlyph() : SS->UpGlyph(), X - 4, Y - 4);
        SetBkColor(C->Handle(), ColorToRGB(FixedColor()));
        return;
    }
    if (SS->Direction() == sdDescending) {
        // The white and grey sides give the triangle a raised look. Each LineTo goes on from the
        // last point, so changing the pen in between does not break the outline.
        C->Pen()->SetColor(clWhite);
        C->MoveTo(X + 4, Y - 4);
        C->LineTo(X, Y + 4);
        C->Pen()->SetColor(TColor(0x808080));
        C->LineTo(X - 4, Y - 4);
        C->LineTo(X + 4, Y - 4);
    } else {
        C->Pen()->SetColor(clWhite);
        C->MoveTo(X - 4, Y + 4);
        C->LineTo(X + 4, Y + 4);
        C->LineTo(X, Y - 4);
        C->Pen()->SetColor(TColor(0x808080));
        C->LineTo(X - 4, Y + 4);
    }
    C->Pen()->SetColor(clBlack);
}

// The cell's text is loaded into the grid's hidden rich edit, which then formats it straight into
// the canvas's context. The edit's contents are replaced on each call.
void TRedIzevozUvuv::RTFPaint(int ACol, int ARow, TCanvas* Canvas, const TRect& ARect) {
    TRichEdit* Edit = HiddenRichEdit();
    {
        TStringStream Source(GetCellEx(ACol, ARow));
        Edit->Lines()->LoadFromStream(&Source);
    }
    HDC DC = Canvas->Handle();

    const TGridOptions Opts = Options();
    // Selection and focus count columns as displayed, while ACol is the real column, so it is
    // mapped back first.
    const int DCol = RemapColInv(ACol);
    const int RS =
        FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow;
    const bool FocusedCurrent =
        DCol == Col() && ARow == Row() && Focused() && !Opts.contains(goDrawFocusSelected);
    const bool Marked = (IsSelected(DCol, ARow) && !FocusedCurrent && !FMouseActions->DisjunctRowSelect()) ||
                        (FMouseActions->DisjunctRowSelect() && RowInSelectSet(RS)) ||
                        (FMouseActions->DisjunctColSelect() && ColInSelectSet(ACol));
    // The selection's text colour is applied in pixel mapping only; under any other map mode the
    // text keeps its own colours.
    if (Marked && !FSelectionRTFKeep && GetMapMode(DC) == MM_TEXT) {
        Edit->SelectAll();
        Edit->SelAttributes()->SetColor(FSelectionTextColor);
    }

    // The corners are turned into device pixels while the canvas's own mapping still holds,
    // because formatting below runs in MM_TEXT.
    TPoint Corners[2] = {ARect.TopLeft(), ARect.BottomRight()};
    LPtoDP(DC, Corners, 2);
    const TRect R{Corners[0].X, Corners[0].Y, Corners[1].X, Corners[1].Y};
    const int PpiX = GetDeviceCaps(DC, LOGPIXELSX), PpiY = GetDeviceCaps(DC, LOGPIXELSY);
    if (PpiX <= 0 || PpiY <= 0) return;
    // The margins are meant for 96 pixels per inch and grow with the device: 2 pixels become 12 at
    // 600.
    const int DX = FXYOffset.X * PpiX / 96, DY = FXYOffset.Y * PpiY / 96;
    // Rich edit measures in twips, 1440 to the inch, so 10 pixels at 96 per inch are 150.
    auto Twips = [](double Pixels, int Ppi) { return int(std::lround(Pixels / Ppi * 1440)); };
    FORMATRANGE Range;
    Range.hdc = Range.hdcTarget = DC;
    Range.rc.Left = Twips(R.Left + DX, PpiX);
    Range.rc.Top = Twips(R.Top + DY, PpiY);
    Range.rc.Right = Range.rc.Left + Twips(R.Right - R.Left - 2 * DX, PpiX);
    Range.rc.Bottom = Range.rc.Top + Twips(R.Bottom - R.Top - 2 * DY, PpiY);
    Range.rcPage = Range.rc;
    // From 0 to -1 means the whole text.
    Range.chrg = {0, -1};
    const int OldMode = SetMapMode(DC, MM_TEXT);
    Edit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&Range));
    // The second call, without a range, makes the control drop what it cached for formatting.
    Edit->Perform(EM_FORMATRANGE, 0, 0);
    SetMapMode(DC, OldMode);
}
