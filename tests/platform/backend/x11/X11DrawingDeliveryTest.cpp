// What a window draws reaches the server with no help from the test: before the loop
// sleeps, before and during a wait on a socket, while a busy loop runs its passes, after
// a pass that hands back to a long job, and what a control drew outside painting.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/SocketWait.h"
#include "platform/rtl/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/win/TestWindows.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

using testwin::Make;

namespace {

constexpr COLORREF Blue = 0xC04020, Green = 0x30A010;  // 0x00BBGGRR

// Watches the window's centre from a connection of its own until the server shows the
// colour there or a limit generous for a busy machine has gone by, then calls Release
// (which ends the wait the test is in, seen or not).
class TServerWatch {
public:
    TServerWatch(unsigned long Window, COLORREF Colour, std::function<void()> Release)
        : FThread([this, Window, Colour, Release = std::move(Release)] {
              FSeen = Watch(Window, Colour);
              Release();
          }) {}
    ~TServerWatch() {
        if (FThread.joinable()) FThread.join();
    }
    bool Seen() {
        FThread.join();
        return FSeen;
    }

private:
    static bool Watch(unsigned long Window, COLORREF Colour) {
        Display* d = XOpenDisplay(TPrivateServer::Get().Name.c_str());
        if (d == nullptr) return false;
        const unsigned long rgb = (Colour & 0xFF) << 16 | (Colour & 0xFF00) | (Colour >> 16 & 0xFF);
        XWindowAttributes a;
        bool seen = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seen && std::chrono::steady_clock::now() < end && XGetWindowAttributes(d, Window, &a)) {
            if (XImage* img = XGetImage(d, Window, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap)) {
                seen = (XGetPixel(img, 0, 0) & 0xFFFFFF) == rgb;
                XDestroyImage(img);
            }
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XCloseDisplay(d);
        return seen;
    }

    bool FSeen = false;
    std::thread FThread;
};

class X11DrawingDelivery : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        Window = Make(WS_POPUP | WS_VISIBLE, Bounds(60, 60, 120, 80), nullptr, FillsWith(Colour));
        Pump();
        Application->ProcessMessages();  // the loop has looked at the connection since
    }

    // Paints the window anew in the colour given, as a grid paints a changed cell at
    // once (Update), without a pass of the loop.
    void Repaint(COLORREF C) {
        Colour = C;
        InvalidateRect(Window, nullptr, FALSE);
        UpdateWindow(Window);
    }

    unsigned long Native() { return Backend->NativeWindow(Window); }

    HWND Window = nullptr;
    COLORREF Colour = Blue;
};

}  // namespace

// The loop woke for a timer (the connection stayed quiet) and drew: its passes do not
// look at the connection again so soon, but its sleep does not begin before the drawing
// is sent.
TEST_F(X11DrawingDelivery, WhatWasDrawnReachesTheServerBeforeTheLoopSleeps) {
    Backend->DescriptorQuiet();
    Repaint(Green);
    const DWORD ui = GetCurrentThreadId();
    TServerWatch watch(Native(), Green, [ui] { PostThreadMessage(ui, WM_USER, 0, 0); });
    WaitMessage();  // nothing to do until the watch is done
    EXPECT_TRUE(watch.Seen());
}

// A request's status is drawn, then its reply awaited: the status shows while the main
// thread waits, whether or not the wait serves the loop meanwhile; so does what was
// drawn before a pause.
TEST_F(X11DrawingDelivery, WhatWasDrawnReachesTheServerWhileTheMainThreadWaits) {
    enum TWait { SocketWait, PumpingSocketWait, Pause };
    const char* const names[] = {"a socket wait", "a socket wait that serves the loop", "a pause"};
    for (const TWait wait : {SocketWait, PumpingSocketWait, Pause}) {
        SCOPED_TRACE(names[wait]);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        if (wait == PumpingSocketWait) RegisterMessagePump(10);
        const COLORREF colour = wait == PumpingSocketWait ? Blue : Green;
        Repaint(colour);
        TServerWatch watch(Native(), colour, [&] { [[maybe_unused]] ssize_t n = write(fds[1], "r", 1); });
        if (wait == Pause)
            Sleep(1000);  // on the test's clock: over at once, and the watch is waited for below
        else
            EXPECT_GT(WaitForSocket(fds[0], POLLIN, 120000), 0);  // the watch ends first
        EXPECT_TRUE(watch.Seen());
        if (wait == PumpingSocketWait) UnregisterMessagePump(10);
        close(fds[0]);
        close(fds[1]);
    }
}

// A loop that keeps running passes without ever sleeping (a long job that serves the
// loop as it goes) still shows what it draws, though the connection was found quiet
// just before.
TEST_F(X11DrawingDelivery, WhatWasDrawnReachesTheServerWhileTheLoopIsKeptBusy) {
    Backend->DescriptorQuiet();
    Repaint(Green);
    std::atomic<bool> released{false};
    TServerWatch watch(Native(), Green, [&] { released = true; });
    while (!released) Application->ProcessMessages();
    EXPECT_TRUE(watch.Seen());
}

// One pass of the loop, then a long job that neither looks at the loop again nor waits
// (a wait box shown before the work): what was drawn shows while the job runs.
TEST_F(X11DrawingDelivery, WhatWasDrawnBeforeAPassReachesTheServerWhileTheJobAfterItRuns) {
    Backend->DescriptorQuiet();
    Repaint(Green);
    Application->ProcessMessages();
    TServerWatch watch(Native(), Green, [] {});
    EXPECT_TRUE(watch.Seen());  // the job: nothing but the wait for the watch
}

namespace {

// A windowless control that fills itself at once when told, outside painting, as a meter
// moved by a long job draws its new value.
class TDrawsAtOnce : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Fill(COLORREF Colour) {
        Canvas()->Brush()->SetColor(static_cast<TColor>(Colour));
        Canvas()->FillRect(ClientRect());
    }
};

}  // namespace

// A control draws through its canvas outside painting, then the long job serves the loop
// for one pass: what the control drew shows while the job goes on.
TEST_F(X11DrawingDelivery, WhatAControlDrewOutsidePaintingReachesTheServerAfterAPass) {
    auto* form = App->CreateForm<TForm>();
    form->SetBorderStyle(bsNone);
    form->SetBounds(220, 60, 120, 80);
    auto* control = new TDrawsAtOnce(form);
    control->SetParent(form);
    control->SetAlign(alClient);
    form->Show();
    Pump();
    Application->ProcessMessages();

    control->Fill(Green);
    Application->ProcessMessages();
    TServerWatch watch(Backend->NativeWindow(form->Handle()), Green, [] {});
    EXPECT_TRUE(watch.Seen());
}

// Another program's window over this one goes, and another event comes in the same read
// as the exposure: the picture sent for the exposure is not left in the connection's
// buffer when the loop sleeps (the look at what else came sends nothing while events
// are still queued).
TEST_F(X11DrawingDelivery, WhatAnExposureReadWithOtherEventsDrewReachesTheServerBeforeTheLoopSleeps) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFF0000;
    const ::Window cover = XCreateWindow(Dpy, DefaultRootWindow(Dpy), 80, 80, 80, 40, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(Dpy, cover);
    XSync(Dpy, False);
    Pump();
    Application->ProcessMessages();
    // Both events wait on the connection before the loop reads either.
    XDestroyWindow(Dpy, cover);
    const char mark = 'x';
    XChangeProperty(Dpy, Native(), XInternAtom(Dpy, "KEYS_TEST_MARK", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), 1);
    XSync(Dpy, False);
    WaitMessage();  // the connection is readable
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // reads both, handles the exposure
    const DWORD ui = GetCurrentThreadId();
    TServerWatch watch(Native(), Colour, [ui] { PostThreadMessage(ui, WM_USER, 0, 0); });
    WaitMessage();  // nothing to do until the watch is done
    EXPECT_TRUE(watch.Seen());
}
