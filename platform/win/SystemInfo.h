#pragma once
// What the program is told about its system: version, metrics, parameters, colours,
// file versions; OLE start-up; registered clipboard formats and window messages;
// the beep. The values are the fixed ones the program was written against.
#include <optional>
#include <utility>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/win/WinTypes.h"

// Version.
enum : DWORD { VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2 };
enum : Byte { VER_NT_WORKSTATION = 1 };
struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
struct OSVERSIONINFOEX {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
    Word wServicePackMajor = 0;
    Word wServicePackMinor = 0;
    Word wSuiteMask = 0;
    Byte wProductType = 0;
    Byte wReserved = 0;
};
// Fills the record whose size field says which of the two it is; 0 for a wrong size.
BOOL GetVersionEx(OSVERSIONINFO* Info);
BOOL GetVersionEx(OSVERSIONINFOEX* Info);
DWORD GetVersion();
// The run-time library's copies of the version facts.
extern const int Win32Platform;
extern const int Win32MajorVersion;
extern const int Win32MinorVersion;
extern const int Win32BuildNumber;

// File versions: the version resources the program can query, by file name (any
// folder, case ignored). The system libraries the program asks about are there from
// the start; the program registers its own.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature = 0xFEEF04BD;
    DWORD dwStrucVersion = 0x00010000;
    DWORD dwFileVersionMS = 0, dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0, dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0x3F, dwFileFlags = 0;
    DWORD dwFileOS = 0x00040004, dwFileType = 1, dwFileSubtype = 0;
    DWORD dwFileDateMS = 0, dwFileDateLS = 0;
};
struct TVersionResource {
    Word Major = 0, Minor = 0, Release = 0, Build = 0;
    Word Language = 0x0419;   // Russian
    Word CodePage = 1251;
    // Named values of the string table ("FileVersion", "CompanyName", ...).
    std::vector<std::pair<String, String>> Strings;
};
void RegisterVersionResource(const String& FileName, const TVersionResource& Resource);
DWORD GetFileVersionInfoSize(const char* FileName, DWORD* Handle);
BOOL GetFileVersionInfo(const char* FileName, DWORD Handle, DWORD Len, void* Data);
// SubBlock: "\\" (the fixed record), "\\VarFileInfo\\Translation" (language and code
// page words), "\\StringFileInfo\\<lang><codepage>\\<name>" (a text). A run of
// backslashes counts as one.
BOOL VerQueryValue(const void* Block, const char* SubBlock, void** Buffer, UINT* Len);

// Metrics.
enum : int {
    SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
    SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CXFIXEDFRAME = 7, SM_CYDLGFRAME = 8,
    SM_CYFIXEDFRAME = 8, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12,
    SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17,
    SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_SWAPBUTTON = 23, SM_CXMIN = 28, SM_CYMIN = 29,
    SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CXSIZEFRAME = 32, SM_CYFRAME = 33,
    SM_CYSIZEFRAME = 33, SM_CXMINTRACK = 34, SM_CYMINTRACK = 35, SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37, SM_CXICONSPACING = 38, SM_CYICONSPACING = 39, SM_CMOUSEBUTTONS = 43,
    SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51,
    SM_CXSMSIZE = 52, SM_CYSMSIZE = 53, SM_CXMENUSIZE = 54, SM_CYMENUSIZE = 55,
    SM_CXMAXIMIZED = 61, SM_CYMAXIMIZED = 62, SM_CXDRAG = 68, SM_CYDRAG = 69,
    SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72, SM_MOUSEWHEELPRESENT = 75, SM_XVIRTUALSCREEN = 76,
    SM_YVIRTUALSCREEN = 77, SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80,
    SM_REMOTESESSION = 0x1000, SM_TABLETPC = 86, SM_MEDIACENTER = 87,
};
int GetSystemMetrics(int Index);
// Test switch: the metric answers Value in place of its fixed one until it is given
// std::nullopt again.
void SetSystemMetricOverride(int Index, std::optional<int> Value);
// The screen of the headless display.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
// Its work area leaves room for a task bar at the bottom.
constexpr int TaskBarHeight = 30;
// The screen in use: the display's own under a real display, else the one above; and
// the part of it windows are maximised into.
TSize ScreenSize();
TRect WorkArea();

// Parameters.
enum : UINT {
    SPI_GETBEEP = 0x0001, SPI_GETKEYBOARDSPEED = 0x000A, SPI_GETSCREENSAVETIMEOUT = 0x000E,
    SPI_GETSCREENSAVEACTIVE = 0x0010, SPI_GETKEYBOARDDELAY = 0x0016, SPI_GETDRAGFULLWINDOWS = 0x0026,
    SPI_GETWORKAREA = 0x0030, SPI_GETFONTSMOOTHING = 0x004A, SPI_GETWINDOWSEXTENSION = 0x005C,
    SPI_GETWHEELSCROLLLINES = 0x0068, SPI_SETWHEELSCROLLLINES = 0x0069, SPI_GETMENUANIMATION = 0x1002, SPI_GETCOMBOBOXANIMATION = 0x1004,
    SPI_GETLISTBOXSMOOTHSCROLLING = 0x1006, SPI_GETGRADIENTCAPTIONS = 0x1008,
    SPI_GETKEYBOARDCUES = 0x100A, SPI_GETHOTTRACKING = 0x100E, SPI_GETMENUFADE = 0x1012,
    SPI_GETSELECTIONFADE = 0x1014, SPI_GETTOOLTIPANIMATION = 0x1016, SPI_GETTOOLTIPFADE = 0x1018,
    SPI_GETCURSORSHADOW = 0x101A, SPI_GETDROPSHADOW = 0x1024, SPI_GETFLATMENU = 0x1022,
};
// Answers the parameters the program reads (a BOOL, UINT, int or TRect at Param);
// FALSE for any other or for one the program may not change. The wheel's lines per
// notch can be set (SPI_SETWHEELSCROLLLINES with UiParam), as a user does.
BOOL SystemParametersInfo(UINT Action, UINT UiParam, void* Param, UINT WinIni);

// Colours of the classic scheme, as 0x00BBGGRR.
// System colours and GetSysColor come from the graphics layer.

// The multimedia millisecond clock: the layer's clock, as GetTickCount.
DWORD timeGetTime();

// The double-click time in milliseconds.
UINT GetDoubleClickTime();

// A scroll bar's arrow or track held down steps at once, again ScrollRepeatDelay ms
// after the press, then every ScrollRepeatInterval ms while it is held.
constexpr UINT ScrollRepeatDelay = 300;
constexpr UINT ScrollRepeatInterval = 100;

// OLE start-up: always succeeds (S_FALSE when the thread had already started it).
HRESULT OleInitialize(void* Reserved);
void OleUninitialize();

// Registered names: one process-wide table of numbers from 0xC000 on, the same number
// for the same name whatever its case.
UINT RegisterClipboardFormat(const char* Format);
UINT RegisterWindowMessage(const char* Name);
int GetClipboardFormatName(UINT Format, char* Buffer, int MaxCount);

// The beep (MB_OK, an MB_ICON kind or 0xFFFFFFFF): counted, and handed to the display backend.
BOOL MessageBeep(UINT Type);
int BeepCount();
