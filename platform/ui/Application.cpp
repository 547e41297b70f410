#include "platform/ui/Application.h"
#include "platform/win/MainThreadLink.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/rtl/ErrorReason.h"
#include "platform/ui/DeviceContexts.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemInfo.h"

namespace {
TApplication* gInstalled = nullptr;

TApplication& Current() {
    if (gInstalled != nullptr) return *gInstalled;
    static TApplication* own = new TApplication(nullptr);  // lives as long as the program
    return *own;
}

String ProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? String(buf, static_cast<size_t>(n)) : String();
}

void RegisterApplicationClass() {
    static bool done = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProcInstance();
        wc.lpszClassName = "TApplication";
        RegisterClass(&wc);
        return true;
    }();
    (void)done;
}
}  // namespace

TApplication* TApplicationAccess::operator->() const { return &Current(); }
TApplication& TApplicationAccess::operator*() const { return Current(); }
TApplicationAccess::operator TApplication*() const { return &Current(); }

void SetApplicationInstance(TApplication* App) { gInstalled = App; }

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    LinkMainThreadToMessageLoop([] { Application->ProcessMessages(); });
    String exe = ExeName();
    // The title starts as the program's file name without its extension.
    String name = exe.substr(exe.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    FTitle = dot == String::npos || dot == 0 ? name : name.substr(0, dot);
    RegisterApplicationClass();
    FHandle = CreateWindowEx(0, "TApplication", FTitle.c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                             ScreenSize().cx / 2, ScreenSize().cy / 2, 0, 0, nullptr, nullptr, nullptr, nullptr);
    FInstance = MakeObjectInstance([this](TMessage& Msg) { WndProc(Msg); });
    SetWindowLongPtr(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FInstance));
}

TApplication::~TApplication() {
    Destroying();
    DestroyComponents();
    if (FHandle != nullptr) DestroyWindow(FHandle);
    FreeObjectInstance(FInstance);
    if (gInstalled == this) gInstalled = nullptr;
}

void TApplication::AdoptForm(IFormWindow* Form) {
    if (FMainForm != nullptr) return;
    FMainForm = Form;
    FMainFormComponent = Form->FormComponent();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FMainFormComponent) {
        FMainForm = nullptr;
        FMainFormComponent = nullptr;
    }
    TComponent::Notification(AComponent, Operation);
}

void TApplication::Run() {
    if (FMainForm == nullptr) return;
    if (FShowMainForm) FMainForm->ShowMainForm();
    while (!FTerminate) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Handle(MSG& Msg) {
    if (Msg.message == WM_QUIT) {
        FTerminate = true;
        return;
    }
    try {
        bool handled = false;
        if (OnMessage) OnMessage(Msg, handled);
        // A timer's tick and a window's paint come from the queue itself: no input to
        // route, no key to translate.
        const bool fromQueue = Msg.message == WM_TIMER || Msg.message == WM_PAINT;
        if (!handled && !fromQueue && PreTranslateMessage) handled = PreTranslateMessage(Msg);
        if (!handled) {
            if (!fromQueue) TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    } catch (...) {
        HandleException(this);
    }
}

bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    Handle(Msg);
    return true;
}

int TApplication::ProcessPass() {
    TMessagePass pass;
    MSG msg;
    int handled = 0;
    while (pass.Next(&msg)) {
        Handle(msg);
        ++handled;
    }
    // The caller works on after its pass (a wait box shown before a long job): what was
    // drawn goes to the display now, not at the loop's next look, and so does what a
    // control drew outside painting (a progress bar moved by that job).
    FreeDeviceContexts();
    if (TDisplayBackend* b = DisplayBackend()) b->Flush();
    return handled;
}

void TApplication::ProcessMessages() { ProcessPass(); }

void TApplication::ProcessPaintMessages(HWND Window) {
    // A window whose painting leaves it to be painted again waits for the loop.
    std::vector<HWND> painted;
    MSG msg;
    // (A paint message stands for the window's invalid region: taking one removes nothing.)
    while (PeekMessage(&msg, Window, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (std::find(painted.begin(), painted.end(), msg.hwnd) != painted.end()) break;
        painted.push_back(msg.hwnd);
        Handle(msg);
    }
    if (TDisplayBackend* b = DisplayBackend()) b->Flush();
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) {
        try {
            OnIdle(this, done);
        } catch (...) {
            HandleException(this);
        }
    }
    if (done && !FTerminate) {
        FreeDeviceContexts();
        WaitMessage();
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) Idle();
}

void TApplication::ModalLoop(const std::function<bool()>& Finished) {
    while (!FTerminate && !Finished()) HandleMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::SetTitle(const String& Value) {
    FTitle = Value;
    if (FHandle != nullptr) SetWindowText(FHandle, Value.c_str());
}

String TApplication::ExeName() const { return ProgramPath(); }

bool TApplication::Active() const { return GetActiveWindow() != nullptr; }

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr error = std::current_exception();
    if (!error) return;
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    auto report = [&](Exception& E) {
        if (OnException)
            OnException(Sender, &E);
        else
            ShowException(&E);
    };
    try {
        std::rethrow_exception(error);
    } catch (EAbort&) {
        // silent by design
    } catch (Exception& E) {
        report(E);
    } catch (...) {
        // A library's or the system's error says why in the program's language too.
        Exception wrapped(ErrorReason(error));
        report(wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    String msg = E != nullptr ? E->Message() : String();
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
    ::MessageBox(GetActiveWindow(), msg.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const char* Text, const char* Caption, int Flags) {
    return ::MessageBox(GetActiveWindow(), Text, Caption, static_cast<UINT>(Flags));
}

int TApplication::HookMainWindow(TWindowHook Hook) {
    int id = FNextHookId++;
    FHooks.emplace_back(id, std::move(Hook));
    return id;
}

void TApplication::UnhookMainWindow(int HookId) {
    for (auto it = FHooks.begin(); it != FHooks.end(); ++it)
        if (it->first == HookId) {
            FHooks.erase(it);
            return;
        }
}

void TApplication::SetHint(const String& Value) {
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::CancelHint() {
    if (CancelHintHandler) CancelHintHandler();
}

void TApplication::WndProc(TMessage& Msg) {
    auto hooks = FHooks;  // a hook may unhook itself
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->second(Msg)) return;
    switch (Msg.Msg) {
    case WM_CLOSE:
        // Closing the application window closes the main form.
        if (FMainForm != nullptr) PostMessage(FMainForm->FormHandle(), WM_CLOSE, 0, 0);
        return;
    case CM_DISPLAYLOST:
        // The program ends: every loop, a box's or a modal form's too, ends as the quit
        // reaches it. The main form closes without asking, shown or not, so that what the
        // program keeps at its close is kept; the quit is posted first, so that a box its
        // close shows ends at once instead of waiting for an answer no one can give.
        Terminate();
        if (FMainForm != nullptr) SendMessage(FMainForm->FormHandle(), CM_DISPLAYLOST, 0, 0);
        return;
    default:
        Msg.Result = DefWindowProc(FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
    }
}
