// The poll settings dialog: the period and file-length rules, the device list's questions,
// the connection it starts from, OK and Cancel, and the network scan for the client.
#include <gtest/gtest.h>

#include "app/IpInput.h"
#include "app/PortSettings.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Memo.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemInfo.h"
#include "tests/app/client/ClientFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Drives the poll settings dialog through its handlers, its menu items and simulated clicks, and
// checks the dialog's own settings block against the client's. The fixture starts the client,
// brings the dialog into its shown state and offers helpers that type a period or days, tick a
// device and answer the address dialog. Edits land in the dialog's block b, and the client's block
// follows on OK. Since the questions and the dialog itself run modally, their answers have to be
// queued before the call that brings them up.
struct PollSettings {
    StartedClient s;
    // Starting the client comes first in the member order, so the global form can be picked up
    // here and b can then be bound to its block.
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;
    TZUVClientSettings& b = d->ZUVClientSettings;

    // The model has to be set before FormShow, which takes the client mode from it as long as the
    // client has no archive.
    PollSettings() {
        s.main->ModelIndex = ModelZuvRS;  // a humidity transmitter: the client's first mode
        d->FormShow(d);  // the dialog's state as it comes up, without its modal loop
    }

    void TypePeriod(Integer Seconds) {
        // Splits the seconds into a time of day, so 130 becomes 0:02:10. Seconds must stay below
        // 86400, since hour 24 is no time of day.
        d->PollPeriod_VivIdovEdit->SetTimeValue(EncodeTime(Seconds / 3600, Seconds / 60 % 60, Seconds % 60, 0));
        d->PollPeriod_VivIdovEditChange(d->PollPeriod_VivIdovEdit);
    }
    void TypeDays(Integer Days) {
        d->DaysPerFile_VivIdovEdit->SetValue(Days);
        d->DaysPerFile_VivIdovEditChange(d->DaysPerFile_VivIdovEdit);
    }
    // Ticks list entry Index as a click on its box does.
    void Tick(int Index) {
        // The tick is set before the handler runs, as with a real click; the handler then asks its
        // questions and takes the tick back if one is cancelled. Entry Index stands for address
        // Index + 2.
        d->ZUVDevsList_CheckListBox->SetChecked(Index, true);
        d->ZUVDevsList_CheckListBoxClickCheck(d->ZUVDevsList_CheckListBox);
    }
    // The IP dialog, when it comes up, gets Address and Port typed and OK (or Cancel).
    void AnswerAddress(const String& Address, Integer Port, bool Ok = true) {
        // Address, Port and Ok are captured by value because the call runs after this method has
        // returned, from within the modal dialog that Tick opens.
        Later(IpInput_Form, 20, [this, Address, Port, Ok] {
            ASSERT_TRUE(IpInput_Form->Visible());
            IpInput_Form->DevIP_MaskEdit->SetText(Address);
            IpInput_Form->DevPort_VivIdovEdit->SetValue(Port);
            s.app.Click(Ok ? IpInput_Form->OK_ZEVButton : IpInput_Form->Cancel_ZEVButton);
        });
    }
};

}  // namespace

TEST(PollSettingsDialog, PeriodAndDaysKeepAFileWithin20000Measurements) {
    struct Case {
        const char* what;
        Integer days, period;  // before
        bool typeDays;         // the days are typed, else the period
        Integer typed;
        Integer daysAfter, periodAfter;
        const char* shown;
    };
    // A file holds 86400 * days / period measurements. For 30 days at 1 s that is 2592000, so the
    // period rises to 130 s, the first to stay within 20000, giving 19938. Typing the days keeps
    // them and raises the period; typing 1 s against 30 days gives 5 s and cuts the days to 1,
    // hence 86400 / 5 = 17280.
    const Case cases[] = {
        {"30 days with a 1 s period", 1, 1, true, 30, 30, 130, "19938"},
        {"1 s with 1 day", 1, 1, false, 1, 1, 5, "17280"},
        {"a period of 0", 1, 1, false, 0, 1, 5, "17280"},
        {"1 s with 30 days", 30, 130, false, 1, 1, 5, "17280"},
        {"a period long enough", 30, 130, false, 600, 30, 600, "4320"},
    };
    PollSettings t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.b.DaysPerFile = c.days;
        t.b.PollPeriod = c.period;
        // The starting values went straight into the block, so the dialog has to be refreshed
        // before anything is typed.
        t.d->ShowPollSettingsValues();
        if (c.typeDays) t.TypeDays(c.typed);
        else t.TypePeriod(c.typed);
        EXPECT_EQ(t.b.DaysPerFile, c.daysAfter);
        EXPECT_EQ(t.b.PollPeriod, c.periodAfter);
        EXPECT_EQ(t.d->MeasNumPerFile_Memo->Text(), c.shown);
        // The edits must show the corrected values too, not just the block.
        EXPECT_EQ(t.d->DaysPerFile_VivIdovEdit->GetValue(), c.daysAfter);
        Word h, m, sec, ms;
        DecodeTime(t.d->PollPeriod_VivIdovEdit->GetTimeValue(), h, m, sec, ms);
        EXPECT_EQ(h * 3600 + m * 60 + sec, c.periodAfter);
    }
}

TEST(PollSettingsDialog, TickingAskForAddressColourAndDescriptionOverTcp) {
    PollSettings t;
    ASSERT_EQ(t.b.ConnMode, 1);
    TCheckListBox* list = t.d->ZUVDevsList_CheckListBox;
    const int entry = 3;  // address 5

    // Any cancelled question leaves the device unpolled.
    struct Cancelled {
        const char* what;
        bool address, colour;  // answered before the cancel
    };
    // The questions come in the order address, colour, description, and each case cancels one step
    // later than the case before it.
    for (const Cancelled& c : {Cancelled{"address", false, false}, Cancelled{"colour", true, false},
                               Cancelled{"description", true, true}}) {
        SCOPED_TRACE(c.what);
        t.AnswerAddress("127.000.000.012", 15021, c.address);
        // Answers are queued just for the questions that will come up: after a cancelled address
        // neither colour nor description is asked.
        if (c.address) {
            if (c.colour) t.s.app.AnswerNextDialog("clLime", "colour");
            else t.s.app.CancelNextDialog("colour");
        }
        if (c.colour) t.s.app.CancelNextDialog("input");
        t.Tick(entry);
        EXPECT_FALSE(list->Checked(entry));
        EXPECT_EQ(t.b.Device(5).Polled, 0);
        EXPECT_EQ(t.b.Device(5).Shown, 0);
    }

    t.s.app.ClearBoxes();
    t.AnswerAddress("127.000.000.012", 15021);
    t.s.app.AnswerNextDialog("clLime", "colour");
    t.s.app.AnswerNextDialog("Цех 2", "input");
    t.Tick(entry);
    const TZUVDeviceSettings& d = t.b.Device(5);
    EXPECT_TRUE(list->Checked(entry));
    EXPECT_EQ(d.Polled, 1);
    EXPECT_EQ(d.Shown, 1);
    EXPECT_EQ(d.Colour, Cardinal(clLime));
    // The padded 012 is read as decimal 12, not as an octal number.
    EXPECT_EQ(d.IPAddress, (std::array<Byte, 4>{127, 0, 0, 12}));
    EXPECT_EQ(d.Port, 15021);
    EXPECT_EQ(list->Items()->Strings(entry), "ЗУВ-03/Ярен-М @ ID=5 IP=127.0.0.12:15021 (Цех 2)");
    const TDialogQuestion& asked = t.s.app.Dialogs().back();
    EXPECT_EQ(asked.Title, "Название прибора");
    // The client is unchanged until OK.
    EXPECT_EQ(t.s.client->ZUVClientSettings.Device(5).Polled, 0);
}

TEST(PollSettingsDialog, SerialModeAsksColourAndDescriptionOnlyAndTheMenuPollsWithoutShowing) {
    PollSettings t;
    // Without a serial port the group keeps TCP/IP.
    t.d->ZUVClientConnMode_ZEVRadioGroupChange(t.d->ZUVClientConnMode_ZEVRadioGroup, 0);
    // The outcome depends on the machine: choosing serial takes effect if it has a serial port,
    // otherwise the mode stays TCP/IP.
    EXPECT_EQ(t.b.ConnMode, t.s.main->CommPortList->Count() > 0 ? 0 : 1);
    // Set directly so that the rest of the test runs in serial mode even on a machine without
    // ports. The rebuild then brings the radio groups, the menu and the list texts into line.
    t.b.ConnMode = 0;
    t.d->RebuildDeviceNames();
    EXPECT_EQ(t.d->ZUVClientConnMode_ZEVRadioGroup->ItemIndex(), 0);
    EXPECT_FALSE(t.d->MBTCPIP_RTU_ZEVRadioGroup->Enabled());
    EXPECT_FALSE(t.d->SetIP_MenuItem->Enabled());
    t.s.app.AnswerNextDialog("clBlue", "colour");
    t.s.app.AnswerNextDialog("", "input");
    const size_t asked = t.s.app.Dialogs().size();
    t.Tick(7);
    EXPECT_EQ(t.s.app.Dialogs().size(), asked + 2);  // no address dialog in between
    EXPECT_EQ(t.b.Device(9).Polled, 1);
    // In serial mode the entry shows no IP, and an empty description adds no brackets.
    EXPECT_EQ(t.d->ZUVDevsList_CheckListBox->Items()->Strings(7), "ЗУВ-03/Ярен-М @ ID=9");
}

// The list's ticks follow its boxes and double clicks alone: clicks on an entry's text,
// the entry already selected as well, tick nothing; a double click on the text ticks the
// entry once, asking its questions once; a click on its box unticks it.
TEST(PollSettingsDialog, ClicksOnTheTextTickNothingAndADoubleClickTicksOnce) {
    PollSettings t;
    TCheckListBox* list = t.d->ZUVDevsList_CheckListBox;
    // Real mouse clicks need the window on screen, unlike the tests that call the handlers
    // directly.
    t.d->Show();
    t.s.app.RunUntilIdle();
    t.b.ConnMode = 0;  // serial: no address to ask for
    t.d->RebuildDeviceNames();
    const TRect r = list->ItemRect(7);  // address 9
    // One point lies on the entry's text, the other in the middle of its check box, both at half
    // the entry's height.
    const TPoint text{r.Left + 60, (r.Top + r.Bottom) / 2}, box{r.Left + list->CheckWidth() / 2, text.Y};
    const size_t asked = t.s.app.Dialogs().size();

    // Without a wait longer than the double-click time, two clicks in a row would count as a
    // double click and tick the entry.
    const auto pause = [&] { t.s.app.Advance(GetDoubleClickTime() + 1); };  // clicks of their own
    t.s.app.Click(list->Handle(), text);
    pause();
    t.s.app.Click(list->Handle(), text);
    pause();
    EXPECT_EQ(list->ItemIndex(), 7);
    EXPECT_FALSE(list->Checked(7));
    EXPECT_EQ(t.s.app.Dialogs().size(), asked);

    t.s.app.AnswerNextDialog("clBlue", "colour");
    t.s.app.AnswerNextDialog("", "input");
    t.s.app.DoubleClick(list->Handle(), text);
    EXPECT_TRUE(list->Checked(7));
    EXPECT_EQ(t.b.Device(9).Polled, 1);
    // Exactly two more questions, colour and description, show that the double click ticked once.
    // Unticking below must not add to that number.
    EXPECT_EQ(t.s.app.Dialogs().size(), asked + 2);

    pause();
    t.s.app.Click(list->Handle(), box);
    EXPECT_FALSE(list->Checked(7));
    EXPECT_EQ(t.b.Device(9).Polled, 0);
    EXPECT_EQ(t.s.app.Dialogs().size(), asked + 2);
    t.d->Hide();
}

TEST(PollSettingsDialog, ChangingTheColourOfAnUnpolledEntryPollsItHidden) {
    PollSettings t;
    TCheckListBox* list = t.d->ZUVDevsList_CheckListBox;
    // The menu opens over entry 8 (address 10).
    t.d->Show();
    t.s.app.RunUntilIdle();
    const TRect r = list->ItemRect(8);
    const TPoint at = list->ClientToScreen({r.Left + 40, r.Top + 2});
    // The popup handler finds its entry from the cursor position, so the cursor has to be in place
    // before OnPopup runs. The menu item then acts on that entry.
    SetCursorPosition(at);
    t.d->ZUVDevsList_PopupMenu->OnPopup(t.d->ZUVDevsList_PopupMenu);
    t.s.app.AnswerNextDialog("clYellow", "colour");
    t.d->SetColor_MenuItem->OnClick(t.d->SetColor_MenuItem);
    EXPECT_EQ(t.b.Device(10).Polled, 1);
    // Unlike a tick, which sets both Polled and Shown, a colour chosen from the menu leaves the
    // device hidden.
    EXPECT_EQ(t.b.Device(10).Shown, 0);
    EXPECT_EQ(t.b.Device(10).Colour, Cardinal(clYellow));
    EXPECT_TRUE(list->Checked(8));
    EXPECT_EQ(list->ItemIndex(), 8);
    t.d->Hide();

    // Cancelled, nothing changes.
    t.s.app.CancelNextDialog("input");
    t.d->SetDesc_MenuItem->OnClick(t.d->SetDesc_MenuItem);
    EXPECT_EQ(FieldText(t.b.Device(10).Description), "");
}

TEST(PollSettingsDialog, OkAppliesAskingForTheArchiveAndCancelLeavesTheClient) {
    PollSettings t;
    TZUVClient_Form* c = t.s.client;
    // Address 5 is ticked before the dialog is shown, so Cancel has a real change to discard.
    t.s.app.AnswerNextDialog("clLime", "colour");
    t.s.app.AnswerNextDialog("", "input");
    t.AnswerAddress("127.000.000.012", 15021);
    t.Tick(3);

    // Cancel: the client keeps its block, and the next showing starts from it.
    Later(t.d, 20, [&] { t.s.app.Click(t.d->Cancel_ZEVButton); });
    bool shownAgain = false;
    EXPECT_EQ(t.d->ShowModal(), mrCancel);
    EXPECT_EQ(c->PollListCount, 0);
    Later(t.d, 20, [&] {
        // Read before Tick changes it: the block must have been reloaded from the client, where
        // address 5 is still unpolled.
        shownAgain = t.d->ZUVClientSettings.Device(5).Polled == 0;
        t.s.app.AnswerNextDialog("clLime", "colour");
        t.s.app.AnswerNextDialog("", "input");
        t.AnswerAddress("127.000.000.012", 15021);
        t.Tick(3);
        t.s.app.Click(t.d->OK_ZEVButton);
    });
    EXPECT_EQ(t.d->ShowModal(), mrOk);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(t.s.PolledAddresses(), std::vector<Integer>{5});

    // With records in the archive OK asks first; No keeps the dialog up.
    c->ClientArchive = NewClientArchive(3, 1);
    c->ClientArchive->RecordCount = 3;
    bool stayed = false;
    Later(t.d, 20, [&] {
        // This showing loaded address 5 as polled from the client. Clearing it means that an
        // accepted OK leaves the poll list empty.
        t.b.Device(5).Polled = 0;
        t.s.app.AnswerNextBox(IDNO, "Все данные будут потеряны");
        t.s.app.Click(t.d->OK_ZEVButton);
        // The state has to be taken between the two clicks, as the second one, answered Yes,
        // closes the dialog.
        stayed = t.d->Visible() && t.d->ModalResult() == mrNone;
        t.s.app.AnswerNextBox(IDYES, "Все данные будут потеряны");
        t.s.app.Click(t.d->OK_ZEVButton);
    });
    EXPECT_EQ(t.d->ShowModal(), mrOk);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(c->PollListCount, 0);
    // Answering Yes drops the old archive along with applying the settings.
    EXPECT_EQ(c->ClientArchive, nullptr);
}

TEST(PollSettingsDialog, WithoutAnArchiveItStartsFromTheConfiguratorsConnection) {
    PollSettings t;
    struct Case {
        TInstrumentModel model;
        bool framingTcp;
        Byte clientMode, framing;
    };
    // The KVR models give client mode 1 and the humidity transmitter mode 0, while the framing
    // follows the main window's flag whatever the model.
    for (const Case& c : {Case{ModelKvrE, false, 1, 0}, Case{ModelKvrRS, true, 1, 1}, Case{ModelZuvRS, true, 0, 1}}) {
        t.s.main->ModelIndex = c.model;
        t.s.main->MBTCPIP_RTU = c.framingTcp;
        t.d->FormShow(t.d);
        EXPECT_EQ(t.b.ClientMode, c.clientMode) << c.model;
        EXPECT_EQ(t.b.MBTCPIP_RTU, c.framing) << c.model;
        EXPECT_EQ(t.b.ConnMode, 1);
        EXPECT_EQ(t.d->ZUVClientMode_ZEVRadioGroup->ItemIndex(), c.clientMode);
        // The radio group lists the framings the other way round: framing 1 is item 0 and framing
        // 0 is item 1.
        EXPECT_EQ(t.d->MBTCPIP_RTU_ZEVRadioGroup->ItemIndex(), c.framing ? 0 : 1);
        EXPECT_TRUE(t.d->MBTCPIP_RTU_ZEVRadioGroup->Enabled());
    }
    // With an archive the client's own block holds.
    t.s.client->ClientArchive = NewClientArchive(0, 0);
    t.s.main->ModelIndex = ModelKvrE;
    t.d->FormShow(t.d);
    EXPECT_EQ(t.b.ClientMode, t.s.client->ZUVClientSettings.ClientMode);
}

TEST(PollSettingsDialog, TheNetworkScanComesBackAsTheClientsList) {
    // Uses the started client without the fixture, because here the dialog has to come up through
    // the client's own path, ShowWithPollSettings.
    StartedClient s;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;
    s.main->Show();
    s.main->ZUVClient_MenuItemClick(s.main);
    s.app.RunUntilIdle();
    Later(d, 20, [&] {
        EXPECT_EQ(d->ZUVNetScan_ZEVButton->Caption(), "Выполнить \r\nсканирование\r\nсети");
        s.app.SaveToPNG(d, SnapshotPath("client-poll-settings.png"));
        s.app.Click(d->ZUVNetScan_ZEVButton);
    });
    s.client->ShowWithPollSettings();
    s.app.RunUntilIdle();
    // The scan button closes the dialog and hides the client, and the port settings take over with
    // ScanForClient noting who the list is for.
    EXPECT_FALSE(d->Visible());
    EXPECT_FALSE(s.client->Visible());
    EXPECT_TRUE(PortSettings_Form->Visible());
    EXPECT_TRUE(s.main->ScanForClient);

    // The scan's list handed over: the client and the dialog come back with it.
    s.main->StartStopNetworkScan(false);
    PortSettings_Form->NetList_ZEVListBox->Clear();
    PortSettings_Form->NetList_ZEVListBox->AddLine({"2", "ЗУВ-03.E", "127.0.0.12", "15021", "0"});
    bool dialogShown = false;
    // Queued ahead, because handing over the list opens the dialog modally inside the click
    // handler.
    s.CancelPollSettingsWhenShown(&dialogShown);
    PortSettings_Form->NetList2ZUVClient_ZEVButtonClick(PortSettings_Form->NetList2ZUVClient_ZEVButton);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(s.client->Visible());
    EXPECT_FALSE(PortSettings_Form->Visible());
    // Address 2 stays in the poll list although the dialog was cancelled, so the handover does not
    // depend on OK.
    EXPECT_EQ(s.PolledAddresses(), std::vector<Integer>{2});
}
