// Menu items as a tree: radio groups, enabling, run-time sub-items, commands,
// shortcuts and hot keys.
#include <gtest/gtest.h>

#include "platform/ui/Menus.h"
#include "platform/ui/VirtualKeys.h"

namespace {
TMenuItem* Item(TComponent* owner, const String& caption, TMenuItem* parent) {
    auto* i = new TMenuItem(owner);
    i->SetCaption(caption);
    parent->Add(i);
    return i;
}
}  // namespace

TEST(MenuItems, CheckingARadioItemUnchecksOnlyItsOwnGroup) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = Item(&menu, "A", menu.Items());
    TMenuItem* b = Item(&menu, "B", menu.Items());
    TMenuItem* other = Item(&menu, "C", menu.Items());
    for (TMenuItem* i : {a, b, other}) i->SetRadioItem(true);
    other->SetGroupIndex(2);
    other->SetChecked(true);
    a->SetChecked(true);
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
    EXPECT_TRUE(menu.DispatchCommand(save->Command()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(menu.DispatchCommand(Word(save->Command() + 1000)));
    EXPECT_EQ(save->GetParentMenu(), &menu);
    EXPECT_EQ(menu.Items()->Find("файл"), file);

    save->SetEnabled(true);
    save->SetShortCut(TShortCut(scCtrl | 'S'));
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
    modes->Remove(last);
    EXPECT_EQ(last->Parent(), nullptr);
    modes->Insert(0, last);
    EXPECT_EQ(last->MenuIndex(), 0);
    EXPECT_THROW(modes->Add(last), EMenuError);
    EXPECT_THROW(modes->Items(5), EMenuError);

    const int before = form.ComponentCount();
    modes->Clear();  // frees them; their owner forgets them
    EXPECT_EQ(modes->Count(), 0);
    EXPECT_EQ(form.ComponentCount(), before - 2);
}

TEST(MenuItems, HotKeysAndShortcutTexts) {
    EXPECT_EQ(GetHotkey("&Файл"), 'Ф');
    EXPECT_EQ(GetHotkey("Save && &Quit"), 'Q');
    EXPECT_EQ(GetHotkey("No key &"), 0);
    EXPECT_EQ(StripHotkey("Save && &Quit"), "Save & Quit");

    struct Case { char hotkey, typed; bool match; };
    const Case cases[] = {
        {'Ф', 'f', true}, {'Ф', 'F', true}, {'ф', 'F', true}, {'F', 'f', true},
        {'Ф', 'ф', true}, {'Ф', 'a', false}, {'С', 's', true}, {0, 'a', false},
    };
    for (const Case& c : cases) EXPECT_EQ(HotkeyMatches(c.hotkey, c.typed), c.match) << c.hotkey << c.typed;

    EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | 'S')), "Ctrl+S");
    EXPECT_EQ(ShortCutToText(TShortCut(scShift | Word(VK_F5))), "Shift+F5");
    EXPECT_EQ(ShortCutToText(TShortCut(VK_DELETE)), "Del");
}
