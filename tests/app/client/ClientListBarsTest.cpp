// The client's lists and table filled as users fill them, far past what they show: each
// scrolls by its vertical bar.
#include <gtest/gtest.h>

// The fixture brings the chart headers, which go before the control library's.
#include "tests/app/client/ClientDisplayFixture.h"

#include "controls/ZEVButton.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "tests/support/Later.h"
#include "tests/support/VerticalBar.h"

// The poll settings dialog as the client's button brings it up: its list holds every one
// of the 246 addresses.
TEST(ClientListBars, ThePollSettingsAddressListScrollsByItsBar) {
    StartedClient s;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;
    TCheckListBox* list = d->ZUVDevsList_CheckListBox;
    s.main->Show();
    s.main->ZUVClient_MenuItemClick(s.main);
    s.app.RunUntilIdle();
    ASSERT_TRUE(s.client->Visible());
    bool checked = false;
    Later(d, 20, [&] {
        checked = true;
        EXPECT_EQ(list->Count(), ClientDeviceCount);
        EXPECT_LT(list->ClientHeight() / list->ItemHeight(), ClientDeviceCount);
        EXPECT_TRUE(VerticalBarWorks(s.app, list->Handle(), [&] { return list->TopIndex(); }));
        s.app.Click(d->Cancel_ZEVButton);
    });
    s.client->ZUVClient_ZEVButtonPanelButtonClick(s.client, nullptr, PollSettingsButton);
    EXPECT_TRUE(checked);
}

// The client window's list of the polled devices, with every address polled, and its
// table with a record of every poll cycle of an opened archive.
TEST(ClientListBars, TheDeviceListAndTheTableScrollByTheirBars) {
    ClientDisplay d;
    std::vector<ClientDevice> devices;
    for (Integer address = 2; address < 2 + ClientDeviceCount; ++address) devices.push_back({address, ClientBlue});
    d.Apply(devices);
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    for (int r = 0; r < 100; ++r)
        records.push_back({ClientDay + r * ClientMinute, std::vector<TClientSample>(ClientDeviceCount, {45, 20, 0})});
    d.Open(records);
    d.ShowTablePage();
    d.app.RunUntilIdle();

    TCheckListBox* list = d.client->VisibleWrkLst_CheckListBox;
    EXPECT_EQ(list->Count(), ClientDeviceCount);
    EXPECT_TRUE(VerticalBarWorks(d.app, list->Handle(), [&] { return list->TopIndex(); }));
    EXPECT_GT(d.grid->RowCount(), 100);
    EXPECT_TRUE(VerticalBarWorks(d.app, d.grid->Handle(), [&] { return d.grid->TopRow(); }));
}
