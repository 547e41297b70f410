// The serial transport: one port opened per Modbus RTU transaction and its reply
// gathered from the driver's polls (the reply time-out is in MainFailure.cpp).
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/Main.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "serial/SioSelCom.h"

namespace {

// The line speeds offered, by baud index: bits per second and the driver's speed.
struct TBaudEntry {
    DWORD BitsPerSecond;
    SerialDrv::TComPortBaudRate Rate;
};
constexpr TBaudEntry SerialBaudTable[] = {
    {1200, SerialDrv::br1200},   {2400, SerialDrv::br2400},   {4800, SerialDrv::br4800},
    {9600, SerialDrv::br9600},   {19200, SerialDrv::br19200}, {38400, SerialDrv::br38400},
    {57600, SerialDrv::br57600}, {115200, SerialDrv::br115200},
};
// Parity by parity index: none, even, odd.
constexpr SerialDrv::TComPortParity SerialParityTable[] = {SerialDrv::ptNONE, SerialDrv::ptEVEN, SerialDrv::ptODD};

// The driver's polls come this often while a network change or the calibration
// window's access-log read runs.
constexpr Integer SlowPollingDelay = 500;
// Bits the delay is counted over, and the delay every transaction adds.
constexpr Integer PollingDelayBits = 1728000;
constexpr Integer PollingDelayBase = 150;
// The dispatcher waits this much longer than the polling delay.
constexpr Cardinal DispatchMargin = 300;
// Loop passes the transport waits for the port to close or to open.
constexpr int PortWaitPasses = 1000;
constexpr Cardinal TimeoutTickMs = 10;

template <class T, std::size_t N>
const T& TableEntry(const T (&table)[N], Integer index) {
    return table[static_cast<std::size_t>(std::clamp<Integer>(index, 0, static_cast<Integer>(N) - 1))];
}

}  // namespace

void TMain_Form::ModbusRTUSend() {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    SerialDrv::TSerialPortDriver* driver = Main_SerialPortDriver;
    a.RxLen = 0;
    const bool listed = CommPort_index >= 0 && CommPort_index < static_cast<Integer>(CommPortTable.size());
    const SerialDrv::TComPortNumber port = listed ? CommPortTable[static_cast<std::size_t>(CommPort_index)]
                                                  : SerialDrv::pnCOM1;
    if (!listed || !IsPortAvailable(static_cast<Cardinal>(port) + 1)) {
        TransactionFailed({NoGoodReply, "Modbus RTU: Ошибка при открытии порта"});
        return;
    }
    // The frame is built before the port opens: a request the framing refuses has been
    // reported and must leave no port open behind it.
    if (!FrameRequest(RTUFrame)) return;

    const TBaudEntry& baud = TableEntry(SerialBaudTable, a.BaudIndex);
    driver->SetComPort(port);
    driver->SetComPortSpeed(baud.Rate);
    driver->SetComPortParity(TableEntry(SerialParityTable, a.ParityIndex));
    RTUPollingDelay = NetChangeStep != NetChangeIdle || CalibrationAwaitsAccessLog()
                          ? SlowPollingDelay
                          : PollingDelayBits / static_cast<Integer>(baud.BitsPerSecond) + PollingDelayBase;
    driver->SetComPortPollingDelay(static_cast<Word>(RTUPollingDelay));
    Sender_Timer->SetInterval(static_cast<Cardinal>(RTUPollingDelay) + DispatchMargin);
    SetClientPollInterval(static_cast<Cardinal>(RTUPollingDelay) + DispatchMargin);
    driver->FlushBuffers(true, true);

    // The waits below serve the message loop, where the user may stop the scan this
    // request belongs to: it is withdrawn then, and ends there without a word.
    const Cardinal scan = a.Scan;
    switch (WaitForSerialPort(false, scan)) {
    case SerialPortReached: break;
    case SerialPortWithdrawn: return;
    case SerialPortTimedOut:
        a.RxLen = 0;
        TransactionFailed({NoGoodReply, "Modbus RTU: Порт уже открыт"});
        return;
    }
    SerialBusy = true;
    driver->Connect();
    switch (WaitForSerialPort(true, scan)) {
    case SerialPortReached: break;
    case SerialPortWithdrawn:
        SerialBusy = false;
        return;
    case SerialPortTimedOut:
        SerialBusy = false;
        a.RxLen = 0;
        TransactionFailed({NoGoodReply, "Modbus RTU: Не удается открыть порт"});
        return;
    }
    driver->SendData(a.TxBuf, a.TxLen);
    a.TimeoutTicks = 0;
    MBTimeout_Timer->SetInterval(TimeoutTickMs);
    MBTimeout_Timer->SetEnabled(false);
    MBTimeout_Timer->SetEnabled(true);
}

TMain_Form::TSerialPortWait TMain_Form::WaitForSerialPort(bool Open, Cardinal Scan) {
    const bool outer = FSerialPortWait;
    FSerialPortWait = true;
    const TScopeExit restore([&] { FSerialPortWait = outer; });
    for (int passes = 0; Main_SerialPortDriver->Connected() != Open; ++passes) {
        if (passes >= PortWaitPasses) return SerialPortTimedOut;
        Application->ProcessMessages();
        if (DropWithdrawnRequest(Scan)) return SerialPortWithdrawn;
    }
    return SerialPortReached;
}

// Each poll delivers what has come since the last. A reply that came in pieces is
// completed by the next polls (within the time-out) before it is checked; more than
// the buffer holds is cut. Once a whole reply of the length expected is there, what
// came after it in the same poll (an instrument that sends its reply twice) is dropped.
void TMain_Form::Main_SerialPortDriverReceiveData(TObject*, const Byte* Data, DWORD Size) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    if (!SerialBusy) return;
    const DWORD room = static_cast<DWORD>(ModbusBufferSize - std::min<Integer>(a.RxLen, ModbusBufferSize));
    const DWORD taken = std::min(Size, room);
    std::memcpy(a.RxBuf + a.RxLen, Data, taken);
    a.RxLen = static_cast<Word>(a.RxLen + taken);
    const Integer expected = ExpectedRTUReplyLength(a.RxBuf, a.RxLen);
    if (a.RxLen < ModbusBufferSize && a.RxLen < expected) return;
    if (a.RxLen > expected && IsWholeRTUFrame(a.RxBuf, expected)) a.RxLen = static_cast<Word>(expected);
    MBTimeout_Timer->SetEnabled(false);
    Main_SerialPortDriver->Disconnect();
    SerialBusy = false;
    TakeReply(ParseModbusReply(RTUFrame));
}
