// The parameter grid's events: the editor of each kind of row, which cells can be
// edited, how floats are shown, what the Read and Write buttons take from their cells,
// and the poll check boxes.
#include "app/NumInput.h"
#include "controls/ZEVButton.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/ParameterGridFixture.h"
#include "tests/support/Later.h"

namespace {

// Calls the grid's handlers in three ways: through the grid's event properties, directly as
// methods of the main form, and by mouse presses that the fixture aims at a cell's button. Rows
// are looked up by caption. Column 1 holds the caption and the poll check box, 3 the value, 4 the
// Read button and 5 the Write button. Results are read from the parameter slot behind the row,
// from the cell text and from the request queue, where a pair is a slot and whether it is a read.
// Requests are checked while they wait there; no reply is involved.
const char* const FullAccessPassword = "Пароль для ограничения полного доступа (6 символов)";

TEST(ParameterGridEditors, EachKindOfRowGetsItsEditorInTheValueColumnOnly) {
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    // Taken before any event is called, so the combo's first item is compared with the list as the
    // window made it.
    const String baudFirst = f->BaudList->Strings(0);
    struct Case {
        const char* caption;
        TEditorType editor;
        const char* mask;
    } cases[] = {
        {"Сетевой адрес", edSpinEdit, ""},
        {"Скорость", edComboList, ""},
        {FullAccessPassword, edPassword, ""},
        {"TCP/IP: IP адрес устройства", edNormal, "!999.999.999.999;1;0"},
        {"Нижняя граница", edFloatSpinEdit, ""},
        {"E-mail - клиент: SMTP-сервер", edNormal, ""},
        {"Время доступа", edNormal, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Integer row = g.Row(c.caption);
        ASSERT_GE(row, 0);
        TEditorType editor = edNone;
        g.grid->OnGetEditorType(g.grid, 3, row, editor);
        EXPECT_EQ(editor, c.editor);
        // Starts as a mask no row has, so an expected empty mask must have been written by the
        // handler.
        String mask = "x";
        g.grid->OnGetEditMask(g.grid, 3, row, mask);
        EXPECT_EQ(mask, c.mask);
        // At column 0 the editor still holds the value column's answer, so edNone there must come
        // from the handler; the later columns show that nothing else replaces it.
        for (int col : {0, 1, 2, 4, 5, 6}) {
            g.grid->OnGetEditorType(g.grid, col, row, editor);
            EXPECT_EQ(editor, edNone) << col;
            g.grid->OnGetEditMask(g.grid, col, row, mask);
            EXPECT_EQ(mask, "") << col;
        }
        if (c.editor == edSpinEdit) {
            // The loop above ended on column 6, so the value column is asked for again before the
            // spin editor's limits are read.
            g.grid->OnGetEditorType(g.grid, 3, row, editor);
            TGridSpin* spin = GridSpinEditor(g.grid);
            EXPECT_EQ(spin->MinValue(), 1);
            // Modbus device addresses run from 1 to 247.
            EXPECT_EQ(spin->MaxValue(), 247);
            EXPECT_EQ(spin->Increment(), 1);
        }
        if (c.editor == edFloatSpinEdit) {
            g.grid->OnGetEditorType(g.grid, 3, row, editor);
            TGridSpin* spin = GridSpinEditor(g.grid);
            EXPECT_DOUBLE_EQ(spin->MinFloatValue(), -100000);
            EXPECT_DOUBLE_EQ(spin->MaxFloatValue(), 100000);
            // The step has passed through single precision: 0.1f widened to double is about
            // 0.1000000015, too far from 0.1 for this comparison, so the expected value takes the
            // same path.
            EXPECT_DOUBLE_EQ(spin->IncrementFloat(), static_cast<double>(0.1f));
        }
        if (c.editor == edComboList) {
            g.grid->OnGetEditorType(g.grid, 3, row, editor);
            TGridCombo* combo = GridComboEditor(g.grid);
            ASSERT_EQ(combo->Items()->Count(), f->BaudList->Count());
            EXPECT_EQ(combo->Items()->Strings(0), baudFirst);
        }
    }
    // The password cell is masked once it holds a password.
    const Integer password = g.Row(FullAccessPassword);
    // Starts true, so the false expected for the still empty password has to be written by the
    // handler. This event takes the row before the column, unlike the editor events above.
    bool masked = true;
    g.grid->OnIsPasswordCell(g.grid, password, 3, masked);
    EXPECT_FALSE(masked);
    g.Param(FullAccessPassword).Text->SetText("secret");
    g.grid->OnIsPasswordCell(g.grid, password, 3, masked);
    EXPECT_TRUE(masked);
    // The password is still set here, so only the column can turn the mask off.
    g.grid->OnIsPasswordCell(g.grid, password, 1, masked);
    EXPECT_FALSE(masked);
}

TEST(ParameterGridEditors, TheAccessTimeIsSetInTheNumberDialog) {
    ParameterGridWindow g;
    auto* dialog = g.w.app.CreateForm<TNumInput_Form>();
    IntParameter& row = *g.Param("Время доступа").Int;
    // Only the slot is changed, not the cell, so the time the dialog opens with comes from the
    // slot.
    row.Value = 1700000000;
    EXPECT_FALSE(g.CanEdit(row.Row, 3));  // no inplace editor

    // 1700000000 is 14.11.2023 22:13:20; the user moves the day on by two.
    String label;
    TDateTime shown = 0;
    // Scheduled before the click, because OnClickCell does not return until the dialog is closed.
    // The caption and the time are copied first, before the keys change the date.
    Later(dialog, 20, [&] {
        label = dialog->Info_Label->Caption();
        shown = *dialog->DateTimeValue;
        g.w.app.Focus(dialog->DateEdit_DateTimePicker);
        g.w.app.KeyPress(VK_UP);
        g.w.app.KeyPress(VK_UP);
        g.w.app.Click(dialog->OK_ZEVButton);
    });
    g.grid->OnClickCell(g.grid, row.Row, 3);
    EXPECT_EQ(dialog->Mode, NumInputDateTime);
    EXPECT_EQ(label, "Время доступа");
    EXPECT_EQ(DateTimeToUnixSeconds(shown), 1700000000);
    // Each Up key adds one day of 86400 seconds, giving 1700172800. The time of day is untouched,
    // and the cell shows those seconds read as UTC.
    EXPECT_EQ(row.Value, 1700000000 + 2 * 86400);
    EXPECT_EQ(g.grid->Cells(3, row.Row), "16.11.2023 22:13:20");

    // Cancel leaves the row; a read-only time opens nothing.
    Later(dialog, 20, [&] { g.w.app.Click(dialog->Cancel_ZEVButton); });
    g.grid->OnClickCell(g.grid, row.Row, 3);
    EXPECT_EQ(row.Value, 1700000000 + 2 * 86400);
    // The second row with this caption is the read-only one, hence the index 1.
    const IntParameter& logged = *g.Param("Время доступа", 1).Int;
    // Has to stop the test if it fails: a writable row would open the dialog on the click below,
    // and no answer is scheduled for it.
    ASSERT_TRUE(logged.ReadOnly);
    g.grid->OnClickCell(g.grid, logged.Row, 3);  // would wait for a dialog nobody closes
}

TEST(ParameterGridEditing, ReadOnlyAndQueuedRowsAndAFullQueue) {
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    const Integer measured = g.Row("Измеренное значение КВР");
    const Integer address = g.Row("Сетевой адрес");
    // A read-only row: Read but no Write, and no edit.
    EXPECT_TRUE(g.grid->HasButton(4, measured));
    EXPECT_FALSE(g.grid->HasButton(5, measured));
    EXPECT_TRUE(g.CanEdit(measured, 4));
    EXPECT_FALSE(g.CanEdit(measured, 3));
    EXPECT_TRUE(g.CanEdit(address, 3));
    EXPECT_TRUE(g.CanEdit(address, 5));
    EXPECT_FALSE(g.CanEdit(address, 2));

    g.Read(measured);
    ASSERT_EQ(g.Queue(), (std::vector<std::pair<Integer, bool>>{{g.Slot("Измеренное значение КВР"), true}}));
    // Queued directly rather than through the button, so the address row is waiting without any
    // click of its own. The queue now holds two requests.
    ASSERT_TRUE(f->QueueModbusRequest(g.Slot("Сетевой адрес"), true, nullptr, 0, nullptr));
    // Its cells are locked and its buttons do nothing while it waits.
    EXPECT_FALSE(g.CanEdit(address, 3));
    EXPECT_FALSE(g.CanEdit(address, 4));
    EXPECT_FALSE(g.CanEdit(address, 5));
    // Real presses on both buttons of the waiting row; the count staying at 2 shows that neither
    // added a request.
    g.Write(address);
    g.Read(address);
    EXPECT_EQ(f->RequestQueueCount, 2);

    // With 100 requests waiting a click goes without a word.
    while (f->QueueModbusRequest(g.Slot("Серийный номер"), true, nullptr, 0, nullptr)) {}
    ASSERT_EQ(f->RequestQueueCount, RequestQueueSize);
    // This row has no request of its own waiting, so only the full queue can hold the click back.
    f->Pars_RedIzevozUvuvButtonClick(g.grid, 4, g.Row("Название"));
    EXPECT_EQ(f->RequestQueueCount, RequestQueueSize);
    EXPECT_TRUE(g.w.app.Boxes().empty());
}

TEST(ParameterGridFloats, RowsShowTheirOwnFormatOnlyWhileFormatsAreOn) {
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    const Integer period = g.Row("Период опроса датчика, c.");
    const Integer low = g.Row("Нижняя граница");
    g.grid->SetFloats(3, period, 0.3f);
    g.grid->SetFloats(3, low, 0.0f);
    f->FltFmtEna = true;
    // 0.3f is really about 0.3000000119; the row's one decimal hides the rest, and the comma comes
    // from the Russian formats the fixture sets.
    EXPECT_EQ(g.grid->GetFormattedCell(3, period), "0,3");
    EXPECT_EQ(g.grid->GetFormattedCell(3, low), "0,000");
    bool isFloat = false;
    String format;
    g.grid->OnGetFloatFormat(g.grid, 3, period, isFloat, format);
    EXPECT_TRUE(isFloat);
    EXPECT_EQ(format, "%.1f");
    g.grid->OnGetFloatFormat(g.grid, 3, low, isFloat, format);
    EXPECT_EQ(format, "%.3f");
    // isFloat is still true from the call before, so the handler must clear it for a column other
    // than the value's.
    g.grid->OnGetFloatFormat(g.grid, 2, low, isFloat, format);
    EXPECT_FALSE(isFloat);
    // With formats off the same cells show ten decimals, so the format changes only what is
    // displayed and not the number the cell keeps.
    f->FltFmtEna = false;
    EXPECT_EQ(g.grid->GetFormattedCell(3, period), "0,3000000119");
    EXPECT_EQ(g.grid->GetFormattedCell(3, low), "0,0000000000");
}

TEST(ParameterGridButtons, AWriteTakesTheCellsValueOrRefusesText) {
    struct Case {
        const char* caption;
        const char* cell;
        const char* error;  // the box, when the cell holds no number
        // Reads the stored value from the slot, so that it can be compared apart from the cell's
        // text.
        std::function<String(TParameterSlot&)> value;
        const char* rewritten;
    };
    auto intValue = [](TParameterSlot& s) { return IntToStr(s.Int->Value); };
    auto floatValue = [](TParameterSlot& s) { return FloatToStr(s.Float->Value); };
    auto addressValue = [](TParameterSlot& s) { return s.IPAddr->Text(); };
    const Case cases[] = {
        {"Нижняя граница", "12abc", "Cell does not contain a float value.", floatValue, "12abc"},
        {"Постоянная времени цифрового фильтра", "abc", "Cell does not contain integer value.", intValue, "abc"},
        {"Сетевой адрес", "abc", "Cell does not contain integer value.", intValue, "abc"},
        {"Нижняя граница", "", nullptr, floatValue, ""},
        {"Нижняя граница", "-2,5", nullptr, floatValue, "-2,5"},
        {"Постоянная времени цифрового фильтра", "", nullptr, intValue, ""},
        {"Постоянная времени цифрового фильтра", "-", nullptr, intValue, "-"},
        {"TCP/IP: IP адрес устройства", "127. 0. 0.  5", nullptr, addressValue, "127.0.0.5"},
        {"TCP/IP: IP адрес устройства", "127.x.0.5", nullptr, addressValue, "192.168.0.254"},
    };
    // Runs parallel to the cases above, one entry each in the same order; a case added there needs
    // its entry here.
    const char* expected[] = {"7", "7", "7", "0", "-2,5", "0", "0", "127.0.0.5", "192.168.0.254"};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " '" + c.cell + "'");
        // A new window for each case, so the queue starts empty and can be compared whole.
        ParameterGridWindow g;
        TParameterSlot& slot = g.Param(c.caption);
        // 7 differs from each number typed in the cases: still finding 7 means the write was
        // refused, and finding 0 means the blank was really stored.
        if (slot.Int) slot.Int->Value = 7;
        if (slot.Float) slot.Float->Value = 7;
        const Integer row = *slot.RowField();
        g.grid->SetCells(3, row, c.cell);
        // The answer is prepared before the press, since the box opens while the press is being
        // handled.
        if (c.error) g.w.app.AnswerNextBox(IDOK, c.error);
        g.Write(row);
        if (c.error) {
            ASSERT_EQ(g.w.app.Boxes().size(), 1u);
            EXPECT_EQ(g.w.app.Boxes()[0].Text, c.error);
            EXPECT_EQ(g.form->RequestQueueCount, 0);
            // Matters for the network address row, where a write that is accepted starts that
            // change and disables the grid.
            EXPECT_EQ(g.form->NetChangeStep, 0);  // no change of the serial settings begins
            EXPECT_TRUE(g.grid->Enabled());
        } else {
            EXPECT_TRUE(g.w.app.Boxes().empty());
            EXPECT_EQ(g.Queue(), (std::vector<std::pair<Integer, bool>>{{g.Slot(c.caption), false}}));
        }
        EXPECT_EQ(c.value(slot), expected[i++]);
        // Only an address is rewritten in its cell. A lone minus stays as typed although 0 was
        // stored.
        EXPECT_EQ(g.grid->Cells(3, row), c.rewritten);
    }
}

TEST(ParameterGridEditing, EditorsStoreTheirValuesInTheRows) {
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    // The row stores the index of the chosen item, 5, and does not need the item's text, which is
    // passed empty.
    f->Pars_RedIzevozUvuvComboChange(g.grid, 3, g.Row("Скорость"), 5, "");
    EXPECT_EQ(g.Param("Скорость").Int->Value, 5);
    f->Pars_RedIzevozUvuvSpinClick(g.grid, 3, g.Row("Сетевой адрес"), 33, true);
    EXPECT_EQ(g.Param("Сетевой адрес").Int->Value, 33);
    // The float cell keeps the row's decimals, halves rounded away from zero.
    const Integer low = g.Row("Нижняя граница");
    g.grid->SetCells(3, low, "-1,2345");
    // The slot keeps -1.2345 while the cell is rounded to the row's three decimals: -1,235, where
    // rounding halves to even would give -1,234. The zeros after it are the ten decimals of the
    // cell's text.
    f->Pars_RedIzevozUvuvFloatSpinClick(g.grid, 3, low, -1.2345, false);
    EXPECT_FLOAT_EQ(g.Param("Нижняя граница").Float->Value, -1.2345f);
    EXPECT_EQ(g.grid->Cells(3, low), "-1,2350000000");
    // Editing done reads the blanks of an address as zeros and takes the text rows' cells.
    const Integer address = g.Row("TCP/IP: IP адрес устройства");
    g.grid->SetCells(3, address, "10. 0. 0.  5");
    g.grid->SetCells(3, g.Row("E-mail - клиент: SMTP-сервер"), "mail.test");
    // The event names no row, so this one call has to pick up both cells changed above.
    f->Pars_RedIzevozUvuvEditingDone(g.grid);
    EXPECT_EQ(g.Param("TCP/IP: IP адрес устройства").IPAddr->Text(), "10.0.0.5");
    EXPECT_EQ(g.grid->Cells(3, address), "10.0.0.5");
    EXPECT_EQ(g.Param("E-mail - клиент: SMTP-сервер").Text->Text(), "mail.test");
}

TEST(ParameterGridButtons, APressReleasedBesideTheButtonSendsNothing) {
    ParameterGridWindow g;
    const Integer row = g.Row("Постоянная времени цифрового фильтра");
    // Called only to scroll the row into view. The release point below is worked out before
    // PressButton does its own scrolling, so without this it could belong to the cell's old
    // position.
    g.ButtonPoint(5, row);
    g.PressButton(5, row, Centre(g.grid->CellRect(6, row)));
    EXPECT_EQ(g.form->RequestQueueCount, 0);
    // The same press released on the button does queue a request, so the zero above is not due to
    // a missed button.
    g.PressButton(5, row);
    EXPECT_EQ(g.form->RequestQueueCount, 1);
}

TEST(ParameterGridCheckBoxes, PartnersTickTogetherAndTheLastUntickStopsThePoll) {
    ParameterGridWindow g;
    TMain_Form* f = g.form;
    TMenuItem* start = f->AnalogsPollStart_MenuItem;
    const Integer measured = g.Row("Измеренное значение КВР");
    const Integer error = g.Row("Регистр ошибки");
    auto ticked = [&](Integer Row) {
        bool state = false;
        g.grid->GetCheckBoxState(1, Row, state);
        return state;
    };
    auto tick = [&](Integer Row, bool State) {
        // Sets the box and then calls the click event by hand, which together stand for the user's
        // click.
        g.grid->SetCheckBoxState(1, Row, State);
        g.grid->OnCheckBoxClick(g.grid, 1, Row, State);
    };
    EXPECT_TRUE(g.CanEdit(measured, 1));
    EXPECT_FALSE(start->Enabled());
    tick(measured, true);
    EXPECT_TRUE(ticked(error));
    EXPECT_TRUE(start->Enabled());
    tick(g.Row("Относительная влажность RH, %"), true);
    EXPECT_TRUE(ticked(g.Row("Температура, град.C")));
    // Unticking this pair leaves only the measured value and its error register to be polled,
    // which is why two reads are expected below.
    tick(g.Row("Относительная влажность RH, %"), false);
    EXPECT_FALSE(ticked(g.Row("Температура, град.C")));

    // The poll runs and its reads wait in the queue; unticking the last row stops it.
    f->SetPolling(true);
    EXPECT_FALSE(start->Enabled());
    EXPECT_TRUE(f->AnalogsPollStop_MenuItem->Enabled());
    // The timer's handler is called directly, so the poll's reads are queued without waiting for
    // time to pass.
    f->Sender_TimerTimer(f->Sender_Timer);
    EXPECT_EQ(g.Queue(), (std::vector<std::pair<Integer, bool>>{{g.Slot("Измеренное значение КВР"), true},
                                                                 {g.Slot("Регистр ошибки"), true}}));
    // The measured value stays ticked, so the poll goes on. Unlike the humidity row above, this
    // row does not take its partner's tick away with it.
    tick(error, false);
    EXPECT_TRUE(f->PollingActive);
    tick(measured, false);
    EXPECT_FALSE(f->PollingActive);
    EXPECT_FALSE(start->Enabled());
    EXPECT_FALSE(f->AnalogsPollStop_MenuItem->Enabled());
    EXPECT_EQ(f->RequestQueueCount, 0);
    // Stopping again leaves the queue alone.
    ASSERT_TRUE(f->QueueModbusRequest(g.Slot("Название"), true, nullptr, 0, nullptr));
    f->SetPolling(false);
    EXPECT_EQ(f->RequestQueueCount, 1);

    // A ticked row of a closed group counts only once the group is open again.
    tick(measured, true);
    EXPECT_TRUE(start->Enabled());
    const Integer group = f->GroupOfOpenFlag(g.Param("Измеренное значение КВР").GroupOpen());
    // In this call true closes the group and false opens it again, as the checks after each call
    // show.
    f->SetParameterGroupExpanded(group, true);
    EXPECT_FALSE(f->AnyPollRowChecked());
    tick(g.Row("Относительная влажность RH, %"), true);
    EXPECT_TRUE(start->Enabled());
    // The measured value is still ticked in its closed group, but the menu item goes off because
    // no row in an open group is left.
    tick(g.Row("Относительная влажность RH, %"), false);
    EXPECT_FALSE(start->Enabled());
    f->SetParameterGroupExpanded(group, false);
    EXPECT_TRUE(f->AnyPollRowChecked());
}

}  // namespace
