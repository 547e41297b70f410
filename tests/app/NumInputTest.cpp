// The number input dialog in its four modes: what the value edit offers, what OK writes
// back to the caller and that Cancel writes nothing.
#include "app/NumInput.h"

#include "controls/ZEVButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/ClipboardText.h"
#include "tests/app/DialogFixture.h"

namespace {

// Holds one dialog for the whole test, with shortcuts to its value edit and date picker. A test
// points the dialog at a local variable, picks a mode where it matters, and passes RunModal the
// steps to play while the dialog is open. OK writes through that pointer and Cancel leaves the
// variable alone, so results are checked after RunModal returns. The variable must outlive each
// run that uses it. As the dialog is not rebuilt between runs, a later run also shows that state
// is refreshed on opening.
struct NumInput : DialogFixture {
    TNumInput_Form* dialog = app.CreateForm<TNumInput_Form>();
    TVivIdovEdit* spin = dialog->Val_VivIdovEdit;
    TDateTimePicker* picker = dialog->DateEdit_DateTimePicker;

    // Selects [Start, Start + Length) of the value edit's text and types Text over it.
    void TypeOver(int Start, int Length, const String& Text) {
        // TypeText names no control, so the keys go to whatever has the focus; without this line
        // they could land in the date picker or on a button.
        app.Focus(spin);
        spin->SetSelStart(Start);
        spin->SetSelLength(Length);
        app.TypeText(Text);
    }
    // Pastes Text over the whole value edit, as typing a decimal separator is left to
    // the program's own key handling.
    void Paste(const String& Text) {
        PutClipboardText(Text);
        app.Focus(spin);
        // Selecting everything first makes the paste replace the old text instead of being
        // inserted into it.
        Chord(VK_CONTROL, 'A');
        Chord(VK_CONTROL, 'V');
    }
};

TEST_F(NumInput, CaptionsButtonsAndThePrompt) {
    Word value = 1;
    // Mode is left at its default here; the pointer gives the dialog a value to show while it is
    // open.
    dialog->WordValue = &value;
    dialog->Info_Label->SetCaption("Период опроса датчика");
    EXPECT_EQ(NumInput_Form, dialog);
    EXPECT_EQ(dialog->Caption(), "Укажите значение");
    EXPECT_EQ(dialog->OK_ZEVButton->Caption(), "OK");
    EXPECT_EQ(dialog->Cancel_ZEVButton->Caption(), "Отмена");
    String shownPrompt;
    RunModal(dialog, [&] {
        // Read while the dialog is open and compared afterwards, which shows that opening it keeps
        // the caption set beforehand.
        shownPrompt = dialog->Info_Label->Caption();
        app.SaveToPNG(dialog, SnapshotPath("NumInputMode0.png"));
        app.Click(dialog->Cancel_ZEVButton);
    });
    EXPECT_EQ(shownPrompt, "Период опроса датчика");
}

TEST_F(NumInput, SmallIntegerModeOffersZeroToTenThousandAndOkStoresIt) {
    Word value = 345;
    dialog->Mode = NumInputWord;
    dialog->WordValue = &value;
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(spin->SpinType(), sptNormal);
        EXPECT_EQ(spin->MinValue(), 0);
        EXPECT_EQ(spin->MaxValue(), 10000);
        EXPECT_FALSE(spin->Signed());
        EXPECT_EQ(spin->Text(), "345");
        EXPECT_FALSE(picker->Visible());
        // Replaces all three digits of "345". From 9999 the first click reaches 10000, and the
        // second must stop at the maximum.
        TypeOver(0, 3, "9999");
        app.Click(spin->Button()->UpButton());
        app.Click(spin->Button()->UpButton());
        EXPECT_EQ(spin->Text(), "10000");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(value, 10000);

    // A number typed beyond the range is stored as the range's end, never wrapped into 16 bits.
    RunModal(dialog, [&] {
        // The stored 10000 comes back as the starting text, so five characters have to be
        // replaced. Cut to 16 bits, 70000 would become 70000 - 65536 = 4464.
        EXPECT_EQ(spin->Text(), "10000");
        TypeOver(0, 5, "70000");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(value, 10000);

    // Set back to a value other than the range's end, so that a write on Cancel would show up.
    value = 345;
    const int cancelled = RunModal(dialog, [&] {
        TypeOver(0, 3, "77");
        app.Click(dialog->Cancel_ZEVButton);
    });
    EXPECT_EQ(cancelled, mrCancel);
    EXPECT_EQ(value, 345);
}

TEST_F(NumInput, UnsignedModeCoversThirtyTwoBitsInWholeStepsAndRoundsHalvesToEven) {
    Cardinal value = 4294967295u;
    dialog->Mode = NumInputCardinal;
    dialog->CardinalValue = &value;
    RunModal(dialog, [&] {
        // The edit is a float one although the target is a whole number, so fractions can be
        // entered and OK has to round them.
        EXPECT_EQ(spin->SpinType(), sptFloat);
        EXPECT_EQ(spin->MinValue(), 0);
        EXPECT_EQ(static_cast<Cardinal>(spin->MaxValue()), 4294967295u);
        EXPECT_FALSE(spin->Signed());
        EXPECT_DOUBLE_EQ(spin->IncrementFloat(), 1.0);
        EXPECT_EQ(spin->Text(), "4294967295");
        EXPECT_FALSE(picker->Visible());
        app.Click(spin->Button()->UpButton());  // nothing beyond 32 bits
        EXPECT_EQ(spin->Text(), "4294967295");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(value, 4294967295u);

    struct Case { const char* typed; Cardinal stored; };
    // 12,5 lies halfway and goes down to the even 12, where rounding up would give 13; 13,5 goes
    // up to 14, where truncation would give 13. Successive results differ, so a run that stored
    // nothing would fail instead of passing on the value left by the case before.
    for (Case c : {Case{"12,5", 12}, Case{"13,5", 14}, Case{"7,49", 7}, Case{"0", 0}}) {
        RunModal(dialog, [&] {
            Paste(c.typed);
            EXPECT_EQ(spin->Text(), c.typed);
            app.Click(dialog->OK_ZEVButton);
        });
        EXPECT_EQ(value, c.stored) << c.typed;
    }

    value = 5;
    RunModal(dialog, [&] {
        app.Click(spin->Button()->DownButton());
        app.Click(spin->Button()->DownButton());
        EXPECT_EQ(spin->Text(), "3");
        app.Click(dialog->Cancel_ZEVButton);
    });
    EXPECT_EQ(value, 5u);
}

TEST_F(NumInput, DateModeTakesTheDayFromThePickerAndTheTimeFromTheEdit) {
    // A TDateTime counts days in its whole part and the time of day in its fraction, so adding the
    // two gives one moment.
    const TDateTime start = EncodeDate(2013, 3, 5) + EncodeTime(15, 42, 10, 0);
    TDateTime value = start;
    dialog->Mode = NumInputDateTime;
    dialog->DateTimeValue = &value;
    dialog->Info_Label->SetCaption("Время начала");
    RunModal(dialog, [&] {
        EXPECT_TRUE(picker->Visible());
        EXPECT_TRUE(picker->Focused());  // typing starts with the day
        EXPECT_EQ(picker->DateFormat(), dfShort);
        EXPECT_EQ(picker->DateMode(), dmComboBox);
        EXPECT_EQ(picker->Text(), "05.03.2013");
        EXPECT_EQ(spin->SpinType(), sptTime);
        EXPECT_EQ(spin->Text(), "15:42:10");
        app.SaveToPNG(dialog, SnapshotPath("NumInputMode2.png"));
        app.Focus(picker);
        app.KeyPress(VK_UP);  // the day field
        app.KeyPress(VK_UP);
        EXPECT_EQ(picker->Text(), "07.03.2013");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", value), "07.03.2013 15:42:10");

    // The run before stored the 7th, so the start is restored to show that the day stays put when
    // only the time is edited.
    value = start;
    RunModal(dialog, [&] {
        // Offsets 0, 3 and 6 are the hours, minutes and seconds of "15:42:10". Two digits replace
        // two digits each time, so the later offsets stay valid.
        TypeOver(0, 2, "21");
        TypeOver(3, 2, "05");
        TypeOver(6, 2, "00");
        EXPECT_EQ(spin->Text(), "21:05:00");
        app.Click(dialog->OK_ZEVButton);
    });
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", value), "05.03.2013 21:05:00");

    value = start;
    RunModal(dialog, [&] {
        // Both the day and the hour are changed before Cancel, so the exact comparison below would
        // catch either half being written.
        app.Focus(picker);
        app.KeyPress(VK_DOWN);
        TypeOver(0, 2, "09");
        app.Click(dialog->Cancel_ZEVButton);
    });
    EXPECT_EQ(value, start);
}

TEST_F(NumInput, FloatModeStoresTheEditsFloat) {
    Single value = 2.5f;
    dialog->Mode = NumInputSingle;
    dialog->SingleValue = &value;
    RunModal(dialog, [&] {
        EXPECT_EQ(spin->SpinType(), sptFloat);
        // Both limits are 0, yet 36,6 is stored below: equal limits do not clamp the value in this
        // mode.
        EXPECT_EQ(spin->MinValue(), 0);
        EXPECT_EQ(spin->MaxValue(), 0);
        EXPECT_FALSE(spin->Signed());
        EXPECT_EQ(spin->Text(), "2,5");
        EXPECT_FALSE(picker->Visible());
        Paste("36,6");
        app.Click(dialog->OK_ZEVButton);
    });
    // 36.6 has no exact binary form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(value, 36.6f);
}

TEST_F(NumInput, TheDatePickerHidesAgainWhenTheNextUseIsNoDate) {
    TDateTime when = EncodeDate(2013, 3, 5);
    Word number = 12;
    dialog->Mode = NumInputDateTime;
    dialog->DateTimeValue = &when;
    // This run only brings the picker into view; without it the next run could not show that the
    // picker gets hidden again.
    RunModal(dialog, [&] { app.Click(dialog->Cancel_ZEVButton); });
    dialog->Mode = NumInputWord;
    dialog->WordValue = &number;
    RunModal(dialog, [&] {
        EXPECT_FALSE(picker->Visible());
        EXPECT_TRUE(spin->Focused());
        EXPECT_EQ(spin->Text(), "12");
        app.Click(dialog->Cancel_ZEVButton);
    });
}

}  // namespace
