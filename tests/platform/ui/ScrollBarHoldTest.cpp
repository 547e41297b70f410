// A window scroll bar's arrow or track held down: the step at once, the repeats on the
// clock while the pointer stays where it pressed, the end on the release, and a hold cut
// short by a cancelled mode, capture taken away or the window going.
#include <algorithm>
#include <vector>

#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/ScrollBarPoints.h"

using namespace probes;

namespace {
using TCodes = std::vector<int>;

// A box 100 wide with a vertical bar over 0..99 that shows ten at a time. It moves its
// bar as a scrolled window does (a line by one, a page by PageStep) and writes each
// scroll code it gets into a log kept outside it.
class TScrolledBox : public TBox {
public:
    TScrolledBox(TForm* form, TCodes* log) : TBox(form, form, "Box", Bounds(10, 10, 117, 150)), FLog(log) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = 99;
        si.nPage = 10;
        SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
    }
    int PageStep = 10;
    int MouseUps = 0;

protected:
    void CreateParams(TCreateParams& p) override {
        TBox::CreateParams(p);
        p.Style |= WS_VSCROLL;
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        ++MouseUps;
        TBox::MouseUp(Button, Shift, X, Y);
    }
    void WndProc(TMessage& m) override {
        if (m.Msg != WM_VSCROLL) {
            TBox::WndProc(m);
            return;
        }
        const int code = LOWORD(m.WParam);
        FLog->push_back(code);
        int step = 0;
        switch (code) {
        case SB_LINEUP: step = -1; break;
        case SB_LINEDOWN: step = 1; break;
        case SB_PAGEUP: step = -PageStep; break;
        case SB_PAGEDOWN: step = PageStep; break;
        default: break;
        }
        SetScrollPos(Handle(), SB_VERT, GetScrollPos(Handle(), SB_VERT) + step, TRUE);
    }

private:
    TCodes* FLog;
};

int SentTimes(const TCodes& codes, int code) { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
}  // namespace

TEST(ScrollBarHold, AHeldArrowStepsAtOnceThenAtItsPaceWhileThePointerIsOnIt) {
    HeadlessApp app;
    TCodes codes;
    auto* box = new TScrolledBox(ShownForm(app), &codes);
    const HWND h = box->Handle();
    const TPoint arrow = ScrollArrowPoint(h, SB_VERT, false);

    app.MouseDown(h, arrow);
    EXPECT_EQ(codes, TCodes{SB_LINEDOWN});
    EXPECT_EQ(GetCapture(), h);
    app.Advance(ScrollRepeatDelay - 1);
    EXPECT_EQ(codes.size(), 1u);
    app.Advance(1);
    EXPECT_EQ(codes.size(), 2u);
    app.Advance(5 * ScrollRepeatInterval);
    EXPECT_EQ(codes, TCodes(7, SB_LINEDOWN));

    // Off the arrow (on the track, then off the window) the steps stop; back on it
    // they go on at the same pace.
    app.MouseMove(h, ScrollBarPoint(h, SB_VERT, 100));
    app.Advance(3 * ScrollRepeatInterval);
    app.MouseMove(h, {50, 200});
    app.Advance(3 * ScrollRepeatInterval);
    EXPECT_EQ(codes.size(), 7u);
    app.MouseMove(h, {arrow.X - 4, arrow.Y + 3});
    app.Advance(ScrollRepeatInterval);
    EXPECT_EQ(codes, TCodes(8, SB_LINEDOWN));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 8);

    // The release, wherever it comes, ends the hold with one SB_ENDSCROLL and is the
    // bar's, not the box's.
    app.MouseUp(h, {50, 200});
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_EQ(SentTimes(codes, SB_ENDSCROLL), 1);
    EXPECT_EQ(box->MouseUps, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TimersOf(h), 0);
    app.Advance(10 * ScrollRepeatInterval);
    EXPECT_EQ(codes.size(), 9u);

    // The up arrow repeats the same way.
    codes.clear();
    app.MouseDown(h, ScrollArrowPoint(h, SB_VERT, true));
    app.Advance(ScrollRepeatDelay + 2 * ScrollRepeatInterval);
    app.MouseUp(h, ScrollArrowPoint(h, SB_VERT, true));
    EXPECT_EQ(codes, (TCodes{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 4);
}

// A held press in the track pages until the thumb reaches the pointer and never pages
// back past it. The bar is 150 high: a track of 116 pixels between the 17-pixel arrows
// and a thumb of 11, which travels 105 pixels over the positions 0 to 90.
TEST(ScrollBarHold, AHeldTrackPagesUntilTheThumbReachesThePointer) {
    struct TCase {
        int Start, Along, PageStep;
        int Code, Pages, End;
    };
    const TCase cases[] = {
        {0, 117, 10, SB_PAGEDOWN, 8, 80},  // the thumb at 80 runs from 110 to 121
        {90, 40, 10, SB_PAGEUP, 7, 20},    // the thumb at 20 starts at 40
        {0, 60, 60, SB_PAGEDOWN, 1, 60},   // one page took the thumb past the pointer
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Along);
        HeadlessApp app;
        TCodes codes;
        auto* box = new TScrolledBox(ShownForm(app), &codes);
        const HWND h = box->Handle();
        box->PageStep = c.PageStep;
        SetScrollPos(h, SB_VERT, c.Start, TRUE);

        app.MouseDown(h, ScrollBarPoint(h, SB_VERT, c.Along));
        app.Advance(ScrollRepeatDelay + 20 * ScrollRepeatInterval);
        EXPECT_EQ(GetScrollPos(h, SB_VERT), c.End);
        EXPECT_EQ(codes, TCodes(c.Pages, c.Code));
        app.MouseUp(h, ScrollBarPoint(h, SB_VERT, c.Along));
        EXPECT_EQ(codes.back(), SB_ENDSCROLL);
        EXPECT_EQ(SentTimes(codes, SB_ENDSCROLL), 1);
    }

    // Moved on past the thumb, the pointer draws the paging after it again.
    HeadlessApp app;
    TCodes codes;
    auto* box = new TScrolledBox(ShownForm(app), &codes);
    const HWND h = box->Handle();
    app.MouseDown(h, ScrollBarPoint(h, SB_VERT, 117));
    app.Advance(ScrollRepeatDelay + 20 * ScrollRepeatInterval);
    ASSERT_EQ(GetScrollPos(h, SB_VERT), 80);
    app.MouseMove(h, ScrollBarPoint(h, SB_VERT, 130));
    app.Advance(ScrollRepeatInterval);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 90);
    app.MouseUp(h, ScrollBarPoint(h, SB_VERT, 130));
    EXPECT_EQ(codes, TCodes({SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN,
                             SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
}

// A hold the window loses (a cancelled mode, capture taken by another window, the window
// destroyed) ends at once: no timer is left and nothing more is sent, not even for the
// release. A drag of the thumb ends the same way.
TEST(ScrollBarHold, AHoldTheWindowLosesEndsWithNothingMoreSent) {
    enum TLoss { CancelMode, CaptureTaken, Destroyed };
    for (bool thumb : {false, true}) {
        for (TLoss loss : {CancelMode, CaptureTaken, Destroyed}) {
            SCOPED_TRACE(testing::Message() << (thumb ? "thumb " : "arrow ") << loss);
            HeadlessApp app;
            TCodes codes;
            TForm* form = ShownForm(app);
            auto* box = new TScrolledBox(form, &codes);
            const HWND h = box->Handle();
            if (thumb) {
                app.MouseDown(h, ScrollBarPoint(h, SB_VERT, 20));
                app.MouseMove(h, ScrollBarPoint(h, SB_VERT, 60));
                ASSERT_EQ(codes.back(), SB_THUMBTRACK);
            } else {
                app.MouseDown(h, ScrollArrowPoint(h, SB_VERT, false));
                app.Advance(ScrollRepeatDelay);
                ASSERT_EQ(codes, TCodes(2, SB_LINEDOWN));
            }
            ASSERT_TRUE(IsTrackingScrollBar(h));
            const size_t sent = codes.size();

            if (loss == CancelMode) SendMessage(h, WM_CANCELMODE, 0, 0);
            if (loss == CaptureTaken) SetCapture(form->Handle());
            if (loss == Destroyed) delete box;
            EXPECT_FALSE(IsTrackingScrollBar(h));
            EXPECT_EQ(TimersOf(h), 0);
            EXPECT_NE(GetCapture(), h);
            app.Advance(ScrollRepeatDelay + 5 * ScrollRepeatInterval);
            if (loss == CaptureTaken) ReleaseCapture();
            if (loss != Destroyed) {
                // Moves over the box no longer drag the thumb.
                app.MouseMove(h, {50, 100});
                app.MouseUp(h, {50, 100});
            }
            EXPECT_EQ(codes.size(), sent);
        }
    }
}
