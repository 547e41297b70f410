// Menu items as a tree: radio groups, enabling, run-time sub-items, commands,
// shortcuts and hot keys.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuHandles.h"
#include "platform/ui/MenuWindows.h"
#include "platform/ui/Menus.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"
#include "tests/platform/ui/MenuItems.h"

TEST(MenuItems, CheckingARadioItemUnchecksOnlyItsOwnGroup) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = Item(&menu, "A", menu.Items());
    TMenuItem* b = Item(&menu, "B", menu.Items());
    TMenuItem* other = Item(&menu, "C", menu.Items());
    for (TMenuItem* i : {a, b, other}) i->SetRadioItem(true);
    // A and B stay in the default group while C moves to group 2, so C's check must survive
    // whatever happens to the other two.
    other->SetGroupIndex(2);
    other->SetChecked(true);
    a->SetChecked(true);
    // With this set the click itself checks B; there is no click handler to do it.
    b->SetAutoCheck(true);

    b->Click();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(other->Checked());
    b->Click();  // a radio item clicked again stays checked
    EXPECT_TRUE(b->Checked());
}

TEST(MenuItems, ADisabledItemDoesNothingAndCommandsFindItemsAtAnyDepth) {
    TPopupMenu menu(nullptr);
    TMenuItem* file = Item(&menu, "&Файл", menu.Items());
    TMenuItem* save = Item(&menu, "Сохранить", file);
    int clicks = 0;
    save->OnClick = [&](TObject* s) { EXPECT_EQ(s, save); ++clicks; };

    EXPECT_TRUE(menu.DispatchCommand(save->Command()));
    save->SetEnabled(false);
    // True means that the command belongs to this menu, not that something ran: the disabled item
    // is found, but the click count stays at 1. A number that no item has gives false.
    EXPECT_TRUE(menu.DispatchCommand(save->Command()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(menu.DispatchCommand(Word(save->Command() + 1000)));
    EXPECT_EQ(save->GetParentMenu(), &menu);
    // The search ignores both the ampersand and the case, so "файл" finds "&Файл".
    EXPECT_EQ(menu.Items()->Find("файл"), file);

    save->SetEnabled(true);
    save->SetShortCut(TShortCut(scCtrl | 'S'));
    // Asking about a shortcut also runs its item, which raises the count from 1 to 2. S without
    // Ctrl matches nothing and leaves it there.
    EXPECT_TRUE(menu.IsShortCut(TShortCut(scCtrl | 'S')));
    EXPECT_FALSE(menu.IsShortCut(TShortCut('S')));
    EXPECT_EQ(clicks, 2);
}

TEST(MenuItems, SubItemsMadeAndRemovedAtRunTime) {
    TComponent form(nullptr);
    TMainMenu menu(&form);
    TMenuItem* modes = Item(&form, "Режим", menu.Items());
    for (const char* name : {"КВР-01.RS", "ЗУВ-03.RS", "Ярен-М.E"}) Item(&form, name, modes);
    ASSERT_EQ(modes->Count(), 3);
    TMenuItem* middle = modes->Items(1);
    delete middle;  // freeing an item takes it out of its parent
    ASSERT_EQ(modes->Count(), 2);
    EXPECT_EQ(modes->Items(1)->Caption(), "Ярен-М.E");

    TMenuItem* last = modes->Items(1);
    // Remove only detaches the item and does not free it, so the same object can be inserted again
    // at another place.
    modes->Remove(last);
    EXPECT_EQ(last->Parent(), nullptr);
    modes->Insert(0, last);
    EXPECT_EQ(last->MenuIndex(), 0);
    // An item that already has a parent is refused, even when it is the same parent. An index past
    // the end, here 5 with two items, throws as well.
    EXPECT_THROW(modes->Add(last), EMenuError);
    EXPECT_THROW(modes->Items(5), EMenuError);

    const int before = form.ComponentCount();
    // Two items are left at this point, so the form's component count falls by 2; the "Режим" item
    // itself stays.
    modes->Clear();  // frees them; their owner forgets them
    EXPECT_EQ(modes->Count(), 0);
    EXPECT_EQ(form.ComponentCount(), before - 2);
}

TEST(MenuItems, HotKeysAndShortcutTexts) {
    EXPECT_EQ(GetHotkey("&Файл"), 'Ф');
    // The doubled ampersand is passed over as a literal one, so the key is the Q after the single
    // one. StripHotkey below turns the pair into one ampersand and drops the mark.
    EXPECT_EQ(GetHotkey("Save && &Quit"), 'Q');
    EXPECT_EQ(GetHotkey("No key &"), 0);
    EXPECT_EQ(StripHotkey("Save && &Quit"), "Save & Quit");

    struct Case { char hotkey, typed; bool match; };
    // Letters are paired by sound and not by their place on the keyboard: Ф shares a key with A on
    // a Russian layout, yet 'f' matches it and 'a' does not. Case is ignored, and a hot key of 0,
    // meaning none, does not match.
    const Case cases[] = {
        {'Ф', 'f', true}, {'Ф', 'F', true}, {'ф', 'F', true}, {'F', 'f', true},
        {'Ф', 'ф', true}, {'Ф', 'a', false}, {'С', 's', true}, {0, 'a', false},
    };
    for (const Case& c : cases) EXPECT_EQ(HotkeyMatches(c.hotkey, c.typed), c.match) << c.hotkey << c.typed;

    EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | 'S')), "Ctrl+S");
    EXPECT_EQ(ShortCutToText(TShortCut(scShift | Word(VK_F5))), "Shift+F5");
    EXPECT_EQ(ShortCutToText(TShortCut(VK_DELETE)), "Del");
}

TEST(MenuWindows, AnOpenMenuChoosesWithTheMouseAndTheKeys) {
    HeadlessApp app;
    HWND owner = testwin::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 200));
    app.Focus(owner);
    TPopupMenu menu(nullptr);
    TMenuItem* open = Item(&menu, "&Открыть", menu.Items());
    // A caption of "-" makes a separator line, which still takes an index: the items are 0
    // "Открыть", 1 the line, 2 "Недоступно" and 3 "Вид".
    Item(&menu, "-", menu.Items());
    TMenuItem* off = Item(&menu, "Недоступно", menu.Items());
    off->SetEnabled(false);
    TMenuItem* view = Item(&menu, "&Вид", menu.Items());
    TMenuItem* zoom = Item(&menu, "Масштаб", view);
    int viewOpened = 0;
    // An item with sub-items gets its click when its submenu opens, which is the moment to fill it
    // in; here the handler only counts.
    view->OnClick = [&](TObject*) { ++viewOpened; };

    {
        TMenuSession s(&menu, nullptr);
        s.Open(menu.Items(), {40, 30});
        ASSERT_EQ(s.Levels(), 1u);
        TMenuPopupWindow& level = s.Level(0);
        auto centre = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
        app.SaveToPNG(level.Handle(), SnapshotPath("menu-popup.png"));
        app.Click(level.Handle(), centre(level.ItemRect(2)));  // the disabled item
        EXPECT_FALSE(s.Finished());
        app.MouseMove(level.Handle(), centre(level.ItemRect(3)));  // hovering opens "Вид"
        ASSERT_EQ(s.Levels(), 2u);
        EXPECT_EQ(viewOpened, 1);
        // The second level holds only "Масштаб", at index 0; choosing it ends the whole session,
        // not just that level.
        app.Click(s.Level(1).Handle(), centre(s.Level(1).ItemRect(0)));
        EXPECT_TRUE(s.Finished());
        EXPECT_EQ(s.Chosen(), zoom);
    }
    {
        // Keys: Down skips the line and stops on the disabled item, Enter there does
        // nothing; the hot key chooses at once.
        TMenuSession s(&menu, nullptr);
        s.Open(menu.Items(), {40, 30});
        app.KeyPress(VK_DOWN);
        app.KeyPress(VK_DOWN);
        // Nothing is selected at first: one Down selects item 0, and the next passes over the line
        // at 1 to reach 2.
        EXPECT_EQ(s.Level(0).Selected(), 2);
        app.KeyPress(VK_RETURN);
        EXPECT_FALSE(s.Finished());
        app.KeyPress('O');  // "&Открыть" typed on a Latin keyboard
        EXPECT_TRUE(s.Finished());
        EXPECT_EQ(s.Chosen(), open);
    }
    {
        // A press outside closes the menu and is not passed on.
        int pressed = 0;
        testwin::Handlers()[owner] = [&](HWND, TMessage& m) {
            if (m.Msg == WM_LBUTTONDOWN) ++pressed;
            return false;
        };
        TMenuSession s(&menu, nullptr);
        s.Open(menu.Items(), {40, 30});
        // The point is inside the owner's 300 by 200 window but away from the menu opened at 40,
        // 30, so the owner would count the press if the menu let it through.
        app.Click(owner, {250, 150});
        EXPECT_TRUE(s.Finished());
        EXPECT_EQ(s.Chosen(), nullptr);
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(s.Levels(), 0u);
    }
}

TEST(PopupMenus, TheResponderChoosesAnItemByItsCaptionPath) {
    HeadlessApp app;
    TPopupMenu menu(nullptr);
    TMenuItem* colour = Item(&menu, "Изменить цвет", menu.Items());
    TMenuItem* more = Item(&menu, "Ещё", menu.Items());
    TMenuItem* name = Item(&menu, "Задать &название", more);
    int popups = 0, clicks = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    colour->OnClick = name->OnClick = [&](TObject*) { ++clicks; };

    // The answer must be queued before Popup, which asks for it. The parts between the bars are
    // the captions on the way down, compared without case or ampersands, so this finds "Задать
    // &название" under "Ещё".
    app.AnswerNextDialog("ещё|задать название", "menu");
    menu.Popup(100, 100);
    EXPECT_EQ(clicks, 1);
    app.CancelNextDialog("menu");
    menu.Popup(100, 100);
    // The popup event runs for the cancelled menu too, while the click count stays at 1.
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(clicks, 1);
    // The title given to the responder lists the captions of the top level only, joined with
    // commas.
    EXPECT_EQ(app.Dialogs().back().Title, "Изменить цвет, Ещё");
    app.AnswerNextDialog("Нет такого", "menu");
    // An answer that names no item throws instead of passing for a cancelled menu, so a misspelt
    // caption in a test is noticed.
    EXPECT_THROW(menu.Popup(0, 0), EMenuError);
}

namespace {
// A shown form with a main menu: "&Файл" (Открыть, a line, a disabled Сохранить) and
// "&Вид" with a radio group of two.
struct TMenuForm {
    // Plain pointers: the menu and its items are owned by the form and live as long as it does.
    TForm* Form;
    TMainMenu* Menu;
    TMenuItem *File, *Open, *Save, *View, *Small, *Large;
    explicit TMenuForm(HeadlessApp& app) {
        Form = app.CreateForm<TForm>();
        Form->SetBounds(100, 100, 400, 300);
        // Naming the form as the owner is all it takes to give it this menu; the bar is there once
        // the form has been shown.
        Menu = new TMainMenu(Form);
        File = Item(Form, "&Файл", Menu->Items());
        Open = Item(Form, "Открыть", File);
        Item(Form, "-", File);
        Save = Item(Form, "Сохранить", File);
        Save->SetEnabled(false);
        View = Item(Form, "&Вид", Menu->Items());
        Small = Item(Form, "Мелко", View);
        Large = Item(Form, "Крупно", View);
        // Both items stay in the default group, so a click on one checks it and unchecks the other
        // without a handler.
        for (TMenuItem* i : {Small, Large}) {
            i->SetRadioItem(true);
            i->SetAutoCheck(true);
        }
        Small->SetChecked(true);
        Form->Show();
        app.RunUntilIdle();
    }
    TMenuBar* Bar() const { return Menu->Bar(); }
};

}  // namespace

TEST(MainMenu, ClicksRunItemsRadioItemsUncheckTheirGroupDisabledItemsDoNothing) {
    HeadlessApp app;
    TMenuForm f(app);
    int opened = 0, saved = 0;
    f.Open->OnClick = [&](TObject*) { ++opened; };
    f.Save->OnClick = [&](TObject*) { ++saved; };
    ASSERT_NE(f.Bar(), nullptr);
    // The bar lies right above the client area.
    EXPECT_EQ(f.Bar()->InputBounds(), Rect(0, -GetSystemMetrics(SM_CYMENU), f.Form->ClientWidth(), 0));

    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(0)));
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Levels(), 1u);
    app.SaveToPNG(f.Form, SnapshotPath("menu-bar-open.png"));
    // Index 2 is "Сохранить", because the separator takes index 1.
    app.Click(s->Level(0).Handle(), Centre(s->Level(0).ItemRect(2)));  // disabled: stays open
    EXPECT_EQ(TMenuSession::Current(), s);
    app.Click(s->Level(0).Handle(), Centre(s->Level(0).ItemRect(0)));
    EXPECT_EQ(TMenuSession::Current(), nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(saved, 0);

    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(1)));
    // The earlier session ended with the choice, so the pointer has to be fetched again and the
    // old one must not be used.
    s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    app.Click(s->Level(0).Handle(), Centre(s->Level(0).ItemRect(1)));
    EXPECT_TRUE(f.Large->Checked());
    EXPECT_FALSE(f.Small->Checked());

    // Clicking elsewhere closes an open menu without running anything.
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(0)));
    // The point is in the client area, clear of the open menu near the top left.
    app.Click(f.Form, {200, 200});
    EXPECT_EQ(TMenuSession::Current(), nullptr);
    EXPECT_EQ(opened, 1);
}

TEST(MainMenu, AltWithAHotKeyOpensTheMenuAndKeysChoose) {
    HeadlessApp app;
    TMenuForm f(app);
    int opened = 0, shortcut = 0;
    f.Open->OnClick = [&](TObject*) { ++opened; };
    f.Large->SetShortCut(TShortCut(scCtrl | 'L'));
    f.Large->OnClick = [&](TObject*) { ++shortcut; };
    app.Focus(f.Form);

    app.KeyDown(VK_MENU);
    // The Latin F opens "&Файл" through the same pairing of letters that HotkeyMatches applies.
    app.KeyPress('F');
    app.KeyUp(VK_MENU);
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->OpenTopIndex(), 0);
    ASSERT_EQ(s->Levels(), 1u);
    EXPECT_EQ(s->Level(0).Parent(), f.File);
    // A menu opened by key has its first item selected already, so Enter runs "Открыть" without a
    // Down.
    EXPECT_EQ(s->Level(0).Selected(), 0);
    app.KeyPress(VK_RETURN);
    EXPECT_EQ(TMenuSession::Current(), nullptr);
    EXPECT_EQ(opened, 1);

    // Right moves along the bar; Escape twice closes it all.
    app.KeyDown(VK_MENU);
    app.KeyPress('F');
    app.KeyUp(VK_MENU);
    app.KeyPress(VK_RIGHT);
    ASSERT_NE(TMenuSession::Current(), nullptr);
    EXPECT_EQ(TMenuSession::Current()->Level(0).Parent(), f.View);
    app.KeyPress(VK_ESCAPE);
    app.KeyPress(VK_ESCAPE);
    EXPECT_EQ(TMenuSession::Current(), nullptr);

    // No menu is open now: the shortcut reaches an item inside "Вид" directly through the form.
    app.KeyDown(VK_CONTROL);
    app.KeyPress('L');
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(shortcut, 1);
}

TEST(MainMenu, HiddenItemsLeaveTheBarAndItemsComeAndGoAtRunTime) {
    HeadlessApp app;
    TMenuForm f(app);
    // Copied before the item is hidden, because the bar is laid out anew afterwards.
    const TRect viewAt = f.Bar()->ItemRect(1);
    f.File->SetVisible(false);
    // A hidden item keeps its index but has an empty rectangle; "Вид" is still item 1 and moves to
    // the left edge.
    EXPECT_EQ(f.Bar()->ItemRect(0), TRect());
    EXPECT_EQ(f.Bar()->ItemRect(1).Left, 0);
    EXPECT_LT(f.Bar()->ItemRect(1).Left, viewAt.Left);

    auto* extra = Item(f.Form, "Ещё", f.View);
    int clicks = 0;
    extra->OnClick = [&](TObject*) { ++clicks; };
    app.Click(f.Bar(), Centre(f.Bar()->ItemRect(1)));
    TMenuSession* s = TMenuSession::Current();
    ASSERT_NE(s, nullptr);
    // The new item was appended after "Мелко" and "Крупно", hence index 2; the menu shows it
    // although the form was already on the screen.
    app.Click(s->Level(0).Handle(), Centre(s->Level(0).ItemRect(2)));
    EXPECT_EQ(clicks, 1);
    delete extra;
    EXPECT_EQ(f.View->Count(), 2);
}

TEST(PopupMenus, ARightClickOnAControlOpensItsPopupMenu) {
    HeadlessApp app;
    TMenuForm f(app);
    auto* menu = new TPopupMenu(f.Form);
    TMenuItem* ip = Item(f.Form, "Установить IP-адрес", menu->Items());
    int clicks = 0;
    ip->OnClick = [&](TObject*) { ++clicks; };
    f.Form->SetPopupMenu(menu);
    // Queued before the click, since the right click opens the menu and needs its answer at once.
    app.AnswerNextDialog("Установить IP-адрес", "menu");
    app.Click(f.Form, {150, 150}, TDriverButton::Right);
    EXPECT_EQ(clicks, 1);
    // The menu remembers the control it was opened for, so a handler shared by several controls
    // can tell which one was clicked.
    EXPECT_EQ(menu->PopupComponent(), f.Form);
}

TEST(PopupMenus, AMenuByHandleTellsItsOwnerTheChosenCommand) {
    HeadlessApp app;
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    HWND owner = testwin::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(100, 100, 400, 300), nullptr,
                               [&](HWND, TMessage& m) {
                                   if (m.Msg == WM_COMMAND) commands.emplace_back(m.WParam, m.LParam);
                                   return false;
                               });
    HMENU menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    for (UINT id : {1u, 2u, 3u}) {
        const char* units[] = {"кг", "г", "мг"};
        // The identifiers start at 1, because 0 is what TrackPopupMenu returns when nothing is
        // chosen; hence the id - 1 for the array.
        EXPECT_TRUE(AppendMenu(menu, MF_STRING, id, units[id - 1]));
    }

    app.AnswerNextDialog("г", "menu");
    // Without TPM_RETURNCMD the result only reports success. The choice comes to the owner as a
    // WM_COMMAND message, so the queue has to run before the commands are counted.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTBUTTON, 200, 200, 0, owner, nullptr));
    EXPECT_EQ(app.Dialogs().back().Title, "кг, г, мг");
    app.RunUntilIdle();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 2u);  // the command, notification code 0
    EXPECT_EQ(commands[0].second, 0);

    app.AnswerNextDialog("мг", "menu");
    // With TPM_RETURNCMD the chosen identifier is the result itself, and a cancelled menu gives 0.
    // The owner gets no message for either, which the final count of 1 confirms.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 3);
    app.CancelNextDialog("menu");
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 0);

    // On the screen: Escape closes the menu and no command is sent.
    TDialogResponder responder = SetDialogResponder(nullptr);
    PostMessage(owner, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTBUTTON, 200, 200, 0, owner, nullptr));
    SetDialogResponder(std::move(responder));
    app.RunUntilIdle();
    EXPECT_EQ(commands.size(), 1u);

    EXPECT_TRUE(DestroyMenu(menu));
    // The handle is no longer valid after the first call, so destroying it again or appending to
    // it fails and returns false.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_FALSE(AppendMenu(menu, MF_STRING, 4, "т"));
    DestroyWindow(owner);
}
