// What the loop finds waiting at once (a message another thread posted, an event the
// server sent, a timer that fell due) is all handled, in the loop's order of retrieval.
#include <thread>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/win/Timers.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/win/TestWindows.h"

using testwin::Make;

namespace {

constexpr UINT FromThread = WM_APP + 1;
constexpr UINT_PTR TickId = 7;

class X11LoopOrder : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        Window = Make(WS_POPUP | WS_VISIBLE, Bounds(40, 40, 100, 60), nullptr, [this](HWND, TMessage& m) {
            if (m.Msg != FromThread && m.Msg != WM_SYSCOMMAND && m.Msg != WM_TIMER) return false;
            Seen.push_back(m.Msg);
            return true;  // the close the server asks for leaves the window as it is
        });
        Pump();
        Seen.clear();
    }

    HWND Window = nullptr;
    std::vector<UINT> Seen;
};

}  // namespace

// The connection was found quiet a moment ago, and Xlib has read the server's event since
// (a wait for a reply reads what comes before it): the loop's next look finds it anyway.
TEST_F(X11LoopOrder, APostAnEventAndATimerWaitingTogetherAreAllHandledInOrder) {
    SetTimer(Window, TickId, 10, nullptr);
    App->TestClock().Advance(10);
    std::thread([this] { PostMessage(Window, FromThread, 0, 0); }).join();
    SendCloseRequest(Backend->NativeWindow(Window));
    Backend->Sync();
    Backend->DescriptorQuiet();
    // A loop that missed the event would tick on with the test's clock up to the bound.
    for (int i = 0; i < 100 && Seen.size() < 3; ++i) Application->HandleMessage();
    KillTimer(Window, TickId);
    EXPECT_EQ(Seen, (std::vector<UINT>{FromThread, WM_SYSCOMMAND, WM_TIMER}));
}
