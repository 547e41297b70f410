// Combo boxes: keyboard selection and its notifications, typed search, the drop-down
// window and its cancelling, the edit of the drop-down style, and the CB_ messages.
#include <gtest/gtest.h>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

struct ComboFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    int changes = 0, selects = 0, drops = 0, closes = 0;

    void Make(TComboBoxStyle style) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        combo = new TComboBox(form);
        combo->SetParent(form);
        combo->SetStyle(style);
        combo->SetBounds(10, 10, 150, 21);
        for (const char* s : {"Нет", "Нечет", "Чет", "Четность", "Маркер"}) combo->Items()->Add(s);
        combo->OnChange = [this](TObject*) { ++changes; };
        combo->OnDropDown = [this](TObject*) { ++drops; };
        combo->OnCloseUp = [this](TObject*) { ++closes; };
        form->Show();
        app.RunUntilIdle();
        app.Focus(combo);
    }
    bool ListShowing() {
        HWND list = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != form->Handle()) list = h;
            return true;
        });
        return list != nullptr;
    }
};

TEST_F(ComboFixture, DropDownListSelectsWithArrowsOneChangeEach) {
    Make(csDropDownList);
    EXPECT_EQ(combo->Height(), combo->ItemHeight() + 8);  // the field's height, not the one asked for
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    app.KeyPress(VK_DOWN);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Чет");
    EXPECT_EQ(changes, 3);
    app.KeyPress(VK_END);
    app.KeyPress(VK_DOWN);  // already at the end: no change
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(changes, 4);
    combo->OnSelect = [this](TObject*) { ++selects; };
    app.KeyPress(VK_HOME);
    EXPECT_EQ(selects, 1);  // OnSelect takes the place of OnChange
    EXPECT_EQ(changes, 4);
}

TEST_F(ComboFixture, TypingSelectsTheFirstItemWithThatStart) {
    Make(csDropDownList);
    app.TypeText("Ч");
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    app.TypeText("е");  // "Че" still fits
    app.TypeText("тн");
    EXPECT_EQ(combo->ItemIndex(), 3);
    app.TestClock().Advance(2000);
    app.TypeText("н");
    EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ComboFixture, EscapeClosesTheDropDownWithoutChangingTheSelection) {
    Make(csDropDownList);
    combo->SetItemIndex(1);
    app.KeyDown(VK_MENU);
    app.KeyPress(VK_DOWN);  // Alt+Down drops the list
    app.KeyUp(VK_MENU);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(ListShowing());
    EXPECT_EQ(drops, 1);
    app.KeyPress(VK_DOWN);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);  // the open list only moves its highlight
    app.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(closes, 1);

    app.KeyPress(VK_F4);
    app.KeyPress(VK_DOWN);
    app.KeyPress(VK_RETURN);  // Enter takes the highlighted item
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(closes, 2);
}

TEST_F(ComboFixture, ClickingAnItemOfTheDroppedListSelectsIt) {
    Make(csDropDownList);
    app.Click(combo);
    ASSERT_TRUE(combo->DroppedDown());
    // The list lies under the combo; its third item is two rows and a half down.
    TPoint under = combo->ClientToScreen({20, combo->Height() + combo->ItemHeight() * 2 + combo->ItemHeight() / 2});
    HWND list = WindowFromPoint(under);
    ASSERT_NE(list, nullptr);
    TPoint local = under;
    ScreenToClient(list, &local);
    app.MouseMove(list, local);
    app.Click(list, local);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);

    app.Click(combo);  // a click outside the open list closes it
    ASSERT_TRUE(combo->DroppedDown());
    TPoint away = form->ClientToScreen({300, 200});
    TPoint awayInList = away;
    ScreenToClient(list, &awayInList);
    app.Click(list, awayInList);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST_F(ComboFixture, TheDroppedListShowsItsOnePixelWindowFrame) {
    Make(csDropDownList);
    app.Click(combo);
    ASSERT_TRUE(combo->DroppedDown());
    HWND list = WindowFromPoint(combo->ClientToScreen({20, combo->Height() + 5}));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(GetAncestor(list, GA_ROOT), list);  // a pop-up of its own
    // The frame lies outside the list's client area: one pixel of the window-frame
    // colour all round, on the pop-up's own pixels.
    const TPixelSurface* s = WindowSurface(list);
    ASSERT_NE(s, nullptr);
    TRect r, box;
    GetWindowRect(list, &r);
    GetWindowRect(combo->Handle(), &box);
    EXPECT_EQ(r.TopLeft(), (TPoint{box.Left, box.Bottom}));  // right under the combo's frame
    ASSERT_EQ(s->Width, r.Width());
    ASSERT_EQ(s->Height, r.Height());
    const std::uint32_t frame = ColorRefToPixel(GetSysColor(COLOR_WINDOWFRAME)) & 0xFFFFFF;
    for (TPoint p : {TPoint{0, 0}, TPoint{r.Width() / 2, 0}, TPoint{r.Width() - 1, r.Height() / 2},
                     TPoint{r.Width() / 2, r.Height() - 1}, TPoint{0, r.Height() - 1}})
        EXPECT_EQ(s->At(p.X, p.Y) & 0xFFFFFF, frame) << p.X << "," << p.Y;
    EXPECT_NE(s->At(1, r.Height() - 2) & 0xFFFFFF, frame);  // inside it, the list
}

TEST_F(ComboFixture, DropDownStyleEditsItsTextAndSelectsMatchingItems) {
    Make(csDropDown);
    app.TypeText("abc");
    EXPECT_EQ(combo->Text(), "abc");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(combo->ItemIndex(), -1);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Нет");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(combo->SelLength(), 3);  // the chosen text is selected
    combo->SetText("Чет");
    EXPECT_EQ(combo->Perform(WM_GETTEXTLENGTH, 0, 0) >= 0, true);
    EXPECT_EQ(combo->Text(), "Чет");
}

TEST_F(ComboFixture, MessagesOfTheComboWindow) {
    Make(csDropDownList);
    TObject tag;
    EXPECT_EQ(combo->Perform(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Пусто")), 5);
    combo->Perform(CB_SETITEMDATA, 5, reinterpret_cast<LPARAM>(&tag));
    EXPECT_EQ(combo->Items()->Objects(5), &tag);
    EXPECT_EQ(combo->Perform(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("чет")), 2);
    EXPECT_EQ(combo->Perform(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Мар")), 4);
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(combo->Perform(CB_SETCURSEL, 42, 0), CB_ERR);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Perform(CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDSTATE, 0, 0), 1);
    combo->SetDroppedDown(false);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(closes, 1);
    combo->Items()->Delete(0);
    EXPECT_EQ(combo->Perform(CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(changes, 0);  // nothing of this was the user's doing
}

}  // namespace
