#pragma once
// The window table behind the handles: what the window functions, the message queue,
// painting and the display backends share. Not for code above the platform layer.
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/win/Windows.h"

class TMessageQueue;

namespace wintable {

struct TWindowClass {
    String Name;
    WideString WideName;  // the name as GetClassInfoW hands it out
    WNDCLASS Info;
    bool Wide = false;    // registered with RegisterClassW: its procedure is wide
};

struct TWindow {
    HWND Handle = nullptr;
    DWORD ThreadId = 0;
    std::shared_ptr<TMessageQueue> Queue;
    TWindowClass* Class = nullptr;
    WNDPROC Proc = nullptr;
    bool WideProc = false;            // Proc takes UTF-16 text: the window is Unicode
    DWORD Style = 0;
    DWORD ExStyle = 0;
    LONG_PTR Id = 0;
    LONG_PTR UserData = 0;
    HINSTANCE Instance = nullptr;
    std::vector<unsigned char> Extra;
    WideString Text;
    std::map<String, HANDLE> Props;  // names kept upper-cased: lookups ignore case

    TWindow* Parent = nullptr;        // the desktop for top-level windows
    HWND Owner = nullptr;             // top-level windows only
    std::vector<TWindow*> Children;   // z-order, topmost first

    TRect Bounds;                     // in the parent's client coordinates
    TRect Client;                     // client area, relative to Bounds' top-left
    TRect RestoreBounds;              // before maximising or minimising
    HRGN Region = nullptr;

    // Painting: the part of the client area waiting for WM_PAINT, as a few disjoint
    // rectangles (UpdateParts) and their bounding box (Update).
    TRect Update;
    std::vector<TRect> UpdateParts;
    std::vector<TRect> PaintingParts;  // what the paint under way (BeginPaint..EndPaint) covers
    bool NeedsPaint = false;
    bool NeedsErase = false;
    bool NeedsFramePaint = false;
    bool PaintListed = false;         // on its queue's list of windows waiting for WM_PAINT
    std::unique_ptr<TPixelSurface> Surface;  // top-level windows: their client area's pixels

    bool Destroying = false;

    bool IsTopLevel() const;
    bool IsChild() const { return (Style & WS_CHILD) != 0; }
};

TWindow* Find(HWND hWnd);           // null for a handle that is not (or no longer) a window
TWindow& Desktop();
TWindowClass* FindClass(const String& Name);
// RegisterClass and RegisterClassW: a class whose procedure is of the kind Wide.
ATOM RegisterClassAs(const WNDCLASS& Class, bool Wide);
// CreateWindowEx and CreateWindowExW: the creation messages go out as a caller of the
// kind CallerWide sends them, with the window's name in that kind's text.
HWND CreateWindowAs(bool CallerWide, DWORD ExStyle, const char* ClassName, const void* WindowName, DWORD Style,
                    int X, int Y, int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param);
// GetWindowLong(Ptr) and SetWindowLong(Ptr) for a caller of the kind Wide.
LONG_PTR WindowLongAs(HWND hWnd, int Index, bool Wide);
LONG_PTR SetWindowLongAs(HWND hWnd, int Index, LONG_PTR NewLong, bool Wide);
std::shared_ptr<TMessageQueue> QueueOf(HWND hWnd);  // any thread; null when not a window
// Every window of a thread, parents before children, bottom of the z-order first.
std::vector<TWindow*> WindowsOfThread(DWORD ThreadId);
// The window's client area in screen coordinates.
TRect ClientRectOnScreen(const TWindow& W);
// True when the window and all its ancestors are visible.
bool ReallyVisible(const TWindow& W);
TWindow* TopLevelOf(TWindow* W);
// Hit-testing against a window's region (window coordinates).
bool RegionContains(const TWindow& W, TPoint WindowPoint);
// True for a top-level window whose frame and caption the window manager draws (all
// but the pop-ups without a caption, which draw their own frame).
bool FramedByManager(const TWindow& W);
// The part of a top-level window whose pixels the program draws, its surface, in the
// window's own coordinates: everything inside the frame and caption the window manager
// draws (menu bar, edges, scroll bars and client area), or the whole window when no
// window manager frames it.
TRect SurfaceBox(const TWindow& W);
TRect SurfaceRectOnScreen(const TWindow& W);

// A count that moves whenever a top-level window is made, destroyed, restyled,
// renamed, re-owned, moved, restacked, shown, hidden, enabled, disabled or given
// another region or system menu: a display backend mirrors its windows again only
// after it moved.
std::uint64_t TopLevelChanges();
void NoteTopLevelChange();
void NoteTopLevelChange(const TWindow& W);  // counts when W is a top-level window
// A count that moves whenever the active window, the capture or the pointer's shape
// (SetCursor) changes: the rest of what a display backend mirrors.
std::uint64_t InputStateChanges();
void NoteInputStateChange();

}  // namespace wintable
