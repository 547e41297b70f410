// What the poll settings dialog does as the user works in it: the period and file-length
// rules, the archive folder, the device list with each device's address, colour and
// description, the mode groups and the buttons.
#include <cstdio>
#include <limits>

#include "app/InstrumentModels.h"
#include "app/IpInput.h"
#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/Work.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/VerAvur.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MessageBoxForms.h"

namespace {

// Divides a count of seconds into the fraction of a day the period edit takes: 24 * 60 * 60.
constexpr Integer SecondsPerDay = 86400;

// The IP dialog's mask takes three digits in every field.
String PaddedIPv4Text(const std::array<Byte, 4>& Octets) {
    char text[16];
    std::snprintf(text, sizeof text, "%03u.%03u.%03u.%03u", Octets[0], Octets[1], Octets[2], Octets[3]);
    return text;
}

}  // namespace

// ---- showing

void TZUVClient_PollSettings_Form::FormShow(TObject*) {
    // The dialog works on its own copy, taken afresh at each showing. Edits reach the client only
    // through ApplyClientSettings in the OK handler, so Cancel has nothing to undo.
    if (ZUVClient_Form != nullptr) ZUVClientSettings = ZUVClient_Form->ZUVClientSettings;
    // Without an archive to keep consistent with, the dialog starts from how the
    // configurator is connected now.
    if (Main_Form != nullptr && (ZUVClient_Form == nullptr || ZUVClient_Form->ClientArchive == nullptr)) {
        // Every main window mode other than Modbus TCP counts as serial here.
        ZUVClientSettings.ConnMode = Main_Form->ConnMode == ModbusTCPMode ? ModbusTCPMode : SerialMode;
        ZUVClientSettings.ClientMode = IsKvrModel(Main_Form->ModelIndex) ? KvrFamily : HumidityFamily;
        ZUVClientSettings.MBTCPIP_RTU = Main_Form->MBTCPIP_RTU ? 1 : 0;
    }
    ZUVDevsList_CheckListBox->SetItemIndex(0);
    ShowPollSettingsValues();
    RebuildDeviceNames();
}

void TZUVClient_PollSettings_Form::FormHide(TObject*) {
    if (ZUVClient_Form != nullptr) ZUVClient_Form->ZUVPoll_RedIzevozUvuv->SetTopRow(1);
}

void TZUVClient_PollSettings_Form::ShowPollSettingsValues() {
    TZUVClientSettings& b = ZUVClientSettings;
    // The limits are applied to the block itself and not just to the edits, so what the dialog
    // shows and what OK hands over agree.
    b.DaysPerFile = std::clamp(b.DaysPerFile, 1, ClientMaxDaysPerFile);
    if (b.PollPeriod < 1) b.PollPeriod = 1;
    // Setting an edit can raise its change event. While the flag is up both change handlers return
    // at once; without it they would write half-updated values back into the block and call this
    // method again.
    FShowingValues = true;
    DaysPerFile_VivIdovEdit->SetValue(b.DaysPerFile);
    MeasNumPerFile_Memo->SetText(IntToStr(ClientRecordsPerFile(b)));
    // A period of 3725 splits into h = 1, m = 62 % 60 = 2 and s = 5; the next line joins them to
    // 3725 seconds again and passes 3725 / 86400 of a day.
    const Integer h = b.PollPeriod / 3600, m = b.PollPeriod / 60 % 60, s = b.PollPeriod % 60;
    PollPeriod_VivIdovEdit->SetTimeValue((h * 3600 + m * 60 + s) / double(SecondsPerDay));
    const String folder = FieldText(b.ArcPathName);
    ArcPathName_Memo->SetText(folder);
    // The folder box is live only while the block names a folder that exists on this machine.
    ArcPathName_Memo->SetEnabled(!folder.empty() && DirectoryExists(folder));
    FShowingValues = false;
}

// ---- the period and the file length

void TZUVClient_PollSettings_Form::PollPeriod_VivIdovEditChange(TObject*) {
    if (FShowingValues) return;
    Word h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(PollPeriod_VivIdovEdit->GetTimeValue(), h, m, s, ms);
    TZUVClientSettings& b = ZUVClientSettings;
    // Milliseconds are dropped, as the block keeps whole seconds.
    b.PollPeriod = std::max<Integer>(1, h * 3600 + m * 60 + s);  // a period of 0 is a second
    b.DaysPerFile = std::clamp(b.DaysPerFile, 1, ClientMaxDaysPerFile);
    // A shorter period leaves fewer days in a file, down to one; then the period grows.
    while (ClientRecordsPerFile(b) > ClientMaxRecordsPerFile) {
        // The period was just typed, so the days give way first: 3 days become 2, then 1. Only
        // when a single day still holds too many records does the period grow, a second per pass.
        if (b.DaysPerFile < 2) ++b.PollPeriod;
        else --b.DaysPerFile;
    }
    // Writes the adjusted pair back, since the loop may have changed both values.
    ShowPollSettingsValues();
}

void TZUVClient_PollSettings_Form::DaysPerFile_VivIdovEditChange(TObject*) {
    if (FShowingValues) return;
    const Integer days = DaysPerFile_VivIdovEdit->GetValue();
    // Leaving here keeps both the block and the half-typed text, so the user can finish the
    // number.
    if (days == std::numeric_limits<Integer>::min()) return;  // the text is no number (yet)
    TZUVClientSettings& b = ZUVClientSettings;
    // Here the days were typed and stay as entered, within the limits; the loop below lengthens
    // only the period. An entry of 0 becomes 1.
    b.DaysPerFile = std::clamp(days, 1, ClientMaxDaysPerFile);
    if (b.PollPeriod < 1) b.PollPeriod = 1;
    while (ClientRecordsPerFile(b) > ClientMaxRecordsPerFile) ++b.PollPeriod;
    ShowPollSettingsValues();
}

void TZUVClient_PollSettings_Form::SelectDir_ZEVDockButtonClick(TObject*) {
    String folder = ArcPathName_Memo->Text();
    if (!SelectDirectory("Укажите каталог для сохранения файлов", "", folder)) return;
    SetFieldText(ZUVClientSettings.ArcPathName, folder);
    ArcPathName_Memo->SetEnabled(true);
    // Reads the folder back from the block, so the box shows the text as the field holds it.
    ShowPollSettingsValues();
}

// ---- the device list

void TZUVClient_PollSettings_Form::RebuildDeviceNames() {
    // Every handler that changes a mode or a tick ends here, which keeps the list, the groups and
    // the menu in step with the block.
    const TZUVClientSettings& b = ZUVClientSettings;
    ShowDeviceNames(b);
    ZUVClientMode_ZEVRadioGroup->SetItemIndex(b.ClientMode == KvrFamily ? KvrFamily : HumidityFamily);
    ZUVClientConnMode_ZEVRadioGroup->SetItemIndex(b.ConnMode == ModbusTCPMode ? ModbusTCPMode : SerialMode);
    // The buttons run opposite to the flag: button 0 stands for a nonzero flag, button 1 for zero.
    // The group's change handler maps them back the same way.
    MBTCPIP_RTU_ZEVRadioGroup->SetItemIndex(b.MBTCPIP_RTU != 0 ? 0 : 1);
    MBTCPIP_RTU_ZEVRadioGroup->SetEnabled(b.ConnMode == ModbusTCPMode);
    SetIP_MenuItem->SetEnabled(b.ConnMode == ModbusTCPMode);
}

void TZUVClient_PollSettings_Form::ZUVDevsList_CheckListBoxDrawItem(TWinControl*, int Index, TRect Rect,
                                                                    TOwnerDrawState) {
    if (Index < 0 || Index >= ClientDeviceCount) return;
    const TZUVDeviceSettings& device = ZUVClientSettings.Devices[Index];
    TCanvas* canvas = ZUVDevsList_CheckListBox->Canvas();
    canvas->Font()->SetStyle(TFontStyles());
    if (device.Polled) {
        // Only the low 24 bits are colour. The mask also keeps the subtraction below from
        // wrapping: 0x0000FF gets text in 0xFFFF00.
        const Cardinal colour = device.Colour & 0xFFFFFF;
        canvas->Font()->SetColor(static_cast<TColor>(0xFFFFFF - colour));
        canvas->Brush()->SetColor(static_cast<TColor>(colour));
    } else {
        canvas->Font()->SetColor(clMenuText);
        canvas->Brush()->SetColor(clMenu);
    }
    canvas->FillRect(Rect);
    canvas->TextOut(Rect.Left + 2, Rect.Top, ZUVDevsList_CheckListBox->Items()->Strings(Index));
}

// The entry whose tick no longer matches its record is the one the user changed.
void TZUVClient_PollSettings_Form::ZUVDevsList_CheckListBoxClickCheck(TObject*) {
    TCheckListBox* list = ZUVDevsList_CheckListBox;
    for (Integer i = 0; i < ClientDeviceCount && i < list->Items()->Count(); ++i) {
        // Polled still holds the state before the click, because only TickDevice and the popup
        // commands change it.
        if (list->Checked(i) == (ZUVClientSettings.Devices[i].Polled != 0)) continue;
        TickDevice(i, list->Checked(i));
        return;
    }
}

void TZUVClient_PollSettings_Form::ZUVDevsList_CheckListBoxDblClick(TObject*) {
    const int i = ZUVDevsList_CheckListBox->ItemIndex();
    if (i < 0 || i >= ClientDeviceCount) return;
    // A double click flips the tick itself and then asks the same questions as a click on the box.
    const bool ticked = !ZUVDevsList_CheckListBox->Checked(i);
    ZUVDevsList_CheckListBox->SetChecked(i, ticked);
    TickDevice(i, ticked);
}

// A newly ticked device needs its address (over TCP/IP), its colour and its
// description; a cancelled question leaves it unpolled.
void TZUVClient_PollSettings_Form::TickDevice(Integer Index, bool Ticked) {
    bool polled = Ticked;
    // The questions run in a fixed order and the first refusal skips the rest. Answers already
    // confirmed stay in the block: with the address accepted and the colour cancelled, the new
    // address is kept though the device is not polled.
    if (polled && ZUVClientSettings.ConnMode == ModbusTCPMode) polled = EditDeviceAddress(Index);
    if (polled) polled = PickDeviceColour(Index);
    if (polled) polled = EditDeviceDescription(Index);
    TZUVDeviceSettings& device = ZUVClientSettings.Devices[Index];
    device.Polled = polled ? 1 : 0;
    device.Shown = polled ? 1 : 0;
    // The address and description questions refresh the list while Polled still has its old value,
    // so the ticks must be set again from the final one.
    RebuildDeviceNames();
}

void TZUVClient_PollSettings_Form::RunPopupCommand(bool (TZUVClient_PollSettings_Form::*Ask)(Integer)) {
    // Taken before the question opens, so the lines after it work on the same entry even if the
    // field changes meanwhile. It is -1 when the menu opened over no entry.
    const Integer entry = FPopupEntry;
    if (entry < 0 || entry >= ClientDeviceCount) return;
    if (!(this->*Ask)(entry)) return;
    // The device is polled from now on; whether the client shows it stays as it was.
    ZUVClientSettings.Devices[entry].Polled = 1;
    ZUVDevsList_CheckListBox->SetItemIndex(entry);
    RebuildDeviceNames();
}

void TZUVClient_PollSettings_Form::SetColor_MenuItemClick(TObject*) {
    RunPopupCommand(&TZUVClient_PollSettings_Form::PickDeviceColour);
}
void TZUVClient_PollSettings_Form::SetDesc_MenuItemClick(TObject*) {
    RunPopupCommand(&TZUVClient_PollSettings_Form::EditDeviceDescription);
}
void TZUVClient_PollSettings_Form::SetIP_MenuItemClick(TObject*) {
    if (ZUVClientSettings.ConnMode == ModbusTCPMode) RunPopupCommand(&TZUVClient_PollSettings_Form::EditDeviceAddress);
}

bool TZUVClient_PollSettings_Form::PickDeviceColour(Integer Index) {
    TZUVDeviceSettings& device = ZUVClientSettings.Devices[Index];
    DeviceColour_ColorDialog->SetColor(static_cast<TColor>(device.Colour));
    if (!DeviceColour_ColorDialog->Execute()) return false;
    // Stored without the high byte, the form in which the list drawing inverts it for the text.
    device.Colour = static_cast<Cardinal>(DeviceColour_ColorDialog->Color()) & 0xFFFFFF;
    return true;
}

bool TZUVClient_PollSettings_Form::EditDeviceDescription(Integer Index) {
    TZUVDeviceSettings& device = ZUVClientSettings.Devices[Index];
    String text = FieldText(device.Description);
    if (!InputQuery("Название прибора", "Укажите дополнительную информацию\rо приборе, если требуется:", text))
        return false;
    SetFieldText(device.Description, text);
    ShowDeviceNames(ZUVClientSettings);
    return true;
}

bool TZUVClient_PollSettings_Form::EditDeviceAddress(Integer Index) {
    if (IpInput_Form == nullptr || Main_Form == nullptr) return false;
    TZUVDeviceSettings& device = ZUVClientSettings.Devices[Index];
    TIpInput_Form& ip = *IpInput_Form;
    const String domain = FieldText(device.DomainName);
    // Port 0 means the device has none of its own yet; the main window's port is offered instead,
    // as its domain name is for an empty one.
    ip.DevPort = device.Port != 0 ? IntToStr(device.Port) : Main_Form->DevPort;
    ip.DomenName = domain.empty() ? Main_Form->DomenName : domain;
    ip.DomenMode = !domain.empty() || Main_Form->Domen_IP_Mode ? 1 : 0;
    // A device reached by address overrides the mode chosen above: its own octets are shown and
    // the dialog opens in address mode, even if the main window connects by name.
    if (!device.ReachedByName()) {
        ip.DevIP = PaddedIPv4Text(device.IPAddress);
        ip.DomenMode = 0;
    } else {
        ip.DevIP = Main_Form->DevIP;
    }
    if (ip.ShowModal() != mrOk) return false;

    SetFieldText(device.DomainName, ip.DomenName, DomainNameSize);
    // Cleared first, so a device set to be reached by name keeps no octets of an earlier address.
    // The name is stored in either mode.
    device.IPAddress = {};
    if (ip.DomenMode == 0) ParseIPv4Text(ip.DevIP, device.IPAddress.data());
    device.Port = PortTextToNumber(ip.DevPort);
    RebuildDeviceNames();
    return true;
}

// ---- the mode groups

void TZUVClient_PollSettings_Form::ZUVClientMode_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    ZUVClientSettings.ClientMode = ButtonIndex == KvrFamily ? KvrFamily : HumidityFamily;
    RebuildDeviceNames();
}

void TZUVClient_PollSettings_Form::ZUVClientConnMode_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    const bool noSerialPort =
        Main_Form == nullptr || Main_Form->CommPortList == nullptr || Main_Form->CommPortList->Count() == 0;
    // Without a serial port the choice of serial turns into Modbus TCP, and the rebuild below
    // moves the group's button back to match.
    ZUVClientSettings.ConnMode = ButtonIndex == ModbusTCPMode || noSerialPort ? ModbusTCPMode : SerialMode;
    RebuildDeviceNames();
}

void TZUVClient_PollSettings_Form::MBTCPIP_RTU_ZEVRadioGroupChange(TObject*, Integer ButtonIndex) {
    ZUVClientSettings.MBTCPIP_RTU = ButtonIndex == 0 ? 1 : 0;
    RebuildDeviceNames();
}

// ---- the buttons

void TZUVClient_PollSettings_Form::OK_ZEVButtonClick(TObject*) {
    // When the client refuses the block, the dialog stays open with the edits intact.
    if (ZUVClient_Form == nullptr || ZUVClient_Form->ApplyClientSettings(ZUVClientSettings, true)) SetModalResult(mrOk);
}

void TZUVClient_PollSettings_Form::Cancel_ZEVButtonClick(TObject*) { SetModalResult(mrCancel); }

// The scan's result comes back as the client's block, and the client and this dialog
// open again with it.
void TZUVClient_PollSettings_Form::ZUVNetScan_ZEVButtonClick(TObject*) {
    SetModalResult(mrCancel);
    // The modal result ends only a modal showing; a dialog opened with Show has to be hidden here.
    if (Visible() && !FormState().contains(fsModal)) Hide();
    // Closing the client stops a running poll, saves its view settings and brings the main window
    // back, all before the scan is set up.
    if (ZUVClient_Form != nullptr) ZUVClient_Form->Close();
    if (Main_Form == nullptr || PortSettings_Form == nullptr) return;
    // Set before the window opens, so whatever it does on showing already finds the flag.
    Main_Form->ScanForClient = true;
    PortSettings_Form->Show();
}
