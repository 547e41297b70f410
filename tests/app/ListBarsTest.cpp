// The configurator's lists and its parameter grid filled as users fill them, far past what
// they show: each scrolls by its vertical bar. (The client's lists and table are in the
// client's tests, the access log with its reading from the instrument.)
#include <gtest/gtest.h>

#include "app/PortSettings.h"
#include "app/Work.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVSpeedButton.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/ParameterGridFixture.h"
#include "tests/support/VerticalBar.h"

namespace {

// The settings file's address history at its longest: 50 connections to loopback hosts.
std::string FullAddressHistory() {
    std::string lines;
    for (int i = 0; i < MaxAddressHistoryRows; ++i) {
        const std::string n = std::to_string(i);
        lines += "Name_AddrHis" + n + "=ЗУВ-03.E\r\nID_AddrHis" + n + "=" + std::to_string(10 + i) + "\r\nAddr_AddrHis" + n +
                 "=127.0.0." + std::to_string(i + 2) + "\r\nPort_AddrHis" + n + "=15021\r\nMBTCPIP_RTU_AddrHis" + n + "=1\r\n";
    }
    return lines;
}

int TopItem(TZEVListBox* List) { return List->ListBox()->TopIndex(); }

}  // namespace

// The connection window's scan list with an instrument at every host a TCP scan walks, or
// as many answering a UDP broadcast, and its address history dropped down with the 50
// connections it keeps.
TEST(ListBars, TheScanListAndTheAddressHistoryScrollByTheirBars) {
    SettingsFile ini(SettingsText("ConnMode=1\r\nDevPort=15021\r\n" + FullAddressHistory()));
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    w->Show();
    c.app.RunUntilIdle();

    TZEVListBox* scan = w->NetList_ZEVListBox;
    for (Integer mode : {ModbusTCPMode, UDPMode}) {
        SCOPED_TRACE(mode);
        SetConnectionMode(mode);
        for (int host = 2; host <= 254; ++host)
            c.main->AddScanListRow({"247", "КВР-01.E", "127.0.0." + IntToStr(host), "15021", IntToStr(1000 + host)});
        c.app.RunUntilIdle();
        EXPECT_TRUE(VerticalBarWorks(c.app, scan->ListBox()->Handle(), [&] { return TopItem(scan); }));
    }

    SetConnectionMode(ModbusTCPMode);
    TZEVListBox* history = w->AddrHistory_ZEVListBox;
    ASSERT_EQ(history->GetCount(), MaxAddressHistoryRows);
    c.app.Click(w->AddrHistory_ZEVSpeedButton);
    for (int turn = 0; turn < 100 && w->AddrHistoryAni_Timer->Enabled(); ++turn) c.app.Advance(10);
    ASSERT_GE(history->Height(), AddrHistoryOpenHeight);
    EXPECT_TRUE(VerticalBarWorks(c.app, history->ListBox()->Handle(), [&] { return TopItem(history); }));
}

// The main window's parameter grid with the catalogue's rows, its groups as they open.
TEST(ListBars, TheParameterGridScrollsByItsBar) {
    ParameterGridWindow p;
    ASSERT_GT(p.grid->RowCount(), p.grid->VisibleRowCount() + p.grid->FixedRows());
    EXPECT_TRUE(VerticalBarWorks(p.w.app, p.grid->Handle(), [&] { return p.grid->TopRow(); }));
}
