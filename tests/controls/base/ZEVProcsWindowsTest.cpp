// Placing and centring windows, trimming system menus, waiting, and addresses handed to
// the shell, on the headless display (a screen of 1280 x 1024).
#include <gtest/gtest.h>

#include "controls/base/ZEVProcs.h"
#include "platform/rtl/Files.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessApp.h"

namespace {

// gtest makes a new fixture object for each test, so each one starts with its own HeadlessApp.
// TargetRectangles and ParentChainsAndTheActiveWindow need that, since they first check what is
// returned while there is no main form or active window.
class WindowPlacement : public ::testing::Test {
protected:
    // The window handle is made here at once because the tests hand Handle() to functions that
    // work on windows. The start at (10, 10) is what the animation test expects to find again.
    TForm* Form(int Width, int Height) {
        auto* form = app.CreateForm<TForm>();
        form->SetBounds(10, 10, Width, Height);
        form->HandleNeeded();
        return form;
    }
    // Asks the window system rather than the form's own properties, so a check sees where the
    // window really stands.
    static TPoint Origin(HWND Window) {
        TRect r;
        GetWindowRect(Window, &r);
        return r.TopLeft();
    }
    HeadlessApp app;
};

TEST_F(WindowPlacement, PositionsWithinAReferenceRectangle) {
    TForm* form = Form(200, 100);
    struct Case {
        TZEVDlgPosition Position;
        TPoint At;
    };
    // A 200 x 100 window in a 400 x 300 rectangle leaves 200 free each way: centring gives (100,
    // 100), bottom right (200, 200). bpCustom ends at the top left corner.
    for (Case c : {Case{bpCenter, {100, 100}}, Case{bpBottomRight, {200, 200}}, Case{bpTopLeft, {0, 0}},
                   Case{bpCustom, {0, 0}}, Case{bpCenterRight, {200, 100}}, Case{bpBottomCenter, {100, 200}}}) {
        ZEVPositionWindow(form->Handle(), {0, 0, 400, 300}, c.Position);
        EXPECT_EQ(Origin(form->Handle()), c.At) << int(c.Position);
        EXPECT_EQ(form->Width(), 200);
    }
    // Kept on the desktop.
    ZEVPositionWindow(form->Handle(), {1200, 1000, 1400, 1100}, bpTopLeft);
    // Taken literally the window would reach 1400 x 1100, so it is pulled back to 1280 - 200 =
    // 1080 and 1024 - 100 = 924.
    EXPECT_EQ(Origin(form->Handle()), (TPoint{1080, 924}));
    ZEVPositionWindow(form->Handle(), {-300, -50, 0, 0}, bpTopLeft);
    EXPECT_EQ(Origin(form->Handle()), (TPoint{0, 0}));
}

TEST_F(WindowPlacement, CentringOnTheScreenStaysOnIt) {
    TForm* big = Form(1500, 1200);
    // Plain centring would give (1280 - 1500) / 2 = -110 and (1024 - 1200) / 2 = -88; a window
    // larger than the screen keeps its top left corner visible instead.
    ZEVCenterWindow(big->Handle(), false);
    EXPECT_EQ(Origin(big->Handle()), (TPoint{0, 0}));

    TForm* form = Form(280, 24);
    ZEVCenterWindow(form->Handle(), false);
    // (1280 - 280) / 2 = 500 and (1024 - 24) / 2 = 500.
    EXPECT_EQ(Origin(form->Handle()), (TPoint{500, 500}));
    ZEVCenterWindow(form->Handle(), true);
    // With true only the vertical place changes: a third of the free height is left above, 1000 /
    // 3 = 333.
    EXPECT_EQ(Origin(form->Handle()), (TPoint{500, 333}));
    ZEVCenterForm(form);
    EXPECT_EQ(form->BoundsRect(), (TRect{500, 500, 780, 524}));
}

TEST_F(WindowPlacement, ChildrenAreCentredOverTheirParentWithinTheScreen) {
    TForm* parent = Form(400, 300);
    TForm* child = Form(200, 100);
    parent->SetBounds(100, 100, 400, 300);
    EXPECT_EQ(ZEVCenterChild(parent, child, false), 0);
    // The parent starts at 100 and has 200 to spare in each direction, so the child starts at 100
    // + 200 / 2 = 200.
    EXPECT_EQ(child->BoundsRect(), (TRect{200, 200, 400, 300}));
    EXPECT_EQ(child->Position(), poDefault);

    // Centring over this parent would give (1200, -100). The screen limit wins on both axes: 1280
    // - 200 = 1080 and 0.
    parent->SetBounds(1100, -200, 400, 300);
    ZEVCenterChild(parent, child, false);
    EXPECT_EQ(child->BoundsRect(), (TRect{1080, 0, 1280, 100}));
    EXPECT_EQ(ZEVCenterChild(nullptr, child, true), 0);

    ZEVCenterChildWindow(parent->Handle(), child->Handle(), false);
    EXPECT_EQ(Origin(child->Handle()), (TPoint{1080, 0}));
}

TEST_F(WindowPlacement, TargetRectangles) {
    EXPECT_EQ(ZEVDlgGetTargetRect(brScreen), (TRect{0, 0, 1280, 1024}));
    EXPECT_EQ(ZEVDlgGetTargetRect(brScreenWorkArea), WorkArea());
    // Without a main form the whole screen stands in; the first form created then becomes the main
    // form.
    EXPECT_EQ(ZEVDlgGetTargetRect(brMainForm), (TRect{0, 0, 1280, 1024}));
    TForm* main = Form(300, 200);
    EXPECT_EQ(ZEVDlgGetTargetRect(brMainForm), main->BoundsRect());
}

TEST_F(WindowPlacement, ShowModalFreesTheFormItMade) {
    bool freed = false;
    // Closes itself: the timer, owned by the form, sets a modal result after 20 ms, which ends the
    // modal loop without a user. FFreed points at a local of the test, so the form has to be
    // destroyed before the test returns.
    struct TOneShotForm : TForm {
        explicit TOneShotForm(TComponent* Owner, bool* Freed) : TForm(Owner), FFreed(Freed) {
            auto* closer = new TTimer(this);
            closer->SetInterval(20);
            closer->OnTimer = [this](TObject*) { SetModalResult(mrOk); };
        }
        ~TOneShotForm() override { *FFreed = true; }
        bool* FFreed;
    };
    const Integer result =
        ZEVShowModal([&](TComponent* Owner) { return new TOneShotForm(Owner, &freed); }, &app.App());
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(freed);
}

TEST_F(WindowPlacement, OnlyTheMissingEntriesLeaveTheSystemMenu) {
    TForm* form = Form(200, 100);
    // A cleared bit removes its entry. Bit 4 is the maximize entry, so six of the seven items
    // remain, and the separator reports the id 0.
    ZEVCheckFormSysMenu(form, 0x7F & ~(1 << 4));
    HMENU menu = GetSystemMenu(form->Handle(), FALSE);
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    const UINT expected[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, 0, SC_CLOSE};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(menu, i), expected[i]) << i;

    // Only the close entry: the separator before it goes, close stays.
    TForm* other = Form(200, 100);
    // Bit 5 alone keeps close, although close stood at position 6 in the full menu, behind the
    // separator. Bits and menu positions therefore part ways at the separator.
    ZEVCheckFormSysMenu(other, 1 << 5);
    HMENU closeOnly = GetSystemMenu(other->Handle(), FALSE);
    ASSERT_EQ(GetMenuItemCount(closeOnly), 1);
    EXPECT_EQ(GetMenuItemID(closeOnly, 0), static_cast<UINT>(SC_CLOSE));
    ZEVCheckFormSysMenu(nullptr, 0);
}

TEST_F(WindowPlacement, TheApplicationWindowsMenuLosesItsOwnPositions) {
    HMENU menu = GetSystemMenu(app.App().Handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> before;
    // The ids are recorded first because the expectation is the menu's own content less one entry,
    // not a fixed list.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) before.push_back(GetMenuItemID(menu, i));
    // Guards the erase at begin() + 1 below.
    ASSERT_GE(before.size(), 3u);
    ZEVCheckApplicationSysMenu(0x7F & ~(1 << 3));  // entry 3: position 1
    std::vector<UINT> expected = before;
    expected.erase(expected.begin() + 1);
    std::vector<UINT> after;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) after.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(after, expected);
}

TEST_F(WindowPlacement, ParentChainsAndTheActiveWindow) {
    TForm* form = Form(300, 200);
    // The form owns both controls and frees them; the chain that ZEVIsChild climbs is made by
    // SetParent alone. A control counts as its own child, and a null control as nobody's.
    auto* outer = new TWinControl(form);
    auto* inner = new TWinControl(form);
    outer->SetParent(form);
    inner->SetParent(outer);
    EXPECT_TRUE(ZEVIsChild(inner, inner));
    EXPECT_TRUE(ZEVIsChild(inner, form));
    EXPECT_FALSE(ZEVIsChild(outer, inner));
    EXPECT_FALSE(ZEVIsChild(nullptr, form));

    EXPECT_EQ(ZEVDlgGetTargetRect(brActiveWindow), (TRect{0, 0, 1280, 1024}));  // none yet
    form->Show();
    app.Focus(form);
    EXPECT_EQ(ZEVDlgGetTargetRect(brActiveWindow), form->BoundsRect());
}

TEST_F(WindowPlacement, AnimationsEndAndNeedAForm) {
    TForm* form = Form(200, 100);
    ZEVExplodeFormExt(form, 0, 0, 4, 1);
    ZEVExplodeFormExt2(form, -1, 0, 2, 20, 10, 0, true);
    ZEVExplodeFormExt(nullptr, 0, 0, 4, 1);
    // Both animations must leave the window where Form put it, and the null form must be accepted.
    EXPECT_EQ(Origin(form->Handle()), (TPoint{10, 10}));
}

TEST_F(WindowPlacement, WaitsRunOnTheLayersClock) {
    const DWORD start = GetTickCount();
    ZEVDelay(250);
    // The unsigned difference stays right even if the tick counter wraps between the two readings.
    EXPECT_GT(GetTickCount() - start, 250u);
    int posted = 0;
    HWND window = AllocateHWnd([&](TMessage& Msg) {
        if (Msg.Msg == WM_USER) ++posted;
    });
    // A posted message only waits in the queue, so the count reaches 1 only if ZEVWait dispatches
    // messages while it waits.
    PostMessage(window, WM_USER, 0, 0);
    ZEVWait(20);
    EXPECT_EQ(posted, 1);
    DeallocateHWnd(window);
}

TEST(ShellAddresses, MailAndWebAddressesGetTheirScheme) {
    // Taken as it is, "x.org" names a file, which the shell opens only when it exists.
    const String folder = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(ProgramDir()));
    FileClose(FileCreate("x.org"));
    // Requests left by earlier tests would shift the indexes checked below.
    ClearShellRequests();
    ZEVMailTo("a@b.c", "Hi");
    ZEVMailTo("mailto:x@y.z", "");
    ZEVJumpTo("x.org", false);
    ZEVJumpTo("x.org", true);
    ZEVJumpTo("http://y.org", false);
    const auto requests = ShellRequests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].File, "mailto:a@b.c?subject=Hi");
    EXPECT_EQ(requests[0].ShowCmd, SW_SHOWNORMAL);
    EXPECT_EQ(requests[1].File, "mailto:x@y.z");
    EXPECT_EQ(requests[2].File, "http://x.org");
    EXPECT_EQ(requests[3].File, "x.org");
    EXPECT_EQ(requests[4].File, "http://y.org");
    // The current directory belongs to the whole process, so later tests would otherwise run in
    // the wrong folder.
    SetCurrentDir(folder);
}

} // namespace
