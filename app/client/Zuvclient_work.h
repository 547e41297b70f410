#pragma once
// The polling client's settings block: everything that defines a poll, held once per
// Modbus address 2..247. Copies of it live in the client window, its poll settings
// dialog, the archive download and every client archive file, so its byte layout is a
// file format: it is read and written field by field, little-endian, and the reserved
// bytes are carried through every copy unchanged.
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ConnectionMode.h"
#include "platform/rtl/Classes.h"
#include "platform/sys/BulkMemory.h"

struct TNamedRow;

constexpr Integer ClientDeviceCount = 246;          // Modbus addresses 2..247
constexpr Integer FirstClientAddress = 2;
constexpr Integer ClientSettingsHeaderSize = 1032;
constexpr Integer ClientDeviceRecordSize = 284;
constexpr Integer ClientSettingsSize = ClientSettingsHeaderSize + ClientDeviceCount * ClientDeviceRecordSize;

// The longest texts the block's fields hold; a full host name has no terminator.
constexpr Integer ArcPathNameSize = 1000;
constexpr Integer DescriptionSize = 100;
constexpr Integer DomainNameSize = 32;

// One device: 284 bytes in the block, in the order of the fields below.
struct TZUVDeviceSettings {
    Byte Polled = 0;  // the device is in the poll list
    Byte Shown = 0;   // shown in the table and the charts
    std::array<char, DescriptionSize> Description{};
    std::array<Byte, 2> Reserved102{};
    std::array<Byte, 4> IPAddress{};  // a.b.c.d as a, b, c, d; all 0: reached by DomainName
    Word Port = 0;
    Word SensorType = 0;  // a КВР instrument's sensor type
    Single RangeLow = 0;
    Single RangeHigh = 0;
    std::array<Byte, 52> Reserved120{};
    Single RH_K1 = 0, RH_K2 = 0, TC_K1 = 0, TC_K2 = 0;  // true = K1 + K2 x measured
    std::array<char, DomainNameSize> DomainName{};
    std::array<Byte, 40> Reserved220{};
    Cardinal Colour = 0;  // 0x00BBGGRR
    Single RHUpper = 0, RHLower = 0, TUpper = 0, TLower = 0;
    Byte RHRelayMode = 0, TRelayMode = 0;
    std::array<Byte, 2> Reserved282{};

    bool ReachedByName() const { return IPAddress == std::array<Byte, 4>{}; }
};

// The families of instruments the client polls, as the settings block's ClientMode
// keeps them: humidity and temperature transmitters and meters (ЗУВ-03, Ярен-М), or
// КВР-01 meters with one measured value. "Режим Клиента" offers them in this order.
enum TClientFamily : Byte { HumidityFamily = 0, KvrFamily = 1 };

struct TZUVClientSettings {
    Integer PollPeriod = 0;   // seconds
    Integer DaysPerFile = 0;  // days of measurements per archive file
    std::array<char, ArcPathNameSize> ArcPathName{};
    Byte Reserved1008 = 0;
    Byte ConnMode = SerialMode;  // SerialMode, or ModbusTCPMode for TCP/IP (TConnectionMode)
    Byte ClientMode = HumidityFamily;  // TClientFamily
    Byte MBTCPIP_RTU = 0;  // 1 Modbus TCP framing, 0 RTU frames over TCP
    Byte TableFilterParSel = 0, TableFilterDevsLogic = 0, TableFilterLogic = 0, TableFilterOn = 0;
    Integer TableFilterMax = 0, TableFilterMin = 0, TableFilterUpBound = 0, TableFilterDownBound = 0;
    std::array<TZUVDeviceSettings, ClientDeviceCount> Devices{};

    // The record of a Modbus address 2..247.
    TZUVDeviceSettings& Device(Integer Address) { return Devices[Address - FirstClientAddress]; }
    const TZUVDeviceSettings& Device(Integer Address) const { return Devices[Address - FirstClientAddress]; }
};

// An archive file spans 1 to 30 days of measurements, and at most 20,000 of them.
constexpr Integer ClientMaxDaysPerFile = 30;
constexpr Integer ClientMaxRecordsPerFile = 20000;
// The measurements an archive file of Block spans: its days over its poll period.
inline Integer ClientRecordsPerFile(const TZUVClientSettings& Block) {
    return Block.DaysPerFile * 86400 / Block.PollPeriod;
}

// The block from its ClientSettingsSize bytes, and back.
void ReadClientSettings(const Byte* Data, TZUVClientSettings& Block);
void WriteClientSettings(const TZUVClientSettings& Block, Byte* Data);

// The text of a character field, up to its terminator or its end, whichever comes first.
template <std::size_t N>
String FieldText(const std::array<char, N>& Field);
// Puts Text into a field, cut to Limit bytes, the rest zeroed.
template <std::size_t N>
void SetFieldText(std::array<char, N>& Field, const String& Text, std::size_t Limit = N - 1);

// "a.b.c.d" of a record's address bytes.
String DeviceIPText(const TZUVDeviceSettings& Device);

// The defaults of a new client window, from the main window's connection settings.
void SetDefaultClientSettings(TZUVClientSettings& Block);

// The name of every address 2..247 as the client lists it: the family, the address and,
// over TCP/IP, where the device is reached; with Descriptions, the user's text follows
// in brackets (the poll settings dialog's list).
std::vector<String> BuildClientDeviceNames(const TZUVClientSettings& Block, bool Descriptions = false);

// The caption of a row of the configurator's parameter catalogue ("" when it has none).
String ClientCatalogueRowName(const TNamedRow& Row);
// The same caption without a copy: valid while the catalogue stays as it is.
std::string_view ClientCatalogueRowNameView(const TNamedRow& Row);

// Builds a client settings block from the connection window's scan list and hands it to
// the client; with nothing usable found, says so.
void ScanListToClient();

// ---- the client's in-memory archive ----
// One device's measurement: 12 bytes in files.
struct TClientSample {
    Single Humidity = 0;
    Single Temperature = 0;  // or the КВР measured value
    Cardinal Status = 0;     // bit 7: communication error
};

// One record's samples, in poll-list order: a row of its archive's sample memory, which
// keeps its place for the archive's life. Copying a row copies the reference only.
class TClientSampleRow {
public:
    TClientSampleRow() = default;
    TClientSampleRow(TClientSample* Data, std::size_t Size) : FData(Data), FSize(Size) {}

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    TClientSample* data() const { return FData; }
    TClientSample* begin() const { return FData; }
    TClientSample* end() const { return FData + FSize; }
    TClientSample& operator[](std::size_t Index) const { return FData[Index]; }

private:
    TClientSample* FData = nullptr;
    std::size_t FSize = 0;
};

struct TClientArchiveRecord {
    TDateTime Time = 0;
    TClientSampleRow Samples;
};

// The memory of an archive's samples: whole blocks that never move, so that the rows
// handed out stay where they are while records are added.
class TClientSampleStore {
public:
    // Count zeroed samples behind those handed out so far.
    TClientSampleRow Take(std::size_t Count);
    // Keeps Block, whose bytes the caller's rows already point into, for the archive's life.
    void Adopt(TBulkBlock Block);

private:
    std::vector<TBulkBlock> FBlocks;  // the last one is where Take takes from
    TClientSample* FNext = nullptr;
    std::size_t FFree = 0;  // samples left behind FNext
};

struct TClientArchive {
    Integer RecordCount = 0;  // the pending record of a running poll included
    Integer DeviceCount = 0;
    std::vector<TClientArchiveRecord> Records;
    TClientSampleStore Samples;
};

// An archive of Records zeroed records of Devices samples each.
std::unique_ptr<TClientArchive> NewClientArchive(Integer Records, Integer Devices);
// One zeroed record behind the last; the caller counts it.
void AppendArchiveRecord(TClientArchive& Archive);

// ---- templates ----
template <std::size_t N>
String FieldText(const std::array<char, N>& Field) {
    std::size_t n = 0;
    while (n < N && Field[n] != '\0') ++n;
    return String(Field.data(), n);
}

template <std::size_t N>
void SetFieldText(std::array<char, N>& Field, const String& Text, std::size_t Limit) {
    Field.fill('\0');
    const std::size_t n = std::min({Text.size(), Limit, N});
    Text.copy(Field.data(), n);
}
