/*
 * Paints a button's face and hands back the rectangle left for its caption and glyph.
 * ZEVDrawBtnFaceExt picks the path: the visual style through ThemedFace, the Office look drawn in
 * place, or ZEVDrawBtnFace for the rest. The plain face fills, adds an outer frame for an active
 * or focused button, draws the border that FaceKind selects, then the focus rectangle. Canvas pen
 * and brush are shared by these steps and not restored, so each step depends on what the previous
 * one left set, and callers must set their own afterwards.
 */
#include "controls/base/ZEVButtonFace.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"

namespace {

constexpr TColor FaceGrey = static_cast<TColor>(0x808080);

void FaceEdge(TCanvas* Canvas, TRect& R, unsigned Edge, unsigned Flags) { DrawEdge(Canvas->Handle(), &R, Edge, Flags); }

void FacePen(TCanvas* Canvas, TColor Color) {
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetColor(Color);
}

// Right and Bottom lie just outside the rectangle, hence the - 1 for the last column and row.
void FaceCorners(TCanvas* Canvas, const TRect& R) {
    Canvas->SetPixels(R.Left, R.Top, clBtnFace);
    Canvas->SetPixels(R.Right - 1, R.Top, clBtnFace);
    Canvas->SetPixels(R.Left, R.Bottom - 1, clBtnFace);
    Canvas->SetPixels(R.Right - 1, R.Bottom - 1, clBtnFace);
}

// The font is black only while the focus rectangle is drawn and then gets its colour back; the
// brush stays solid. R is a copy, so the caller's rectangle is untouched.
void FaceFocus(TCanvas* Canvas, TRect R) {
    Canvas->Brush()->SetStyle(bsSolid);
    const TColor old = Canvas->Font()->Color();
    Canvas->Font()->SetColor(clBlack);
    Canvas->DrawFocusRect(R);
    Canvas->Font()->SetColor(old);
}

// Picks the border branch in ZEVDrawBtnFace; the numbers are only labels shared with its switch. 0
// has no branch there, so such a style gets the fill, frame and focus but no border. ubsWin40 has
// two looks: 2 with BFF_EDGEDOWN, 3 without.
int FaceKind(TZEVUserButtonStyle Style, Word Flags) {
    switch (Style) {
    case ubsWin31: return 1;
    case ubsWin40: return (Flags & BFF_EDGEDOWN) != 0 ? 2 : 3;
    case ubsBold: return 5;
    case ubsIntegrated:
    case ubsCombo: return 10;
    case ubsWin40Ext: return 14;
    case ubsOffice:
    case ubsOfficeTransp: return 0;
    default: return ZEVDrawBtnIsFlat(Style) ? 4 : 0;
    }
}

bool IsExplorerStyle(TZEVUserButtonStyle Style) { return Style == ubsExplorer || Style == ubsExplorerColored; }

// Turns style, state and flags into the part and state numbers of the theme. For the button and
// combo styles pressed wins over hot, and hot over focused. The tool-bar styles test hot first:
// bsOptionSet gives 6 when hot and 5 otherwise. R is not changed; the caller insets it.
void ThemedFace(TCanvas* Canvas, bool Hot, const TRect& R, TZEVUserButtonStyle Style, TZEVButtonState State,
                Word Flags, HTHEME Theme) {
    const bool pressed = ZEVBtnStatePressed(State);
    const bool disabled = State == bsDisabledUp || State == bsDisabledDown;
    const bool hot = Hot || (Flags & BFF_HOT) != 0;
    int part = 1, state = 1;
    TRect r = R;
    switch (Style) {
    case ubsWin31:
    case ubsWin40:
    case ubsBold:
    case ubsIntegrated:
    case ubsWin40Ext:
        InflateRect(&r, 1, 1);
        state = pressed ? 3 : hot ? 2 : (Flags & BFF_FOCUSED) != 0 ? 5 : 1;
        break;
    case ubsCombo: state = pressed ? 3 : hot ? 2 : 1; break;
    default:
        if ((Flags & BFF_SPLIT) != 0) part = (Flags & BFF_SPLITDROPDOWN) != 0 ? 4 : 3;
        if (hot) state = State == bsOptionSet ? 6 : 2;
        else if (State == bsOptionSet) state = 5;
        else if (State == zev_button::bsDown || State == bsDropDownOpen || State == bsDisabledDown) state = 3;
        break;
    }
    // Comes last to override the choices above: bsDisabledDown also counts as pressed, and would
    // otherwise stay at 3.
    if (disabled) state = 4;
    auto draw = ZEVUxTheme().DrawThemeBackground;
    // Falls back to the directly linked function when the ZEVUxTheme table has no entry.
    if (draw == nullptr) draw = &::DrawThemeBackground;
    draw(Theme, Canvas->Handle(), part, state, &r, nullptr);
}

}  // namespace

bool ZEVDrawBtnIsFlat(TZEVUserButtonStyle Style) {
    switch (Style) {
    case ubsBoldFlat:
    case ubsFlat:
    case ubsFlatUnColored:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored: return true;
    default: return false;
    }
}

// bsDisabledDown counts too, so the plain face draws it like bsDown; apart from this test, that
// face only singles out bsOptionSet.
bool ZEVBtnStatePressed(TZEVButtonState State) {
    return State == bsOptionSet || State == zev_button::bsDown || State == bsDropDownOpen || State == bsDisabledDown;
}

bool ZEVDrawBtnFace(TCanvas* Canvas, bool Hot, TRect& R, TZEVUserButtonStyle Style, TZEVButtonState State,
                    Word Flags, TColor FaceColor) {
    const int kind = FaceKind(Style, Flags);
    const bool pressed = ZEVBtnStatePressed(State);
    const bool explorer = IsExplorerStyle(Style);
    TCanvas* c = Canvas;
    // The fill; the face brush stays on the canvas for the rectangles below.
    if (!explorer) {
        // A set option is filled with a pattern made for the face colour, except on a hot flat
        // button, which gets the solid fill. The pattern is taken off again so that later
        // rectangles don't use it.
        if (State == bsOptionSet && !(kind == 4 && Hot)) {
            c->Brush()->SetColor(FaceColor);
            c->Brush()->SetPattern(&ZEVApplication->GetBrushBitmap(FaceColor)->Surface());
            c->FillRect(R);
            c->Brush()->SetPattern(nullptr);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FaceColor);
            c->FillRect(R);
        }
    } else {
        // Explorer styles get no fill: what lies beneath stays visible, and rectangles drawn later
        // are outlines only.
        c->Brush()->SetStyle(bsClear);
    }
    if (!pressed && (Flags & (BFF_ACTIVE | BFF_FOCUSED)) != 0) {
        FacePen(c, clWindowFrame);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(R);
        if (Style == ubsWin31 && (Flags & BFF_WIN31CORNERS) != 0) {
            FaceCorners(c, R);
            // The corners now belong to the outer frame, so the border branch must not paint them
            // again. Flags is a copy; the caller keeps the bit.
            Flags &= ~BFF_WIN31CORNERS;
        }
        // Moves everything that follows, the returned content included, inside the frame.
        InflateRect(&R, -1, -1);
    }
    // Two copies: w shrinks as edges with BF_ADJUST are drawn, while content stays the base for
    // the focus and the returned rectangle.
    TRect content = R;
    TRect w = R;
    switch (kind) {
    case 1:
        FaceEdge(c, w, BDR_SUNKENOUTER, BF_SOFT | BF_TOPLEFT);
        FaceEdge(c, w, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        if ((Flags & BFF_WIN31CORNERS) != 0) FaceCorners(c, w);
        InflateRect(&w, -1, -1);
        if (pressed) FaceEdge(c, w, BDR_SUNKENINNER, BF_TOPLEFT);
        else {
            // Each call draws one line and BF_ADJUST moves w inwards, so the pair gives a raised
            // edge two pixels thick.
            FaceEdge(c, w, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
            FaceEdge(c, w, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        InflateRect(&content, -1, -1);
        break;
    case 2:
        if (pressed) {
            if ((Flags & BFF_SUNKENDOWN) != 0) FaceEdge(c, w, EDGE_SUNKEN, BF_RECT);
            else ZEVDrawStdFrame(c, w, lsLowered, 0);
        } else {
            ZEVDrawStdFrame(c, w, lsRaisedspb, BF_RECT);
        }
        break;
    case 3:
        if (pressed) {
            FacePen(c, clBlack);
            c->Rectangle(w);
            InflateRect(&w, -1, -1);
            FacePen(c, FaceGrey);
            c->Rectangle(w);
        } else if ((Flags & BFF_ACTIVE) != 0) {
            FaceEdge(c, w, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
            FaceEdge(c, w, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        } else {
            ZEVDrawStdFrame(c, w, lsRaisedspb, BF_RECT);
        }
        break;
    case 4:
        if ((Style == ubsNavigator || Style == ubsBoldFlat) && (pressed || Hot)) {
            c->Rectangle(w);
            InflateRect(&w, -1, -1);
        }
        if (pressed) FaceEdge(c, w, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        else if (!Hot) {
            if (!explorer) {
                c->Brush()->SetStyle(bsSolid);
                c->Brush()->SetColor(FaceColor);
                c->FillRect(w);
            }
        } else {
            FaceEdge(c, w, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        break;
    case 5:
        FacePen(c, clBlack);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(w);
        if (pressed) {
            FacePen(c, FaceGrey);
            // LineTo leaves out its end point. In a width of 20 the line covers columns 1 to 18,
            // inside the black frame at 0 and 19.
            c->MoveTo(w.Left + 1, w.Top + 1);
            c->LineTo(w.Right - 1, w.Top + 1);
            c->MoveTo(w.Left + 1, w.Top + 1);
            c->LineTo(w.Left + 1, w.Bottom - 1);
        } else {
            InflateRect(&w, -1, -1);
            FaceEdge(c, w, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        break;
    case 10:
        if (pressed) {
            FacePen(c, FaceGrey);
            c->Rectangle(w);
        } else {
            // Each step overdraws part of the one before, so the order matters. The black ring
            // loses its top and left to the face colour, then a white ring goes one pixel inside,
            // and grey covers that ring's right and bottom.
            FacePen(c, clBlack);
            c->Rectangle(w);
            FacePen(c, clBtnFace);
            c->MoveTo(w.Right - 2, w.Top);
            c->LineTo(w.Left, w.Top);
            c->LineTo(w.Left, w.Bottom - 1);
            FacePen(c, clWhite);
            c->Rectangle(w.Left + 1, w.Top + 1, w.Right - 1, w.Bottom - 1);
            FacePen(c, FaceGrey);
            c->MoveTo(w.Right - 2, w.Top + 1);
            c->LineTo(w.Right - 2, w.Bottom - 2);
            c->LineTo(w.Left, w.Bottom - 2);
        }
        break;
    case 14:
        if (pressed) FaceEdge(c, w, EDGE_SUNKEN, BF_RECT);
        else if (Hot) ZEVDrawStdFrame(c, w, lsRaisedspb, 0);
        else FaceEdge(c, w, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        break;
    default: break;
    }
    if ((Flags & BFF_ACTIVE) != 0) {
        TRect f = content;
        InflateRect(&f, pressed ? -4 : -3, pressed ? -4 : -3);
        FaceFocus(c, f);
    }
    // The inset is taken from content, and a pressed face moves its caption by one pixel. For
    // ubsWin40 at (0,0,75,25), focused and up, the frame leaves (1,1,74,24) and R becomes
    // (4,4,71,21); pressed there is no frame, and (3,3,72,22) shifts to (4,4,73,23).
    R = content;
    InflateRect(&R, -3, -3);
    if (pressed) OffsetRect(&R, 1, 1);
    return true;
}

bool ZEVDrawBtnFaceExt(TControl*, TCanvas* Canvas, bool Hot, TRect& R, TZEVUserButtonStyle Style,
                       TZEVButtonState State, Word Flags, TColor FaceColor, HTHEME Theme) {
    // Without a theme handle the flag alone has no effect and the plain drawing below is used. The
    // themed content is not shifted when pressed.
    if ((Flags & BFF_THEMED) != 0 && Theme != nullptr) {
        ThemedFace(Canvas, Hot, R, Style, State, Flags, Theme);
        InflateRect(&R, -3, -3);
        if ((Flags & BFF_ACTIVE) != 0) FaceFocus(Canvas, R);
        return true;
    }
    if (Style != ubsOffice && Style != ubsOfficeTransp) return ZEVDrawBtnFace(Canvas, Hot, R, Style, State, Flags, FaceColor);
    const bool pressed = ZEVBtnStatePressed(State);
    TColor fill = pressed ? static_cast<TColor>(0xF7DFD6) : FaceColor;
    // Hot replaces the pressed fill, with a colour of its own for bsOptionSet.
    if (Hot || (Flags & BFF_HOT) != 0) fill = static_cast<TColor>(State == bsOptionSet ? 0xE0A88D : 0xEFD3C6);
    // A fill other than FaceColor marks a hot or pressed button and brings the coloured border.
    // Otherwise ubsOffice paints a flat face, and ubsOfficeTransp paints nothing, so the
    // background shows through.
    if (fill != FaceColor) {
        FacePen(Canvas, static_cast<TColor>(0xC66931));
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(fill);
        Canvas->Rectangle(R);
    } else if (Style == ubsOffice) {
        FacePen(Canvas, FaceColor);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(FaceColor);
        Canvas->Rectangle(R);
    }
    InflateRect(&R, -3, -3);
    if ((Flags & BFF_ACTIVE) != 0) FaceFocus(Canvas, R);
    if (pressed) OffsetRect(&R, 1, 1);
    return false;
}
