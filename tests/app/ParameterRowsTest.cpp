// The parameter row builders beyond what the catalogue itself shows: register spans,
// long texts, and the table's limit.
#include "tests/app/MainWindowFixture.h"

TEST(ParameterRows, EachKindSpansItsRegisters) {
    MainWindow w;
    struct Case { const char* Caption; Integer Registers; };
    const Case cases[] = {
        {"Сетевой адрес", 1},
        {"Период опроса датчика, c.", 1},  // one register holding ten times the value
        {"Ограничение пиков", 2},
        {"Синхронизация времени: текущее время", 2},
        {"Режим нагрева", 8},               // discrete inputs are read eight at a time
        {"TCP/IP: шлюз", 2},
        {"E-mail - клиент: SMTP-сервер", 10},
        {"E-mail - клиент: адрес отправителя", 15},
        {"Пароль для ограничения полного доступа (6 символов)", 3},
    };
    for (const Case& c : cases) {
        const TParameterSlot& s = w.form->ParameterSlots[w.SlotOf(c.Caption)];
        // The first typed pointer that is set decides whose size is asked. Text is the last case
        // and is read without a test, so one of the four must be set. Texts take two characters
        // per register: 6 characters need 3.
        const Integer n = s.Int ? s.Int->Registers() : s.Float ? s.Float->Registers()
                        : s.IPAddr ? s.IPAddr->Registers() : s.Text->Registers();
        EXPECT_EQ(n, c.Registers) << c.Caption;
    }
}

TEST(ParameterRows, AFullLengthTextIsKeptWithoutATerminatorAndShownWhole) {
    MainWindow w;
    TMain_Form* f = w.form;
    const Integer row = 205;
    f->AddTextParameter("Текст", row, 1, 6000, 0, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
    // Adding appends to the table, so the new parameter is in the last slot.
    const TextParameter& t = *f->ParameterSlots[f->ParameterSlotCount - 1].Text;
    EXPECT_EQ(t.Registers(), 10);
    // The 26 letters are cut to 20, A to T, which fill ten registers. No zero follows them, so
    // Text() has to stop at the buffer's size.
    ASSERT_EQ(t.Buffer.size(), 20u);
    EXPECT_EQ(t.Buffer.back(), 'T');
    EXPECT_EQ(t.Text(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(w.grid->Cells(3, row), "ABCDEFGHIJKLMNOPQRST");
}

TEST(ParameterRows, RowsBeyondTheTableAreDroppedWithoutTouchingTheGrid) {
    MainWindow w;
    TMain_Form* f = w.form;
    const Integer spare = 205;
    while (f->ParameterSlotCount < MaxParameterSlots) f->AddIntParameter("x", spare, 1, 1, 0, nullptr, 9, 0, 1, 1, 0);
    // The filling calls used this same row, so its caption is cleared first. Any text found there
    // at the end must come from one of the four calls made past the limit.
    w.grid->SetCells(1, spare, "");
    f->AddIntParameter("Лишний", spare, 1, 1, 0, nullptr, 9, 0, 1, 1, 0);
    f->AddFloatParameter("Лишний", spare, 1, 1, 0, 0, 9, 0, 1, 1, 1, "%.1f");
    f->AddIPAddrParameter("Лишний", spare, 1, 1, 0, 1, 2, 3, 4);
    f->AddTextParameter("Лишний", spare, 1, 1, 0, 6, "abc", 0);
    EXPECT_EQ(f->ParameterSlotCount, MaxParameterSlots);
    EXPECT_EQ(w.grid->Cells(1, spare), "");
}

TEST(ParameterRows, ValuesStartAtTheirDefaults) {
    MainWindow w;
    const TParameterSlot& baud = w.form->ParameterSlots[w.SlotOf("Скорость")];
    EXPECT_EQ(baud.Int->Value, 3);
    EXPECT_EQ(baud.Int->Max, 7);
    // This compares addresses: the parameter points at the form's own list, so that list must
    // outlive it.
    EXPECT_EQ(baud.Int->List, w.form->BaudList.get());
    const TParameterSlot& period = w.form->ParameterSlots[w.SlotOf("Период опроса датчика, c.")];
    EXPECT_EQ(period.Float->Divisor, 10);
    // With a divisor of 10 the register holds 3 for 0.3. The value has no exact binary form, hence
    // the tolerant comparison.
    EXPECT_FLOAT_EQ(period.Float->Value, 0.3f);
    EXPECT_EQ(period.Float->Format, "%.1f");
    const TParameterSlot& mask = w.form->ParameterSlots[w.SlotOf("TCP/IP: маска подсети")];
    EXPECT_EQ(mask.IPAddr->Text(), "255.255.255.0");
    const TParameterSlot& password = w.form->ParameterSlots[w.SlotOf("E-mail - клиент: пароль")];
    // The flag does not alter what Text() returns, which is still the real characters.
    EXPECT_TRUE(password.Text->Password);
    EXPECT_EQ(password.Text->Text(), "samplesecret");
}
