// Making a settings block the client window's current one.
#include <algorithm>
#include <memory>

#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/SharedTexts.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "charts/Chart.h"
#include "charts/DiaSeries.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/CheckListBox.h"

namespace {

// What each of a device's 12 table columns shows, after its name.
const char* const HumidityColumnHints[ClientColumnsPerDevice] = {
    ": Значение RH,%",        ": Регулирование по RH",  ": Состояние реле (RH)",     ": Верхняя уставка RH,%",
    ": Нижняя уставка RH,%",  ": Значение T,град.C",    ": Регулирование по T",      ": Состояние реле (T)",
    ": Верхняя уставка T,град.C", ": Нижняя уставка T,град.C", ": Нагрев датчика", ": Ошибка датчика"};
// A КВР instrument has one measured value in place of the temperature.
const char* const KvrColumnHints[ClientColumnsPerDevice] = {
    ": Значение RH,%",        ": Регулирование по RH",  ": Состояние реле (RH)",     ": Верхняя уставка RH,%",
    ": Нижняя уставка RH,%",  ": Измеренное значение КВР", ": Регулирование",       ": Состояние реле",
    ": Верхняя уставка",      ": Нижняя уставка",       ": Нагрев датчика",          ": Ошибка датчика"};

constexpr Word UnpolledDefaultPort = 502;
// Where an unpolled record points until someone edits it; never a poll target.
constexpr Integer TableHeaderHeight = 250;

// The limits the poll settings dialog keeps: a block from a file or another program may
// hold anything, and the period divides.
void ClampPollTimes(TZUVClientSettings& Block) {
    if (Block.PollPeriod < 1) Block.PollPeriod = 1;
    if (Block.DaysPerFile < 1) Block.DaysPerFile = 1;
    if (Block.DaysPerFile > ClientMaxDaysPerFile) Block.DaysPerFile = ClientMaxDaysPerFile;
}

void SetSlotSeriesActive(TClientPollSlot& Slot, bool Active) {
    if (Slot.RHSeries != nullptr) Slot.RHSeries->SetActive(Active);
    if (Slot.TSeries != nullptr) Slot.TSeries->SetActive(Active);
}

}  // namespace

bool TZUVClient_Form::ApplyClientSettings(const TZUVClientSettings& Source, bool Ask) {
    if (Ask && !ClearClientArchive(true)) return false;
    auto block = std::make_unique<TZUVClientSettings>(Source);
    ClampPollTimes(*block);

    for (TZUVDeviceSettings& device : block->Devices) {
        if (device.Polled) continue;
        if (device.Port == 0) device.Port = UnpolledDefaultPort;
        if (device.ReachedByName()) ParseIPv4Text(DefaultDeviceIP, device.IPAddress.data());
    }
    SwitchDeviceSeries(*block);

    Integer polled = 0;
    for (const TZUVDeviceSettings& device : block->Devices) polled += device.Polled ? 1 : 0;
    ZUVClient_ZEVButtonPanel->Buttons()->GetItem(StartPollButton)->SetEnabled(polled > 0);
    ZUVPoll_RedIzevozUvuv->SetColCount(ClientColumnsPerDevice * polled + 1);
    // The time column stays in view while the devices' columns scroll. A grid of the
    // time column alone (nothing polled) cannot keep a fixed column, so it is fixed
    // again as soon as device columns come back.
    if (polled > 0) ZUVPoll_RedIzevozUvuv->SetFixedCols(1);

    DeviceNames = BuildClientDeviceNames(*block);
    if (ZUVClient_PollSettings_Form != nullptr) ZUVClient_PollSettings_Form->ShowDeviceNames(*block);
    VisibleWrkLst_CheckListBox->Clear();
    RebuildPollList(*block);

    const TCatalogueRows& rows = Main_Form->CatalogueRows;
    TC_Chart->Title()->SetCaption(
        ClientCatalogueRowName(block->ClientMode == KvrFamily ? rows.MeasuredValue : rows.Temperature));
    ShowDeviceLegends(PollListCount);
    ZUVPoll_RedIzevozUvuv->SetRowHeights(0, TableHeaderHeight);
    if (Main_Form->CommPortList == nullptr || Main_Form->CommPortList->Count() == 0) block->ConnMode = ModbusTCPMode;

    ZUVClientSettings = *block;
    for (TClientPollSlot* slot : PollList) slot->Shown = &ZUVClientSettings.Device(slot->Address).Shown;
    UpdateClientColumnWidths();
    SetChartPaging(ZUVClientSettings);
    VisibleWrkLst_CheckListBox->Invalidate();
    TakeConnectionSettings(ZUVClientSettings);
    FormResize(this);
    ShowTableFilterState(ZUVClientSettings, false);
    return true;
}

// A device polled before or now has its series follow the new block; a hidden one stays
// off the charts.
void TZUVClient_Form::SwitchDeviceSeries(const TZUVClientSettings& Block) {
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        const TZUVDeviceSettings& device = Block.Devices[i];
        if (!device.Polled && !ZUVClientSettings.Devices[i].Polled) continue;
        TClientPollSlot& slot = PollSlots[i];
        SetSlotSeriesActive(slot, device.Polled != 0);
        if (!device.Polled) continue;
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            if (series != nullptr) series->SetSeriesColor(static_cast<TColor>(device.Colour));
        if (!device.Shown) SetSlotSeriesActive(slot, false);
    }
}

void TZUVClient_Form::RebuildPollList(const TZUVClientSettings& Block) {
    PollList.clear();
    ColumnHints.clear();
    PollListCount = 0;
    const char* const* hints = Block.ClientMode == KvrFamily ? KvrColumnHints : HumidityColumnHints;
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        const TZUVDeviceSettings& device = Block.Devices[i];
        if (!device.Polled) continue;
        TClientPollSlot& slot = PollSlots[i];
        PollList.push_back(&slot);
        ++PollListCount;
        slot.Colour = device.Colour;
        const String name = DisplayName(Block, i);
        for (Integer k = 0; k < ClientColumnsPerDevice; ++k) ColumnHints.push_back(name + hints[k]);
        const int entry = VisibleWrkLst_CheckListBox->Items()->Add(name);
        VisibleWrkLst_CheckListBox->SetChecked(entry, device.Shown == 1);
        for (TChartSeries* series : {slot.RHSeries, slot.TSeries})
            if (series != nullptr) series->SetTitle(name);

        slot.RHUpper = device.RHUpper;
        slot.RHLower = device.RHLower;
        slot.TUpper = device.TUpper;
        slot.TLower = device.TLower;
        slot.RHRelayMode = device.RHRelayMode;
        slot.TRelayMode = device.TRelayMode;
        slot.RH_K1 = device.RH_K1;
        slot.RH_K2 = device.RH_K2;
        slot.TC_K1 = device.TC_K1;
        slot.TC_K2 = device.TC_K2;
        slot.IPAddress = device.IPAddress;
        slot.Port = device.Port;
        slot.SensorType = device.SensorType;
        slot.RangeLow = device.RangeLow;
        slot.RangeHigh = device.RangeHigh;
        slot.Reserved120 = device.Reserved120;
        slot.DomainName = FieldText(device.DomainName);
    }
}

String TZUVClient_Form::DisplayName(const TZUVClientSettings& Block, Integer Index) const {
    const String description = FieldText(Block.Devices[Index].Description);
    return description.empty() ? DeviceNames[Index] : description;
}

// Legends help only when there is more than one device to tell apart.
void TZUVClient_Form::ShowDeviceLegends(Integer Polled) {
    if (Polled > 1) {
        LegendView_ZEVCheckBox->SetEnabled(true);
        return;
    }
    RH_Chart->Legend()->SetVisible(false);
    TC_Chart->Legend()->SetVisible(false);
    LegendView_ZEVCheckBox->SetChecked(false);
    LegendView_ZEVCheckBox->SetEnabled(false);
}

// A new cycle begins a whole period after the last one ended; a chart page holds one
// archive file's measurements.
void TZUVClient_Form::SetChartPaging(const TZUVClientSettings& Block) {
    const Int64 interval = Int64(Block.PollPeriod) * 1000 - 999;
    FullPoll_Timer->SetInterval(static_cast<Cardinal>(std::min<Int64>(interval, 0xFFFFFFFF)));
    const Integer points = ClientRecordsPerFile(Block);
    RH_Chart->Pages()->SetPointsPerPage(points);
    TC_Chart->Pages()->SetPointsPerPage(points);
}

void TZUVClient_Form::TakeConnectionSettings(const TZUVClientSettings& Block) {
    SetConnectionMode(Block.ConnMode == ModbusTCPMode ? ModbusTCPMode : SerialMode);
    Main_Form->MBTCPIP_RTU = Block.MBTCPIP_RTU != 0;
    if (PortSettings_Form != nullptr) PortSettings_Form->MBTCPIP_ZEVCheckBox->SetChecked(Main_Form->MBTCPIP_RTU);
}
