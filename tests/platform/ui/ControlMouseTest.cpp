// Mouse input of controls: click and double-click synthesis for windowed and windowless
// controls, disabled controls, capture, enter and leave, the wheel.
#include "platform/ui/Hints.h"
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {
// One windowed and one windowless control on a shown form.
struct MouseFixture {
    TLog log;  // outlives the application: windows report to it while they go
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TBox* box = new TBox(form, form, "Box", Bounds(10, 10, 80, 60));
    TSpot* spot = new TSpot(form, form, "Spot", Bounds(150, 10, 80, 60));
    // Messages pending from the creation of the windows are handled here, before a test hooks its
    // log.
    MouseFixture() { app.RunUntilIdle(); }
    // The cast is needed for the conditional: the two pointer types have no common type until one
    // of them is a TControl pointer.
    TControl* Target(bool windowed) { return windowed ? static_cast<TControl*>(box) : spot; }
};

// The parameter is true for the windowed control and false for the windowless one; both must
// produce the same sequences.
class ControlClick : public ::testing::TestWithParam<bool> {};
}  // namespace

// The click is raised on the release, after the button message and before OnMouseUp. Entries with
// "(mouse)" are dropped because the pointer also enters the control on its way to the press.
TEST_P(ControlClick, DeliversDownUpThenClick) {
    MouseFixture f;
    TControl* c = f.Target(GetParam());
    Watch(c, &f.log);
    f.app.Click(c);
    const std::string n = c->Name();
    EXPECT_EQ(Without(f.log, "(mouse)"), (TLog{n + ".WM_LBUTTONDOWN", n + ".MouseDown", n + ".WM_LBUTTONUP", n + ".Click", n + ".MouseUp"}));
}

TEST_P(ControlClick, DoubleClickAddsTheDoubleClickMessageAndEvent) {
    MouseFixture f;
    TControl* c = f.Target(GetParam());
    Watch(c, &f.log);
    f.app.DoubleClick(c);
    const std::string n = c->Name();
    // The second press comes as WM_LBUTTONDBLCLK in place of a button-down message. OnDblClick
    // precedes its OnMouseDown, which carries ssDouble, and the second release gives a full click
    // again.
    EXPECT_EQ(Without(f.log, "(mouse)"), (TLog{n + ".WM_LBUTTONDOWN", n + ".MouseDown", n + ".WM_LBUTTONUP", n + ".Click", n + ".MouseUp",
                           n + ".WM_LBUTTONDBLCLK", n + ".DblClick", n + ".MouseDown(double)", n + ".WM_LBUTTONUP",
                           n + ".Click", n + ".MouseUp"}));
}

TEST_P(ControlClick, WithoutDoubleClicksTheSecondPressIsAPlainPress) {
    MouseFixture f;
    TControl* c = f.Target(GetParam());
    c->SetControlStyle(c->ControlStyle() - TControlStyleSet{csDoubleClicks});
    Watch(c, &f.log);
    f.app.DoubleClick(c);
    const std::string n = c->Name();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), n + ".Click"), 2);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), n + ".DblClick"), 0);
    // Whole entries are compared, so "MouseDown(double)" would not count: two matches mean that
    // both presses were plain.
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), n + ".MouseDown"), 2);
}

TEST_P(ControlClick, DisabledControlGetsNothing) {
    MouseFixture f;
    TControl* c = f.Target(GetParam());
    Watch(c, &f.log);
    c->SetEnabled(false);
    f.app.Click(c);
    f.app.DoubleClick(c);
    // The log is not filtered here, so a disabled control must not even report the pointer
    // entering. The message reads front() only when the check fails, and then the log has an
    // entry.
    EXPECT_TRUE(f.log.empty()) << f.log.front();
}

TEST_P(ControlClick, ReleaseOutsideAfterCaptureGivesMouseUpButNoClick) {
    MouseFixture f;
    TControl* c = f.Target(GetParam());
    Watch(c, &f.log);
    HWND w = f.form->Handle();
    TRect r = c->BoundsRect();
    // The press inside the control captures the mouse, which is why the release outside still
    // reaches it.
    f.app.MouseDown(w, {r.Left + 5, r.Top + 5});
    EXPECT_TRUE(c->MouseCapture());
    // The release is 40 pixels beyond the lower right corner. For the box, whose corner is at
    // 90,70, that is 130,110: clear of both controls but still on the form.
    f.app.MouseUp(w, {r.Right + 40, r.Bottom + 40});
    EXPECT_FALSE(c->MouseCapture());
    const std::string n = c->Name();
    EXPECT_EQ(Without(f.log, "(mouse)"), (TLog{n + ".WM_LBUTTONDOWN", n + ".MouseDown", n + ".WM_LBUTTONUP", n + ".MouseUp"}));
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlClick, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Windowed" : "Windowless"; });

TEST(ControlMouse, EnterAndLeaveFollowThePointer) {
    MouseFixture f;
    Watch(f.box, &f.log);
    Watch(f.spot, &f.log);
    HWND w = f.form->Handle();
    f.app.MouseMove(w, {20, 20});
    f.app.MouseMove(w, {30, 30});  // still inside: nothing new
    f.app.MouseMove(w, {160, 20});
    f.app.MouseMove(w, {290, 190});
    // The old control is left before the new one is entered. The last point, 290,190, is bare
    // form, so it gives a leave only.
    EXPECT_EQ(f.log, (TLog{"Box.Enter(mouse)", "Box.Leave(mouse)", "Spot.Enter(mouse)", "Spot.Leave(mouse)"}));
}

TEST(ControlMouse, AHintWindowOverAControlLeavesTheMouseToIt) {
    MouseFixture f;
    Watch(f.box, &f.log);
    HWND w = f.form->Handle();
    f.app.MouseMove(w, {20, 20});
    THintWindow hint(nullptr);
    // The hint is placed at the box's top left corner on the screen and covers 60 x 20 pixels of
    // it.
    hint.ActivateHint(Bounds(f.box->ClientToScreen({0, 0}).X, f.box->ClientToScreen({0, 0}).Y, 60, 20), "hint");
    f.app.RunUntilIdle();
    // Without a visible hint the rest of the test would pass without proving anything.
    ASSERT_TRUE(IsWindowVisible(hint.Handle()));
    f.app.MouseMove(w, {25, 22});  // under the hint
    // The form point 25,22 is 15,12 in the box, which lies within the hint; the lookup by point
    // must still find the box beneath it.
    EXPECT_EQ(WindowFromPoint(f.box->ClientToScreen({15, 12})), f.box->Handle());
    EXPECT_EQ(f.log, (TLog{"Box.Enter(mouse)"}));  // never left the box
}

TEST(ControlMouse, WheelGoesToDoMouseWheelThenToTheDirectionEvents) {
    MouseFixture f;
    std::vector<int> deltas;
    int downs = 0;
    bool handleFirst = true;
    // The flag set here decides whether the wheel goes on to the direction events: the first turn
    // stops here, the second passes through.
    f.box->OnMouseWheel = [&](TObject*, TShiftState, int d, TPoint, bool& handled) {
        deltas.push_back(d);
        handled = handleFirst;
    };
    f.box->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++downs;
        handled = true;
    };
    f.app.Focus(f.box);
    // A negative delta is a turn towards the user, which leads to the down event rather than the
    // up event.
    f.app.Wheel(f.box->Handle(), {5, 5}, -WHEEL_DELTA);
    handleFirst = false;
    f.app.Wheel(f.box->Handle(), {5, 5}, -WHEEL_DELTA);
    EXPECT_EQ(deltas, (std::vector<int>{-WHEEL_DELTA, -WHEEL_DELTA}));
    // Both turns reached the general event, but just the unhandled one reached this counter.
    EXPECT_EQ(downs, 1);
}

TEST(ControlMouse, ControlAtPosFindsTheTopmostVisibleEnabledChild) {
    MouseFixture f;
    // This spot lies wholly within the other one and is created later, so it is on top; the point
    // 165,25 is in both.
    auto* over = new TSpot(f.form, f.form, "Over", Bounds(160, 20, 20, 20));
    EXPECT_EQ(f.form->ControlAtPos({165, 25}, false), over);
    over->SetVisible(false);
    EXPECT_EQ(f.form->ControlAtPos({165, 25}, false), f.spot);
    // A disabled control is passed over unless the second argument allows it, as the next two
    // checks show.
    f.spot->SetEnabled(false);
    EXPECT_EQ(f.form->ControlAtPos({165, 25}, false), nullptr);
    EXPECT_EQ(f.form->ControlAtPos({165, 25}, true), f.spot);
    // The box covers this point, but controls with a window are found only when the third argument
    // asks for them.
    EXPECT_EQ(f.form->ControlAtPos({20, 20}, false), nullptr);
    EXPECT_EQ(f.form->ControlAtPos({20, 20}, false, true), f.box);
}

TEST(ControlMouse, AChildMovesAndSizesWithTheMouseByItsHitTestAnswers) {
    MouseFixture f;
    // The box is dragged by its body and sized by its bottom-right corner.
    f.box->WindowProc = [box = f.box, inner = f.box->WindowProc, &f](TMessage& m) {
        if (m.Msg == WM_NCHITTEST) {
            // Hit-test messages carry screen coordinates, while the corner is measured in the
            // box's own.
            TPoint p = box->ScreenToClient(LParamToPoint(m.LParam));
            // The corner is the last 6 pixels both ways: from 74,54 on for a box of 80 x 60. The
            // other answer makes Windows treat the body as a title bar and move the child.
            m.Result = p.X >= box->Width() - 6 && p.Y >= box->Height() - 6 ? HTBOTTOMRIGHT : HTCAPTION;
            return;
        }
        if (m.Msg == WM_ENTERSIZEMOVE) f.log.push_back("enter");
        if (m.Msg == WM_EXITSIZEMOVE) f.log.push_back("exit");
        inner(m);
    };
    HWND form = f.form->Handle();
    // The press is at 20,20 in the box, on its body, so the box moves by 10,5 and keeps its size.
    f.app.Drag(form, {30, 30}, {40, 35});
    EXPECT_EQ(f.box->BoundsRect(), Bounds(20, 15, 80, 60));
    EXPECT_EQ(f.log, (TLog{"enter", "exit"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // With the box now at 20,15 the press is at 78,58 in it, inside the corner. The drag of 20,10
    // makes it 100 x 70 and leaves its origin in place.
    f.app.Drag(form, {98, 73}, {118, 83});
    EXPECT_EQ(f.box->BoundsRect(), Bounds(20, 15, 100, 70));
    // After the release the mouse is the form's again: a press there moves nothing.
    f.app.Click(form, {200, 150});
    EXPECT_EQ(f.box->BoundsRect(), Bounds(20, 15, 100, 70));
}
