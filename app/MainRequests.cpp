// The request queue of the main window and its dispatch timer, which sends the head
// when the transport is idle or feeds an empty queue (MainFailure.cpp ends a transaction
// that failed).
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SerialDrv.h"
#include "platform/net/NetTCPClient.h"
#include "platform/ui/TimerComponent.h"

bool TMain_Form::QueueModbusRequest(Integer Slot, bool Read, Byte* Status, Integer CustomCode, String* Text) {
    if (CustomCode == 0 && !EnsureParameterGroupOpen(Slot)) return false;
    if (RequestQueueCount >= RequestQueueSize) return false;
    RequestQueueEntry entry;
    if (CustomCode == 0) {
        entry.Slot = Slot;
        entry.Read = Read;
        entry.Row = ParameterSlots[Slot].RowField();
        entry.GroupOpen = ParameterSlots[Slot].GroupOpen();
    }
    entry.Text = Text;
    entry.CustomCode = CustomCode;
    entry.Status = Status;
    entry.Attempts = 0;
    if (Status) *Status = RequestPending;
    RequestQueue[RequestQueueCount++] = entry;
    return true;
}

bool TMain_Form::TransportBusy() const {
    // A serial request waiting for its port is under way whatever the mode is now.
    if (FSerialPortWait) return true;
    switch (ConnMode) {
    case ModbusTCPMode: return Modbus_NetTCPClient->Connected();
    case UDPMode: return UDPReplyPending;
    default: return SerialBusy || Main_SerialPortDriver->Connected();
    }
}

void TMain_Form::Sender_TimerTimer(TObject*) {
    if (RequestQueueCount == 0) {
        FeedIdleQueue();
        return;
    }
    if (TransportBusy()) return;
    Sender_Timer->SetEnabled(false);
    // The request is the scan's that runs now, whatever the composition's passes of the
    // message loop bring.
    RequestQueue[0].Scan = NetScanActive ? FScansStarted : 0;
    // The entry is copied: a failure inside the composition may empty the queue.
    const RequestQueueEntry entry = RequestQueue[0];
    if (entry.CustomCode != 0) {
        SendCustomFunctionRequest(entry);
    } else {
        SendParameterRequest(&entry, static_cast<Byte>(NetAddr), Domen_IP_Mode ? String("0.0.0.0") : DevIP,
                             DomenName, DevPort);
        if (!PollingActive) Pars_RedIzevozUvuv->Repaint();
    }
    EnableIdleCommands(false);
}

// An empty queue takes the scan's next model read, or one read of every ticked poll
// row; what is queued goes out on the next tick. Otherwise the engine is idle and
// gives the commands back that wait for it.
void TMain_Form::FeedIdleQueue() {
    if (NetScanActive) {
        if (ConnMode != UDPMode) QueueModbusRequest(CatalogueRows.ModelName.Slot, true, nullptr, 0, nullptr);
        return;
    }
    if (!PollingActive) {
        EnableIdleCommands(true);
        return;
    }
    for (Integer i = 0; i < PollListCount; ++i) {
        const TPollEntry& poll = PollList[i];
        if (!EnsureParameterGroupOpen(poll.Slot)) continue;
        bool ticked = false;
        if (Pars_RedIzevozUvuv->GetCheckBoxState(PollCheckColumn, poll.Row, ticked) && ticked)
            QueueModbusRequest(poll.Slot, true, nullptr, 0, nullptr);
    }
}
