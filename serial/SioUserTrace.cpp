// The trace and the dispatch log of a port: two rings in memory that keep the newest
// entries, written to text files on request.
#include <algorithm>
#include <cstring>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/win/SystemInfo.h"
#include "serial/SioExcept.h"
#include "serial/SioUser.h"

namespace {
// InitTracing refuses a larger ring. An entry takes two bytes, so the buffer never passes
// 8,000,000 bytes.
constexpr Cardinal kMaxTraceEntries = 4000000;
// Fixed head of a log record: type at offset 0, subtype at 1, two zero bytes, then time at 4,
// value at 8 and data length at 12, four bytes each. AddDispatchEntry writes this layout,
// PopLastDLEntry and DumpDispatchLogPrim read it, so they must change together.
constexpr Cardinal kRecordSize = 16;
// The widest a dump line grows before it is ended.
constexpr Cardinal kDumpLineWidth = 78;
// The width of a log line's fixed columns.
constexpr Cardinal kLogColumns = 44;
// Messages of the log's texts: type and subtype names, column heading and rule, modem
// line names, telnet option names.
constexpr LongInt kTypeNames = 15001, kSubtypeNames = 15100, kLogHeading = 15501, kLogRule = 15502,
                  kModemNames = 15601, kTelnetNames = 15700;

#if defined(__clang__)
const char* const kCompiler = "Clang " __clang_version__;
#elif defined(__GNUC__)
const char* const kCompiler = "GCC " __VERSION__;
#else
const char* const kCompiler = "C++";
#endif

// A byte as a dump writes it: itself, or in brackets in decimal or hexadecimal.
String ByteItem(Byte B, bool InHex, bool AllHex) {
    if (AllHex) return Format("[%.2x]", B);
    // A blank is bracketed in hexadecimal mode only: byte 32 gives "[20]" with InHex and a plain
    // blank without it. Byte 13 gives "[0d]" or "[13]", and byte 65 gives "A" in both modes.
    if (B < (InHex ? 33 : 32) || B > 126) return InHex ? Format("[%.2x]", B) : Format("[%d]", B);
    return String(1, static_cast<char>(B));
}

// Writes dump items on lines of at most 78 characters: an item that would go past the
// end starts a new line, after Indent blanks. The count of a line starts at Start.
class TItemWriter {
public:
    TItemWriter(TextFile& File, Cardinal Start, Cardinal Indent)
        : FFile(File), FColumn(Start), FStart(Start), FIndent(Indent) {}
    // Called after a heading has ended its own line, so that the count matches a line beginning
    // afresh.
    void Restart() { FColumn = FStart; }
    void Put(const String& Item) {
        const Cardinal width = static_cast<Cardinal>(Item.size());
        // The width is added before anything is written, so an item is never split. With Start 0
        // and items four wide, 19 of them reach column 76 and the 20th would reach 80, so it opens
        // the next line. With Start 45, as the log uses, 33 single characters fit.
        FColumn += width;
        if (FColumn > kDumpLineWidth) {
            FFile.WriteLn();
            FFile.Write(String(FIndent, ' '));
            FColumn = FStart + width;
        }
        FFile.Write(Item);
    }

private:
    TextFile& FFile;
    Cardinal FColumn;
    const Cardinal FStart, FIndent;
};

// Opens a dump file: appended to when asked and the file is there, else made anew.
// 0, or the negated I/O error.
LongInt OpenDump(TextFile& File, const String& Name, bool AppendFile) {
    try {
        AssignFile(File, Name);
        // Append needs an existing file, so a missing one is created by Rewrite even when
        // appending was asked for.
        if (AppendFile && FileExists(Name)) Append(File);
        else Rewrite(File);
        return 0;
    } catch (const EInOutError& e) {
        // An ErrorCode of 5 comes back as -5, which keeps it apart from the 0 of success.
        return -e.ErrorCode;
    }
}

// Closing may be the moment buffered text reaches the disk, so its error counts as much as one
// from writing.
LongInt CloseDump(TextFile& File) {
    try {
        CloseFile(File);
        return 0;
    } catch (const EInOutError& e) {
        return -e.ErrorCode;
    }
}

// The system as the log's header names it, from the version facts.
String OperatingSystemText() {
    OSVERSIONINFO v;
    GetVersionEx(&v);
    const String servicePack = v.szCSDVersion;
    String name;
    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s: name = "Win32s on Windows " + servicePack; break;
    case VER_PLATFORM_WIN32_WINDOWS: {
        const String trimmed = Trim(servicePack);
        const char second = trimmed.size() > 1 ? trimmed[1] : '\0';
        if (v.dwMinorVersion == 0) name = second == 'B' ? "Win32 on Windows 95 OSR 2 " : "Win32 on Windows 95 OSR 1 ";
        else if (v.dwMinorVersion == 10) name = second == 'A' ? "Win32 on Windows 98 OSR 2 " : "Win32 on Windows 98 OSR 1 ";
        else if (v.dwMinorVersion == 90) name = v.dwBuildNumber == 0x045A0BB8 ? "Win32 on Windows ME " : "";
        else name = "Win32 on Windows 9x";
        break;
    }
    case VER_PLATFORM_WIN32_NT:
        if (v.dwMajorVersion == 3) name = "Windows NT 3.5 ";
        else if (v.dwMajorVersion == 4) name = "Windows NT 4 ";
        else if (v.dwMajorVersion == 5) name = v.dwMinorVersion == 0 ? "Windows 2000 " : v.dwMinorVersion == 1 ? "Windows XP " : "";
        else name = "WinNT ";
        break;
    default: return "Unknown";
    }
    // Version 5.1 with the text "Service Pack 2" gives "Windows XP 5.1 Service Pack 2".
    const String text = name + Format("%d.%d ", v.dwMajorVersion, v.dwMinorVersion) +
                        (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? String() : servicePack);
    return text.substr(0, 80);
}

// The day comes before the month and the year keeps only its last two digits, so 1999 is written
// as 99.
String DateTimeText(TDateTime When) {
    Word year, month, day, hour, minute, second, ms;
    DecodeDate(When, year, month, day);
    DecodeTime(When, hour, minute, second, ms);
    return Format("%.2d/%.2d/%.2d, %.2d:%.2d:%.2d", day, month, year % 100, hour, minute, second);
}

// Puts the value together byte by byte, lowest first, so P needs no alignment and the machine's
// byte order does not matter. The bytes 78 56 34 12 give 0x12345678. WriteCardinal must keep the
// same order.
Cardinal ReadCardinal(const Byte* P) {
    return static_cast<Cardinal>(P[0]) | static_cast<Cardinal>(P[1]) << 8 | static_cast<Cardinal>(P[2]) << 16 |
           static_cast<Cardinal>(P[3]) << 24;
}
void WriteCardinal(Byte* P, Cardinal V) {
    for (int i = 0; i < 4; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}
}  // namespace

// ---- Trace --------------------------------------------------------------------------------

LongInt TSioBaseDispatcher::InitTracing(Cardinal NumEntries) {
    TSioLockGuard state(FStateLock);
    // An existing ring is emptied but keeps its first size, and NumEntries is then ignored. To
    // change the size, the ring has to be freed first by AbortTracing or a dump.
    if (FTrace != nullptr) {
        FTraceIndex = 0;
        FTraceWrapped = false;
    } else {
        if (NumEntries > kMaxTraceEntries) return ecBadArgument;
        FTrace = std::make_unique<char[]>(static_cast<size_t>(NumEntries) * 2);
        FTraceMax = NumEntries;
        FTraceIndex = 0;
        FTraceWrapped = false;
    }
    FTracing = true;
    return ecOK;
}

// Entry i lies in bytes 2i and 2i + 1, kind first. With FTraceMax 3, the third entry sets the
// index back to 0 and marks the ring as wrapped, and the fourth replaces the first. A ring of size
// 0 is turned away because even index 0 would lie outside it.
void TSioBaseDispatcher::AddTraceEntry(char CurEntry, char CurCh) {
    TSioLockGuard state(FStateLock);
    if (FTrace == nullptr || FTraceMax == 0) return;
    FTrace[FTraceIndex * 2] = CurEntry;
    FTrace[FTraceIndex * 2 + 1] = CurCh;
    if (++FTraceIndex == FTraceMax) {
        FTraceIndex = 0;
        FTraceWrapped = true;
    }
}

// Goes on in the same ring behind the entries already there. Without a ring the flag is left
// alone, since there is nowhere to write.
void TSioBaseDispatcher::StartTracing() {
    TSioLockGuard state(FStateLock);
    if (FTrace != nullptr) FTracing = true;
}

void TSioBaseDispatcher::StopTracing() {
    TSioLockGuard state(FStateLock);
    FTracing = false;
}

// The old bytes stay in memory, but index 0 without the wrap mark means that no entry counts.
// Whether tracing is on does not change.
void TSioBaseDispatcher::ClearTracing() {
    TSioLockGuard state(FStateLock);
    FTraceIndex = 0;
    FTraceWrapped = false;
}

// After this StartTracing has no effect until InitTracing has made a new ring.
void TSioBaseDispatcher::AbortTracing() {
    TSioLockGuard state(FStateLock);
    FTracing = false;
    FTrace.reset();
    FTraceMax = FTraceIndex = 0;
    FTraceWrapped = false;
}

bool TSioBaseDispatcher::Tracing() {
    TSioLockGuard state(FStateLock);
    return FTracing;
}

// A dump uses the trace up: tracing stops, and the ring is freed on success, on an I/O error and
// when the file can't be opened. A write error takes precedence over a close error in the result.
// The state lock is held while the file is written, so other threads that need it wait that long.
LongInt TSioBaseDispatcher::DumpTracePrim(const String& FName, bool AppendFile, bool InHex, bool AllHex) {
    TSioLockGuard state(FStateLock);
    if (FTrace == nullptr) return ecOK;
    FTracing = false;
    auto release = [this] {
        FTrace.reset();
        FTraceMax = FTraceIndex = 0;
        FTraceWrapped = false;
    };
    // An empty trace leaves the named file untouched, neither created nor cut short.
    if (!FTraceWrapped && FTraceIndex == 0) {
        release();
        return ecOK;
    }
    TextFile file;
    if (const LongInt opened = OpenDump(file, FName, AppendFile); opened != 0) {
        release();
        return opened;
    }
    LongInt result = 0;
    try {
        // In a wrapped ring the slot to be written next holds the oldest entry. With FTraceMax 5
        // and FTraceIndex 2 the order is 2, 3, 4, 0, 1; not wrapped, the same index means entries
        // 0 and 1.
        const Cardinal first = FTraceWrapped ? FTraceIndex : 0;
        const Cardinal count = FTraceWrapped ? FTraceMax : FTraceIndex;
        char kind = 0;
        TItemWriter items(file, 0, 0);
        for (Cardinal i = 0; i < count; ++i) {
            const Cardinal at = (first + i) % FTraceMax;
            const char entryKind = FTrace[at * 2];
            // Each run of entries of one kind gets its own heading. The first entry is tested
            // apart, because its kind could equal the start value 0.
            if (i == 0 || entryKind != kind) {
                if (i != 0) {
                    file.Write("\r\n");
                    file.WriteLn();
                }
                if (entryKind == 'R') file.WriteLn("Receive: ");
                else if (entryKind == 'T') file.WriteLn("Transmit: ");
                else file.WriteLn(String("Special-") + entryKind + ": ");
                kind = entryKind;
                items.Restart();
            }
            items.Put(ByteItem(static_cast<Byte>(FTrace[at * 2 + 1]), InHex, AllHex));
        }
        file.WriteLn();
    } catch (const EInOutError& e) {
        result = -e.ErrorCode;
    }
    const LongInt closed = CloseDump(file);
    release();
    return result != 0 ? result : closed;
}

// ---- Dispatch log -------------------------------------------------------------------------

void TSioBaseDispatcher::InitDispatchLogging(Cardinal Size) {
    TSioLockGuard state(FStateLock);
    // A second call keeps the buffer and its first size, ignores Size and only empties the log.
    if (FDLBuffer == nullptr) {
        FDLBuffer = std::make_unique<Byte[]>(Size > 0 ? Size : 1);
        FDLSize = Size;
    }
    FDLWrite = FDLRead = 0;
    FDLFree = FDLSize;
    FLogging = true;
}

Cardinal TSioBaseDispatcher::GetDispatchTime() { return SioTimeGetTime() - FTimeBase; }

void TSioBaseDispatcher::SetDeviceName(const String& Name) {
    TSioLockGuard state(FStateLock);
    FDeviceName = Name;
}

// Pops into scratch space, so that FDLRead and FDLFree move past the head and its data together
// and the next read begins on a record head.
void TSioBaseDispatcher::DropOldestDLEntry() {
    Byte record[kRecordSize];
    std::vector<char> data;
    PopLastDLEntry(record, data);
}

// Nothing here checks for room: the caller must have freed at least Length bytes, or unread
// records would be overwritten. With FDLSize 100 and FDLWrite 90, a 16-byte record puts 10 bytes
// at the end and 6 at the start, and FDLWrite becomes 6.
void TSioBaseDispatcher::PushDLEntry(const void* Data, Cardinal Length) {
    const Byte* bytes = static_cast<const Byte*>(Data);
    const Cardinal first = std::min(Length, FDLSize - FDLWrite);
    std::memcpy(FDLBuffer.get() + FDLWrite, bytes, first);
    std::memcpy(FDLBuffer.get(), bytes + first, Length - first);
    FDLWrite = (FDLWrite + Length) % FDLSize;
    FDLFree -= Length;
}

// Takes out the oldest entry and returns false, or returns true when the log is empty. Emptiness
// is read from FDLFree, because FDLRead equals FDLWrite in a completely full ring as well.
bool TSioBaseDispatcher::PopLastDLEntry(Byte (&Record)[16], std::vector<char>& Data) {
    if (FDLBuffer == nullptr || FDLFree == FDLSize) return true;
    auto take = [this](void* Into, Cardinal Length) {
        // An entry without data ends here, before the possibly null pointer of an empty vector
        // reaches memcpy.
        if (Length == 0) return;
        Byte* out = static_cast<Byte*>(Into);
        const Cardinal first = std::min(Length, FDLSize - FDLRead);
        std::memcpy(out, FDLBuffer.get() + FDLRead, first);
        std::memcpy(out + first, FDLBuffer.get(), Length - first);
        FDLRead = (FDLRead + Length) % FDLSize;
        FDLFree += Length;
    };
    take(Record, kRecordSize);
    Data.resize(ReadCardinal(Record + 12));
    take(Data.data(), static_cast<Cardinal>(Data.size()));
    return false;
}

// Other methods call this while they hold FStateLock, so the lock must let the same thread enter
// again.
void TSioBaseDispatcher::AddDispatchEntry(Byte DT, Byte DST, Cardinal DData, const void* Buffer, Cardinal BufferLen) {
    TSioLockGuard state(FStateLock);
    if (!FLogging || FDLBuffer == nullptr) return;
    if (Buffer == nullptr) BufferLen = 0;
    // A record goes in with all its data or not at all, and only into a log that can
    // hold it; the oldest entries make room for it.
    const Int64 needed = Int64{kRecordSize} + BufferLen;
    // The sum is 64 bits wide, so a huge BufferLen can't wrap round and pass as small. A log of
    // 100 bytes takes at most 83 data bytes, as 16 + 83 is below 100. A log of size 0 takes
    // nothing, which also keeps PushDLEntry from dividing by zero.
    if (needed >= static_cast<Int64>(FDLSize)) return;
    while (FDLFree < needed) DropOldestDLEntry();
    Byte record[kRecordSize] = {DT, DST, 0, 0};
    WriteCardinal(record + 4, GetDispatchTime());
    WriteCardinal(record + 8, DData);
    WriteCardinal(record + 12, BufferLen);
    PushDLEntry(record, kRecordSize);
    if (BufferLen > 0) PushDLEntry(Buffer, BufferLen);
}

void TSioBaseDispatcher::AddStringToLog(const String& S) {
    AddDispatchEntry(dtUser, dstNone, 0, S.data(), static_cast<Cardinal>(S.size()));
}

void TSioBaseDispatcher::StartDispatchLogging() {
    TSioLockGuard state(FStateLock);
    if (FDLBuffer != nullptr) FLogging = true;
}

void TSioBaseDispatcher::StopDispatchLogging() {
    TSioLockGuard state(FStateLock);
    FLogging = false;
}

void TSioBaseDispatcher::ClearDispatchLogging() {
    TSioLockGuard state(FStateLock);
    FDLWrite = FDLRead = 0;
    FDLFree = FDLSize;
}

void TSioBaseDispatcher::AbortDispatchLogging() {
    TSioLockGuard state(FStateLock);
    FLogging = false;
    FDLBuffer.reset();
    FDLSize = FDLWrite = FDLRead = FDLFree = 0;
}

bool TSioBaseDispatcher::Logging() {
    TSioLockGuard state(FStateLock);
    return FLogging;
}

// Writing the log pops its entries one by one, so it is empty afterwards, and the buffer is then
// freed. An empty log is freed as well, without touching the file.
LongInt TSioBaseDispatcher::DumpDispatchLogPrim(const String& FName, bool AppendFile, bool InHex, bool AllHex) {
    TSioLockGuard state(FStateLock);
    if (FDLBuffer == nullptr || FDLFree == FDLSize) {
        AbortDispatchLogging();
        return ecOK;
    }
    FLogging = false;
    TextFile file;
    // The entries stay in memory when the file can't be opened, with logging stopped, so the dump
    // can be tried again under another name.
    if (const LongInt opened = OpenDump(file, FName, AppendFile); opened != 0) return opened;
    LongInt result = 0;
    try {
        file.WriteLn(String("SIO ") + SioVersion);
        file.WriteLn(String("Compiler : ") + kCompiler);
        file.WriteLn("Operating System : " + OperatingSystemText());
        file.WriteLn("Device: " + FDeviceName);
        file.WriteLn("Date/time: " + DateTimeText(Now()));
        file.WriteLn(SioLoadStr(kLogHeading));
        file.WriteLn(SioLoadStr(kLogRule));
        Byte record[kRecordSize];
        std::vector<char> data;
        while (!PopLastDLEntry(record, data)) {
            const Byte type = record[0], subtype = record[1];
            const Cardinal value = ReadCardinal(record + 8);
            // Padding to seven digits guarantees three behind the point: 1500 becomes "0001500"
            // and then "0001.500".
            String time = Format("%.7d", ReadCardinal(record + 4));
            time.insert(time.size() - 3, ".");
            file.Write(Format("%8s  %-8s  %-12s  %.8x  ", time, SioLoadStr(kTypeNames + type),
                              SioLoadStr(kSubtypeNames + subtype), value));
            if (!data.empty()) {
                // The data of these two records is a single byte, the status type stored by
                // AddStatusTrigger or FindTriggerFromHandle, so it is shown as a name and not as a
                // character.
                if (subtype == dstStatusTrigger && (type == dtTriggerAlloc || type == dtTriggerDispose)) {
                    static const char* const kStatusTypes[] = {"(Not active)",         "(Modem status)",
                                                               "(Line status)",        "(Output buffer free)",
                                                               "(Output buffer used)", "(Output sent)"};
                    const Byte statusType = static_cast<Byte>(data[0]);
                    if (statusType < 6) file.Write(kStatusTypes[statusType]);
                } else {
                    TItemWriter items(file, kLogColumns + 1, kLogColumns);
                    for (char c : data) {
                        const Byte b = static_cast<Byte>(c);
                        // Text from AddStringToLog stays readable under AllHex, while the data of
                        // other records is bracketed.
                        items.Put(AllHex && type == dtUser ? String(1, c) : ByteItem(b, InHex, AllHex));
                    }
                }
            }
            if (subtype == dstModemStatus) {
                String names;
                // Each set bit picks one message: 0x30 has bits 4 and 5 set and loads 15605 and
                // 15606.
                for (int bit = 0; bit < 8; ++bit)
                    if (value & (1u << bit)) names += SioLoadStr(kModemNames + bit);
                file.Write(" (" + Trim(names) + ")");
            }
            // A value of 3 loads message 15703. Larger values than 42 get no name, and the number
            // in the value column has to do.
            if (type == dtTelnet && data.empty() && value <= 42)
                file.Write(" [" + Trim(SioLoadStr(kTelnetNames + static_cast<LongInt>(value))) + "]");
            file.WriteLn();
        }
    } catch (const EInOutError& e) {
        result = -e.ErrorCode;
    }
    const LongInt closed = CloseDump(file);
    AbortDispatchLogging();
    return result != 0 ? result : closed;
}
