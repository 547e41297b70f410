// The flat look of the Unicode combo box: the editors library's flat frame and button,
// drawn over what the combo's window paints.
#include <algorithm>

#include "grid/VerXPVS.h"
#include "grid/editors/RUZCombo.h"
#include "grid/editors/RuzUniCombo.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"

TRUZUniCustomCombo::TRUZUniCustomCombo(TComponent* AOwner)
    : TCustomUNIComboBox(AOwner), FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4) {
    SetCtl3D(false);
}

void TRUZUniCustomCombo::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    SetCtl3D(!Value);
    Invalidate();
}

void TRUZUniCustomCombo::SetEtched(bool Value) {
    if (Value == FEtched) return;
    FEtched = Value;
    Invalidate();
}

void TRUZUniCustomCombo::SetButtonWidth(int Value) {
    if (Value < 14 || Value > 32) return;  // narrower or wider buttons are not taken
    FButtonWidth = Value;
    Invalidate();
}

void TRUZUniCustomCombo::SetDropWidth(int Value) {
    FDropWidth = Value;
    if (Value > 0) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

bool TRUZUniCustomCombo::Is3DBorderControl() {
    if (ComponentState().contains(csDesigning)) return false;
    return FFocusBorder && (FMouseInControl || Focused());
}

bool TRUZUniCustomCombo::Is3DBorderButton() {
    if (ComponentState().contains(csDesigning)) return Enabled();
    return FMouseInControl || Focused();
}

// ---- painting ----

void TRUZUniCustomCombo::DrawDropButton(HDC DC) {
    const int CW = ClientWidth(), CH = ClientHeight();
    // The window's own button goes under the flat one.
    const int Covered = std::max(FButtonWidth, GetSystemMetrics(SM_CXVSCROLL));
    HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
    TRect Under = Rect(CW - Covered, 0, CW, CH);
    FillRect(DC, &Under, Back);
    DeleteObject(Back);
    TRect R = Rect(CW - FButtonWidth, 0, CW, CH);
    InflateRect(&R, -1, -1);
    const TThemeAPI& api = VerXPVS::ThemeAPI();
    if (IsWinXP && api.OpenThemeData != nullptr && api.DrawThemeBackground != nullptr) {
        const bool down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
        HTHEME theme = api.OpenThemeData(Handle(), u"combobox");
        api.DrawThemeBackground(theme, DC, 1, down ? 3 : 1, &R, nullptr);
        if (api.CloseThemeData != nullptr) api.CloseThemeData(theme);
        return;
    }
    DrawFrameControl(DC, &R, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
}

void TRUZUniCustomCombo::DrawBorders() {
    if (!FFlat || !HandleAllocated()) return;
    HDC dc = GetWindowDC(Handle());
    DrawControlBorder(dc);
    if (Style() != csSimple) DrawButtonBorder(dc);
    ReleaseDC(Handle(), dc);
}

void TRUZUniCustomCombo::DrawControlBorder(HDC DC) { DrawFlatComboFrame(DC, this, Is3DBorderControl()); }

void TRUZUniCustomCombo::DrawButtonBorder(HDC DC) {
    const int cw = ClientWidth();
    TRect r;
    GetWindowRect(Handle(), &r);
    OffsetRect(&r, -r.Left, -r.Top);
    r.Left = cw - FButtonWidth - 2;
    InflateRect(&r, -2, -2);
    if (Is3DBorderButton()) {
        UINT Flags = BF_RECT;
        if (DroppedDown()) Flags |= BF_FLAT;
        DrawEdge(DC, &r, FEtched ? EDGE_ETCHED : EDGE_RAISED, Flags);
    } else {
        TRect f = r;
        ++f.Top;
        --f.Bottom;
        --f.Right;
        FillRect(DC, &f, GetSysColorBrush(COLOR_BTNFACE));
    }
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
}

// ---- state changes ----

void TRUZUniCustomCombo::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        if (FFlat) {
            if (Enabled()) {
                SetColor(FOldColor);
                SetParentColor(FOldParentColor);
            } else {
                // A disabled flat combo takes its parent's colour.
                FOldColor = Color();
                FOldParentColor = ParentColor();
                SetParentColor(true);
            }
        }
        break;
    case CM_MOUSEENTER:
        TCustomUNIComboBox::WndProc(Message);
        if (!FMouseInControl && Enabled()) {
            FMouseInControl = true;
            DrawBorders();
        }
        if (FAutoFocus && CanFocus()) SetFocus();
        return;
    case CM_MOUSELEAVE:
        TCustomUNIComboBox::WndProc(Message);
        if (FMouseInControl && Enabled()) {
            FMouseInControl = false;
            DrawBorders();
        }
        return;
    case CN_COMMAND:
        TCustomUNIComboBox::WndProc(Message);
        if (Message.WParamHi() == CBN_DROPDOWN || Message.WParamHi() == CBN_CLOSEUP) {
            TRect r = ClientRect();
            r.Left = r.Right - FButtonWidth;
            InvalidateRect(Handle(), &r, FALSE);
        }
        return;
    case WM_PAINT:
        TCustomUNIComboBox::WndProc(Message);
        if (FFlat && Style() != csSimple && HandleAllocated()) {
            HDC dc = GetDC(Handle());
            DrawDropButton(dc);
            ReleaseDC(Handle(), dc);
        }
        DrawBorders();
        return;
    case WM_NCPAINT:
    case CM_ENTER:
    case CM_EXIT:
        TCustomUNIComboBox::WndProc(Message);
        if (!ComponentState().contains(csDesigning)) DrawBorders();
        return;
    default:
        break;
    }
    TCustomUNIComboBox::WndProc(Message);
}
