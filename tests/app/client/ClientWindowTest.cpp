// The client window as the user opens and closes it: its start-up state, the main window
// behind it, the view settings in the settings file, the device visibility list and the
// chart page's division.
#include <gtest/gtest.h>

#include "app/Work.h"
#include "charts/Chart.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Files.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageBoxes.h"
#include "grid/VerAvur.h"
#include "platform/ui/Hints.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/rtl/Streams.h"
#include "tests/app/client/ClientFixture.h"
#include "tests/support/Snapshots.h"

namespace {

void PollShownDevice(TZUVClientSettings& Block, Integer Address, Cardinal Colour, bool Shown) {
    TZUVDeviceSettings& d = Block.Device(Address);
    d.Polled = 1;
    d.Shown = Shown ? 1 : 0;
    d.Colour = Colour;
    d.IPAddress = {127, 0, 0, 12};
    d.Port = 15021;
}

// A click on the check box of list entry Index, as the user gives it.
void ClickCheckOf(HeadlessApp& App, TCheckListBox* List, int Index) {
    const TRect r = List->ItemRect(Index);
    App.Click(List->Handle(), {r.Left + 5, r.Top + r.Height() / 2});
}

// The colours found inside list entry Index as drawn: (background at its right end, whether
// Text appears in it).
struct EntryColours {
    std::uint32_t background;
    bool hasText;
};
EntryColours DrawnEntry(HeadlessApp& App, TCheckListBox* List, int Index, COLORREF Text) {
    const TRect r = List->ItemRect(Index);
    const HWND h = List->Handle();
    EntryColours e{App.Pixel(h, r.Right - 3, r.Top + 2) & 0xFFFFFF, false};
    const std::uint32_t text = ColorRefToPixel(Text) & 0xFFFFFF;
    for (int y = r.Top; y < r.Bottom && !e.hasText; ++y)
        for (int x = r.Left + List->CheckWidth(); x < r.Left + 60 && !e.hasText; ++x)
            e.hasText = (App.Pixel(h, x, y) & 0xFFFFFF) == text;
    return e;
}

bool ViewTextContains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

}  // namespace

TEST(ClientWindow, StartsWithItsSlotsSeriesAndLimits) {
    StartedClient s;
    TZUVClient_Form* c = s.client;
    EXPECT_EQ(c->Caption(), "Клиент");
    ASSERT_EQ(c->PollSlots.size(), 246u);
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        EXPECT_EQ(c->PollSlots[i].Address, i + 2);
        ASSERT_NE(c->PollSlots[i].RHSeries, nullptr);
        ASSERT_NE(c->PollSlots[i].TSeries, nullptr);
        EXPECT_EQ(c->PollSlots[i].RHSeries->ParentChart(), c->RH_Chart);
        EXPECT_EQ(c->PollSlots[i].TSeries->ParentChart(), c->TC_Chart);
    }
    EXPECT_EQ(ZUVClient_PollSettings_Form->ZUVClientSettings.PollPeriod, c->ZUVClientSettings.PollPeriod);
    // Narrower, the button panel would hide buttons.
    EXPECT_GT(c->Constraints()->MinWidth(), ClientButtonCount * c->ZUVClient_ZEVButtonPanel->ButtonWidth());
    EXPECT_EQ(c->Constraints()->MinHeight(), 780);
    EXPECT_TRUE(c->LegendView_ZEVCheckBox->Checked());
    EXPECT_FALSE(c->Visible());
}

TEST(ClientWindow, ShowingFromTheMenuLeavesUdpSearchAndReadsTheViewSettings) {
    StartedClient s(ClientSettingsText() +
                    "[ZUVClient]\r\nLegendView=0\r\nRELREGView=1\r\nVisible3D=1\r\nRotation3D=20\r\n");
    TZUVClient_Form* c = s.client;
    s.main->Show();
    SetConnectionMode(UDPMode);
    s.app.ClearBoxes();
    s.app.AnswerNextBox(IDOK, "UDPSearch");
    s.main->ZUVClient_MenuItemClick(s.main);
    s.app.RunUntilIdle();

    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Text,
              "Соединение в режиме UDPSearch для работы в Клиенте не доступно.\r\n"
              "Переход в режим соединения через Modbus TCP/IP.");
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Клиент");
    EXPECT_EQ(s.app.Boxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONWARNING));
    EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
    EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(s.main->Visible());

    EXPECT_TRUE(c->RELREGView_ZEVCheckBox->Checked());
    EXPECT_FALSE(c->LegendView_ZEVCheckBox->Checked());
    EXPECT_TRUE(c->LastPageSet_ZEVCheckBox->Checked());
    EXPECT_TRUE(c->Visible3D_CheckBox->Checked());
    for (TChart* chart : {c->RH_Chart, c->TC_Chart}) {
        EXPECT_TRUE(chart->View3D());
        EXPECT_FALSE(chart->Legend()->Visible());
        EXPECT_EQ(chart->View3DOptions()->Rotation(), 20);
        EXPECT_EQ(chart->View3DOptions()->Elevation(), 345);
        EXPECT_EQ(chart->View3DOptions()->Perspective(), 15);  // the default of a file without the key
    }

    // Closing writes back what was read; shown again in Modbus TCP, no message comes.
    c->Close();
    s.app.RunUntilIdle();
    const std::string text = s.ini.Read();
    for (const char* line : {"LegendView=0", "RELREGView=1", "Visible3D=1", "Rotation3D=20", "Perspective3D=15"})
        EXPECT_TRUE(ViewTextContains(text, line)) << line << " in\n" << text;
    c->Show();
    s.app.RunUntilIdle();
    EXPECT_EQ(s.app.Boxes().size(), 1u);
}

TEST(ClientWindow, ASettingsFileNotReadWhenTheWindowShowedIsLeftAsItIsAtItsClose) {
    // Held by another when the window shows: the view's defaults stand in for the file's
    // settings and never replace them, though the file reads again by the close.
    const std::string text = ClientSettingsText() + "[ZUVClient]\r\nLegendView=0\r\n";
    StartedClient s(text);
    TZUVClient_Form* c = s.client;
    s.main->Show();
    {
        TFileStream holder(SettingsFile::Path(), fmOpenReadWrite | fmShareExclusive);
        c->Show();
        s.app.RunUntilIdle();
    }
    EXPECT_TRUE(c->LegendView_ZEVCheckBox->Checked());
    s.app.ClearBoxes();
    c->Close();
    s.app.RunUntilIdle();
    EXPECT_TRUE(s.app.Boxes().empty());
    EXPECT_EQ(s.ini.Read(), text);
}

TEST(ClientWindow, ClosingStopsPollingWritesTheViewSettingsAndShowsTheMainWindow) {
    StartedClient s;
    TZUVClient_Form* c = s.client;
    auto block = s.EmptyBlock();
    PollShownDevice(*block, 5, 0x00FF00, true);
    ASSERT_TRUE(c->ApplyClientSettings(*block, false));
    // No settings file: the window keeps the state it was made with, and closing makes one.
    std::remove(SettingsFile::Path().c_str());
    c->Show();
    s.app.RunUntilIdle();
    c->SetClientPolling(true);
    c->Visible3D_CheckBox->SetChecked(true);
    c->Close();
    s.app.RunUntilIdle();

    EXPECT_FALSE(c->ClientPolling);
    EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(s.main->Visible());
    const std::string text = s.ini.Read();
    for (const char* line : {"[ZUVClient]", "LastPageSet=1", "LegendView=0", "RELREGView=0", "Visible3D=1",
                             "Rotation3D=345", "Elevation3D=345", "Perspective3D=0"})
        EXPECT_TRUE(ViewTextContains(text, line)) << line << " in\n" << text;
}

TEST(ClientWindow, TheVisibilityListShowsAndHidesDevicesButKeepsOneShown) {
    StartedClient s;
    TZUVClient_Form* c = s.client;
    auto block = s.EmptyBlock();
    PollShownDevice(*block, 9, 0x0000FF, true);
    PollShownDevice(*block, 5, 0x00FF00, true);
    PollShownDevice(*block, 12, 0xFF0000, false);
    SetFieldText(block->Device(9).Description, "Цех 2");
    ASSERT_TRUE(c->ApplyClientSettings(*block, false));
    c->Show();
    s.app.RunUntilIdle();

    TCheckListBox* list = c->VisibleWrkLst_CheckListBox;
    ASSERT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(list->Items()->Strings(0), "ЗУВ-03/Ярен-М @ ID=5 IP=127.0.0.12:15021");
    EXPECT_EQ(list->Items()->Strings(1), "Цех 2");
    EXPECT_EQ((std::vector<bool>{list->Checked(0), list->Checked(1), list->Checked(2)}),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
    // Each entry in its device's colour, its text in the complement.
    for (const auto& [entry, colour] : {std::pair{0, 0x00FF00u}, std::pair{1, 0x0000FFu}, std::pair{2, 0xFF0000u}}) {
        const EntryColours drawn = DrawnEntry(s.app, list, entry, 0xFFFFFF - colour);
        EXPECT_EQ(drawn.background, ColorRefToPixel(colour) & 0xFFFFFF) << entry;
        EXPECT_TRUE(drawn.hasText) << entry;
    }

    struct Step {
        int entry;
        std::vector<bool> ticks;  // after the click
    };
    // Clearing 5 and 9 leaves 9 ticked again; ticking 12 shows it.
    const Step steps[] = {{0, {false, true, false}}, {1, {false, true, false}}, {2, {false, true, true}}};
    for (const Step& step : steps) {
        ClickCheckOf(s.app, list, step.entry);
        s.app.RunUntilIdle();
        for (int i = 0; i < 3; ++i) {
            const TClientPollSlot& slot = *c->PollList[i];
            SCOPED_TRACE(testing::Message() << "entry " << step.entry << ", device " << slot.Address);
            EXPECT_EQ(list->Checked(i), step.ticks[i]);
            EXPECT_EQ(*slot.Shown, step.ticks[i] ? 1 : 0);
            EXPECT_EQ(slot.RHSeries->Active(), step.ticks[i]);
            EXPECT_EQ(slot.TSeries->Active(), step.ticks[i]);
            EXPECT_EQ(c->ZUVPoll_RedIzevozUvuv->ColWidths(12 * i + 1) > 0, step.ticks[i]);  // the measured value
        }
    }
    EXPECT_EQ(c->ZUVClientSettings.Device(5).Shown, 0);
    EXPECT_EQ(c->ZUVClientSettings.Device(12).Shown, 1);

    // For a person to look at: both pages.
    s.app.SaveToPNG(c, SnapshotPath("client-window-charts.png"));
    c->ZUVClient_PageControl->SetActivePageIndex(1);
    c->ZUVClient_PageControlChange(c->ZUVClient_PageControl);
    s.app.RunUntilIdle();
    EXPECT_EQ(c->ZUVPoll_RedIzevozUvuv->TopRow(), 1);
    s.app.SaveToPNG(c, SnapshotPath("client-window-table.png"));
}

// The list is narrower than the names it holds: resting the mouse on an entry shows its
// whole name as a hint, and the hint follows the mouse from entry to entry.
TEST(ClientWindow, TheVisibilityListShowsTheWholeNameUnderTheMouse) {
    StartedClient s;
    TZUVClient_Form* c = s.client;
    auto block = s.EmptyBlock();
    PollShownDevice(*block, 5, 0x00FF00, true);
    PollShownDevice(*block, 9, 0x0000FF, true);
    SetFieldText(block->Device(9).Description, "Цех 2");
    ASSERT_TRUE(c->ApplyClientSettings(*block, false));
    c->Show();
    s.app.RunUntilIdle();
    TCheckListBox* list = c->VisibleWrkLst_CheckListBox;
    const String longName = list->Items()->Strings(0);
    ASSERT_GT(list->Canvas()->TextWidth(longName), list->ClientWidth()) << "the entry is cut off";

    struct Rest {
        int entry;  // -1: below the entries
        const char* hint;  // nullptr: none shows
    };
    const Rest rests[] = {{0, longName.c_str()}, {1, "Цех 2"}, {0, longName.c_str()}, {-1, nullptr}};
    for (const Rest& rest : rests) {
        SCOPED_TRACE(rest.entry);
        const TRect r = rest.entry >= 0 ? list->ItemRect(rest.entry) : list->ItemRect(1);
        const int y = rest.entry >= 0 ? r.Top + r.Height() / 2 : r.Bottom + 20;
        // A hand on the mouse moves it by a pixel or two before it rests.
        s.app.MouseMove(list->Handle(), {40, y});
        s.app.MouseMove(list->Handle(), {41, y});
        s.app.Advance(HintTimes().Pause + 10);
        THintWindow* hint = ShownHintWindow();
        if (rest.hint == nullptr) {
            EXPECT_EQ(hint, nullptr);
        } else {
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->Caption(), rest.hint);
        }
    }
}

TEST(ClientWindow, TheHumidityPanelTakesHalfThePageOutsideTheKvrMode) {
    StartedClient s;
    TZUVClient_Form* c = s.client;
    c->Show();
    s.app.RunUntilIdle();
    for (Byte mode : {Byte(0), Byte(1)}) {
        auto block = s.Block();
        block->ClientMode = mode;
        ASSERT_TRUE(c->ApplyClientSettings(*block, false));
        c->SetBounds(0, 0, 1100, 850 + mode * 20);
        s.app.RunUntilIdle();
        const Integer rest = c->ChartPage_Panel->Height() - c->ChartControl_Panel->Height();
        EXPECT_EQ(c->RH_Panel->Height(), mode == 1 ? 0 : rest / 2) << int(mode);
    }
}
