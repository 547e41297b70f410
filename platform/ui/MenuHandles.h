#pragma once
// Popup menus by handle, as a program builds one for the moment it is open: made
// empty, items appended, tracked modally at a screen point, destroyed. They open in the
// menu windows of TPopupMenu, and under test the dialog responder picks their items by
// caption as it does for TPopupMenu.
#include "platform/win/SystemMenu.h"

enum : UINT {
    TPM_LEFTBUTTON = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_LEFTALIGN = 0x0000, TPM_CENTERALIGN = 0x0004,
    TPM_RIGHTALIGN = 0x0008, TPM_TOPALIGN = 0x0000, TPM_NONOTIFY = 0x0080, TPM_RETURNCMD = 0x0100,
};

HMENU CreatePopupMenu();
// An item with the text NewItem and the command IDNewItem (MF_STRING), or a separator
// line (MF_SEPARATOR); MF_GRAYED or MF_DISABLED disable it, MF_CHECKED checks it.
BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, const char* NewItem);
// Shows the menu with its top left corner (or, by the TPM_ alignment, its centre or
// right edge) at the screen point and returns when it closes. The chosen item's command
// is posted to Owner as WM_COMMAND (the command in the low word of wParam, notification
// code 0, lParam 0); with TPM_RETURNCMD it is the answer instead (0: nothing chosen).
// Without TPM_RETURNCMD the answer is TRUE, FALSE for a bad menu or owner.
BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int Reserved, HWND Owner, const TRect* Rect);
BOOL DestroyMenu(HMENU Menu);
