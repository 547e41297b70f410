// The dispatcher's line: speed and framing, the modem lines, the line's status and
// errors, hardware and software flow control, RS-485 and the small stores.
#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Threads.h"
#include "serial/SioUser.h"

namespace {
// Escape function that asks a driver for its UART's base address (platforms that let
// programs reach the UART only).
constexpr LongInt kGetBaseAddress = 10;

// The speed a DCB rate means: the older rate codes name speeds.
LongInt RateOfDcb(DWORD Rate) {
    // Indexed by the rate's distance from 0xFF10: 0xFF16 is entry 6, which gives 9600. A zero
    // entry has no speed of its own, and such a rate is returned unchanged.
    static const LongInt kCodes[0x18] = {110, 300,   600, 1200, 2400, 4800, 9600, 14400, 19200, 0, 0, 38400,
                                         0,   0,     0,   56000, 0,   0,    0,    128000, 0,   0, 0, 256000};
    if (Rate == 0xFEFF) return 115200;
    if (Rate >= 0xFF10 && Rate <= 0xFF27 && kCodes[Rate - 0xFF10] != 0) return kCodes[Rate - 0xFF10];
    return static_cast<LongInt>(Rate);
}

// The working mode every line setting keeps: raw bytes, no parity checking, reception
// not gated by DSR, sending on while XOFF was sent, nulls kept.
void SetRawMode(DCB& D) {
    D.fBinary = 1;
    D.fParity = 0;
    D.fDsrSensitivity = 0;
    D.fTXContinueOnXoff = 1;
    D.fNull = 0;
}

// Raises a priority above normal by Steps, stopping at tpTimeCritical so that the cast stays
// within the enumeration.
TThreadPriority Boosted(int Steps) { return static_cast<TThreadPriority>(std::min<int>(tpNormal + Steps, tpTimeCritical)); }
}  // namespace

// ---- Line settings ------------------------------------------------------------------------

LongInt TSioBaseDispatcher::SetLine(LongInt Baud, Cardinal Parity, ShortInt DataBits, ShortInt StopBits) {
    DWORD baud;
    Byte parity, size, stopCode;
    {
        TSioLockGuard state(FStateLock);
        GetComState(FDCB);
        SetRawMode(FDCB);
        const bool keepStop = StopBits == 3;
        // Zero stop bits are taken as 1, and more than 2 as 2; 3 has already been set aside as the
        // keep value.
        if (!keepStop) StopBits = StopBits == 0 ? 1 : std::min<ShortInt>(StopBits, 2);
        baud = Baud == 0 ? FDCB.BaudRate : static_cast<DWORD>(Baud);
        parity = Parity == 5 ? FDCB.Parity : static_cast<Byte>(Parity);
        size = DataBits == 9 ? FDCB.ByteSize : static_cast<Byte>(DataBits);
        // Five data bits always take one and a half stop bits.
        if (size == 5) stopCode = ONE5STOPBITS;
        else if (keepStop) stopCode = FDCB.StopBits;
        else stopCode = StopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
        // Nothing to change means no wait for the output to drain and no write to the device.
        if (baud == FDCB.BaudRate && parity == FDCB.Parity && size == FDCB.ByteSize && stopCode == FDCB.StopBits)
            return ecOK;
    }
    // The state lock must be free here: WaitTxSent takes the output lock through OutBuffUsed,
    // while PutBlock takes the state lock with the output lock held, so waiting under the state
    // lock could deadlock.
    WaitTxSent();
    TSioLockGuard state(FStateLock);
    // Read afresh, because other settings such as flow control may have changed while the lock was
    // free; writing the earlier copy would undo them.
    GetComState(FDCB);
    SetRawMode(FDCB);
    FDCB.BaudRate = baud;
    FDCB.Parity = parity;
    FDCB.ByteSize = size;
    FDCB.StopBits = stopCode;
    return SetCommStateFix(FDCB);
}

void TSioBaseDispatcher::GetLine(LongInt& Baud, Cardinal& Parity, ShortInt& DataBits, ShortInt& StopBits) {
    TSioLockGuard state(FStateLock);
    GetComState(FDCB);
    Baud = RateOfDcb(FDCB.BaudRate);
    Parity = FDCB.Parity;
    DataBits = static_cast<ShortInt>(FDCB.ByteSize);
    // One and a half stop bits are reported as 2.
    StopBits = FDCB.StopBits == ONESTOPBIT ? 1 : 2;
}

// Writes a DCB without losing the modem lines' levels: a line not under automatic control gets its
// remembered state, both in the block and by a call afterwards. The auto flags must therefore be
// right before the call, as HWFlowOptions makes sure. The caller's block is changed, and the
// result is that of SetComState alone.
LongInt TSioBaseDispatcher::SetCommStateFix(DCB& ComDCB) {
    TSioLockGuard state(FStateLock);
    if (!FDTRAuto) ComDCB.fDtrControl = FDTRState ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    if (!FRTSAuto) ComDCB.fRtsControl = FRTSState ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    const LongInt result = SetComState(ComDCB);
    FLastBaud = ComDCB.BaudRate;
    SetDtr(FDTRState);
    // In RS-485 mode RTS switches the transmitter, so a change of settings does not put its
    // remembered level back.
    if (!FRS485Mode) SetRts(FRTSState);
    return result;
}

// Waits for the queue to empty, then for the last characters to leave the UART, which the queue
// count does not show. The polling gives up after 5000 tries of 2 ms, about ten seconds, so a line
// held by flow control cannot block it forever. Call it without the state lock.
void TSioBaseDispatcher::WaitTxSent() {
    for (int polls = 0; polls < 5000 && OutBuffUsed() != 0; ++polls) Sleep(2);
    DCB d;
    {
        TSioLockGuard state(FStateLock);
        GetComState(FDCB);
        // A copy is used from here on, so the lock is not held during the sleep.
        d = FDCB;
    }
    if (d.BaudRate == 0) return;
    // Eighteen characters' time on the line, in units of 100 ns.
    LongInt bits = d.ByteSize + 2;
    if (d.Parity != NOPARITY) ++bits;
    if (d.StopBits != ONESTOPBIT) ++bits;
    // At 9600 with 8 data bits, no parity and 1 stop bit: 10000000 / 9600 = 1041, times 10 bits,
    // times 18 is 187380, which rounds up to 19 ms.
    Int64 time = static_cast<Int64>(10000000 / RateOfDcb(d.BaudRate)) * bits * 18;
    // At very high speeds the time falls under one millisecond and is doubled: at 256000 it goes
    // from 7020 to 14040, so the sleep is 2 ms rather than 1.
    if (time < 10000) time *= 2;
    Sleep(static_cast<DWORD>((time + 9999) / 10000));
}

// ---- Modem lines --------------------------------------------------------------------------

LongInt TSioBaseDispatcher::SetDtr(bool OnOff) {
    TSioLockGuard state(FStateLock);
    if (FDTRAuto) return 1;
    const LongInt result = EscapeComFunction(OnOff ? SETDTR : CLRDTR);
    FDTRState = OnOff;
    return result < 0 ? ecBadArgument : result;
}

LongInt TSioBaseDispatcher::SetRts(bool OnOff) {
    TSioLockGuard state(FStateLock);
    if (FRTSAuto) return 1;
    const LongInt result = EscapeComFunction(OnOff ? SETRTS : CLRRTS);
    FRTSState = OnOff;
    return result < 0 ? ecBadArgument : result;
}

LongInt TSioBaseDispatcher::SetModem(bool Dtr, bool Rts) {
    LongInt result = SetDtr(Dtr);
    // RTS is set only when SetDtr returns 0; any other result, including the 1 for automatic DTR,
    // is handed back at once.
    if (result == 0) result = SetRts(Rts);
    return result;
}

// The high four bits are the lines' present levels, and the low four are changes that gather until
// ClearMask removes them. The value returned is from before the clearing: with 0x11 stored and a
// mask of 0xF0, the caller gets 0x11 and 0x10 stays. If the device cannot be read, the levels
// count as off.
Byte TSioBaseDispatcher::GetModemStatusPrim(Byte ClearMask) {
    TSioLockGuard state(FStateLock);
    DWORD lines = 0;
    if (GetComModemStatus(lines) != 0) lines = 0;
    FModemStatus = (lines & 0xF0) | (FModemStatus & 0x0F);
    // The exchange takes the ring flag and clears it in one step, so each ring is counted once.
    if (FRingFlag.exchange(false)) FModemStatus |= 0x04;  // the ring's trailing edge
    const Byte result = static_cast<Byte>(FModemStatus);
    FModemStatus &= ClearMask;
    return result;
}

void TSioBaseDispatcher::MapEventsToMS() {
    TSioLockGuard state(FStateLock);
    const Cardinal before = FModemStatus & 0xFF;
    GetModemStatusPrim(0xFF);
    // Each level that changed sets the change bit four places lower. From 0x10 to 0x30 the
    // difference is 0x20, which sets 0x02 and leaves 0x32.
    FModemStatus |= ((before ^ FModemStatus) & 0xF0) >> 4;
}

// ---- Line status --------------------------------------------------------------------------

LongInt TSioBaseDispatcher::RefreshStatus() {
    COMSTAT stat;
    const LongInt errors = GetComError(stat) & 0x1F;
    TSioLockGuard state(FStateLock);
    FComStatus = stat;
    FLastError |= static_cast<Cardinal>(errors);
    return errors;
}

// Reports one error, the first in this order, and drops the other low bits with it: overrun and
// framing together give 2, and the framing error goes too. The break bit, 0x10, lies outside the
// mask and stays until CheckLineBreak clears it.
LongInt TSioBaseDispatcher::GetLineError() {
    TSioLockGuard state(FStateLock);
    LongInt error = 0;
    if (FLastError & CE_RXOVER) error = 1;
    else if (FLastError & CE_OVERRUN) error = 2;
    else if (FLastError & CE_RXPARITY) error = 3;
    else if (FLastError & CE_FRAME) error = 4;
    else if (FLastError & CE_BREAK) error = 9;
    if (error != 0) FLastError &= ~Cardinal{0x0F};
    return error;
}

bool TSioBaseDispatcher::CheckLineBreak() {
    TSioLockGuard state(FStateLock);
    const bool seen = (FLastError & CE_BREAK) != 0;
    FLastError &= ~Cardinal{CE_BREAK};
    return seen;
}

LongInt TSioBaseDispatcher::SendBreak(Cardinal Ticks, bool Yield) {
    if (FRS485Mode) SetRts(true);
    EscapeComFunction(SETBREAK);
    DelayTicks(static_cast<LongInt>(std::min<Cardinal>(Ticks, kSioMaxTicks)), Yield);
    const LongInt result = EscapeComFunction(CLRBREAK);
    if (!FRS485Mode) return result;
    const Cardinal used = OutBuffUsed();
    // With output still queued, RTS stays up so that those bytes can leave, and their number is
    // returned; otherwise RTS drops and the result is that of SetRts.
    return used != 0 ? static_cast<LongInt>(used) : SetRts(false);
}

LongInt TSioBaseDispatcher::SetBreak(bool BreakOn) {
    if (BreakOn) {
        if (FRS485Mode) SetRts(true);
        return EscapeComFunction(SETBREAK);
    }
    const LongInt result = EscapeComFunction(CLRBREAK);
    // The transmitter is switched off only if no output is waiting behind the break.
    if (FRS485Mode && OutBuffUsed() == 0) SetRts(false);
    return result;
}

// ---- Flow control -------------------------------------------------------------------------

LongInt TSioBaseDispatcher::HWFlowOptions(Word BufferFull, Word BufferResume, Cardinal Options) {
    TSioLockGuard state(FStateLock);
    if (BufferFull < BufferResume || BufferFull > FInQueue) return ecBadArgument;
    GetComState(FDCB);
    FDCB.fOutxCtsFlow = 0;
    FDCB.fOutxDsrFlow = 0;
    FDCB.fDtrControl = DTR_CONTROL_DISABLE;
    FDCB.fRtsControl = RTS_CONTROL_DISABLE;
    FDTRAuto = FRTSAuto = false;
    if (Options & 1) {
        FDCB.fDtrControl = DTR_CONTROL_HANDSHAKE;
        FDTRAuto = true;
    } else if (FDTRState) {
        FDCB.fDtrControl = DTR_CONTROL_ENABLE;
    }
    if (Options & 2) {
        FDCB.fRtsControl = RTS_CONTROL_HANDSHAKE;
        FRTSAuto = true;
    } else if (FRTSState) {
        FDCB.fRtsControl = RTS_CONTROL_ENABLE;
    }
    // Here the driver toggles RTS around each transmission, which overrides the RTS choice above;
    // marking it automatic keeps SetRts from interfering.
    if (FRS485Mode && IsWinNT()) {
        FDCB.fRtsControl = RTS_CONTROL_TOGGLE;
        FRTSAuto = true;
    }
    // The DCB wants the free room left rather than the fill level: a queue of 4096 to be held at
    // 3072 gives 1024.
    FDCB.XoffLim = static_cast<Word>((FInQueue & 0xFFFF) - BufferFull);
    FDCB.XonLim = BufferResume;
    if (Options & 4) FDCB.fOutxDsrFlow = 1;
    if (Options & 8) FDCB.fOutxCtsFlow = 1;
    return SetCommStateFix(FDCB);
}

// Judges by the settings last kept in FDCB: 1 means no hardware flow control, 2 on with no hold
// reported, 3 output held by DSR and 4 held by CTS, with CTS looked at first.
LongInt TSioBaseDispatcher::HWFlowState() {
    bool cts, dsr, dtr, rts;
    {
        TSioLockGuard state(FStateLock);
        cts = FDCB.fOutxCtsFlow != 0;
        dsr = FDCB.fOutxDsrFlow != 0;
        dtr = FDCB.fDtrControl == DTR_CONTROL_HANDSHAKE;
        rts = FDCB.fRtsControl == RTS_CONTROL_HANDSHAKE;
    }
    if (!cts && !dsr && !dtr && !rts) return 1;
    if (!dtr && !rts) return 2;
    RefreshStatus();
    TSioLockGuard state(FStateLock);
    if (cts && FComStatus.fCtsHold) return 4;
    if (dsr && FComStatus.fDsrHold) return 3;
    return 2;
}

// Options bit 2 turns on control of the input and bit 1 control of the output; a bit left out does
// not turn its side off, which takes SWFlowDisable. The characters are set back to 17 and 19, so
// call SWFlowChars after this one to use others.
LongInt TSioBaseDispatcher::SWFlowEnable(Word BufferFull, Word BufferResume, Cardinal Options) {
    TSioLockGuard state(FStateLock);
    if (BufferFull < BufferResume || BufferFull > FInQueue) return ecBadArgument;
    GetComState(FDCB);
    if (Options & 2) {
        FDCB.fInX = 1;
        FDCB.XoffLim = static_cast<Word>((FInQueue & 0xFFFF) - BufferFull);
        FDCB.XonLim = BufferResume;
        FDCB.XonChar = 17;
        FDCB.XoffChar = 19;
    }
    if (Options & 1) {
        FDCB.fOutX = 1;
        FDCB.XonChar = 17;
        FDCB.XoffChar = 19;
    }
    return SetCommStateFix(FDCB);
}

LongInt TSioBaseDispatcher::SWFlowDisable() {
    TSioLockGuard state(FStateLock);
    GetComState(FDCB);
    FDCB.fInX = 0;
    FDCB.fOutX = 0;
    return SetCommStateFix(FDCB);
}

LongInt TSioBaseDispatcher::SWFlowState() {
    {
        TSioLockGuard state(FStateLock);
        if (!FDCB.fInX && !FDCB.fOutX) return 1;
    }
    RefreshStatus();
    TSioLockGuard state(FStateLock);
    // After 1 for off, the codes combine two conditions: 7 when we sent XOFF, 6 when the other
    // side's XOFF holds our output, 8 for both and 2 for neither.
    if (FComStatus.fXoffSent) return FComStatus.fXoffHold ? 8 : 7;
    return FComStatus.fXoffHold ? 6 : 2;
}

LongInt TSioBaseDispatcher::SWFlowChars(char OnChar, char OffChar) {
    TSioLockGuard state(FStateLock);
    GetComState(FDCB);
    FDCB.XonChar = OnChar;
    FDCB.XoffChar = OffChar;
    return SetCommStateFix(FDCB);
}

LongInt TSioBaseDispatcher::GetFlowOptions(Cardinal& HWOpts, Cardinal& SWOpts, Cardinal& BufferFull,
                                           Cardinal& BufferResume, char& OnChar, char& OffChar) {
    TSioLockGuard state(FStateLock);
    const LongInt result = GetComState(FDCB);
    HWOpts = 0;
    if (FDCB.fDtrControl == DTR_CONTROL_HANDSHAKE) HWOpts |= 1;
    if (FDCB.fRtsControl == RTS_CONTROL_HANDSHAKE) HWOpts |= 2;
    if (FDCB.fOutxDsrFlow) HWOpts |= 4;
    if (FDCB.fOutxCtsFlow) HWOpts |= 8;
    SWOpts = 0;
    if (FDCB.fInX) SWOpts |= 2;
    if (FDCB.fOutX) SWOpts |= 1;
    // The DCB keeps the room left when the input is held rather than the level.
    BufferFull = (FInQueue & 0xFFFF) - std::min<Cardinal>(FInQueue & 0xFFFF, FDCB.XoffLim);
    BufferResume = FDCB.XonLim;
    OnChar = FDCB.XonChar;
    OffChar = FDCB.XoffChar;
    return result;
}

// ---- RS-485 and stores --------------------------------------------------------------------

void TSioBaseDispatcher::SetRS485Mode(bool OnOff) {
    TSioLockGuard state(FStateLock);
    FRS485Mode = OnOff;
    TThread* out = FOutThread;
    if (OnOff) {
        if (out != nullptr) out->SetPriority(Boosted(FThreadBoost + 1));
        // Where programs reach the UART themselves, the driver tells where it is.
        if (!IsWinNT()) FBaseAddress = static_cast<Word>(EscapeComFunction(kGetBaseAddress));
    } else if (out != nullptr) {
        out->SetPriority(Boosted(FThreadBoost));
    }
}

void TSioBaseDispatcher::SetBaseAddress(Word Address) {
    TSioLockGuard state(FStateLock);
    FBaseAddress = Address;
}

Word TSioBaseDispatcher::GetBaseAddress() {
    TSioLockGuard state(FStateLock);
    return FBaseAddress;
}

void TSioBaseDispatcher::OptionsOn(Cardinal Options) {
    TSioLockGuard state(FStateLock);
    FFlagOptions |= Options;
}

void TSioBaseDispatcher::OptionsOff(Cardinal Options) {
    TSioLockGuard state(FStateLock);
    FFlagOptions &= ~Options;
}

bool TSioBaseDispatcher::OptionsAreOn(Cardinal Options) {
    TSioLockGuard state(FStateLock);
    // True only if every bit asked for is on; asking for no bits gives true.
    return (FFlagOptions & Options) == Options;
}

// Three slots numbered from 1. Only the pointer is stored and nothing is freed when it is
// replaced, so the memory stays the caller's concern.
LongInt TSioBaseDispatcher::SetDataPointer(void* P, Cardinal Index) {
    if (Index < 1 || Index > 3) return ecBadArgument;
    TSioLockGuard state(FStateLock);
    FDataPointers[Index - 1] = P;
    return ecOK;
}

LongInt TSioBaseDispatcher::GetDataPointer(void*& P, Cardinal Index) {
    if (Index < 1 || Index > 3) return ecBadArgument;
    TSioLockGuard state(FStateLock);
    P = FDataPointers[Index - 1];
    return ecOK;
}

// Swaps the flag under one lock and hands back the old value, so that a nested caller can restore
// it afterwards. It sets FHandlerRunning and leaves FEventBusy, which governs input reads, alone.
void TSioBaseDispatcher::SetEventBusy(bool& WasOn, bool SetOn) {
    TSioLockGuard state(FStateLock);
    WasOn = FHandlerRunning;
    FHandlerRunning = SetOn;
}
