#pragma once
// The fixture of the real-window tests: a private virtual X server for the test program
// (never the user's own display: the tests move the pointer and change the keyboard
// map), the backend installed on it, the application of the headless fixture, a
// connection of the test's own that plays the other programs and the window manager,
// and helpers to run xdotool and xwd and to pump until everything they caused is handled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/x11/X11Backend.h"
#include "platform/ui/Controls.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/RequireTool.h"

struct _XDisplay;

// Runs a program (searched on the PATH) with the private display; answers its exit code,
// -1 when it could not be started.
int RunTool(const std::vector<std::string>& Args);

// A window's pixels as the server shows them, read back with xwd (0x00RRGGBB).
struct TCapture {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};
bool CaptureWindow(unsigned long Window, TCapture* Capture);
// The pixels that differ between a surface and a capture; -1 when their sizes differ.
int Differences(const TPixelSurface& Surface, const TCapture& Capture);

// A window procedure that paints what it is asked to in the colour held at Colour.
std::function<bool(HWND, TMessage&)> FillsWith(const COLORREF& Colour);

// A UTF-8 literal as the narrow text the X server's tools take.
inline const char* Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The standard Russian layout on the letter keys of the server's keyboard map, as a
// user's map has it while Russian is chosen; the old map comes back at the end.
class TRussianKeys {
public:
    explicit TRussianKeys(_XDisplay* Dpy);
    ~TRussianKeys();
    TRussianKeys(const TRussianKeys&) = delete;
    TRussianKeys& operator=(const TRussianKeys&) = delete;

private:
    _XDisplay* D;
    int FMin = 0, FMax = 0, FPer = 0;
    unsigned long* FOld = nullptr;  // the key symbols of every key code
};

// A window manager (openbox, with its default configuration) on the private server for
// as long as this lives; Why is empty once it runs (it has announced itself on the
// root window), else says why not, as the server's does. It ends with the object,
// leaving the windows to the server.
class TWindowManager {
public:
    explicit TWindowManager(_XDisplay* Dpy);
    ~TWindowManager();
    // Returns once the window manager has handled every event the server gave it before
    // the call (the input of a tool that has ended, the requests of the program): it
    // answers a frame-extents request, which it reads after them.
    bool Sync();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;
    std::string Why;

private:
    _XDisplay* D;
    int FPid = -1;
};

// The window holding a window at the top of the server's stack (the window manager's
// frame, or the window itself), and whether the first one is stacked above the second.
unsigned long TopAncestor(_XDisplay* Dpy, unsigned long Window);
bool StackedAbove(_XDisplay* Dpy, unsigned long Upper, unsigned long Lower);

// The fixture on the private server. Where Xvfb is missing or the server does not
// start, the test fails where every tool is required and is skipped elsewhere, with the
// reason.
class X11Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Begins the backend with or without shared-memory blits (SetUp makes one with).
    void Restart(bool SharedMemory);
    // Hands the loop over to an application the test makes (with a whole program's
    // windows) once the fixture's own has gone; the test ends it before TearDown.
    void UseApplication(const std::function<HeadlessApp*()>& Make);
    // Waits for the server to handle everything sent so far, then runs the loop until
    // neither the server nor the queue has anything left.
    void Pump();
    // Runs xdotool with these arguments, then pumps.
    void Xdotool(const std::vector<std::string>& Args);
    // Runs xdotool while the loop keeps running, for input that must be read while the
    // tool works (a symbol it puts on a spare key is gone from the key once the tool
    // ends); then pumps.
    void XdotoolWhilePumping(const std::vector<std::string>& Args);
    // Starts xdotool with these arguments and returns at once: input sent from inside a
    // loop the test does not run itself (a drag's own). FinishXdotools waits for every
    // one started and checks that each succeeded.
    void StartXdotool(const std::vector<std::string>& Args);
    void FinishXdotools();
    // Sends what a window manager sends for a window's close button, and waits until the
    // server has handed it on.
    void SendCloseRequest(unsigned long Window);
    // Where the server has a window, in root coordinates.
    TRect ServerGeometry(unsigned long Window);
    // The differences between the window's pixels on the server and its surface.
    int DifferingPixels(HWND Window);

    // Sends a client message of Type with Data about a window, to the window itself or
    // to the root window for the window manager, and waits until the server has handed
    // it on.
    void SendClientMessage(unsigned long Window, const char* Type, std::vector<long> Data, bool ToManager);

    _XDisplay* Dpy = nullptr;  // the test's own connection
    std::unique_ptr<HeadlessApp> App;
    std::unique_ptr<TX11Backend> Backend;

private:
    HeadlessApp* Driven() { return FOther != nullptr ? FOther : App.get(); }

    std::vector<int> FStartedTools;
    HeadlessApp* FOther = nullptr;
};

// The fixture under a window manager. Where xdotool or openbox is missing, or the window
// manager or the server does not start, the test fails where every tool is required
// and is skipped elsewhere, with the reason.
class X11ManagedTest : public X11Test {
protected:
    void SetUp() override;
    void TearDown() override;
    unsigned long X(TWinControl* Form) { return Backend->NativeWindow(Form->Handle()); }
    // Input through the window manager: once xdotool has ended, the window manager has
    // handled it, and then the program what the window manager asked of it.
    void ThroughManager(const std::vector<std::string>& Args);
    // What a pager, a task bar or a frame's button asks of the window manager about a
    // window (a message of Type with Data), handled through the window manager.
    void AskManager(unsigned long Window, const char* Type, std::vector<long> Data);
    // Asks the window manager to close the window, as its close button does: it sends
    // the window its close request.
    void AskManagerToClose(TWinControl* Form);

    std::unique_ptr<TWindowManager> Manager;
};
