// The connection window's scan list handed to the client as its device list.
#include <memory>

#include "app/InstrumentModels.h"
#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVListBox.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

namespace {

// Scan list columns: address, model, IP text, port text, serial number.
enum TScanColumn { ScanId, ScanModel, ScanIP, ScanPort, ScanSerial };

// The instrument families a model name is recognised by, in the order they are tested,
// with the host-name prefix a UDP scan gives each.
struct TScanFamily {
    const char* Name;
    const char* HostPrefix;
    bool Kvr;
};
const TScanFamily ScanFamilies[] = {{"ЗУВ-03", "zuv-", false}, {"Ярен-М", "jare-", false}, {"КВР-01", "kvr-", true}};

const TScanFamily* FamilyOfModel(const String& Model) {
    for (const TScanFamily& family : ScanFamilies)
        if (Model.find(family.Name) != String::npos) return &family;
    return nullptr;
}

// The address a scan row stands for; 0 when the row names none the client can poll.
Integer ScanRowAddress(TZEVListBox* List, int Row, bool Serial) {
    Integer address = Row + FirstClientAddress;
    if (Serial && !TryStrToInt(List->ItemPart(Row, ScanId), address)) return 0;
    const bool inRange = address >= FirstClientAddress && address < FirstClientAddress + ClientDeviceCount;
    return inRange ? address : 0;
}

}  // namespace

void ScanListToClient() {
    if (Main_Form == nullptr || PortSettings_Form == nullptr || ZUVClient_Form == nullptr) return;
    TMain_Form& m = *Main_Form;
    const bool serial = m.ConnMode == SerialMode, udp = m.ConnMode == UDPMode;

    auto block = std::make_unique<TZUVClientSettings>(ZUVClient_Form->ZUVClientSettings);
    block->ConnMode = serial ? SerialMode : ModbusTCPMode;
    block->ClientMode = HumidityFamily;
    block->MBTCPIP_RTU = m.MBTCPIP_RTU ? 1 : 0;
    block->Devices.fill(TZUVDeviceSettings{});

    TZEVListBox* list = PortSettings_Form->NetList_ZEVListBox;
    Integer filled = 0, kvrFound = 0, zuvFound = 0;
    for (int row = 0; row < list->GetCount(); ++row) {
        const Integer address = ScanRowAddress(list, row, serial);
        if (address == 0) continue;
        const String model = list->ItemPart(row, ScanModel);
        const TScanFamily* family = FamilyOfModel(model);
        if (family == nullptr) continue;
        ++(family->Kvr ? kvrFound : zuvFound);

        TZUVDeviceSettings& device = block->Device(address);
        String portText;
        if (udp) {
            // The instrument is named after its serial number; IP 0 makes the name count.
            SetFieldText(device.DomainName, family->HostPrefix + list->ItemPart(row, ScanSerial), DomainNameSize);
            device.IPAddress = {};
            portText = "502";
        } else {
            device.IPAddress = {};
            ParseIPv4Text(list->ItemPart(row, ScanIP), device.IPAddress.data());
            SetFieldText(device.DomainName, m.DomenName, DomainNameSize);
            portText = list->ItemPart(row, ScanPort);
        }
        device.Port = PortTextToNumber(portText);
        device.Polled = 1;
        device.Shown = 1;
        SetFieldText(device.Description, model);
        device.Colour = 255;
        ++filled;
    }

    if (filled > 0)
        ZUVClient_Form->ApplyClientSettings(*block, true);
    else
        Application->MessageBox("\n\rДоступные устройства не обнаружены!\n\r", "Результаты сканирования",
                                MB_ICONWARNING);

    if (m.ScanForClient) {
        m.ConnClosedByDecision = true;
        m.CloseConnectionWindow();
        m.ScanForClient = false;
        ZUVClient_Form->ShowWithPollSettings();
        return;
    }
    if (filled == 0) return;
    m.ConnClosedByDecision = true;
    m.CloseConnectionWindow();
    if (kvrFound > 0 && zuvFound == 0) m.SetConfiguratorMode(ModelKvrRS);
    if (zuvFound > 0 && kvrFound == 0) m.SetConfiguratorMode(ModelZuvRS);
    ZUVClient_Form->ShowWithPollSettings();
}
