#include "app/ModbusCrc.h"

#include <array>

namespace {

// Entry i is the CRC of the single byte i, so each byte costs one lookup.
constexpr std::array<Word, 256> MakeCrcTable() {
    std::array<Word, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = static_cast<Word>(crc);
    }
    return table;
}

constexpr std::array<Word, 256> CrcTable = MakeCrcTable();
static_assert(CrcTable[1] == 0xC0C1 && CrcTable[255] == 0x4040);

}  // namespace

Word ModbusCRC16(const Byte* Data, Integer Len) {
    Word crc = 0xFFFF;
    for (Integer i = 0; i < Len; ++i) crc = CrcTable[(crc ^ Data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
