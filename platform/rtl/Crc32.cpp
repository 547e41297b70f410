#include "platform/rtl/Crc32.h"

#include <array>

namespace {
constexpr std::array<DWORD, 256> MakeTable() {
    std::array<DWORD, 256> table{};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<DWORD, 256> kTable = MakeTable();
}  // namespace

DWORD Crc32Update(DWORD Crc, const void* Data, std::size_t Length) {
    const auto* p = static_cast<const Byte*>(Data);
    for (std::size_t i = 0; i < Length; ++i) Crc = kTable[(Crc ^ p[i]) & 0xFF] ^ (Crc >> 8);
    return Crc;
}

DWORD Crc32(const void* Data, std::size_t Length) { return ~Crc32Update(0xFFFFFFFFu, Data, Length); }
