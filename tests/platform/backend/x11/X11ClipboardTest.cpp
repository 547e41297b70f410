// Clipboard text shared with other programs through the CLIPBOARD selection, and the
// choice of display from the environment.
#include <atomic>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <thread>

#include "platform/backend/x11/DisplayStart.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/backend/x11/X11Fixture.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace {

// Checks clipboard text in both directions between the program and an X client played by the test,
// then how the display is chosen at startup. For text going out, Request asks for the selection
// while it pumps the program's loop; for text coming in, a thread with its own connection owns the
// selection and answers. Expected UTF-8 is written as u8 literals, which Utf8 casts to plain char
// pointers, while the program's own text uses String. The display tests do not use the X11
// fixture: one is a table of cases, the other runs startup in child processes because it ends the
// process.
const char* Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Asks the clipboard's owner for a target as another program would, running the
// program's loop while it waits for the answer.
std::string Request(Display* d, const char* target, const std::function<void()>& pump) {
    // The window is never mapped; it only gives the owner a place to put the data and an address
    // for the notification.
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(d, "RECEIVED", False);
    XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, target, False), property, w, CurrentTime);
    XSync(d, False);
    std::string out = "(no answer)";
    // The program that must answer runs on this same thread, so a blocking wait would never end.
    // Each round lets it work, then looks for the reply without blocking; after 50 rounds the
    // result stays "(no answer)".
    for (int round = 0; round < 50; ++round) {
        pump();
        XEvent e;
        XSync(d, False);
        if (!XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) continue;
        // A notification without a property is how a selection owner declines a target.
        if (e.xselection.property == 0) {
            out = "(refused)";
            break;
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts units of four bytes, so up to 4 MiB is read. Passing True deletes the
        // property once it has been read in full.
        XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after, &data);
        // The item count equals the byte count only for data of format 8, which text targets use.
        out.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        break;
    }
    XDestroyWindow(d, w);
    return out;
}

}  // namespace

TEST_F(X11Test, CopiedTextReachesOtherProgramsAsUtf8WithTheirLineEnds) {
    // The text goes in with CR LF, leaves for other programs with LF alone, and comes back to the
    // program with CR LF.
    ASSERT_TRUE(Backend->PutClipboardText("Строка 1\r\nСтрока 2"));
    auto pump = [&] { Pump(); };
    EXPECT_EQ(Request(Dpy, "UTF8_STRING", pump), Utf8(u8"Строка 1\nСтрока 2"));
    EXPECT_EQ(Request(Dpy, "STRING", pump), "?????? 1\n?????? 2") << "Latin-1 holds no Cyrillic";
    EXPECT_EQ(Request(Dpy, "image/png", pump), "(refused)");
    String back;
    ASSERT_TRUE(Backend->GetClipboardText(&back));
    EXPECT_EQ(back, "Строка 1\r\nСтрока 2");
}

TEST_F(X11Test, WideTextPutThroughTheClipboardCallsReachesOtherProgramsAsUtf8) {
    const WideString text = u"Ωλ";
    // Two letters and the terminator make 6 bytes. The terminator must be included, since the
    // reader below finds the end of the text by it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // As in Win32, the clipboard owns the block after a successful call, so the test does not free
    // it.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    CloseClipboard();

    auto pump = [&] { Pump(); };
    const std::string utf8 = Utf8(u8"Ωλ");
    // Neither letter exists in Windows-1251, so this answer shows that the wide text was not
    // narrowed on its way out.
    EXPECT_EQ(Request(Dpy, "UTF8_STRING", pump), utf8);
    EXPECT_EQ(Request(Dpy, "STRING", pump), "??");
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* back = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(WideString(back), text);
    CloseClipboard();
}

TEST_F(X11Test, APrivateFormatGoesWhenAnotherProgramTakesTheClipboard) {
    const UINT cells = RegisterClipboardFormat("TRedIzevozUvuv Cells");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The block's contents do not matter; only the availability of the format is checked.
    ASSERT_NE(SetClipboardData(cells, GlobalAlloc(GMEM_MOVEABLE, 8)), nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(cells));
    auto pump = [&] { Pump(); };
    EXPECT_EQ(Request(Dpy, "UTF8_STRING", pump), "(refused)") << "no text was put";

    // Another program copies: pasting the program's own cells now would put stale data
    // over what the user copied last.
    Window owner = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(Dpy, XInternAtom(Dpy, "CLIPBOARD", False), owner, CurrentTime);
    // The server tells the former owner that it lost the selection, and the program learns of it
    // only when its loop reads that event.
    Pump();
    EXPECT_FALSE(IsClipboardFormatAvailable(cells));
    XDestroyWindow(Dpy, owner);
    Pump();
}

TEST_F(X11Test, TextAnotherProgramCopiedIsPastedAsWindows1251) {
    // The other program, on a thread of its own as it would be in its own process: it
    // takes the clipboard and answers requests for UTF-8 text until one is answered.
    Display* other = XOpenDisplay(TPrivateServer::Get().Name.c_str());
    ASSERT_NE(other, nullptr);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", False), utf8 = XInternAtom(other, "UTF8_STRING", False);
    Window owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, clipboard, owner, CurrentTime);
    // Ownership must be in place before the program asks for the text. This is also the last use
    // of the connection here until the thread has ended, so only one thread uses it at a time.
    XSync(other, False);
    std::atomic<bool> answered{false};
    std::thread server([&] {
        pollfd p{ConnectionNumber(other), POLLIN, 0};
        for (;;) {
            // Events that Xlib has already read into its queue no longer make the socket readable,
            // so the queue is emptied before each poll.
            while (XPending(other) > 0) {
                XEvent e;
                XNextEvent(other, &e);
                if (e.type != SelectionRequest) continue;
                // Zeroing leaves the property at 0, which is the refusal sent for targets other
                // than UTF-8.
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = e.xselectionrequest.requestor;
                reply.selection = e.xselectionrequest.selection;
                reply.target = e.xselectionrequest.target;
                reply.time = e.xselectionrequest.time;
                if (e.xselectionrequest.target == utf8) {
                    const std::string text = Utf8(u8"Ответ\nещё");
                    XChangeProperty(other, reply.requestor, e.xselectionrequest.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                    reply.property = e.xselectionrequest.property;
                    answered = true;
                }
                // The notification follows the property change because the requestor reads the
                // property as soon as it is notified.
                XSendEvent(other, reply.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
                XFlush(other);
            }
            if (answered) break;  // the answer is out: nothing more to wait for
            // Five seconds without an event end the thread, so the join below returns even if the
            // program never asks.
            if (poll(&p, 1, 5000) <= 0) break;
        }
    });
    String pasted;
    const bool got = Backend->GetClipboardText(&pasted);
    // The join comes before the connection is closed, as the thread uses it, and before
    // ASSERT_TRUE, which may leave the test: destroying a thread not yet joined ends the process.
    server.join();
    XCloseDisplay(other);
    ASSERT_TRUE(got);
    EXPECT_EQ(pasted, "Ответ\r\nещё");
}

TEST(DisplayChoice, TheEnvironmentChoosesTheDisplay) {
    struct TCase {
        const char* Display;
        const char* Headless;
        TDisplayChoice Expected;
    };
    // Headless "1" wins even when a display is named, while "0" and an empty value do not select
    // it. An empty display counts the same as an unset one.
    const TCase cases[] = {
        {":0", nullptr, TDisplayChoice::X11},       {":0", "1", TDisplayChoice::Headless},
        {nullptr, "1", TDisplayChoice::Headless},   {"", "", TDisplayChoice::NoDisplay},
        {nullptr, nullptr, TDisplayChoice::NoDisplay}, {":0", "0", TDisplayChoice::X11},
    };
    for (const TCase& c : cases) {
        // A null pointer cannot be made into a std::string, so unset values are replaced by a
        // label.
        SCOPED_TRACE(std::string(c.Display != nullptr ? c.Display : "(unset)") + " / " +
                     (c.Headless != nullptr ? c.Headless : "(unset)"));
        EXPECT_EQ(ChooseDisplay(c.Display, c.Headless), c.Expected);
    }
}

TEST(DisplayChoice, WithoutADisplayTheProgramSaysSoAndEndsWithAnError) {
    // This style runs the test binary anew for each death test instead of continuing in a bare
    // fork, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If StartDisplay returned, exit code 0 would fail the check. The environment is changed only
    // in the child process, and the pattern is matched against its error output.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("KVR_HEADLESS");
            StartDisplay();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "needs a display.*KVR_HEADLESS=1");
    // Here a display is named but cannot be opened, and the message must repeat its name.
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":4095", 1);
            unsetenv("KVR_HEADLESS");
            StartDisplay();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "needs a display.*cannot open the X display \":4095\"");
}
