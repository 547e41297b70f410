/*
 * Offers the wide window calls on top of the window table, which stores for each class and window
 * whether its procedure is wide. Class names are narrowed for lookup, while window text stays
 * UTF-16. Most calls only pass the caller's kind, wide, to a wintable function; the text calls
 * send messages instead, which DefWindowProcW answers from the window's stored Text when the
 * procedure leaves them to it.
 */
#include "platform/win/UnicodeWindows.h"

#include <algorithm>

#include "platform/rtl/CodePages.h"
#include "platform/win/InputMethod.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowCharset.h"
#include "platform/win/WindowTable.h"

namespace {
String Narrow(const char16_t* s) { return s != nullptr ? WideToAnsi(s) : String(); }
}  // namespace

ATOM RegisterClassW(const WNDCLASSW* WndClass) {
    if (WndClass == nullptr || WndClass->lpszClassName == nullptr) return 0;
    const String name = Narrow(WndClass->lpszClassName);
    WNDCLASS wc;
    wc.style = WndClass->style;
    wc.lpfnWndProc = WndClass->lpfnWndProc;
    wc.cbClsExtra = WndClass->cbClsExtra;
    wc.cbWndExtra = WndClass->cbWndExtra;
    wc.hInstance = WndClass->hInstance;
    wc.hIcon = WndClass->hIcon;
    wc.hCursor = WndClass->hCursor;
    wc.hbrBackground = WndClass->hbrBackground;
    // The class record borrows this pointer, so name must live until RegisterClassAs returns.
    wc.lpszClassName = name.c_str();
    // A stand-in registers the procedure it stands for, of its own kind.
    WNDPROC proc = nullptr;
    bool wide = true;
    wintable::TakeIn(wc.lpfnWndProc, true, &proc, &wide);
    wc.lpfnWndProc = proc;
    return wintable::RegisterClassAs(wc, wide);
}

BOOL GetClassInfoW(HINSTANCE, const char16_t* ClassName, WNDCLASSW* WndClass) {
    wintable::TWindowClass* c = wintable::FindClass(Narrow(ClassName));
    if (c == nullptr) return FALSE;
    // A null WndClass makes the call a plain test of whether the class exists.
    if (WndClass != nullptr) {
        const WNDCLASS& i = c->Info;
        *WndClass = WNDCLASSW{i.style, wintable::HandOut(i.lpfnWndProc, c->Wide, true), i.cbClsExtra, i.cbWndExtra,
                              i.hInstance, i.hIcon, i.hCursor, i.hbrBackground, nullptr, c->WideName.c_str()};
    }
    return TRUE;
}

HWND CreateWindowExW(DWORD ExStyle, const char16_t* ClassName, const char16_t* WindowName, DWORD Style, int X,
                     int Y, int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param) {
    // Only the class name is narrowed; the title goes on as UTF-16 and loses no characters.
    const String cls = Narrow(ClassName);
    return wintable::CreateWindowAs(true, ExStyle, cls.c_str(), WindowName, Style, X, Y, Width, Height, Parent, Menu,
                                    Instance, Param);
}

BOOL IsWindowUnicode(HWND hWnd) { return wintable::IsWide(hWnd) ? TRUE : FALSE; }

LONG_PTR GetWindowLongPtrW(HWND hWnd, int Index) { return wintable::WindowLongAs(hWnd, Index, true); }
LONG_PTR SetWindowLongPtrW(HWND hWnd, int Index, LONG_PTR NewLong) {
    return wintable::SetWindowLongAs(hWnd, Index, NewLong, true);
}
LONG_PTR GetWindowLongW(HWND hWnd, int Index) { return GetWindowLongPtrW(hWnd, Index); }
LONG_PTR SetWindowLongW(HWND hWnd, int Index, LONG_PTR NewLong) { return SetWindowLongPtrW(hWnd, Index, NewLong); }

LRESULT CallWindowProcW(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Proc == nullptr) return DefWindowProcW(hWnd, Msg, wParam, lParam);
    return wintable::CallAs(Proc, true, hWnd, Msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    wintable::TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The text is copied, as the creation structure belongs to the sender.
        if (cs != nullptr && cs->lpszName != nullptr) w->Text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        // A zero lParam clears the text.
        w->Text = lParam != 0 ? WideString(reinterpret_cast<const char16_t*>(lParam)) : WideString();
        wintable::NoteTopLevelChange(*w);
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char16_t*>(lParam);
        const int max = static_cast<int>(wParam);
        if (buf == nullptr || max <= 0) return 0;
        // One place is kept for the zero: with "Hello" and room for 4, n is 3 and the buffer gets
        // "Hel" and the zero.
        const int n = std::min<int>(static_cast<int>(w->Text.size()), max - 1);
        std::copy_n(w->Text.data(), n, buf);
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    case WM_IME_COMPOSITION:
        // A window that does not read the result string itself gets its characters.
        if (lParam & GCS_RESULTSTR)
            for (char16_t c : InputMethodResult(hWnd)) {
                // A WM_CHAR handler may destroy the window, so it is checked again before each
                // character.
                if (!IsWindow(hWnd)) break;
                SendMessageW(hWnd, WM_CHAR, c, 1);
            }
        return 0;
    default:
        // Nothing else carries text: the narrow default answers the same.
        return DefWindowProc(hWnd, Msg, wParam, lParam);
    }
}

WNDPROC DefWindowProcWInstance() { return MakeWndProc(&DefWindowProcW); }

BOOL SetWindowTextW(HWND hWnd, const char16_t* Text) {
    if (!IsWindow(hWnd)) return FALSE;
    // The text goes by message, so the window's own procedure sees the change and may handle it;
    // null is sent as an empty string.
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text != nullptr ? Text : u"")) != 0;
}

int GetWindowTextW(HWND hWnd, char16_t* Buffer, int MaxCount) {
    if (!IsWindow(hWnd) || Buffer == nullptr || MaxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(MaxCount), reinterpret_cast<LPARAM>(Buffer)));
}

int GetWindowTextLengthW(HWND hWnd) {
    if (!IsWindow(hWnd)) return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
