/*
 * Paints a combo box flat in two layers. PaintWindow fills the client area and draws the drop-down
 * button before the inherited painting, and WndProc draws the borders over the result through the
 * window DC. FState holds the settings and hover state and calls back into this class for the
 * drawing. With IsWinXP set, the button comes from the visual style when that can draw, and its
 * separate border is left out.
 */
#include "grid/editors/RUZCombo.h"

#include "grid/VerXPVS.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"

// FState starts out flat, and SetFlat(true) would return early, so Ctl3D is turned off here to
// match.
TRUZCustomCombo::TRUZCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner) { SetCtl3D(false); }

Integer TRUZCustomCombo::GetVersionNr() { return static_cast<Integer>(0x0102u << 16); }

String TRUZCustomCombo::GetVersion() {
    // One byte for each part: 0x01020000 reads as 1.2.0.0.
    const auto n = static_cast<Cardinal>(GetVersionNr());
    return IntToStr(n >> 24) + "." + IntToStr((n >> 16) & 0xFF) + "." + IntToStr((n >> 8) & 0xFF) + "." +
           IntToStr(n & 0xFF);
}

bool TRUZCustomCombo::Is3DBorderControl() { return FState.Is3DBorderControl(*this, Screen->ActiveControl() == this); }

bool TRUZCustomCombo::Is3DBorderButton() { return FState.Is3DBorderButton(*this, Screen->ActiveControl() == this); }

// ---- painting ------------------------------------------------------------------------------

void TRUZCustomCombo::PaintWindow(HDC DC) {
    if (!FState.Flat()) {
        TCustomComboBox::PaintWindow(DC);
        return;
    }
    if (Style() != csSimple) {
        // This fill has to come before the button, which it would otherwise cover.
        HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
        TRect client = ClientRect();
        FillRect(DC, &client, brush);
        DeleteObject(brush);
        DrawDropButton(DC);
    }
    TCustomComboBox::PaintWindow(DC);
}

void TRUZCustomCombo::DrawDropButton(HDC DC) {
    TRect r;
    GetWindowRect(Handle(), &r);
    // Moves the screen rectangle to 0,0, so r spans the whole window, borders included.
    OffsetRect(&r, -r.Left, -r.Top);
    r.Left = ClientWidth() - FState.ButtonWidth();
    TRect styled = r;
    InflateRect(&styled, -1, -1);
    if (TFlatComboState::DrawStyledButton(*this, IsWinXP, DC, styled)) return;
    ++r.Top;
    --r.Bottom;
    OffsetRect(&r, -2, 1);
    DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
    // The combo's own painting leaves the button alone.
    ExcludeClipRect(DC, ClientWidth() - FState.ButtonWidth() - 4, 0, ClientWidth() + 2, ClientHeight());
}

void TRUZCustomCombo::DrawBorders() {
    FState.DrawBorders(*this, [this](HDC DC) { DrawControlBorder(DC); }, [this](HDC DC) { DrawButtonBorder(DC); });
}

void DrawFlatComboFrame(HDC DC, TWinControl* Combo, bool Raised) {
    TRect r;
    GetWindowRect(Combo->Handle(), &r);
    OffsetRect(&r, -r.Left, -r.Top);
    // At rest the outer rings take the parent's colour and so blend into the surroundings.
    const TColor outerColor = Raised ? clBtnFace : (Combo->Parent() != nullptr ? Combo->Parent()->Color() : clBtnFace);
    HBRUSH outer = CreateSolidBrush(ColorToRGB(outerColor));
    HBRUSH inner = CreateSolidBrush(ColorToRGB(Combo->Color()));
    if (Raised) {
        // BF_ADJUST shrinks r by the one-pixel edge. Both branches therefore cover three pixels on
        // each side, and a change of state overwrites the old frame completely.
        DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        FrameRect(DC, &r, outer);
        InflateRect(&r, -1, -1);
        FrameRect(DC, &r, inner);
    } else {
        FrameRect(DC, &r, outer);
        InflateRect(&r, -1, -1);
        FrameRect(DC, &r, outer);
        InflateRect(&r, -1, -1);
        FrameRect(DC, &r, inner);
    }
    DeleteObject(outer);
    DeleteObject(inner);
}

void TRUZCustomCombo::DrawControlBorder(HDC DC) { DrawFlatComboFrame(DC, this, Is3DBorderControl()); }

void TRUZCustomCombo::DrawButtonBorder(HDC DC) {
    // The themed button was drawn with its own border.
    if (IsWinXP) return;
    const int cw = ClientWidth(), ch = ClientHeight();
    // Keeps the edge off the button's face: with a client area of 120 x 20 and a button of 21, the
    // area from 103,4 to 116,16 is left alone.
    ExcludeClipRect(DC, cw - FState.ButtonWidth() + 4, 4, cw - 4, ch - 4);
    TRect r;
    GetWindowRect(Handle(), &r);
    OffsetRect(&r, -r.Left, -r.Top);
    r.Left = cw - FState.ButtonWidth() - 4;
    InflateRect(&r, -2, -2);
    r.Bottom += 2;
    r.Right += 1;
    DrawEdge(DC, &r, FState.Etched() ? EDGE_ETCHED : BDR_RAISEDINNER, BF_RECT);
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
}

// ---- state changes -------------------------------------------------------------------------

void TRUZCustomCombo::WndProc(TMessage& Message) {
    // The order matters: colours are swapped before the combo reacts to the message, and borders
    // are drawn after it, on top of its own painting.
    FState.BeforeMessage(*this, Message);
    TCustomComboBox::WndProc(Message);
    FState.AfterMessage(*this, Message, [this] { DrawBorders(); });
    switch (Message.Msg) {
    case WM_PAINT:
    case WM_NCPAINT:
        DrawBorders();
        break;
    case CM_ENTER:
    case CM_EXIT:
        // Gaining or losing the focus can switch the borders between raised and flat. In the
        // designer focus plays no part in either test, so nothing needs redrawing.
        if (!ComponentState().contains(csDesigning)) DrawBorders();
        break;
    default:
        break;
    }
}
