#pragma once
// Plain windows for tests of the window core: each window hands its messages to a
// handler the test sets (answering true when it handled one); the rest go to
// DefWindowProc. Also a minimal form for the application object and the driver.
#include <functional>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/FormInterface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace testwin {

using THandler = std::function<bool(HWND, TMessage&)>;

inline std::map<HWND, THandler>& Handlers() {
    static std::map<HWND, THandler> h;
    return h;
}

inline LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto it = Handlers().find(h);
    if (it != Handlers().end() && it->second) {
        TMessage msg{m, w, l, 0};
        THandler handler = it->second;  // the handler may replace itself
        if (handler(h, msg)) return msg.Result;
    }
    if (m == WM_NCDESTROY) Handlers().erase(h);
    return DefWindowProc(h, m, w, l);
}

// "TestWindow" and, answering double clicks, "TestWindowDbl".
inline const char* ClassName(bool doubleClicks) {
    static bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = MakeWndProc(&Proc);
        wc.lpszClassName = "TestWindow";
        wc.cbWndExtra = 16;
        RegisterClass(&wc);
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = "TestWindowDbl";
        RegisterClass(&wc);
        return true;
    }();
    (void)registered;
    return doubleClicks ? "TestWindowDbl" : "TestWindow";
}

inline HWND Make(DWORD style, TRect bounds, HWND parent = nullptr, THandler handler = {}, DWORD exStyle = 0,
                 bool doubleClicks = false) {
    HWND h = CreateWindowEx(exStyle, ClassName(doubleClicks), "", style & ~WS_VISIBLE, bounds.Left, bounds.Top,
                            bounds.Width(), bounds.Height(), parent, nullptr, nullptr, nullptr);
    Handlers()[h] = std::move(handler);
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOWNA);
    return h;
}

// A form as small as the application object and the driver need.
class TTestForm : public TComponent, public IFormWindow, public IInputTarget {
public:
    explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {
        FHandle = Make(WS_OVERLAPPEDWINDOW, Bounds(100, 100, 300, 200));
    }
    ~TTestForm() override {
        if (IsWindow(FHandle)) DestroyWindow(FHandle);
    }
    TComponent* FormComponent() override { return this; }
    HWND FormHandle() override { return FHandle; }
    void ShowMainForm() override { ShowWindow(FHandle, SW_SHOW); }
    HWND InputWindow() override { return FHandle; }
    TRect InputBounds() override {
        TRect r;
        GetClientRect(FHandle, &r);
        return r;
    }

private:
    HWND FHandle;
};

}  // namespace testwin
