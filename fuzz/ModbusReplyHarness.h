#pragma once
// One input of the reply fuzzers, shared by the fuzz targets and by the test that
// replays their corpus. An input is the request a reply answers, then the reply:
//   byte 0  options: bit 0 makes the reply's CRC, length and header ids match the
//           request, so that the checks behind them are reached; bit 1 lets a UDP
//           request address any device
//   byte 1  function code of the request
//   rest    the reply as received; a transport never hands over more than 256 bytes
// The bytes of the receive buffer beyond the reply, and the send buffer behind it,
// are made unreadable for the address sanitizer during the parse, so that a read past
// what was received is reported even though it stays inside the record.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/Main.h"
#include "app/Work.h"

namespace fuzzing {

inline int& OutcomeCount() {
    static int count = 0;
    return count;
}

inline void MatchHeadersToRequest(TMBTCPIPArgs& a, Integer framing, int n) {
    Byte* r = a.RxBuf;
    switch (framing) {
    case ModbusTCPFrame:
        if (n < 6) return;
        a.TransactionId = static_cast<Word>(r[0] | (r[1] << 8));
        r[2] = r[3] = 0;
        r[4] = static_cast<Byte>((n - 6) >> 8);
        r[5] = static_cast<Byte>(n - 6);
        return;
    case UDPSearchFrame: {
        if (n < 6) return;
        a.RequestId = static_cast<Word>(r[4] | (r[5] << 8));
        if (a.SerNum != 0) a.SerNum = static_cast<Word>(r[2] | (r[3] << 8));
        const Word crc = ModbusCRC16(r + 2, n - 2);
        r[0] = static_cast<Byte>(crc);
        r[1] = static_cast<Byte>(crc >> 8);
        return;
    }
    default: {
        if (n < 2) return;
        a.SlaveAddr = r[0];
        const Word crc = ModbusCRC16(r, n - 2);
        r[n - 2] = static_cast<Byte>(crc);
        r[n - 1] = static_cast<Byte>(crc >> 8);
        return;
    }
    }
}

// Parses one input; answers how many outcomes were reported when a main window is built
// to take them: its reply application answers the request it holds, or its failure
// routine gives the request up. With a main window there is always exactly one outcome;
// without, none.
inline int RunReplyInput(Integer framing, const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 1;
    TMBTCPIPArgs& a = MBTCPIPArgs;
    a = TMBTCPIPArgs{};
    a.SlaveAddr = 247;
    a.TransactionId = 1;
    a.RequestId = 0x1234;
    a.SerNum = (data[0] & 2) ? 0 : 65535;
    a.FuncCode = data[1];
    const int n = static_cast<int>(std::min<std::size_t>(size - 2, ModbusBufferSize));
    std::copy(data + 2, data + 2 + n, a.RxBuf);
    a.RxLen = static_cast<Word>(n);
    if (data[0] & 1) MatchHeadersToRequest(a, framing, n);

    OutcomeCount() = 0;
    Byte status = RequestPending;
    if (Main_Form) {
        Main_Form->Retries = 1;
        Main_Form->RequestQueueCount = 0;
        Main_Form->QueueModbusRequest(0, true, &status, CustomFunction5F, nullptr);
    }

    Byte* unread = a.RxBuf + n;
    std::size_t unreadSize = ModbusBufferSize - n;
    if (a.TxBuf == a.RxBuf + ModbusBufferSize) unreadSize += ModbusBufferSize;
    ASAN_POISON_MEMORY_REGION(unread, unreadSize);
    const TModbusReply reply = ParseModbusReply(framing);
    if (Main_Form) Main_Form->TakeReply(reply);
    ASAN_UNPOISON_MEMORY_REGION(unread, unreadSize);

    if (status == RequestFailed || status == RequestDone) ++OutcomeCount();
    return OutcomeCount();
}

}  // namespace fuzzing
