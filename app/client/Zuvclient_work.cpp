#include "app/client/Zuvclient_work.h"

#include <bit>
#include <type_traits>
#include <cstring>

#include "app/Main.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Walks the block's bytes in order, little-endian, one field at a time.
class TClientBlockReader {
public:
    explicit TClientBlockReader(const Byte* Data) : P(Data) {}
    Byte U8() { return *P++; }
    Word U16() {
        Word v = static_cast<Word>(P[0] | P[1] << 8);
        P += 2;
        return v;
    }
    Cardinal U32() {
        Cardinal v = Cardinal(P[0]) | Cardinal(P[1]) << 8 | Cardinal(P[2]) << 16 | Cardinal(P[3]) << 24;
        P += 4;
        return v;
    }
    Integer I32() { return static_cast<Integer>(U32()); }
    // A single keeps its exact bit pattern, whatever the instrument sent.
    Single F32() { return std::bit_cast<Single>(U32()); }
    template <typename T, std::size_t N>
    void Bytes(std::array<T, N>& Field) {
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
    auto u8 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.U8(F); else F = S.U8();
    };
    auto u16 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.U16(F); else F = S.U16();
    };
    auto u32 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.U32(F); else F = S.U32();
    };
    auto f32 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.F32(F); else F = S.F32();
    };
    u8(D.Polled);
    u8(D.Shown);
    S.Bytes(D.Description);
    S.Bytes(D.Reserved102);
    S.Bytes(D.IPAddress);
    u16(D.Port);
    u16(D.SensorType);
    f32(D.RangeLow);
    f32(D.RangeHigh);
    S.Bytes(D.Reserved120);
    f32(D.RH_K1);
    f32(D.RH_K2);
    f32(D.TC_K1);
    f32(D.TC_K2);
    S.Bytes(D.DomainName);
    S.Bytes(D.Reserved220);
    u32(D.Colour);
    f32(D.RHUpper);
    f32(D.RHLower);
    f32(D.TUpper);
    f32(D.TLower);
    u8(D.RHRelayMode);
    u8(D.TRelayMode);
    S.Bytes(D.Reserved282);
}

template <typename Stream, typename Block>
void TransferBlock(Stream& S, Block& B) {
    auto u8 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.U8(F); else F = S.U8();
    };
    auto i32 = [&S](auto& F) {
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(F)>>) S.I32(F); else F = S.I32();
    };
    i32(B.PollPeriod);
    i32(B.DaysPerFile);
    S.Bytes(B.ArcPathName);
    u8(B.Reserved1008);
    u8(B.ConnMode);
    u8(B.ClientMode);
    u8(B.MBTCPIP_RTU);
    u8(B.TableFilterParSel);
    u8(B.TableFilterDevsLogic);
    u8(B.TableFilterLogic);
    u8(B.TableFilterOn);
    i32(B.TableFilterMax);
    i32(B.TableFilterMin);
    i32(B.TableFilterUpBound);
    i32(B.TableFilterDownBound);
    for (auto& device : B.Devices) TransferDevice(S, device);
}

}  // namespace

void ReadClientSettings(const Byte* Data, TZUVClientSettings& Block) {
    TClientBlockReader reader(Data);
    TransferBlock(reader, Block);
}

void WriteClientSettings(const TZUVClientSettings& Block, Byte* Data) {
    TClientBlockWriter writer(Data);
    TransferBlock(writer, Block);
}

String DeviceIPText(const TZUVDeviceSettings& Device) {
    const auto& ip = Device.IPAddress;
    return IntToStr(ip[0]) + "." + IntToStr(ip[1]) + "." + IntToStr(ip[2]) + "." + IntToStr(ip[3]);
}

void SetDefaultClientSettings(TZUVClientSettings& Block) {
    Block = *std::make_unique<TZUVClientSettings>();  // zeroed off the stack: the block is large
    const TMain_Form& m = *Main_Form;
    Block.PollPeriod = 1;
    Block.DaysPerFile = 1;
    SetFieldText(Block.ArcPathName, ProgramDir());
    Block.ConnMode = m.ConnMode == ModbusTCPMode ? 1 : 0;
    Block.ClientMode = 0;
    Block.MBTCPIP_RTU = m.MBTCPIP_RTU ? 1 : 0;

    std::array<Byte, 4> ip{};
    if (!m.Domen_IP_Mode) ParseIPv4Text(m.DevIP, ip.data());
    const Word port = PortTextToNumber(m.DevPort);
    for (TZUVDeviceSettings& device : Block.Devices) {
        device.Colour = 255;
        device.IPAddress = ip;
        device.Port = port;
        SetFieldText(device.DomainName, m.DomenName, DomainNameSize);
    }
}

std::vector<String> BuildClientDeviceNames(const TZUVClientSettings& Block, bool Descriptions) {
    const String family = Block.ClientMode == 1 ? "КВР-01 @" : "ЗУВ-03/Ярен-М @";
    std::vector<String> names;
    names.reserve(ClientDeviceCount);
    for (Integer a = FirstClientAddress; a < FirstClientAddress + ClientDeviceCount; ++a) {
        const TZUVDeviceSettings& device = Block.Device(a);
        String name = family + " ID=" + IntToStr(a);
        if (Block.ConnMode == 1) {
            const String where = device.ReachedByName() ? " " + FieldText(device.DomainName) : " IP=" + DeviceIPText(device);
            name += where + ":" + IntToStr(device.Port);
        }
        const String description = FieldText(device.Description);
        if (Descriptions && !description.empty()) name += " (" + description + ")";
        names.push_back(name);
    }
    return names;
}

String ClientCatalogueRowName(const TNamedRow& Row) {
    if (Main_Form == nullptr || Row.Slot < 0) return "";
    const TParameterSlot& slot = Main_Form->ParameterSlots[Row.Slot];
    if (slot.Float) return slot.Float->Name;
    if (slot.Int) return slot.Int->Name;
    return "";
}

std::unique_ptr<TClientArchive> NewClientArchive(Integer Records, Integer Devices) {
    auto archive = std::make_unique<TClientArchive>();
    archive->RecordCount = Records;
    archive->DeviceCount = Devices;
    archive->Records.resize(Records);
    for (TClientArchiveRecord& record : archive->Records) record.Samples.resize(Devices);
    return archive;
}

void AppendArchiveRecord(TClientArchive& Archive) {
    Archive.Records.emplace_back().Samples.resize(Archive.DeviceCount);
}
