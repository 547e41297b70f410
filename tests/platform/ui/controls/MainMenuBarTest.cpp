// The main menu's bar in the form window's frame: the client area (and everything in
// it) starts below the bar, the form grows by the bar, presses on the bar open menus and
// never reach the controls, a bar too long for the window takes another line.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/ui/controls/WindowPixels.h"
#include "tests/support/HeadlessApp.h"
#include "tests/platform/ui/MenuItems.h"

namespace {

// A sizeable form with a main menu ("&Файл" with Открыть, "&Вид") and a panel at the top
// left of its client area that counts the presses it gets.
struct TMenuForm {
    TForm* Form;
    TMainMenu* Menu;
    TMenuItem *File, *Open, *View;
    TPanel* Panel;
    int PanelPresses = 0;
    int HeightBefore = 0, ClientHeightBefore = 0;

    explicit TMenuForm(HeadlessApp& app) {
        Form = app.CreateForm<TForm>();
        Form->SetBounds(100, 100, 400, 300);
        HeightBefore = Form->Height();
        ClientHeightBefore = Form->ClientHeight();
        Menu = new TMainMenu(Form);
        File = Item(Form, "&Файл", Menu->Items());
        Open = Item(Form, "Открыть", File);
        View = Item(Form, "&Вид", Menu->Items());
        Item(Form, "Крупно", View);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 0, 120, 60);
        Panel->SetColor(clTeal);
        Panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++PanelPresses; };
        Form->Show();
        app.RunUntilIdle();
    }
    TMenuBar* Bar() const { return Menu->Bar(); }
};

}  // namespace

TEST(MainMenuBar, TheClientAreaStartsBelowTheBarAndTheFormGrowsByIt) {
    HeadlessApp app;
    TMenuForm f(app);
    const int bar = GetSystemMetrics(SM_CYMENU);
    ASSERT_NE(f.Bar(), nullptr);
    EXPECT_EQ(f.Form->Height(), f.HeightBefore + bar);
    EXPECT_EQ(f.Form->ClientHeight(), f.ClientHeightBefore);
    EXPECT_EQ(f.Form->ClientHeight(),
              f.Form->Height() - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYFRAME) - bar);

    // The panel at the client area's top left lies right below the bar, on the screen
    // and in the pixels.
    TRect window;
    GetWindowRect(f.Form->Handle(), &window);
    TRect panel;
    GetWindowRect(f.Panel->Handle(), &panel);
    EXPECT_EQ(panel.Top, window.Top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + bar);
    EXPECT_EQ(f.Form->ClientToScreen({0, 0}).Y, panel.Top);
    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(f.Form->Handle(), &t));
    EXPECT_EQ(t.Origin, (TPoint{0, bar}));
    EXPECT_EQ(t.Surface->At(0, bar) & 0xFFFFFF, 0xFFFFFFu);  // the panel's raised bevel
    EXPECT_EQ(t.Surface->At(60, bar + 30) & 0xFFFFFF, 0x008080u);
    EXPECT_EQ(t.Surface->At(60, bar - 1) & 0xFFFFFF, 0xD4D0C8u);  // the menu colour above it
    EXPECT_EQ(t.Surface->At(f.Bar()->ItemRect(1).Right + 20, bar / 2) & 0xFFFFFF, 0xD4D0C8u);

    // The form without its menu gets its old size back.
    f.Menu->AttachTo(nullptr);
    EXPECT_EQ(f.Form->Height(), f.HeightBefore);
    EXPECT_EQ(f.Form->ClientHeight(), f.ClientHeightBefore);
}

TEST(MainMenuBar, PressesOnTheBarOpenMenusAndNeverReachTheControlsBelow) {
    HeadlessApp app;
    TMenuForm f(app);
    int opened = 0;
    f.Open->OnClick = [&](TObject*) { ++opened; };
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(0)));
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Levels(), 1u);
    EXPECT_EQ(f.PanelPresses, 0);
    // The menu drops right below its item on the bar.
    TRect level;
    GetWindowRect(s->Level(0).Handle(), &level);
    TRect bar = f.Bar()->InputBounds();
    TPoint under{bar.Left + f.Bar()->ItemRect(0).Left, bar.Bottom};
    ClientToScreen(f.Form->Handle(), &under);
    EXPECT_EQ(level.TopLeft(), under);

    // Moving along the bar while a menu is dropped opens the item under the pointer.
    const TRect barInClient = f.Bar()->InputBounds();
    const TPoint overView = Centre(f.Bar()->ItemRect(1));
    app.MouseMove(f.Form->Handle(), {barInClient.Left + overView.X, barInClient.Top + overView.Y});
    ASSERT_EQ(TMenuSession::Current(), s);
    EXPECT_EQ(s->OpenTopIndex(), 1);
    EXPECT_EQ(s->Level(0).Parent(), f.View);

    // A second press on the open item closes it; a press in the client area closes
    // an open menu and goes nowhere else.
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(1)));
    EXPECT_EQ(TMenuSession::Current(), nullptr);
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(1)));
    ASSERT_NE(TMenuSession::Current(), nullptr);
    app.Click(f.Panel);
    EXPECT_EQ(TMenuSession::Current(), nullptr);
    EXPECT_EQ(f.PanelPresses, 0);
    app.Click(f.Panel);
    EXPECT_EQ(f.PanelPresses, 1);

    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(0)));
    s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    app.Click(s->Level(0).Handle(), Centre(s->Level(0).ItemRect(0)));
    EXPECT_EQ(opened, 1);
}

TEST(MainMenuBar, OpeningAndClosingAMenuLeavesThePageControlsTabsAlone) {
    HeadlessApp app;
    TMenuForm f(app);
    auto* pages = new TPageControl(f.Form);
    pages->SetParent(f.Form);
    pages->SetBounds(0, 0, 300, 200);
    for (const char* c : {"Настройки", "Таблица"}) {
        auto* sheet = new TTabSheet(f.Form);
        sheet->SetCaption(c);
        sheet->SetPageControl(pages);
    }
    app.RunUntilIdle();
    const std::vector<std::uint32_t> before = WindowPixels(pages->Handle());
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(0)));
    ASSERT_NE(TMenuSession::Current(), nullptr);
    app.KeyPress(VK_RIGHT);
    app.KeyPress(VK_ESCAPE);
    app.KeyPress(VK_ESCAPE);
    ASSERT_EQ(TMenuSession::Current(), nullptr);
    app.RunUntilIdle();
    EXPECT_EQ(WindowPixels(pages->Handle()), before);
}

TEST(MainMenuBar, ABarTooLongForTheWindowTakesAnotherLine) {
    HeadlessApp app;
    TMenuForm f(app);
    const int bar = GetSystemMetrics(SM_CYMENU);
    f.Form->SetWidth(250);
    app.RunUntilIdle();
    const int client = f.Form->ClientHeight();
    TMenuItem* last = nullptr;
    for (const char* c : {"Соединение", "Опрос", "Архив", "Настройка", "Окно", "Справка"})
        Item(f.Form, "Пусто", last = Item(f.Form, c, f.Menu->Items()));
    app.RunUntilIdle();
    ASSERT_GT(f.Bar()->ItemRect(7).Top, 0) << "the form is wide enough for one line; make the captions longer";
    EXPECT_EQ(f.Bar()->BarRect().Height(), 2 * bar);
    EXPECT_EQ(f.Form->ClientHeight(), client - bar);
    TRect window, panel;
    GetWindowRect(f.Form->Handle(), &window);
    GetWindowRect(f.Panel->Handle(), &panel);
    EXPECT_EQ(panel.Top, window.Top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 2 * bar);
    // An item on the second line opens from there.
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(7)));
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Level(0).Parent(), last);
    EXPECT_EQ(f.PanelPresses, 0);

    // A wider window takes the bar back to one line.
    s->Finish(nullptr);
    f.Form->SetWidth(900);
    app.RunUntilIdle();
    EXPECT_EQ(f.Bar()->BarRect().Height(), bar);
    EXPECT_EQ(f.Form->ClientHeight(), client);
}
