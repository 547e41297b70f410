/*
 * Keeps the program's forms with the active one moved to the front, the active form and control,
 * and the cursor in force. The Screen access object works like a pointer: its operators lead to
 * one object made on first use. Forms report to it through AddForm, RemoveForm, SetActiveForm and
 * SetActiveControl. The list holds plain pointers and frees no form, so a form has to be removed
 * before it goes.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"

namespace {
TScreen& TheScreen() {
    static TScreen* screen = new TScreen(nullptr);  // lives as long as the program
    return *screen;
}
}  // namespace

TScreen* TScreenAccess::operator->() const { return &TheScreen(); }
TScreen& TScreenAccess::operator*() const { return TheScreen(); }
TScreenAccess::operator TScreen*() const { return &TheScreen(); }

void TScreen::AddForm(TCustomForm* Form) {
    if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FActiveForm == Form) FActiveForm = nullptr;
    // The control is asked for its form here, so it must still exist when that form is removed.
    if (FActiveControl != nullptr && FActiveControl->GetParentForm() == Form) FActiveControl = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    if (Form == FActiveForm) return;
    FActiveForm = Form;
    // The active form comes first in the list, as the most recently used.
    auto it = std::find(FForms.begin(), FForms.end(), Form);
    // Rotating keeps the order of the other forms: A, B, C with C activated becomes C, A, B.
    if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
    if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    FActiveControl = Control;
    if (OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value != crDefault) {
        ::SetCursor(Cursors(Value));
        return;
    }
    // Back to each control's own cursor: the window under the mouse chooses again.
    TPoint p;
    GetCursorPos(&p);
    HWND w = WindowFromPoint(p);
    // The message poses as a mouse move in the client area, so the shape changes without waiting
    // for a real move.
    if (w != nullptr) SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    else ::SetCursor(Cursors(crArrow));
}

HCURSOR TScreen::Cursors(int Index) {
    auto it = FCursors.find(Index);
    // A registered shape wins over the stock shape of the same number.
    if (it != FCursors.end()) return it->second;
    HCURSOR c = StockCursor(static_cast<TCursor>(Index));
    return c != nullptr ? c : StockCursor(crArrow);
}

void TScreen::SetCursors(int Index, HCURSOR Handle) {
    if (Handle == nullptr)
        FCursors.erase(Index);
    else
        FCursors[Index] = Handle;
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const {
    TRect r;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}
