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

TRUZUniCustomCombo::TRUZUniCustomCombo(TComponent* AOwner) : TCustomUNIComboBox(AOwner) { SetCtl3D(false); }

bool TRUZUniCustomCombo::Is3DBorderControl() { return FState.Is3DBorderControl(*this, Focused()); }

bool TRUZUniCustomCombo::Is3DBorderButton() { return FState.Is3DBorderButton(*this, Focused()); }

// ---- painting ----

void TRUZUniCustomCombo::DrawDropButton(HDC DC) {
    const int CW = ClientWidth(), CH = ClientHeight();
    // The window's own button goes under the flat one.
    const int Covered = std::max(FState.ButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));
    HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
    // The covered strip can be wider than the flat button. With a client width of 100, a button of
    // 13 and a scroll bar of 17, the background fills 83 to 100 and the button, shrunk by one,
    // takes 88 to 99.
    TRect Under = Rect(CW - Covered, 0, CW, CH);
    FillRect(DC, &Under, Back);
    DeleteObject(Back);
    TRect R = Rect(CW - FState.ButtonWidth(), 0, CW, CH);
    InflateRect(&R, -1, -1);
    // True means that the styled button has been drawn, so the classic one is left out.
    if (TFlatComboState::DrawStyledButton(*this, IsWinXP, DC, R)) return;
    DrawFrameControl(DC, &R, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
}

void TRUZUniCustomCombo::DrawBorders() {
    FState.DrawBorders(*this, [this](HDC DC) { DrawControlBorder(DC); }, [this](HDC DC) { DrawButtonBorder(DC); });
}

void TRUZUniCustomCombo::DrawControlBorder(HDC DC) { DrawFlatComboFrame(DC, this, Is3DBorderControl()); }

void TRUZUniCustomCombo::DrawButtonBorder(HDC DC) {
    const int cw = ClientWidth();
    TRect r;
    GetWindowRect(Handle(), &r);
    // Moved from screen coordinates to the window's own, with the top left corner at zero.
    OffsetRect(&r, -r.Left, -r.Top);
    // With a client width of 100 and a button of 13 this gives 85, and the shrink below moves it
    // to 87.
    r.Left = cw - FState.ButtonWidth() - 2;
    InflateRect(&r, -2, -2);
    if (Is3DBorderButton()) {
        UINT Flags = BF_RECT;
        if (DroppedDown()) Flags |= BF_FLAT;
        DrawEdge(DC, &r, FState.Etched() ? EDGE_ETCHED : EDGE_RAISED, Flags);
    } else {
        TRect f = r;
        ++f.Top;
        --f.Bottom;
        --f.Right;
        FillRect(DC, &f, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Takes the button's area out of the clip region, so later drawing in the same DC leaves it
    // alone.
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
}

// ---- state changes ----

void TRUZUniCustomCombo::WndProc(TMessage& Message) {
    FState.BeforeMessage(*this, Message);
    TCustomUNIComboBox::WndProc(Message);
    FState.AfterMessage(*this, Message, [this] { DrawBorders(); });
    switch (Message.Msg) {
    case WM_PAINT:
        // Runs after the inherited step has painted, so the flat button lands on top. The simple
        // style has no drop-down button.
        if (FState.Flat() && Style() != csSimple && HandleAllocated()) {
            HDC dc = GetDC(Handle());
            DrawDropButton(dc);
            ReleaseDC(Handle(), dc);
        }
        DrawBorders();
        break;
    case WM_NCPAINT:
    case CM_ENTER:
    case CM_EXIT:
        // Entering and leaving change Focused, on which the borders depend, so they are drawn
        // again at once.
        if (!ComponentState().contains(csDesigning)) DrawBorders();
        break;
    default:
        break;
    }
}
