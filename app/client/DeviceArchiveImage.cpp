// Instrument archive images: the instrument's ring of 128-byte blocks as its memory
// holds it, read back into a one-device archive in time order.
#include <new>
#include <vector>

#include "app/Main.h"
#include "app/client/ArchiveBlocks.h"
#include "app/client/ClientArchiveFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/MessageBoxes.h"

namespace {

// The one answer for an image longer than a ring, one with no whole block or a failed read, and
// one whose blocks are all unused.
void NoDataToLoad() { ShowArchiveMessage("Нет данных для загрузки!", "Ошибка", MB_OK | MB_ICONWARNING); }

}  // namespace

TImageConnection MainWindowImageConnection() {
    TImageConnection c;
    // Without a main window the structure's defaults stand: no TCP, address 247, empty texts.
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
    // Emptied first, so that every refusal below leaves the caller without a block; it is filled
    // only together with a returned archive.
    Block.reset();
    TImageConnection connection = Given;
    // The record of an address outside the client's list does not exist.
    connection.SlaveAddress = ArchiveSlaveAddress(connection.SlaveAddress);

    std::vector<Byte> data;
    try {
        // The longest length taken is 65535 * 128 + 127 = 8388607 bytes: a full ring and an
        // incomplete block behind it.
        const Int64 length = Stream.Size();
        Stream.SetPosition(0);
        // No instrument's ring is longer: a bigger file is not read at all.
        if (length > DeviceImageMaxBlocks * ArchiveBlockSize + ArchiveBlockSize - 1) {
            NoDataToLoad();
            return nullptr;
        }
        if (length % ArchiveBlockSize != 0)
            ShowArchiveMessage("Файл '" + Name + "' поврежден!", "Предупреждение", MB_OK | MB_ICONWARNING);
        // The incomplete tail is dropped and the whole blocks are still read: 300 bytes give 2
        // blocks, 256 bytes.
        data.resize(static_cast<std::size_t>(length / ArchiveBlockSize * ArchiveBlockSize));
        Stream.ReadBuffer(data.data(), Int64(data.size()));
    } catch (const EStreamError&) {
        // A read that fails part-way gives up everything, since the buffer's unread rest would
        // otherwise pass for blocks; the count of 0 then ends in the message below.
        data.clear();
    }
    const Integer count = Integer(data.size() / ArchiveBlockSize);
    if (count == 0) {
        NoDataToLoad();
        return nullptr;
    }

    std::vector<TArchiveBlock> blocks;
    blocks.reserve(count);
    Integer newest = -1, oldest = -1;
    for (Integer i = 0; i < count; ++i) {
        blocks.push_back(TakeWholeArchiveBlock(&data[std::size_t(i) * ArchiveBlockSize]));
        const TArchiveBlock& b = blocks.back();
        // Only blocks with data bound the ring: an empty block's time 0 is no time.
        if (!b.Used()) continue;
        // The comparisons are strict, so of blocks with equal start times the first in the file
        // stays the bound.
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
    // Walks the ring forward from the oldest block, wrapping at the end of the file, and stops
    // after the newest: with 5 blocks, the oldest 3 and the newest 1, it takes 3, 4, 0, 1.
    for (Integer step = 0; step < count; ++step) {
        const Integer i = (oldest + step) % count;
        const TArchiveBlock& b = blocks[i];
        if (b.Used()) {
            // The oldest block is a used one, so the first step makes both the settings and the
            // archive, and the archive exists once the loop is done.
            if (!archive) {
                block = std::make_unique<TZUVClientSettings>();
                BuildArchiveSettings(b, connection, *block);
                archive = NewClientArchive(1, 1);
            }
            TakeArchiveEntries(b, *block, connection.SlaveAddress, previous,
                               [&](const TClientSample& Sample, TDateTime Time) {
                                   AppendArchiveEntry(*archive, Sample, Time);
                               });
            ++used;
        }
        if (i == newest) break;
    }
    // The record left pending behind the last entry holds nothing.
    --archive->RecordCount;
    // The count and the vector shrink together, or the count would tell of a record that is gone.
    archive->Records.pop_back();

    ShowArchiveMessage("Загружено " + IntToStr(used) + " блоков.", "Файл загружен", MB_OK | MB_ICONINFORMATION);
    Block = std::move(block);
    return archive;
}

std::unique_ptr<TClientArchive> ReadDeviceArchiveImage(const String& Name, std::unique_ptr<TZUVClientSettings>& Block) {
    // Needed here too: when the file does not open, the reader on the stream, which also empties
    // it, is not reached.
    Block.reset();
    const std::unique_ptr<TFileStream> file = OpenArchiveFileForReading(Name);
    if (!file) return nullptr;
    try {
        return ReadDeviceArchiveImage(*file, Name, MainWindowImageConnection(), Block);
    } catch (const std::bad_alloc&) {
        // Memory may run out at any point of the reading, so the block is dropped and the caller
        // gets neither a block nor an archive.
        Block.reset();
        ShowArchiveTooLarge(Name);
        return nullptr;
    }
}
