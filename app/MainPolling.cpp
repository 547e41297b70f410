// Polling of the rows with a ticked check box: switching it on and off.
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "platform/ui/Menus.h"

// Switches polling on and off and offers the start command only when some ticked row lies in an
// open group, since rows of closed groups and rows without a group are passed over.
bool TMain_Form::AnyPollRowChecked() {
    for (Integer i = 0; i < PollListCount; ++i) {
        const TPollEntry& entry = PollList[i];
        const Byte* open = ParameterSlots[entry.Slot].GroupOpen();
        if (open == nullptr || *open == 0) continue;
        bool checked = false;
        if (Pars_RedIzevozUvuv->GetCheckBoxState(PollCheckColumn, entry.Row, checked) && checked) return true;
    }
    return false;
}

void TMain_Form::SetPolling(bool On) {
    if (!On) {
        // Only a running poll drops the queue; otherwise queued requests stay.
        if (PollingActive) RequestQueueCount = 0;
        AnalogsPollStart_MenuItem->SetEnabled(AnyPollRowChecked());
    } else {
        AnalogsPollStart_MenuItem->SetEnabled(false);
    }
    PollingActive = On;
    AnalogsPollStop_MenuItem->SetEnabled(PollingActive);
    Pars_RedIzevozUvuv->Repaint();
}
