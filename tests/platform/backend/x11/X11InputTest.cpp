// Real keyboard and mouse input through the X server (driven by xdotool): key messages
// with their codes and characters, a Cyrillic layout, buttons, double clicks, the wheel,
// capture beyond the window, focus moving to and from another program, the pointer's
// shape.
#include "platform/gfx/Icon.h"
#include "platform/sys/Modules.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/win/TestWindows.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/Xfixes.h>

using testwin::Make;

namespace {

// One message as it was when it arrived. Recorder appends these while the window handles input,
// and a test reads them only after pumping or after xdotool has run, when the message itself is
// gone.
struct TSeen {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// The range takes in key presses and releases, their characters and the Alt variants of each, as
// these message numbers follow one another.
bool IsKeyboardMessage(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSCHAR; }

// A window that keeps every keyboard and mouse message it gets.
testwin::THandler Recorder(std::vector<TSeen>& log) {
    // The log is held by reference, so it must outlive the window: messages sent during the
    // window's destruction are still appended to it.
    return [&log](HWND, TMessage& m) {
        if (IsKeyboardMessage(m.Msg) || (m.Msg >= WM_MOUSEMOVE && m.Msg <= WM_MOUSEWHEEL) || m.Msg == WM_ACTIVATE)
            log.push_back({m.Msg, m.WParam, m.LParam});
        return false;
    };
}

std::string Chars(const std::vector<TSeen>& log) {
    std::string s;
    // WM_SYSCHAR counts too, so a letter typed with Alt appears here as well. The cast keeps one
    // byte per message, which is why Cyrillic text is compared as one-byte characters and not as
    // UTF-8.
    for (const TSeen& e : log)
        if (e.Msg == WM_CHAR || e.Msg == WM_SYSCHAR) s += static_cast<char>(e.WParam);
    return s;
}

std::vector<WPARAM> KeyDowns(const std::vector<TSeen>& log) {
    std::vector<WPARAM> v;
    // Presses stay in their order of arrival, modifiers included, so Shift and a letter give two
    // entries.
    for (const TSeen& e : log)
        if (e.Msg == WM_KEYDOWN || e.Msg == WM_SYSKEYDOWN) v.push_back(e.WParam);
    return v;
}

}  // namespace

class X11Input : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only, so it
        // has to be checked here before anything else is set up.
        if (IsSkipped() || HasFatalFailure()) return;
        REQUIRE_TOOL("xdotool");
    }
    // A shown, active window recording its input.
    HWND MakeRecordingWindow(std::vector<TSeen>& log, bool doubleClicks = false) {
        HWND h = Make(WS_OVERLAPPEDWINDOW, Bounds(100, 100, 300, 200), nullptr, Recorder(log), 0, doubleClicks);
        ShowWindow(h, SW_SHOW);
        Pump();
        // Showing the window brings messages of its own, such as WM_ACTIVATE. They are pumped
        // first and then dropped, so that a test starts from an empty log.
        log.clear();
        return h;
    }
    // The server's number for the window in decimal, as xdotool's --window takes it; coordinates
    // after that option count from this window's corner instead of the screen's.
    std::string Id(HWND h) { return std::to_string(Backend->NativeWindow(h)); }

    // Kept by the fixture: the windows (destroyed after the test body) still report.
    std::vector<TSeen> Log, ChildLog;
};

TEST_F(X11Input, CyrillicTypedOnARussianLayoutArrivesAsWindows1251Characters) {
    HWND h = MakeRecordingWindow(Log);
    ASSERT_EQ(GetFocus(), h);
    TRussianKeys russian(Dpy);
    // xdotool reads its arguments as UTF-8, while the characters that come back are compared one
    // byte each.
    Xdotool({"type", "--delay", "0", Utf8(u8"Привет")});

    EXPECT_EQ(Chars(Log), "Привет");
    // The codes of the keys the letters are on, Shift first for the capital.
    EXPECT_EQ(KeyDowns(Log), (std::vector<WPARAM>{VK_SHIFT, 'G', 'H', 'B', 'D', 'T', 'N'}));
    auto g = std::find_if(Log.begin(), Log.end(), [](const TSeen& e) { return e.Msg == WM_KEYDOWN && e.WParam == 'G'; });
    ASSERT_NE(g, Log.end());
    // Bits 16 to 23 of the key data hold the scan code, which names the physical key whatever the
    // layout puts on it.
    EXPECT_EQ((g->LParam >> 16) & 0xFF, 0x22) << "the scan code of the G key";
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "every key came up again";
}

TEST_F(X11Input, KeysGiveTheirCodesKeyDataAndCharacters) {
    struct TCase {
        const char* Keys;
        UINT DownMsg;
        WPARAM VirtKey;
        const char* Typed;
        bool Extended;
    };
    // Alt turns the press into WM_SYSKEYDOWN, and Ctrl with a letter gives a control character: C
    // is the third letter, so "\x03". Keys that type nothing expect an empty string. Delete and
    // Left are the extended keys of the list.
    const TCase cases[] = {
        {"a", WM_KEYDOWN, 'A', "a", false},
        {"shift+a", WM_KEYDOWN, 'A', "A", false},
        {"Return", WM_KEYDOWN, VK_RETURN, "\r", false},
        {"BackSpace", WM_KEYDOWN, VK_BACK, "\b", false},
        {"Delete", WM_KEYDOWN, VK_DELETE, "", true},
        {"Left", WM_KEYDOWN, VK_LEFT, "", true},
        {"F5", WM_KEYDOWN, VK_F5, "", false},
        {"ctrl+c", WM_KEYDOWN, 'C', "\x03", false},
        {"shift+Tab", WM_KEYDOWN, VK_TAB, "\t", false},
        {"alt+x", WM_SYSKEYDOWN, 'X', "x", false},
    };
    MakeRecordingWindow(Log);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        Log.clear();
        Xdotool({"key", c.Keys});
        // The first entry with this code is the press, since the key's WM_CHAR follows it even
        // where both carry the same number, as shift+a does with 'A' (0x41). A modifier pressed
        // earlier has a code of its own and does not match.
        auto down = std::find_if(Log.begin(), Log.end(), [&](const TSeen& e) { return e.WParam == c.VirtKey; });
        ASSERT_NE(down, Log.end());
        EXPECT_EQ(down->Msg, c.DownMsg);
        EXPECT_EQ(((down->LParam >> 24) & 1) != 0, c.Extended);
        EXPECT_EQ(down->LParam & 0xFFFF, 1) << "repeat count";
        auto up = std::find_if(Log.begin(), Log.end(), [&](const TSeen& e) {
            return (e.Msg == WM_KEYUP || e.Msg == WM_SYSKEYUP) && e.WParam == c.VirtKey;
        });
        ASSERT_NE(up, Log.end());
        // Bits 30 and 31 are both set on a release, so the shift leaves binary 11, or 3. The cast
        // to 32 unsigned bits keeps a sign extended into a wider LPARAM out of the result.
        EXPECT_EQ(static_cast<std::uint32_t>(up->LParam) >> 30, 3u) << "released, was down";
        EXPECT_EQ(Chars(Log), c.Typed);
    }
}

TEST_F(X11Input, ButtonsDoubleClicksAndTheWheelReachTheWindowUnderThePointer) {
    HWND top = MakeRecordingWindow(Log);
    Make(WS_CHILD | WS_VISIBLE, Bounds(100, 50, 120, 80), top, Recorder(ChildLog), 0, true);
    Pump();
    // The child's point (20, 10) is (120, 60) in the window.
    Xdotool({"mousemove", "--window", Id(top), "120", "60", "click", "1", "click", "3"});
    std::vector<UINT> msgs;
    // Moving the pointer onto the child brings moves whose number does not matter here, so only
    // the button messages are compared.
    for (const TSeen& e : ChildLog)
        if (e.Msg != WM_MOUSEMOVE) msgs.push_back(e.Msg);
    EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(LParamToPoint(ChildLog.back().LParam), Point(20, 10));

    ChildLog.clear();
    Xdotool({"click", "--repeat", "2", "--delay", "50", "1"});
    msgs.clear();
    // Moves are not filtered this time: the pointer stays where it is, so a stray WM_MOUSEMOVE
    // would fail the comparison. The second press comes as WM_LBUTTONDBLCLK in place of
    // WM_LBUTTONDOWN, and still has its own release.
    for (const TSeen& e : ChildLog) msgs.push_back(e.Msg);
    EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    // The wheel goes to the focused window, 120 a notch, positive away from the user.
    SetFocus(top);
    Log.clear();
    // X reports the wheel as buttons: 4 is a notch up, 5 a notch down. The pointer is still over
    // the child, yet the messages are looked for in the log of the focused top window.
    Xdotool({"click", "4", "click", "5"});
    std::vector<int> deltas;
    // The turn is the signed high word of WParam. Without the cast to SHORT, -120 would read as
    // 65416.
    for (const TSeen& e : Log)
        if (e.Msg == WM_MOUSEWHEEL) deltas.push_back(static_cast<SHORT>(HIWORD(e.WParam)));
    EXPECT_EQ(deltas, (std::vector<int>{120, -120}));
}

TEST_F(X11Input, TheCaptureHoldsThePointerBeyondTheWindow) {
    HWND top = MakeRecordingWindow(Log);
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), top, [&](HWND h, TMessage& m) {
        // The capture is taken while the press is being handled, so it already holds when the
        // pointer leaves in the next xdotool run.
        if (m.Msg == WM_LBUTTONDOWN) SetCapture(h);
        if (m.Msg == WM_LBUTTONUP) ReleaseCapture();
        if (m.Msg >= WM_MOUSEMOVE && m.Msg <= WM_MBUTTONDBLCLK) Log.push_back({m.Msg, m.WParam, m.LParam});
        return false;
    });
    Pump();
    TPoint origin{0, 0};
    ClientToScreen(child, &origin);
    // The point (20, 20) of the window is (10, 10) in the child, so the press lands on the child.
    Xdotool({"mousemove", "--window", Id(top), "20", "20", "mousedown", "1"});
    ASSERT_EQ(GetCapture(), child);
    Log.clear();
    // Far outside every window of the program, then released there.
    Xdotool({"mousemove", "5", "5", "mouseup", "1"});
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ(Log.front().Msg, static_cast<UINT>(WM_MOUSEMOVE));
    // Without --window the pointer goes to screen coordinates, while the message carries the
    // child's own. The point lies left of and above the child, so both values are negative and
    // must keep their sign through LParam.
    EXPECT_EQ(LParamToPoint(Log.front().LParam), Point(5 - origin.X, 5 - origin.Y));
    EXPECT_EQ(Log.back().Msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(X11Input, SetCursorPosMovesTheServersPointerAndClipCursorKeepsItInside) {
    HWND top = MakeRecordingWindow(Log);
    // Asks the server itself, so the result does not depend on what the program believes the
    // position to be.
    auto pointer = [&] {
        ::Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(Dpy, DefaultRootWindow(Dpy), &root, &child, &x, &y, &wx, &wy, &mask);
        return TPoint{x, y};
    };
    // Searches from the newest entry back; (-1, -1) means that no move was recorded.
    auto lastMove = [&] {
        for (auto it = Log.rbegin(); it != Log.rend(); ++it)
            if (it->Msg == WM_MOUSEMOVE) return LParamToPoint(it->LParam);
        return TPoint{-1, -1};
    };
    SetCursorPos(10, 10);
    Pump();
    EXPECT_EQ(pointer(), (TPoint{10, 10}));

    TPoint origin{0, 0};
    ClientToScreen(top, &origin);
    // ClipCursor takes screen coordinates, so the rectangle is placed from the client origin. In
    // the window's own coordinates it runs from (50, 40) to (150, 100), the right and bottom edges
    // excluded.
    const TRect clip = Bounds(origin.X + 50, origin.Y + 40, 100, 60);
    ClipCursor(&clip);
    Pump();
    EXPECT_TRUE(PtInRect(clip, pointer())) << "confining brings the pointer inside";
    // Moves beyond the rectangle stop on its edges, for the server and the program.
    Xdotool({"mousemove", "0", "0"});
    EXPECT_EQ(pointer(), clip.TopLeft());
    TPoint at;
    GetCursorPos(&at);
    EXPECT_EQ(at, clip.TopLeft());
    EXPECT_EQ(lastMove(), (TPoint{50, 40}));
    Xdotool({"mousemove", "1000", "900"});
    // The last pixel inside is one short of Right and Bottom: in the window 50 + 100 - 1 = 149 and
    // 40 + 60 - 1 = 99.
    EXPECT_EQ(pointer(), (TPoint{clip.Right - 1, clip.Bottom - 1}));
    EXPECT_EQ(lastMove(), (TPoint{149, 99}));
    // A window holding the capture (a drag) gets the pointer on the edges too.
    SetCapture(top);
    Pump();
    Xdotool({"mousemove", "0", "900"});
    EXPECT_EQ(pointer(), (TPoint{clip.Left, clip.Bottom - 1}));
    EXPECT_EQ(lastMove(), (TPoint{50, 99}));
    ReleaseCapture();
    Pump();

    ClipCursor(nullptr);
    Pump();
    // This point is outside the former rectangle, so reaching it shows that the confinement has
    // ended.
    Xdotool({"mousemove", "20", "30"});
    EXPECT_EQ(pointer(), (TPoint{20, 30}));
    (void)top;
}

TEST_F(X11Input, ADisabledWindowWaitingForAModalOneGetsNoClicks) {
    HWND owner = MakeRecordingWindow(Log);
    // Placed well away from the owner, so that the click below falls on the owner and not on this
    // window.
    HWND modal = Make(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(600, 600, 150, 100), owner);
    EnableWindow(owner, FALSE);
    SetActiveWindow(modal);
    Pump();
    Log.clear();
    Xdotool({"mousemove", "--window", Id(owner), "50", "50", "click", "1"});
    for (const TSeen& e : Log) EXPECT_NE(e.Msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(GetActiveWindow(), modal);
}

TEST_F(X11Input, FocusGoingToAnotherProgramDeactivatesTheWindowAndComingBackActivatesIt) {
    HWND h = MakeRecordingWindow(Log);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Dpy, &focus, &revert);
    EXPECT_EQ(focus, Backend->NativeWindow(h)) << "the active window has the server's keyboard focus";

    // Created straight through Xlib and not through Make, so the window plays the part of another
    // program's.
    Window other = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 700, 700, 50, 50, 0, 0, 0);
    XMapWindow(Dpy, other);
    // The server refuses the focus to a window that is not viewable, so the mapping goes through
    // before the focus is asked for.
    XSync(Dpy, False);
    XSetInputFocus(Dpy, other, RevertToParent, CurrentTime);
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.back().Msg, static_cast<UINT>(WM_ACTIVATE));
    // The low word of WParam tells whether the window is gaining or losing activation.
    EXPECT_EQ(LOWORD(Log.back().WParam), WA_INACTIVE);

    Log.clear();
    XSetInputFocus(Dpy, Backend->NativeWindow(h), RevertToParent, CurrentTime);
    Pump();
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(LOWORD(Log.back().WParam), WA_ACTIVE);
    XDestroyWindow(Dpy, other);
}

using X11LockKeys = X11Test;

// The lock keys' toggles follow the server's indicators whenever a window of the program
// takes the focus, as they were locked or unlocked elsewhere meanwhile.
TEST_F(X11LockKeys, TogglesFollowTheServersIndicatorsWhenTheFocusComesBack) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, Bounds(100, 100, 300, 200));
    ShowWindow(h, SW_SHOW);
    Pump();
    ASSERT_EQ(GetFocus(), h);
    Window other = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 700, 700, 50, 50, 0, 0, 0);
    XMapWindow(Dpy, other);
    // Locking goes first, so the second pass starts from a set toggle and has to see it cleared;
    // the server is also left with Caps Lock off.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        XSetInputFocus(Dpy, other, RevertToParent, CurrentTime);
        // The lock changes while the other window has the focus, so no key press tells the program
        // about it. LockMask is the Caps Lock modifier; a value of 0 unlocks it.
        XkbLockModifiers(Dpy, XkbUseCoreKbd, LockMask, locked ? LockMask : 0);
        XSync(Dpy, False);
        Pump();
        XSetInputFocus(Dpy, Backend->NativeWindow(h), RevertToParent, CurrentTime);
        XSync(Dpy, False);
        Pump();
        ASSERT_EQ(GetFocus(), h);
        // The lowest bit of GetKeyState is the toggle and the 0x8000 bit means the key is down, so
        // the two are checked apart.
        EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, locked);
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8000, 0) << "toggled, not held";
    }
    XDestroyWindow(Dpy, other);
}

TEST_F(X11Input, TheProgramsOwnCursorShowsItsPictureOnTheServer) {
    HWND h = MakeRecordingWindow(Log);
    TPoint origin{0, 0};
    ClientToScreen(h, &origin);
    // The server shows the cursor of the window under the pointer, so the pointer must be inside
    // this one before the picture is read.
    Xdotool({"mousemove", std::to_string(origin.X + 50), std::to_string(origin.Y + 50)});
    HCURSOR own = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(8011));  // the column-select arrow
    ASSERT_NE(own, nullptr);
    SetCursor(own);
    Pump();
    XFixesCursorImage* shown = XFixesGetCursorImage(Dpy);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, own->Image.Width);
    EXPECT_EQ(shown->height, own->Image.Height);
    EXPECT_EQ(shown->xhot, 13);
    EXPECT_EQ(shown->yhot, 26);
    // Opaque black at the arrow's tip, nothing far from it.
    const auto at = [&](int x, int y) { return static_cast<std::uint32_t>(shown->pixels[y * shown->width + x]); };
    EXPECT_EQ(at(13, 25) >> 24, 0xFFu);
    EXPECT_EQ(at(1, 1) >> 24, 0u);
    XFree(shown);

    SetCursor(StockCursorById(IDC_ARROW));
    Pump();
    shown = XFixesGetCursorImage(Dpy);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->yhot, 26);  // the server's own arrow again
    XFree(shown);
    // Destroyed last, once the stock arrow has taken its place on the window.
    DestroyCursor(own);
}
