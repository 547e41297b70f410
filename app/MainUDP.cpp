// The UDP transport: requests broadcast on the instruments' search port, replies taken
// by the listener on the reply port and handed to the user-interface thread.
#include <cstring>

#include "app/Main.h"
#include "platform/net/NetUDPClient.h"
#include "platform/net/NetUDPServer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/TimerComponent.h"

namespace {

constexpr Word UDPSearchPort = 2100;  // the instruments listen here
constexpr Word UDPReplyPort = 2101;   // and answer here
constexpr Cardinal UDPTimeoutTickMs = 10;

}  // namespace

bool TMain_Form::StartUDPListener() {
    TNetUDPServer* server = UDPSearch_NetUDPServer;
    server->SetActive(false);
    server->SetBroadcastEnabled(true);
    server->Bindings().clear();
    server->AddBinding("0.0.0.0", UDPReplyPort);
    try {
        server->SetActive(true);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void TMain_Form::UDPSearchSend() {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    a.RxLen = 0;
    Sender_Timer->SetInterval(static_cast<Cardinal>(SenderTimerInterval_TCPIP_MODE));
    SetClientPollInterval(static_cast<Cardinal>(SenderTimerInterval_TCPIP_MODE));
    TTransactionFailure failure;
    try {
        UDPSearch_NetUDPClient->SetBroadcastEnabled(true);
        a.RequestId = static_cast<Word>(DateTimeToUnixSeconds(Now()));
        if (!FrameRequest(UDPSearchFrame)) return;
        UDPSearch_NetUDPClient->Broadcast(a.TxBuf, a.TxLen, UDPSearchPort);
        a.TimeoutTicks = 0;
        UDPReplyPending = true;
        MBTimeout_Timer->SetInterval(UDPTimeoutTickMs);
        MBTimeout_Timer->SetEnabled(false);
        MBTimeout_Timer->SetEnabled(true);
        return;
    } catch (const Exception& e) {
        failure = SocketFailureOf(e);
    }
    a.RxLen = 0;
    TransactionFailed(failure);
}

// Outside a scan the first reply ends the transaction; during a scan every instrument
// that answers before the search time is up is taken. Datagrams nobody waits for, and
// ones too long for the buffer, are dropped. Applying a reply serves the message loop,
// where the next datagram may arrive: it waits until the reply before it is applied, so
// that it cannot take the transaction record from under it.
void TMain_Form::UDPSearch_NetUDPServerUDPRead(TObject*, const std::vector<Byte>& Data, const TNetSocketBinding&) {
    FWaitingDatagrams.push_back(Data);
    if (FTakingDatagram) return;
    FTakingDatagram = true;
    try {
        while (!FWaitingDatagrams.empty()) {
            const std::vector<Byte> next = std::move(FWaitingDatagrams.front());
            FWaitingDatagrams.pop_front();
            TakeDatagram(next);
        }
    } catch (...) {
        FTakingDatagram = false;
        FWaitingDatagrams.clear();
        throw;
    }
    FTakingDatagram = false;
}

void TMain_Form::TakeDatagram(const std::vector<Byte>& Data) {
    if (Data.empty() || !UDPReplyPending || Data.size() >= static_cast<std::size_t>(ModbusBufferSize)) return;
    if (!NetScanActive) {
        MBTimeout_Timer->SetEnabled(false);
        UDPReplyPending = false;
    }
    TMBTCPIPArgs& a = MBTCPIPArgs;
    std::memcpy(a.RxBuf, Data.data(), Data.size());
    a.RxLen = static_cast<Word>(Data.size());
    TakeReply(ParseModbusReply(UDPSearchFrame));
}
