#pragma once
// Unicode windows: the wide (UTF-16) twins of the window calls. Every window procedure
// is either narrow (it takes Windows-1251 text and characters, as the rest of the
// program does) or wide (UTF-16): a window is Unicode while its procedure is wide
// (IsWindowUnicode). The kind follows from how the procedure was given: a class
// registered with RegisterClassW, or a procedure set with SetWindowLongW, is wide; with
// the narrow calls it is narrow.
//
// A message from a caller of the other kind is converted on its way: the text of
// WM_SETTEXT, WM_GETTEXT, EM_REPLACESEL, the CB_ item messages (unless the combo box is
// owner-drawn without strings) and the creation messages, and the character of WM_CHAR
// (a Windows-1251 byte one way, '?' for a character it lacks the other). The window
// longs hand a procedure of the other kind out as a stand-in that remembers its kind, so
// CallWindowProc and CallWindowProcW call it with the messages converted as they must
// be, and setting the stand-in back restores the procedure with its kind.
//
// Messages posted with PostMessage or PostMessageW carry the character of a character
// message converted for the window's kind at the time of posting.
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

struct WNDCLASSW {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HANDLE hIcon = 0;
    HANDLE hCursor = 0;
    HBRUSH hbrBackground = nullptr;
    const char16_t* lpszMenuName = nullptr;
    const char16_t* lpszClassName = nullptr;
};

// What WM_NCCREATE and WM_CREATE carry in LParam to a wide procedure.
struct CREATESTRUCTW {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    LONG style = 0;
    const char16_t* lpszName = nullptr;
    const char16_t* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// A class whose procedure is wide. Class names compare without regard to case whichever
// call registered them; names beyond Windows-1251 are not kept exactly.
ATOM RegisterClassW(const WNDCLASSW* WndClass);
BOOL GetClassInfoW(HINSTANCE Instance, const char16_t* ClassName, WNDCLASSW* WndClass);

HWND CreateWindowExW(DWORD ExStyle, const char16_t* ClassName, const char16_t* WindowName, DWORD Style, int X,
                     int Y, int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param);

BOOL IsWindowUnicode(HWND hWnd);
LONG_PTR GetWindowLongPtrW(HWND hWnd, int Index);
LONG_PTR SetWindowLongPtrW(HWND hWnd, int Index, LONG_PTR NewLong);
LONG_PTR GetWindowLongW(HWND hWnd, int Index);
LONG_PTR SetWindowLongW(HWND hWnd, int Index, LONG_PTR NewLong);

// Calls Proc with a message whose text is UTF-16; null calls DefWindowProcW.
LRESULT CallWindowProcW(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default answers of DefWindowProc, taking and giving text as UTF-16.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// DefWindowProcW as a procedure object (wide when set with the wide calls).
WNDPROC DefWindowProcWInstance();

// SendMessageW and PostMessageW: MessageQueue.h.

BOOL SetWindowTextW(HWND hWnd, const char16_t* Text);
int GetWindowTextW(HWND hWnd, char16_t* Buffer, int MaxCount);
int GetWindowTextLengthW(HWND hWnd);
