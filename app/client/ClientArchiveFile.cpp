// The client's archive files: a 71,944-byte header (magic, format, counts, the settings
// block, two CRC-32s) and the records behind it, little-endian, field by field.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "app/WaitMsg.h"
#include "app/client/ClientArchiveFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WorkBeside.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Windows.h"

const char* const ClientArchiveExt = ".zuv";
const char* const DeviceImageExt = ".bin";

namespace {

const char ClientArchiveMagic[5] = {'Z', 'U', 'V', '0', '3'};
// Records are moved in pieces of about this many bytes, never one call per record.
constexpr Int64 ArchiveChunkBytes = 1 << 16;
// The reader takes larger pieces, each checked while it is still in the cache.
constexpr Int64 ArchiveReadChunkBytes = 1 << 18;
// What a shown table cell and a chart point hold on the heap, with a little to spare:
// a day of 246 devices takes about 525 bytes a sample in all (its twelve cells in the
// cell store, its two points with their values, colours and shared labels).
constexpr Int64 ShownCellBytes = 40, ShownPointBytes = 24;

void PutU32(Byte* P, Cardinal V) {
    for (int i = 0; i < 4; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}

void PutU64(Byte* P, std::uint64_t V) {
    for (int i = 0; i < 8; ++i) P[i] = static_cast<Byte>(V >> (8 * i));
}

std::uint64_t GetU64(const Byte* P) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | P[i];
    return v;
}

// One record into its bytes: the timestamp, then each sample. A record holding fewer
// samples than the archive's devices is padded with zeroed ones.
void PackArchiveRecord(const TClientArchiveRecord& Record, Integer Devices, Byte* P) {
    PutU64(P, std::bit_cast<std::uint64_t>(Record.Time));
    P += ClientTimestampSize;
    for (Integer d = 0; d < Devices; ++d, P += ClientSampleSize) {
        const TClientSample s = d < Integer(Record.Samples.size()) ? Record.Samples[d] : TClientSample{};
        PutU32(P, std::bit_cast<Cardinal>(s.Humidity));
        PutU32(P + 4, std::bit_cast<Cardinal>(s.Temperature));
        PutU32(P + 8, s.Status);
    }
}

// A record time the calendar can show: from 1 January 1 to 31 December 9999.
bool ClientRecordTimeUsable(TDateTime Time) { return Time >= -693593.0 && Time < 2958466.0; }

// A record's samples are read straight into place: in memory a sample is laid out as in
// the file, apart from the byte order of its numbers.
static_assert(sizeof(TClientSample) == ClientSampleSize && alignof(TClientSample) <= 4 &&
              std::is_trivially_copyable_v<TClientSample> && offsetof(TClientSample, Temperature) == 4 &&
              offsetof(TClientSample, Status) == 8);

// Puts the numbers of samples read as stored into this machine's byte order.
void SamplesToNativeOrder(TClientSampleRow Samples) {
    if constexpr (std::endian::native != std::endian::little) {
        for (TClientSample& s : Samples) {
            const Byte* p = reinterpret_cast<const Byte*>(&s);
            const Cardinal humidity = ArchiveU32(p), temperature = ArchiveU32(p + 4), status = ArchiveU32(p + 8);
            s.Humidity = std::bit_cast<Single>(humidity);
            s.Temperature = std::bit_cast<Single>(temperature);
            s.Status = status;
        }
    }
}

// Hands the block the records were read into to the archive, their samples put into
// this machine's byte order.
void FinishReadSamples(TClientArchive& Archive, TBulkBlock Stored) {
    for (const TClientArchiveRecord& record : Archive.Records) SamplesToNativeOrder(record.Samples);
    Archive.Samples.Adopt(std::move(Stored));
}

// Reads until Count bytes came, the stream ends or a read fails; the bytes that came.
Int64 ReadUpTo(TStream& Stream, Byte* Buffer, Int64 Count) {
    Int64 got = 0;
    try {
        while (got < Count) {
            const int n = Stream.Read(Buffer + got, static_cast<int>(std::min<Int64>(Count - got, 1 << 30)));
            if (n <= 0) break;
            got += n;
        }
    } catch (const EStreamError&) {
    }
    return got;
}

String Quoted(const String& Name) { return "'" + Name + "'"; }

// Whether the system's reason Errno for a file that could not be opened or made is a name
// that leads to no file: no such file or folder, or a folder of that name.
bool NamesNoFile(int Errno) { return Errno == ENOENT || Errno == ENOTDIR || Errno == EISDIR; }

void RefuseFormat(const String& Name) {
    ShowArchiveMessage("Неверный формат файла " + Quoted(Name), "Ошибка", MB_OK | MB_ICONERROR);
}

// What the header promises must fit the block it carries and the bytes behind it:
// a sane poll period and file length, as many devices as the block polls, and no more
// records than the file holds. However many records that is, the file is read: a saved
// instrument image or download holds far more than a rotated file, and the memory guard
// decides whether it can be shown. Only a count beyond what an archive counts is none.
bool ClientArchiveHeaderUsable(const TZUVClientSettings& Block, Cardinal Devices, Cardinal Records, Int64 Length) {
    if (Block.PollPeriod < 1 || Block.DaysPerFile < 1 || Block.DaysPerFile > ClientMaxDaysPerFile) return false;
    const auto polled = std::count_if(Block.Devices.begin(), Block.Devices.end(),
                                      [](const TZUVDeviceSettings& d) { return d.Polled != 0; });
    if (Devices < 1 || Devices > Cardinal(ClientDeviceCount) || Devices != Cardinal(polled)) return false;
    const Int64 room = (Length - ClientArchiveHeaderSize) / ClientArchiveRecordSize(Integer(Devices));
    return Records >= 1 && Int64(Records) < Int64(std::numeric_limits<Integer>::max()) && Int64(Records) <= room;
}

}  // namespace

int ShowArchiveMessage(const String& Text, const String& Caption, UINT Flags) {
    // The wait box of a reading stays on top: it would cover the message.
    if (WaitMsg_Form != nullptr) WaitMsg_Form->Hide();
    return ::MessageBox(GetActiveWindow(), Text.c_str(), Caption.c_str(), Flags);
}

// The question keeps the Latin "c" in "сущеcтвует" that it has always shown.
String ReplaceFileQuestion(const String& Name) { return "Файл '" + Name + "' уже суще" "c" "твует. Заменить?"; }

void FreeClientArchive(std::unique_ptr<TClientArchive>& Archive) { Archive.reset(); }

int RemoveStaleClientTemporaries(const String& Folder) {
    // Archives, and the exports' pictures, text tables and workbooks.
    return RemoveStaleFileReplacementsIn(Folder, {ClientArchiveExt, ".BMP", ".TXT", ".XLSX", ".XLS"});
}

String ArchiveFileStem(TDateTime Time) {
    // A timestamp from a damaged file may be anything; it names the file as day 0.
    if (!ClientRecordTimeUsable(Time)) Time = 0;
    Word year, month, day, hour, minute, second, msec;
    DecodeDate(Time, year, month, day);
    DecodeTime(Time, hour, minute, second, msec);
    return IntToStr(day) + "_" + IntToStr(month) + "_" + IntToStr(year) + "___" + IntToStr(hour) + "_" +
           IntToStr(minute);
}

namespace {

// The devices and the records a file of the archive holds.
Integer WrittenDevices(const TClientArchive& Archive) { return std::max<Integer>(Archive.DeviceCount, 0); }
Integer WrittenRecords(const TClientArchive& Archive) {
    return std::clamp<Integer>(Archive.RecordCount, 0, Integer(Archive.Records.size()));
}

// Writes the archive with Block into Stream from its start; a failed write raises. Written,
// when given, counts the bytes written so far.
void PutClientArchive(const TClientArchive& Archive, const TZUVClientSettings& Block, TStream& Stream,
                      std::atomic<Int64>* Written = nullptr) {
    const Integer devices = WrittenDevices(Archive);
    const Integer records = WrittenRecords(Archive);
    std::vector<Byte> header(ClientArchiveHeaderSize, 0);
    std::memcpy(header.data(), ClientArchiveMagic, sizeof ClientArchiveMagic);
    header[5] = ClientArchiveFormat;
    PutU32(&header[8], Cardinal(devices));
    PutU32(&header[12], Cardinal(records));
    WriteClientSettings(Block, &header[ClientArchiveBlockOffset]);
    DWORD headerCrc = 0;
    ArchiveCrc32Update(header.data(), ClientArchiveHeaderCrcOffset, headerCrc);
    PutU32(&header[ClientArchiveHeaderCrcOffset], headerCrc);

    Stream.SetPosition(ClientArchiveHeaderSize);
    const Int64 size = ClientArchiveRecordSize(devices);
    const Integer perChunk = Integer(std::max<Int64>(1, ArchiveChunkBytes / size));
    std::vector<Byte> chunk(static_cast<std::size_t>(size * perChunk));
    DWORD dataCrc = 0;
    for (Integer first = 0; first < records; first += perChunk) {
        const Integer n = std::min(perChunk, records - first);
        for (Integer r = 0; r < n; ++r) PackArchiveRecord(Archive.Records[first + r], devices, &chunk[r * size]);
        ArchiveCrc32Update(chunk.data(), std::size_t(n * size), dataCrc);
        Stream.WriteBuffer(chunk.data(), n * size);
        if (Written != nullptr) *Written += n * size;
    }
    PutU32(&header[ClientArchiveDataCrcOffset], dataCrc);
    Stream.SetPosition(0);
    Stream.WriteBuffer(header.data(), ClientArchiveHeaderSize);
    if (Written != nullptr) *Written += ClientArchiveHeaderSize;
}

// The same into a file: on a long job's thread beside it, the job told meanwhile how many
// of the file's bytes are written (a slow disk may hold the writes up too); elsewhere on
// the calling thread. Nothing else touches the archive, the block or the file meanwhile:
// the job only paints.
void PutClientArchiveFile(const TClientArchive& Archive, const TZUVClientSettings& Block, TFileReplacement& File) {
    if (!LongJobListens()) return PutClientArchive(Archive, Block, File);
    const Int64 total =
        ClientArchiveHeaderSize + Int64(WrittenRecords(Archive)) * ClientArchiveRecordSize(WrittenDevices(Archive));
    std::atomic<Int64> written{0};
    RunBeside<void>([&] { PutClientArchive(Archive, Block, File, &written); },
                    [&] { TellLongJob(TLongWork::FileWritten, written, total); });
    TellLongJob(TLongWork::FileWritten, total, total);
}

}  // namespace

bool WriteClientArchive(const TClientArchive& Archive, const TZUVClientSettings& Block, TStream& Stream) {
    try {
        PutClientArchive(Archive, Block, Stream);
    } catch (const EStreamError&) {
        return false;
    }
    return true;
}

bool WriteClientArchive(const TClientArchive& Archive, const TZUVClientSettings& Block, const String& Name) {
    // The archive is written beside the old file and takes its place only when whole:
    // a full disk or a killed program leaves the old file as it was, and what a killed
    // save left beside it goes with the next save into its folder.
    RemoveStaleClientTemporaries(ExtractFilePath(Name));
    std::unique_ptr<TFileReplacement> file;
    try {
        file = std::make_unique<TFileReplacement>(Name);
    } catch (const EStreamError& e) {
        // The replacement leaves errno at the reason. A name that leads nowhere (no such
        // folder, or a folder of that name) is a wrong name, as the open says; any other
        // failure names the file and the system's reason.
        const int error = errno;
        ShowArchiveMessage(NamesNoFile(error) ? "Неверное имя файла " + Quoted(Name) : e.Message(), "Ошибка",
                           MB_OK | MB_ICONERROR);
        return false;
    }
    try {
        PutClientArchiveFile(Archive, Block, *file);
        file->Commit();
    } catch (const EStreamError& e) {
        ShowArchiveMessage(e.Message(), "Ошибка", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

std::unique_ptr<TClientArchive> ReadClientArchive(TStream& Stream, const String& Name,
                                                  std::unique_ptr<TZUVClientSettings>& Block,
                                                  const TArchiveReadProgress& Progress) {
    Block.reset();
    Int64 length = 0;
    try {
        length = Stream.Size();
        Stream.SetPosition(0);
    } catch (const EStreamError&) {
        length = 0;
    }
    if (length <= ClientArchiveRefusedLength) {
        RefuseFormat(Name);
        return nullptr;
    }
    std::vector<Byte> header(ClientArchiveHeaderSize);
    if (ReadUpTo(Stream, header.data(), ClientArchiveHeaderSize) != ClientArchiveHeaderSize) {
        RefuseFormat(Name);
        return nullptr;
    }
    DWORD headerCrc = 0;
    ArchiveCrc32Update(header.data(), ClientArchiveHeaderCrcOffset, headerCrc);
    if (headerCrc != ArchiveU32(&header[ClientArchiveHeaderCrcOffset])) {
        RefuseFormat(Name);
        return nullptr;
    }
    auto block = std::make_unique<TZUVClientSettings>();
    ReadClientSettings(&header[ClientArchiveBlockOffset], *block);
    const Cardinal devices = ArchiveU32(&header[8]);
    const Cardinal records = ArchiveU32(&header[12]);
    if (!ClientArchiveHeaderUsable(*block, devices, records, length)) {
        RefuseFormat(Name);
        return nullptr;
    }
    if (!ClientArchiveFitsMemory(records, devices)) {
        ShowArchiveTooLarge(Name);
        return nullptr;
    }

    auto archive = std::make_unique<TClientArchive>();
    archive->RecordCount = Integer(records);
    archive->DeviceCount = Integer(devices);
    archive->Records.reserve(records);
    const Int64 size = ClientArchiveRecordSize(Integer(devices));
    // The records' bytes go straight into the block that keeps the samples: a record's
    // samples are the bytes behind its timestamp.
    TBulkBlock stored(static_cast<std::size_t>(size * records));
    const Integer perChunk = Integer(std::max<Int64>(1, ArchiveReadChunkBytes / size));
    DWORD dataCrc = 0;
    for (Integer first = 0; first < Integer(records); first += perChunk) {
        const Integer n = std::min(perChunk, Integer(records) - first);
        Byte* chunk = stored.Data() + first * size;
        const Int64 got = ReadUpTo(Stream, chunk, n * size);
        const Integer complete = Integer(got / size);
        for (Integer r = 0; r < complete; ++r) {
            Byte* bytes = chunk + r * size;
            TClientArchiveRecord& record = archive->Records.emplace_back();
            record.Time = std::bit_cast<TDateTime>(GetU64(bytes));
            // A time no calendar shows (or no number at all) is no measurement of an instrument.
            if (!ClientRecordTimeUsable(record.Time)) {
                ShowArchiveMessage("Неверное время измерения " + IntToStr(first + r + 1) + " в файле " + Quoted(Name),
                                   "Ошибка", MB_OK | MB_ICONERROR);
                return nullptr;
            }
            record.Samples = {reinterpret_cast<TClientSample*>(bytes + ClientTimestampSize), std::size_t(devices)};
        }
        if (complete < n) {
            // Only whole records count: the archive ends with the last one that came whole.
            archive->RecordCount = first + complete;
            ShowArchiveMessage("Неверная длина файла " + Quoted(Name), "Ошибка", MB_OK | MB_ICONWARNING);
            if (archive->RecordCount == 0) return nullptr;
            FinishReadSamples(*archive, std::move(stored));
            Block = std::move(block);
            return archive;
        }
        ArchiveCrc32Update(chunk, std::size_t(n * size), dataCrc);
        if (Progress) Progress(first + n, records);
    }
    FinishReadSamples(*archive, std::move(stored));
    if (dataCrc != ArchiveU32(&header[ClientArchiveDataCrcOffset]))
        ShowArchiveMessage("Данные файла " + Quoted(Name) + " частично или полностью повреждены!", "Предупреждение",
                           MB_OK | MB_ICONWARNING);
    Block = std::move(block);
    return archive;
}

std::unique_ptr<TFileStream> OpenArchiveFileForReading(const String& Name) {
    try {
        // A pipe or a device would hold the window in the open or the read for ever.
        return std::make_unique<TFileStream>(Name, fmOpenRead | fmShareDenyWrite | fmRegularOnly);
    } catch (const EStreamError&) {
        // The stream leaves errno at the reason.
        const int error = errno;
        if (NamesNoFile(error))
            ShowArchiveMessage("Неверное имя файла " + Quoted(Name), "Ошибка", MB_OK | MB_ICONERROR);
        else if (error == EINVAL)
            ShowArchiveMessage("Файл " + Quoted(Name) + " не является обычным файлом", "Ошибка", MB_OK | MB_ICONERROR);
        else
            ShowArchiveMessage("Не удается открыть файл " + Quoted(Name) + ": " + FileOpenErrorText(error), "Ошибка",
                               MB_OK | MB_ICONERROR);
        return nullptr;
    }
}

Int64 ClientArchiveShownBytes(Int64 Records, Int64 Devices) {
    // Per record: its time cell, the record and its heap block; per sample: the sample,
    // its twelve table cells and its humidity and temperature points.
    constexpr Int64 RecordBytes = 128, SampleBytes = ClientSampleSize + 12 * ShownCellBytes + 2 * ShownPointBytes;
    return Records * (RecordBytes + Devices * SampleBytes);
}

bool ClientArchiveFitsMemory(Int64 Records, Int64 Devices) {
    MEMORYSTATUSEX memory;
    if (!GlobalMemoryStatusEx(&memory)) return true;
    const std::uint64_t room = std::min(memory.ullAvailPageFile, memory.ullAvailVirtual);
    return std::uint64_t(ClientArchiveShownBytes(Records, Devices)) <= room;
}

void ShowArchiveTooLarge(const String& Name) {
    ShowArchiveMessage("Недостаточно памяти для загрузки файла " + Quoted(Name), "Ошибка", MB_OK | MB_ICONERROR);
}

std::unique_ptr<TClientArchive> ReadClientArchive(const String& Name, std::unique_ptr<TZUVClientSettings>& Block,
                                                  const TArchiveReadProgress& Progress) {
    Block.reset();
    const std::unique_ptr<TFileStream> file = OpenArchiveFileForReading(Name);
    if (!file) return nullptr;
    try {
        return ReadClientArchive(*file, Name, Block, Progress);
    } catch (const std::bad_alloc&) {
        Block.reset();
        ShowArchiveTooLarge(Name);
        return nullptr;
    }
}
