// The client settings block's byte layout, its bounded text fields and the device names
// built from it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/client/Zuvclient_work.h"

namespace {

// A value readable at Offset of Bytes, little-endian, Width bytes wide.
Cardinal LittleEndianAt(const std::vector<Byte>& Bytes, std::size_t Offset, int Width) {
    // Goes from the highest byte down, so the bytes 04 03 02 01 give 0x01020304. Using at() makes
    // an offset past the end throw instead of reading stray memory.
    Cardinal v = 0;
    for (int i = Width - 1; i >= 0; --i) v = v << 8 | Bytes.at(Offset + i);
    return v;
}

// Compares a float by its bit pattern, so the layout tests need no tolerance. The copy through
// memcpy is the well-defined way to get at the bits.
Cardinal FloatBits(Single V) {
    Cardinal c;
    std::memcpy(&c, &V, 4);
    return c;
}

// Every field of the record of Address gets a value of its own, derived from the address.
void FillDistinctRecord(TZUVDeviceSettings& D, Integer Address) {
    // Addresses run from 2 to 247, so they fit a byte and give each record a different one.
    const Byte a = static_cast<Byte>(Address);
    // The two flags get different values, since equal ones would hide a swap of neighbouring
    // fields.
    D.Polled = 1;
    D.Shown = 2;
    SetFieldText(D.Description, "Описание " + std::to_string(Address));
    D.Reserved102 = {0xA1, 0xA2};
    D.IPAddress = {10, 20, 30, a};
    // The high byte is fixed and the low byte is the address, 0x12F7 for address 247, so a
    // reversed byte order shows.
    D.Port = static_cast<Word>(0x1200 + a);
    D.SensorType = static_cast<Word>(0x3400 + a);
    D.RangeLow = 4.0f + a;
    D.RangeHigh = 20.0f + a;
    // Rising values, 0x40 to 0x73, let a shifted copy be seen at the ends of the range.
    for (int i = 0; i < 52; ++i) D.Reserved120[i] = static_cast<Byte>(0x40 + i);
    D.RH_K1 = 1.5f;
    D.RH_K2 = 2.5f;
    D.TC_K1 = 3.5f;
    D.TC_K2 = 4.5f;
    SetFieldText(D.DomainName, "host" + std::to_string(Address));
    for (int i = 0; i < 40; ++i) D.Reserved220[i] = static_cast<Byte>(0x80 + i);
    D.Colour = 0x00112200u + a;
    D.RHUpper = 61.0f;
    D.RHLower = 41.0f;
    D.TUpper = 26.0f;
    D.TLower = 18.0f;
    D.RHRelayMode = 1;
    D.TRelayMode = 0x55;
    D.Reserved282 = {0xC1, 0xC2};
}

// Builds a block in which neighbouring fields differ, and the bytes within the two leading
// integers differ as well. A field written at the wrong offset, with the wrong width or in the
// wrong byte order then changes the result.
std::unique_ptr<TZUVClientSettings> DistinctBlock() {
    auto b = std::make_unique<TZUVClientSettings>();
    b->PollPeriod = 0x01020304;
    b->DaysPerFile = 0x05060708;
    SetFieldText(b->ArcPathName, "/архив/путь/");
    b->Reserved1008 = 0x99;
    b->ConnMode = 1;
    b->ClientMode = 2;
    b->MBTCPIP_RTU = 3;
    b->TableFilterParSel = 4;
    b->TableFilterDevsLogic = 5;
    b->TableFilterLogic = 6;
    b->TableFilterOn = 7;
    b->TableFilterMax = 1000;
    b->TableFilterMin = -1000;
    b->TableFilterUpBound = 30;
    b->TableFilterDownBound = -20;
    for (Integer a = 2; a <= 247; ++a) FillDistinctRecord(b->Device(a), a);
    return b;
}

std::vector<Byte> WrittenBlock(const TZUVClientSettings& Block) {
    // The buffer starts out as 0xEE, so a byte that WriteClientSettings leaves out does not pass
    // for a written zero.
    std::vector<Byte> bytes(ClientSettingsSize, 0xEE);
    WriteClientSettings(Block, bytes.data());
    return bytes;
}

// One expected field: its offset from the start of the header or record, its width in bytes and
// its value as an unsigned number.
struct BlockFieldCase {
    std::size_t offset;
    int width;
    Cardinal value;
};

}  // namespace

TEST(ClientSettingsBlock, HeaderFieldsLieAtTheirOffsetsLittleEndian) {
    // The header's 1032 bytes and 246 records of 284 bytes: 1032 + 69864 = 70896.
    ASSERT_EQ(ClientSettingsSize, 70896);
    const std::vector<Byte> bytes = WrittenBlock(*DistinctBlock());
    // Negative bounds are compared as their two's complement, so -1000 is expected as 0xFFFFFC18.
    const BlockFieldCase header[] = {
        {0, 4, 0x01020304}, {4, 4, 0x05060708}, {1008, 1, 0x99}, {1009, 1, 1}, {1010, 1, 2}, {1011, 1, 3},
        {1012, 1, 4},       {1013, 1, 5},       {1014, 1, 6},    {1015, 1, 7}, {1016, 4, 1000},
        {1020, 4, Cardinal(-1000)}, {1024, 4, 30}, {1028, 4, Cardinal(-20)}};
    for (const BlockFieldCase& c : header) EXPECT_EQ(LittleEndianAt(bytes, c.offset, c.width), c.value) << c.offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), "/архив/путь/");
    EXPECT_EQ(bytes[1007], 0);  // the rest of the folder field is zero
}

TEST(ClientSettingsBlock, EachRecordLiesAtItsAddressesPlaceFieldByField) {
    const std::vector<Byte> bytes = WrittenBlock(*DistinctBlock());
    // Addresses 2 and 247 are the ends of the range, 3 proves the distance between records and 100
    // lies inside.
    for (Integer a : {2, 3, 100, 247}) {
        const std::size_t r = 1032 + std::size_t(a - 2) * 284;
        // The long reserved ranges are checked at their first and last bytes, 120 and 171, 220 and
        // 259, which fixes both their place and their length.
        const BlockFieldCase record[] = {
            {0, 1, 1}, {1, 1, 2}, {102, 1, 0xA1}, {103, 1, 0xA2}, {104, 1, 10}, {105, 1, 20}, {106, 1, 30},
            {107, 1, Cardinal(a)}, {108, 2, Cardinal(0x1200 + a)}, {110, 2, Cardinal(0x3400 + a)},
            {112, 4, FloatBits(4.0f + a)}, {116, 4, FloatBits(20.0f + a)}, {120, 1, 0x40}, {171, 1, 0x40 + 51},
            {172, 4, FloatBits(1.5f)}, {176, 4, FloatBits(2.5f)}, {180, 4, FloatBits(3.5f)}, {184, 4, FloatBits(4.5f)},
            {220, 1, 0x80}, {259, 1, 0x80 + 39}, {260, 4, 0x00112200u + a}, {264, 4, FloatBits(61.0f)},
            {268, 4, FloatBits(41.0f)}, {272, 4, FloatBits(26.0f)}, {276, 4, FloatBits(18.0f)}, {280, 1, 1}, {281, 1, 0x55},
            {282, 1, 0xC1}, {283, 1, 0xC2}};
        for (const BlockFieldCase& c : record)
            EXPECT_EQ(LittleEndianAt(bytes, r + c.offset, c.width), c.value) << "address " << a << " +" << c.offset;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[r + 2])), "Описание " + std::to_string(a));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[r + 188])), "host" + std::to_string(a));
    }
    // Address 2 starts right after the header and 247 ends the block.
    EXPECT_EQ(bytes[1032], 1);
    // The last byte of the first record, 1032 + 283.
    EXPECT_EQ(bytes[1315], 0xC2);
    EXPECT_EQ(bytes[70612], 1);
    EXPECT_EQ(bytes[70895], 0xC2);
}

TEST(ClientSettingsBlock, ReadingGivesBackEveryByteWritten) {
    std::vector<Byte> bytes(ClientSettingsSize);
    // The multiples of 7 alone would repeat every 256 bytes. Adding i / 251 shifts the pattern by
    // one every 251 bytes, so distant parts of the block differ too.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>(i * 7 + i / 251);
    // A signalling NaN stays the instrument's exact bit pattern.
    const Byte nan[4] = {0x01, 0x00, 0x80, 0x7F};
    // Offset 264 of the first record is RHUpper. The bytes make 0x7F800001, and a floating-point
    // load that quiets the NaN would turn it into 0x7FC00001.
    std::memcpy(&bytes[1032 + 264], nan, 4);
    auto block = std::make_unique<TZUVClientSettings>();
    ReadClientSettings(bytes.data(), *block);
    EXPECT_EQ(WrittenBlock(*block), bytes);
}

TEST(ClientSettingsBlock, TextFieldsAreReadWithinTheirBounds) {
    // Every text field full to its last byte, without a terminator.
    std::vector<Byte> bytes(ClientSettingsSize, 0);
    std::memset(&bytes[8], 'p', 1000);
    // The record of address 7, five places after address 2, at 1032 + 1420 = 2452.
    const std::size_t r = 1032 + 5 * 284;
    std::memset(&bytes[r + 2], 'd', 100);
    std::memset(&bytes[r + 188], 'h', 32);
    bytes[r + 220] = 'X';  // what follows the host name is no part of it
    auto block = std::make_unique<TZUVClientSettings>();
    ReadClientSettings(bytes.data(), *block);

    EXPECT_EQ(FieldText(block->ArcPathName), String(1000, 'p'));
    EXPECT_EQ(FieldText(block->Device(7).Description), String(100, 'd'));
    EXPECT_EQ(FieldText(block->Device(7).DomainName), String(32, 'h'));
}

TEST(ClientSettingsBlock, SettingATextCutsItToTheFieldAndClearsTheRest) {
    TZUVDeviceSettings d;
    // The field is filled to the end first, so characters left behind the shorter text would be
    // found.
    d.DomainName.fill('x');
    SetFieldText(d.DomainName, "short");
    EXPECT_EQ(FieldText(d.DomainName), "short");
    EXPECT_EQ(d.DomainName[31], '\0');
    // The third argument raises the limit to the full field; without it one byte is kept for the
    // terminator, as the 99 characters of the description below show.
    SetFieldText(d.DomainName, String(40, 'n'), DomainNameSize);  // a host name may use all 32 bytes
    EXPECT_EQ(FieldText(d.DomainName), String(32, 'n'));
    SetFieldText(d.Description, String(150, 'q'));  // a description keeps its terminator
    EXPECT_EQ(FieldText(d.Description), String(99, 'q'));
}

// Covers the parts a name is made of: the family from ClientMode, the address, and over TCP/IP the
// place of the device, either "IP=" with the address or the bare host name.
TEST(ClientDeviceNames, NameTheFamilyTheAddressAndOverTcpWhereTheDeviceIs) {
    auto block = std::make_unique<TZUVClientSettings>();
    block->ConnMode = 1;
    block->Device(5).IPAddress = {127, 0, 0, 12};
    block->Device(5).Port = 15021;
    SetFieldText(block->Device(2).DomainName, "zuv-3001");
    block->Device(2).Port = 502;
    SetFieldText(block->Device(9).Description, "Цех 2");
    block->Device(9).IPAddress = {127, 0, 0, 9};
    block->Device(9).Port = 502;

    std::vector<String> names = BuildClientDeviceNames(*block);
    ASSERT_EQ(names.size(), 246u);
    // The list starts at address 2, so an address is found at its number minus 2.
    EXPECT_EQ(names[5 - 2], "ЗУВ-03/Ярен-М @ ID=5 IP=127.0.0.12:15021");
    EXPECT_EQ(names[2 - 2], "ЗУВ-03/Ярен-М @ ID=2 zuv-3001:502");
    EXPECT_EQ(names[9 - 2], "ЗУВ-03/Ярен-М @ ID=9 IP=127.0.0.9:502");  // the description is not part of the name
    EXPECT_EQ(BuildClientDeviceNames(*block, true)[9 - 2], "ЗУВ-03/Ярен-М @ ID=9 IP=127.0.0.9:502 (Цех 2)");

    // With connection mode 0 the name ends after the address, as there is no IP address or host to
    // give.
    block->ConnMode = 0;
    block->ClientMode = 1;
    names = BuildClientDeviceNames(*block);
    EXPECT_EQ(names[17 - 2], "КВР-01 @ ID=17");
    EXPECT_EQ(names[245], "КВР-01 @ ID=247");
}
