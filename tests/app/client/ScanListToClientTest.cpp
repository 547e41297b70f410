// The connection window's scan list handed to the client as its device list.
#include <gtest/gtest.h>

#include "app/PortSettings.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVListBox.h"
#include "app/client/ZUVClientPollSettings.h"
#include "tests/app/client/ClientFixture.h"
#include "tests/support/Later.h"

namespace {

// Fills the connection window's list box with hand-written scan rows, runs the hand-over to the
// client and checks what arrives. Each test sets the connection mode and model first, because the
// mode decides which columns matter: the row's position over TCP, the id on a serial line, the
// serial number for UDP. The results are read from the client's settings block, the configurator's
// model index and which of the two windows is visible. The last three tests cover a list with
// nothing usable and scans started on the client's behalf.
struct ScanRow {
    const char *id, *model, *ip, *port, *serial;
};

// The rows as the reply application writes them during a scan.
void FillScanList(std::initializer_list<ScanRow> Rows) {
    TZEVListBox* list = PortSettings_Form->NetList_ZEVListBox;
    // Rows left from before would shift the positions, and over TCP the position decides the
    // address.
    list->Clear();
    for (const ScanRow& r : Rows) list->AddLine({r.id, r.model, r.ip, r.port, r.serial});
}

// The hand-over as the connection window's button starts it; the poll settings dialog it
// opens over the client is cancelled.
void HandOverScanList() {
    // Queued before the click, since nothing after it runs until the handler returns. The Visible
    // check makes it harmless when no dialog opens, as with a list without usable rows.
    Later(ZUVClient_PollSettings_Form, 20, [] {
        if (ZUVClient_PollSettings_Form->Visible()) ZUVClient_PollSettings_Form->Cancel_ZEVButtonClick(nullptr);
    });
    PortSettings_Form->NetList2ZUVClient_ZEVButtonClick(PortSettings_Form->NetList2ZUVClient_ZEVButton);
}

}  // namespace

TEST(ScanListToClient, TcpRowsFillTheRecordsInListOrder) {
    StartedClient s;
    s.main->SetConfiguratorMode(0);
    s.main->DomenName = "plant";
    FillScanList({{"2", "ЗУВ-03.E", "127.0.0.12", "502", "0"},
                  {"2", "???", "127.0.0.20", "502", "0"},
                  {"2", "ЗУВ-03.RS", "127.0.0.40", "15021", "0"}});
    HandOverScanList();

    const TZUVClientSettings& b = s.client->ZUVClientSettings;
    // Addresses count up from 2 by row, ignoring the id column, which is "2" in all three rows.
    // The unknown model in the second row still uses up address 3, so the third row gets 4.
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{2, 4}));
    const TZUVDeviceSettings& second = b.Device(2);
    EXPECT_EQ(second.IPAddress, (std::array<Byte, 4>{127, 0, 0, 12}));
    EXPECT_EQ(second.Port, 502);
    EXPECT_EQ(FieldText(second.Description), "ЗУВ-03.E");
    EXPECT_EQ(FieldText(second.DomainName), "plant");
    EXPECT_EQ(second.Colour, 255u);
    EXPECT_EQ(second.Shown, 1);
    const TZUVDeviceSettings& fourth = b.Device(4);
    EXPECT_EQ(fourth.IPAddress, (std::array<Byte, 4>{127, 0, 0, 40}));
    EXPECT_EQ(fourth.Port, 15021);
    EXPECT_EQ(FieldText(fourth.Description), "ЗУВ-03.RS");
    // The unknown instrument's record is empty (the stored default address aside).
    EXPECT_EQ(b.Device(3).Polled, 0);
    EXPECT_EQ(FieldText(b.Device(3).Description), "");
    EXPECT_EQ(b.ConnMode, 1);
    EXPECT_EQ(b.ClientMode, 0);

    // Only transmitters were found: the configurator shows their model, the client comes up.
    EXPECT_EQ(s.main->ModelIndex, 1);
    EXPECT_TRUE(s.client->Visible());
    EXPECT_FALSE(PortSettings_Form->Visible());
}

TEST(ScanListToClient, SerialRowsTakeTheirIdAsTheAddress) {
    StartedClient s;
    s.main->ConnMode = SerialMode;
    FillScanList({{"17", "КВР-01.RS", "", "", ""},
                  {"x", "ЗУВ-03.RS", "", "", ""},
                  {"300", "Ярен-М.RS", "", "", ""},   // no address the client can poll
                  {"247", "КВР-01.RS", "", "", ""}});
    HandOverScanList();

    // "x" is not a number and 300 lies above 247, the highest Modbus device address, so both rows
    // are dropped while 247 itself is kept.
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{17, 247}));
    EXPECT_EQ(FieldText(s.client->ZUVClientSettings.Device(17).Description), "КВР-01.RS");
    EXPECT_EQ(s.main->ModelIndex, 0);  // КВР instruments only
}

TEST(ScanListToClient, UdpRowsAreReachedByTheirSerialNumbersHostName) {
    StartedClient s;
    s.main->SetConfiguratorMode(5);
    SetConnectionMode(UDPMode);
    // All three rows share id and IP address, so only the model and serial number tell them apart.
    FillScanList({{"247", "ЗУВ-03.E", "127.000.000.254", "502", "3001"},
                  {"247", "Ярен-М.E", "127.000.000.254", "502", "3002"},
                  {"247", "КВР-01.E", "127.000.000.254", "502", "3003"}});
    HandOverScanList();

    const TZUVClientSettings& b = s.client->ZUVClientSettings;
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{2, 3, 4}));
    // The prefix follows from the model and the rest is the serial number: ЗУВ-03.E with 3001
    // gives zuv-3001.
    const char* const hosts[] = {"zuv-3001", "jare-3002", "kvr-3003"};
    for (Integer a = 2; a <= 4; ++a) {
        EXPECT_EQ(FieldText(b.Device(a).DomainName), hosts[a - 2]);
        EXPECT_TRUE(b.Device(a).ReachedByName());
        EXPECT_EQ(b.Device(a).IPAddress, (std::array<Byte, 4>{0, 0, 0, 0})) << "the list's address column is not used";
        EXPECT_EQ(b.Device(a).Port, 502);
    }
    EXPECT_EQ(s.client->DeviceNames[0], "ЗУВ-03/Ярен-М @ ID=2 zuv-3001:502");
    EXPECT_EQ(s.main->ModelIndex, 5);  // a mixed list leaves the model alone
    // The mode was UDP before the hand-over, which switches it to Modbus TCP.
    EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
}

TEST(ScanListToClient, NothingUsableIsReportedAndChangesNothing) {
    StartedClient s;
    auto before = s.Block();
    FillScanList({{"2", "???", "127.0.0.20", "502", "0"}});
    // Drops earlier boxes so that the count below covers the hand-over alone.
    s.app.ClearBoxes();
    s.app.AnswerNextBox(IDOK);
    HandOverScanList();

    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Text, "\n\rДоступные устройства не обнаружены!\n\r");
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Результаты сканирования");
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(s.client->PollListCount, 0);
    EXPECT_FALSE(s.client->Visible());
    EXPECT_TRUE(PortSettings_Form->Visible());
}

TEST(ScanListToClient, AScanForTheClientReturnsToItEvenWhenEmpty) {
    StartedClient s;
    s.main->ScanForClient = true;
    FillScanList({});
    s.app.ClearBoxes();
    s.app.AnswerNextBox(IDOK, "Доступные устройства не обнаружены!");
    bool dialogShown = false;
    // Used in place of HandOverScanList because it also records that the dialog appeared.
    s.CancelPollSettingsWhenShown(&dialogShown);
    PortSettings_Form->NetList2ZUVClient_ZEVButtonClick(PortSettings_Form->NetList2ZUVClient_ZEVButton);

    EXPECT_EQ(s.app.Boxes().size(), 1u);
    // The request is used up by one hand-over.
    EXPECT_FALSE(s.main->ScanForClient);
    EXPECT_FALSE(PortSettings_Form->Visible());
    EXPECT_TRUE(s.client->Visible());
    EXPECT_TRUE(dialogShown);
}

TEST(ScanListToClient, AScanForTheClientHandsItsListOverWhenItEnds) {
    StartedClient s;
    s.main->ScanForClient = true;
    s.main->StartStopNetworkScan(true);
    FillScanList({{"2", "ЗУВ-03.E", "127.0.0.12", "502", "0"}});
    bool dialogShown = false;
    s.CancelPollSettingsWhenShown(&dialogShown);
    // No button is clicked here: ending the scan while ScanForClient is set starts the hand-over,
    // so the rows and the dialog's cancel must be in place before this call.
    s.main->StartStopNetworkScan(false);

    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{2}));
    EXPECT_FALSE(s.main->ScanForClient);
    EXPECT_FALSE(PortSettings_Form->Visible());
    EXPECT_TRUE(s.client->Visible());
    EXPECT_TRUE(dialogShown);
}
