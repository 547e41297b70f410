// The request composer: the frames each kind of parameter row and each custom function
// puts on the line, and the status cell a sending shows.
#include <functional>

#include "platform/rtl/Convert.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// One row sent once: nth picks among rows that share a caption, setValue fills the slot before a
// write and does nothing for a read, and frame is the whole expected frame with its CRC.
struct FrameCase {
    const char* caption;
    int nth;
    bool read;
    std::function<void(TParameterSlot&)> setValue;
    const char* frame;
};

}  // namespace

TEST(RequestComposer, EachRowKindIsSentAsTheInstrumentExpects) {
    MainWindow w;
    w.RecordRequests();
    // The divisor row is scaled by 10 and cut to a whole number: 23.47 gives 234.7 and goes out as
    // 234 (00 EA). 0.7f lies slightly below 0.7, so a product kept in double precision would be
    // cut to 6; rounded to single precision it is exactly 7. A 32-bit value fills two registers,
    // high word first: 0x12345678 goes as 12 34 56 78 and 61.25 as 42 75 00 00. Text has the two
    // bytes of each register swapped, so ABCDEF goes as BADCFE.
    const FrameCase cases[] = {
        // A divisor row sends the product as the instrument keeps it, in single precision.
        {"Период опроса датчика, c.", 0, false, [](TParameterSlot& s) { s.Float->Value = 0.7f; },
         "F7 06 00 2A 00 07 FD 56"},
        {"Период опроса датчика, c.", 0, false, [](TParameterSlot& s) { s.Float->Value = 2.3f; },
         "F7 06 00 2A 00 17 FC 9A"},
        {"Период опроса датчика, c.", 0, false, [](TParameterSlot& s) { s.Float->Value = 23.47f; },
         "F7 06 00 2A 00 EA 3D 1B"},
        {"TCP/IP: IP адрес устройства", 0, false,
         [](TParameterSlot& s) {
             const Byte octets[4] = {127, 16, 0, 254};
             std::copy_n(octets, 4, s.IPAddr->Octets);
         },
         "F7 10 10 00 00 02 04 10 7F FE 00 56 9C"},
        {"Пароль для ограничения полного доступа (6 символов)", 0, false,
         [](TParameterSlot& s) { s.Text->SetText("ABCDEF"); }, "F7 10 00 86 00 03 06 42 41 44 43 46 45 6D DA"},
        {"Время доступа", 0, false, [](TParameterSlot& s) { s.Int->Value = 0x12345678; },
         "F7 10 04 09 00 02 04 12 34 56 78 67 BA"},
        {"Реле 1: Верхняя уставка (выключение), RH%", 0, false, [](TParameterSlot& s) { s.Float->Value = 61.25f; },
         "F7 10 03 10 00 02 04 42 75 00 00 FE 7A"},
        {"Режим нагрева", 0, true, [](TParameterSlot&) {}, "F7 02 00 26 00 08 8C 91"},
        {"Сетевой адрес", 0, true, [](TParameterSlot&) {}, "F7 03 00 10 00 01 91 59"},
    };
    for (const FrameCase& c : cases) {
        const Integer slot = w.SlotOf(c.caption, c.nth);
        // A caption that is not found must stop the test here, because the slot number indexes the
        // array next.
        ASSERT_GE(slot, 0) << c.caption;
        c.setValue(w.form->ParameterSlots[slot]);
        EXPECT_EQ(w.Send(c.caption, c.read), Hex(c.frame)) << c.caption;
        // Compared with a vector of its own length, so this checks the mode of the recorded
        // sendings and not their number.
        EXPECT_EQ(w.modes, std::vector<Integer>(w.modes.size(), SerialMode));
    }
}

TEST(RequestComposer, AnIntegerRowWritesTheNumberInItsValueCell) {
    MainWindow w;
    w.RecordRequests();
    // The write takes its number from column 3 of the grid and stores it in the slot: 17 goes out
    // as 00 11.
    w.grid->SetCells(3, w.RowOf("Сетевой адрес"), "17");
    EXPECT_EQ(w.Send("Сетевой адрес", false), Hex("F7 06 00 10 00 11 5C 95"));
    EXPECT_EQ(w.form->ParameterSlots[w.SlotOf("Сетевой адрес")].Int->Value, 17);
}

TEST(RequestComposer, AValueCellWithoutAnIntegerFailsTheWriteAndSendsNothing) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    w.grid->SetCells(3, w.RowOf("Сетевой адрес"), "abc");
    Byte status = 0;
    String error;
    ASSERT_TRUE(f->QueueModbusRequest(w.SlotOf("Сетевой адрес"), false, &status, 0, &error));
    // If the request were never given up, the bound of ten ticks would end the test in a failed
    // check and not in an endless loop.
    for (int tick = 0; tick < 10 && f->RequestQueueCount > 0; ++tick) w.Tick();

    EXPECT_TRUE(w.frames.empty());
    EXPECT_EQ(f->RequestQueueCount, 0);  // given up after its retries: the queue moves on
    EXPECT_TRUE(f->Sender_Timer->Enabled());
    EXPECT_EQ(status, RequestFailed);
    EXPECT_EQ(error, "Cell does not contain integer value");
    EXPECT_EQ(w.StatusCell("Сетевой адрес"), "Cell does not contain integer value");

    // A read does not need the value: it goes out and will replace the text.
    EXPECT_EQ(w.Send("Сетевой адрес", true), Hex("F7 03 00 10 00 01 91 59"));
}

TEST(RequestComposer, CustomFunctionsCarryTheSessionAndWriteNoStatusCell) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    // These values go out low byte first, unlike register values: 0xBEEF as EF BE, 100 as 64 00 00
    // 00 and 0x0102 as 02 01.
    f->SessionId = 0xBEEF;
    f->ArchiveRangeBegin = 100;
    f->ArchiveRangeEnd = 200;
    f->ArchiveBlockNumber = 0x0102;
    // A custom request is queued even for a slot whose group is hidden.
    f->SetParameterGroupVisible(0, false);
    const std::vector<String> before = w.StatusColumn();
    const struct {
        Integer code;
        const char* frame;
    } cases[] = {{SetArchiveRange, "F7 50 EF BE 64 00 00 00 C8 00 00 00 A7 B3"},
                 {GetArchiveInfo, "F7 51 EF BE AF C1"},
                 {SelectArchiveBlock, "F7 52 EF BE 02 01 38 C0"}};
    for (const auto& c : cases) {
        // No reply arrives in this test, so the former request would stay at the head and go out
        // again in place of the new one.
        w.DropQueuedRequests();
        w.frames.clear();
        Byte status = 0;
        ASSERT_TRUE(f->QueueModbusRequest(0, false, &status, c.code, nullptr));
        EXPECT_EQ(status, RequestPending);
        w.Tick();
        ASSERT_EQ(w.frames.size(), 1u);
        EXPECT_EQ(w.frames[0], Hex(c.frame)) << c.code;
    }
    EXPECT_EQ(w.StatusColumn(), before);
}

TEST(RequestComposer, TheStatusCellCountsTheSendings) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    f->Retries = 3;
    w.Send("Сетевой адрес", true);
    EXPECT_EQ(w.StatusCell("Сетевой адрес"), "Чтение... [1/3]");

    f->Retries = 5;
    w.Send("Период опроса датчика, c.", false);
    EXPECT_EQ(w.StatusCell("Период опроса датчика, c."), "Запись... [1/5]");
    // The failure text replaces the counter while the request stays at the head, so the next tick
    // sends it again as number 2 of 5.
    f->TransactionFailed({NoGoodReply, "Modbus RTU: Таймаут данных"});
    EXPECT_EQ(w.StatusCell("Период опроса датчика, c."), "Modbus RTU: Таймаут данных");
    w.Tick();
    EXPECT_EQ(w.StatusCell("Период опроса датчика, c."), "Запись... [2/5]");
    EXPECT_EQ(w.frames.size(), 2u);
}

TEST(RequestComposer, ARequestWhoseGroupIsClosedWritesNoStatusCell) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    const Integer slot = w.SlotOf("Сетевой адрес");
    ASSERT_TRUE(f->QueueModbusRequest(slot, true, nullptr, 0, nullptr));
    // Passing true closes the group. This has to come after the queueing, which opens a closed
    // group by itself.
    f->SetParameterGroupExpanded(w.GroupIndexOf(slot), true);
    const std::vector<String> before = w.StatusColumn();
    w.Tick();
    EXPECT_EQ(w.frames.size(), 1u);  // still sent
    EXPECT_EQ(w.StatusColumn(), before);
}

TEST(RequestComposer, TheClientsPollStepsReadTheirRowsWithTheirOwnAddress) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    const struct {
        Integer step;
        const char* caption;
        Byte function;
        Cardinal count;
    } cases[] = {
        {0, "Относительная влажность RH, %", 4, 2},
        {1, "Температура, град.C", 4, 2},
        {3, "Режим нагрева", 2, 10},
        {4, "Реле 1: Верхняя уставка (выключение), RH%", 3, 8},
        {5, "Характеристика - Относит.влажность: ист.значение в т.1", 3, 22},
        {6, "Тип датчика", 3, 1},
        {7, "Нижняя граница", 3, 4},
    };
    const std::vector<String> before = w.StatusColumn();
    for (const auto& c : cases) {
        w.frames.clear();
        // A poll step goes past the queue and the timer: its frame is recorded by the time the
        // call returns, without a tick.
        f->SendParameterRequest(nullptr, 35, "127.0.0.9", "", "502", c.step);
        ASSERT_EQ(w.frames.size(), 1u) << c.step;
        const TParameterSlot& row = f->ParameterSlots[w.SlotOf(c.caption)];
        // The cases must name rows that hold an integer or a float, since Float is read without a
        // check when Int is null.
        const Integer reg = row.Int ? row.Int->Register : row.Float->Register;
        EXPECT_EQ(MBTCPIPArgs.SlaveAddr, 35);
        EXPECT_EQ(MBTCPIPArgs.FuncCode, c.function) << c.step;
        EXPECT_EQ(MBTCPIPArgs.StartReg, static_cast<Cardinal>(reg)) << c.step;
        EXPECT_EQ(MBTCPIPArgs.RegCount, c.count) << c.step;
    }
    w.frames.clear();
    f->SendParameterRequest(nullptr, 35, "127.0.0.9", "", "502", 8);
    EXPECT_TRUE(w.frames.empty());
    EXPECT_EQ(w.StatusColumn(), before);  // a poll step has no status cell
}

TEST(RequestComposer, ReadingBackAChangeOfSerialSettingsUsesTheValuesJustWritten) {
    MainWindow w;
    w.RecordRequests();
    TMain_Form* f = w.form;
    // These differ from the window's connection settings (address 247, speed index 3, parity index
    // 1), so the arguments show which of the two sources was used.
    f->ParameterSlots[w.SlotOf("Сетевой адрес")].Int->Value = 17;
    f->ParameterSlots[w.SlotOf("Скорость")].Int->Value = 6;
    f->ParameterSlots[w.SlotOf("Четность")].Int->Value = 0;
    // The new values are used when the step and the row belong together. Reading the speed during
    // the address step, or the serial number during the write step, still goes by the connection
    // settings.
    const struct {
        TNetChangeStep step;
        const char* caption;
        Byte address;
        Integer baud, parity;
    } cases[] = {
        {NetChangeSerialReadBack, "Серийный номер", 17, 6, 0},
        {NetChangeAddressReadBack, "Сетевой адрес", 17, 6, 0},
        {NetChangeWrite, "Серийный номер", 247, 3, 1},  // not yet reading back: the settings apply
        {NetChangeAddressReadBack, "Скорость", 247, 3, 1},
    };
    for (const auto& c : cases) {
        f->NetChangeStep = c.step;
        w.Send(c.caption, true);
        EXPECT_EQ(MBTCPIPArgs.SlaveAddr, c.address) << c.step << c.caption;
        EXPECT_EQ(MBTCPIPArgs.BaudIndex, c.baud) << c.step << c.caption;
        EXPECT_EQ(MBTCPIPArgs.ParityIndex, c.parity) << c.step << c.caption;
    }
}
