#pragma once
// One input of the reply application fuzzer, shared by the fuzz target and by the test
// that replays its corpus. The main window applies the data of a reply the frame layer
// accepted to the parameter row its request was for. The frame layer checks a reply's
// framing, CRC and byte count against its own length, not against what was asked, so
// any data of up to 255 bytes can reach the decoding. An input is:
//   bytes 0-1  the parameter slot (little-endian, taken modulo the slots the window has)
//   byte 2     options: bit 0 makes the request a write (its reply carries no data)
//   rest       the reply's data (at most 255 bytes)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/Main.h"
#include "app/Work.h"

namespace fuzzing {

constexpr std::size_t ReplyApplyInputHeader = 3;

// Applies one input to Form. Answers 1 when the request ended as answered (or its
// decoding asked the user first and left it for the poll to take up), 0 for an input too
// short to name a request; an exception out of the decoding is left to the caller.
inline int RunReplyApplyInput(TMain_Form& Form, const std::uint8_t* Data, std::size_t Size) {
    if (Size < ReplyApplyInputHeader || Form.ParameterSlotCount == 0) return 0;
    const Integer slot = Integer(Data[0] | Data[1] << 8) % Form.ParameterSlotCount;
    const bool read = (Data[2] & 1) == 0;

    Form.RequestQueueCount = 0;
    Byte status = RequestPending;
    if (!Form.QueueModbusRequest(slot, read, &status, 0, nullptr)) return 0;
    const std::size_t n = read ? std::min<std::size_t>(Size - ReplyApplyInputHeader, 255) : 0;
    Form.ApplyReply({true, {}, std::span<const Byte>(Data + ReplyApplyInputHeader, n)});
    return 1;
}

}  // namespace fuzzing
