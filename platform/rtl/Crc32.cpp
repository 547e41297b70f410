#include "platform/rtl/Crc32.h"

#include <zlib.h>

// The system's zlib computes the same reflected CRC-32 many bytes at a time. It
// conditions the register on the way in and out (inverts it), which the plain update
// undoes on both sides.
DWORD Crc32Update(DWORD Crc, const void* Data, std::size_t Length) {
    if (Length == 0) return Crc;
    return ~static_cast<DWORD>(crc32_z(~static_cast<uLong>(Crc) & 0xFFFFFFFFu, static_cast<const Bytef*>(Data), Length));
}

DWORD Crc32(const void* Data, std::size_t Length) { return ~Crc32Update(0xFFFFFFFFu, Data, Length); }
