// The instrument's archive blocks taken apart, for the image reader and the download.
#include "app/client/ArchiveBlocks.h"

#include <algorithm>
#include <bit>

#include "app/ConnectionMode.h"
#include "app/ModbusCrc.h"
#include "app/Work.h"

namespace {

constexpr Byte ArchiveHumidityRecordFlag = 0x80;  // clear: a КВР record, the byte is its sensor type
constexpr Integer ArchiveDefaultPollPeriod = 5;
// With 13 entries of 9 bytes the sum is 9 + 117 = 126, and the CRC's two bytes make 128; the fixed
// offsets below rely on it.
static_assert(ArchiveBlockDataSize + 2 == ArchiveBlockSize &&
                  9 + ArchiveBlockEntries * ArchiveEntrySize == ArchiveBlockDataSize,
              "a block is its head, its entries and its CRC");

}  // namespace

// K runs from 0 to 12 and Which is 0 or 1, neither checked here. The value 1 of entry 2 starts at
// byte 9 + 18 + 1 + 4 = 32, and its four bytes are taken as the bits of a Single.
Single TArchiveBlock::EntryValue(Integer K, Integer Which) const {
    return std::bit_cast<Single>(ArchiveU32(Data + 9 + K * ArchiveEntrySize + 1 + 4 * Which));
}

TDateTime TArchiveBlock::EntryTime(Integer K) const {
    const Int64 seconds = Int64(Start) + Int64(Interval) * K;
    // Day 25569 is 1 January 1970 in TDateTime, so 86400 seconds give 25570.0, the day after.
    return static_cast<TDateTime>(static_cast<long double>(seconds) * (1.0L / 86400.0L) + 25569.0L);
}

// CrcRight stays false here, so Used() is false for such a block even when it holds entries.
TArchiveBlock TakeArchiveBlock(const Byte* Data) {
    TArchiveBlock b;
    b.Data = Data;
    b.Start = static_cast<Integer>(ArchiveU32(Data));
    // Low byte first: 0x2C, 0x01 is 300 seconds.
    b.Interval = static_cast<Word>(Data[4] | Data[5] << 8);
    b.Flags = Data[8];
    return b;
}

TArchiveBlock TakeWholeArchiveBlock(const Byte* Data) {
    TArchiveBlock b = TakeArchiveBlock(Data);
    b.CrcRight = ModbusCRC16(Data, ArchiveBlockDataSize) ==
                 static_cast<Word>(Data[ArchiveBlockDataSize] | Data[ArchiveBlockDataSize + 1] << 8);
    return b;
}

Integer ArchiveSlaveAddress(Integer Address) {
    return std::clamp<Integer>(Address, FirstClientAddress, FirstClientAddress + ClientDeviceCount - 1);
}

void BuildArchiveSettings(const TArchiveBlock& First, const TImageConnection& Connection,
                          TZUVClientSettings& Settings) {
    Settings = TZUVClientSettings{};
    Settings.ConnMode = Connection.TCP ? ModbusTCPMode : SerialMode;
    // The first block alone settles the mode; TakeArchiveEntries fits later blocks to it.
    Settings.ClientMode = (First.Flags & ArchiveHumidityRecordFlag) ? HumidityFamily : KvrFamily;
    Settings.MBTCPIP_RTU = Connection.MBTCPIP_RTU ? 1 : 0;
    // A zero period would make the archive reader refuse a file saved with these settings.
    Settings.PollPeriod = First.Interval == 0 ? ArchiveDefaultPollPeriod : First.Interval;
    Settings.DaysPerFile = 1;
    TZUVDeviceSettings& device = Settings.Device(Connection.SlaveAddress);
    device.Polled = 1;
    device.Shown = 1;
    device.Colour = 255;
    ParseIPv4Text(Connection.IPText, device.IPAddress.data());
    device.Port = PortTextToNumber(Connection.PortText);
}

void TakeArchiveEntries(const TArchiveBlock& B, TZUVClientSettings& Settings, Integer SlaveAddress,
                        TClientSample& Previous, const TArchiveEntryTake& Take) {
    TZUVDeviceSettings& device = Settings.Device(SlaveAddress);
    const bool humidity = (B.Flags & ArchiveHumidityRecordFlag) != 0;
    for (Integer k = 0; k < ArchiveBlockEntries; ++k) {
        // Starting from the last sample keeps whatever the branch below leaves unset, such as the
        // humidity in КВР mode.
        TClientSample sample = Previous;
        if (Settings.ClientMode == HumidityFamily && humidity) {
            sample.Humidity = B.EntryValue(k, 0);
            sample.Temperature = B.EntryValue(k, 1);
            sample.Status = B.EntryFlags(k) & 5;
        } else if (Settings.ClientMode == HumidityFamily) {
            // A КВР block amid humidity ones: the last values stand, marked as a sensor error.
            sample.Status |= 4;
        } else {
            sample.Temperature = B.EntryValue(k, 0);
            // Bit 0x40 becomes 4, the sensor error mark used above.
            sample.Status = (B.EntryFlags(k) & 0x40) >> 4;
            // Even entries carry the low range and odd ones the high, so the last entry of each
            // kind stands.
            device.SensorType = B.Flags;
            (k % 2 == 0 ? device.RangeLow : device.RangeHigh) = B.EntryValue(k, 1);
        }
        Previous = sample;
        Take(sample, B.EntryTime(k));
    }
}

// Records must already end with a pending record that has room for one sample.
void AppendArchiveEntry(TClientArchive& Archive, const TClientSample& Sample, TDateTime Time) {
    TClientArchiveRecord& pending = Archive.Records.back();
    pending.Time = Time;
    pending.Samples[0] = Sample;
    AppendArchiveRecord(Archive);
    // The count leaves out the new pending record, which keeps it out of a saved file.
    ++Archive.RecordCount;
}
