#include "app/CommPortList.h"

#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/win/MessageBoxes.h"
#include "serial/SioSelCom.h"

namespace {
constexpr Cardinal kPortNumberLimit = 255;
constexpr size_t kListedPorts = 8;
}  // namespace

void FillCommPortList(TStrings& Names, std::vector<SerialDrv::TComPortNumber>& Table, TCustomComboBox* PortBox) {
    Names.Clear();
    Table.clear();
    for (Cardinal n = 0; n < kPortNumberLimit && Table.size() < kListedPorts; ++n) {
        if (!IsPortAvailable(n)) continue;  // never true for 0
        Names.Add("COM" + IntToStr(n));
        Table.push_back(static_cast<SerialDrv::TComPortNumber>(n - 1));
    }
    if (PortBox != nullptr) {
        const int previous = PortBox->ItemIndex();
        PortBox->Items()->Assign(&Names);
        PortBox->SetItemIndex(previous >= 0 && previous < Names.Count() ? previous : 0);
    }
    if (Table.empty())
        Application->MessageBox(
            "На вашем ПК доступных последовательных портов не обнаружено.\n\rДанный вид соединения будет не возможен.",
            "Конфигуратор КВР - ЗУВ - Ярен-М", MB_ICONWARNING);
}
