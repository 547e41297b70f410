/*
 * Holds the settings and hover state of a flat combo and turns changes in them into repaints. The
 * owner hands each message to BeforeMessage, lets the combo handle it, then calls AfterMessage.
 * What is drawn comes back through callbacks, so DrawBorders here only decides whether to draw and
 * supplies the DC.
 */
#include "grid/editors/FlatComboState.h"

#include "grid/VerXPVS.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"
#include "platform/win/SystemInfo.h"

// Set directly, without the 14 to 32 check of SetButtonWidth: a scroll bar 17 wide gives 21.
TFlatComboState::TFlatComboState() : FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4) {}

void TFlatComboState::SetFlat(TCustomComboBox& Combo, bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    Combo.SetCtl3D(!Value);
    Combo.Invalidate();
}

void TFlatComboState::SetEtched(TCustomComboBox& Combo, bool Value) {
    if (Value == FEtched) return;
    FEtched = Value;
    Combo.Invalidate();
}

void TFlatComboState::SetButtonWidth(TCustomComboBox& Combo, int Value) {
    if (Value < 14 || Value > 32) return;  // narrower or wider buttons are not taken
    FButtonWidth = Value;
    Combo.Invalidate();
}

void TFlatComboState::SetDropWidth(TCustomComboBox& Combo, int Value) {
    FDropWidth = Value;
    // Zero or less is stored but not sent, so the list keeps the width it has.
    if (Value > 0) Combo.Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

bool TFlatComboState::Is3DBorderControl(TCustomComboBox& Combo, bool Focused) const {
    if (Combo.ComponentState().contains(csDesigning)) return false;
    return FFocusBorder && (FMouseInControl || Focused);
}

bool TFlatComboState::Is3DBorderButton(TCustomComboBox& Combo, bool Focused) const {
    if (Combo.ComponentState().contains(csDesigning)) return Combo.Enabled();
    return FMouseInControl || Focused;
}

void TFlatComboState::DrawBorders(TCustomComboBox& Combo, const std::function<void(HDC)>& Frame,
                                  const std::function<void(HDC)>& Button) const {
    if (!FFlat || !Combo.HandleAllocated()) return;
    // A window DC has its origin at the window's corner, not the client area's, so both callbacks
    // must draw in window coordinates.
    HDC dc = GetWindowDC(Combo.Handle());
    Frame(dc);
    if (Combo.Style() != csSimple) Button(dc);
    ReleaseDC(Combo.Handle(), dc);
}

bool TFlatComboState::DrawStyledButton(TCustomComboBox& Combo, bool IsWinXP, HDC DC, const TRect& R) {
    const TThemeAPI& api = VerXPVS::ThemeAPI();
    if (!IsWinXP || api.OpenThemeData == nullptr || api.DrawThemeBackground == nullptr) return false;
    // GetAsyncKeyState reports physical buttons, so with swapped mouse buttons the main one is
    // VK_RBUTTON. The high bit means down now.
    const bool down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
    HTHEME theme = api.OpenThemeData(Combo.Handle(), u"combobox");
    api.DrawThemeBackground(theme, DC, 1, down ? 3 : 1, &R, nullptr);
    if (api.CloseThemeData != nullptr) api.CloseThemeData(theme);
    return true;
}

void TFlatComboState::BeforeMessage(TCustomComboBox& Combo, const TMessage& Message) {
    if (Message.Msg != CM_ENABLEDCHANGED || !FFlat) return;
    if (Combo.Enabled()) {
        Combo.SetColor(FOldColor);
        Combo.SetParentColor(FOldParentColor);
    } else {
        // A disabled flat combo takes its parent's colour.
        FOldColor = Combo.Color();
        FOldParentColor = Combo.ParentColor();
        // Must follow the two saves above, since taking the parent's colour replaces the combo's
        // own.
        Combo.SetParentColor(true);
    }
}

void TFlatComboState::AfterMessage(TCustomComboBox& Combo, const TMessage& Message,
                                   const std::function<void()>& DrawBorders) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        const bool inside = Message.Msg == CM_MOUSEENTER;
        // A repeated enter or leave message changes nothing and draws nothing.
        if (FMouseInControl != inside && Combo.Enabled()) {
            FMouseInControl = inside;
            DrawBorders();
        }
        if (inside && FAutoFocus && Combo.CanFocus()) Combo.SetFocus();
        break;
    }
    case CN_COMMAND:
        if (Message.WParamHi() == CBN_DROPDOWN || Message.WParamHi() == CBN_CLOSEUP) {
            TRect r = Combo.ClientRect();
            // Only the button's strip is repainted: with a client width of 120 and a button of 21,
            // that is 99 to 120.
            r.Left = r.Right - FButtonWidth;
            InvalidateRect(Combo.Handle(), &r, FALSE);
        }
        break;
    default:
        break;
    }
}
