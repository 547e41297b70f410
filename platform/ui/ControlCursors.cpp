/*
 * Turns cursor numbers into system cursors and picks the pointer when a control gets WM_SETCURSOR.
 * A running drag wins, then the screen's cursor, then the control under the mouse, and last the
 * arrow for a control without a parent. At each of the first three steps crDefault means no
 * choice, and a true return goes with Message.Result set to 1.
 */
#include "platform/ui/ControlCursors.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"

HCURSOR StockCursor(TCursor Cursor) {
    switch (Cursor) {
    case crNone: return nullptr;
    case crDefault: case crArrow: return StockCursorById(IDC_ARROW);
    case crCross: return StockCursorById(IDC_CROSS);
    case crIBeam: return StockCursorById(IDC_IBEAM);
    case crSizeNESW: return StockCursorById(IDC_SIZENESW);
    case crSizeNS: case crVSplit: return StockCursorById(IDC_SIZENS);
    case crSizeNWSE: return StockCursorById(IDC_SIZENWSE);
    case crSizeWE: case crHSplit: return StockCursorById(IDC_SIZEWE);
    case crUpArrow: return StockCursorById(IDC_UPARROW);
    case crHourGlass: case crSQLWait: return StockCursorById(IDC_WAIT);
    case crNo: case crNoDrop: return StockCursorById(IDC_NO);
    case crAppStart: return StockCursorById(IDC_APPSTARTING);
    case crHelp: return StockCursorById(IDC_HELP);
    case crHandPoint: return StockCursorById(IDC_HAND);
    case crSizeAll: return StockCursorById(IDC_SIZEALL);
    case crDrag: case crMultiDrag: return StockCursorById(IDC_ARROW);
    // A number not listed gives null just as crNone does, so a caller cannot tell the two apart.
    default: return nullptr;
    }
}

bool SetCursorFor(TWinControl* Control, TMessage& Message) {
    // A drag shows whether the control under the mouse takes the drop.
    if (const TCursor drag = DragCursorShown(); drag != crDefault) {
        SetCursor(Screen->Cursors(drag));
        Message.Result = 1;
        return true;
    }
    if (Screen->Cursor() != crDefault) {
        SetCursor(Screen->Cursors(Screen->Cursor()));
        Message.Result = 1;
        return true;
    }
    // WM_SETCURSOR names the window under the mouse in WParam and the hit test in LParam's low
    // word. When a child window's message is passed up, WParam is the child's handle, so this
    // control's own cursors are not looked up.
    const bool own = LOWORD(static_cast<std::uintptr_t>(Message.LParam)) == HTCLIENT &&
                     reinterpret_cast<HWND>(Message.WParam) == Control->Handle();
    if (own) {
        TPoint p;
        GetCursorPos(&p);
        TControl* c = Control->ControlAtPos(Control->ScreenToClient(p), false);
        if (c == nullptr) c = Control;
        if (c->Cursor() != crDefault) {
            SetCursor(Screen->Cursors(c->Cursor()));
            Message.Result = 1;
            return true;
        }
    }
    if (Control->Parent() != nullptr) return false;  // the parent decides
    // A form whose controls chose nothing shows the arrow.
    SetCursor(StockCursor(crArrow));
    Message.Result = 1;
    return true;
}
