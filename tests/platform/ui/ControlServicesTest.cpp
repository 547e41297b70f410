// The services controls lean on: window scroll bars with thumb tracking, the caret,
// cursors, and hints.
#include "platform/win/Caret.h"
#include "platform/win/Cursors.h"
#include "platform/ui/Hints.h"
#include "platform/win/Input.h"
#include "platform/ui/Screen.h"
#include "platform/win/ScrollBars.h"
#include "tests/platform/ui/ControlProbes.h"

using namespace probes;

namespace {
// A box with a vertical scroll bar that logs the scroll codes it gets.
class TScrolled : public TBox {
public:
    using TBox::TBox;
    std::vector<std::pair<int, int>> Codes;  // code, position

protected:
    // The style has to be in the parameters before the window is created. The inherited method
    // fills them first, and the bar's style is added to what it set.
    void CreateParams(TCreateParams& p) override {
        TBox::CreateParams(p);
        p.Style |= WS_VSCROLL;
    }
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_VSCROLL) {
            // The low word is the scroll code and the high word the position, which has a meaning
            // for the thumb codes only. Returning without moving the bar leaves its position at 0
            // for the next action.
            Codes.emplace_back(LOWORD(m.WParam), static_cast<SHORT>(HIWORD(m.WParam)));
            return;
        }
        TBox::WndProc(m);
    }
};
}  // namespace

TEST(ControlServices, ScrollBarSendsTheCodeOfEachPartAndTracksTheThumb) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* box = new TScrolled(form, form, "Box", Bounds(10, 10, 117, 150));
    HWND h = box->Handle();
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &si, TRUE), 0);
    // The call returns the position before the change, hence 0, and limits the 500 it was given.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 500, TRUE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 90);  // at most Max - Page + 1
    // Back to the top, so that the thumb is out of the way of the click on the track below it.
    SetScrollPos(h, SB_VERT, 0, TRUE);

    // The bar lies right of the client area (100 wide), 17 wide and 150 high.
    auto clickAt = [&](int y) {
        // The x of 108 is past the client area and near the middle of the bar. The point goes
        // through screen coordinates because the click is given in those of the form.
        TPoint s{100 + 8, y};
        ClientToScreen(h, &s);
        TPoint form0{0, 0};
        ClientToScreen(form->Handle(), &form0);
        app.Click(form->Handle(), {s.X - form0.X, s.Y - form0.Y});
    };
    clickAt(5);    // up arrow
    clickAt(145);  // down arrow
    clickAt(110);  // the track below the thumb
    // Each click sends its own code followed by SB_ENDSCROLL.
    EXPECT_EQ(box->Codes, (std::vector<std::pair<int, int>>{
                              {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
                              {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));

    // Dragging the thumb from the top of the track to the bottom.
    box->Codes.clear();
    // The start is 3 pixels below the 17-pixel arrow, where the thumb lies at position 0. The end
    // is 20 pixels beyond the bar, so the thumb runs against its lower limit.
    TPoint a{108, 17 + 3}, b{108, 150 + 20};
    TPoint form0{0, 0};
    ClientToScreen(form->Handle(), &form0);
    TPoint boxOrigin{0, 0};
    ClientToScreen(h, &boxOrigin);
    auto inForm = [&](TPoint p) { return TPoint{p.X + boxOrigin.X - form0.X, p.Y + boxOrigin.Y - form0.Y}; };
    app.Drag(form->Handle(), inForm(a), inForm(b), 2);
    // The check of the last entry but one below needs a list at least that long.
    ASSERT_GE(box->Codes.size(), 3u);
    EXPECT_EQ(box->Codes.front().first, SB_THUMBTRACK);
    // The release reports the final position, 99 - 10 + 1 = 90, before the closing code.
    EXPECT_EQ(box->Codes[box->Codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, 90}));
    EXPECT_EQ(box->Codes.back().first, SB_ENDSCROLL);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ControlServices, CaretShowsCountedAndBlinksOnTheClock) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* box = new TBox(form, form, "Box", Bounds(10, 10, 100, 50), clWhite);
    app.RunUntilIdle();
    HWND h = box->Handle();
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 14));
    SetCaretPos(5, 5);
    // A new caret starts hidden and needs ShowCaret.
    EXPECT_FALSE(GetCaretInfo().Shown);
    ShowCaret(h);
    EXPECT_TRUE(GetCaretInfo().Drawn);
    EXPECT_EQ(app.Pixel(h, 5, 5), 0xFF000000u);  // white inverted
    // Hiding is counted: two calls need two of ShowCaret before the caret is seen again.
    HideCaret(h);
    HideCaret(h);
    ShowCaret(h);
    EXPECT_FALSE(GetCaretInfo().Shown);  // one hide is still unmatched
    ShowCaret(h);
    EXPECT_TRUE(GetCaretInfo().Drawn);
    // One blink time on the application's clock switches the caret off and a second one on again,
    // with no real waiting.
    app.Advance(GetCaretBlinkTime());
    EXPECT_FALSE(GetCaretInfo().Drawn);
    EXPECT_EQ(app.Pixel(h, 5, 5), 0xFFFFFFFFu);
    app.Advance(GetCaretBlinkTime());
    EXPECT_TRUE(GetCaretInfo().Drawn);
    // Painting the window keeps the caret as it was.
    box->Repaint();
    EXPECT_EQ(app.Pixel(h, 5, 5), 0xFF000000u);
    // Destroying a drawn caret must also restore the pixels it had inverted.
    DestroyCaret();
    EXPECT_EQ(app.Pixel(h, 5, 5), 0xFFFFFFFFu);
}

TEST(ControlServices, CursorComesFromTheScreenOrTheControlUnderTheMouse) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* box = new TBox(form, form, "Box", Bounds(10, 10, 100, 50));
    auto* spot = new TSpot(form, box, "Spot", Bounds(60, 10, 30, 30));
    box->SetCursor(crIBeam);
    spot->SetCursor(crHandPoint);
    app.MouseMove(box->Handle(), {5, 5});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM)));
    // This point is on the spot, which has no window: the cursor has to come from the child under
    // the mouse rather than from the box that gets the message.
    app.MouseMove(box->Handle(), {65, 15});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND)));
    app.MouseMove(form->Handle(), {250, 150});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
    // The screen's cursor shows at once, without a mouse move, and overrides those of the controls
    // until it is set back to crDefault.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
    app.MouseMove(box->Handle(), {5, 5});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
    Screen->SetCursor(crDefault);
    // The mouse is still over the box, so its own cursor returns without a move.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM)));

    TRect clip{100, 100, 200, 150};
    ClipCursor(&clip);
    SetCursorPos(500, 20);
    TPoint p;
    GetCursorPos(&p);
    // The right edge of the clip is exclusive, so x = 500 becomes 199; y = 20 is raised to the top
    // edge, 100.
    EXPECT_EQ(p, (TPoint{199, 100}));
    // The clip belongs to the whole screen and would otherwise hold the mouse in later tests.
    ClipCursor(nullptr);
}

TEST(ControlServices, HintShowsAfterThePauseAndAControlMayRefuseIt) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    struct TRefusing : TBox {
        using TBox::TBox;
        bool Refuse = false;
        void WndProc(TMessage& m) override {
            if (m.Msg == CM_HINTSHOW) {
                auto* info = reinterpret_cast<THintInfo*>(m.LParam);
                // The added mark shows in the caption that the window takes its text from the
                // control's answer.
                info->HintStr += "!";
                // A result other than 0 refuses the hint.
                m.Result = Refuse ? 1 : 0;
                return;
            }
            TBox::WndProc(m);
        }
    };
    auto* box = new TRefusing(form, form, "Box", Bounds(10, 10, 100, 50));
    // The part before the bar is the short text for the hint window; the part after it is the long
    // one, which the application holds as soon as the mouse arrives.
    box->SetHint("Адрес|Сетевой адрес прибора");
    box->SetShowHint(true);
    app.MouseMove(box->Handle(), {5, 5});
    EXPECT_EQ(app.App().Hint(), "Сетевой адрес прибора");
    // Stops 10 short of the pause; the 20 added below go past it.
    app.Advance(HintTimes().Pause - 10);
    EXPECT_EQ(ShownHintWindow(), nullptr);
    app.Advance(20);
    ASSERT_NE(ShownHintWindow(), nullptr);
    EXPECT_EQ(ShownHintWindow()->Caption(), "Адрес!");
    // The hint goes away by itself after this time, though the mouse has not moved.
    app.Advance(HintTimes().HidePause);
    EXPECT_EQ(ShownHintWindow(), nullptr);

    // The mouse leaves the box first, so that coming back starts a new wait for the hint.
    app.MouseMove(form->Handle(), {250, 150});
    box->Refuse = true;
    app.MouseMove(box->Handle(), {6, 6});
    app.Advance(HintTimes().Pause + 10);
    EXPECT_EQ(ShownHintWindow(), nullptr);
}
