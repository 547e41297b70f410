// The reply application: a parsed reply taken from the transport, who owns a good
// reply, and what every reply of the queue's head ends with (archive values, the
// caller's status, the queue, a change of the serial settings and the scan list).
#include <algorithm>

#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SharedTexts.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/MessageBoxes.h"

namespace {

const char* const ReplyOK = "OK";

Word TakeWord(const Byte* At) { return static_cast<Word>(At[0] | At[1] << 8); }

Cardinal TakeCardinal(const Byte* At) {
    return static_cast<Cardinal>(At[0]) | static_cast<Cardinal>(At[1]) << 8 | static_cast<Cardinal>(At[2]) << 16 |
           static_cast<Cardinal>(At[3]) << 24;
}

}  // namespace

TArchiveInfo DecodeArchiveInfo(const Byte* Data) {
    TArchiveInfo info;
    info.Sections = TakeWord(Data);
    info.RangeBegin = TakeCardinal(Data + 2);
    info.RangeEnd = TakeCardinal(Data + 6);
    info.FirstBlock = TakeWord(Data + 10);
    info.LastBlock = TakeWord(Data + 12);
    info.TotalBlocks = TakeWord(Data + 14);
    if (info.Sections == 0) info.FoundBlocks = 0;
    else if (info.FirstBlock <= info.LastBlock) info.FoundBlocks = info.LastBlock - info.FirstBlock + 1;
    else info.FoundBlocks = info.TotalBlocks - info.FirstBlock + info.LastBlock + 1;
    return info;
}

void TMain_Form::RemoveQueueHead() {
    if (RequestQueueCount <= 0) return;
    for (Integer i = 1; i < RequestQueueCount; ++i) RequestQueue[i - 1] = RequestQueue[i];
    --RequestQueueCount;
}

void TMain_Form::TakeReply(const TModbusReply& Reply) {
    if (Reply.Ok) ApplyReply(Reply);
    else TransactionFailed({NoGoodReply, Reply.Fault});
}

void TMain_Form::ApplyReply(const TModbusReply& Reply) {
    const std::span<const Byte> data = Reply.Data;
    const Cardinal scan = MBTCPIPArgs.Scan;
    EnableScanControls(true);
    EnableConnectionSettings(!NetScanActive);
    if (DropWithdrawnRequest(scan)) return;
    if (!PollingActive) Pars_RedIzevozUvuv->Repaint();
    if (ClientPolling) {
        ClientPollResponse(data);
        return;
    }
    if (RequestQueueCount == 0) {
        Sender_Timer->SetEnabled(true);
        Pars_RedIzevozUvuv->Repaint();
        EndAccessLogWait();
        return;
    }
    if (CalibrationAwaitsAccessLog()) {
        ParseAccessLogReply(data);
        return;
    }
    // A copy: what the decoding sets going (a question, the poll switched off) may
    // change the queue meanwhile.
    const RequestQueueEntry head = RequestQueue[0];
    if (head.CustomCode == 0 && EnsureParameterGroupOpen(head.Slot)) {
        TParameterSlot& slot = ParameterSlots[head.Slot];
        String status = ReplyOK;
        if (head.Read) {
            Cardinal raw = 0;
            for (const Byte b : data) raw = raw << 8 | b;
            const String rawText = String(" [ Val = 0x") + IntToHex(raw, 2 * static_cast<Integer>(data.size())) + " ]";
            if (slot.Text) {
                DecodeTextReply(*slot.Text, data, status);
            } else if (slot.IPAddr) {
                DecodeIPAddrReply(*slot.IPAddr, data);
            } else if (slot.Int) {
                status += rawText;
                if (!DecodeIntReply(head.Slot, *slot.Int, raw, status)) return;
                AddPollLogLines(head.Slot);
            } else if (slot.Float) {
                status += rawText;
                DecodeFloatReply(head.Slot, *slot.Float, raw);
                AddPollLogLines(head.Slot);
            }
        } else if (head.Slot == CatalogueRows.FullAccessPassword.Slot && slot.Text) {
            SetConnectionPassword(slot.Text->Text());
        }
        Pars_RedIzevozUvuv->SetCells(StatusColumn, *head.Row, status);
    }
    FinishReply(head, data);
}

void TMain_Form::FinishReply(const RequestQueueEntry& Head, std::span<const Byte> Data) {
    // The frame layer takes these replies only with their whole data.
    if (Head.CustomCode == GetArchiveInfo) ArchiveInfo = DecodeArchiveInfo(Data.data());
    if (Head.CustomCode == GetArchiveBlock) std::copy_n(Data.data() + 2, ArchiveBlockDataSize, ArchiveBlock.begin());
    if (Head.Status) *Head.Status = RequestDone;
    // A UDP search keeps its one request at the head until the scan ends.
    if (!(NetScanActive && ConnMode == UDPMode)) RemoveQueueHead();
    Sender_Timer->SetEnabled(true);
    if (NetChangeStep != NetChangeIdle) AdvanceNetworkChange();
    if (NetScanActive) AddScanResult();
}

// The steps of a change of the serial settings (TNetChangeStep), moved on by the reply
// each awaits.
void TMain_Form::AdvanceNetworkChange() {
    const TCatalogueRows& n = CatalogueRows;
    switch (NetChangeStep) {
    case NetChangeFirstRead: NetChangeStep = NetChangeSecondRead; break;
    case NetChangeSecondRead: NetChangeStep = NetChangeSerialRead; break;
    case NetChangeSerialRead:
        SerNum = static_cast<Word>(ParameterSlots[n.SerialNumber.Slot].Int->Value);
        NetChangeStep = NetChangeWrite;
        break;
    case NetChangeWrite:
        NetChangeStep = NetChangeSerialReadBack;
        QueueModbusRequest(n.SerialNumber.Slot, true, nullptr, 0, nullptr);
        break;
    case NetChangeSerialReadBack:
        if (ParameterSlots[n.SerialNumber.Slot].Int->Value == SerNum) {
            NetChangeStep = NetChangeAddressReadBack;
            QueueModbusRequest(n.NetAddress.Slot, true, nullptr, 0, nullptr);
        } else {
            NetChangeStep = NetChangeIdle;
            Application->MessageBox(NetChangeRejectedText, NetChangeCaption, MB_ICONERROR);
            Pars_RedIzevozUvuv->SetEnabled(true);
        }
        break;
    default: break;  // the address read back ends the change in its decoding
    }
}

void TMain_Form::CompleteNetworkChange() {
    const TCatalogueRows& n = CatalogueRows;
    BoudRate_index = ParameterSlots[n.BaudRate.Slot].Int->Value;
    Parity_index = ParameterSlots[n.Parity.Slot].Int->Value;
    NetAddr = ParameterSlots[n.NetAddress.Slot].Int->Value;
    ShowSerialSettingsInConnectionWindow();
    NetChangeStep = NetChangeIdle;
    Application->MessageBox("Новые сетевые параметры успешно установлены", NetChangeCaption, MB_ICONINFORMATION);
    Pars_RedIzevozUvuv->SetEnabled(true);
}

// A scan's answer becomes a row of the scan list: address, model, IP, port, serial.
void TMain_Form::AddScanResult() {
    const Integer modelRow = *ParameterSlots[CatalogueRows.ModelName.Slot].RowField();
    AddScanListRow({IntToStr(NetAddr), Pars_RedIzevozUvuv->Cells(ValueColumn, modelRow), DevIP, DevPort,
                    IntToStr(MBTCPIPArgs.ReplySerNum)});
    NetworkScanStep();
}
