// A list's scroll bar arrow held down moves the list a row at each step for as long as
// it is held.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListBox.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScrollBarPoints.h"

TEST(ListBoxScrollHold, AHeldArrowMovesTheListARowAtEachStep) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    for (int i = 0; i < 200; ++i) list->Items()->Add("Адрес " + std::to_string(i));
    form->Show();
    app.RunUntilIdle();
    const HWND h = list->Handle();
    ASSERT_FALSE(IsRectEmpty(ScrollBarRect(h, SB_VERT)));

    // Held for 1.5 s: a row at once, one more after the delay, then one at each beat.
    const TPoint down = ScrollArrowPoint(h, SB_VERT, false);
    app.MouseDown(h, down);
    EXPECT_EQ(list->TopIndex(), 1);
    app.Advance(1500);
    app.MouseUp(h, down);
    const int steps = 2 + static_cast<int>((1500 - ScrollRepeatDelay) / ScrollRepeatInterval);
    EXPECT_EQ(list->TopIndex(), steps);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), steps);
    app.Advance(1000);
    EXPECT_EQ(list->TopIndex(), steps);
    // The press and the release were the bar's: no item was chosen.
    EXPECT_EQ(list->ItemIndex(), -1);

    // The up arrow brings it back the same way.
    const TPoint up = ScrollArrowPoint(h, SB_VERT, true);
    app.MouseDown(h, up);
    app.Advance(1000);
    app.MouseUp(h, up);
    EXPECT_EQ(list->TopIndex(), steps - 2 - static_cast<int>((1000 - ScrollRepeatDelay) / ScrollRepeatInterval));
}
