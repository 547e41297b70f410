#pragma once
// The serial communications calls, by the names the program calls them, over termios.
// "COMn" and "\\.\COMn" open the device the port table gives for COM n, exclusively
// (another holder, in this process or another, gets ERROR_ACCESS_DENIED), and opening
// never changes the line's settings: only SetCommState does. Handles come from the
// layer's table and close with CloseHandle.
#include "platform/rtl/Files.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/Types.h"

inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

// Line speeds (also the older codes 0xFEFF and 0xFF10..0xFF27 are read as speeds).
inline constexpr DWORD CBR_110 = 110, CBR_300 = 300, CBR_600 = 600, CBR_1200 = 1200, CBR_2400 = 2400,
                       CBR_4800 = 4800, CBR_9600 = 9600, CBR_14400 = 14400, CBR_19200 = 19200,
                       CBR_38400 = 38400, CBR_56000 = 56000, CBR_57600 = 57600, CBR_115200 = 115200,
                       CBR_128000 = 128000, CBR_256000 = 256000;

inline constexpr Byte NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
inline constexpr Byte ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
inline constexpr DWORD DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2,
                       RTS_CONTROL_TOGGLE = 3;

// The device control block: the line's settings.
struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 0;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    Word wReserved = 0;
    Word XonLim = 0;
    Word XoffLim = 0;
    Byte ByteSize = 0;
    Byte Parity = 0;
    Byte StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    Word wReserved1 = 0;

    DCB()
        : fBinary(0), fParity(0), fOutxCtsFlow(0), fOutxDsrFlow(0), fDtrControl(0), fDsrSensitivity(0),
          fTXContinueOnXoff(0), fOutX(0), fInX(0), fErrorChar(0), fNull(0), fRtsControl(0), fAbortOnError(0),
          fDummy2(0) {}
};

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
    COMSTAT()
        : fCtsHold(0), fDsrHold(0), fRlsdHold(0), fXoffHold(0), fXoffSent(0), fEof(0), fTxim(0), fReserved(0) {}
};

// An operation that may complete later: it sets hEvent (which it reset when it began)
// when done; GetOverlappedResult reports the outcome.
struct OVERLAPPED {
    std::uintptr_t Internal = 0;      // status: 0 done, STATUS_PENDING, or the error
    std::uintptr_t InternalHigh = 0;  // bytes moved
    DWORD Offset = 0;
    DWORD OffsetHigh = 0;
    HANDLE hEvent = 0;
};
inline constexpr std::uintptr_t STATUS_PENDING = 0x103;

inline constexpr DWORD EV_RXCHAR = 0x0001, EV_RXFLAG = 0x0002, EV_TXEMPTY = 0x0004, EV_CTS = 0x0008,
                       EV_DSR = 0x0010, EV_RLSD = 0x0020, EV_BREAK = 0x0040, EV_ERR = 0x0080, EV_RING = 0x0100;
inline constexpr DWORD PURGE_TXABORT = 1, PURGE_RXABORT = 2, PURGE_TXCLEAR = 4, PURGE_RXCLEAR = 8;
inline constexpr DWORD CE_RXOVER = 1, CE_OVERRUN = 2, CE_RXPARITY = 4, CE_FRAME = 8, CE_BREAK = 16;
inline constexpr DWORD SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6, SETBREAK = 8,
                       CLRBREAK = 9;
inline constexpr DWORD MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RING_ON = 0x40, MS_RLSD_ON = 0x80;

// Opens a serial port; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND for a name that
// is not a port of the table (or a device that is gone, or leads to something that is
// no terminal), ERROR_ACCESS_DENIED for one that is held or may not be opened.
HANDLE CreateFile(const char* FileName, DWORD DesiredAccess, DWORD ShareMode, void* Security,
                  DWORD CreationDisposition, DWORD FlagsAndAttributes, HANDLE TemplateFile);

BOOL GetCommState(HANDLE File, DCB* Dcb);
// ERROR_INVALID_PARAMETER for sizes, parities, stop bits or speeds the line refuses.
// RTS_CONTROL_TOGGLE raises RTS while a write sends and drops it when the last byte has
// left; fOutxDsrFlow holds output while DSR is low; DTR_CONTROL_HANDSHAKE drops DTR
// when the input queue is nearly full (XoffLim bytes of room) and raises it again at
// XonLim bytes waiting.
BOOL SetCommState(HANDLE File, const DCB* Dcb);
// "baud=9600 parity=E data=8 stop=1" or the short "9600,E,8,1" form; fills the
// named fields and leaves the others.
BOOL BuildCommDCB(const char* Def, DCB* Dcb);
// Queue sizes are kept and reported; the system's own buffers serve the line.
BOOL SetupComm(HANDLE File, DWORD InQueue, DWORD OutQueue);
BOOL GetCommTimeouts(HANDLE File, COMMTIMEOUTS* Timeouts);
BOOL SetCommTimeouts(HANDLE File, const COMMTIMEOUTS* Timeouts);
BOOL PurgeComm(HANDLE File, DWORD Flags);
// The line errors since the last call (CE_ bits) and the queue counts.
BOOL ClearCommError(HANDLE File, DWORD* Errors, COMSTAT* Stat);
// Reads, writes and event waits on a line whose far end is gone (closed or hung up)
// fail at once with ERROR_GEN_FAILURE; CloseHandle ends the calls still waiting on the
// port with ERROR_OPERATION_ABORTED.
BOOL ReadFile(HANDLE File, void* Buffer, DWORD ToRead, DWORD* Read, OVERLAPPED* Overlapped);
BOOL WriteFile(HANDLE File, const void* Buffer, DWORD ToWrite, DWORD* Written, OVERLAPPED* Overlapped);
BOOL GetOverlappedResult(HANDLE File, OVERLAPPED* Overlapped, DWORD* Transferred, BOOL Wait);
BOOL SetCommMask(HANDLE File, DWORD EventMask);
BOOL GetCommMask(HANDLE File, DWORD* EventMask);
// Waits for one of the mask's events; a pending wait ends with an empty mask when the
// mask is changed.
BOOL WaitCommEvent(HANDLE File, DWORD* EventMask, OVERLAPPED* Overlapped);
BOOL EscapeCommFunction(HANDLE File, DWORD Func);
// A pseudo-terminal has no modem lines: all clear.
BOOL GetCommModemStatus(HANDLE File, DWORD* ModemStat);
