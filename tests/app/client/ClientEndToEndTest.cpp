// The client from start to end over a serial line: two simulated instruments on one
// pseudo-terminal set up through the poll settings dialog, three poll cycles, and the
// archive saved, cleared and opened again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/SerialDrv.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/win/Windows.h"
#include "app/IpInput.h"
#include "controls/ZEVButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ClientFixture.h"

namespace {

constexpr int ClientSimulatedComPort = 6;

// Gives the serial line real time to answer and the program its timers, until Done.
template <class Done>
bool RunClientUntil(StartedClient& S, Done IsDone) {
    SerialDrv::TSerialPortDriver* driver = S.main->Main_SerialPortDriver;
    for (int step = 0; step < 20000 && !IsDone(); ++step) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (driver->Connected() && std::chrono::steady_clock::now() < limit) {
            DWORD errors = 0;
            COMSTAT stat;
            ClearCommError(driver->ComHandle(), &errors, &stat);
            if (stat.cbInQue >= 5) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        S.app.Advance(10);
    }
    return IsDone();
}

// The user sets the client up in the dialog (serial or TCP/IP, addresses 5 and 9), polls
// three cycles, saves the archive, clears it and opens the file again.
void PollSaveAndOpen(StartedClient& s, SimulatedInstrument& sim, bool Tcp) {
    s.main->ModelIndex = 1;
    TZUVClient_Form* c = s.client;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;

    // The user picks the serial line and ticks addresses 5 and 9, then OK.
    Later(d, 20, [&] {
        d->ZUVClientConnMode_ZEVRadioGroupChange(d, Tcp ? 1 : 0);
        for (int entry : {3, 7}) {
            if (Tcp) {
                const String ip = entry == 3 ? "127.000.000.012" : "127.000.000.040";
                Later(IpInput_Form, 20, [&s, ip] {
                    IpInput_Form->DevIP_MaskEdit->SetText(ip);
                    IpInput_Form->DevPort_VivIdovEdit->SetValue(15021);
                    s.app.Click(IpInput_Form->OK_ZEVButton);
                });
            }
            s.app.AnswerNextDialog("clRed", "colour");
            s.app.AnswerNextDialog("", "input");
            d->ZUVDevsList_CheckListBox->SetChecked(entry, true);
            d->ZUVDevsList_CheckListBoxClickCheck(d->ZUVDevsList_CheckListBox);
        }
        d->OK_ZEVButtonClick(d);
    });
    s.main->ZUVClient_MenuItemClick(s.main);
    c->ShowWithPollSettings();
    ASSERT_EQ(s.PolledAddresses(), (std::vector<Integer>{5, 9}));
    EXPECT_EQ(s.main->ConnMode, Tcp ? ModbusTCPMode : SerialMode);

    c->ZUVClient_ZEVButtonPanelButtonClick(c, nullptr, StartPollButton);
    ASSERT_TRUE(c->ClientPolling);
    // Three whole cycles: the fourth record is the one being filled.
    ASSERT_TRUE(RunClientUntil(s, [&] { return c->ClientArchive != nullptr && c->ClientArchive->RecordCount >= 4; }));
    c->ZUVClient_ZEVButtonPanelButtonClick(c, nullptr, StopPollButton);
    EXPECT_FALSE(c->ClientPolling);
    ASSERT_EQ(c->ClientArchive->RecordCount, 3);
    // Each device's frames reached it.
    EXPECT_NE(sim.WaitForLine(Tcp ? "06 05 03" : "<- 05 03"), "");
    EXPECT_NE(sim.WaitForLine(Tcp ? "06 09 03" : "<- 09 03"), "");

    const String file = String(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + (Tcp ? "/client-tcp.zuv" : "/client-serial.zuv");
    std::remove(file.c_str());
    s.app.AnswerNextDialog(file, "save");
    c->SaveClientArchiveDialog();
    ASSERT_TRUE(FileExists(file));
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны");
    ASSERT_TRUE(c->ClearClientArchive(true));
    EXPECT_EQ(c->ClientArchive, nullptr);
    s.app.AnswerNextDialog(file, "open");
    c->OpenClientArchiveDialog();
    ASSERT_NE(c->ClientArchive, nullptr);
    EXPECT_EQ(c->ClientArchive->RecordCount, 3);
    EXPECT_EQ(c->ClientArchive->DeviceCount, 2);

    c->Close();
    s.app.RunUntilIdle();
    EXPECT_TRUE(s.main->Visible());
}

}  // namespace

TEST(ClientEndToEnd, SerialInstrumentsArePolledSavedAndOpenedAgain) {
    SimulatedInstrument sim(ClientSimulatedComPort, {"--parity", "even", "--still", "--instrument",
                                                     "zuv-03.rs,address=5", "--instrument", "zuv-03.rs,address=9"});
    StartedClient s;
    ASSERT_EQ(s.main->CommPortList->Count(), 1);
    PollSaveAndOpen(s, sim, false);
}

TEST(ClientEndToEnd, TcpInstrumentsArePolledSavedAndOpenedAgain) {
    SimulatedInstrument sim({"--still", "--instrument", "zuv-03.e,address=5,tcp=127.0.0.12:15021", "--instrument",
                             "jaren-m.e,address=9,tcp=127.0.0.40:15021"});
    StartedClient s;
    PollSaveAndOpen(s, sim, true);
}
