// Check list boxes: the box takes clicks and Space, states stay with their items, and an
// owner-drawn list draws its items beside the boxes.
#include <gtest/gtest.h>

#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/Forms.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

TEST(CheckListBox, ClicksOnTheBoxAndSpaceToggleAndFireClickCheck) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    auto* list = new TCheckListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 160, 120);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(18);
    std::vector<TRect> drawnAt;
    list->OnDrawItem = [&](TWinControl*, int, TRect r, TOwnerDrawState) { drawnAt.push_back(r); };
    int checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    list->Items()->SetText("Температура\r\nВлажность\r\nДавление\r\n");
    form->Show();
    app.RunUntilIdle();

    ASSERT_FALSE(drawnAt.empty());
    EXPECT_EQ(drawnAt.front().Left, list->CheckWidth());  // the text starts after the box

    const int border = (list->Height() - list->ClientHeight()) / 2;
    app.Click(list, {border + 5, border + 18 + 9});  // the box of the second item
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(checks, 1);
    app.Click(list, {border + 80, border + 9});      // the text of the first: selects only
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(checks, 1);
    app.Focus(list);
    app.KeyPress(VK_SPACE);
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(checks, 2);

    list->SetAllowGrayed(true);
    app.KeyPress(VK_SPACE);
    EXPECT_EQ(list->State(0), cbGrayed);
    list->SetItemEnabled(2, false);
    app.Click(list, {border + 5, border + 36 + 9});
    EXPECT_FALSE(list->Checked(2));

    list->Items()->Insert(0, "Новый");  // states move with their items
    EXPECT_EQ(list->State(1), cbGrayed);
    EXPECT_TRUE(list->Checked(2));
    EXPECT_FALSE(list->ItemEnabled(3));
}

}  // namespace
