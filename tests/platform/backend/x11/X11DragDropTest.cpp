// Drag and drop with the real pointer (driven by xdotool): between two windows of the
// program, and never onto a window of the program that another program's window covers.
#include <functional>

#include "platform/ole/DragDrop.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/ole/DragDropFixtures.h"
#include "tests/platform/win/TestWindows.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xlib.h>

using namespace dragtest;

namespace {
// A source that lets the test act on each feedback it gives, inside the drag's loop.
class TSteppingSource : public TTestSource {
public:
    std::function<void()> OnFeedback;
    HRESULT GiveFeedback(DWORD Effect) override {
        const HRESULT result = TTestSource::GiveFeedback(Effect);
        if (OnFeedback) OnFeedback();
        return result;
    }
};
}  // namespace

class X11DragDrop : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        REQUIRE_TOOL("xdotool");
        Source = testwin::Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr, [this](HWND h, TMessage& m) {
            if (m.Msg == WM_LBUTTONDOWN) SetCapture(h);
            if (m.Msg == WM_MOUSEMOVE && (m.WParam & MK_LBUTTON) && Drags++ == 0)
                Result = DoDragDrop(Data.get(), DropSource.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &Effect);
            return false;
        });
        Target = testwin::Make(WS_POPUP | WS_VISIBLE, Bounds(400, 100, 200, 150));
        ASSERT_EQ(RegisterDragDrop(Target, DropTarget.get()), S_OK);
        Pump();
    }
    void TearDown() override {
        RevokeDragDrop(Target);
        X11Test::TearDown();
    }
    std::string Id(HWND h) { return std::to_string(Backend->NativeWindow(h)); }
    // Presses on the source, moves onto the target twice and lets go there. The move
    // that starts the drag waits until the source holds the capture; the drag then runs
    // its own loop, so each later step is sent from the source's feedback once the
    // pointer is where the step before put it.
    void Drag() {
        XdotoolWhilePumping({"mousemove", "--window", Id(Source), "20", "20", "mousedown", "1"});
        for (int i = 0; i < 50 && GetCapture() != Source; ++i) Pump();
        ASSERT_EQ(GetCapture(), Source);
        TPoint first{30, 30}, second{50, 40};
        ClientToScreen(Target, &first);
        ClientToScreen(Target, &second);
        int step = 0;
        DropSource->OnFeedback = [&] {
            TPoint at;
            GetCursorPos(&at);
            if (step == 0 && at == first) {
                ++step;
                StartXdotool({"mousemove", "--window", Id(Target), "50", "40"});
            } else if (step == 1 && at == second) {
                ++step;
                StartXdotool({"mouseup", "1"});
            }
        };
        XdotoolWhilePumping({"mousemove", "--window", Id(Target), "30", "30"});
        FinishXdotools();
        DropSource->OnFeedback = nullptr;
        EXPECT_EQ(step, 2) << "the drag saw both moves";
    }

    HWND Source = nullptr, Target = nullptr;
    TInterfaceRef<TTestData> Data{new TTestData};
    TInterfaceRef<TSteppingSource> DropSource{new TSteppingSource};
    TInterfaceRef<TTestTarget> DropTarget{new TTestTarget};
    HRESULT Result = E_FAIL;
    DWORD Effect = 12345;
    int Drags = 0;
};

TEST_F(X11DragDrop, ADragWithThePointerDropsOnAnotherWindowOfTheProgram) {
    Drag();
    EXPECT_EQ(Drags, 1);
    EXPECT_EQ(Result, DRAGDROP_S_DROP);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_MOVE});
    ASSERT_EQ(DropTarget->Names(), (std::vector<String>{"enter", "over", "drop"}));
    TPoint at{50, 40};
    ClientToScreen(Target, &at);
    EXPECT_EQ(DropTarget->Calls.back().Point, at);
    EXPECT_EQ(DropTarget->DroppedFiles, WideFileList());
}

TEST_F(X11DragDrop, AWindowOfAnotherProgramOverTheTargetTakesNoDrop) {
    // Another program's window right over the target.
    const TRect target = ServerGeometry(Backend->NativeWindow(Target));
    XSetWindowAttributes a{};
    a.override_redirect = True;
    Window cover = XCreateWindow(Dpy, DefaultRootWindow(Dpy), target.Left, target.Top,
                                 static_cast<unsigned>(target.Width()), static_cast<unsigned>(target.Height()), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
    XMapRaised(Dpy, cover);
    Pump();

    Drag();
    EXPECT_EQ(Result, DRAGDROP_S_DROP);
    EXPECT_EQ(Effect, DWORD{DROPEFFECT_NONE});
    EXPECT_TRUE(DropTarget->Calls.empty());
    ASSERT_FALSE(DropSource->Feedback.empty());
    EXPECT_EQ(DropSource->Feedback.back(), DWORD{DROPEFFECT_NONE});
    XDestroyWindow(Dpy, cover);
    Pump();
}
