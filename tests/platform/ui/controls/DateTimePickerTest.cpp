// The date picker: its text in the short date format, field keys, the drop-down
// calendar chosen with the mouse, and the check box.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Snapshots.h"

using namespace probes;

namespace {
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
}

TEST(DateTimePicker, ShowsTheShortDateAndTheCalendarChoosesADayWithTheMouse) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* picker = new TDateTimePicker(form);
    picker->SetParent(form);
    picker->SetBounds(10, 10, 120, 21);
    picker->SetDate(EncodeDate(2013, 3, 5));
    int changes = 0, closed = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    picker->OnCloseUp = [&](TObject*) { ++closed; };
    app.RunUntilIdle();
    EXPECT_EQ(picker->Text(), FormatDateTime(ShortDateFormat, EncodeDate(2013, 3, 5)));
    EXPECT_EQ(picker->Text(), "05.03.2013");  // the Russian profile of the test locale

    app.Click(picker, Centre(picker->ButtonRect()));
    TMonthCalendarPopup* cal = picker->Calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->ShownMonth(), 3);
    app.SaveToPNG(cal->Handle(), SnapshotPath("month-calendar.png"));
    app.Click(cal->Handle(), Centre(cal->DayRect(EncodeDate(2013, 3, 20))));
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 3, 20));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(closed, 1);

    // The arrow to the next month, then a day there; a press outside only closes.
    app.Click(picker, Centre(picker->ButtonRect()));
    cal = picker->Calendar();
    ASSERT_NE(cal, nullptr);
    app.Click(cal->Handle(), Centre(cal->NextArrowRect()));
    EXPECT_EQ(cal->ShownMonth(), 4);
    app.Click(cal->Handle(), Centre(cal->DayRect(EncodeDate(2013, 4, 1))));
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 4, 1));
    app.Click(picker, Centre(picker->ButtonRect()));
    app.Click(form, {250, 150});
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 4, 1));
}

TEST(DateTimePicker, KeysChangeTheSelectedFieldAndDigitsAreTyped) {
    HeadlessApp app;
    TForm* form = ShownForm(app);
    auto* picker = new TDateTimePicker(form);
    picker->SetParent(form);
    picker->SetDate(EncodeDate(2013, 1, 31));
    app.Focus(picker);
    app.KeyPress(VK_RIGHT);  // the month
    app.KeyPress(VK_UP);
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 2, 28));  // the day is cut to the month
    app.KeyPress(VK_HOME);
    app.TypeText("15");  // the day, then on to the month
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 2, 15));
    EXPECT_EQ(picker->SelectedField(), 1);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(picker->Date(), EncodeDate(2013, 1, 15));

    picker->SetShowCheckbox(true);
    app.Click(picker, Centre(picker->CheckBoxRect()));
    EXPECT_FALSE(picker->Checked());

    picker->SetKind(dtkTime);
    picker->SetTime(EncodeTime(9, 5, 0, 0));
    EXPECT_EQ(picker->Text(), FormatDateTime(LongTimeFormat, picker->DateTime()));
}
