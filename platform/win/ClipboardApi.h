#pragma once
// The clipboard as the system's calls reach it: opened by one window at a time, emptied
// to take it over, and given or asked for data in global memory blocks. Text (CF_TEXT,
// Windows-1251 up to its zero) is kept in the clipboard text store (ClipboardText.h), which
// the edits and a display shared with other programs use too. Other formats are not held.
#include "platform/sys/GlobalMemory.h"
#include "platform/win/WinTypes.h"

enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_OEMTEXT = 7, CF_UNICODETEXT = 13, CF_HDROP = 15 };

// FALSE with ERROR_ACCESS_DENIED while the clipboard is open already.
BOOL OpenClipboard(HWND NewOwner);
BOOL CloseClipboard();
// Takes the clipboard over, empty: what it held goes. The clipboard must be open.
BOOL EmptyClipboard();
// Puts Mem's text on the clipboard (the clipboard must be open) and takes the block over:
// the caller no longer frees it. Answers Mem; null for another format or no block.
HGLOBAL SetClipboardData(UINT Format, HGLOBAL Mem);
// A block holding the clipboard's text with its zero, owned by the clipboard (the caller
// neither frees nor keeps it past closing); null when the clipboard is not open or holds
// no text, or for another format.
HGLOBAL GetClipboardData(UINT Format);
// Whether the clipboard holds data of Format; need not be open.
BOOL IsClipboardFormatAvailable(UINT Format);
