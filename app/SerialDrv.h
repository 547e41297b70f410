#pragma once
// The serial port driver component: owns one serial port, opened by its number with the
// line settings of its properties and polled from a window timer; what arrives goes to
// the owner through OnReceiveData, or in packets of a fixed size through
// OnReceivePacket. The configurator opens it for one Modbus RTU transaction at a time.
#include <functional>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/rtl/Component.h"
#include "platform/win/Messages.h"

// The unit's names live in a namespace of its own: the serial library's Modbus master
// has enumerations of the same names with other members.
namespace SerialDrv {

// Element k opens "COM" followed by k + 1; the port list also stores numbers past
// pnCOM16 (COM17 and up), which the byte holds.
enum TComPortNumber : Byte {
    pnCOM1, pnCOM2, pnCOM3, pnCOM4, pnCOM5, pnCOM6, pnCOM7, pnCOM8,
    pnCOM9, pnCOM10, pnCOM11, pnCOM12, pnCOM13, pnCOM14, pnCOM15, pnCOM16
};
enum TComPortBaudRate : Byte {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200
};
enum TComPortDataBits : Byte { db5BITS, db6BITS, db7BITS, db8BITS };
enum TComPortStopBits : Byte { sb1BITS, sb1HALFBITS, sb2BITS };
enum TComPortParity : Byte { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TComPortHwHandshaking : Byte { hhNONE, hhRTSCTS };
enum TComPortSwHandshaking : Byte { shNONE, shXONXOFF };
// What happens to a short packet when its time-out runs out.
enum TPacketMode : Byte { pmDiscard, pmPass };

// Raw mode: the bytes that arrived since the last poll.
using TComPortReceiveDataEvent = std::function<void(TObject* Sender, const Byte* DataPtr, DWORD DataSize)>;
// Packet mode: one packet, and the milliseconds since its first byte came.
using TComPortReceivePacketEvent =
    std::function<void(TObject* Sender, const Byte* Packet, DWORD DataSize, DWORD ElapsedTime)>;

// Bits per second of a speed; 0 for a value outside the enumeration.
DWORD BaudRateOf(TComPortBaudRate Rate);
// Milliseconds to receive DataSize bytes at ten bits a byte, rounded to the nearest
// (halves to even); 0 for a speed outside the enumeration.
DWORD DelayForRX(TComPortBaudRate Rate, DWORD DataSize);

class TSerialPortDriver : public TComponent {
public:
    explicit TSerialPortDriver(TComponent* AOwner);
    ~TSerialPortDriver() override;

    // Opens the port (when closed), applies the line settings and starts polling;
    // answers whether the port is open.
    bool Connect();
    void Disconnect();
    bool Connected() const { return FHandle != 0; }
    // Purges the input and/or the output queue of the open port.
    void FlushBuffers(bool InBuf, bool OutBuf);
    // Room left in the output queue; 0xFFFF (-1) when closed.
    Word OutFreeSpace();
    // The bytes sent; negated when the output made no progress for OutputTimeout ms;
    // 0 when closed.
    Integer SendData(const void* DataPtr, DWORD DataSize);
    bool SendString(const String& Text);
    bool SendZString(const char* Text);
    void ToggleDTR(bool OnOff);
    void ToggleRTS(bool OnOff);
    // Sets the open port's line, purges both queues and sets their sizes.
    void ApplyCOMSettings();

    HANDLE ComHandle() const { return FHandle; }
    // Hands the component a port opened elsewhere (INVALID_HANDLE_VALUE: forget the
    // current one without closing it).
    void SetComHandle(HANDLE Value);

    TComPortNumber ComPort() const { return FComPort; }
    void SetComPort(TComPortNumber Value);  // ignored while open
    TComPortBaudRate ComPortSpeed() const { return FComPortSpeed; }
    void SetComPortSpeed(TComPortBaudRate Value);  // the line settings follow at once while open
    TComPortDataBits ComPortDataBits() const { return FComPortDataBits; }
    void SetComPortDataBits(TComPortDataBits Value);
    TComPortStopBits ComPortStopBits() const { return FComPortStopBits; }
    void SetComPortStopBits(TComPortStopBits Value);
    TComPortParity ComPortParity() const { return FComPortParity; }
    void SetComPortParity(TComPortParity Value);
    TComPortHwHandshaking ComPortHwHandshaking() const { return FComPortHwHandshaking; }
    void SetComPortHwHandshaking(TComPortHwHandshaking Value);
    TComPortSwHandshaking ComPortSwHandshaking() const { return FComPortSwHandshaking; }
    void SetComPortSwHandshaking(TComPortSwHandshaking Value);
    Word ComPortInBufSize() const { return FComPortInBufSize; }
    void SetComPortInBufSize(Word Value);  // ignored while open
    Word ComPortOutBufSize() const { return FComPortOutBufSize; }
    void SetComPortOutBufSize(Word Value);  // ignored while open
    SmallInt PacketSize() const { return FPacketSize; }
    void SetPacketSize(SmallInt Value);  // below 1: raw mode (-1)
    Integer PacketTimeout() const { return FPacketTimeout; }
    void SetPacketTimeout(Integer Value);  // below 1: none (-1); never below the polling delay
    TPacketMode PacketMode() const { return FPacketMode; }
    void SetPacketMode(TPacketMode Value) { FPacketMode = Value; }
    Word ComPortPollingDelay() const { return FComPortPollingDelay; }
    void SetComPortPollingDelay(Word Value);  // a running timer takes the new period
    bool EnableDTROnOpen() const { return FEnableDTROnOpen; }
    void SetEnableDTROnOpen(bool Value) { FEnableDTROnOpen = Value; }
    Word OutputTimeout() const { return FOutputTimeout; }
    void SetOutputTimeout(Word Value) { FOutputTimeout = Value; }

    TComPortReceiveDataEvent OnReceiveData;
    TComPortReceivePacketEvent OnReceivePacket;

private:
    void TimerWndProc(TMessage& Msg);
    void StartPolling();
    void StopPolling();
    void PollPort();
    void ReceiveRaw();
    void ReceivePackets(DWORD Waiting);
    // Reads up to Count bytes into the receive buffer; the bytes read.
    DWORD ReadInput(DWORD Count);
    // The receive buffer holds ComPortInBufSize bytes, and always a whole packet.
    void SizeReceiveBuffer();
    // Re-applies the line settings after a change, when open.
    void SettingChanged();

    HANDLE FHandle = 0;
    HWND FNotifyWnd = nullptr;
    std::vector<Byte> FTempInBuffer;
    Int64 FFirstByteOfPacketTime = -1;  // tick count of the current packet's first byte

    TComPortNumber FComPort = pnCOM2;
    TComPortBaudRate FComPortSpeed = br9600;
    TComPortDataBits FComPortDataBits = db8BITS;
    TComPortStopBits FComPortStopBits = sb1BITS;
    TComPortParity FComPortParity = ptNONE;
    TComPortHwHandshaking FComPortHwHandshaking = hhNONE;
    TComPortSwHandshaking FComPortSwHandshaking = shNONE;
    Word FComPortInBufSize = 2048;
    Word FComPortOutBufSize = 2048;
    SmallInt FPacketSize = -1;
    Integer FPacketTimeout = -1;
    TPacketMode FPacketMode = pmDiscard;
    Word FComPortPollingDelay = 50;
    bool FEnableDTROnOpen = true;
    Word FOutputTimeout = 4000;
};

}  // namespace SerialDrv
