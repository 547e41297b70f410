#pragma once
// The configurator's Modbus engine. Every request and reply passes through one
// transaction record, since only one transaction is ever in flight: a request is
// composed into it, framed for the transport in use, and its reply is checked and
// unpacked into it before the main window applies it.
#include <functional>

#include "app/ModbusCrc.h"
#include "platform/rtl/Types.h"

// Size of each of the record's byte buffers, and so the longest frame sent or taken.
constexpr Integer ModbusBufferSize = 256;

// How a request is framed and its reply checked: a serial frame with CRC (also carried
// over TCP when Modbus TCP framing is off), a frame behind a Modbus TCP header, or a
// datagram of the instruments' own UDP protocol with its 10-byte header.
enum TModbusFraming : Integer { RTUFrame = 0, ModbusTCPFrame = 1, UDPSearchFrame = 2 };

// The one transaction record. Header fields of the program's own making are
// little-endian on the wire; register data and the Modbus TCP length are big-endian.
struct TMBTCPIPArgs {
    Byte SlaveAddr = 0;          // Modbus address (unit identifier) of the request
    Word SerNum = 0;             // UDP target serial number; 0 addresses any device
    Word RequestId = 0;          // UDP request id: low 16 bits of the Unix time at sending
    Word ReplySerNum = 0;        // serial number of the last UDP reply that passed its CRC
    Byte FuncCode = 0;
    Cardinal StartReg = 0;       // low 16 bits go on the wire
    Cardinal RegCount = 0;       // low 16 bits go on the wire
    Byte TxData[ModbusBufferSize] = {};   // payload of a write or custom function, wire order
    Byte TxDataLen = 0;
    Byte RxData[ModbusBufferSize] = {};   // data of the last accepted reply
    Byte RxDataLen = 0;
    Byte RxBuf[ModbusBufferSize] = {};    // the reply as it arrived
    Byte TxBuf[ModbusBufferSize] = {};    // the frame to send
    Word TxLen = 0;
    Word RxLen = 0;              // 0: nothing received
    String IPText;               // dotted address; the resolved one after a name lookup
    String PortText;
    String DomainText;           // host name to resolve
    bool ResolveName = false;
    Word TransactionId = 0;      // Modbus TCP counter, advanced before each such frame
    Integer BaudIndex = 0;
    Integer ParityIndex = 0;
    Integer TimeoutTicks = 0;    // 10 ms ticks since the request went out
};

extern TMBTCPIPArgs MBTCPIPArgs;

// Where the frame layer reaches the windows: the connection window's password field,
// and the main window's handling of a good reply and of a failed transaction. The
// windows fill these when they are built; an empty link reads as an empty password and
// drops the outcome.
struct TFrameLinks {
    std::function<String()> PasswordText;
    std::function<void()> ApplyReply;
    std::function<void(const String& ErrorText)> TransactionFailed;
};

extern TFrameLinks FrameLinks;

// Frames the request held in MBTCPIPArgs into TxBuf and TxLen (advancing TransactionId
// for Modbus TCP). A request that cannot be framed (an unknown function code, or a
// frame longer than the buffer) is reported to TransactionFailed, leaves TxLen 0 and
// returns false: it must not be sent.
bool BuildModbusFrame(Integer Framing);

// Checks the RxLen bytes of RxBuf against the request and either unpacks the data into
// RxData/RxDataLen and calls ApplyReply, or calls TransactionFailed with the reason.
void ParseModbusReply(Integer Framing);
