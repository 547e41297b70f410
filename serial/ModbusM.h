#pragma once
// A Modbus RTU master on a serial port of its own: one request at a time for the
// function codes 1 to 6, 15 and 16, the port polled by a window timer, and the reply
// checked (CRC, length for the function code, exception replies) and reported through
// OnResponseReady or OnError with a numbered text.
#include <functional>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Messages.h"

enum TComPortNumber : Byte { pnCOM1, pnCOM2, pnCOM3, pnCOM4, pnCOM5, pnCOM6 };
enum TComPortBaudRate : Byte {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200,
    br128000, br256000
};
enum TComPortDataBits : Byte { db5BITS, db6BITS, db7BITS, db8BITS };
enum TComPortStopBits : Byte { sb1BITS, sb1HALFBITS, sb2BITS };
enum TComPortParity : Byte { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TComPortHwHandshaking : Byte { hhNONE, hhRTSCTS };
enum TComPortSwHandshaking : Byte { shNONE, shXONXOFF };

using TOnErrorEvent = std::function<void(TObject* Sender, const String& ErrorMsg)>;

// The Modbus RTU CRC-16 of all bytes of a frame but its last two, where it goes, low
// byte first.
Word ModbusCrc16(const Byte* Frame, Integer FrameSize);

class TModbusM : public TComponent {
public:
    explicit TModbusM(TComponent* AOwner);
    ~TModbusM() override;

    // Error codes reported through OnError (and kept in ErrorCode).
    enum : Byte {
        mbNoError = 0, mbIllegalFunction = 1, mbIllegalAddress = 2, mbRequestData = 3, mbSlaveFailure = 4,
        mbSlaveNeedsTime = 5, mbSlaveBusy = 6, mbTimeout = 7, mbMemoryError = 8, mbFrameError = 9,
        mbMasterBusy = 10, mbPortNotOpen = 11
    };
    // The text of an error code, as OnError receives it.
    static String ErrorText(Byte Code);

    bool Connect();
    void Disconnect();
    bool Connected() const { return FComHandle != 0 && FComHandle != INVALID_HANDLE_VALUE; }
    void ApplyCOMSettings();
    void FlushBuffers(bool Input, bool Output);
    // Room in the output queue; -1 when not connected.
    virtual Integer OutFreeSpace();
    // The bytes written; negated when the output stayed blocked for the output
    // time-out; 0 when not connected.
    Integer SendData(const Byte* Buffer, Integer Count);
    HANDLE ComHandle() const { return FComHandle; }
    void SetComHandle(HANDLE Value);

    // Sends the request the properties and RequestData describe.
    void Query();
    // Takes bytes read from the port.
    void Response(TObject* Sender, const Byte* Data, Integer Count);

    TComPortNumber ComPort() const { return FComPort; }
    void SetComPort(TComPortNumber Value);  // only while disconnected
    TComPortBaudRate ComPortSpeed() const { return FComPortSpeed; }
    void SetComPortSpeed(TComPortBaudRate Value);  // applied at once while connected
    TComPortDataBits ComPortDataBits() const { return FComPortDataBits; }
    void SetComPortDataBits(TComPortDataBits Value) { FComPortDataBits = Value; }
    TComPortStopBits ComPortStopBits() const { return FComPortStopBits; }
    void SetComPortStopBits(TComPortStopBits Value) { FComPortStopBits = Value; }
    TComPortParity ComPortParity() const { return FComPortParity; }
    void SetComPortParity(TComPortParity Value) { FComPortParity = Value; }
    TComPortHwHandshaking ComPortHwHandshaking() const { return FComPortHwHandshaking; }
    void SetComPortHwHandshaking(TComPortHwHandshaking Value) { FComPortHwHandshaking = Value; }
    Byte SlaveId() const { return FSlaveId; }
    void SetSlaveId(Byte Value) { FSlaveId = Value; }
    Byte FunctionCode() const { return FFunctionCode; }
    void SetFunctionCode(Byte Value) { FFunctionCode = Value; }
    Word Offset() const { return FOffset; }
    void SetOffset(Word Value) { FOffset = Value; }
    Word Quantity() const { return FQuantity; }
    void SetQuantity(Word Value) { FQuantity = Value; }
    Byte RegisterDim() const { return FRegisterDim; }
    void SetRegisterDim(Byte Value) { FRegisterDim = Value; }
    Word Timeout() const { return FTimeout; }
    void SetTimeout(Word Value);  // 10 ms or less is refused

    // What the application sends with codes 5, 6, 15 and 16.
    std::vector<Byte>& RequestData() { return FRequestData; }
    // The data of the last valid reply.
    const std::vector<Byte>& ResponseData() const { return FResponseData; }
    Byte ErrorCode() const { return FErrorCode; }
    // A request is waiting for its reply.
    bool Busy() const { return FBusy; }

    TNotifyEvent OnResponseReady;
    TOnErrorEvent OnError;

protected:
    // Writes to the port; a device that takes nothing answers false or 0 written.
    virtual bool WritePort(const Byte* Buffer, DWORD Count, DWORD& Written);
    void TimerWndProc(TMessage& Message);
    void OnTimeout(TObject* Sender);

private:
    // The request that is waiting, as it was sent: its reply is measured against it.
    struct TSentRequest {
        Byte Function = 0;
        Word Quantity = 0;
        Byte RegisterDim = 0;
    };

    void StartPolling();
    void StopPolling();
    void RestartReplyTimer();
    // Builds the request frame (CRC bytes left 0); an error code when it cannot be sent.
    Byte BuildFrame(std::vector<Byte>& Frame) const;
    // The reply's length when it is complete; 0 while it cannot be told yet, -1 when
    // the reply has no length to wait for (it is checked as it is).
    Integer ExpectedReplyLength() const;
    Integer NormalReplyLength(Byte Function) const;
    void CheckReply();
    // Reports Code through OnError; Finish ends the transaction.
    void Report(Byte Code, bool Finish);

    TComPortNumber FComPort = pnCOM2;
    TComPortBaudRate FComPortSpeed = br9600;
    TComPortDataBits FComPortDataBits = db8BITS;
    TComPortStopBits FComPortStopBits = sb1BITS;
    TComPortParity FComPortParity = ptNONE;
    TComPortHwHandshaking FComPortHwHandshaking = hhNONE;
    TComPortSwHandshaking FComPortSwHandshaking = shNONE;
    Byte FSlaveId = 0;
    Byte FFunctionCode = 0;
    Word FOffset = 0;
    Word FQuantity = 0;
    Byte FRegisterDim = 2;
    Word FTimeout = 1000;

    HANDLE FComHandle = 0;
    DWORD FInQueueSize = 1028;
    DWORD FOutQueueSize = 1028;
    UINT FPollingDelay = 100;
    bool FDTROnOpen = false;
    DWORD FOutputTimeout = 5000;
    std::vector<Byte> FReadBuffer;
    HWND FTimerWindow = nullptr;
    TTimer* FReplyTimer = nullptr;
    std::vector<Byte> FRequestData;
    std::vector<Byte> FResponseData;
    std::vector<Byte> FReply;
    TSentRequest FSent;
    Byte FErrorCode = 0;
    bool FBusy = false;
};
