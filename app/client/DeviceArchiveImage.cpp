// Instrument archive images: the instrument's ring of 128-byte blocks as its memory
// holds it, read back into a one-device archive in time order.
#include <algorithm>
#include <bit>
#include <vector>

#include "app/Main.h"
#include "app/ModbusCrc.h"
#include "app/Work.h"
#include "app/client/ClientArchiveFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/MessageBoxes.h"

namespace {

constexpr Byte HumidityRecordFlag = 0x80;  // clear: a КВР record, the byte is its sensor type
constexpr Integer ImageDefaultPollPeriod = 5;

// One block of the ring, taken apart.
struct TImageBlock {
    const Byte* Data = nullptr;
    Integer Start = 0;  // Unix seconds; 0 marks an empty block
    Word Interval = 0;
    Byte Flags = 0;
    bool CrcRight = false;

    bool Used() const { return CrcRight && Start != 0; }
    Byte EntryFlags(Integer K) const { return Data[9 + K * ArchiveEntrySize]; }
    Single EntryValue(Integer K, Integer Which) const {
        const Byte* p = Data + 9 + K * ArchiveEntrySize + 1 + 4 * Which;
        return std::bit_cast<Single>(Cardinal(p[0]) | Cardinal(p[1]) << 8 | Cardinal(p[2]) << 16 |
                                     Cardinal(p[3]) << 24);
    }
};

TImageBlock TakeImageBlock(const Byte* P) {
    TImageBlock b;
    b.Data = P;
    b.Start = static_cast<Integer>(Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 | Cardinal(P[3]) << 24);
    b.Interval = static_cast<Word>(P[4] | P[5] << 8);
    b.Flags = P[8];
    b.CrcRight = ModbusCRC16(P, ArchiveBlockSize - 2) == static_cast<Word>(P[126] | P[127] << 8);
    return b;
}

// The day-based time of a Unix second count; entries late in a block may lie past the
// 32-bit range, so this counts in 64 bits.
TDateTime ImageEntryTime(Int64 Seconds) {
    return static_cast<TDateTime>(static_cast<long double>(Seconds) * (1.0L / 86400.0L) + 25569.0L);
}

void NoDataToLoad() { ShowArchiveMessage("Нет данных для загрузки!", "Ошибка", MB_OK | MB_ICONWARNING); }

// The settings block of an image: one device, the one the configurator talks to.
std::unique_ptr<TZUVClientSettings> ImageSettings(const TImageBlock& First, const TImageConnection& Connection) {
    auto block = std::make_unique<TZUVClientSettings>();
    block->ConnMode = Connection.TCP ? 1 : 0;
    block->ClientMode = (First.Flags & HumidityRecordFlag) ? 0 : 1;
    block->MBTCPIP_RTU = Connection.MBTCPIP_RTU ? 1 : 0;
    block->PollPeriod = First.Interval == 0 ? ImageDefaultPollPeriod : First.Interval;
    block->DaysPerFile = 1;
    TZUVDeviceSettings& device = block->Device(Connection.SlaveAddress);
    device.Polled = 1;
    device.Shown = 1;
    device.Colour = 255;
    ParseIPv4Text(Connection.IPText, device.IPAddress.data());
    device.Port = PortTextToNumber(Connection.PortText);
    return block;
}

// The 13 entries of a used block as records behind the archive's last one.
void AppendImageBlock(const TImageBlock& B, TZUVClientSettings& Block, TClientArchive& Archive, TClientSample& Previous,
                      Integer SlaveAddress) {
    TZUVDeviceSettings& device = Block.Device(SlaveAddress);
    const bool humidity = (B.Flags & HumidityRecordFlag) != 0;
    for (Integer k = 0; k < ArchiveBlockEntries; ++k) {
        TClientSample sample = Previous;
        if (Block.ClientMode == 0 && humidity) {
            sample.Humidity = B.EntryValue(k, 0);
            sample.Temperature = B.EntryValue(k, 1);
            sample.Status = B.EntryFlags(k) & 5;
        } else if (Block.ClientMode == 0) {
            // A КВР block amid humidity ones: the last values stand, marked as a sensor error.
            sample.Status |= 4;
        } else {
            sample.Temperature = B.EntryValue(k, 0);
            sample.Status = (B.EntryFlags(k) & 0x40) >> 4;
            device.SensorType = B.Flags;
            (k % 2 == 0 ? device.RangeLow : device.RangeHigh) = B.EntryValue(k, 1);
        }
        TClientArchiveRecord& pending = Archive.Records.back();
        pending.Time = ImageEntryTime(Int64(B.Start) + Int64(B.Interval) * k);
        pending.Samples[0] = sample;
        Previous = sample;
        AppendArchiveRecord(Archive);
        ++Archive.RecordCount;
    }
}

}  // namespace

TImageConnection MainWindowImageConnection() {
    TImageConnection c;
    if (Main_Form == nullptr) return c;
    c.TCP = Main_Form->ConnMode == ModbusTCPMode;
    c.MBTCPIP_RTU = Main_Form->MBTCPIP_RTU;
    c.SlaveAddress = Main_Form->NetAddr;
    c.IPText = Main_Form->DevIP;
    c.PortText = Main_Form->DevPort;
    return c;
}

std::unique_ptr<TClientArchive> ReadDeviceArchiveImage(TStream& Stream, const String& Name,
                                                       const TImageConnection& Given,
                                                       std::unique_ptr<TZUVClientSettings>& Block) {
    Block.reset();
    TImageConnection connection = Given;
    // The record of an address outside the client's list does not exist.
    connection.SlaveAddress =
        std::clamp<Integer>(connection.SlaveAddress, FirstClientAddress, FirstClientAddress + ClientDeviceCount - 1);

    std::vector<Byte> data;
    try {
        const Int64 length = Stream.Size();
        Stream.SetPosition(0);
        if (length % ArchiveBlockSize != 0)
            ShowArchiveMessage("Файл '" + Name + "' поврежден!", "Предупреждение", MB_OK | MB_ICONWARNING);
        data.resize(static_cast<std::size_t>(length / ArchiveBlockSize * ArchiveBlockSize));
        Stream.ReadBuffer(data.data(), Int64(data.size()));
    } catch (const EStreamError&) {
        data.clear();
    }
    const Integer count = Integer(data.size() / ArchiveBlockSize);
    if (count == 0) {
        NoDataToLoad();
        return nullptr;
    }

    std::vector<TImageBlock> blocks;
    blocks.reserve(count);
    Integer newest = -1, oldest = -1;
    for (Integer i = 0; i < count; ++i) {
        blocks.push_back(TakeImageBlock(&data[std::size_t(i) * ArchiveBlockSize]));
        const TImageBlock& b = blocks.back();
        // Only blocks with data bound the ring: an empty block's time 0 is no time.
        if (!b.Used()) continue;
        if (newest < 0 || b.Start > blocks[newest].Start) newest = i;
        if (oldest < 0 || b.Start < blocks[oldest].Start) oldest = i;
    }
    if (newest < 0) {
        NoDataToLoad();
        return nullptr;
    }

    std::unique_ptr<TZUVClientSettings> block;
    std::unique_ptr<TClientArchive> archive;
    TClientSample previous;
    Integer used = 0;
    for (Integer step = 0; step < count; ++step) {
        const Integer i = (oldest + step) % count;
        const TImageBlock& b = blocks[i];
        if (b.Used()) {
            if (!archive) {
                block = ImageSettings(b, connection);
                archive = NewClientArchive(1, 1);
            }
            AppendImageBlock(b, *block, *archive, previous, connection.SlaveAddress);
            ++used;
        }
        if (i == newest) break;
    }
    // The record left pending behind the last entry holds nothing.
    --archive->RecordCount;
    archive->Records.pop_back();

    ShowArchiveMessage("Загружено " + IntToStr(used) + " блоков.", "Файл загружен", MB_OK | MB_ICONINFORMATION);
    Block = std::move(block);
    return archive;
}

std::unique_ptr<TClientArchive> ReadDeviceArchiveImage(const String& Name, std::unique_ptr<TZUVClientSettings>& Block) {
    Block.reset();
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(Name, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        ShowArchiveMessage("Неверное имя файла '" + Name + "'", "Ошибка", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    return ReadDeviceArchiveImage(*file, Name, MainWindowImageConnection(), Block);
}
