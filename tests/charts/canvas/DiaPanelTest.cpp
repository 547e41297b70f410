// The chart panel: its defaults, the chart rectangle of the drawing cycle, the view
// switch and the listeners, the bevels drawn on the screen and the buffered repaint.
#include <gtest/gtest.h>

#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "platform/gfx/Regions.h"
#include "platform/win/Clipboard.h"
#include "tests/support/HeadlessApp.h"

// These are read straight after construction, with no parent or window. Expected rectangles and
// pixels further down are worked out from them, above all the 400 x 250 size and the margins of 3
// and 4 percent.
TEST(DiaPanel, StartsWithTheDefaultsOfAChartPanel) {
    TTestPanel panel(nullptr);
    EXPECT_EQ(panel.Width(), 400);
    EXPECT_EQ(panel.Height(), 250);
    EXPECT_EQ(panel.MarginLeft(), 3);
    EXPECT_EQ(panel.MarginTop(), 4);
    EXPECT_EQ(panel.MarginRight(), 3);
    EXPECT_EQ(panel.MarginBottom(), 4);
    EXPECT_EQ(panel.MarginUnits(), muPercent);
    EXPECT_EQ(panel.GetPrintMargins(), (TRect{15, 15, 15, 15}));
    EXPECT_TRUE(panel.PrintProportional());
    EXPECT_TRUE(panel.View3D());
    EXPECT_EQ(panel.Color(), static_cast<TColor>(0x8000000F));
    EXPECT_EQ(panel.BevelOuter(), bvRaised);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_FALSE(panel.Border()->Visible());
    EXPECT_EQ(panel.Border()->EndStyle(), esFlat);
    EXPECT_EQ(panel.GetBorderStyle(), bsNone);
    EXPECT_FALSE(panel.ControlStyle().contains(csSetCaption)) << "the panel never shows its name";
    EXPECT_TRUE(panel.BufferedDisplay());
    EXPECT_TRUE(panel.AllowRepaint);
}

namespace {

// One set-up of a panel and the chart rectangle it must give. The set-up runs before the drawing,
// on a panel whose shadow size is already 0. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits or underscores.
struct ChartRectCase {
    const char* name;
    std::function<void(TTestPanel&)> setup;
    TRect expected;
};

class DiaPanelChartRect : public ::testing::TestWithParam<ChartRectCase> {};

// The inner bevel is off by default, so without the outer one the default margins alone count: 400
// * 3% = 12 and 250 * 4% = 10, hence {12, 10, 388, 240}.
void NoPanelBevel(TTestPanel& p) { p.SetBevelOuter(bvNone); }

}  // namespace

// Draws once into a bitmap, because the chart fields are read as the drawing cycle leaves them.
// ChartBounds stays the full rectangle given to Draw, and only ChartRect is reduced.
TEST_P(DiaPanelChartRect, ComesFromBoundsLessFrameMarginsAndShadow) {
    TTestPanel panel(nullptr);
    panel.Shadow()->SetSize(0);
    GetParam().setup(panel);
    TBitmap target;
    target.SetSize(400, 250);
    panel.Draw(target.Canvas(), {0, 0, 400, 250});
    EXPECT_EQ(panel.ChartBounds, (TRect{0, 0, 400, 250}));
    EXPECT_EQ(panel.ChartRect, GetParam().expected);
    EXPECT_EQ(panel.ChartWidth, GetParam().expected.Width());
    EXPECT_EQ(panel.ChartHeight, GetParam().expected.Height());
    // The halves are whole numbers: {50, 60, 151, 101} has its centre at 201 / 2 = 100 and 161 / 2
    // = 80.
    EXPECT_EQ(panel.ChartXCenter, (GetParam().expected.Left + GetParam().expected.Right) / 2);
    EXPECT_EQ(panel.ChartYCenter, (GetParam().expected.Top + GetParam().expected.Bottom) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiaPanelChartRect,
    ::testing::Values(
        ChartRectCase{"NoPanelBevel", NoPanelBevel, {12, 10, 388, 240}},
        ChartRectCase{"RaisedBevel", [](TTestPanel&) {}, {13, 11, 387, 239}},
        ChartRectCase{"BevelsBorderWidthAndFrame",
                      [](TTestPanel& p) {
                          // The two bevels take 2 each, the border width 1 and the frame 3,
                          // together 8 on a side. With margins of 12 and 10 that gives 20 and 18
                          // at the left and top, 380 and 232 at the right and bottom.
                          p.SetBevelInner(bvLowered);
                          p.SetBevelWidth(2);
                          p.SetBorderWidth(1);
                          p.Border()->SetVisible(true);
                          p.Border()->SetWidth(3);
                      },
                      {20, 18, 380, 232}},
        ChartRectCase{"Shadow",
                      [](TTestPanel& p) {
                          NoPanelBevel(p);
                          // The sign picks the side, and the room taken is twice the size: 3 moves
                          // the right edge from 388 to 382, and -2 moves the top from 10 to 14.
                          p.Shadow()->SetHorizSize(3);
                          p.Shadow()->SetVertSize(-2);
                      },
                      {12, 14, 382, 240}},
        ChartRectCase{"HiddenShadow",
                      [](TTestPanel& p) {
                          NoPanelBevel(p);
                          p.Shadow()->SetHorizSize(3);
                          p.Shadow()->SetVisible(false);
                      },
                      {12, 10, 388, 240}},
        ChartRectCase{"PixelMargins",
                      [](TTestPanel& p) {
                          NoPanelBevel(p);
                          // Changing the unit keeps the numbers: the top and right margins, not
                          // set here, turn from 4 and 3 percent into 4 and 3 pixels. Index 0 is
                          // the left margin, 1 the top, 2 the right and 3 the bottom.
                          p.SetMarginUnits(muPixels);
                          p.SetMargin(0, 5);
                          p.SetMargin(3, 7);
                      },
                      {5, 4, 397, 243}},
        ChartRectCase{"CustomRectStays",
                      [](TTestPanel& p) {
                          // A custom rectangle is taken as it is; the bevel, still on here, and
                          // the margins do not reduce it.
                          p.CustomChartRect = true;
                          p.ChartRect = {50, 60, 151, 101};
                      },
                      {50, 60, 151, 101}},
        ChartRectCase{"CollapsedToNoWidthTakesThePanelWidth",
                      [](TTestPanel& p) {
                          NoPanelBevel(p);
                          p.SetMarginUnits(muPixels);
                          // Left becomes 200 and right 400 - 200 = 200, so no width is left. The
                          // right edge then goes to 200 + 400 = 600, past the panel's own edge.
                          p.SetMargin(0, 200);
                          p.SetMargin(2, 200);
                      },
                      {200, 4, 600, 246}},
        ChartRectCase{"InsideOutBecomesOnePixelWide",
                      [](TTestPanel& p) {
                          NoPanelBevel(p);
                          p.SetMarginUnits(muPixels);
                          // Left 250 lies beyond right 400 - 250 = 150, and top 200 below bottom
                          // 250 - 200 = 50. The edges are not swapped: left and top stay, and the
                          // rectangle is one pixel in size.
                          p.SetMargin(0, 250);
                          p.SetMargin(2, 250);
                          p.SetMargin(1, 200);
                          p.SetMargin(3, 200);
                      },
                      {250, 200, 251, 201}}),
    [](const auto& info) { return std::string(info.param.name); });

// Panel and listener write to the same log, so it shows the order between them as well as the
// number of calls.
TEST(DiaPanel, View3DChangeRepaintsThenBroadcastsOnce) {
    TPanelLog log;
    TTestPanel panel(nullptr, &log);
    TInterfaceRef<TLoggingListener> listener(new TLoggingListener("L", &log));
    EXPECT_EQ(panel.Listeners()->Add(listener.get()), 0);
    EXPECT_EQ(panel.Listeners()->Add(listener.get()), 0) << "a listener is in the list once";

    panel.SetView3D(true);
    EXPECT_TRUE(log.empty()) << "an unchanged value does nothing at all";

    panel.SetView3D(false);
    EXPECT_EQ(log, (TPanelLog{"invalidate", "L:view"}));
    EXPECT_FALSE(panel.View3D());

    panel.RemoveListener(listener.get());
    EXPECT_EQ(panel.Listeners()->Count(), 0);
    EXPECT_EQ(panel.Listeners()->Remove(listener.get()), -1);
}

// Listener A raises CancelMouse for whatever event it gets, so the flag is set in both halves of
// the test, yet only the mouse broadcast ends before B.
TEST(DiaPanel, MouseEventsStopAtTheFirstListenerThatCancelsOthersReachAll) {
    TPanelLog log;
    TTestPanel panel(nullptr);
    TInterfaceRef<TLoggingListener> first(new TLoggingListener("A", &log, true));
    TInterfaceRef<TLoggingListener> second(new TLoggingListener("B", &log));
    panel.Listeners()->Add(first.get());
    panel.Listeners()->Add(second.get());

    panel.BroadcastMouseEvent(meDown, mbLeft, {}, 5, 6);
    EXPECT_EQ(log, (TPanelLog{"A:mouse"}));

    log.clear();
    TDiaView3DEvent view;
    // The event lives on the stack and comes back as the result. Sender has to be filled in before
    // the first listener runs, because A goes through it to set CancelMouse.
    EXPECT_EQ(panel.BroadcastDiaEvent(&view), &view);
    EXPECT_EQ(view.Sender, &panel);
    EXPECT_EQ(log, (TPanelLog{"A:view", "B:view"})) << "CancelMouse stops only mouse events";
}

// One reference is held here and one by the list. The one held here keeps the raw pointer valid
// for reading the count after the removal.
TEST(DiaPanel, ListenersHoldAReferenceUntilRemoved) {
    TTestPanel panel(nullptr);
    TPanelLog log;
    auto* listener = new TLoggingListener("L", &log);
    TInterfaceRef<TLoggingListener> held(listener);
    panel.Listeners()->Add(listener);
    EXPECT_EQ(listener->RefCount(), 2);
    panel.RemoveListener(listener);
    EXPECT_EQ(listener->RefCount(), 1);
}

// Called directly, the cancelled double click surfaces as EAbort. Sent through the application's
// message handling, it must end without a message box. The two ways add up to 2 clicks.
TEST(DiaPanel, ADoubleClickWhoseHandlerCancelsEndsSilently) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 500, 400);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    form->Show();
    app.RunUntilIdle();
    int clicks = 0;
    panel->OnDblClick = [&](TObject*) {
        ++clicks;
        panel->CancelMouse = true;
    };
    EXPECT_THROW(panel->DblClick(), EAbort);
    app.DoubleClick(panel);
    app.RunUntilIdle();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(app.Boxes().empty()) << "no message for the cancelled double click";
}

// Once shown, the panel has drawn itself one time; later paints copy that picture until the
// panel's own Invalidate asks for a new one. The Draws counter tells a copy from a drawing, which
// the pixels alone could not.
TEST(DiaPanel, PaintsBevelsOnTheScreenAndRepaintsFromItsBuffer) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 500, 400);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    panel->Content = [](TTestPanel* p, const TRect& R) { p->PanelPaint(R); };
    form->Show();
    app.RunUntilIdle();
    ASSERT_EQ(panel->Draws, 1);

    // The top byte is masked off because it is no part of the colour compared. At 400 x 250,
    // column 399 and row 249 are the last ones, where the right and bottom bevels lie.
    const auto rgb = [&](int X, int Y) { return app.Pixel(panel->Handle(), X, Y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(0, 100), 0xFFFFFFu) << "button highlight, left";
    EXPECT_EQ(rgb(100, 0), 0xFFFFFFu) << "button highlight, top";
    EXPECT_EQ(rgb(399, 100), 0x808080u) << "button shadow, right";
    EXPECT_EQ(rgb(100, 249), 0x808080u) << "button shadow, bottom";
    EXPECT_EQ(rgb(200, 125), 0xD4D0C8u) << "the panel colour";

    // The window asks for paint without the panel changing: the buffer is copied again.
    InvalidateRect(panel->Handle(), nullptr, FALSE);
    app.RunUntilIdle();
    EXPECT_EQ(panel->Draws, 1);
    EXPECT_EQ(rgb(399, 100), 0x808080u);

    panel->Invalidate();
    app.RunUntilIdle();
    EXPECT_EQ(panel->Draws, 2) << "a change draws again";

    panel->AllowRepaint = false;
    panel->SetMargin(0, 10);
    app.RunUntilIdle();
    EXPECT_EQ(panel->Draws, 2) << "no repaint while repainting is off";
}

// Content throws in the middle of the drawing, so whatever DrawToMetaCanvas switches for its
// duration has to be put back on the way out of an exception too.
TEST(DiaPanel, UnbufferedDrawingKeepsTheBufferSettingAlsoWhenDrawingFails) {
    TTestPanel panel(nullptr);
    panel.Content = [](TTestPanel*, const TRect&) { throw Exception("drawing failed"); };
    TBitmap target;
    target.SetSize(10, 10);
    EXPECT_THROW(panel.DrawToMetaCanvas(target.Canvas(), {0, 0, 10, 10}), Exception);
    EXPECT_TRUE(panel.BufferedDisplay());
    EXPECT_FALSE(panel.Canvas()->Metafiling);
    EXPECT_FALSE(static_cast<TDiaCanvas3D*>(panel.Canvas())->KeepBitmap);
}

// The copy starts in 3D and takes over a flat view, a change that SetView3D would broadcast but
// Assign must not. Its log also receives its own repaint requests, so only the view entries are
// counted.
TEST(DiaPanel, AssignCopiesThePanelSettingsWithoutAnEvent) {
    TPanelLog log;
    TTestPanel source(nullptr), copy(nullptr, &log);
    source.SetMargin(2, 9);
    source.SetMarginUnits(muPixels);
    source.SetPrintMargins({1, 2, 3, 4});
    source.PrintResolution = -20;
    source.SetView3D(false);
    source.View3DOptions()->SetRotation(30);
    source.Border()->SetVisible(true);
    source.SetColor(clNavy);
    TInterfaceRef<TLoggingListener> listener(new TLoggingListener("L", &log));
    copy.Listeners()->Add(listener.get());
    copy.Assign(&source);
    EXPECT_EQ(copy.MarginRight(), 9);
    EXPECT_EQ(copy.MarginUnits(), muPixels);
    EXPECT_EQ(copy.GetPrintMargins(), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(copy.PrintResolution, -20);
    EXPECT_FALSE(copy.View3D());
    EXPECT_EQ(copy.View3DOptions()->Rotation(), 30);
    EXPECT_EQ(copy.GetBorderStyle(), bsSingle);
    EXPECT_EQ(copy.Color(), clNavy);
    EXPECT_EQ(std::count(log.begin(), log.end(), "L:view"), 0);
}

TEST(DiaPanel, MouseInputReachesListenersWithItsPlace) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 500, 400);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    form->Show();
    app.RunUntilIdle();
    TPanelLog log;
    // Writes a mouse event as its number and position, such as 0@30,40 for a press; for other
    // events the cast gives null and nothing is logged.
    struct TPlaceListener : TInterfacedObject, IDiaEventListener {
        TPanelLog* Log = nullptr;
        void DiaEvent(TDiaEvent* Event) override {
            if (auto* m = dynamic_cast<TDiaMouseEvent*>(Event))
                Log->push_back(std::to_string(m->Event) + "@" + std::to_string(m->X) + "," + std::to_string(m->Y));
        }
    };
    auto* listener = new TPlaceListener;
    listener->Log = &log;
    TInterfaceRef<TPlaceListener> held(listener);
    panel->Listeners()->Add(listener);
    app.Click(panel, {30, 40});
    app.RunUntilIdle();
    // The entries are searched for instead of comparing the whole log, so further mouse events in
    // between do no harm.
    EXPECT_NE(std::find(log.begin(), log.end(), "0@30,40"), log.end()) << "down";
    EXPECT_NE(std::find(log.begin(), log.end(), "1@30,40"), log.end()) << "up";
}

TEST(DiaPanel, RoundedPanelGetsARoundedWindow) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 500, 400);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    panel->SetBorderRound(40);
    HRGN region = GetWindowRgnHandle(panel->Handle());
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(PtInRegion(region, 1, 1)) << "the corner is cut";
    EXPECT_TRUE(PtInRegion(region, 200, 125));
    panel->SetBorderRound(0);
    EXPECT_EQ(GetWindowRgnHandle(panel->Handle()), nullptr) << "square again: no region";
}

TEST(DiaPanel, CopiesABitmapOrAMetafileToTheClipboard) {
    HeadlessApp app;
    TTestPanel panel(nullptr);
    panel.Content = FillRedSquare;
    panel.CopyToClipboardBitmap();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
    TBitmap pasted;
    pasted.Assign(Clipboard());
    EXPECT_EQ(pasted.Width(), 400);
    // A COLORREF keeps red in its low byte, so 0x0000FF is the red of the square, sampled at its
    // middle.
    EXPECT_EQ(PixelToColorRef(pasted.Surface().At(15, 15)), 0x0000FFu);

    panel.CopyToClipboardMetafile(true, {0, 0, 100, 50});
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));

    TBitmap assigned;
    assigned.Assign(&panel);   // the panel's picture, on its own colour
    EXPECT_EQ(assigned.Height(), 250);
    EXPECT_EQ(PixelToColorRef(assigned.Surface().At(15, 15)), 0x0000FFu);
    // Outside the square the panel's colour shows: 0xC8D0D4 is the same colour as a raw pixel of
    // 0xD4D0C8, with red and blue changing places.
    EXPECT_EQ(PixelToColorRef(assigned.Surface().At(100, 100)), 0xC8D0D4u);
}
