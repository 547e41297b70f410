#pragma once
// The CRC that protects serial frames, UDP datagrams and the instruments' archive
// blocks. Kept apart from the engine's header so that archive code can use it alone.
#include "platform/rtl/Types.h"

// CRC-16 with initial value 0xFFFF and the reflected polynomial 0xA001, no final XOR,
// of the first Len bytes of Data (none when Len <= 0, giving 0xFFFF). It goes on the
// wire low byte first.
Word ModbusCRC16(const Byte* Data, Integer Len);
