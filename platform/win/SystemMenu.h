#pragma once
// The system menu of a window: the commands of its frame (restore, move, size,
// minimise, maximise, close). A program removes or greys commands; a form without an
// enabled Close command cannot be closed by the user (Alt+F4 or the frame's button).
#include "platform/win/WinTypes.h"

enum : UINT {
    MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_ENABLED = 0x0000, MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002, MF_SEPARATOR = 0x0800, MF_STRING = 0x0000, MF_UNCHECKED = 0x0000, MF_CHECKED = 0x0008,
};

// The window's system menu, made on first use; with Revert the original commands come back.
HMENU GetSystemMenu(HWND hWnd, BOOL Revert);
int GetMenuItemCount(HMENU Menu);
// The command of the item at a position; 0 for a separator, -1 outside the menu.
UINT GetMenuItemID(HMENU Menu, int Pos);
BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags);
BOOL RemoveMenu(HMENU Menu, UINT Position, UINT Flags);
// The previous state (MF_GRAYED / MF_DISABLED bits), -1 when there is no such item.
int EnableMenuItem(HMENU Menu, UINT IDEnableItem, UINT Enable);
UINT GetMenuState(HMENU Menu, UINT Id, UINT Flags);
// True unless the window's system menu lost or greyed its Close command.
bool SystemMenuAllowsClose(HWND hWnd);
