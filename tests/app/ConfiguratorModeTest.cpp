// The configurator mode: the model chosen in the dialog, the menu or by the instrument,
// the groups each model shows, and the commands greyed while requests run.
#include <gtest/gtest.h>

#include "controls/ZEVButton.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageQueue.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/support/Later.h"

// Every test here builds the settings file first and the started configurator second, so the start
// finds its settings in place. A switch then comes in through the dialog, a menu item, the
// instrument's identifier or a direct call to SetConfiguratorMode, and the checks read its effects
// from the main window, the grid's groups, the menus and the adjustment form. Dialog entry and
// menu index are the same number, but the model number is not: from entry 2 on, the entries tried
// here give a model one higher, as in 2 to 3 and 7 to 8.
TEST(ConfiguratorMode, TheDialogEntryStandsForItsModel) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    struct Case {
        int entry;
        Integer model;
        const char* caption;
    };
    // Entry 0 comes last because the program starts on model 0; only after another model does
    // choosing it prove a switch.
    const Case cases[] = {{2, 3, "Конфигуратор - ЗУВ-03.RS.Р"}, {1, 1, "Конфигуратор - ЗУВ-03.RS"},
                          {7, 8, "Конфигуратор - Ярен-М.E"}, {0, 0, "Конфигуратор - КВР-01.RS"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        ModeSelect_Form->ConfMode_RadioGroup->SetItemIndex(k.entry);
        ModeSelect_Form->Ok_ZEVButton->Click();
        EXPECT_EQ(c.main->ModelIndex, k.model);
        EXPECT_EQ(c.main->Caption(), k.caption);
        EXPECT_TRUE(c.main->ModeSelect_MenuItem->Items(k.entry)->Checked());
    }
}

TEST(ConfiguratorMode, TheFramesCloseButtonClosesTheDialogAsOkDoes) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    c.app.RunUntilIdle();
    bool stillOpen = false;
    // ShowModal does not return until the dialog closes, so both callbacks are set up beforehand
    // and run from inside its loop, the shorter delay first.
    Later(c.main, 20, [&] {
        ModeSelect_Form->ConfMode_RadioGroup->SetItemIndex(2);
        // What the display posts for the close button of a window manager that shows one.
        PostMessage(ModeSelect_Form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    // Left open: the test ends it with OK rather than hang.
    Later(c.main, 500, [&] {
        stillOpen = ModeSelect_Form->Visible();
        if (stillOpen) ModeSelect_Form->Ok_ZEVButton->Click();
    });
    ModeSelect_Form->ShowModal();
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(ModeSelect_Form->Visible());
    // Entry 2 was picked just before the close, so model 3 shows that closing applied the choice
    // instead of dropping it.
    EXPECT_EQ(c.main->ModelIndex, 3);
}

TEST(ConfiguratorMode, ClickingTheTickedMenuItemDoesNothing) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    // A switch rewrites the caption, so this marker text survives the next click only if no switch
    // took place. Item 0 is already ticked after the start.
    c.main->SetCaption("unchanged");
    c.main->ModeSelect_MenuItem->Items(0)->Click();
    EXPECT_EQ(c.main->Caption(), "unchanged");
    c.main->ModeSelect_MenuItem->Items(3)->Click();  // КВР-01.E
    EXPECT_EQ(c.main->ModelIndex, 4);
    EXPECT_TRUE(c.main->ModeSelect_MenuItem->Items(3)->Checked());
    EXPECT_FALSE(c.main->ModeSelect_MenuItem->Items(0)->Checked());
}

TEST(ConfiguratorMode, EachModelShowsItsOwnGroups) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    // Model 4 goes first because it shows the groups that model 1 must hide; the second half then
    // proves that a switch takes groups away as well as adding them.
    c.main->SetConfiguratorMode(4);
    for (Integer g : {GroupNetworkAndMail, GroupArchive, GroupMailAlerts, GroupAnalogSettings, GroupAnalogInput,
                      GroupSensorCoefficients, GroupRegulator})
        EXPECT_TRUE(c.Group(g).Visible) << g;
    EXPECT_TRUE(c.main->SensAdj_MenuItem->Visible());
    EXPECT_TRUE(Adjustment_Form->SensAdj_TabSheet->TabVisible());
    EXPECT_FALSE(Adjustment_Form->DevAdj_TabSheet->TabVisible());  // not in service mode

    c.main->SetConfiguratorMode(1);
    for (Integer g : {GroupNetworkAndMail, GroupArchive, GroupMailAlerts, GroupAnalogSettings, GroupAnalogInput,
                      GroupSensorCoefficients, GroupRegulator, GroupInternalCoefficients})
        EXPECT_FALSE(c.Group(g).Visible) << g;
    for (Integer g : {GroupReadings, GroupCoefficients, GroupCoefficientAccess}) EXPECT_TRUE(c.Group(g).Visible) << g;
    // Without reading on opening, the readings group comes up open; the next test switches to the
    // same model with that option and finds it closed.
    EXPECT_TRUE(c.Group(GroupReadings).Open);
    EXPECT_FALSE(c.Group(GroupCoefficients).Open);
    EXPECT_FALSE(c.main->SensAdj_MenuItem->Visible());
    EXPECT_FALSE(c.main->DevAdj_MenuItem->Visible());
    EXPECT_TRUE(c.main->ZUVAdj_MenuItem->Visible());
    EXPECT_TRUE(Adjustment_Form->ZUVAdj_TabSheet->TabVisible());
    EXPECT_FALSE(Adjustment_Form->SensAdj_TabSheet->TabVisible());
}

TEST(ConfiguratorMode, WithReadingOnOpeningAGroupOpensClosedAndReadsWhenOpened) {
    SettingsFile ini(SettingsText("ReadParsOnExpand=1\r\n"));
    StartedConfigurator c;
    c.main->SetConfiguratorMode(1);
    // The reference stays bound to the live group record, so the later check of Open sees what the
    // expand handler changed.
    const ParameterGroup& readings = c.Group(GroupReadings);
    EXPECT_TRUE(readings.Visible);
    EXPECT_FALSE(readings.Open);
    EXPECT_FALSE(c.Group(GroupSerialNetwork).Open);
    // The queue is emptied first so that the count of 7 below comes from opening the group alone.
    c.DropQueuedRequests();
    c.main->Pars_RedIzevozUvuvExpandNode(c.grid, readings.NodeRow, readings.FirstRow);
    EXPECT_TRUE(readings.Open);
    EXPECT_EQ(c.main->RequestQueueCount, 7);
}

TEST(ConfiguratorMode, ServiceModeShowsTheInternalCoefficientsAndEverySwitchStopsPolling) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    // Service mode is set before the switch, which decides what is visible. With the same model 4
    // but no service mode, the DevAdj tab stays hidden, as the test of the groups shows.
    c.main->ServiceMode = true;
    // Polling and the queue length are planted by hand, with no real requests behind them, so the
    // values found afterwards can only come from the switch.
    c.main->PollingActive = true;
    c.main->RequestQueueCount = 2;
    c.main->SetConfiguratorMode(4);
    EXPECT_TRUE(c.Group(GroupInternalCoefficients).Visible);
    EXPECT_TRUE(c.Group(GroupInternalCoefficients).Open);
    EXPECT_TRUE(Adjustment_Form->DevAdj_TabSheet->TabVisible());
    EXPECT_FALSE(c.main->PollingActive);
    EXPECT_EQ(c.main->RequestQueueCount, 0);
    EXPECT_FALSE(c.main->AnalogsPollStop_MenuItem->Enabled());
}

TEST(ConfiguratorMode, TheInstrumentsModelIdentifierSelectsTheModel) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    const TNamedRow& name = c.main->CatalogueRows.ModelName;
    // 263 is 0x0107, the same value the status cell below shows; the model expected for it is 7,
    // which is dialog entry 6.
    c.main->ParameterSlots[name.Slot].Int->Value = 263;
    // The cell gets a text so that its being empty after the switch means something.
    c.grid->SetCells(6, name.Row, "OK [ Val = 0x0107 ]");
    c.DropQueuedRequests();
    c.main->SelectModeFromDeviceModel();
    EXPECT_EQ(c.main->ModelIndex, 7);
    EXPECT_EQ(c.main->Caption(), "Конфигуратор - Ярен-М.RS.Р");
    EXPECT_EQ(ModeSelect_Form->ConfMode_RadioGroup->ItemIndex(), 6);
    EXPECT_EQ(c.grid->Cells(6, name.Row), "");
    // An assertion that stops the test, since the lines below index the queue. The switch leaves
    // two requests, in this order: firmware version, then serial number.
    ASSERT_EQ(c.main->RequestQueueCount, 2);
    EXPECT_EQ(c.main->RequestQueue[0].Slot, c.main->CatalogueRows.FirmwareVersion.Slot);
    EXPECT_EQ(c.main->RequestQueue[1].Slot, c.main->CatalogueRows.SerialNumber.Slot);
    EXPECT_TRUE(c.main->RequestQueue[0].Read);
}

TEST(ConfiguratorMode, CommandsAreGreyedWhileRequestsRun) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TTestMain_Form* f = c.main;
    f->TransportStartHook = [](Integer) {};  // nothing leaves the program
    TMenuItem* const waiting[] = {f->N2, f->Adj_MenuItem, f->ModeSelect_MenuItem, f->ZUVClient_MenuItem};
    // Both modes are tried because DevAdj_MenuItem differs from the other commands: once the queue
    // is empty it comes back only in service mode.
    for (bool service : {false, true}) {
        SCOPED_TRACE(service);
        f->ServiceMode = service;
        f->QueueModbusRequest(f->CatalogueRows.FirmwareVersion.Slot, true, nullptr, 0, nullptr);
        // The timer's handler is called directly, here and after the queue is emptied, so the test
        // need not wait for an interval to see the commands change.
        f->Sender_TimerTimer(nullptr);
        for (TMenuItem* item : waiting) EXPECT_FALSE(item->Enabled()) << item->Name();
        EXPECT_FALSE(Adjustment_Form->Enabled());

        c.DropQueuedRequests();  // as a reply would leave it
        f->Sender_TimerTimer(nullptr);
        for (TMenuItem* item : waiting) EXPECT_TRUE(item->Enabled()) << item->Name();
        EXPECT_TRUE(Adjustment_Form->Enabled());
        EXPECT_EQ(f->DevAdj_MenuItem->Enabled(), service);
    }
}
