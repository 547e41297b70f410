// A form as the program's windows are made (a main menu, a page control with edits, a
// list box and a group box, a status bar) in a real window: clicking and tabbing through
// it leaves every control as the headless display paints it, and the menu bar above the
// client area opens its menus.
#include "platform/ui/MenuBar.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/StatusBars.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/ui/MenuItems.h"

namespace {

struct TPagesForm {
    TForm* Form;
    TMainMenu* Menu;
    TMenuItem* File;
    TPageControl* Pages;
    TEdit *First, *Inner;
    TListBox* List;
};

TPagesForm MakePagesForm(HeadlessApp& app) {
    TPagesForm f;
    f.Form = app.CreateForm<TForm>();
    f.Form->SetCaption("Конфигуратор");
    f.Form->SetBounds(60, 60, 480, 340);
    f.Menu = new TMainMenu(f.Form);
    f.File = Item(f.Form, "&Файл", f.Menu->Items());
    Item(f.Form, "Открыть", f.File);
    Item(f.Form, "Сохранить", Item(f.Form, "&Вид", f.Menu->Items()));
    f.Pages = new TPageControl(f.Form);
    f.Pages->SetParent(f.Form);
    f.Pages->SetBounds(4, 4, 460, 260);
    TTabSheet* sheet = nullptr;
    for (const char* c : {"Настройки", "Таблица"}) {
        auto* s = new TTabSheet(f.Form);
        s->SetCaption(c);
        s->SetPageControl(f.Pages);
        if (sheet == nullptr) sheet = s;
    }
    f.First = new TEdit(f.Form);
    f.First->SetParent(sheet);
    f.First->SetBounds(10, 10, 150, 21);
    f.First->SetText("Прибор");
    f.List = new TListBox(f.Form);
    f.List->SetParent(sheet);
    f.List->SetBounds(10, 40, 150, 80);
    for (const char* s : {"КВР-01", "ЗУВ-03", "Ярен-М"}) f.List->Items()->Add(s);
    f.List->SetItemIndex(1);
    auto* group = new TGroupBox(f.Form);
    group->SetParent(sheet);
    group->SetBounds(180, 10, 200, 70);
    group->SetCaption("Сеть");
    f.Inner = new TEdit(f.Form);
    f.Inner->SetParent(group);
    f.Inner->SetBounds(10, 25, 150, 21);
    f.Inner->SetText("127.0.0.1");
    auto* status = new TStatusBar(f.Form);
    status->SetParent(f.Form);
    status->AddPanel()->SetText("Готово");
    f.Form->Show();
    return f;
}

// Where a control's centre lies in its form window's surface (what the X window shows).
TPoint CentreOnSurface(TWinControl* Control, HWND Form) {
    TPoint c = Control->ClientToScreen({Control->ClientWidth() / 2, Control->ClientHeight() / 2});
    TPaintTarget t;
    GetPaintTarget(Form, &t);
    ScreenToClient(Form, &c);
    return {c.X + t.Origin.X, c.Y + t.Origin.Y};
}

}  // namespace

TEST_F(X11Test, ClickingIntoAnEditAndTabbingLeavesEveryControlAsHeadlessPaintsIt) {
    REQUIRE_TOOL("xwd");
    REQUIRE_TOOL("xdotool");
    // The same steps without a display first: their pixels are what a test sees.
    SetDisplayBackend(nullptr);
    TPixelSurface headless;
    TPoint click;
    {
        TPagesForm f = MakePagesForm(*App);
        App->RunUntilIdle();
        click = CentreOnSurface(f.First, f.Form->Handle());
        App->Click(f.First);
        App->KeyPress(VK_TAB);
        App->KeyPress(VK_TAB);
        ASSERT_EQ(GetFocus(), f.Inner->Handle());
        RedrawWindow(f.Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        headless = *WindowSurface(f.Form->Handle());
        delete f.Form;
    }
    SetDisplayBackend(Backend.get());
    TPagesForm f = MakePagesForm(*App);
    Pump();
    const std::string id = std::to_string(Backend->NativeWindow(f.Form->Handle()));
    Xdotool({"mousemove", "--window", id, std::to_string(click.X), std::to_string(click.Y), "click", "1"});
    ASSERT_EQ(GetFocus(), f.First->Handle());
    Xdotool({"key", "Tab", "Tab"});
    ASSERT_EQ(GetFocus(), f.Inner->Handle());
    TCapture shown;
    ASSERT_TRUE(CaptureWindow(Backend->NativeWindow(f.Form->Handle()), &shown));
    EXPECT_EQ(Differences(headless, shown), 0);
    EXPECT_EQ(Differences(*WindowSurface(f.Form->Handle()), shown), 0);
    // And every control is there: the selected row of the list, the edits' interiors.
    auto shownAt = [&](TWinControl* c, TPoint at) {
        TPoint p = CentreOnSurface(c, f.Form->Handle());
        p = {p.X - c->ClientWidth() / 2 + at.X, p.Y - c->ClientHeight() / 2 + at.Y};
        return shown.Pixels[static_cast<size_t>(p.Y) * shown.Width + p.X];
    };
    EXPECT_EQ(shownAt(f.List, {f.List->ClientWidth() - 3, f.List->ItemHeight() + 2}), 0x0A246Au);
    EXPECT_EQ(shownAt(f.First, {f.First->ClientWidth() - 3, 2}), 0xFFFFFFu);
    EXPECT_EQ(shownAt(f.Inner, {f.Inner->ClientWidth() - 3, 2}), 0xFFFFFFu);
}

TEST_F(X11Test, TheMenuBarAboveTheClientAreaOpensItsMenusAndTheTabsStayWhole) {
    REQUIRE_TOOL("xwd");
    REQUIRE_TOOL("xdotool");
    TPagesForm f = MakePagesForm(*App);
    Pump();
    const HWND form = f.Form->Handle();
    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(form, &t));
    ASSERT_EQ(t.Origin.Y, GetSystemMetrics(SM_CYMENU)) << "the bar heads the window's pixels";
    TCapture before;
    ASSERT_TRUE(CaptureWindow(Backend->NativeWindow(form), &before));

    // A click on the bar's first item drops its menu below it.
    const TRect item = f.Menu->Bar()->ItemRect(0);
    const std::string id = std::to_string(Backend->NativeWindow(form));
    Xdotool({"mousemove", "--window", id, std::to_string((item.Left + item.Right) / 2),
             std::to_string((item.Top + item.Bottom) / 2), "click", "1"});
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Levels(), 1u);
    EXPECT_EQ(s->Level(0).Parent(), f.File);
    Xdotool({"key", "Escape", "Escape"});
    ASSERT_EQ(TMenuSession::Current(), nullptr);
    // Closed again, the window shows what it showed before.
    TCapture after;
    ASSERT_TRUE(CaptureWindow(Backend->NativeWindow(form), &after));
    EXPECT_EQ(after.Pixels, before.Pixels);
    EXPECT_EQ(Differences(*WindowSurface(form), after), 0);
}
