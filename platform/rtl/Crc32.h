#pragma once
// CRC-32 over the reflected polynomial 0xEDB88320 with its 256-entry table, in the
// two conditionings in use: the standard one (register starts at all ones, result
// inverted: "123456789" gives 0xCBF43926), and the plain one of the client archive
// files (register starts at 0, no final inversion: "abc" gives 0xCA6598D0).
#include <cstddef>

#include "platform/rtl/Types.h"

// The register after feeding Length bytes into Crc; no conditioning of its own, so
// a long run can be fed in pieces.
DWORD Crc32Update(DWORD Crc, const void* Data, std::size_t Length);

// The standard CRC-32 of one block.
DWORD Crc32(const void* Data, std::size_t Length);

// The plain CRC-32 of one block (initial 0, no final XOR).
inline DWORD Crc32Plain(const void* Data, std::size_t Length) { return Crc32Update(0, Data, Length); }
