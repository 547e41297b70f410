/*
 * Rebuilds the choice of serial ports as two parallel lists, in which the position links a shown
 * name to its driver number. Numbers from the port table are filtered, sorted and freed of
 * duplicates, then probed one by one until eight have passed. The optional combo box is filled
 * from the finished names, and an empty result ends in a warning.
 */
#include "app/CommPortList.h"

#include <algorithm>

#include "app/SharedTexts.h"
#include "platform/comm/CommPorts.h"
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
    // Only a number the port table holds can open: those are tried, in ascending order,
    // rather than asking the table for each of the numbers in turn.
    std::vector<Cardinal> numbers;
    for (const TComPortEntry& entry : ComPortTable())
        if (entry.Number > 0 && static_cast<Cardinal>(entry.Number) < kPortNumberLimit)
            numbers.push_back(static_cast<Cardinal>(entry.Number));
    std::sort(numbers.begin(), numbers.end());
    // Only neighbouring repeats are dropped, so this needs the sorted order.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (Cardinal n : numbers) {
        if (Table.size() >= kListedPorts) break;
        if (!IsPortAvailable(n)) continue;
        Names.Add("COM" + IntToStr(n));
        Table.push_back(static_cast<SerialDrv::TComPortNumber>(n - 1));
    }
    if (PortBox != nullptr) {
        // Read before Assign, since replacing the items can lose the selection.
        const int previous = PortBox->ItemIndex();
        PortBox->Items()->Assign(&Names);
        PortBox->SetItemIndex(previous >= 0 && previous < Names.Count() ? previous : 0);
    }
    if (Table.empty())
        Application->MessageBox(
            "На вашем ПК доступных последовательных портов не обнаружено.\n\rДанный вид соединения будет не возможен.",
            ApplicationCaption, MB_ICONWARNING);
}
