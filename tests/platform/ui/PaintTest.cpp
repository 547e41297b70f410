// Painting: what an invalidation repaints, hidden controls, windowless controls over
// their parent's background, transparency, and a snapshot of a form for a person.
#include <filesystem>

#include "platform/ui/Application.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"

using namespace probes;

namespace {
// 0xAARRGGBB of a colour as the surfaces hold it.
std::uint32_t Pixel(TColor c) { return ColorRefToPixel(ColorToRGB(c)); }

struct PaintFixture {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    TBox* panel = new TBox(form, form, "Panel", Bounds(10, 10, 200, 150), clGreen);
    TBox* other = new TBox(form, form, "Other", Bounds(220, 10, 60, 60), clYellow);
    TSpot* a = new TSpot(form, panel, "A", Bounds(10, 10, 40, 30), clBlue);
    TSpot* b = new TSpot(form, panel, "B", Bounds(100, 10, 40, 30), clRed);
    PaintFixture() { app.RunUntilIdle(); }
    void ResetCounts() {
        panel->Paints = other->Paints = a->Paints = b->Paints = 0;
    }
};
}  // namespace

TEST(Paint, InvalidatingOneControlRepaintsThatControlOnly) {
    PaintFixture f;
    EXPECT_GT(f.a->Paints, 0);
    f.ResetCounts();
    f.a->Invalidate();
    f.app.RunUntilIdle();
    EXPECT_EQ(f.a->Paints, 1);
    EXPECT_EQ(f.b->Paints, 0);
    EXPECT_EQ(f.other->Paints, 0);

    f.ResetCounts();
    f.other->Invalidate();
    f.app.RunUntilIdle();
    EXPECT_EQ(f.other->Paints, 1);
    EXPECT_EQ(f.panel->Paints + f.a->Paints + f.b->Paints, 0);
}

TEST(Paint, HiddenControlIsNotPaintedAndItsParentShowsThrough) {
    PaintFixture f;
    HWND w = f.panel->Handle();
    EXPECT_EQ(f.app.Pixel(w, 20, 20), Pixel(clBlue));
    f.a->SetVisible(false);
    f.ResetCounts();
    f.panel->Invalidate();
    f.app.RunUntilIdle();
    EXPECT_EQ(f.a->Paints, 0);
    EXPECT_EQ(f.b->Paints, 1);
    EXPECT_EQ(f.app.Pixel(w, 20, 20), Pixel(clGreen));
}

TEST(Paint, WindowlessControlIsPaintedAfterItsParentsBackground) {
    TLog log;
    PaintFixture f;
    f.b->PaintLog = &log;
    f.panel->Fill = clNavy;  // the panel's own painting covers its client area
    f.panel->Invalidate();
    f.app.RunUntilIdle();
    log.clear();
    auto inner = f.panel->WindowProc;
    f.panel->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_PAINT) log.push_back("Panel.WM_PAINT");
        inner(m);
    };
    f.b->Invalidate();
    f.app.RunUntilIdle();
    EXPECT_EQ(log, (TLog{"Panel.WM_PAINT", "B.Paint"}));
    HWND w = f.panel->Handle();
    EXPECT_EQ(f.app.Pixel(w, 110, 20), Pixel(clRed));   // the control over the panel
    EXPECT_EQ(f.app.Pixel(w, 160, 20), Pixel(clNavy));  // the panel beside it
}

TEST(Paint, MovingAControlRepaintsWhereItWas) {
    PaintFixture f;
    HWND w = f.panel->Handle();
    f.a->SetLeft(60);
    f.app.RunUntilIdle();
    EXPECT_EQ(f.app.Pixel(w, 15, 20), Pixel(clGreen));
    EXPECT_EQ(f.app.Pixel(w, 65, 20), Pixel(clBlue));
}

TEST(Paint, ColourAndFontFollowTheParentUntilSetOwn) {
    PaintFixture f;
    auto* inner = new TBox(f.form, f.panel, "Inner", Bounds(10, 60, 50, 50));
    inner->SetParentColor(true);
    EXPECT_EQ(inner->Color(), clGreen);
    f.panel->SetColor(clMaroon);
    EXPECT_EQ(inner->Color(), clMaroon);
    inner->SetColor(clWhite);
    f.panel->SetColor(clAqua);
    EXPECT_EQ(inner->Color(), clWhite);
    EXPECT_FALSE(inner->ParentColor());

    f.form->Font()->SetName("Arial");
    f.panel->SetParentFont(true);
    EXPECT_EQ(f.a->Font()->Name(), "Arial");
    f.a->Font()->SetSize(14);
    f.form->Font()->SetName("Tahoma");
    EXPECT_EQ(f.b->Font()->Name(), "Tahoma");
    EXPECT_EQ(f.a->Font()->Name(), "Arial");
}

TEST(Paint, SnapshotOfNestedPanelsAndWindowlessControls) {
    HeadlessApp app;
    TForm* form = ShownForm(app, 320, 220);
    auto* top = new TBox(form, form, "Top", Bounds(0, 0, 10, 40), clNavy);
    top->SetAlign(alTop);
    auto* left = new TBox(form, form, "Left", Bounds(0, 0, 90, 10), clTeal);
    left->SetAlign(alLeft);
    auto* client = new TBox(form, form, "Client", Bounds(0, 0, 10, 10), clSilver);
    client->SetAlign(alClient);
    auto* inner = new TBox(form, client, "Inner", Bounds(20, 20, 150, 100), clWhite);
    new TSpot(form, inner, "Dot1", Bounds(10, 10, 30, 30), clRed);
    new TSpot(form, inner, "Dot2", Bounds(30, 30, 30, 30), clLime);  // over Dot1
    new TSpot(form, client, "Dot3", Bounds(180, 120, 40, 40), clFuchsia);
    new TSpot(form, top, "Dot4", Bounds(5, 5, 30, 30), clYellow);
    app.RunUntilIdle();
    HWND w = inner->Handle();
    EXPECT_EQ(app.Pixel(w, 15, 15), Pixel(clRed));
    EXPECT_EQ(app.Pixel(w, 35, 35), Pixel(clLime));
    EXPECT_EQ(app.Pixel(w, 100, 80), Pixel(clWhite));
    auto file = SnapshotPath("control-framework-snapshot.png");
    EXPECT_TRUE(app.SaveToPNG(form, file));
}

namespace {
// A control that paints one square where it is told and leaves the rest of its client
// area alone, opaque or erasing as asked.
class TSquare : public TCustomControl {
public:
    TSquare(TWinControl* parent, bool opaque, bool ownErase) : TCustomControl(parent), FOwnErase(ownErase) {
        SetBoundsRect(Bounds(10, 10, 60, 40));
        SetColor(clYellow);
        if (opaque) FControlStyle.include(csOpaque);
        SetParent(parent);
    }
    TPoint At{5, 5};

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Bounds(At.X, At.Y, 10, 10));
    }
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_ERASEBKGND && FOwnErase) {  // handled, nothing drawn
            Message.Result = 1;
            return;
        }
        TCustomControl::WndProc(Message);
    }

private:
    bool FOwnErase;
};

struct BackBufferCase {
    const char* name;
    bool opaque, ownErase;
    TColor untouched;  // what the pixels the paint leaves show
};
class BackBuffer : public ::testing::TestWithParam<BackBufferCase> {};
}  // namespace

// The back buffer is kept from paint to paint: what one paint drew must not show
// through where the next one draws nothing.
TEST_P(BackBuffer, APaintStartsFromAFreshBackground) {
    const BackBufferCase& c = GetParam();
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* square = new TSquare(form, c.opaque, c.ownErase);
    app.RunUntilIdle();
    EXPECT_EQ(app.Pixel(square->Handle(), 8, 8), Pixel(clRed)) << c.name;
    square->At = {40, 20};
    square->Invalidate();
    app.RunUntilIdle();
    EXPECT_EQ(app.Pixel(square->Handle(), 8, 8), Pixel(c.untouched)) << c.name;
    EXPECT_EQ(app.Pixel(square->Handle(), 45, 25), Pixel(clRed)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, BackBuffer,
                         ::testing::Values(BackBufferCase{"erased by the window", false, false, clYellow},
                                           BackBufferCase{"opaque", true, false, clWhite},
                                           BackBufferCase{"erase handled without drawing", false, true, clWhite}));

namespace {
// A top-level window that paints one red square where it is told (or nothing at all)
// and nothing else, with no erase under it.
class TSquareForm : public TForm {
public:
    explicit TSquareForm(TComponent* AOwner) : TForm(AOwner) { FControlStyle.include(csOpaque); }
    TPoint At{5, 5};
    bool Blank = false;

protected:
    void PaintWindow(HDC DC) override {
        if (Blank) return;
        HBRUSH red = CreateSolidBrush(ColorToRGB(clRed));
        TRect r = Bounds(At.X, At.Y, 10, 10);
        FillRect(DC, &r, red);
        DeleteObject(red);
    }
};
}  // namespace

// A window painted whole takes its back buffer's pixels in one piece, and the buffer the
// window's old ones: the next paint must still start from white, not from those.
TEST(Paint, AWholeWindowRepaintStartsFromAFreshBackgroundToo) {
    HeadlessApp app;
    auto* form = app.CreateForm<TSquareForm>();
    form->SetBounds(100, 100, 400, 300);
    form->Show();
    app.RunUntilIdle();
    for (int i = 0; i < 3; ++i) {
        form->At = i % 2 == 0 ? TPoint{50, 40} : TPoint{5, 5};
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const TPoint other = i % 2 == 0 ? TPoint{8, 8} : TPoint{55, 45};
        EXPECT_EQ(app.Pixel(form->Handle(), form->At.X + 3, form->At.Y + 3), Pixel(clRed)) << "paint " << i;
        EXPECT_EQ(app.Pixel(form->Handle(), other.X, other.Y), Pixel(clWhite)) << "paint " << i;
    }
    form->Blank = true;
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(app.Pixel(form->Handle(), 8, 8), Pixel(clWhite));
    EXPECT_EQ(app.Pixel(form->Handle(), 55, 45), Pixel(clWhite));
}

// A panel switched off shows its children greyed: they are told and repaint. On a hidden
// form there is nothing to repaint, so switching the panel off and on again (as a busy
// window does around each exchange) tells its children nothing; the states it leaves are
// the ones the form shows with.
TEST(Paint, APanelSwitchedOffTellsItsChildrenOnlyWhileItShows) {
    PaintFixture f;
    TBox* inner = new TBox(f.form, f.panel, "Inner", Bounds(10, 60, 60, 40), clAqua);
    int told = 0;
    auto innerProc = inner->WindowProc;
    inner->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_ENABLEDCHANGED) ++told;
        innerProc(m);
    };
    f.app.RunUntilIdle();

    f.ResetCounts();
    inner->Paints = 0;
    f.panel->SetEnabled(false);
    f.app.RunUntilIdle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(inner->Paints, 1);
    EXPECT_EQ(f.a->Paints, 1);
    f.panel->SetEnabled(true);
    f.app.RunUntilIdle();
    EXPECT_EQ(told, 2);

    f.form->Hide();
    f.app.RunUntilIdle();
    f.ResetCounts();
    inner->Paints = 0;
    told = 0;
    for (bool on : {false, true, false}) f.panel->SetEnabled(on);
    f.app.RunUntilIdle();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(inner->Paints + f.panel->Paints + f.a->Paints + f.b->Paints, 0);
    EXPECT_FALSE(f.panel->Enabled());
    EXPECT_FALSE(IsWindowEnabled(f.panel->Handle()));
    EXPECT_TRUE(inner->Enabled());

    f.form->Show();
    f.app.RunUntilIdle();
    EXPECT_GT(inner->Paints, 0);
    EXPECT_GT(f.a->Paints, 0);
    EXPECT_EQ(f.app.Pixel(f.panel->Handle(), 20, 70), Pixel(clAqua));
    EXPECT_FALSE(IsWindowEnabled(f.panel->Handle()));
}

// A long job keeps its windows painted with paint passes: they paint what waits (only the
// window asked for, when one is), and leave input and other messages to the loop.
TEST(Paint, APaintPassPaintsWhatWaitsAndLeavesTheRestToTheLoop) {
    PaintFixture f;
    f.other->Fill = clFuchsia;
    f.panel->Fill = clNavy;
    f.ResetCounts();
    f.other->Invalidate();
    f.panel->Invalidate();
    constexpr UINT Mark = WM_USER + 7;
    PostMessage(f.form->Handle(), Mark, 0, 0);
    PostMessage(f.form->Handle(), WM_KEYDOWN, VK_SPACE, 0);  // a key the user pressed meanwhile

    Application->ProcessPaintMessages(f.other->Handle());
    EXPECT_EQ(f.other->Paints, 1);
    EXPECT_EQ(f.panel->Paints, 0) << "only the window asked for";
    EXPECT_EQ(f.app.Pixel(f.other->Handle(), 5, 5), Pixel(clFuchsia));

    Application->ProcessPaintMessages();
    EXPECT_EQ(f.other->Paints, 1);
    EXPECT_EQ(f.panel->Paints, 1);
    EXPECT_EQ(f.app.Pixel(f.panel->Handle(), 150, 100), Pixel(clNavy));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, Mark, Mark, PM_NOREMOVE)) << "posted messages wait";
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) << "input waits";
}
