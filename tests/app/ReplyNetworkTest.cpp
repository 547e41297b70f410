// Replies that carry a chain of requests on: a change of the serial settings against a
// simulated instrument on its own pseudo-terminal, and a UDP scan that three simulated
// instruments answer.
#include <algorithm>

#include "app/PortSettings.h"
#include "app/SerialDrv.h"
#include "controls/ZEVListBox.h"
#include "platform/net/NetUDPServer.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Windows.h"
#include "tests/app/NetworkTests.h"

namespace {

// A read of one register at address 247, as the line carries it.
std::string ReadFrame(int Register) {
    // The register and the count go high byte first. The high register byte is fixed at zero, so
    // Register must stay below 256. ReadFrame(0x10) gives F7 03 00 10 00 01 91 59: the CRC covers
    // the first six bytes and goes out low byte first.
    Byte frame[8] = {0xF7, 0x03, 0x00, static_cast<Byte>(Register), 0x00, 0x01, 0, 0};
    const Word crc = ModbusCRC16(frame, 6);
    frame[6] = static_cast<Byte>(crc);
    frame[7] = static_cast<Byte>(crc >> 8);
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X %02X %02X", frame[0], frame[1], frame[2],
                  frame[3], frame[4], frame[5], frame[6], frame[7]);
    return text;
}

// The requests the simulator logged, in order.
std::vector<std::string> Requests(SimulatedInstrument& Sim, size_t Count) {
    std::vector<std::string> out;
    // Waiting for the last number first lets the whole exchange finish before its lines are
    // gathered. The space after the number keeps #1 from matching #10.
    Sim.WaitForLine("#" + std::to_string(Count) + " ");
    for (size_t n = 1; n <= Count; ++n) {
        const std::string line = Sim.WaitForLine("#" + std::to_string(n) + " rtu");
        const size_t at = line.find("<- ");
        // A line without the marker is kept whole, so a failed comparison shows what was logged.
        out.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
    return out;
}

const char* const NetChangeTitle = "Изменение сетевых параметров";

}  // namespace

TEST(ReplyNetworkChange, ANewSpeedOrParityIsWrittenAndReadBackUnderTheNewSettings) {
    // Each change reads the address (0x10), the setting that is not being changed (0x14 for a new
    // speed, 0x12 for a new parity) and the serial number (0x04), then writes the new index. An
    // empty fourth frame is filled in by the loop. The last member is what the line must use for
    // the read-backs: speed index 4 is 19200, index 3 is 9600.
    const struct {
        const char* caption;
        Integer index;
        std::vector<std::string> frames;
        LineSettings after;
    } cases[] = {
        {"Скорость", 4, {ReadFrame(0x10), ReadFrame(0x14), ReadFrame(0x04), "F7 06 00 12 00 04 3C 9A"},
         {19200, NOPARITY}},
        {"Четность", 2, {ReadFrame(0x10), ReadFrame(0x12), ReadFrame(0x04), ""}, {9600, ODDPARITY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SimulatedInstrument sim(5, {"--still"});
        MainWindow w;
        w.NoTransactionOpen();
        w.OnSerialLine(5);
        w.OneSendingEach();
        TMain_Form* f = w.form;
        // Index 0 is no parity, which the first four requests are expected to use.
        f->Parity_index = 0;
        // The answer is laid ready beforehand, because the box comes up before the two calls below
        // return.
        w.app.AnswerNextBox(IDOK);
        w.StartSerialSettingsChange(c.caption, c.index);
        w.RunSerialSettingsChange();

        ASSERT_EQ(w.app.Boxes().size(), 1u);
        EXPECT_EQ(w.app.Boxes()[0].Text, "Новые сетевые параметры успешно установлены");
        EXPECT_EQ(w.app.Boxes()[0].Caption, NetChangeTitle);
        EXPECT_EQ(w.app.Boxes()[0].Flags, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(f->SerNum, 1001);
        EXPECT_EQ(f->NetChangeStep, 0);
        EXPECT_TRUE(w.grid->Enabled());
        // Just the changed setting takes its new index: a new speed moves 3 to 4 and leaves parity
        // at 0, a new parity moves 0 to 2 and leaves the speed at 3.
        EXPECT_EQ(f->BoudRate_index, c.index == 4 ? 4 : 3);
        EXPECT_EQ(f->Parity_index, c.index == 2 ? 2 : 0);
        EXPECT_EQ(f->NetAddr, 247);

        std::vector<std::string> frames = c.frames;
        // The parity case writes 2 to register 0x14; its CRC is worked out here and printed low
        // byte first, as it goes on the line.
        if (frames[3].empty()) {
            const Byte write[6] = {0xF7, 0x06, 0x00, 0x14, 0x00, 0x02};
            const Word crc = ModbusCRC16(write, 6);
            char text[32];
            std::snprintf(text, sizeof text, "F7 06 00 14 00 02 %02X %02X", crc & 0xFF, crc >> 8);
            frames[3] = text;
        }
        // After the write the serial number is read back before the address. A different number
        // ends the change at that point, as the next test shows.
        frames.push_back(ReadFrame(0x04));
        frames.push_back(ReadFrame(0x10));
        EXPECT_EQ(Requests(sim, 6), frames);
        EXPECT_EQ(sim.CountLines("no reply"), 0u);
        // The first four at the old settings, the read-backs at the new.
        const LineSettings before{9600, NOPARITY};
        EXPECT_EQ(w.lines, (std::vector<LineSettings>{before, before, before, before, c.after, c.after}));
    }
}

// The read-back gives 4321 where the number read before the write was 1001, so the change is
// refused and the window keeps its old serial number and speed index.
TEST(ReplyNetworkChange, AnotherSerialNumberAfterTheWriteRefusesTheChange) {
    SimulatedInstrument sim(5, {"--still", "--change-serial", "4321"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnSerialLine(5);
    w.OneSendingEach();
    TMain_Form* f = w.form;
    w.app.AnswerNextBox(IDOK);
    w.StartSerialSettingsChange("Скорость", 4);
    w.RunSerialSettingsChange();

    ASSERT_EQ(w.app.Boxes().size(), 1u);
    EXPECT_EQ(w.app.Boxes()[0].Text, "Ошибка применения. Новые сетевые параметры отклонены.");
    EXPECT_EQ(w.app.Boxes()[0].Caption, NetChangeTitle);
    EXPECT_EQ(w.app.Boxes()[0].Flags, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(f->NetChangeStep, 0);
    EXPECT_TRUE(w.grid->Enabled());
    EXPECT_EQ(f->SerNum, 1001);
    EXPECT_EQ(f->BoudRate_index, 3);
    // The address is not read back.
    EXPECT_EQ(Requests(sim, 5).back(), ReadFrame(0x04));
    // Five are the three reads, the write and the serial number's read-back; a sixth would be the
    // address.
    EXPECT_EQ(sim.CountLines("<- "), 5u);
}

TEST(ReplyScan, AUdpScanAnsweredByThreeInstrumentsAddsThreeRowsAndKeepsItsRequest) {
    SimulatedInstrument sim({"--udp", "--still", "--instrument", "zuv-03.e,serial=3001", "--instrument",
                             "kvr-01.e,serial=3002", "--instrument", "jaren-m.e,serial=3003"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnLoopback(UDPMode);
    w.OneSendingEach();
    TMain_Form* f = w.form;
    TZEVListBox* scanList = w.app.CreateForm<TPortSettings_Form>()->NetList_ZEVListBox;
    f->StartStopNetworkScan(true);  // queues the search, to serial number 0
    f->Sender_TimerTimer(f->Sender_Timer);
    // The replies are taken in by queued calls, so these have to run between the looks at the
    // count.
    ASSERT_TRUE(PumpUntil([&] { return scanList->GetCount() == 3; }, RunQueuedCalls));
    std::vector<std::vector<String>> rows;
    for (int i = 0; i < 3; ++i) {
        rows.emplace_back();
        for (int column = 0; column < 5; ++column) rows.back().push_back(scanList->ItemPart(i, column));
    }
    // UDP answers may come in any order, so the rows are sorted by the fifth column, the serial
    // number. It is compared as text, which orders these numbers properly because all three have
    // four digits.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[4] < b[4]; });
    const String ip = f->DevIP;
    EXPECT_EQ(rows, (std::vector<std::vector<String>>{{"247", "ЗУВ-03.E", ip, "502", "3001"},
                                                      {"247", "КВР-01.E", ip, "502", "3002"},
                                                      {"247", "Ярен-М.E", ip, "502", "3003"}}));
    // The search request stays at the head until the scan ends.
    ASSERT_EQ(f->RequestQueueCount, 1);
    EXPECT_EQ(f->RequestQueue[0].Slot, w.SlotOf("Название"));
    // One search request serves several answers: the pending flag is still set after the third,
    // and ending the scan is what empties the queue.
    EXPECT_TRUE(f->UDPReplyPending);
    EXPECT_TRUE(f->NetScanActive);
    f->StartStopNetworkScan(false);
    EXPECT_EQ(f->RequestQueueCount, 0);
}
