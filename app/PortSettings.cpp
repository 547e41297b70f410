#include "app/PortSettings.h"

#include "app/Main.h"
#include "app/ModeSelect.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

TPortSettings_Form* PortSettings_Form = nullptr;

TPortSettings_Form::TPortSettings_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("PortSettings_Form");
    SetCaption("Установка параметров соединения");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(440);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    if (PortSettings_Form == nullptr) PortSettings_Form = this;
    ReadAddressHistory();
}

TPortSettings_Form::~TPortSettings_Form() {
    if (PortSettings_Form == this) PortSettings_Form = nullptr;
}

// The history ends at the first entry that lacks its name, slave address, address or port.
void TPortSettings_Form::ReadAddressHistory() {
    if (Main_Form == nullptr || Main_Form->SettingsFile == nullptr) return;
    TIniFile& ini = *Main_Form->SettingsFile;
    AddrHistory.clear();
    for (int i = 0; i < MaxAddressHistoryRows; ++i) {
        const String n = IntToStr(i);
        const String name = ini.ReadString("Settings", "Name_AddrHis" + n, "");
        const int id = ini.ReadInteger("Settings", "ID_AddrHis" + n, 0);
        const String address = ini.ReadString("Settings", "Addr_AddrHis" + n, "");
        const String port = ini.ReadString("Settings", "Port_AddrHis" + n, "");
        const bool modbusTCP = ini.ReadBool("Settings", "MBTCPIP_RTU_AddrHis" + n, true);
        if (name.empty() || id == 0 || address.empty() || port.empty()) break;
        AddrHistory.push_back({name, IntToStr(id), address, port, modbusTCP ? "1" : "0"});
    }
    Main_Form->SettingsFile.reset();
}

void TPortSettings_Form::FormShow(TObject*) {
    if (Main_Form == nullptr) return;
    Main_Form->ConnectionWindowVisible = true;
    Main_Form->Hide();
    Main_Form->SetParameterGroupExpanded(Main_Form->CatalogueGroups[GroupDeviceInfo], false);
}

void TPortSettings_Form::FormClose(TObject*, TCloseAction&) {
    if (Main_Form == nullptr) return;
    Main_Form->ConnectionWindowVisible = false;
    Main_Form->StartStopNetworkScan(false);
    if (Main_Form->ConnForArcDownload) return;
    Main_Form->Show();
    if (Main_Form->ConnClosedByDecision) {
        Main_Form->ConnClosedByDecision = false;
        return;
    }
    if (Application->MessageBox("Выйти из программы?", "Конфигуратор КВР - ЗУВ - Ярен-М", MB_YESNO | MB_ICONWARNING) ==
        IDYES) {
        Main_Form->Close();
    } else if (ModeSelect_Form != nullptr) {
        ModeSelect_Form->ShowModal();
    }
}
