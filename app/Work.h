#pragma once
// The configurator's Modbus engine. Every request and reply passes through one
// transaction record, since only one transaction is ever in flight: a request is
// composed into it and framed for the transport in use, and its reply is checked and
// unpacked into it. The frame layer answers its callers and never calls the windows:
// the transports hand what it made of a reply to the main window.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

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
    Cardinal Scan = 0;           // the network scan the request belongs to; 0: none
};

extern TMBTCPIPArgs MBTCPIPArgs;

// Where the frame layer reaches the connection window's password field. The window
// fills it when it is built; an empty link reads as an empty password.
struct TFrameLinks {
    std::function<String()> PasswordText;
};

extern TFrameLinks FrameLinks;

// The main window once it is built, for the windows that reach it.
class TMain_Form;
extern TMain_Form* Main_Form;

// How long a serial reply is, as far as its first bytes tell: an exception reply 5
// bytes, a read of inputs or registers 5 plus its byte count, a write 8, the archive
// information 20 bytes and an archive block 132, the instruments' other functions 4.
// A reply is taken once it has this many bytes (or the buffer is full).
Integer ExpectedRTUReplyLength(const Byte* Frame, Integer Length);
// Whether the first Length bytes of Frame are a whole RTU frame: their CRC checks.
bool IsWholeRTUFrame(const Byte* Frame, Integer Length);

// Frames the request held in MBTCPIPArgs into TxBuf and TxLen (advancing TransactionId
// for Modbus TCP). A request that cannot be framed (an unknown function code, or a
// frame longer than the buffer) leaves TxLen 0, puts the reason into Fault when one is
// given, and returns false: it must not be sent.
bool BuildModbusFrame(Integer Framing, String* Fault = nullptr);

// What the parser made of a reply: a good one with its data, or a fault with the text
// the status cell shows. The data is a read's registers or inputs, an archive
// function's bytes, or nothing for a write; it lies in the record's RxData, which the
// next reply overwrites.
struct TModbusReply {
    bool Ok = false;
    String Fault;
    std::span<const Byte> Data;
};

// Checks the RxLen bytes of RxBuf against the request and either unpacks the data into
// RxData (and RxDataLen, for reads) and answers it as a good reply, or answers the
// fault.
TModbusReply ParseModbusReply(Integer Framing);
// The texts of the instruments' Modbus exceptions and of a reply of the wrong content,
// as the status column shows them.
std::vector<String> ModbusErrorTexts();

// ---- parameter rows ----
// Every value of an instrument that the configurator shows is one parameter row of one
// of four kinds, drawn as one row of the main window's parameter grid. Each row keeps
// the grid row it is drawn in now: the group bookkeeping shifts it while groups above
// it open and close, so that it always names the row on screen.

class TStringList;

// Display and coding kinds of an integer row.
enum TIntParameterKind : Integer {
    KindPlain = 0,          // a number, or an index into the row's list
    KindNetAddress = 1,     // the instrument's Modbus address
    KindBaudRate = 2,       // index into the baud list
    KindParity = 3,         // index into the parity list
    KindModel = 4,          // 256 + model index, shown as the model's name
    KindFirmware = 5,       // firmware version, three hexadecimal fields
    KindSerialNumber = 6,
    KindDateTime = 11,      // signed Unix seconds in two registers
    KindPercent = 12,       // 0..100 shown as a progress bar
    KindDiscreteInput = 255 // a discrete input, read eight at a time
};

struct IntParameter {
    String Name;
    Integer Row = 0;
    Integer Register = 0;
    Byte Holding = 0;             // 1 holding register; 0 input register or discrete input
    Byte ReadOnly = 0;
    TStringList* List = nullptr;  // when set, the value is an index into it
    Integer Value = 0;
    Integer Max = 0;
    Integer Min = 0;
    Integer Default = 0;
    Integer Step = 0;
    Integer Kind = KindPlain;
    Byte* GroupOpen = nullptr;    // the open flag of the row's group

    // Registers (inputs, for a discrete input) one read covers.
    Integer Registers() const;
};

struct FloatParameter {
    String Name;
    Integer Divisor = 0;  // 0: an IEEE single in two registers; else one signed register / Divisor
    Integer Row = 0;
    Integer Register = 0;
    Byte Holding = 0;
    Byte ReadOnly = 0;
    Single Value = 0;
    Single Max = 0;
    Single Min = 0;
    Single Default = 0;
    Single Step = 0;
    Byte* GroupOpen = nullptr;
    Integer Decimals = 0;  // digits the float spin editor keeps
    String Format;         // display format, such as "%.1f"

    Integer Registers() const { return Divisor == 0 ? 2 : 1; }
};

struct IPAddrParameter {
    String Name;
    Byte Octets[4] = {};  // first octet first
    Integer Row = 0;
    Integer Register = 0;
    Byte Holding = 0;
    Byte ReadOnly = 0;
    Byte* GroupOpen = nullptr;

    Integer Registers() const { return 2; }
    String Text() const;  // the dotted address
};

struct TextParameter {
    String Name;
    Integer Length = 0;       // bytes the value may take
    std::vector<char> Buffer; // Length bytes; the value ends at the first zero or at Length
    Integer Row = 0;
    Integer Register = 0;
    Byte Holding = 0;
    Byte ReadOnly = 0;
    Byte* GroupOpen = nullptr;
    Byte Password = 0;        // the value cell is shown masked

    Integer Registers() const { return Length / 2; }
    String Text() const;
    void SetText(const String& Value);  // cut to Length bytes, the rest zeroed
};

// One entry of the parameter table: exactly one of the four is set in a used slot. The
// slot index names the parameter everywhere else.
struct TParameterSlot {
    std::unique_ptr<IntParameter> Int;
    std::unique_ptr<FloatParameter> Float;
    std::unique_ptr<IPAddrParameter> IPAddr;
    std::unique_ptr<TextParameter> Text;

    // The row's current grid-row field and its group's open flag, whichever kind it is.
    Integer* RowField() const;
    Byte* GroupOpen() const;
};

constexpr Integer MaxParameterSlots = 300;

// A row with a poll check box (PollCheckColumn).
struct TPollEntry {
    Integer Slot = 0;
    Integer Row = 0;
};

constexpr Integer MaxPollEntries = 100;

// A topic group of the parameter tree: a header row (a tree node) and the rows under it.
// Members refer to grid-row fields: member 0 is the group's own NodeRow, the others the
// rows of its parameters, poll entries and named rows; they all shift together when a
// group above closes or opens.
constexpr Integer MaxGroupMembers = 100;

struct ParameterGroup {
    Integer MemberCount = 0;
    std::array<Integer*, MaxGroupMembers> Members{};
    Integer FirstRow = 0;  // the header's row with every group open; the key of node events
    Integer NodeRow = 0;   // the header's row as drawn now
    Integer Span = 0;      // rows under the header
    Byte Open = 0;
    Byte Visible = 0;
};

constexpr Integer MaxParameterGroups = 30;

// ---- request queue ----
// One request waiting for the transport. A register request names its parameter row
// and refers to that row's grid-row field and group-open flag, so it follows the row
// while groups open and close; a custom-function request uses none of them. The caller
// may give a status byte (255 pending, 1 given up, 0 answered) and a text that receives
// the error when the request is given up. The dispatcher marks the request it takes with
// the network scan that runs (Scan); the composition carries the mark into the
// transaction record, where the request's answer and failure find it.
struct RequestQueueEntry {
    Integer Slot = 0;
    bool Read = false;
    Integer* Row = nullptr;
    Byte* GroupOpen = nullptr;
    Integer Attempts = 0;    // re-sendings so far; 0 for the first sending
    Integer CustomCode = 0;  // 0 for register access
    Byte* Status = nullptr;
    String* Text = nullptr;
    Cardinal Scan = 0;       // the scan that ran as the dispatcher took the request; 0: none
};

constexpr Integer RequestQueueSize = 100;

// Values of a caller's status byte.
constexpr Byte RequestDone = 0;
constexpr Byte RequestFailed = 1;
constexpr Byte RequestPending = 255;

// The instruments' own function codes: the archive download's four and one without a
// name, each carrying the session id first.
constexpr Integer SetArchiveRange = 0x50;
constexpr Integer GetArchiveInfo = 0x51;
constexpr Integer SelectArchiveBlock = 0x52;
constexpr Integer GetArchiveBlock = 0x53;
constexpr Integer CustomFunction5F = 0x5F;

// What an instrument found for the archive range asked for, as its GetArchiveInfo reply
// gives it (little-endian fields), and how many blocks that makes. The blocks form a
// ring: a last block before the first wraps round the end.
struct TArchiveInfo {
    Word Sections = 0;
    Cardinal RangeBegin = 0;  // Unix seconds
    Cardinal RangeEnd = 0;
    Word FirstBlock = 0;
    Word LastBlock = 0;
    Word TotalBlocks = 0;
    Integer FoundBlocks = 0;
};

// Takes the 16 data bytes of a GetArchiveInfo reply and counts the blocks found.
TArchiveInfo DecodeArchiveInfo(const Byte* Data);

// Bytes of an archive block a GetArchiveBlock reply carries after its two unused ones.
constexpr Integer ArchiveBlockDataSize = 126;

// ---- time and text helpers ----
// Instruments count signed Unix seconds; the program's own values count days since
// 1899-12-30 with the time of day as the fraction.
Integer DateTimeToUnixSeconds(TDateTime Value);
TDateTime UnixSecondsToDateTime(Integer Seconds);

// The TCP port a text names: a whole number from 1 to 65535, else the Modbus port 502.
Word PortTextToNumber(const String& Text);

// "a.b.c.d" of four address bytes, the first first, each in decimal without padding.
String IPv4Text(const Byte Octets[4]);

// Reads a dotted IPv4 text into Octets (first octet first). Fields are taken from the
// right, so surplus leading fields are dropped ("1.2.3.4.5" is 2.3.4.5) and a missing
// one repeats the first ("1.2.3" is 1.1.2.3); each number is clamped into 0..255. False,
// with Octets untouched, when a field is no number.
bool ParseIPv4Text(const String& Text, Byte Octets[4]);

// ---- connection window state ----
// The connection window's controls are greyed while a transaction runs and enabled
// again when it ends. The last state given is remembered: switching connection modes
// enables only what it allows.
extern bool ConnectionSettingsEnabled;
void EnableConnectionSettings(bool On);
void EnableScanControls(bool On);
// Holds the two switches above back while the window is out of sight, from its making
// to the end of the scope: a transaction that ends within the scope greys the window
// and enables it again before anything is painted or any input is handled, and only
// the state it leaves is applied to the controls. One left in flight leaves them greyed.
class TConnectionSwitchHold {
public:
    TConnectionSwitchHold();
    ~TConnectionSwitchHold();
    TConnectionSwitchHold(const TConnectionSwitchHold&) = delete;
    TConnectionSwitchHold& operator=(const TConnectionSwitchHold&) = delete;
};
// Applies the switches held back now (the window is about to show).
void ApplyHeldConnectionSwitches();
// A connection window made or gone: the next switches set all of its controls.
void ForgetConnectionControlLooks();
// Addresses the instrument by host name (ByName) or by IP address.
void SetHostAddressMode(bool ByName);
// Switches the window to connection mode 0 (serial), 1 (Modbus TCP) or 2 (UDP); serial
// without any serial port becomes Modbus TCP.
void SetConnectionMode(Integer Mode);
// Turns the scan's progress pie: its start angle runs from 89 down to -270 degrees.
void ShowScanProgress(int StartAngle);
