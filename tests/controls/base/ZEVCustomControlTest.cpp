// The windowed control base: moving and sizing by the user, the focus events that
// follow a focus change, the update counter, and the flat border of a bevel panel.
#include <gtest/gtest.h>

#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/intfZEVControlPosSize.h"
#include "platform/gfx/Drawing.h"
#include "platform/ui/Forms.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using WindowedControl = ControlLibraryTest;

// Checks how a windowed control answers the user: where a press starts a move or a resize, what a
// drag leaves behind, which events follow the focus, and when flat or themed borders are drawn.
// Apart from one plain rectangle check, the tests place controls on a shown form and drive them
// through the headless app. Painting and some events wait for the message loop, so the loop runs
// until idle before such results are read. Drag and mouse points count from the form, hit-test
// points from the control itself.
TForm* WindowedForm(HeadlessApp& App) {
    auto* form = App.CreateForm<TForm>();
    form->SetBounds(100, 100, 320, 220);
    form->Show();
    App.RunUntilIdle();
    return form;
}

template <class T>
T* Place(TForm* Form, int Left, int Top, int Width = 100, int Height = 40) {
    // The form is both owner and parent here, so a test doesn't delete what it places.
    auto* c = new T(Form);
    c->SetParent(Form);
    c->SetBounds(Left, Top, Width, Height);
    return c;
}

// ---- hit testing ----

struct HitCase {
    bool moving, sizing, grip, locked;
    // Counted from the panel's own top left corner; the test turns it into a screen point.
    TPoint at;
    int expected;
};
class WindowedHitTest : public WindowedControl, public ::testing::WithParamInterface<HitCase> {};

TEST_P(WindowedHitTest, EdgesGripAndLockDecideWhatAPressStarts) {
    const HitCase& c = GetParam();
    TForm* form = WindowedForm(app);
    auto* panel = Place<TZEVCustomBevelPanel>(form, 10, 10);
    panel->SetAllowMoving(c.moving);
    panel->SetAllowSizing(c.sizing);
    panel->SetSizeGrip(c.grip);
    panel->SetControlLocked(c.locked);
    app.RunUntilIdle();
    // With no bevel extent, the edges and the grip count from the panel's outer rectangle, which
    // the points in the cases rely on.
    ASSERT_EQ(panel->BevelExt(), 0);
    if (c.grip) {
        // The grip is a 17 pixel square in the bottom right corner of the 100 by 40 panel: 100 -
        // 17 = 83 and 40 - 17 = 23.
        EXPECT_EQ(panel->GetSizeRect(), (TRect{83, 23, 100, 40}));
    }
    // WM_NCHITTEST carries a screen point, so the client point has to be converted before it is
    // packed.
    const TPoint screen = panel->ClientToScreen(c.at);
    EXPECT_EQ(SendMessage(panel->Handle(), WM_NCHITTEST, 0, PointToLParam(screen)), c.expected);
}

// The grip replaces the sizing edges: {90, 30} lies outside the edge band but inside the grip and
// sizes, while {98, 20} is on the right edge but above the grip's top at 23 and gives HTCLIENT.
// HTCAPTION makes Windows treat a press in the middle as a title bar drag. The two locked cases
// allow both moving and sizing, and still get HTCLIENT.
INSTANTIATE_TEST_SUITE_P(Cases, WindowedHitTest,
                         ::testing::Values(HitCase{false, true, false, false, {98, 38}, HTBOTTOMRIGHT},
                                           HitCase{false, true, false, false, {98, 20}, HTRIGHT},
                                           HitCase{false, true, false, false, {2, 2}, HTTOPLEFT},
                                           HitCase{false, true, false, false, {50, 2}, HTTOP},
                                           HitCase{false, true, false, false, {50, 20}, HTCLIENT},
                                           HitCase{false, true, true, false, {90, 30}, HTBOTTOMRIGHT},
                                           HitCase{false, true, true, false, {98, 20}, HTCLIENT},
                                           HitCase{true, false, false, false, {50, 20}, HTCAPTION},
                                           HitCase{true, true, false, true, {98, 38}, HTCLIENT},
                                           HitCase{true, true, false, true, {50, 20}, HTCLIENT}));

// The band covers x 0 to 3 on the left and starts at 100 - 4 = 96 on the right, so 4 and 95
// already count as inside and give 0. A point in two bands gives the corner: {2, 39} is both left
// and bottom. The answers here need no control, hence the nullptr.
TEST(SizingHitTest, FourPixelBandAroundTheInnerRectangle) {
    const TRect r{0, 0, 100, 40};
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {3, 20}, r, 4), HTLEFT);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {4, 20}, r, 4), 0);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {95, 20}, r, 4), 0);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {96, 20}, r, 4), HTRIGHT);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {2, 39}, r, 4), HTBOTTOMLEFT);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {99, 0}, r, 4), HTTOPRIGHT);
    EXPECT_EQ(ZEVControlSizingHitTest(nullptr, {50, 37}, r, 4), HTBOTTOM);
}

TEST_F(WindowedControl, LockingAFormOrAContainerLocksWhatCanMove) {
    TForm* form = WindowedForm(app);
    auto* outer = Place<TZEVCustomBevelPanel>(form, 10, 10, 200, 100);
    // Owner and parent differ on purpose, which Place can't do: the form owns this control but the
    // panel contains it. That tells locking through the form from locking through the container.
    auto* inner = new TZEVCustomControl(form);
    inner->SetParent(outer);
    inner->SetBounds(10, 10, 50, 30);
    for (auto* c : {static_cast<TZEVCustomControl*>(outer), inner}) c->SetAllowMoving(true);
    app.RunUntilIdle();
    // The message goes straight to the window of C, so it doesn't matter that {25, 15} in the
    // outer panel is covered by the inner one.
    auto hit = [](TZEVCustomControl* C) {
        return SendMessage(C->Handle(), WM_NCHITTEST, 0, PointToLParam(C->ClientToScreen({25, 15})));
    };
    ZEVSetCtlLocked(form, true);
    EXPECT_TRUE(outer->ControlLocked());
    EXPECT_TRUE(inner->ControlLocked());  // owned by the form, though inside the panel
    EXPECT_EQ(hit(outer), HTCLIENT);
    // Given a container, the call changes what is inside it and leaves the container's own lock as
    // it was.
    ZEVSetCtlLocked(outer, false);
    EXPECT_TRUE(outer->ControlLocked());
    EXPECT_FALSE(inner->ControlLocked());
    EXPECT_EQ(hit(inner), HTCAPTION);
    // The cast selects the version that takes a form, because a bare nullptr has no class to
    // choose by.
    ZEVSetCtlLocked(static_cast<TCustomForm*>(nullptr), false);  // nothing to do
}

// ---- moving and sizing with the mouse ----

TEST_F(WindowedControl, DraggingMovesRaisesAndReportsOnceButNotAnAlignedControl) {
    TForm* form = WindowedForm(app);
    auto* moved = Place<TZEVCustomControl>(form, 20, 20);
    auto* sibling = Place<TZEVCustomControl>(form, 60, 40);  // made later: on top
    moved->SetAllowMoving(true);
    int moves = 0;
    moved->OnMove = [&](TObject* Sender) {
        EXPECT_EQ(Sender, moved);
        ++moves;
    };
    app.RunUntilIdle();
    // GW_CHILD returns the child at the top of the z-order, so this proves that the sibling starts
    // above and that the later check sees a real change.
    ASSERT_EQ(GetWindow(form->Handle(), GW_CHILD), sibling->Handle());

    // The press at {30, 25} hits the moved control but misses the sibling, which starts at {60,
    // 40}. The drag is 20 across and 10 down, so the left edge goes from 20 to 40 and the top from
    // 20 to 30, with the size kept.
    app.Drag(form->Handle(), {30, 25}, {50, 35});  // form points: the window runs along
    EXPECT_EQ(moved->BoundsRect(), (TRect{40, 30, 140, 70}));
    EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), moved->Handle());
    EXPECT_EQ(moves, 1);

    auto* aligned = Place<TZEVCustomControl>(form, 0, 0);
    aligned->SetAlign(alTop);
    aligned->SetAllowMoving(true);
    app.RunUntilIdle();
    const TRect before = aligned->BoundsRect();
    // At x = 250 neither of the other two controls is in the way, since they end at 140 and 160,
    // so the press reaches the aligned one.
    app.Drag(form->Handle(), {250, 20}, {270, 30});
    EXPECT_EQ(aligned->BoundsRect(), before);
}

TEST_F(WindowedControl, DraggingTheBottomRightCornerGrowsAPanel) {
    TForm* form = WindowedForm(app);
    auto* panel = Place<TZEVCustomBevelPanel>(form, 20, 20);
    panel->SetAllowSizing(true);
    app.RunUntilIdle();
    // The panel ends at {120, 60}, so the press lands 2 pixels inside its corner, in the sizing
    // band. Moving by 10 and 5 takes the right edge to 130 and the bottom to 65, while the top
    // left stays.
    app.Drag(form->Handle(), {118, 58}, {128, 63});  // the corner, in form points
    EXPECT_EQ(panel->BoundsRect(), (TRect{20, 20, 130, 65}));
}

// ---- focus events and the update counter ----

TEST_F(WindowedControl, AfterEnterAndAfterExitFollowTheFocusChange) {
    TForm* form = WindowedForm(app);
    auto* a = Place<TZEVCustomControl>(form, 10, 10);
    auto* b = Place<TZEVCustomControl>(form, 10, 60);
    String log;
    for (auto* c : {a, b}) {
        // The name is captured by value, as it ends with this pass of the loop while the handlers
        // live on; the log outlasts the events and goes by reference.
        const String n = c == a ? "a" : "b";
        c->SetTabStop(true);
        c->OnEnter = [&log, n](TObject*) { log += n + ":enter "; };
        c->OnAfterEnter = [&log, n](TObject*) { log += n + ":after-enter "; };
        c->OnAfterExit = [&log, n](TObject*) { log += n + ":after-exit "; };
    }
    app.Focus(a);
    log.clear();
    app.KeyPress(VK_TAB);
    // OnEnter comes at once. The two after events come later, the control that lost the focus
    // before the one that got it.
    EXPECT_EQ(log, "b:enter a:after-exit b:after-enter ");

    log.clear();
    a->SetFocus();  // the after events wait for the loop
    EXPECT_EQ(log, "a:enter ");
    app.RunUntilIdle();
    EXPECT_EQ(log, "a:enter b:after-exit a:after-enter ");
}

class CountingControl : public TZEVCustomControl {
public:
    using TZEVCustomControl::TZEVCustomControl;
    // Counts calls of Paint, so a test can tell one repaint from none.
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TZEVCustomControl::Paint();
    }
};

TEST_F(WindowedControl, EndUpdateAtZeroStaysAtZeroAndRepaintsWhenAsked) {
    TForm* form = WindowedForm(app);
    auto* c = Place<CountingControl>(form, 10, 10);
    app.RunUntilIdle();
    // Showing the form has already painted the control, so later counts are compared with this one
    // and not with zero.
    const int paints = c->Paints;
    c->EndUpdate(false);
    app.RunUntilIdle();
    EXPECT_EQ(c->Paints, paints);
    c->EndUpdate(true);
    EXPECT_FALSE(c->IsUpdating());
    app.RunUntilIdle();
    EXPECT_EQ(c->Paints, paints + 1);
    // Two unmatched EndUpdate calls came before. Had they counted down to -2, this call would only
    // reach -1; because the counter stops at zero, it goes to 1 and the next EndUpdate ends the
    // update.
    c->BeginUpdate();
    EXPECT_TRUE(c->IsUpdating());
    c->EndUpdate(false);
    EXPECT_FALSE(c->IsUpdating());
}

// ---- the flat border ----

// A pixel of the whole window (its border included), once what waits is painted.
COLORREF WindowPixel(HeadlessApp& App, TWinControl* Control, int X, int Y) {
    App.Pixel(Control->Handle(), 0, 0);
    // A window DC starts at the window's outer corner, so {0, 0} is a border pixel that a client
    // DC can't reach. It has to be given back with ReleaseDC.
    HDC dc = GetWindowDC(Control->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Control->Handle(), dc);
    return c;
}

// The corner pixel shows the face colour while the border is quiet and the shadow colour once the
// sunken edge is drawn.
constexpr COLORREF FaceRgb = RGB(0xD4, 0xD0, 0xC8), ShadowRgb = RGB(0x80, 0x80, 0x80);

TEST_F(WindowedControl, FlatWindowsBorderIsQuietUnlessFocusedOrHovered) {
    TForm* form = WindowedForm(app);
    auto* flat = Place<TZEVCustomBevelPanel>(form, 10, 10);
    flat->Bevel()->SetMode(bmWindows);
    flat->SetFlat(true);
    flat->SetTabStop(true);
    auto* other = Place<TZEVCustomControl>(form, 10, 100);
    other->SetTabStop(true);
    app.RunUntilIdle();
    // The border must belong to the window itself, or pixel {0, 0} would say nothing about it.
    ASSERT_TRUE(GetWindowLong(flat->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    app.Focus(other);
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), FaceRgb);

    // The form has just two tab stops, so each Tab moves the focus to the other one.
    app.KeyPress(VK_TAB);
    ASSERT_TRUE(flat->Focused());
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), ShadowRgb);
    app.KeyPress(VK_TAB);
    ASSERT_TRUE(other->Focused());
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), FaceRgb);

    // With the mouse above it, leaving by Tab keeps the highlighted border.
    app.MouseMove(form->Handle(), {60, 30});
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), ShadowRgb);
    app.KeyPress(VK_TAB);
    app.KeyPress(VK_TAB);
    ASSERT_TRUE(other->Focused());
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), ShadowRgb);
    // Neither focus nor mouse holds the highlight any longer, so the border goes quiet.
    app.MouseMove(form->Handle(), {250, 150});
    EXPECT_EQ(WindowPixel(app, flat, 0, 0), FaceRgb);
}

TEST_F(WindowedControl, FlatCustomBevelRepaintsOnlyItsBorderStripsOnMouseLeave) {
    TForm* form = WindowedForm(app);
    auto* flat = Place<TZEVCustomBevelPanel>(form, 10, 10, 100, 40);
    flat->Bevel()->SetStyleOuter(bvRaised);
    flat->Bevel()->SetWidthOuter(2);
    flat->SetColor(clYellow);
    flat->SetFlat(true);
    app.RunUntilIdle();
    ASSERT_EQ(flat->BevelExt(), 2);

    // The mouse has to enter first, or the move away below would not count as leaving.
    app.MouseMove(form->Handle(), {60, 30});
    // Drawn straight on the canvas and not by Paint, so the red stays wherever nothing is
    // repainted.
    TCanvas* c = flat->Canvas();  // a mark over the whole panel that only the strips remove
    c->Brush()->SetColor(clRed);
    c->FillRect({0, 0, 100, 40});
    int exits = 0;
    flat->OnMouseExit = [&](TObject*) { ++exits; };
    app.MouseMove(form->Handle(), {250, 150});
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(flat->Focused());

    // The masked value reads as 0xRRGGBB: yellow is 0xFFFF00 and red 0xFF0000.
    auto rgb = [&](int X, int Y) { return app.Pixel(flat->Handle(), X, Y) & 0xFFFFFF; };
    // Repainted points show the panel's own yellow. The strips take columns 0 and 1, columns 98
    // and 99, and rows 0 and 1; the bottom one already starts at row 37.
    for (TPoint p : {TPoint{0, 0}, TPoint{50, 1}, TPoint{1, 20}, TPoint{1, 39}, TPoint{50, 37}, TPoint{50, 39},
                     TPoint{98, 20}, TPoint{99, 2}})
        EXPECT_EQ(rgb(p.X, p.Y), 0xFFFF00u) << p.X << "," << p.Y;
    // These lie just inside the strips, such as 97 beside 98 and row 36 above 37, so a strip one
    // pixel too wide would fail here.
    for (TPoint p : {TPoint{2, 2}, TPoint{50, 20}, TPoint{50, 36}, TPoint{97, 20}, TPoint{97, 36}})
        EXPECT_EQ(rgb(p.X, p.Y), 0xFF0000u) << p.X << "," << p.Y;
}

// ---- visual styles ----

class ThemedPanel : public TZEVCustomBevelPanel {
public:
    using TZEVCustomBevelPanel::TZEVCustomBevelPanel;
    // Opts the panel in to visual styles, which the test below needs for its theme draws.
    bool ControlSupportsXP() override { return true; }
};

TEST_F(WindowedControl, ThemedPanelDrawsTheEditFrameAndTheStatusGrip) {
    std::vector<TThemeDraw> drawn;
    InstallRecordingTheme(&drawn);
    TForm* form = WindowedForm(app);
    auto* panel = Place<ThemedPanel>(form, 10, 10);
    panel->Bevel()->SetMode(bmWindows);
    panel->SetFlat(true);
    panel->SetSizeGrip(true);
    panel->SetTabStop(true);
    app.RunUntilIdle();
    // The theme draws the frame, so the window carries neither border style, unlike an unthemed
    // panel in Windows mode.
    EXPECT_FALSE(GetWindowLong(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLong(panel->Handle(), GWL_STYLE) & WS_BORDER);
    // Drops what the first painting recorded, so the edit frame found below comes from the focus
    // change.
    drawn.clear();
    app.Focus(panel);
    app.RunUntilIdle();
    auto has = [&](const std::string& Class, int Part, int State) {
        for (const TThemeDraw& d : drawn)
            if (d.ClassList == Class && d.Part == Part && d.State == State) return true;
        return false;
    };
    EXPECT_TRUE(has("EDIT", 1, 5));  // the focused edit frame
    panel->Invalidate();
    app.RunUntilIdle();
    EXPECT_TRUE(has("STATUS", 3, 1));  // the grip
    // The recorder was given the address of a local vector, so it has to go before the test
    // returns. The checks above are EXPECT and not ASSERT, so a failed one still gets here.
    RemoveRecordingTheme();
}

}  // namespace
