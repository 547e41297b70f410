// The Modbus TCP transport: one connection per transaction, opened after a quick check
// that the instrument's port can be reached, carrying a Modbus TCP frame or an RTU
// frame with CRC, its reply read until it is whole or a second has gone by.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/Main.h"
#include "platform/net/Address.h"
#include "platform/net/NetTCPClient.h"
#include "platform/net/Resolver.h"
#include "platform/net/TCPProbe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/TimerComponent.h"

namespace {

// How long a reply may take to arrive whole once the request is written.
constexpr Integer TCPReplyTimeoutMs = 1000;

// True when the Length bytes at Reply hold the whole reply the request expects: the
// length its Modbus TCP header gives, or the RTU frame's expected length.
bool TCPReplyComplete(Integer Framing, const Byte* Reply, Integer Length) {
    if (Framing == ModbusTCPFrame) {
        constexpr Integer Header = 6;
        return Length >= Header && Length >= Header + (Reply[4] << 8 | Reply[5]);
    }
    return Length >= ExpectedRTUReplyLength(Reply, Length);
}

// The instrument's address and port as read from the connection's texts. The texts stay
// the same from one transaction to the next: they are read again only when they change.
struct TTCPTarget {
    String IPText, PortText;
    bool Valid = false;
    std::uint32_t Address = 0;  // host byte order
    Word Port = 0;
};

const TTCPTarget& TCPTargetOf(const String& IPText, const String& PortText) {
    static TTCPTarget last;
    if (last.Valid && last.IPText == IPText && last.PortText == PortText) return last;
    Byte octets[4] = {};
    last.IPText = IPText;
    last.PortText = PortText;
    last.Valid = ParseIPv4Text(IPText, octets);
    last.Address = static_cast<std::uint32_t>(octets[0]) << 24 | static_cast<std::uint32_t>(octets[1]) << 16 |
                   static_cast<std::uint32_t>(octets[2]) << 8 | octets[3];
    last.Port = PortTextToNumber(PortText);
    return last;
}

}  // namespace

bool TMain_Form::TCPConnectProbe(const String& IPText, const String& PortText) {
    const TTCPTarget& target = TCPTargetOf(IPText, PortText);
    return target.Valid && TCPPortReachable(target.Address, target.Port, static_cast<DWORD>(WinsockTimeout) * 1000);
}

void TMain_Form::ModbusTCPSend() {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    a.RxLen = 0;
    if (a.ResolveName) {
        std::uint32_t address = 0;
        if (ResolveHostName(a.DomainText, address) != 0) {
            TransactionFailed({NoGoodReply, "Modbus TCP/IP: Таймаут запоса домена"});
            return;
        }
        a.IPText = FormatDottedIPv4(address);
    }
    if (!TCPConnectProbe(a.IPText, a.PortText)) {
        TransactionFailed({NoGoodReply, "Modbus TCP/IP: Таймаут подключения"});
        return;
    }
    Sender_Timer->SetInterval(static_cast<Cardinal>(SenderTimerInterval_TCPIP_MODE));
    SetClientPollInterval(static_cast<Cardinal>(SenderTimerInterval_TCPIP_MODE));

    TNetTCPClient* client = Modbus_NetTCPClient;
    client->SetHost(a.IPText);
    client->SetPort(TCPTargetOf(a.IPText, a.PortText).Port);
    client->SetConnectTimeout(WinsockTimeout * 1000);
    TTransactionFailure failure;
    try {
        client->Connect();  // the exchange runs in Modbus_NetTCPClientConnected
    } catch (const Exception& e) {
        failure = SocketFailureOf(e);
    }
    if (failure.Text.empty()) return;
    a.RxLen = 0;
    client->Disconnect();
    TransactionFailed(failure);
}

// Runs inside the connect call: writes the request and reads the reply until it is
// whole, the peer closes, or the reply time has gone by. A reply longer than the buffer
// counts as none.
void TMain_Form::Modbus_NetTCPClientConnected(TObject*) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    TNetTCPClient* client = Modbus_NetTCPClient;
    const Integer framing = MBTCPIP_RTU ? ModbusTCPFrame : RTUFrame;
    TTransactionFailure failure;
    try {
        if (!FrameRequest(framing)) {
            client->Disconnect();
            return;
        }
        client->WriteBuffer(a.TxBuf, a.TxLen);
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(TCPReplyTimeoutMs);
        Byte reply[ModbusBufferSize];
        Integer length = 0;
        bool overlong = false;
        for (;;) {
            length += client->ExtractInput(reply + length, ModbusBufferSize - length);
            overlong = client->InputBufferSize() > 0;
            if (overlong || (length > 0 && TCPReplyComplete(framing, reply, length)) || !client->Connected()) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            client->ReadFromStack(static_cast<Integer>(std::max<long long>(left, 1)));
        }
        if (length == 0 || overlong) {
            a.RxLen = 0;
            client->Disconnect();
            TransactionFailed({NoGoodReply, "Modbus over TCP/IP: Таймаут данных"});
            return;
        }
        std::memcpy(a.RxBuf, reply, static_cast<std::size_t>(length));
        a.RxLen = static_cast<Word>(length);
        // The reply is checked once the connection is closed; a peer that closed first
        // has closed it already.
        if (client->Connected()) client->Disconnect();
        else Modbus_NetTCPClientDisconnected(client);
        return;
    } catch (const Exception& e) {
        failure = SocketFailureOf(e);
    }
    a.RxLen = 0;
    client->Disconnect();
    TransactionFailed(failure);
}

void TMain_Form::Modbus_NetTCPClientDisconnected(TObject*) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    if (a.RxLen == 0) return;
    TakeReply(ParseModbusReply(MBTCPIP_RTU ? ModbusTCPFrame : RTUFrame));
}
