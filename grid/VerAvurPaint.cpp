// The content stage of cell painting: the layers drawn over a cell's background in a
// fixed order (fixed-cell looks, drop-down button, text, borders, edges, tree lines,
// cell object, owner drawing, focus rectangle); the frame round an edited cell; and the
// line that follows a column border while it is dragged.
#include <algorithm>
#include <typeinfo>

#include "grid/VerAvurPaint.h"
#include "grid/GridLineDraw.h"
#include "grid/VerUtilDraw.h"
#include "grid/VerXPVS.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

namespace {

void PaintLine(TCanvas* C, int X1, int Y1, int X2, int Y2) { DrawCellLine(C, X1, Y1, X2, Y2); }

}  // namespace

// One TCellPaint record runs through the layers, and its rectangle P.R is working state: each
// layer narrows or widens it for those that follow. The indicator and the button take room from
// the text and give it back afterwards, so moving a layer also changes the rectangle it gets.
// Canvas->Brush() and Canvas->Font() carry the cell's colours in the same way.
void TRedIzevozUvuv::DrawGridCell(TCanvas* Canvas, int ACol, int ARow, TRect R, TGridDrawState AState) {
    TCellPaint P;
    P.Canvas = Canvas;
    P.ACol = ACol;
    P.ARow = ARow;
    P.RC = RemapCol(ACol);
    // RS is the real row only while disjunct row selection and its persistence are both on;
    // otherwise it is the display row, so it must not be mixed with ARow.
    P.RS = FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow;
    P.R = R;
    P.S = AState;

    // This runs for each cell, so the setter is called only when Ctl3D and FFlat agree, which they
    // must not.
    if (Ctl3D() == FFlat) SetCtl3D(!FFlat);
    if (FCellLooks.Kept && FCellLooks.Col == ACol && FCellLooks.Row == ARow && FCellLooks.State == P.S) {
        // DrawCell just set the canvas's brush and font to this cell's looks, and asking
        // again without the selection would give the same.
        FCellLooks.Kept = false;
        // Kept is cleared first, so these looks serve one cell once and a later paint of the same
        // cell asks afresh.
        P.HA = FCellLooks.HA;
        P.VA = FCellLooks.VA;
    } else {
        TColor ColorTo = clNone;
        bool WW = false;
        // The brush and font are filled on the canvas itself; only the alignments come back in the
        // record.
        GetVisualProperties(ACol, ARow, P.S, false, false, true, Canvas->Brush(), ColorTo, Canvas->Font(), P.HA,
                            P.VA, WW);
    }
    // The column passed is the real one and the row is the displayed one. G may be null, in which
    // case the cell object layer is skipped.
    P.G = GetGraphicDetails(P.RC, ARow, P.GW, P.GH, P.DisplText, P.GHA, P.GVA);
    // clNone means the grid has no selection colour of its own, so a selected cell without the
    // focus takes the system highlight.
    if (P.S.contains(gdSelected) && !P.S.contains(gdFocused) && FSelectionColor == clNone)
        Canvas->Brush()->SetColor(clHighlight);
    GrowFont(Canvas->Font(), FZoomTotal);

    // The row indicator stands before the content of the current row's first cell.
    int IndicatorWidth = 0;
    if (P.RC == 0 && ARow == Row() && FixedCols() > 0 && !FRowIndicator->Empty()) {
        DrawBitmapTransp(Canvas, FRowIndicator.get(), FixedColor(), P.R);
        IndicatorWidth = FRowIndicator->Width();
        P.R.Left += IndicatorWidth;
    }
    // NodeIndent gives 0 for a grid without nodes and for a row at level 0, so those cells get no
    // shift.
    if (P.RC == 0 && NodeIndent(ARow) > 0) P.R.Left += 4;
    // Taken before the gradients, the theme and the button, which may change the canvas; the
    // border and later layers get these two colours back after the text.
    P.SavedBrush = Canvas->Brush()->Color();
    P.SavedFont = Canvas->Font()->Color();

    const bool CellFixed = CellIsFixed(ACol, ARow);
    const bool Fixed = CellFixed || ACol < FixedCols() || ARow < FixedRows();
    if (Fixed && (FLook == glBrio || FLook == glXP) && !FFlat) {
        // With one fixed column and row and the cursor at column 3, row 5, the cells (0, 5) and
        // (3, 0) get the active gradient.
        const bool Active = FActiveCellShow && ((ACol == 0 && ARow == Row() && FixedCols() > 0) ||
                                                (ARow == 0 && ACol == Col() && FixedRows() > 0));
        if (Active)
            DrawGradient(Canvas, FActiveCellColor, FActiveCellColorTo, 10, P.R, false);
        else
            DrawGradient(Canvas, FBrioGradFrom, FBrioGradTo, 10, P.R, false);
    }
    if (Fixed && FLook == glListView && !FFlat) {
        if (FIsWinXP) {
            TRect HR = P.R;
            InflateRect(&HR, 1, 1);
            TPoint Mouse;
            GetCursorPos(&Mouse);
            Mouse = ScreenToClient(Mouse);
            if (CanvasMirrored()) Mouse.X = ClientWidth() - 1 - Mouse.X;  // where the mirrored cell has it
            const bool Inside = PtInRect(HR, Mouse);
            // The header states are 1 at rest, 2 under the mouse and 3 pressed. GetKeyState is
            // negative while the button is down, and a press elsewhere leaves the state at 1.
            const int State = Inside && GetKeyState(VK_LBUTTON) < 0 ? 3 : Inside ? 2 : 1;
            const TThemeAPI& Themes = VerXPVS::ThemeAPI();
            // The theme functions may not be loaded and the theme may not open; then only the
            // white top line below is drawn.
            if (Themes.Loaded && Themes.OpenThemeData != nullptr) {
                if (HTHEME Theme = Themes.OpenThemeData(Handle(), u"header")) {
                    Themes.DrawThemeBackground(Theme, Canvas->Handle(), 1, State, &HR, nullptr);
                    Themes.CloseThemeData(Theme);
                }
            }
            Canvas->Pen()->SetColor(clWhite);
            PaintLine(Canvas, HR.Left, HR.Top, HR.Right, HR.Top);
        } else {
            Canvas->Brush()->SetColor(clBtnFace);
            Canvas->Pen()->SetColor(clWhite);
            Canvas->Rectangle(P.R);
        }
    }

    int ComboRoom = 0;
    // The button takes 16 pixels from the text alone: a cell spanning 100 to 180 leaves the text
    // 100 to 164, and the right edge returns to 180 after the text stage.
    if (!CellFixed && FControlLook->DropDownAlwaysVisible() && HasCombo(P.RC, ARow)) {
        DrawComboButton(Canvas, Handle(), P.R, FIsWinXP && FIsComCtl6, false);
        ComboRoom = 16;
        P.R.Right -= ComboRoom;
    }
    DrawCellTextPart(P);
    P.R.Right += ComboRoom;

    Canvas->Brush()->SetColor(P.SavedBrush);
    Canvas->Font()->SetColor(P.SavedFont);
    // From here on the layers work on a rectangle one pixel larger on each side, which their
    // offsets count on.
    InflateRect(&P.R, 1, 1);
    DrawCellBorders(P);
    P.R.Left -= IndicatorWidth;
    if (Fixed) DrawFixedCellEdges(P);
    // Counts real columns from the right: with 10 columns and 2 fixed ones, column 8 gives 2 and
    // is framed, column 7 gives 3 and is not.
    if (FFlat && FLook != glClassic && GetColCountEx() - P.RC <= FFixedRightCols) {
        // Fixed right columns get a flat frame.
        const TGridOptions Opts = Options();
        Canvas->Pen()->SetColor(TColor(0x808080));
        Canvas->Pen()->SetWidth(1);
        const TRect& E = P.R;
        if (Opts.contains(goFixedHorzLine)) {
            PaintLine(Canvas, E.Left - 1, E.Top - 1, E.Right + 1, E.Top - 1);
            PaintLine(Canvas, E.Left - 1, E.Bottom + 1, E.Right + 1, E.Bottom + 1);
        }
        if (Opts.contains(goFixedVertLine)) {
            PaintLine(Canvas, E.Left - 1, E.Top - 1, E.Left - 1, E.Bottom + 1);
            PaintLine(Canvas, E.Right + 1, E.Top - 1, E.Right + 1, E.Bottom + 1);
        }
    }
    // The tree lines come before the cell object, so a node mark lies on top of them.
    if (HasNodes() && P.RC == 0 && ARow >= FixedRows() && FCellNode->ShowTree()) DrawTreeLines(P);
    if (P.G != nullptr) DrawCellGraphicPart(P);

    if (OnDrawCell) {
        // For a plain cell this undoes the widening above: with a grid line of 1, a rectangle from
        // 9 to 51 gives the handler 10 to 50.
        const TRect Inner{P.R.Left + 1, P.R.Top + 1, P.R.Right - GridLineWidth(), P.R.Bottom - GridLineWidth()};
        OnDrawCell(this, P.RC, ARow, Inner, P.S);
    }
    if (OnCustomCellDraw) OnCustomCellDraw(this, Canvas, P.RC, ARow, P.S, P.R, false);

    if (!FHideFocusRect) {
        const TPoint Base = BaseCell(P.RC, ARow);
        // Base.X is compared as a real column, so the current column is remapped first; rows are
        // compared as displayed.
        if (Base.X == RemapCol(Col()) && Base.Y == Row() && Focused() && !Options().contains(goRowSelect)) {
            TRect F = P.R;
            InflateRect(&F, GridLineWidth() - 1, GridLineWidth() - 1);
            F.Right -= 1;
            F.Bottom -= 1;
            Canvas->DrawFocusRect(F);
        }
    }
}

// A plain cell keeps inside its rectangle: background, text (clipped), grid lines, cell
// object and focus rectangle. Past its edges reach the raised or soft edges of fixed
// cells and the flat frame of fixed right columns (2 pixels), and the tree lines of the
// node column (4 pixels into the next row; to the left by half an indent and more, so
// the most there). Wide grid lines, border events and drawing handlers may reach
// anywhere near, and so may a derived grid's drawing: those keep the most.
TCustomGrid::TCellReach TRedIzevozUvuv::CellPaintReach(int ACol, int ARow, bool Fixed) {
    // The exact type is tested because a derived grid may draw differently. A new layer that draws
    // past its cell must have its reach counted in this method.
    if (typeid(*this) != typeid(TRedIzevozUvuv) || GridLineWidth() > 1 || OnDrawCell || OnCustomCellDraw ||
        OnGetCellBorder || OnGetCellBorderProp)
        return {};
    TCellReach reach{0, 0, 0, 0};
    const int RC = RemapCol(ACol);
    if (Fixed || ACol < FixedCols() || ARow < FixedRows() || GetColCountEx() - RC <= FFixedRightCols ||
        IsFixed(ACol, ARow))
        reach = {2, 2, 2, 2};
    if (RC == 0 && ARow >= FixedRows() && HasNodes() && FCellNode->ShowTree()) {
        reach.Left = PaintReach;
        // A fixed cell of the node column ends with 4 at the bottom and keeps 2 at the top and
        // right.
        reach.Bottom = std::max(reach.Bottom, 4);
    }
    return reach;
}

void TRedIzevozUvuv::DrawCellBorders(TCellPaint& P) {
    // With no border events the grid's own answer gives no cell a border.
    if (!OnGetCellBorder && !OnGetCellBorderProp && typeid(*this) == typeid(TRedIzevozUvuv)) return;
    TCanvas* C = P.Canvas;
    TPen Saved;
    // GetCellBorder and the event may change the canvas pen, so both exits below put this copy
    // back.
    Saved.Assign(C->Pen());
    TCellBorders Borders;
    GetCellBorder(P.RC, P.ARow, C->Pen(), Borders);
    if (Borders.empty() && !OnGetCellBorderProp) {  // most cells: no border to draw
        C->SetPen(&Saved);
        return;
    }
    TPen Left, Top, Right, Bottom;
    // All four sides start from the pen GetCellBorder left, and OnGetCellBorderProp may then
    // change each one. The handler sets only pens: a side missing from Borders is not drawn.
    Left.Assign(C->Pen());
    Top.Assign(C->Pen());
    Right.Assign(C->Pen());
    Bottom.Assign(C->Pen());
    if (OnGetCellBorderProp) OnGetCellBorderProp(this, P.ARow, P.RC, &Left, &Top, &Right, &Bottom);
    if (!Borders.empty()) {
        // A wide pen draws centred on its line, so the edges move in by half its width, rounded
        // up: 1 for widths 1 and 2, 2 for width 3. This applies only in directions that have grid
        // lines.
        const int Half = (C->Pen()->Width() + 1) / 2;
        TRect E = P.R;
        if (Options().contains(goVertLine)) {
            E.Left += Half;
            E.Right -= Half;
        }
        if (Options().contains(goHorzLine)) {
            E.Top += Half;
            E.Bottom -= Half;
        }
        auto Edge = [&](TCellBorder Which, TPen& Pen, int X1, int Y1, int X2, int Y2) {
            if (!Borders.contains(Which)) return;
            C->SetPen(&Pen);
            PaintLine(C, X1, Y1, X2, Y2);
        };
        Edge(cbLeft, Left, E.Left, E.Top, E.Left, E.Bottom);
        // Right and Bottom lie just past the rectangle, hence the 1 taken off here and for the
        // bottom edge.
        Edge(cbRight, Right, E.Right - 1, E.Top, E.Right - 1, E.Bottom);
        Edge(cbTop, Top, E.Left, E.Top, E.Right, E.Top);
        Edge(cbBottom, Bottom, E.Left, E.Bottom - 1, E.Right, E.Bottom - 1);
    }
    C->SetPen(&Saved);
}

// The raised or soft edges of fixed cells in the looks that have them.
void TRedIzevozUvuv::DrawFixedCellEdges(TCellPaint& P) {
    if (FFlat) return;
    TCanvas* C = P.Canvas;
    TRect& R = P.R;
    const TGridOptions Opts = Options();
    TCellFills Lines(C);
    auto SoftLines = [&]() {
        C->Pen()->SetColor(DarkenColor(FixedColor()));
        Lines.Line(R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
        C->Pen()->SetColor(clWhite);
        Lines.Line(R.Right, R.Top + 1, R.Left + 1, R.Top + 1);
        Lines.Line(R.Left + 1, R.Top + 1, R.Left + 1, R.Bottom - 1);
    };
    switch (FLook) {
    case glClassic: {
        HDC DC = C->Handle();
        TRect E = R;
        DrawEdge(DC, &E, BDR_RAISEDINNER, BF_LEFT);
        DrawEdge(DC, &E, BDR_RAISEDINNER, BF_TOP);
        DrawEdge(DC, &E, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
        C->Pen()->SetColor(clBlack);
        C->MoveTo(R.Right - 1, R.Top);
        C->LineTo(R.Right - 1, R.Bottom - 1);
        // A line leaves out its end point, so running to Left - 1 is what colours the pixel at
        // Left.
        C->LineTo(R.Left - 1, R.Bottom - 1);
        break;
    }
    case glBrio:
    case glXP:
        // R is P.R itself, so the cell object, the drawing events and the focus rectangle get the
        // larger size too: 9 to 51 across becomes 8 to 52, while the bottom ends up where it was.
        InflateRect(&R, 1, 1);
        R.Bottom -= 1;
        SoftLines();
        break;
    case glSoft:
        InflateRect(&R, 1, 1);
        R.Bottom -= 1;
        if (Opts.contains(goFixedHorzLine)) SoftLines();
        if (Opts.contains(goFixedVertLine)) {
            C->Pen()->SetColor(DarkenColor(FixedColor()));
            Lines.Line(R.Right - 2, R.Top, R.Right - 2, R.Bottom - 1);
            C->Pen()->SetColor(clWhite);
            Lines.Line(R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
        }
        break;
    default:
        break;
    }
    // Paint has to follow the last Line call, so the switch cases break rather than return.
    Lines.Paint();
}

void TRedIzevozUvuv::DrawTreeLines(TCellPaint& P) {
    TCanvas* C = P.Canvas;
    TRect& R = P.R;
    C->Pen()->SetColor(FCellNode->TreeColor());
    C->Pen()->SetWidth(1);
    R.Left -= 4;
    const int I = FCellNode->NodeIndent();
    // With Left at 100 after the shift and an indent of 20, X0 is 90, and a row at level 2 gets
    // further verticals at 70 and 50.
    const int X0 = R.Left - I / 2;
    const int MY = R.Top + (R.Bottom - R.Top) / 2;
    const TCellProperties* Record = CellSettings(0, P.ARow);
    const int Level = Record != nullptr ? Record->NodeLevel() : 0;
    TCellFills Lines(C);
    if (Level > 0) Lines.Line(X0, MY, FCellNode->ShowTreeFull() ? R.Right : R.Left + 4, MY);
    // Type 1 closes a group, so its line stops at the middle of the row. Type 2 goes on 4 pixels
    // into the next row, the amount CellPaintReach reports. A node row is type 0 and gets no line
    // at X0.
    switch (GetNodeSpanType(P.ARow)) {
    case 1:
        Lines.Line(X0, R.Top, X0, MY);
        break;
    case 2:
        Lines.Line(X0, R.Top, X0, R.Bottom + 4);
        break;
    default:
        break;
    }
    for (int k = 1; k <= Level; ++k) {
        const int X = X0 - I * k;
        Lines.Line(X, R.Top, X, MY);
        Lines.Line(X, MY, X, R.Bottom + 4);
    }
    Lines.Paint();
    C->Pen()->SetStyle(psSolid);
}

void TRedIzevozUvuv::Paint() {
    Canvas()->Pen()->SetStyle(psSolid);
    TBaseGrid::Paint();
    if (EditorMode()) {
        TCanvas* C = Canvas();
        const TGridOptions Opts = Options();
        TColor Frame = GridLineWidth() > 0 ? GridLineColor() : Color();
        // Without visible grid lines the frame takes the grid's own colour.
        if (!Opts.contains(goHorzLine) && !Opts.contains(goVertLine)) Frame = Color();
        C->Pen()->SetColor(Frame);
        const TBrushStyle Style = C->Brush()->Style();
        // Rectangle also fills with the brush; a clear one leaves just the outline and keeps what
        // is inside.
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(CellRect(Col(), Row()));
        C->Brush()->SetStyle(Style);
    }
    Canvas()->Pen()->SetColor(clBlack);
}

void TRedIzevozUvuv::WMNCPaint(TMessage& Message) {
    // The inherited handling draws the standard frame first, so that NCPaintProc can paint over
    // it. During an update only that standard part runs.
    TBaseGrid::WndProc(Message);
    if (FUpdateCount > 0) return;
    NCPaintProc();
    Message.Result = 0;
}

void TRedIzevozUvuv::NCPaintProc() {
    if (FLook != glSoft && FLook != glBrio && FLook != glXP && FLook != glListView) return;
    if (BorderStyle() == bsNone || FFlat || !HandleAllocated()) return;
    // A window DC starts at the window's corner and covers its border, which the client canvas
    // cannot reach.
    HDC DC = GetWindowDC(Handle());
    if (DC == nullptr) return;
    {
        TCanvas C;
        C.SetHandle(DC);
        const int W = Width(), H = Height();
        C.Pen()->SetColor(FIsWinXP ? TColor(0xB99D7F) : TColor(0x808080));
        C.Polyline({TPoint{1, H}, TPoint{1, 1}, TPoint{W - 2, 1}, TPoint{W - 2, H - 2}, TPoint{1, H - 2}});
        if (Parent() != nullptr) {
            C.Pen()->SetColor(Parent()->Color());
            // The outer ring takes the parent's colour, so the border looks one pixel wide: at
            // width 200 it runs at 0 and 199, the coloured ring at 1 and 198.
            C.Polyline({TPoint{0, H}, TPoint{0, 0}, TPoint{W - 1, 0}, TPoint{W - 1, H - 1}, TPoint{0, H - 1}});
        }
        // The canvas lets go of the DC before it is destroyed at the end of the block, and only
        // then is the DC released.
        C.SetHandle(nullptr);
    }
    ReleaseDC(Handle(), DC);
}

void TRedIzevozUvuv::DrawSizingLine(int X) {
    TCanvas* C = Canvas();
    TPen Saved;
    Saved.Assign(C->Pen());
    // Black ink that inverts what it crosses, so the same line drawn again takes itself
    // away (a plain exclusive-or with black would leave nothing to see).
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetStyle(psDot);
    C->Pen()->SetMode(pmNotXor);
    C->Pen()->SetWidth(1);
    // The line reaches the lower of the control's height and the last row's bottom; erasing needs
    // the same X and an unchanged Bottom.
    const int Bottom = std::max(Height(), GetCellRect(0, RowCount() - 1).Bottom);
    PaintLine(C, X, 0, X, Bottom);
    C->SetPen(&Saved);
}

