#pragma once
// Windows as handle-level objects: classes, creation and destruction, styles, parents
// and owners, z-order, geometry, visibility, enabling, focus, capture, activation,
// window procedures and subclassing, properties and window longs. Every window
// belongs to the thread that created it and is worked from that thread; only
// posting (MessageQueue.h) may come from any thread.
#include <functional>

#include "platform/gfx/GdiObject.h"
#include "platform/win/Messages.h"

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000, WS_TABSTOP = 0x00010000, WS_MAXIMIZEBOX = 0x00010000,
    WS_GROUP = 0x00020000, WS_MINIMIZEBOX = 0x00020000, WS_THICKFRAME = 0x00040000,
    WS_SIZEBOX = 0x00040000, WS_SYSMENU = 0x00080000, WS_HSCROLL = 0x00100000, WS_VSCROLL = 0x00200000,
    WS_DLGFRAME = 0x00400000, WS_BORDER = 0x00800000, WS_CAPTION = 0x00C00000, WS_MAXIMIZE = 0x01000000,
    WS_CLIPCHILDREN = 0x02000000, WS_CLIPSIBLINGS = 0x04000000, WS_DISABLED = 0x08000000,
    WS_VISIBLE = 0x10000000, WS_MINIMIZE = 0x20000000, WS_ICONIC = 0x20000000, WS_CHILD = 0x40000000,
    WS_CHILDWINDOW = 0x40000000, WS_POPUP = 0x80000000,
    WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU,
};
// Extended window styles.
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_NOPARENTNOTIFY = 0x00000004, WS_EX_TOPMOST = 0x00000008,
    WS_EX_ACCEPTFILES = 0x00000010, WS_EX_TRANSPARENT = 0x00000020, WS_EX_MDICHILD = 0x00000040,
    WS_EX_TOOLWINDOW = 0x00000080, WS_EX_WINDOWEDGE = 0x00000100, WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_CONTEXTHELP = 0x00000400, WS_EX_RIGHT = 0x00001000, WS_EX_RTLREADING = 0x00002000,
    WS_EX_LEFTSCROLLBAR = 0x00004000, WS_EX_CONTROLPARENT = 0x00010000, WS_EX_STATICEDGE = 0x00020000,
    WS_EX_APPWINDOW = 0x00040000, WS_EX_LAYERED = 0x00080000, WS_EX_NOACTIVATE = 0x08000000,
};
// Class styles.
enum : UINT {
    CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020, CS_CLASSDC = 0x0040,
    CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200, CS_SAVEBITS = 0x0800, CS_BYTEALIGNCLIENT = 0x1000,
    CS_GLOBALCLASS = 0x4000, CS_DROPSHADOW = 0x00020000,
};
// SetWindowPos placement and flags.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
enum : UINT {
    SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_DRAWFRAME = 0x0020, SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080, SWP_NOCOPYBITS = 0x0100, SWP_NOOWNERZORDER = 0x0200,
    SWP_NOREPOSITION = 0x0200, SWP_NOSENDCHANGING = 0x0400,
};
// ShowWindow commands.
enum : int {
    SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8, SW_RESTORE = 9, SW_SHOWDEFAULT = 10,
};
// Window longs; non-negative indexes address the class's extra bytes of each window.
enum : int {
    GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_ID = -12, GWL_STYLE = -16,
    GWL_EXSTYLE = -20, GWL_USERDATA = -21,
    GWLP_WNDPROC = -4, GWLP_HINSTANCE = -6, GWLP_HWNDPARENT = -8, GWLP_ID = -12, GWLP_USERDATA = -21,
};
// GetWindow relations and GetAncestor kinds.
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
enum : UINT { GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3 };
// ChildWindowFromPointEx flags.
enum : UINT { CWP_ALL = 0, CWP_SKIPINVISIBLE = 1, CWP_SKIPDISABLED = 2, CWP_SKIPTRANSPARENT = 4 };
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HANDLE hIcon = 0;
    HANDLE hCursor = 0;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// What WM_NCCREATE and WM_CREATE carry in LParam.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// What WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED carry in LParam.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

// What WM_GETMINMAXINFO carries in LParam: the sizes and places of the whole window
// (frame included) the window system would use; the window may change them.
struct MINMAXINFO {
    TPoint ptReserved;
    TPoint ptMaxSize;
    TPoint ptMaxPosition;
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};

// What WM_NCCALCSIZE carries in LParam (WParam TRUE): rgrc[0] comes in as the new
// window rectangle in the parent's client coordinates and goes out as the client rectangle.
struct NCCALCSIZE_PARAMS {
    TRect rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// Window procedures.
// A procedure object for a plain function; the same function always gives the same object.
WNDPROC MakeWndProc(WNDPROCFN Proc);
// A procedure that hands every message to a method as a TMessage and answers its Result.
using TWndMethod = std::function<void(TMessage&)>;
WNDPROC MakeObjectInstance(TWndMethod Method);
void FreeObjectInstance(WNDPROC Instance);
LRESULT CallWindowProc(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default answers of the window system to every message.
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// DefWindowProc as a procedure object, for classes and CallWindowProc.
WNDPROC DefWindowProcInstance();
// True when Proc is the default procedure (or none) and it answers Msg with 0 and does
// nothing else: a caller may answer 0 itself without calling it.
bool DefWindowProcIgnores(WNDPROC Proc, UINT Msg);

// Classes.
ATOM RegisterClass(const WNDCLASS* WndClass);
BOOL UnregisterClass(const char* ClassName, HINSTANCE Instance);
BOOL GetClassInfo(HINSTANCE Instance, const char* ClassName, WNDCLASS* WndClass);
int GetClassName(HWND hWnd, char* ClassName, int MaxCount);

// Creation and destruction.
HWND CreateWindowEx(DWORD ExStyle, const char* ClassName, const char* WindowName, DWORD Style, int X, int Y,
                    int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param);
HWND CreateWindow(const char* ClassName, const char* WindowName, DWORD Style, int X, int Y, int Width, int Height,
                  HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// A hidden window whose procedure is Method, for objects that need messages and timers.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND hWnd);

// Longs, text and properties.
LONG_PTR GetWindowLongPtr(HWND hWnd, int Index);
LONG_PTR SetWindowLongPtr(HWND hWnd, int Index, LONG_PTR NewLong);
// The 32-bit longs of the original platform widened to pointer size, so that a window
// procedure or a pointer kept in a window long survives the round trip.
LONG_PTR GetWindowLong(HWND hWnd, int Index);
LONG_PTR SetWindowLong(HWND hWnd, int Index, LONG_PTR NewLong);
BOOL SetWindowText(HWND hWnd, const char* Text);
int GetWindowText(HWND hWnd, char* Buffer, int MaxCount);
int GetWindowTextLength(HWND hWnd);
String GetWindowTextString(HWND hWnd);
BOOL SetProp(HWND hWnd, const char* Name, HANDLE Data);
HANDLE GetProp(HWND hWnd, const char* Name);
HANDLE RemoveProp(HWND hWnd, const char* Name);

// Family.
HWND GetDesktopWindow();
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetAncestor(HWND hWnd, UINT Flags);
HWND GetWindow(HWND hWnd, UINT Cmd);
HWND GetTopWindow(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND FindWindow(const char* ClassName, const char* WindowName);
BOOL EnumChildWindows(HWND hWndParent, const std::function<bool(HWND)>& Callback);
BOOL EnumThreadWindows(DWORD ThreadId, const std::function<bool(HWND)>& Callback);
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* ProcessId);

// Geometry, in the parent's client coordinates (the screen for top-level windows).
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT Flags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int Width, int Height, BOOL Repaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, TRect* Rect);
// Grows a client rectangle to the window rectangle windows of these styles have
// (top-level ones when TopLevel); the inverse of the client area WM_NCCALCSIZE gives.
BOOL AdjustWindowRectEx(TRect* Rect, DWORD Style, BOOL Menu, DWORD ExStyle, BOOL TopLevel = TRUE);
BOOL GetClientRect(HWND hWnd, TRect* Rect);
BOOL ClientToScreen(HWND hWnd, TPoint* Point);
BOOL ScreenToClient(HWND hWnd, TPoint* Point);
int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count);
HWND WindowFromPoint(TPoint Point);
HWND ChildWindowFromPoint(HWND hWndParent, TPoint Point);
HWND ChildWindowFromPointEx(HWND hWndParent, TPoint Point, UINT Flags);
// The window's region (window coordinates) clips its painting and its hit-testing;
// the window owns the region from now on. Null removes it.
int SetWindowRgn(HWND hWnd, HRGN Rgn, BOOL Redraw);
HRGN GetWindowRgnHandle(HWND hWnd);

// Visibility, state, enabling.
BOOL ShowWindow(HWND hWnd, int CmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL Enable);
BOOL IsWindowEnabled(HWND hWnd);

// Activation, focus and capture (of the calling thread).
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();

// Seams for the graphics core: how a window region answers hit tests and is freed.
// Until they are installed a region neither clips nor is freed.
struct TWindowRegionOps {
    bool (*Contains)(HRGN Rgn, int X, int Y) = nullptr;
    void (*Free)(HRGN Rgn) = nullptr;
};
void SetWindowRegionOps(const TWindowRegionOps& Ops);
