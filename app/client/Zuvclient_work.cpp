/*
 * Converts the client's settings block to and from a packed little-endian byte layout, fills it
 * with defaults from the main form, builds device and parameter names, and supplies sample memory
 * for archives. Reading and writing pass a reader or a writer through the same templates, so the
 * order of calls in those templates is the layout itself. Archive records hold only pointers into
 * blocks owned by the archive's sample store, so a record's samples last no longer than that
 * store.
 */
#include "app/client/Zuvclient_work.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "app/Main.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Walks the block's bytes in order, little-endian, one field at a time. Reader and writer
// take a field by the same names, so one routine lays the block out for both.
class TClientBlockReader {
public:
    // Data must hold the whole block: only a moving pointer is kept, with no length to stop at.
    explicit TClientBlockReader(const Byte* Data) : P(Data) {}
    void U8(Byte& F) { F = *P++; }
    void U16(Word& F) {
        F = static_cast<Word>(P[0] | P[1] << 8);
        P += 2;
    }
    void U32(Cardinal& F) {
        // Each byte is widened to unsigned before the shift; a plain Byte would promote to signed
        // int, and 0x80 or more shifted by 24 would reach the sign bit. Bytes 01 02 00 00 give
        // 513.
        F = Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 | Cardinal(P[3]) << 24;
        P += 4;
    }
    void I32(Integer& F) {
        Cardinal v;
        U32(v);
        F = static_cast<Integer>(v);
    }
    // A single keeps its exact bit pattern, whatever the instrument sent.
    void F32(Single& F) {
        Cardinal v;
        U32(v);
        F = std::bit_cast<Single>(v);
    }
    template <typename T, std::size_t N>
    void Bytes(std::array<T, N>& Field) {
        // N counts elements while memcpy counts bytes, so T has to be one byte wide.
        std::memcpy(Field.data(), P, N);
        P += N;
    }

private:
    const Byte* P;
};

class TClientBlockWriter {
public:
    explicit TClientBlockWriter(Byte* Data) : P(Data) {}
    void U8(Byte V) { *P++ = V; }
    // The low byte goes first, matching the reader: 502 (0x01F6) is stored as F6 01.
    void U16(Word V) {
        *P++ = static_cast<Byte>(V);
        *P++ = static_cast<Byte>(V >> 8);
    }
    void U32(Cardinal V) {
        for (int i = 0; i < 4; ++i) *P++ = static_cast<Byte>(V >> (8 * i));
    }
    void I32(Integer V) { U32(static_cast<Cardinal>(V)); }
    void F32(Single V) { U32(std::bit_cast<Cardinal>(V)); }
    template <typename T, std::size_t N>
    void Bytes(const std::array<T, N>& Field) {
        std::memcpy(P, Field.data(), N);
        P += N;
    }

private:
    Byte* P;
};

// One routine lays the record out for both directions, so reading and writing cannot
// drift apart.
template <typename Stream, typename Record>
void TransferDevice(Stream& S, Record& D) {
    S.U8(D.Polled);
    S.U8(D.Shown);
    S.Bytes(D.Description);
    // Reserved fields are carried like the rest. Skipping one would shift every field after it and
    // lose its bytes when the block is written back.
    S.Bytes(D.Reserved102);
    S.Bytes(D.IPAddress);
    S.U16(D.Port);
    S.U16(D.SensorType);
    S.F32(D.RangeLow);
    S.F32(D.RangeHigh);
    S.Bytes(D.Reserved120);
    S.F32(D.RH_K1);
    S.F32(D.RH_K2);
    S.F32(D.TC_K1);
    S.F32(D.TC_K2);
    S.Bytes(D.DomainName);
    S.Bytes(D.Reserved220);
    S.U32(D.Colour);
    S.F32(D.RHUpper);
    S.F32(D.RHLower);
    S.F32(D.TUpper);
    S.F32(D.TLower);
    S.U8(D.RHRelayMode);
    S.U8(D.TRelayMode);
    S.Bytes(D.Reserved282);
}

template <typename Stream, typename Block>
void TransferBlock(Stream& S, Block& B) {
    S.I32(B.PollPeriod);
    S.I32(B.DaysPerFile);
    S.Bytes(B.ArcPathName);
    S.U8(B.Reserved1008);
    S.U8(B.ConnMode);
    S.U8(B.ClientMode);
    S.U8(B.MBTCPIP_RTU);
    S.U8(B.TableFilterParSel);
    S.U8(B.TableFilterDevsLogic);
    S.U8(B.TableFilterLogic);
    S.U8(B.TableFilterOn);
    S.I32(B.TableFilterMax);
    S.I32(B.TableFilterMin);
    S.I32(B.TableFilterUpBound);
    S.I32(B.TableFilterDownBound);
    // The device records follow in array order with no padding between them, however the compiler
    // aligns the structures.
    for (auto& device : B.Devices) TransferDevice(S, device);
}

}  // namespace

void ReadClientSettings(const Byte* Data, TZUVClientSettings& Block) {
    TClientBlockReader reader(Data);
    TransferBlock(reader, Block);
}

// Block is const here, so the templates deduce const records; this compiles because the writer
// takes its fields by value or const reference.
void WriteClientSettings(const TZUVClientSettings& Block, Byte* Data) {
    TClientBlockWriter writer(Data);
    TransferBlock(writer, Block);
}

String DeviceIPText(const TZUVDeviceSettings& Device) { return IPv4Text(Device.IPAddress.data()); }

void SetDefaultClientSettings(TZUVClientSettings& Block) {
    Block = *std::make_unique<TZUVClientSettings>();  // zeroed off the stack: the block is large
    // Main_Form must already exist, as its connection settings are read directly.
    const TMain_Form& m = *Main_Form;
    Block.PollPeriod = 1;
    Block.DaysPerFile = 1;
    SetFieldText(Block.ArcPathName, ProgramDir());
    // Any main form mode other than Modbus TCP becomes serial.
    Block.ConnMode = m.ConnMode == ModbusTCPMode ? ModbusTCPMode : SerialMode;
    Block.ClientMode = HumidityFamily;
    Block.MBTCPIP_RTU = m.MBTCPIP_RTU ? 1 : 0;

    // Stays all zero when the main form addresses its device by domain name, since the parse is
    // then skipped.
    std::array<Byte, 4> ip{};
    if (!m.Domen_IP_Mode) ParseIPv4Text(m.DevIP, ip.data());
    const Word port = PortTextToNumber(m.DevPort);
    // Every device starts with the main form's one address, port and domain name.
    for (TZUVDeviceSettings& device : Block.Devices) {
        device.Colour = 255;
        device.IPAddress = ip;
        device.Port = port;
        SetFieldText(device.DomainName, m.DomenName, DomainNameSize);
    }
}

// Returns one name per address in ascending order, so entry i belongs to FirstClientAddress + i.
// For a KvrFamily device at address 3, not on Modbus TCP and described as "Hall", the text is
// "КВР-01 @ ID=3 (Hall)"; the host and port are added only for Modbus TCP.
std::vector<String> BuildClientDeviceNames(const TZUVClientSettings& Block, bool Descriptions) {
    const String family = Block.ClientMode == KvrFamily ? "КВР-01 @" : "ЗУВ-03/Ярен-М @";
    std::vector<String> names;
    names.reserve(ClientDeviceCount);
    for (Integer a = FirstClientAddress; a < FirstClientAddress + ClientDeviceCount; ++a) {
        const TZUVDeviceSettings& device = Block.Device(a);
        String name = family + " ID=" + IntToStr(a);
        if (Block.ConnMode == ModbusTCPMode) {
            const String where = device.ReachedByName() ? " " + FieldText(device.DomainName) : " IP=" + DeviceIPText(device);
            name += where + ":" + IntToStr(device.Port);
        }
        const String description = FieldText(device.Description);
        if (Descriptions && !description.empty()) name += " (" + description + ")";
        names.push_back(name);
    }
    return names;
}

String ClientCatalogueRowName(const TNamedRow& Row) { return String(ClientCatalogueRowNameView(Row)); }

// The result points into the slot's own Name and must not outlive it; ClientCatalogueRowName
// returns an owned copy. It is empty without a main form, for a negative Slot, or when the slot
// has neither parameter, and Float wins if both are set.
std::string_view ClientCatalogueRowNameView(const TNamedRow& Row) {
    if (Main_Form == nullptr || Row.Slot < 0) return {};
    const TParameterSlot& slot = Main_Form->ParameterSlots[Row.Slot];
    if (slot.Float) return slot.Float->Name;
    if (slot.Int) return slot.Int->Name;
    return {};
}

TClientSampleRow TClientSampleStore::Take(std::size_t Count) {
    if (Count == 0) return {};
    // A row never spans two blocks. With 100 samples free and 150 wanted, a new block is started
    // and the 100 stay unused; rows handed out earlier keep their place.
    if (FBlocks.empty() || FFree < Count) {
        // Records added one at a time share blocks of a few hundred kilobytes.
        constexpr std::size_t BlockSamples = 16384;
        // A request above 16384 gets a block of exactly its own size, leaving nothing free
        // afterwards.
        const std::size_t samples = std::max(Count, BlockSamples);
        // Checked before multiplying, as a wrapped product would allocate too small a block.
        if (samples > SIZE_MAX / sizeof(TClientSample)) throw std::bad_alloc();
        FBlocks.emplace_back(samples * sizeof(TClientSample));
        FNext = reinterpret_cast<TClientSample*>(FBlocks.back().Data());
        FFree = samples;
    }
    const TClientSampleRow row(FNext, Count);
    FNext += Count;
    FFree -= Count;
    return row;
}

// Only takes ownership: FNext and FFree stay as they were, and no row is handed out, so pointing
// records into the block is up to the caller.
void TClientSampleStore::Adopt(TBulkBlock Block) {
    // The last block stays the one samples are taken from.
    FBlocks.insert(FBlocks.begin(), std::move(Block));
}

std::unique_ptr<TClientArchive> NewClientArchive(Integer Records, Integer Devices) {
    auto archive = std::make_unique<TClientArchive>();
    archive->RecordCount = Records;
    archive->DeviceCount = Devices;
    // Negative counts allocate nothing, though RecordCount and DeviceCount keep the values passed
    // in.
    const std::size_t records = std::size_t(std::max<Integer>(Records, 0)), devices = std::size_t(std::max<Integer>(Devices, 0));
    archive->Records.resize(records);
    // All the records' samples in one block.
    const TClientSampleRow all = archive->Samples.Take(records * devices);
    // Record r starts at sample r * devices: with 4 devices, record 2 covers samples 8 to 11.
    for (std::size_t r = 0; r < records; ++r) archive->Records[r].Samples = {all.data() + r * devices, devices};
    return archive;
}

void AppendArchiveRecord(TClientArchive& Archive) {
    // Samples are taken before the record is added, so a failed allocation leaves Records
    // unchanged.
    const TClientSampleRow samples = Archive.Samples.Take(std::size_t(std::max<Integer>(Archive.DeviceCount, 0)));
    Archive.Records.emplace_back().Samples = samples;
}
