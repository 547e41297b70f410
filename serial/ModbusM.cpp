/*
 * Carries one request at a time over a serial port and matches it with its reply. Query builds a
 * frame from the properties, adds the CRC, remembers what was sent and starts the reply timer. A
 * window timer polls the port and hands the bytes to Response, which gathers them until CheckReply
 * can judge the whole. Every outcome leaves through OnResponseReady or Report, and FBusy stays set
 * from Query until that last handler has returned. Polling and time-outs both arrive as timer
 * events, so a thread that runs no message loop gets no replies.
 */
#include "serial/ModbusM.h"

#include <algorithm>
#include <iterator>

#include "platform/comm/LineSetup.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"

namespace {

// The texts OnError receives, by error code.
const char* const kErrorTexts[12] = {
    " 00-No Hay Error",
    " Неверная функция",
    " Недопустимый адрес",
    "  ",
    " 04-Error de trabajo del esclavo",
    " 05-El esclavo requiere m\xE1s tiempo",
    " 06-El esclavo est\xE1 ocupado y no atiende al query",
    " Таймаут",
    " 08-Error de acceso a memoria del esclavo",
    " Ошибка приема кадра",
    " 10-Controlador ocupado",
    " 11-Puerto no iniciado",
};

// Line speeds by TComPortBaudRate.
const DWORD kBaudRates[] = {CBR_110,   CBR_300,   CBR_600,   CBR_1200,   CBR_2400,
                            CBR_4800,  CBR_9600,  CBR_14400, CBR_19200,  CBR_38400,
                            CBR_56000, CBR_57600, CBR_115200, CBR_128000, CBR_256000};
// The table is indexed directly by the enum value, so a speed added to one must be added to the
// other at the same position. This checks the count but not the order.
static_assert(std::size(kBaudRates) == br256000 + 1);

constexpr UINT_PTR kPollingTimerId = 1;
// The largest reply kept, as large as one read of the port.
constexpr std::size_t kBufferSize = 1028;
// The largest data block a request may carry, so that its byte count fits its byte.
constexpr Integer kMaxRequestData = 246;

// Bytes that hold Quantity coils, eight to a byte.
Integer CoilBytes(Word Quantity) { return Quantity / 8 + (Quantity % 8 != 0 ? 1 : 0); }

bool IsRequestFunction(Byte Code) { return (Code >= 1 && Code <= 6) || Code == 15 || Code == 16; }

}  // namespace

// The result depends only on the bytes before the last two, so the same call serves for filling in
// a CRC and for checking a received one. A size of 2 or less runs no round and gives 0xFFFF.
Word ModbusCrc16(const Byte* Frame, Integer FrameSize) {
    Word crc = 0xFFFF;
    for (Integer i = 0; i < FrameSize - 2; ++i) {
        Byte b = Frame[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Data and register are shifted together, and their low bits decide whether the
            // polynomial is applied. With crc 0xFFFF and a byte of 0x01 the low bits agree, giving
            // 0x7FFF; next they differ, giving 0x3FFF ^ 0xA001 = 0x9FFE.
            crc = ((crc ^ b) & 1) != 0 ? static_cast<Word>((crc >> 1) ^ 0xA001) : static_cast<Word>(crc >> 1);
            b >>= 1;
        }
    }
    return crc;
}

// The bound check keeps a code of 12 or more from reading past the table.
String TModbusM::ErrorText(Byte Code) { return Code < std::size(kErrorTexts) ? kErrorTexts[Code] : ""; }

TModbusM::TModbusM(TComponent* AOwner) : TComponent(AOwner), FReadBuffer(kBufferSize) {
    const bool designing = ComponentState().contains(csDesigning) ||
                           (AOwner != nullptr && AOwner->ComponentState().contains(csDesigning));
    // At design time no window is made. StartPolling and StopPolling then do nothing, so the port
    // is never polled in a form designer.
    if (!designing) FTimerWindow = AllocateHWnd([this](TMessage& Message) { TimerWndProc(Message); });
    FReplyTimer = new TTimer(this);
    FReplyTimer->SetEnabled(false);
    FReplyTimer->SetInterval(FTimeout);
    FReplyTimer->OnTimer = [this](TObject* Sender) { OnTimeout(Sender); };
}

// The order matters: the reply timer goes first so that no time-out reaches a half-destroyed
// object, and Disconnect needs the window to still exist to stop its polling timer.
TModbusM::~TModbusM() {
    delete FReplyTimer;
    FReplyTimer = nullptr;
    Disconnect();
    if (FTimerWindow != nullptr) DeallocateHWnd(FTimerWindow);
}

bool TModbusM::Connect() {
    if (!Connected()) {
        // The enum starts at 0, so pnCOM2 (1) gives '1' + 1 = '2' and the name "COM2". One
        // character is enough only while the port numbers stay below 10.
        const String name = "COM" + String(1, static_cast<char>('1' + FComPort));
        FComHandle = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, 0);
        // A failed open leaves INVALID_HANDLE_VALUE in FComHandle. Connected counts that as
        // closed, so a later Connect simply tries again.
        if (Connected()) {
            ApplyCOMSettings();
            COMMTIMEOUTS timeouts;
            timeouts.ReadIntervalTimeout = 1;
            timeouts.ReadTotalTimeoutMultiplier = 0;
            timeouts.ReadTotalTimeoutConstant = 1;
            SetCommTimeouts(FComHandle, &timeouts);
            StartPolling();
        }
    }
    return Connected();
}

void TModbusM::Disconnect() {
    if (!Connected()) return;
    // Polling stops before the handle is closed. A request still waiting is not ended here: its
    // reply timer keeps running and OnTimeout finishes it.
    StopPolling();
    CloseHandle(FComHandle);
    FComHandle = 0;
}

void TModbusM::StartPolling() {
    // Window and id together name the timer, so starting again replaces the running one instead of
    // adding a second.
    if (FTimerWindow != nullptr) SetTimer(FTimerWindow, kPollingTimerId, FPollingDelay, nullptr);
}

void TModbusM::StopPolling() {
    if (FTimerWindow != nullptr) KillTimer(FTimerWindow, kPollingTimerId);
}

// Besides Connect, only the speed setter calls this. Data bits, parity, stop bits and handshaking
// changed on an open port wait for the next call.
void TModbusM::ApplyCOMSettings() {
    if (!Connected()) return;
    TLineSetup setup;
    setup.BaudRate = kBaudRates[FComPortSpeed];
    // The enum counts up from five bits: db8BITS is 3, giving 8.
    setup.DataBits = static_cast<Byte>(5 + FComPortDataBits);
    setup.Parity = FComPortParity;
    setup.StopBits = FComPortStopBits;
    setup.RtsCtsHandshaking = FComPortHwHandshaking == hhRTSCTS;
    setup.XonXoffHandshaking = FComPortSwHandshaking == shXONXOFF;
    setup.DTROnOpen = FDTROnOpen;
    setup.InQueueSize = FInQueueSize;
    setup.OutQueueSize = FOutQueueSize;
    ApplyLineSetup(FComHandle, setup);
}

void TModbusM::FlushBuffers(bool Input, bool Output) {
    if (!Connected()) return;
    DWORD flags = 0;
    if (Input) flags |= PURGE_RXABORT | PURGE_RXCLEAR;
    if (Output) flags |= PURGE_TXABORT | PURGE_TXCLEAR;
    PurgeComm(FComHandle, flags);
}

Integer TModbusM::OutFreeSpace() {
    if (!Connected()) return -1;
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(FComHandle, &errors, &stat);
    // The subtraction is signed, so a queue holding more than FOutQueueSize gives a negative
    // number, which SendData treats as no room.
    return static_cast<Integer>(FOutQueueSize) - static_cast<Integer>(stat.cbOutQue);
}

bool TModbusM::WritePort(const Byte* Buffer, DWORD Count, DWORD& Written) {
    return WriteFile(FComHandle, Buffer, Count, &Written, nullptr) != 0;
}

// Writes as much as the output queue has room for until all is out. Time without
// progress counts towards the output time-out whether the queue was full or a write
// was refused, so the loop always ends.
Integer TModbusM::SendData(const Byte* Buffer, Integer Count) {
    if (!Connected()) return 0;
    DWORD lastWrite = GetTickCount();
    Integer sent = 0;
    while (sent < Count) {
        const Integer room = OutFreeSpace();
        if (room > 0) {
            const DWORD part = static_cast<DWORD>(std::min(room, Count - sent));
            DWORD written = 0;
            WritePort(Buffer + sent, part, written);
            if (written > 0) {
                sent += static_cast<Integer>(std::min(written, part));
                lastWrite = GetTickCount();
                continue;
            }
        }
        // Unsigned subtraction stays right when the tick count wraps. The caller's thread is held
        // in this loop meanwhile. If nothing went out the result is 0, so success is told by
        // comparing with Count, as Query does.
        if (GetTickCount() - lastWrite > FOutputTimeout) return -sent;
    }
    return sent;
}

void TModbusM::SetComHandle(HANDLE Value) {
    if (Value == FComHandle) return;
    // INVALID_HANDLE_VALUE lets go of the port without closing it; whoever took the handle from
    // ComHandle owns it from then on.
    if (Value == INVALID_HANDLE_VALUE) {
        if (Connected()) StopPolling();
        FComHandle = 0;
        return;
    }
    // Any other value closes the present port first, and 0 does no more than that. An adopted
    // handle keeps the line settings and time-outs it came with.
    Disconnect();
    if (Value != 0) {
        FComHandle = Value;
        StartPolling();
    }
}

void TModbusM::SetComPort(TComPortNumber Value) {
    if (!Connected()) FComPort = Value;
}

void TModbusM::SetComPortSpeed(TComPortBaudRate Value) {
    // Keeps FComPortSpeed a valid index into kBaudRates.
    if (Value > br256000) return;
    FComPortSpeed = Value;
    ApplyCOMSettings();
}

void TModbusM::SetTimeout(Word Value) {
    if (Value <= 10) return;
    FTimeout = Value;
    FReplyTimer->SetInterval(Value);
}

void TModbusM::RestartReplyTimer() {
    // Switching off first makes the full interval count anew even when the timer is already
    // running.
    FReplyTimer->SetEnabled(false);
    FReplyTimer->SetEnabled(true);
}

// FBusy is released only after OnError returns, so a Query made inside the handler is refused with
// mbMasterBusy. Finish is false where a transaction must go on or none was begun.
void TModbusM::Report(Byte Code, bool Finish) {
    FErrorCode = Code;
    // The transaction ends even when the handler raises.
    struct TFinish {
        TModbusM& Owner;
        bool On;
        ~TFinish() {
            if (On) Owner.FBusy = false;
        }
    } finish{*this, Finish};
    if (OnError) OnError(this, ErrorText(Code));
}

Byte TModbusM::BuildFrame(std::vector<Byte>& Frame) const {
    const Integer have = static_cast<Integer>(FRequestData.size());
    Integer dataBytes = 0;  // request data copied after the header
    Integer dataAt = 4;
    switch (FFunctionCode) {
    case 1:
    case 2:
    case 3:
    case 4:
        Frame.assign(8, 0);
        Frame[4] = static_cast<Byte>(FQuantity >> 8);
        Frame[5] = static_cast<Byte>(FQuantity);
        break;
    case 5:
        dataBytes = 2;
        Frame.assign(8, 0);
        break;
    case 6:
        // A register takes FRegisterDim bytes; with the default 2 the frame is 8 bytes long.
        dataBytes = FRegisterDim;
        Frame.assign(FRegisterDim + 6, 0);
        break;
    case 15:
    case 16:
        // The byte count travels in one byte: larger blocks would go out malformed.
        dataBytes = FFunctionCode == 15 ? CoilBytes(FQuantity) : FQuantity * FRegisterDim;
        // With two-byte registers the limit is 123 of them (246 bytes). Ten coils need
        // CoilBytes(10) = 2 bytes and a frame of 11.
        if (dataBytes > kMaxRequestData) return mbRequestData;
        dataAt = 7;
        Frame.assign(dataBytes + 9, 0);
        Frame[4] = static_cast<Byte>(FQuantity >> 8);
        Frame[5] = static_cast<Byte>(FQuantity);
        Frame[6] = static_cast<Byte>(dataBytes);
        break;
    default:
        return mbIllegalFunction;
    }
    // Must come before the copy, which would otherwise read past FRequestData. Surplus request
    // data is ignored.
    if (have < dataBytes) return mbRequestData;
    Frame[0] = FSlaveId;
    Frame[1] = FFunctionCode;
    Frame[2] = static_cast<Byte>(FOffset >> 8);
    Frame[3] = static_cast<Byte>(FOffset);
    std::copy_n(FRequestData.begin(), dataBytes, Frame.begin() + dataAt);
    return mbNoError;
}

void TModbusM::Query() {
    if (!Connected()) return Report(mbPortNotOpen, false);
    // Finish is false so that the refused call leaves the running transaction alone, though
    // ErrorCode now shows the refusal.
    if (FBusy) return Report(mbMasterBusy, false);
    FBusy = true;
    FErrorCode = mbNoError;
    FReply.clear();
    std::vector<Byte> frame;
    if (const Byte error = BuildFrame(frame); error != mbNoError) return Report(error, true);
    const Integer size = static_cast<Integer>(frame.size());
    const Word crc = ModbusCrc16(frame.data(), size);
    // The CRC goes low byte first, unlike offset and quantity, which go high byte first.
    frame[size - 2] = static_cast<Byte>(crc);
    frame[size - 1] = static_cast<Byte>(crc >> 8);
    // The properties may be changed while the reply is awaited, so the reply is measured against
    // this copy.
    FSent = {FFunctionCode, FQuantity, FRegisterDim};
    if (SendData(frame.data(), size) == size) RestartReplyTimer();
    else Report(mbFrameError, true);
}

// Reading 3 registers of 2 bytes gives 6 + 5 = 11: slave, function, byte count, data and two CRC
// bytes. Function must be one that BuildFrame accepts.
Integer TModbusM::NormalReplyLength(Byte Function) const {
    switch (Function) {
    case 1:
    case 2: return CoilBytes(FSent.Quantity) + 5;
    case 3:
    case 4: return FSent.Quantity * FSent.RegisterDim + 5;
    case 6: return FSent.RegisterDim + 6;
    default: return 8;  // 5, 15, 16
    }
}

Integer TModbusM::ExpectedReplyLength() const {
    if (FReply.size() < 2) return 0;
    // Function 3 is refused as 0x83, followed by one exception code and the CRC.
    if (FReply[1] == (FSent.Function | 0x80)) return 5;  // an exception reply
    if (FReply[1] != FSent.Function) return -1;
    return NormalReplyLength(FSent.Function);
}

// Bytes gather until the reply is as long as its function code says (or the buffer is
// full); only then is it checked, so a reply read in pieces is judged once. Bytes that
// come while no request waits are dropped.
void TModbusM::Response(TObject*, const Byte* Data, Integer Count) {
    if (!FBusy || Count <= 0) return;
    // Never grows the reply beyond kBufferSize; what does not fit is dropped.
    const std::size_t take = std::min(static_cast<std::size_t>(Count), kBufferSize - FReply.size());
    FReply.insert(FReply.end(), Data, Data + take);
    const Integer expected = ExpectedReplyLength();
    const bool full = FReply.size() >= kBufferSize;
    // With 11 bytes expected and 7 here, it waits for the next poll. Partial arrivals do not
    // restart the reply timer, so the time-out covers the whole reply.
    if (!full && (expected == 0 || (expected > 0 && static_cast<Integer>(FReply.size()) < expected))) return;
    // Stopped before the check, because CheckReply may start it again for a slave that asks for
    // more time.
    FReplyTimer->SetEnabled(false);
    CheckReply();
}

void TModbusM::CheckReply() {
    const Integer n = static_cast<Integer>(FReply.size());
    const Byte* r = FReply.data();
    // The length test comes first, as r[n - 2] and r[2] need three bytes. The CRC covers
    // everything gathered, so stray bytes behind a good reply spoil it too.
    if (n < 3 || ModbusCrc16(r, n) != static_cast<Word>(r[n - 2] | (r[n - 1] << 8)))
        return Report(mbFrameError, true);
    const Byte function = r[1];
    if (function == (FSent.Function | 0x80)) {
        if (n != 5) return Report(mbSlaveFailure, true);
        switch (const Byte code = r[2]) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        // These exception codes have the same numbers as the master's own error codes and pass
        // through unchanged.
        case 8: return Report(code, true);
        case 5:
            // The slave needs more time: its real reply is still to come.
            FReply.clear();
            // FBusy stays set, and the real reply gathers from an empty buffer with a full
            // time-out.
            RestartReplyTimer();
            return Report(mbSlaveNeedsTime, false);
        default: return Report(mbSlaveFailure, true);  // an exception this master has no text for
        }
    }
    if (function != FSent.Function || !IsRequestFunction(function)) return Report(mbIllegalFunction, true);
    if (n != NormalReplyLength(function)) return Report(mbSlaveFailure, true);
    if (function <= 4) {
        // The byte count must be what the reply holds.
        if (r[2] != n - 5) return Report(mbSlaveFailure, true);
        FResponseData.assign(r + 3, r + 3 + r[2]);
    } else {
        // For codes 5 and 6 these are the first two bytes of the echoed value, for 15 and 16 the
        // echoed quantity.
        FResponseData.assign(r + 4, r + 6);
    }
    // Released on leaving, even when the handler raises. Until then Query is refused, so the next
    // request has to be started after OnResponseReady returns.
    struct TFinish {
        bool& Busy;
        ~TFinish() { Busy = false; }
    } finish{FBusy};
    if (OnResponseReady) OnResponseReady(this);
}

void TModbusM::OnTimeout(TObject*) {
    FReplyTimer->SetEnabled(false);
    // A tick that comes after the transaction has ended is ignored.
    if (!FBusy) return;
    // What came of a reply that stopped short is judged as it is.
    if (!FReply.empty()) return CheckReply();
    Report(mbTimeout, true);
}

void TModbusM::TimerWndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) {
        Message.Result = DefWindowProc(FTimerWindow, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A timer message may still be queued after Disconnect.
    if (!Connected()) return;
    try {
        // Only what has arrived is read, so the poll never waits on the line, whatever
        // time-outs a handle taken from elsewhere carries.
        DWORD lineErrors = 0;
        COMSTAT stat;
        if (!ClearCommError(FComHandle, &lineErrors, &stat) || stat.cbInQue == 0) return;
        // Anything beyond the buffer stays in the port's queue for the next poll.
        const DWORD want = std::min<DWORD>(stat.cbInQue, static_cast<DWORD>(FReadBuffer.size()));
        DWORD got = 0;
        if (ReadFile(FComHandle, FReadBuffer.data(), want, &got, nullptr) && got > 0)
            Response(this, FReadBuffer.data(), static_cast<Integer>(got));
    } catch (...) {
        // OnError and OnResponseReady run inside this window procedure; whatever they raise goes
        // to the application's handler instead of escaping through the message dispatch.
        Application->HandleException(this);
    }
}
