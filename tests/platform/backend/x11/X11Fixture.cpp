/*
 * Puts real windows on a private X server and lets a test act as the user, as another program and
 * as the window manager. Two connections take part: the backend's, which shows the application's
 * windows, and the test's own Dpy, which sends events and reads back what the server holds. A
 * helper process or a client message causes events, Pump carries them through the backend and the
 * message loop, and only then does a test compare state or pixels. Setup goes from server to
 * connection, application and backend, and teardown lets the application go before the backend and
 * the connection. The window manager object and the keyboard map object borrow the test's
 * connection, so they must end before it closes.
 */
#include "tests/platform/backend/x11/X11Fixture.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Drawing.h"
#include "platform/ui/Controls.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "tests/support/ErrorOutput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

// Args must hold at least the program's name, since argv[0] is what gets searched for. The
// pointers borrow the strings of args, which is enough because they are needed only until
// posix_spawnp returns. The child inherits environ, and with it the DISPLAY that SetUp sets. The
// caller has to reap the returned pid with waitpid.
pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// The first byte is the most significant: 00 00 01 40 reads as 320. Four bytes must be readable at
// p; nothing is checked here.
std::uint32_t ReadBig32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

int RunTool(const std::vector<std::string>& Args) {
    pid_t pid = Spawn(Args, nullptr);
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A tool killed by a signal has no exit code and also gives -1, so comparing with 0 covers
    // every kind of failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Goes through a temporary file that xwd writes. Capture is changed only once the dump has passed
// all checks, so after false it still holds what it held before.
bool CaptureWindow(unsigned long Window, TCapture* Capture) {
    std::string path = (std::filesystem::temp_directory_path() / "kvr-capture-XXXXXX").string();
    // mkstemp writes the final name over the X's in place, so name keeps pointing into path, which
    // must stay alive and unchanged.
    char* name = path.data();
    int fd = mkstemp(name);
    if (fd < 0) return false;
    // Only the reserved name is needed; xwd opens the file by itself.
    close(fd);
    const bool ran = RunTool({"xwd", "-silent", "-id", std::to_string(Window), "-out", name}) == 0;
    std::ifstream in(name, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks below, so that no early return leaves the file behind.
    std::remove(name);
    // The last header word read below lies at offset 76 and ends at byte 80, so 100 bytes cover
    // all of them.
    if (!ran || d.size() < 100) return false;
    // The dump: a header of big-endian words, the colour table, then the rows.
    const std::uint32_t headerSize = ReadBig32(&d[0]), format = ReadBig32(&d[8]);
    const std::uint32_t width = ReadBig32(&d[16]), height = ReadBig32(&d[20]), byteOrder = ReadBig32(&d[28]);
    const std::uint32_t bpp = ReadBig32(&d[44]), bytesPerLine = ReadBig32(&d[48]), colours = ReadBig32(&d[76]);
    // A colour entry takes 12 bytes: with a header of 112 bytes and 256 colours the rows start at
    // 112 + 3072 = 3184.
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    // Only four-byte pixels in ZPixmap layout can be read by the loop below, and a dump cut short
    // is refused before it is indexed.
    if (format != ZPixmap || bpp != 32 || d.size() < start + static_cast<size_t>(bytesPerLine) * height) return false;
    Capture->Width = static_cast<int>(width);
    Capture->Height = static_cast<int>(height);
    Capture->Pixels.clear();
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are bytesPerLine apart, which may be more than width * 4 when they are padded.
            const unsigned char* p = &d[start + y * bytesPerLine + x * 4];
            // The dump keeps the byte order of the image: with LSBFirst the bytes 30 20 10 00 give
            // 0x00102030, the same value that 00 10 20 30 gives in the other order.
            std::uint32_t v = byteOrder == LSBFirst ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                                                          (std::uint32_t{p[1]} << 8) | p[0]
                                                    : ReadBig32(p);
            // The top byte carries no colour and is dropped; Differences masks the surface's
            // pixels in the same way.
            Capture->Pixels.push_back(v & 0xFFFFFF);
        }
    return true;
}

// ---- the fixture ---------------------------------------------------------------------------------

void X11Test::SetUp() {
    REQUIRE_TOOL("Xvfb");
    TPrivateServer& server = TPrivateServer::Get();
    REQUIRE_PRESENT(server.Why);
    setenv("DISPLAY", server.Name.c_str(), 1);  // for the tools the tests run
    Dpy = XOpenDisplay(server.Name.c_str());
    ASSERT_NE(Dpy, nullptr) << "cannot reach the private X server " << server.Name;
    App = std::make_unique<HeadlessApp>();
    // Painting and window regions go through the graphics core, as for every control.
    InstallPaintBridge();
    Restart(true);
}

void X11Test::Restart(bool SharedMemory) {
    // The old backend is uninstalled before it is destroyed, so the installed raw pointer never
    // refers to a dead object while the new one is being made.
    SetDisplayBackend(nullptr);
    Backend.reset();
    TX11Options options;
    options.DisplayName = TPrivateServer::Get().Name;
    options.SharedMemory = SharedMemory;
    Backend = std::make_unique<TX11Backend>(options);
    SetDisplayBackend(Backend.get());
}

void X11Test::UseApplication(const std::function<HeadlessApp*()>& Make) {
    // The fixture's application is destroyed before Make runs, so the two never exist together.
    App.reset();
    // Not owned: Driven only prefers it to App, and TearDown forgets the pointer without deleting
    // it.
    FOther = Make();
}

void X11Test::TearDown() {
    FinishXdotools();
    FOther = nullptr;
    App.reset();  // its windows go while the backend still shows them
    SetDisplayBackend(nullptr);
    Backend.reset();
    // TearDown also runs after a SetUp that stopped early, when the connection may never have been
    // opened.
    if (Dpy != nullptr) XCloseDisplay(Dpy);
    Dpy = nullptr;
}

void X11Test::Pump() {
    // Requests the test made on its own connection reach the server first, so that the events they
    // cause can be found in the rounds below.
    XSync(Dpy, False);
    // The bound keeps a program that goes on posting messages to itself from hanging the test;
    // reaching it is not reported as a failure.
    for (int round = 0; round < 100; ++round) {
        Backend->Sync();
        Driven()->RunUntilIdle();
        MSG m;
        // Handling a server event can post messages and handling a message can cause server
        // events, so the loop ends only when both are empty. PM_NOREMOVE leaves the message found
        // for the next round.
        if (!Backend->EventsPending() && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    // What the last messages asked of the server (a window destroyed...) is done before
    // the test looks at the server from its own connection.
    Backend->Sync();
}

void X11Test::Xdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), Args.begin(), Args.end());
    // A failed assertion returns from this method only: Pump is skipped, but the calling test goes
    // on.
    ASSERT_EQ(RunTool(all), 0) << "xdotool failed";
    Pump();
}

void X11Test::XdotoolWhilePumping(const std::vector<std::string>& Args) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), Args.begin(), Args.end());
    const pid_t pid = Spawn(all, nullptr);
    ASSERT_GT(pid, 0) << "xdotool could not be started";
    // A thread waits for the tool and wakes the loop when it has ended; the loop wakes
    // for every event the server sends meanwhile.
    std::atomic<bool> ended{false};
    // A plain int is enough: the waiter writes it, and this thread reads it only after join.
    int status = 0;
    // Taken here because inside the lambda the call would give the waiter's own id.
    const DWORD ui = GetCurrentThreadId();
    std::thread waiter([&] {
        waitpid(pid, &status, 0);
        // Set before the wake-up, so that the loop finds it true when it wakes.
        ended = true;
        WakeThread(ui);
    });
    while (!ended) {
        Pump();
        // Asked again because the tool may have ended during Pump, and then there is nothing left
        // to wait for.
        if (!ended) WaitMessage();
    }
    // Joined before status is read, and before the thread object goes, since destroying a joinable
    // std::thread ends the program.
    waiter.join();
    Pump();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
}

void X11Test::StartXdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), Args.begin(), Args.end());
    const pid_t pid = Spawn(all, nullptr);
    ASSERT_GT(pid, 0) << "xdotool could not be started";
    FStartedTools.push_back(pid);
}

void X11Test::FinishXdotools() {
    for (int pid : FStartedTools) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An expectation rather than an assertion, so that one failed tool does not keep the
        // others from being reaped.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    }
    // Makes a second call harmless: TearDown calls this again after a test that has already done
    // so.
    FStartedTools.clear();
}

void X11Test::SendClientMessage(unsigned long Window, const char* Type, std::vector<long> Data, bool ToManager) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window;
    e.xclient.message_type = XInternAtom(Dpy, Type, False);
    e.xclient.format = 32;
    // A format 32 message carries five values, held as longs on this side. Further ones are
    // dropped, and missing ones stay zero from the initialisation of e.
    for (size_t i = 0; i < Data.size() && i < 5; ++i) e.xclient.data.l[i] = Data[i];
    // The event names Window in either case; only the destination differs. A window manager
    // listens on the root window with the substructure masks, so a message for it has to be sent
    // there with them.
    if (ToManager)
        XSendEvent(Dpy, DefaultRootWindow(Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    else
        XSendEvent(Dpy, Window, False, NoEventMask, &e);
    XSync(Dpy, False);
}

void X11Test::SendCloseRequest(unsigned long Window) {
    SendClientMessage(Window, "WM_PROTOCOLS",
                      {static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False)), CurrentTime}, false);
}

TRect X11Test::ServerGeometry(unsigned long Window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(Dpy, Window, &a)) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // The x and y of the attributes are relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin gives root coordinates: a client at (1, 20) in a
    // frame at (100, 80) is at (101, 100).
    XTranslateCoordinates(Dpy, Window, DefaultRootWindow(Dpy), 0, 0, &x, &y, &child);
    return Bounds(x, y, a.width, a.height);
}

// Gives -1 when the capture fails, the window has no surface or the sizes differ, so 0 means that
// a full comparison found every pixel equal. Pump first, or the server may still show an older
// picture.
int X11Test::DifferingPixels(HWND Window) {
    TCapture c;
    if (!CaptureWindow(Backend->NativeWindow(Window), &c)) return -1;
    const TPixelSurface* s = WindowSurface(Window);
    return s == nullptr ? -1 : Differences(*s, c);
}

// Colour is captured by reference: a change to the caller's variable shows at the next paint, and
// the variable must outlive the returned function.
std::function<bool(HWND, TMessage&)> FillsWith(const COLORREF& Colour) {
    return [&Colour](HWND w, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        HBRUSH b = CreateSolidBrush(Colour);
        // Only the rectangle to be repainted is filled, so after a colour change the pixels
        // outside it keep the old colour.
        FillRect(dc, &ps.rcPaint, b);
        DeleteObject(b);
        EndPaint(w, &ps);
        return true;
    };
}

int Differences(const TPixelSurface& Surface, const TCapture& Capture) {
    if (Surface.Width != Capture.Width || Surface.Height != Capture.Height) return -1;
    int differ = 0;
    // With equal sizes and rows stored without gaps, the same index means the same pixel in both.
    for (size_t i = 0; i < Capture.Pixels.size(); ++i)
        if ((Surface.Pixels[i] & 0xFFFFFF) != Capture.Pixels[i]) ++differ;
    return differ;
}

// ---- the window manager ---------------------------------------------------------------------------

namespace {
bool WindowManagerAnnounced(Display* D) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, but with no items, hence the count. The window
    // named by the property is not looked at, so one left behind would count as an announcement
    // too.
    const bool found = XGetWindowProperty(D, DefaultRootWindow(D), XInternAtom(D, "_NET_SUPPORTING_WM_CHECK", False),
                                          0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
                       items == 1;
    if (data != nullptr) XFree(data);
    return found;
}

// Waits (at most Seconds) for a change of the root window's properties or for Done.
template <class F>
bool WaitOnRoot(Display* D, int Seconds, F Done) {
    // A round waits up to 50 ms, so 20 of them make a second: 20 seconds are 400 rounds. An
    // arriving event cuts its round short.
    for (int rounds = 0; rounds < Seconds * 20; ++rounds) {
        XSync(D, False);
        if (Done()) return true;
        // Events Xlib has already read from the socket would not wake poll, so the queue is
        // emptied first. They are thrown away, whatever window they concern: only Done decides.
        while (XPending(D) > 0) {
            XEvent e;
            XNextEvent(D, &e);
        }
        pollfd p{ConnectionNumber(D), POLLIN, 0};
        poll(&p, 1, 50);
    }
    // One last look, for a change that came during the final poll.
    return Done();
}
}  // namespace

TWindowManager::TWindowManager(Display* Dpy) : D(Dpy) {
    if (!MissingTool("openbox").empty()) {
        Why = "openbox is not installed (scripts/packages/x11.txt lists it)";
        return;
    }
    // An announcement already present would be taken for that of the openbox started below.
    if (WindowManagerAnnounced(D)) {
        Why = "another window manager runs on the private server";
        return;
    }
    // Selected before openbox starts, so that its announcement on the root window wakes the wait
    // below.
    XSelectInput(D, DefaultRootWindow(D), PropertyChangeMask);
    // Its default configuration (Alt+F4 closes, a click raises), no session manager.
    const TErrorOutput errors;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errors.Fd() >= 0) posix_spawn_file_actions_adddup2(&actions, errors.Fd(), STDERR_FILENO);
    FPid = Spawn({"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (FPid <= 0) {
        Why = "openbox could not be started";
        return;
    }
    int status = 0;
    bool ended = false;
    const bool announced = WaitOnRoot(D, 20, [&] {
        // waitpid reports the end of a child only once, so ended is remembered and the call is not
        // repeated after it succeeded; status keeps the result for the message.
        ended = ended || waitpid(FPid, &status, WNOHANG) == FPid;
        return ended || WindowManagerAnnounced(D);
    });
    // Tested first, because the wait also returns true when the process has ended.
    if (ended) {
        // The process is already reaped, so its pid may come to belong to another one; -1 keeps
        // the destructor from signalling it and makes Sync answer false.
        FPid = -1;
        Why = "openbox " + Ended(status) + " before it announced itself" + errors.Said();
    } else if (!announced) {
        // The process still runs and FPid is kept, so the destructor stops it.
        Why = "openbox did not announce itself within 20 s" + errors.Said();
    } else if (!Sync()) {
        // It announces itself before it takes requests: the windows a test shows next
        // are managed (mapped in a frame) only once it answers.
        Why = "openbox does not answer" + errors.Said();
    }
}

void X11ManagedTest::SetUp() {
    X11Test::SetUp();
    // A failure or skip in the base SetUp returns only from that method, so it has to be asked for
    // here before Dpy is used.
    if (IsSkipped() || HasFatalFailure()) return;
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("openbox");
    Manager = std::make_unique<TWindowManager>(Dpy);
    REQUIRE_PRESENT(Manager->Why);
}

void X11ManagedTest::TearDown() {
    Manager.reset();  // before the test's connection closes
    X11Test::TearDown();
}

void X11ManagedTest::ThroughManager(const std::vector<std::string>& Args) {
    // Args must not be empty. For a command of one word, the trace shows that word twice.
    SCOPED_TRACE("xdotool " + Args.front() + " " + Args.back());
    Xdotool(Args);
    // Twice: what the program did in answer may make the window manager act again (a
    // window withdrawn hands the focus on).
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Manager->Sync()) << "the window manager does not answer";
        Pump();
    }
}

void X11ManagedTest::AskManager(unsigned long Window, const char* Type, std::vector<long> Data) {
    SendClientMessage(Window, Type, std::move(Data), true);
    // The command does nothing itself; it serves to go through the rounds of Sync and Pump after
    // the message.
    ThroughManager({"sleep", "0"});
}

void X11ManagedTest::AskManagerToClose(TWinControl* Form) {
    AskManager(X(Form), "_NET_CLOSE_WINDOW", {CurrentTime, 2});  // 2: from a pager, the user's own command
}

TWindowManager::~TWindowManager() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    // Waits for the process to be gone, so that it cannot write the property again after the
    // deletion below.
    waitpid(FPid, nullptr, 0);
    // Gone: it took its announcement with it (or the next one starts afresh).
    XDeleteProperty(D, DefaultRootWindow(D), XInternAtom(D, "_NET_SUPPORTING_WM_CHECK", False));
    // Takes back the selection the constructor made on the test's connection.
    XSelectInput(D, DefaultRootWindow(D), NoEventMask);
    XSync(D, False);
}

bool TWindowManager::Sync() {
    if (FPid <= 0) return false;
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    // A new window for each call cannot already carry the property, so finding it there means this
    // call was answered. The window is never mapped, and its PropertyChangeMask lets the answer
    // wake WaitOnRoot although it is not the root.
    const ::Window probe = XCreateWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWEventMask, &a);
    const Atom extents = XInternAtom(D, "_NET_FRAME_EXTENTS", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(D, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    // Asked again each second: a window manager that has only just started announces
    // itself before it takes requests from the root, and a request sent then is lost.
    // An answer to any of them comes after every event the server gave it before.
    bool answered = false;
    for (int second = 0; second < 10 && !answered; ++second) {
        XSendEvent(D, DefaultRootWindow(D), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        WaitOnRoot(D, 1, [&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // For a property that does not exist the call succeeds with type 0, so the type tells
            // whether the answer has come.
            answered = XGetWindowProperty(D, probe, extents, 0, 4, False, AnyPropertyType, &type, &format, &items,
                                          &after, &data) == Success &&
                       type != 0;
            if (data != nullptr) XFree(data);
            return answered;
        });
    }
    XDestroyWindow(D, probe);
    XSync(D, False);
    return answered;
}

// Climbs until the parent is the root: for a client in a frame the first query gives the frame,
// the second gives the root, and the frame is returned. A failed query gives 0, and after 16
// levels the ancestor reached so far is returned.
unsigned long TopAncestor(Display* Dpy, unsigned long Window) {
    ::Window w = Window;
    for (int depth = 0; depth < 16; ++depth) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(Dpy, w, &root, &parent, &children, &count)) return 0;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
    return w;
}

bool StackedAbove(Display* Dpy, unsigned long Upper, unsigned long Lower) {
    // The root's list holds only its direct children, so a framed window has to be looked up by
    // its frame.
    const ::Window upper = TopAncestor(Dpy, Upper), lower = TopAncestor(Dpy, Lower);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &parent, &children, &count)) return false;
    int up = -1, low = -1;  // bottom to top
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == upper) up = static_cast<int>(i);
        if (children[i] == lower) low = static_cast<int>(i);
    }
    if (children != nullptr) XFree(children);
    // With Lower at index 2 and Upper at 5 this is true. It is false when either was not found,
    // and when both lie in the same top window, since their indices are then equal.
    return up >= 0 && low >= 0 && up > low;
}

// ---- the Russian layout --------------------------------------------------------------------------

TRussianKeys::TRussianKeys(Display* Dpy) : D(Dpy) {
    XDisplayKeycodes(D, &FMin, &FMax);
    // The whole range is saved, both ends included: codes 8 to 255 make 248 keys with FPer symbols
    // each.
    FOld = XGetKeyboardMapping(D, static_cast<KeyCode>(FMin), FMax - FMin + 1, &FPer);
    struct TPair {
        KeySym Latin, Lower, Upper;
    };
    // Every letter of the standard layout, on the key it is on.
    const TPair pairs[] = {
        {XK_q, XK_Cyrillic_shorti, XK_Cyrillic_SHORTI}, {XK_w, XK_Cyrillic_tse, XK_Cyrillic_TSE},
        {XK_e, XK_Cyrillic_u, XK_Cyrillic_U},           {XK_r, XK_Cyrillic_ka, XK_Cyrillic_KA},
        {XK_t, XK_Cyrillic_ie, XK_Cyrillic_IE},         {XK_y, XK_Cyrillic_en, XK_Cyrillic_EN},
        {XK_u, XK_Cyrillic_ghe, XK_Cyrillic_GHE},       {XK_i, XK_Cyrillic_sha, XK_Cyrillic_SHA},
        {XK_o, XK_Cyrillic_shcha, XK_Cyrillic_SHCHA},   {XK_p, XK_Cyrillic_ze, XK_Cyrillic_ZE},
        {XK_bracketleft, XK_Cyrillic_ha, XK_Cyrillic_HA}, {XK_bracketright, XK_Cyrillic_hardsign, XK_Cyrillic_HARDSIGN},
        {XK_a, XK_Cyrillic_ef, XK_Cyrillic_EF},         {XK_s, XK_Cyrillic_yeru, XK_Cyrillic_YERU},
        {XK_d, XK_Cyrillic_ve, XK_Cyrillic_VE},         {XK_f, XK_Cyrillic_a, XK_Cyrillic_A},
        {XK_g, XK_Cyrillic_pe, XK_Cyrillic_PE},         {XK_h, XK_Cyrillic_er, XK_Cyrillic_ER},
        {XK_j, XK_Cyrillic_o, XK_Cyrillic_O},           {XK_k, XK_Cyrillic_el, XK_Cyrillic_EL},
        {XK_l, XK_Cyrillic_de, XK_Cyrillic_DE},         {XK_semicolon, XK_Cyrillic_zhe, XK_Cyrillic_ZHE},
        {XK_apostrophe, XK_Cyrillic_e, XK_Cyrillic_E},  {XK_z, XK_Cyrillic_ya, XK_Cyrillic_YA},
        {XK_x, XK_Cyrillic_che, XK_Cyrillic_CHE},       {XK_c, XK_Cyrillic_es, XK_Cyrillic_ES},
        {XK_v, XK_Cyrillic_em, XK_Cyrillic_EM},         {XK_b, XK_Cyrillic_i, XK_Cyrillic_I},
        {XK_n, XK_Cyrillic_te, XK_Cyrillic_TE},         {XK_m, XK_Cyrillic_softsign, XK_Cyrillic_SOFTSIGN},
        {XK_comma, XK_Cyrillic_be, XK_Cyrillic_BE},     {XK_period, XK_Cyrillic_yu, XK_Cyrillic_YU},
        {XK_grave, XK_Cyrillic_io, XK_Cyrillic_IO},
    };
    for (const TPair& p : pairs) {
        // The key is found by its Latin symbol, so the map must still have the Latin letters when
        // this object is made.
        KeyCode code = XKeysymToKeycode(D, p.Latin);
        KeySym syms[2] = {p.Lower, p.Upper};
        // Replaces the key's symbols by two, without and with Shift: the key of q then types й and
        // Й.
        XChangeKeyboardMapping(D, code, 2, syms, 1);
    }
    // The server has the new map before the constructor returns, so a tool started next finds it.
    XSync(D, False);
}

TRussianKeys::~TRussianKeys() {
    // Written back in the shape it was read, the same first code, count and FPer, so each key gets
    // its own symbols again.
    XChangeKeyboardMapping(D, FMin, FPer, FOld, FMax - FMin + 1);
    XFree(FOld);
    XSync(D, False);
}
