// The dispatcher's hidden window.
#include "platform/sys/Modules.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"
#include "serial/SioUser.h"

namespace {
const char* const kDispatcherClass = "sioDispatch";
constexpr UINT_PTR kDispatcherTimer = 1;

LRESULT DispatcherWindowProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(Window, Msg, wParam, lParam);
}
}  // namespace

void TSioBaseDispatcher::CreateDispatcherWindow() {
    // A stored handle counts only while its window still exists, so after the window has been
    // destroyed this call makes a new one.
    if (HWND window = FDispatcherWindow; window != nullptr && IsWindow(window)) return;
    WNDCLASS existing;
    // The class outlives each window, and registering the same name twice would fail.
    if (!GetClassInfo(GetModuleHandle(nullptr), kDispatcherClass, &existing)) {
        WNDCLASS wc;
        wc.lpfnWndProc = MakeWndProc(&DispatcherWindowProc);
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = kDispatcherClass;
        RegisterClass(&wc);
    }
    FDispatcherWindow =
        CreateWindow(kDispatcherClass, "", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
}

void TSioBaseDispatcher::KillDispatcherTimer() {
    if (HWND window = FDispatcherWindow) KillTimer(window, kDispatcherTimer);
}

void TSioBaseDispatcher::ReleaseDispatcherWindow() {
    // Taking the handle and clearing it in one step lets only one caller close the window.
    // KillDispatcherTimer does nothing once the handle is cleared, so it has to run before this.
    HWND window = FDispatcherWindow.exchange(nullptr);
    if (window == nullptr || !IsWindow(window)) return;
    // Only the thread that created a window may destroy it. For another thread, DefWindowProc
    // answers the posted WM_CLOSE by destroying the window on its own thread.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) DestroyWindow(window);
    else PostMessage(window, WM_CLOSE, 0, 0);
}
