#pragma once
// The shell's file icons: the system image lists of small (16 x 16) and large (32 x 32)
// icons, and the index in them of the icon a file, folder or type of file shows. The lists
// belong to the system: callers draw from them and never free them.
#include "platform/gfx/ImageList.h"
#include "platform/rtl/Files.h"

enum : unsigned {
    SHGFI_LARGEICON = 0x0000, SHGFI_SMALLICON = 0x0001, SHGFI_USEFILEATTRIBUTES = 0x0010, SHGFI_ICON = 0x0100,
    SHGFI_DISPLAYNAME = 0x0200, SHGFI_TYPENAME = 0x0400, SHGFI_ATTRIBUTES = 0x0800, SHGFI_SYSICONINDEX = 0x4000,
};

struct SHFILEINFO {
    HICON hIcon = nullptr;  // not filled: the icons are drawn from the system image list
    int iIcon = 0;
    DWORD dwAttributes = 0;
    char szDisplayName[260] = {};
    char szTypeName[80] = {};
};

// With SHGFI_SYSICONINDEX: the icon index of Path in Info->iIcon, answering the system
// image list (small with SHGFI_SMALLICON, else large) as a number, 0 when the path exists
// neither as a file nor as a folder. With SHGFI_USEFILEATTRIBUTES the path need not exist:
// FileAttributes says whether it is a folder. An empty path answers the list with the
// index of a plain file. Without SHGFI_SYSICONINDEX: non-zero when the path is there.
// SHGFI_DISPLAYNAME fills the name part of the path.
std::uintptr_t SHGetFileInfo(const char* Path, DWORD FileAttributes, SHFILEINFO* Info, unsigned InfoSize,
                             unsigned Flags);
// The two lists themselves.
HIMAGELIST SystemImageList(bool Small);
