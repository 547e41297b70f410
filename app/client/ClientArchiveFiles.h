#pragma once
// The client's archive files (".zuv": the settings block and every record, guarded by
// two CRC-32s) and the instrument archive images (".bin": an instrument's ring of
// 128-byte blocks as its memory holds it). Both readers work on a stream, so that a
// file and a block of memory are read alike; the file-name forms open the file and
// report what fails in a message box.
#include <cstddef>
#include <functional>
#include <memory>

#include "app/client/Zuvclient_work.h"
#include "platform/rtl/Crc32.h"
#include "platform/win/WinTypes.h"

class TFileStream;
class TStream;

constexpr Integer ClientArchiveHeaderSize = 71944;
constexpr Integer ClientArchiveBlockOffset = 1040;
constexpr Integer ClientArchiveHeaderCrcOffset = 71936;
constexpr Integer ClientArchiveDataCrcOffset = 71940;
constexpr Byte ClientArchiveFormat = 2;
constexpr Integer ClientSampleSize = 12;
constexpr Integer ClientTimestampSize = 8;
// The shortest file the reader takes at all: anything up to this length is refused.
constexpr Integer ClientArchiveRefusedLength = 71955;

constexpr Integer ArchiveBlockSize = 128;
constexpr Integer ArchiveBlockEntries = 13;
constexpr Integer ArchiveEntrySize = 9;

extern const char* const ClientArchiveExt;  // ".zuv"
extern const char* const DeviceImageExt;    // ".bin"

// The plain CRC-32 of the archive files (register from 0, no final XOR), fed piece by
// piece into one running value.
inline void ArchiveCrc32Update(const void* Data, std::size_t Length, DWORD& Crc) {
    Crc = Crc32Update(Crc, Data, Length);
}

// The 32-bit number at P, stored low byte first as every number of the archive files
// and the instrument's archive blocks is.
inline Cardinal ArchiveU32(const Byte* P) {
    return Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 | Cardinal(P[3]) << 24;
}

// Bytes of one record of an archive of Devices samples.
inline Int64 ClientArchiveRecordSize(Integer Devices) {
    return ClientTimestampSize + Int64(ClientSampleSize) * Devices;
}

// "day_month_year___hour_minute" of a date-time, numbers without leading zeros.
String ArchiveFileStem(TDateTime Time);

// Frees the archive and sets the reference to none.
void FreeClientArchive(std::unique_ptr<TClientArchive>& Archive);

// ---- client archive files ----
// Writes the archive with Block into Stream from its start; false when a write failed.
bool WriteClientArchive(const TClientArchive& Archive, const TZUVClientSettings& Block, TStream& Stream);
// The same into the file Name, which the new archive replaces only once it is written
// whole (an old file survives any failure); a file that cannot be written says so, with
// the reason, in a message box. On a long job's thread (a wait box up) the file is written
// and flushed to the disk beside it, the job told how far each has come.
bool WriteClientArchive(const TClientArchive& Archive, const TZUVClientSettings& Block, const String& Name);

// Reads an archive from Stream; Name is the name the messages give. Every archive the
// writer makes reads back, however many measurements it holds, while the memory can
// show it. None, with a message shown, when the stream holds no archive this program
// can use (a header its length or its block belies, a record time outside the
// calendar, more than the memory takes); a damaged record part or a read that fails
// part-way still gives the archive, with a warning.
// Progress, when given, is told the records read of all after each piece of the file.
using TArchiveReadProgress = std::function<void(Int64 Done, Int64 Total)>;
std::unique_ptr<TClientArchive> ReadClientArchive(TStream& Stream, const String& Name,
                                                  std::unique_ptr<TZUVClientSettings>& Block,
                                                  const TArchiveReadProgress& Progress = nullptr);
std::unique_ptr<TClientArchive> ReadClientArchive(const String& Name, std::unique_ptr<TZUVClientSettings>& Block,
                                                  const TArchiveReadProgress& Progress = nullptr);

// ---- instrument archive images ----
// What the image reader takes of the configurator's connection: an image names no
// device, so it is shown as the one the main window talks to.
struct TImageConnection {
    bool TCP = false;          // the main window's connection mode is TCP
    bool MBTCPIP_RTU = false;  // its TCP framing
    Integer SlaveAddress = 247;
    String IPText;
    String PortText;
};
// The main window's connection as the image reader takes it.
TImageConnection MainWindowImageConnection();

std::unique_ptr<TClientArchive> ReadDeviceArchiveImage(TStream& Stream, const String& Name,
                                                       const TImageConnection& Connection,
                                                       std::unique_ptr<TZUVClientSettings>& Block);
std::unique_ptr<TClientArchive> ReadDeviceArchiveImage(const String& Name, std::unique_ptr<TZUVClientSettings>& Block);

// Opens the archive file or image Name for reading; none, with a message shown, when it
// cannot be opened or is no plain file (a pipe, a device, a folder).
std::unique_ptr<TFileStream> OpenArchiveFileForReading(const String& Name);
// The message for an archive or image the memory cannot hold.
void ShowArchiveTooLarge(const String& Name);
// Bytes the program holds for an archive of Records records of Devices samples once it
// is shown: the records, the table's cells and the charts' points.
Int64 ClientArchiveShownBytes(Int64 Records, Int64 Devices);
// Whether the memory free now (with swap, and within the process's address space) takes
// that; a file that does not fit is refused before anything is read into memory.
bool ClientArchiveFitsMemory(Int64 Records, Int64 Devices);

// Instrument images are rings of at most this many blocks (the ring's size is a 16-bit
// number); a longer file is no image.
constexpr Int64 DeviceImageMaxBlocks = 65535;

// Removes from Folder the temporaries that archive saves and exports left there when
// their program was killed: only those of the client's own kinds of file, and only of
// programs no longer running. The number removed.
int RemoveStaleClientTemporaries(const String& Folder);

// The question before a file Name is replaced, asked by the archive save and the exports.
String ReplaceFileQuestion(const String& Name);

// Shows one of the archive messages: over the application's main window when there is
// one, else as a box of its own.
int ShowArchiveMessage(const String& Text, const String& Caption, UINT Flags);
