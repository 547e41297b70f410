// The library's scroll box: scrolling with and without a background picture under it
// (thinned-out repainting, the scroll event), its border from the bevel, and windows
// kept only for the children in view.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ZEVExtListBox.h"
#include "controls/ZEVScrollBox.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Themes.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowDC.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/PictureBackground.h"
#include "tests/support/Snapshots.h"

namespace {

// A windowed child of a box.
class BoxChild : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// A child that counts the box's notices that it scrolled.
class ScrollNoticeCounter : public BoxChild {
public:
    using BoxChild::BoxChild;
    int Notices = 0;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_ZEVSCROLLBOXSCROLLEVENT) ++Notices;
        BoxChild::WndProc(Message);
    }
};

class ScrollBox : public ControlsTest {
protected:
    TForm* form = nullptr;
    void SetUp() override { form = ShownForm(560, 400); }

    // A box with a child far to the right and one far below, so that both bars scroll.
    TZEVCustomScrollBox* Box(TWinControl* Parent, ScrollNoticeCounter** Child = nullptr) {
        auto* box = Place<TZEVCustomScrollBox>(Parent, 10, 10, 200, 120);
        auto* near = Place<ScrollNoticeCounter>(box, 5, 5, 60, 30);
        Place<BoxChild>(box, 500, 5, 60, 30);
        Place<BoxChild>(box, 5, 400, 60, 30);
        if (Child != nullptr) *Child = near;
        app.RunUntilIdle();
        return box;
    }
    void Scroll(TWinControl* Box, UINT Msg, int Code) {
        SendMessage(Box->Handle(), Msg, static_cast<WPARAM>(Code), 0);
        app.RunUntilIdle();
    }
};

// ---- scrolling ----

TEST_F(ScrollBox, DeltaZeroIsRefused) {
    auto* box = Box(form);
    EXPECT_EQ(box->Delta(), 1);
    box->SetDelta(0);
    EXPECT_EQ(box->Delta(), 1);
    box->SetDelta(3);
    EXPECT_EQ(box->Delta(), 3);
}

TEST_F(ScrollBox, TransparentBoxOverAPictureRepaintsOnEveryDeltaThMessage) {
    auto* picture = Place<PictureUnderChildren>(form, 0, 0, 500, 300);
    ScrollNoticeCounter* child = nullptr;
    auto* box = Box(picture, &child);
    box->SetTransparent(true);
    box->SetDelta(3);
    int scrolls = 0;
    box->OnScroll = [&](TObject* Sender) {
        EXPECT_EQ(Sender, box);
        ++scrolls;
    };
    app.RunUntilIdle();
    ASSERT_TRUE(box->BackBitmapCheck());

    int expectedScrolls = 0;
    for (int i = 1; i <= 6; ++i) {
        Scroll(box, WM_HSCROLL, SB_LINERIGHT);
        if (i % 3 == 0) ++expectedScrolls;
        EXPECT_EQ(scrolls, expectedScrolls) << i;
        EXPECT_EQ(child->Notices, expectedScrolls) << i;
    }
    EXPECT_EQ(box->HorzScrollBar()->Position(), 6 * box->HorzScrollBar()->Increment());  // every one scrolled

    // A horizontal scroll's end is counted like any other message.
    Scroll(box, WM_HSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(child->Notices, 2);
    // A vertical one repaints when it ends, whatever the count.
    Scroll(box, WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(child->Notices, 2);
    EXPECT_EQ(scrolls, 2);
    Scroll(box, WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(child->Notices, 3);
    EXPECT_EQ(scrolls, 2);  // the end moved nothing
}

TEST_F(ScrollBox, OpaqueBoxRaisesOnScrollForEveryMessageThatMovesTheBar) {
    ScrollNoticeCounter* child = nullptr;
    auto* box = Box(form, &child);
    box->SetDelta(3);
    int scrolls = 0;
    box->OnScroll = [&](TObject*) { ++scrolls; };
    for (int i = 1; i <= 4; ++i) {
        Scroll(box, WM_HSCROLL, SB_LINERIGHT);
        EXPECT_EQ(scrolls, i);
    }
    Scroll(box, WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(scrolls, 5);
    Scroll(box, WM_HSCROLL, SB_LINERIGHT);  // already at the end
    Scroll(box, WM_HSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(scrolls, 5);
    Scroll(box, WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(scrolls, 6);
    EXPECT_EQ(child->Notices, 0);  // nothing to repaint under the children
}

// ---- the border ----

struct BorderCase {
    bool newStyle, ctl3D;
    bool clientEdge, border;
};
class ScrollBoxBorder : public ScrollBox, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(ScrollBoxBorder, WindowsModeUsesTheNativeBorder) {
    const BorderCase& c = GetParam();
    const bool saved = NewStyleControls;
    NewStyleControls = c.newStyle;
    auto* box = Place<TZEVCustomScrollBox>(form, 10, 10, 200, 100);
    box->SetCtl3D(c.ctl3D);
    app.RunUntilIdle();
    EXPECT_EQ(box->Bevel()->Mode(), bmWindows);
    EXPECT_EQ((GetWindowLong(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, c.clientEdge);
    EXPECT_EQ((GetWindowLong(box->Handle(), GWL_STYLE) & WS_BORDER) != 0, c.border);
    const int frame = c.clientEdge ? 2 : 1;
    EXPECT_EQ(box->ClientWidth(), 200 - 2 * frame);
    NewStyleControls = saved;
}
INSTANTIATE_TEST_SUITE_P(Cases, ScrollBoxBorder,
                         ::testing::Values(BorderCase{true, true, true, false}, BorderCase{true, false, false, true},
                                           BorderCase{false, true, false, true}));

COLORREF WindowPixelOf(HeadlessApp& App, TWinControl* Control, int X, int Y) {
    App.Pixel(Control->Handle(), 0, 0);  // what waits is painted first
    HDC dc = GetWindowDC(Control->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Control->Handle(), dc);
    return c;
}

TEST_F(ScrollBox, CustomBevelIsPaintedAroundTheClientArea) {
    auto bevelled = [&](int Left, int Top) {
        auto* box = Place<TZEVCustomScrollBox>(form, Left, Top, 200, 100);
        box->SetColor(static_cast<TColor>(0xE0F0F0));
        box->Bevel()->SetMode(bmCustom);
        box->Bevel()->SetStyleOuter(bvRaised);
        box->Bevel()->SetWidthOuter(2);
        Place<BoxChild>(box, 0, 0, 50, 30)->SetColor(clAqua);
        return box;
    };
    auto* box = bevelled(20, 20);
    auto* scrolled = bevelled(240, 20);  // for the picture: scroll bars inside the bevel
    Place<BoxChild>(scrolled, 300, 150, 50, 30)->SetColor(clAqua);
    app.RunUntilIdle();
    ASSERT_EQ(box->Bevel()->Extent(), 2);
    EXPECT_FALSE(GetWindowLong(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLong(box->Handle(), GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(box->ClientWidth(), 196);
    EXPECT_EQ(box->ClientHeight(), 96);
    TPoint origin{0, 0};
    ClientToScreen(box->Handle(), &origin);
    TRect window;
    GetWindowRect(box->Handle(), &window);
    EXPECT_EQ(origin.X - window.Left, 2);
    EXPECT_EQ(origin.Y - window.Top, 2);

    // The raised bevel: light at the top and left, shadow at the right and bottom.
    EXPECT_EQ(WindowPixelOf(app, box, 0, 50), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(WindowPixelOf(app, box, 100, 1), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(WindowPixelOf(app, box, 199, 50), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(WindowPixelOf(app, box, 100, 98), RGB(0x80, 0x80, 0x80));
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("scroll-box-custom-bevel.png")));
}

TEST_F(ScrollBox, BorderStyleIsAlwaysNone) {
    auto* box = Place<TZEVCustomScrollBox>(form, 10, 10, 200, 100);
    box->SetBorderStyle(bsSingle);
    EXPECT_EQ(box->BorderStyle(), bsNone);
    static_cast<TScrollBox*>(box)->SetBorderStyle(bsSingle);  // the platform's own setter
    EXPECT_EQ(box->BorderStyle(), bsNone);
    app.RunUntilIdle();
    EXPECT_EQ(box->ClientWidth(), 196);  // still the one client edge of the Windows mode
}

// ---- windows only for children in view ----

TEST_F(ScrollBox, SaveResourcesKeepsWindowsOnlyForChildrenInView) {
    auto* box = Place<TZEVCustomScrollBox>(form, 10, 10, 200, 120);
    BoxChild* panels[3];
    for (int i = 0; i < 3; ++i) panels[i] = Place<BoxChild>(box, 10 + 250 * i, 10, 100, 40);
    app.RunUntilIdle();
    for (BoxChild* p : panels) ASSERT_TRUE(p->HandleAllocated());

    box->SetSaveResources(true);
    app.RunUntilIdle();
    EXPECT_TRUE(panels[0]->HandleAllocated());
    EXPECT_FALSE(panels[1]->HandleAllocated());
    EXPECT_FALSE(panels[2]->HandleAllocated());

    // Scrolled so that the second is in view and the first is not.
    TControlScrollBar* bar = box->HorzScrollBar();
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = 200;
    SetScrollInfo(box->Handle(), SB_HORZ, &si, FALSE);
    Scroll(box, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200));
    ASSERT_EQ(bar->Position(), 200);
    EXPECT_FALSE(panels[0]->HandleAllocated());
    EXPECT_TRUE(panels[1]->HandleAllocated());
    EXPECT_FALSE(panels[2]->HandleAllocated());
    EXPECT_EQ(bar->Position(), 200);  // the scroll position stays
    EXPECT_EQ(panels[1]->Left(), 60);
    EXPECT_TRUE(IsWindowVisible(panels[1]->Handle()));

    Scroll(box, WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(panels[0]->HandleAllocated());
    EXPECT_FALSE(panels[1]->HandleAllocated());
    EXPECT_FALSE(panels[2]->HandleAllocated());
}

TEST_F(ScrollBox, WithAThemeTheFrameIsOnePixelOfTheEditPart) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    auto* box = Place<TZEVCustomScrollBox>(form, 10, 10, 200, 100);
    app.RunUntilIdle();
    ASSERT_TRUE(box->UseXP());
    EXPECT_EQ(box->ClientWidth(), 198);  // the two-pixel client edge less one pixel on each side
    EXPECT_EQ(box->ClientHeight(), 98);
    auto frameState = [&] {
        log.clear();
        SendMessage(box->Handle(), WM_NCPAINT, 1, 0);
        int state = -1;
        for (const TThemeDraw& d : log)
            if (d.ClassList == "Edit" && d.Part == 1) state = d.State;
        return state;
    };
    EXPECT_EQ(frameState(), 1);
    EXPECT_EQ(WindowPixelOf(app, box, 0, 50), RGB(0xD4, 0xD0, 0xC8));  // the recording theme's fill
    box->SetEnabled(false);
    EXPECT_EQ(frameState(), 4);
    RemoveRecordingTheme();
}

TEST_F(ScrollBox, ATransparentListInATransparentBoxShowsThePictureAtItsPlace) {
    auto* picture = Place<PictureUnderChildren>(form, 0, 0, 500, 300);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) picture->Picture.Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(x, y, 90)));
    auto* box = Place<TZEVCustomScrollBox>(picture, 10, 10, 180, 80);
    box->SetTransparent(true);
    auto* list = Place<TZEVExtListBox>(box, 5, 5, 120, 60);
    list->SetTransparent(true);
    app.RunUntilIdle();
    ASSERT_TRUE(list->BackBitmapCheck());
    // The box's client edge and the list's own, two pixels each, lie in between.
    for (TPoint p : {TPoint{0, 0}, TPoint{30, 20}, TPoint{100, 50}}) {
        const int x = 10 + 2 + 5 + 2 + p.X, y = 10 + 2 + 5 + 2 + p.Y;
        EXPECT_EQ(Rgb(list, p.X, p.Y), static_cast<std::uint32_t>(x << 16 | y << 8 | 90)) << p.X << "," << p.Y;
    }
    // And the box shows it around the list.
    EXPECT_EQ(Rgb(box, 150, 70), static_cast<std::uint32_t>((10 + 2 + 150) << 16 | (10 + 2 + 70) << 8 | 90));
}

}  // namespace
