// The parameter grid's buttons and keys against simulated instruments: a value written
// and read back on every line, the start of a change of the serial settings, service
// mode and the register map document.
#include <unistd.h>

#include "platform/rtl/StringList.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"
#include "tests/app/InstrumentGridFixture.h"
#include "tests/platform/ole/OfficeTestSupport.h"

namespace {

// Presses the grid's buttons and keys and checks what an instrument receives and what comes back
// to the cells. The first three tests start a simulated instrument, connect the grid to its line,
// queue requests through the grid's events and then let RunQueue carry them out. Results are read
// from the cells, the form's state and the requests the simulator logs. The last test starts no
// simulator, as it expects no request. The tests that can write the register map change the
// process's current folder and must put it back.
TEST(ParameterGridInstrument, AValueWrittenOnEachLineIsReadBack) {
    enum Line { Serial, ModbusTCP, RTUOverTCP, UDP };
    const struct {
        Line line;
        const char* model;
        const char* caption;
        const char* typed;
        const char* shown;
        const char* status;
    } cases[] = {
        {Serial, "kvr-01.rs", "Постоянная времени цифрового фильтра", "5", "5", "OK [ Val = 0x0005 ]"},
        {ModbusTCP, "kvr-01.e", "Постоянная времени цифрового фильтра", "5", "5", "OK [ Val = 0x0005 ]"},
        {RTUOverTCP, "kvr-01.e", "Постоянная времени цифрового фильтра", "5", "5", "OK [ Val = 0x0005 ]"},
        {UDP, "zuv-03.e", "Реле 1: Верхняя уставка (выключение), RH%", "55,5", "55,5", "OK [ Val = 0x425E0000 ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " line " + std::to_string(c.line));
        std::vector<std::string> args{"--still", "--instrument", std::string(c.model) + ",serial=3001"};
        if (c.line == ModbusTCP || c.line == RTUOverTCP) args.insert(args.end(), {"--tcp", "127.0.0.1:0"});
        if (c.line == UDP) args.push_back("--udp");
        std::unique_ptr<SimulatedInstrument> sim =
            c.line == Serial ? std::make_unique<SimulatedInstrument>(SimulatedComPort, args)
                             : std::make_unique<SimulatedInstrument>(args);
        InstrumentGrid g;
        if (c.line == Serial) g.OnSerialLine();
        if (c.line == ModbusTCP || c.line == RTUOverTCP) g.OnTCP(sim->TcpPort(), c.line == ModbusTCP);
        if (c.line == UDP) g.OnUDP(3001);
        const Integer row = g.Row(c.caption);
        ASSERT_GE(row, 0);

        g.grid->SetCells(3, row, c.typed);
        g.grid->OnButtonClick(g.grid, 5, row);
        ASSERT_TRUE(g.RunQueue());
        g.grid->SetCells(3, row, "");
        g.grid->SetCells(6, row, "");
        g.grid->OnButtonClick(g.grid, 4, row);
        ASSERT_TRUE(g.RunQueue());
        EXPECT_EQ(g.grid->GetFormattedCell(3, row), c.shown);
        EXPECT_EQ(g.grid->Cells(6, row), c.status);
        EXPECT_EQ(sim->CountLines("no reply"), 0u);
    }
}

TEST(ParameterGridInstrument, WritingTheAddressStopsThePollAndReadsTheOtherSettingsFirst) {
    SimulatedInstrument sim(SimulatedComPort, {"--still", "--instrument", "kvr-01.rs"});
    InstrumentGrid g;
    TMain_Form* f = g.form;
    g.OnSerialLine();
    const Integer measured = g.Row("Измеренное значение КВР");
    // With a ticked row and polling on, a poll read could get in among the requests of the change;
    // the frames compared below show that none does.
    g.grid->SetCheckBoxState(1, measured, true);
    f->SetPolling(true);
    g.grid->SetCells(3, g.Row("Сетевой адрес"), "247");
    // 247 is also the address the instrument already answers to, so the change can finish with
    // this message on the same line.
    g.w.app.AnswerNextBox(IDOK, "Новые сетевые параметры успешно установлены");

    g.grid->OnButtonClick(g.grid, 5, g.Row("Сетевой адрес"));
    EXPECT_FALSE(f->PollingActive);
    EXPECT_FALSE(g.grid->Enabled());
    // The press has only begun the change: the poll is off, the grid is locked, and the address is
    // written later, as the queue runs.
    EXPECT_EQ(f->NetChangeStep, 1);
    ASSERT_TRUE(g.RunQueue());
    const std::vector<std::string> sent = LoggedRequests(sim, 4);
    // F7 is address 247. Function 03 reads one register each at 0x12, 0x14 and 0x04, then function
    // 06 writes 0x00F7 to register 0x10. The last two bytes of each frame are its CRC. The write
    // comes last, after the three reads.
    EXPECT_EQ(sent, (std::vector<std::string>{"F7 03 00 12 00 01 30 99", "F7 03 00 14 00 01 D0 98",
                                              "F7 03 00 04 00 01 D1 5D", "F7 06 00 10 00 F7 DD 1F"}));
    EXPECT_TRUE(g.grid->Enabled());
}

TEST(ParameterGridInstrument, ShiftF5EntersServiceModeOnceAndAltF7WritesTheRegisterMap) {
    SimulatedInstrument sim(SimulatedComPort, {"--still", "--instrument", "kvr-01.rs,address=33"});
    InstrumentGrid g;
    TMain_Form* f = g.form;
    g.OnSerialLine(33);
    auto chord = [&](Word Modifier, Word Key) {
        // Keys go to the focused control, so the grid is focused each time, also after a message
        // box has been shown. The modifier is held down around the whole key press.
        g.w.app.Focus(g.grid);
        g.w.app.KeyDown(Modifier);
        g.w.app.KeyPress(Key);
        g.w.app.KeyUp(Modifier);
        g.w.app.RunUntilIdle();
    };
    g.w.app.AnswerNextBox(IDOK, "Активирован сервисный режим программы.");
    chord(VK_SHIFT, VK_F5);
    // One write and one read back: the frames below set register 0xFFF0 to 1 and then read it,
    // both to address 0x21, which is 33.
    ASSERT_EQ(f->RequestQueueCount, 2);
    ASSERT_TRUE(g.RunQueue());
    EXPECT_EQ(LoggedRequests(sim, 2), (std::vector<std::string>{"21 06 FF F0 00 01 7F 4D", "21 03 FF F0 00 01 B3 4D"}));
    EXPECT_TRUE(f->ServiceMode);
    EXPECT_EQ(g.grid->Cells(3, g.Row("Сервисный режим")), "Вкл.");
    // No box answer is prepared this time, and no request may be queued: the mode is already on.
    chord(VK_SHIFT, VK_F5);
    EXPECT_EQ(f->RequestQueueCount, 0);

    // The map goes to the current folder.
    const String folder = OfficeFolder();
    char before[4096];
    // The current folder belongs to the whole process. It is saved here and restored right after
    // the chord, before the file is checked, so a failed check does not leave later tests in
    // another folder.
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(NativeFileName(folder).c_str()), 0);
    chord(VK_MENU, VK_F7);
    ASSERT_EQ(chdir(before), 0);
    const String file = folder + "/ModbusServerMap.doc";
    ASSERT_TRUE(FileExists(file));
    // python-docx reads only Word's XML package, so the file must hold that format despite its
    // .doc name. The script prints the column count, the heading of the second column and whether
    // both captions are listed there.
    const std::string script = Utf8(u8R"(
import sys, docx
t = docx.Document(sys.argv[1]).tables[0]
names = [r.cells[1].text for r in t.rows]
print(len(t.columns), names[0], 'Сетевой адрес' in names, 'Время доступа' in names)
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(file)), Utf8(u8"7 Наименование параметра True True\n"));
}

// The key of a chord released in the grid when its press went elsewhere (a box, another
// window) enters no service mode and writes no register map.
TEST(ParameterGridInstrument, AChordReleasedInTheGridWithoutItsPressDoesNothing) {
    InstrumentGrid g;
    TMain_Form* f = g.form;
    const String folder = OfficeFolder();
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(NativeFileName(folder).c_str()), 0);
    g.w.app.Focus(g.grid);
    for (const auto& [modifier, key] : {std::pair<Word, Word>{VK_SHIFT, VK_F5}, {VK_MENU, VK_F7}}) {
        g.w.app.KeyDown(modifier);
        // Only the release of the key arrives, with the modifier still down, so a handler that
        // acted on the release alone would be caught.
        g.w.app.KeyUp(key);
        g.w.app.KeyUp(modifier);
        g.w.app.RunUntilIdle();
    }
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(f->RequestQueueCount, 0);
    EXPECT_FALSE(f->ServiceMode);
    // Checked by its full path, because the current folder has already been restored.
    EXPECT_FALSE(FileExists(folder + "/ModbusServerMap.doc"));
}

}  // namespace
