#pragma once
// The clipboard as the system's calls reach it: opened by one window at a time, emptied
// to take it over, and given or asked for data in global memory blocks, in any format by
// number or by a name registered with RegisterClipboardFormat (SystemInfo.h). Text
// (CF_TEXT: Windows-1251 up to its zero; CF_UNICODETEXT: UTF-16 up to its zero) is kept in
// the clipboard text store (ClipboardText.h), which the edits and a display shared with
// other programs use too; either text format reads what the other put, converted. Every
// other format is a block the clipboard keeps in the process; once another program takes
// a shared clipboard over, those blocks are gone.
#include "platform/sys/GlobalMemory.h"
#include "platform/win/WinTypes.h"

enum : UINT {
    CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_OEMTEXT = 7, CF_DIB = 8, CF_UNICODETEXT = 13,
    CF_ENHMETAFILE = 14, CF_HDROP = 15,
};

// FALSE with ERROR_ACCESS_DENIED while the clipboard is open already.
BOOL OpenClipboard(HWND NewOwner);
BOOL CloseClipboard();
// Takes the clipboard over, empty: what it held goes. The clipboard must be open.
BOOL EmptyClipboard();
// Puts Mem on the clipboard in Format (the clipboard must be open) and takes the block
// over: the caller no longer frees it. A block already there in that format is freed.
// Answers Mem; null with ERROR_INVALID_PARAMETER for format 0 or a handle that is no block.
HGLOBAL SetClipboardData(UINT Format, HGLOBAL Mem);
// The clipboard's block of Format, owned by the clipboard (the caller neither frees it
// nor keeps it past closing); null when the clipboard is not open or holds no such data.
HGLOBAL GetClipboardData(UINT Format);
// Whether the clipboard holds data of Format; need not be open.
BOOL IsClipboardFormatAvailable(UINT Format);
