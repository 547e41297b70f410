// A settings block made current: the client's defaults, its poll list, hints, table,
// charts and buttons, the archive question and the configurator's connection.
#include <gtest/gtest.h>

#include <cstring>

#include "app/PortSettings.h"
#include "charts/Chart.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "grid/VerAvur.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/CheckListBox.h"
#include "tests/app/client/ClientFixture.h"

namespace {

// The enum value serves directly as the index into the panel's button collection, so the
// enumerators and the order of the buttons have to agree.
bool ClientButtonEnabled(TZUVClient_Form* Client, TClientButton Button) {
    return Client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Button)->Enabled();
}

// Makes one record polled and shown, with the same colour for each device. The host name is left
// alone, so a test that reaches its device by name sets DomainName itself. Without a description
// the hints fall back to the name built from address and port.
void PollDevice(TZUVClientSettings& Block, Integer Address, std::array<Byte, 4> IP, Word Port, const char* Description = "") {
    TZUVDeviceSettings& d = Block.Device(Address);
    d.Polled = 1;
    d.Shown = 1;
    d.IPAddress = IP;
    d.Port = Port;
    d.Colour = 0x00FF00;
    SetFieldText(d.Description, Description);
}

}  // namespace

// Calls SetDefaultClientSettings twice on one block, first with the main window reaching the
// instrument by IP address and then by host name, and looks at what each call copied from the main
// window. The last part turns to the client's own block, which was filled when the window started.
TEST(ClientDefaults, FollowTheMainWindowsConnection) {
    StartedClient s;
    auto block = std::make_unique<TZUVClientSettings>();
    // A value put in beforehand shows whether the defaults clear the block or merely set the
    // fields they know.
    block->Reserved1008 = 7;
    SetDefaultClientSettings(*block);

    EXPECT_EQ(block->PollPeriod, 1);
    EXPECT_EQ(block->DaysPerFile, 1);
    EXPECT_EQ(FieldText(block->ArcPathName), ProgramDir());
    EXPECT_EQ(FieldText(block->ArcPathName).back(), '/');
    EXPECT_EQ(block->ConnMode, 1);
    EXPECT_EQ(block->ClientMode, 0);
    EXPECT_EQ(block->MBTCPIP_RTU, 1);
    EXPECT_EQ(block->Reserved1008, 0);  // the whole block starts from zero
    for (const TZUVDeviceSettings& d : block->Devices) {
        EXPECT_EQ(d.Colour, 255u);
        EXPECT_EQ(d.IPAddress, (std::array<Byte, 4>{127, 0, 0, 1}));
        EXPECT_EQ(d.Port, 15021);
        EXPECT_EQ(d.Polled, 0);
        EXPECT_EQ(d.Shown, 0);
    }

    // Addressed by host name, the records carry the name and no address.
    s.c.ByHostName("instrument.local");
    s.main->MBTCPIP_RTU = false;
    SetDefaultClientSettings(*block);
    EXPECT_EQ(block->MBTCPIP_RTU, 0);
    // The first and the last address stand for the whole range 2 to 247.
    EXPECT_TRUE(block->Device(2).ReachedByName());
    EXPECT_EQ(FieldText(block->Device(247).DomainName), "instrument.local");

    // The window starts from them: nothing polled, the start button disabled, the client's
    // own caption.
    EXPECT_EQ(s.client->Caption(), "Клиент");
    EXPECT_EQ(s.client->PollListCount, 0);
    // The second call above filled the local block alone, so the window still holds the address
    // and port it started with.
    EXPECT_EQ(s.client->ZUVClientSettings.Device(100).Port, 15021);
    EXPECT_FALSE(ClientButtonEnabled(s.client, StartPollButton));
    // DeviceNames is indexed by address minus 2, so entry 0 belongs to address 2.
    EXPECT_EQ(s.client->DeviceNames[0], "ЗУВ-03/Ярен-М @ ID=2 IP=127.0.0.1:15021");
    EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
}

// Applying a block fills in a stored address and port for a record that is not polled and has
// none. A polled record keeps exactly what it was given, even a zero port, because its zero
// address together with a name means that it is reached by name.
TEST(ClientSettingsApply, UnpolledRecordsWithoutAddressGetTheStoredDefault) {
    StartedClient s;
    auto block = s.EmptyBlock();
    PollDevice(*block, 3, {0, 0, 0, 0}, 0);
    SetFieldText(block->Device(3).DomainName, "zuv-3001");
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));

    const TZUVDeviceSettings& unpolled = s.client->ZUVClientSettings.Device(2);
    EXPECT_EQ(unpolled.Port, 502);
    EXPECT_EQ(unpolled.IPAddress, (std::array<Byte, 4>{192, 168, 0, 254}));
    const TZUVDeviceSettings& polled = s.client->ZUVClientSettings.Device(3);
    EXPECT_EQ(polled.Port, 0);
    EXPECT_TRUE(polled.ReachedByName());
    EXPECT_EQ(s.client->PollList[0]->DomainName, "zuv-3001");
}

// The timer interval comes out as (period - 1) * 1000 + 1 ms, so a period of 60 gives 59001 and a
// period of 1 gives 1. A chart page holds one file's worth of points, days * 86400 / period: 30
// days at a period of 5 make 30 * 86400 / 5 = 518400.
TEST(ClientSettingsApply, ThePeriodSetsTheCycleAndTheFileLengthTheChartPage) {
    struct Case {
        Integer period, days;
        Cardinal interval;
        // The kept values are what the window's block holds after clamping. The period 0 becomes 1
        // and 40 days become 30, which gives the 2592000 points of that case.
        Integer points, keptPeriod, keptDays;
    };
    const Case cases[] = {
        {60, 1, 59001, 1440, 60, 1},
        {1, 1, 1, 86400, 1, 1},
        {5, 30, 4001, 518400, 5, 30},
        {0, 40, 1, 2592000, 1, 30},     // out of the dialog's limits: clamped, nothing divides by 0
        {-7, 0, 1, 86400, 1, 1},
    };
    StartedClient s;
    // One client takes the cases in turn, so each apply also has to replace the interval and page
    // length left by the case before.
    for (const Case& c : cases) {
        auto block = s.Block();
        block->PollPeriod = c.period;
        block->DaysPerFile = c.days;
        ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
        EXPECT_EQ(s.client->FullPoll_Timer->Interval(), c.interval) << c.period;
        EXPECT_EQ(s.client->RH_Chart->GetPointsPerPage(), c.points) << c.period;
        EXPECT_EQ(s.client->TC_Chart->GetPointsPerPage(), c.points) << c.period;
        EXPECT_EQ(s.client->ZUVClientSettings.PollPeriod, c.keptPeriod);
        EXPECT_EQ(s.client->ZUVClientSettings.DaysPerFile, c.keptDays);
    }
}

TEST(ClientSettingsApply, ReservedBytesPassThroughUnchanged) {
    StartedClient s;
    std::vector<Byte> bytes(ClientSettingsSize);
    // The step 13 is odd, so the pattern repeats only after 256 bytes. Records are 284 bytes
    // apart, so the same offset in two neighbouring records differs by 28 * 13 mod 256 = 108, and
    // bytes copied from the wrong record show up.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>(i * 13 + 5);
    auto block = std::make_unique<TZUVClientSettings>();
    ReadClientSettings(bytes.data(), *block);
    // The pattern also lands in the fields that an apply interprets, so these get valid values
    // before the block is used.
    block->PollPeriod = 10;
    block->DaysPerFile = 2;
    block->ConnMode = 1;
    for (Integer a = 2; a <= 247; ++a) block->Device(a).Polled = a % 2;  // polled and unpolled alike
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));

    std::vector<Byte> after(ClientSettingsSize);
    WriteClientSettings(s.client->ZUVClientSettings, after.data());
    EXPECT_EQ(after[1008], bytes[1008]);
    for (Integer a = 2; a <= 247; ++a) {
        // The header takes 1032 bytes and each record 284, so address 2 starts at 1032 and address
        // 3 at 1316.
        const std::size_t r = 1032 + std::size_t(a - 2) * 284;
        // The two loops cover Reserved120 (52 bytes) and Reserved220 (40 bytes). ASSERT stops at
        // the first difference instead of reporting thousands of them.
        for (std::size_t o = 120; o < 172; ++o) ASSERT_EQ(after[r + o], bytes[r + o]) << a << " +" << o;
        for (std::size_t o = 220; o < 260; ++o) ASSERT_EQ(after[r + o], bytes[r + o]) << a << " +" << o;
    }
}

// Follows two polled devices from the block into each place that shows them: poll slots, table
// columns, hints, visibility list, buttons and the settings dialog. One device has no description
// and the other has one, because the hints use the description in place of the built name.
TEST(ClientSettingsApply, PolledDevicesMakeThePollListTableColumnsAndHints) {
    StartedClient s;
    auto block = s.EmptyBlock();
    PollDevice(*block, 5, {127, 0, 0, 12}, 15021);
    PollDevice(*block, 9, {127, 0, 0, 13}, 502, "Цех 2");
    // Hiding a polled device clears its tick but does not take away its poll slot or its columns.
    block->Device(9).Shown = 0;
    block->ConnMode = 1;
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));

    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{5, 9}));
    EXPECT_EQ(s.client->PollListCount, 2);
    // One time column and twelve columns for each of the two devices, 1 + 2 * 12 = 25. ColumnHints
    // has no entry for the time column, hence 24 hints below.
    EXPECT_EQ(s.client->ZUVPoll_RedIzevozUvuv->ColCount(), 25);
    EXPECT_EQ(s.client->ZUVPoll_RedIzevozUvuv->RowHeights(0), 250);
    const String first = "ЗУВ-03/Ярен-М @ ID=5 IP=127.0.0.12:15021";
    const std::vector<String> expected = {
        first + ": Значение RH,%",        first + ": Регулирование по RH",     first + ": Состояние реле (RH)",
        first + ": Верхняя уставка RH,%", first + ": Нижняя уставка RH,%",     first + ": Значение T,град.C",
        first + ": Регулирование по T",   first + ": Состояние реле (T)",      first + ": Верхняя уставка T,град.C",
        first + ": Нижняя уставка T,град.C", first + ": Нагрев датчика",       first + ": Ошибка датчика"};
    ASSERT_EQ(s.client->ColumnHints.size(), 24u);
    EXPECT_EQ(std::vector<String>(s.client->ColumnHints.begin(), s.client->ColumnHints.begin() + 12), expected);
    EXPECT_EQ(s.client->ColumnHints[12], "Цех 2: Значение RH,%");
    EXPECT_EQ(s.client->ColumnHints[23], "Цех 2: Ошибка датчика");

    // The visibility list names the devices, ticked when shown.
    TCheckListBox* visible = s.client->VisibleWrkLst_CheckListBox;
    ASSERT_EQ(visible->Items()->Count(), 2);
    EXPECT_EQ(visible->Items()->Strings(0), first);
    EXPECT_EQ(visible->Items()->Strings(1), "Цех 2");
    EXPECT_TRUE(visible->Checked(0));
    EXPECT_FALSE(visible->Checked(1));
    // Each slot's shown flag is its record's byte in the window's own block.
    EXPECT_EQ(s.client->PollList[1]->Shown, &s.client->ZUVClientSettings.Device(9).Shown);
    EXPECT_EQ(s.client->PollList[0]->IPAddress, (std::array<Byte, 4>{127, 0, 0, 12}));
    EXPECT_EQ(s.client->PollList[0]->Colour, 0x00FF00u);

    EXPECT_TRUE(ClientButtonEnabled(s.client, StartPollButton));
    EXPECT_TRUE(s.client->LegendView_ZEVCheckBox->Enabled());
    EXPECT_EQ(s.client->TC_Chart->Title()->Text()->Strings(0), "Температура, град.C");

    // The dialog lists every address, the polled ones ticked and described.
    TCheckListBox* dialogList = ZUVClient_PollSettings_Form->ZUVDevsList_CheckListBox;
    ASSERT_EQ(dialogList->Items()->Count(), 246);
    // List entries start at address 2, so entry 7 is address 9. Unlike the hints, the dialog shows
    // the built name and adds the description in brackets.
    EXPECT_EQ(dialogList->Items()->Strings(7), "ЗУВ-03/Ярен-М @ ID=9 IP=127.0.0.13:502 (Цех 2)");
    // Entry 3 is the polled address 5, and entry 4 is address 6, which is not polled.
    EXPECT_TRUE(dialogList->Checked(3));
    EXPECT_FALSE(dialogList->Checked(4));
}

// With ClientMode 1 the columns 5 to 9 and 11 get texts without the temperature wording, while
// columns such as 0 and 10 keep theirs. Those two have zero width in this mode, as the column
// width cases of the table tests show.
TEST(ClientSettingsApply, KvrModeRenamesTheMeasuredValueColumns) {
    StartedClient s;
    auto block = s.EmptyBlock();
    PollDevice(*block, 5, {127, 0, 0, 12}, 15021);
    block->ClientMode = 1;
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));

    const String name = "КВР-01 @ ID=5 IP=127.0.0.12:15021";
    // The number is the column's place within its device, 0 to 11, which equals the index in
    // ColumnHints because a single device is polled.
    const std::pair<int, const char*> renamed[] = {
        {5, ": Измеренное значение КВР"}, {6, ": Регулирование"}, {7, ": Состояние реле"},
        {8, ": Верхняя уставка"},        {9, ": Нижняя уставка"}, {11, ": Ошибка датчика"},
        {0, ": Значение RH,%"},          {10, ": Нагрев датчика"}};
    ASSERT_EQ(s.client->ColumnHints.size(), 12u);
    for (const auto& [k, text] : renamed) EXPECT_EQ(s.client->ColumnHints[k], name + text) << k;
    EXPECT_EQ(s.client->TC_Chart->Title()->Text()->Strings(0), "Измеренное значение КВР");
    // One device needs no legend.
    EXPECT_FALSE(s.client->LegendView_ZEVCheckBox->Enabled());
}

TEST(ClientSettingsApply, WithoutPolledDevicesNothingCanStart) {
    StartedClient s;
    auto block = s.EmptyBlock();
    PollDevice(*block, 5, {127, 0, 0, 12}, 15021);
    PollDevice(*block, 6, {127, 0, 0, 13}, 15021);
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
    // The legend is switched on while two devices allow it, so that the next apply has something
    // to switch off.
    s.client->LegendView_ZEVCheckBox->SetChecked(true);

    ASSERT_TRUE(s.client->ApplyClientSettings(*s.EmptyBlock(), true));
    EXPECT_FALSE(ClientButtonEnabled(s.client, StartPollButton));
    // What is left is the time column.
    EXPECT_EQ(s.client->ZUVPoll_RedIzevozUvuv->ColCount(), 1);
    EXPECT_EQ(s.client->PollListCount, 0);
    EXPECT_TRUE(s.client->ColumnHints.empty());
    EXPECT_EQ(s.client->VisibleWrkLst_CheckListBox->Items()->Count(), 0);
    EXPECT_FALSE(s.client->LegendView_ZEVCheckBox->Enabled());
    EXPECT_FALSE(s.client->LegendView_ZEVCheckBox->GetChecked());
    EXPECT_FALSE(s.client->RH_Chart->Legend()->Visible());
    EXPECT_FALSE(s.client->TC_Chart->Legend()->Visible());
}

// Goes through the three ways an apply can meet an archive with records: the user refuses, the
// caller skips the question, the user agrees. A refusal has to leave the settings, the poll list
// and the archive as they were.
TEST(ClientSettingsApply, RecordsInTheArchiveAreOnlyLostWhenTheUserAgrees) {
    StartedClient s;
    auto first = s.EmptyBlock();
    PollDevice(*first, 5, {127, 0, 0, 12}, 15021);
    ASSERT_TRUE(s.client->ApplyClientSettings(*first, true));
    // The archive is put in after the first apply, because an apply that asks would raise the
    // question about it.
    s.client->ClientArchive = NewClientArchive(3, 1);
    auto second = s.EmptyBlock();
    PollDevice(*second, 7, {127, 0, 0, 14}, 15021);
    // Boxes raised so far are forgotten, so the count below covers this apply alone.
    s.app.ClearBoxes();

    // The answer has to be queued first, since the box is raised and answered inside
    // ApplyClientSettings.
    s.app.AnswerNextBox(IDNO);
    EXPECT_FALSE(s.client->ApplyClientSettings(*second, true));
    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Text, "Все данные будут потеряны, продолжить?");
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Предупреждение");
    EXPECT_EQ(s.app.Boxes()[0].Buttons(), UINT(MB_YESNO));
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{5}));
    // The refused block must not reach the window's settings either, not just the poll list.
    EXPECT_EQ(s.client->ZUVClientSettings.Device(7).Polled, 0);
    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->ClientArchive->RecordCount, 3);

    // Applied without the question (an opened archive asks beforehand), it stays.
    EXPECT_TRUE(s.client->ApplyClientSettings(*second, false));
    EXPECT_NE(s.client->ClientArchive, nullptr);

    s.app.AnswerNextBox(IDYES);
    EXPECT_TRUE(s.client->ApplyClientSettings(*first, true));
    EXPECT_EQ(s.client->ClientArchive, nullptr);
    // Address 7 was polled after the apply without the question, so finding 5 again shows that
    // this block was taken in full.
    EXPECT_EQ(s.PolledAddresses(), (std::vector<Integer>{5}));
    EXPECT_FALSE(ClientButtonEnabled(s.client, SaveArchiveButton));

    // An empty archive is dropped without asking.
    s.client->ClientArchive = NewClientArchive(0, 1);
    s.app.ClearBoxes();
    // No answer is queued here, as no box is expected.
    EXPECT_TRUE(s.client->ApplyClientSettings(*second, true));
    EXPECT_TRUE(s.app.Boxes().empty());
}

// An apply carries the block's connection mode and RTU flag on into the main window and the port
// settings dialog, so the client and the configurator agree on one connection.
TEST(ClientSettingsApply, TheBlockSetsTheConfiguratorsConnection) {
    StartedClient s;
    // Starting from UDP makes the change to Modbus TCP visible.
    SetConnectionMode(UDPMode);
    ASSERT_EQ(s.main->ConnMode, UDPMode);
    auto block = s.Block();
    block->ConnMode = 1;
    block->MBTCPIP_RTU = 0;
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
    EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
    EXPECT_FALSE(s.main->MBTCPIP_RTU);
    EXPECT_FALSE(PortSettings_Form->MBTCPIP_ZEVCheckBox->GetChecked());

    block->MBTCPIP_RTU = 1;
    block->ConnMode = 0;
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
    EXPECT_TRUE(s.main->MBTCPIP_RTU);
    EXPECT_TRUE(PortSettings_Form->MBTCPIP_ZEVCheckBox->GetChecked());
    // The outcome depends on the serial ports of the machine running the test, so both are
    // covered. Without a port the requested mode 0 is replaced by 1 in the client's own block too.
    if (s.main->CommPortList->Count() == 0) {
        // Without a serial port the client can only go over TCP/IP.
        EXPECT_EQ(s.client->ZUVClientSettings.ConnMode, 1);
        EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
    } else {
        EXPECT_EQ(s.client->ZUVClientSettings.ConnMode, 0);
        EXPECT_EQ(s.main->ConnMode, SerialMode);
    }
}
