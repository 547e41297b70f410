// The parameter grid's commands: the Read and Write buttons of each row, and the two key
// commands that switch service mode on and export the register map.
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "grid/editors/VerAvurOffice.h"
#include "platform/rtl/StringList.h"
#include "platform/win/VirtualKeys.h"

namespace {

const char* const RegisterMapFileName = "ModbusServerMap.doc";

}  // namespace

// A Write of the address, speed or parity first reads the other two and the serial
// number; the replies carry the change on.
bool TMain_Form::StartNetworkChange(int ARow) {
    const TCatalogueRows& n = CatalogueRows;
    const Byte* open = ParameterSlots[n.NetAddress.Slot].GroupOpen();
    if (open == nullptr || *open == 0) return false;
    const TNamedRow* first = nullptr;
    const TNamedRow* second = nullptr;
    if (ARow == n.NetAddress.Row) first = &n.BaudRate, second = &n.Parity;
    else if (ARow == n.BaudRate.Row) first = &n.NetAddress, second = &n.Parity;
    else if (ARow == n.Parity.Row) first = &n.NetAddress, second = &n.BaudRate;
    else return false;
    SetPolling(false);
    Pars_RedIzevozUvuv->SetEnabled(false);
    NetChangeStep = NetChangeFirstRead;
    QueueModbusRequest(first->Slot, true, nullptr, 0, nullptr);
    QueueModbusRequest(second->Slot, true, nullptr, 0, nullptr);
    QueueModbusRequest(n.SerialNumber.Slot, true, nullptr, 0, nullptr);
    return true;
}

// The row takes what its value cell holds; rows whose editor already stored the value
// (lists, model, firmware, date-time) keep it.
void TMain_Form::TakeValueCell(Integer Slot) {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    const TParameterSlot& slot = ParameterSlots[Slot];
    if (slot.Int) {
        IntParameter& row = *slot.Int;
        if (row.List != nullptr || row.Kind == KindModel || row.Kind == KindFirmware || row.Kind == KindDateTime)
            return;
        row.Value = grid->Ints(ValueColumn, row.Row);
    } else if (slot.Float) {
        slot.Float->Value = static_cast<Single>(grid->Floats(ValueColumn, slot.Float->Row));
    } else if (slot.IPAddr) {
        IPAddrParameter& row = *slot.IPAddr;
        ParseIPv4Text(grid->Cells(ValueColumn, row.Row), row.Octets);
        grid->SetCells(ValueColumn, row.Row, row.Text());
    } else if (slot.Text) {
        slot.Text->SetText(grid->Cells(ValueColumn, slot.Text->Row));
    }
}

void TMain_Form::Pars_RedIzevozUvuvButtonClick(TObject*, int ACol, int ARow) {
    if (ACol != ReadColumn && ACol != WriteColumn) return;
    if (RequestQueueCount >= RequestQueueSize) return;
    // A cell that holds no number raises here, before anything is queued or a change
    // of the serial settings has begun.
    const Integer s = SlotDrawnAt(ARow);
    if (s >= 0) TakeValueCell(s);
    if (ACol == WriteColumn) StartNetworkChange(ARow);
    if (s >= 0) QueueModbusRequest(s, ACol == ReadColumn, nullptr, 0, nullptr);
}

void TMain_Form::Pars_RedIzevozUvuvKeyUp(TObject*, Word& Key, TShiftState Shift) {
    if (Key == VK_F5 && Shift.contains(ssShift)) {
        if (ServiceMode) return;
        IntParameter& row = *ParameterSlots[CatalogueRows.ServiceMode.Slot].Int;
        row.Value = 1;
        Pars_RedIzevozUvuv->SetCells(ValueColumn, row.Row, OffOnList->Strings(1));
        QueueModbusRequest(CatalogueRows.ServiceMode.Slot, false, nullptr, 0, nullptr);
        QueueModbusRequest(CatalogueRows.ServiceMode.Slot, true, nullptr, 0, nullptr);
    } else if (Key == VK_F7 && Shift.contains(ssAlt)) {
        SaveToDOC(*Pars_RedIzevozUvuv, RegisterMapFileName, true);
    }
}
