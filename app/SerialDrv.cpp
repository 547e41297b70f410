/*
 * Drives one serial port from a window timer. Connect opens the port, applies the line settings
 * and starts the timer; each tick then looks at the input and passes it to a handler, raw or cut
 * into packets of a fixed size. Sending bypasses the timer: SendData loops in the caller until all
 * is out or the output stalls. A nonzero FHandle marks the port as open, so it is set before the
 * settings are applied and cleared after the timer stops. FFirstByteOfPacketTime carries packet
 * timing from tick to tick, with -1 for no packet begun.
 */
#include "app/SerialDrv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/comm/LineSetup.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"

namespace SerialDrv {

namespace {
constexpr UINT_PTR kPollingTimerId = 1;

// A write waits at most this long for the line to take bytes, so that a far end that
// stops reading cannot hold SendData past its output time-out: the port's own output
// queue cannot tell (a pseudo-terminal reports it empty however full it is).
constexpr DWORD kWriteWaitMs = 10;

// Indexed by TComPortBaudRate, so the order must match the enumerators: br9600 is 6 and picks
// 9600.
constexpr DWORD kBitsPerSecond[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
}  // namespace

DWORD BaudRateOf(TComPortBaudRate Rate) {
    return Rate < std::size(kBitsPerSecond) ? kBitsPerSecond[Rate] : 0;
}

DWORD DelayForRX(TComPortBaudRate Rate, DWORD DataSize) {
    const DWORD bitsPerSecond = BaudRateOf(Rate);
    if (bitsPerSecond == 0) return 0;
    // Dividing by 10.0 keeps the fraction: 8 bytes at 9600 take 8 / 960 s = 8.33 ms, which gives
    // 8.
    return static_cast<DWORD>(Round(DataSize / (bitsPerSecond / 10.0) * 1000.0));
}

TSerialPortDriver::TSerialPortDriver(TComponent* AOwner) : TComponent(AOwner) {
    FNotifyWnd = AllocateHWnd([this](TMessage& Msg) { TimerWndProc(Msg); });
    SizeReceiveBuffer();
}

TSerialPortDriver::~TSerialPortDriver() {
    // The timer belongs to the window, so polling must end before the window goes.
    Disconnect();
    DeallocateHWnd(FNotifyWnd);
}

bool TSerialPortDriver::Connect() {
    if (Connected()) return true;
    char name[16];
    // The sum is an int, so the highest value, 255, gives "COM256" and fits the buffer.
    std::snprintf(name, sizeof name, "COM%d", FComPort + 1);
    const HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, 0);
    // 0 counts as a failure too, because FHandle uses it for a closed port.
    if (port == INVALID_HANDLE_VALUE || port == 0) return false;
    FHandle = port;
    ApplyCOMSettings();
    // Reads return what has come within a millisecond.
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = 1;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 1;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = kWriteWaitMs;
    SetCommTimeouts(FHandle, &timeouts);
    StartPolling();
    return Connected();
}

void TSerialPortDriver::Disconnect() {
    if (!Connected()) return;
    StopPolling();
    CloseHandle(FHandle);
    FHandle = 0;
    FFirstByteOfPacketTime = -1;  // a packet begun now cannot be finished by the next port
}

void TSerialPortDriver::FlushBuffers(bool InBuf, bool OutBuf) {
    if (Connected()) {
        if (InBuf) PurgeComm(FHandle, PURGE_RXABORT | PURGE_RXCLEAR);
        if (OutBuf) PurgeComm(FHandle, PURGE_TXABORT | PURGE_TXCLEAR);
    }
    // Without this, bytes that come after the purge would inherit the start time of a purged
    // packet and time out early.
    FFirstByteOfPacketTime = -1;
}

Word TSerialPortDriver::OutFreeSpace() {
    if (!Connected()) return 0xFFFF;
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(FHandle, &errors, &stat);
    // More waiting than the queue's size means no room, not a wrapped-round plenty.
    return stat.cbOutQue < FComPortOutBufSize ? static_cast<Word>(FComPortOutBufSize - stat.cbOutQue) : 0;
}

// Each pass offers no more than the queue has room for. Any progress restarts the time-out, so a
// slow but moving line may take far longer than FOutputTimeout in total. A stall after 100 bytes
// gives -100; a stall before the first byte gives 0, the same as a closed port.
Integer TSerialPortDriver::SendData(const void* DataPtr, DWORD DataSize) {
    if (!Connected()) return 0;
    // The output time-out is a wait on the device, so it runs on real time.
    using Steady = std::chrono::steady_clock;
    const Byte* next = static_cast<const Byte*>(DataPtr);
    DWORD remaining = DataSize;
    Integer sent = 0;
    auto lastProgress = Steady::now();
    while (remaining > 0) {
        DWORD written = 0;
        const DWORD room = OutFreeSpace();
        if (room > 0) WriteFile(FHandle, next, std::min(room, remaining), &written, nullptr);
        if (written > 0) {
            next += written;
            remaining -= written;
            sent += static_cast<Integer>(written);
            lastProgress = Steady::now();
        } else if (Steady::now() - lastProgress > std::chrono::milliseconds(FOutputTimeout)) {
            return -sent;
        }
    }
    return sent;
}

bool TSerialPortDriver::SendString(const String& Text) {
    // A partial send comes back negative and so never equals the length. Empty text gives true
    // even on a closed port, since both sides are 0.
    return SendData(Text.data(), static_cast<DWORD>(Text.size())) == static_cast<Integer>(Text.size());
}

bool TSerialPortDriver::SendZString(const char* Text) {
    return SendString(Text != nullptr ? String(Text) : String());
}

void TSerialPortDriver::ToggleDTR(bool OnOff) {
    if (Connected()) EscapeCommFunction(FHandle, OnOff ? SETDTR : CLRDTR);
}

void TSerialPortDriver::ToggleRTS(bool OnOff) {
    if (Connected()) EscapeCommFunction(FHandle, OnOff ? SETRTS : CLRRTS);
}

void TSerialPortDriver::ApplyCOMSettings() {
    if (!Connected()) return;
    TLineSetup setup;
    setup.BaudRate = BaudRateOf(FComPortSpeed);
    // The enumeration starts at five bits: db8BITS is 3 and gives 8.
    setup.DataBits = static_cast<Byte>(FComPortDataBits + 5);
    setup.Parity = FComPortParity;
    setup.StopBits = FComPortStopBits;
    setup.RtsCtsHandshaking = FComPortHwHandshaking == hhRTSCTS;
    setup.XonXoffHandshaking = FComPortSwHandshaking == shXONXOFF;
    setup.DTROnOpen = FEnableDTROnOpen;
    setup.InQueueSize = FComPortInBufSize;
    setup.OutQueueSize = FComPortOutBufSize;
    ApplyLineSetup(FHandle, setup);
}

// A port handed over gets neither the line settings nor the read and write time-outs that Connect
// sets, so its opener must have set them. From then on Disconnect closes it. Passing 0 just
// disconnects.
void TSerialPortDriver::SetComHandle(HANDLE Value) {
    if (Value == FHandle) return;
    if (Value == INVALID_HANDLE_VALUE) {
        if (Connected()) StopPolling();
        FHandle = 0;  // the port stays open for whoever handed it over
        return;
    }
    Disconnect();
    if (Value != 0) {
        FHandle = Value;
        StartPolling();
    }
}

void TSerialPortDriver::SetComPort(TComPortNumber Value) {
    if (!Connected()) FComPort = Value;
}

void TSerialPortDriver::SetComPortSpeed(TComPortBaudRate Value) {
    FComPortSpeed = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortDataBits(TComPortDataBits Value) {
    FComPortDataBits = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortStopBits(TComPortStopBits Value) {
    FComPortStopBits = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortParity(TComPortParity Value) {
    FComPortParity = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking Value) {
    FComPortHwHandshaking = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking Value) {
    FComPortSwHandshaking = Value;
    SettingChanged();
}

void TSerialPortDriver::SetComPortInBufSize(Word Value) {
    if (Connected()) return;
    FComPortInBufSize = Value;
    SizeReceiveBuffer();
}

void TSerialPortDriver::SetComPortOutBufSize(Word Value) {
    if (!Connected()) FComPortOutBufSize = Value;
}

void TSerialPortDriver::SetPacketSize(SmallInt Value) {
    FPacketSize = Value < 1 ? SmallInt{-1} : Value;
    // The queue takes two packets; its new size reaches the port when the settings are
    // next applied, but the receive buffer grows at once, also while the port is open.
    if (FPacketSize > FComPortInBufSize) FComPortInBufSize = static_cast<Word>(2 * FPacketSize);
    SizeReceiveBuffer();
}

// With a polling delay of 50, a time-out of 30 becomes 300, while 50 stays as it is.
void TSerialPortDriver::SetPacketTimeout(Integer Value) {
    if (Value < 1)
        Value = -1;
    else if (Value < FComPortPollingDelay)
        Value = FComPortPollingDelay + 250;
    FPacketTimeout = Value;
}

void TSerialPortDriver::SetComPortPollingDelay(Word Value) {
    if (Value == FComPortPollingDelay) return;
    FComPortPollingDelay = Value;
    if (Connected()) StartPolling();
    // A longer delay may now exceed the time-out: going from 50 to 400 turns a time-out of 300
    // into 650.
    SetPacketTimeout(FPacketTimeout);
}

void TSerialPortDriver::SettingChanged() {
    // A change on an open port sends the whole setup again, once per property; on a closed port
    // the values wait for Connect.
    if (Connected()) ApplyCOMSettings();
}

void TSerialPortDriver::SizeReceiveBuffer() {
    // Raw mode's -1 must not reach size_t, where it would become a huge size.
    const size_t size = std::max<size_t>(FComPortInBufSize, FPacketSize > 0 ? FPacketSize : 0);
    // This may move the buffer, so a handler that changes the packet size must first finish with
    // the data pointer it was given.
    if (FTempInBuffer.size() != size) FTempInBuffer.assign(size, 0);
}

// (Re)starts the timer with the current period.
void TSerialPortDriver::StartPolling() { SetTimer(FNotifyWnd, kPollingTimerId, FComPortPollingDelay, nullptr); }

void TSerialPortDriver::StopPolling() { KillTimer(FNotifyWnd, kPollingTimerId); }

void TSerialPortDriver::TimerWndProc(TMessage& Msg) {
    if (Msg.Msg == WM_TIMER) {
        // A WM_TIMER already queued can still arrive after KillTimer.
        if (!Connected()) return;
        try {
            PollPort();
        } catch (...) {
            // An exception from a handler must not leave the window procedure; polling goes on at
            // the next tick.
            Application->HandleException(this);
        }
        return;
    }
    Msg.Result = DefWindowProc(FNotifyWnd, Msg.Msg, Msg.WParam, Msg.LParam);
}

void TSerialPortDriver::PollPort() {
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(FHandle, &errors, &stat);
    if (FPacketSize <= 0)
        ReceiveRaw();
    else
        ReceivePackets(stat.cbInQue);
}

DWORD TSerialPortDriver::ReadInput(DWORD Count) {
    Count = std::min<DWORD>(Count, static_cast<DWORD>(FTempInBuffer.size()));
    DWORD got = 0;
    if (Count == 0 || !ReadFile(FHandle, FTempInBuffer.data(), Count, &got, nullptr)) return 0;
    return got;
}

void TSerialPortDriver::ReceiveRaw() {
    // Whatever exceeds the queue size waits for the next tick. The bytes are taken from the port
    // even when no handler is set.
    const DWORD got = ReadInput(FComPortInBufSize);
    if (got > 0 && OnReceiveData) OnReceiveData(this, FTempInBuffer.data(), got);
}

void TSerialPortDriver::ReceivePackets(DWORD Waiting) {
    Int64 now = static_cast<Int64>(GetTickCount64());
    if (Waiting >= static_cast<DWORD>(FPacketSize)) {
        // Packets that came whole within one period start now.
        if (FFirstByteOfPacketTime < 0) FFirstByteOfPacketTime = now;
        // The handler may close the port or change the packet size.
        while (Connected() && FPacketSize > 0 && Waiting >= static_cast<DWORD>(FPacketSize)) {
            const DWORD size = static_cast<DWORD>(FPacketSize);
            // Fewer bytes than counted, as after a handler purged the input: the partial packet is
            // dropped and timing starts afresh.
            if (ReadInput(size) != size) {
                FFirstByteOfPacketTime = -1;
                return;
            }
            Waiting -= size;
            // Both times move on by the same delay below, so packets of one batch report the same
            // elapsed time: start 1000 and now 1050 give 50, then 1008 and 1058 give 50 again for
            // 8 bytes at 9600.
            const DWORD elapsed = static_cast<DWORD>(now - FFirstByteOfPacketTime);
            if (Waiting > 0) {
                // The next packet's first byte came one packet's time after this one's.
                const Int64 delay = DelayForRX(FComPortSpeed, size);
                now += delay;
                FFirstByteOfPacketTime += delay;
            } else {
                FFirstByteOfPacketTime = -1;
            }
            // Called last, with the timing already settled, so that a Disconnect or FlushBuffers
            // inside the handler is not overwritten.
            if (OnReceivePacket) OnReceivePacket(this, FTempInBuffer.data(), size, elapsed);
        }
    } else if (FPacketTimeout > 0 && FFirstByteOfPacketTime >= 0 && now - FFirstByteOfPacketTime > FPacketTimeout) {
        const Int64 first = FFirstByteOfPacketTime;
        FFirstByteOfPacketTime = -1;
        // Read in both modes: with pmDiscard this is what clears the short packet from the queue.
        const DWORD got = ReadInput(Waiting);
        if (FPacketMode == pmPass && got > 0 && OnReceivePacket)
            OnReceivePacket(this, FTempInBuffer.data(), got, static_cast<DWORD>(now - first));
    } else if (Waiting > 0 && FFirstByteOfPacketTime < 0) {
        // This is the tick that first saw the bytes, so the start may lag their arrival by about a
        // polling period.
        FFirstByteOfPacketTime = now;
    }
}

}  // namespace SerialDrv
