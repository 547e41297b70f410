#pragma once
// How the system calls of this layer hand a text to the caller's buffer.
#include <cstring>

#include "platform/rtl/Types.h"

// Copies Text with its terminating zero when Size holds both and answers the text's
// length; otherwise leaves Buffer alone and answers the size it needs, zero included.
inline DWORD CopyTextOut(const String& Text, char* Buffer, DWORD Size) {
    if (Buffer == nullptr || Size < Text.size() + 1) return static_cast<DWORD>(Text.size() + 1);
    std::memcpy(Buffer, Text.c_str(), Text.size() + 1);
    return static_cast<DWORD>(Text.size());
}
