// The dispatcher's two rings: the input ring that the dispatch thread fills from the
// device and the application reads, and the output ring that the application fills and
// the output thread empties to the device.
#include <algorithm>
#include <cstring>

#include "platform/rtl/MainThread.h"
#include "platform/win/MessageQueue.h"
#include "serial/SioUser.h"

namespace {
// Equal indexes mean either an empty or a full ring, so the Full flag decides between them. With
// Size 100, Head 10 and Tail 90 the data wraps, giving 10 + 100 - 90 = 20 bytes. Adding Size
// before subtracting keeps the unsigned arithmetic from going below zero.
Cardinal UsedCount(Cardinal Head, Cardinal Tail, bool Full, Cardinal Size) {
    if (Head == Tail) return Full ? Size : 0;
    return Head > Tail ? Head - Tail : Head + Size - Tail;
}
}  // namespace

// ---- Input ring ---------------------------------------------------------------------------

Cardinal TSioBaseDispatcher::InUsedCount() const {
    return UsedCount(FInHead, FInTail, FInBuffFull, kSioInBuffSize);
}

// Moves what the device holds into the ring without overwriting unread bytes: a full ring takes
// nothing, and the request is cut to the free room. The input lock is taken before the state lock,
// an order FlushInBuffer keeps too.
void TSioBaseDispatcher::ExtractData() {
    TSioLockGuard input(FInputLock);
    if (FInBuff == nullptr || FInBuffFull) return;
    RefreshStatus();
    Cardinal waiting;
    {
        TSioLockGuard state(FStateLock);
        waiting = FComStatus.cbInQue;
    }
    if (waiting == 0) return;
    // Equal indexes can only mean empty here, since a full ring has already returned.
    const Cardinal room = FInHead == FInTail ? kSioInBuffSize
                          : FInTail > FInHead ? FInTail - FInHead
                                              : FInTail + kSioInBuffSize - FInHead;
    Cardinal want = std::min(room, waiting);

    // At most two reads: up to the ring's end (or the tail, when it lies ahead), then
    // the rest at the ring's start.
    for (int pass = 0; pass < 2 && want > 0; ++pass) {
        // With a ring of 100, head 95, tail 20 and 30 bytes wanted, the first pass reads 5 up to
        // the end and the second reads 20 of the remaining 25, because room was already cut to 25;
        // head and tail then meet at 20.
        const Cardinal limit = FInTail > FInHead ? FInTail : kSioInBuffSize;
        const Cardinal ask = std::min(want, limit - FInHead);
        // A failed read counts as zero bytes, so the head stays put and the short-read test below
        // ends the loop.
        const LongInt got = std::max<LongInt>(ReadCom(FInBuff.get() + FInHead, static_cast<LongInt>(ask)), 0);
        const Cardinal read = static_cast<Cardinal>(got);
        // Logged before the head moves, because the entry points at the bytes just read.
        AddDispatchEntry(dtDispatch, dstReadCom, read, FInBuff.get() + FInHead, read);
        FInHead = (FInHead + read) % kSioInBuffSize;
        // Without the test on read, a read of nothing into an empty ring would mark it full.
        if (read > 0 && FInHead == FInTail) FInBuffFull = true;
        want -= read;
        if (read < ask) break;
    }
}

// Decides how a caller may read: freely when no notification is on, through FGetCount from inside
// a handler, and not at all from elsewhere while a notification holds the input.
TSioBaseDispatcher::TInputReader TSioBaseDispatcher::InputReader() const {
    if (!FEventBusy) return TInputReader::Plain;
    return InHandler() ? TInputReader::Handler : TInputReader::HeldBack;
}

// Waits up to kSioHeldReadWait for a notification to end, and may still return HeldBack. The
// caller must hold FInputLock exactly once: the lock is left once per pass, and a deeper hold
// would keep other threads out. Ring indexes may change meanwhile, so callers read them only after
// this returns.
TSioBaseDispatcher::TInputReader TSioBaseDispatcher::InputReaderAfterHold() {
    // A look at the notification now and then: it may be waiting for this very thread.
    constexpr std::chrono::milliseconds kPass{1};
    TInputReader reader = InputReader();
    const auto deadline = std::chrono::steady_clock::now() + kSioHeldReadWait;
    while (reader == TInputReader::HeldBack && std::chrono::steady_clock::now() < deadline) {
        Cardinal ended;
        {
            std::lock_guard<std::mutex> hold(FHoldLock);
            // The count is read while the input lock is still held, so a hold that ends before the
            // wait begins changes it and the wait returns at once instead of missing the signal.
            ended = FHoldsEnded;
        }
        LeaveCriticalSection(&FInputLock);
        // A window of this thread answers the notification's message, and on the main
        // thread a synchronised handler runs: the notification cannot end without them.
        MSG msg;
        // Looking with these flags lets messages sent from other threads be delivered, while
        // posted messages stay in the queue for the application's own loop.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (IsMainThread()) RunMainThreadQueue();
        {
            std::unique_lock<std::mutex> hold(FHoldLock);
            FHoldEnded.wait_for(hold, kPass, [&] { return FHoldsEnded != ended; });
        }
        EnterCriticalSection(&FInputLock);
        reader = InputReader();
    }
    return reader;
}

// The busy flag drops before the count goes up, so a reader woken by the count looks again at a
// flag that is already clear.
void TSioBaseDispatcher::EndInputHold() {
    FEventBusy = false;
    {
        std::lock_guard<std::mutex> hold(FHoldLock);
        ++FHoldsEnded;
    }
    FHoldEnded.notify_all();
}

Cardinal TSioBaseDispatcher::InBuffUsed() {
    TSioLockGuard input(FInputLock);
    const TInputReader reader = InputReaderAfterHold();
    const Cardinal used = InUsedCount();
    switch (reader) {
    case TInputReader::Plain: return used;
    // Bytes a handler has taken are still in the ring, because FInTail has not moved; with 10 in
    // the ring and 4 taken, 6 are left to read.
    case TInputReader::Handler: return used - std::min(used, FGetCount);
    case TInputReader::HeldBack: break;
    }
    return 0;
}

Cardinal TSioBaseDispatcher::InBuffFree() {
    TSioLockGuard input(FInputLock);
    Cardinal free = kSioInBuffSize - InUsedCount();
    // Inside a handler the bytes already taken are counted as free, although the tail has not yet
    // passed them. Unlike InBuffUsed, this does not wait for a hold to end.
    if (InputReader() == TInputReader::Handler) free += FGetCount;
    return free;
}

bool TSioBaseDispatcher::CharReady() {
    TSioLockGuard input(FInputLock);
    switch (InputReaderAfterHold()) {
    case TInputReader::Plain: return FInHead != FInTail || FInBuffFull;
    case TInputReader::Handler:
        // In a full ring with nothing taken, tail and head are equal and only the second test
        // finds data. Once all of it is taken, both tests fail.
        return (FInTail + FGetCount) % kSioInBuffSize != FInHead || (FInBuffFull && FGetCount < kSioInBuffSize);
    case TInputReader::HeldBack: break;
    }
    return false;
}

// Index counts from 1, the oldest unread byte at the tail. On failure C is left as it was. The
// input lock is taken again by callers that already hold it, which a critical section permits
// within one thread.
LongInt TSioBaseDispatcher::PeekCharPrim(char& C, Cardinal Index) {
    TSioLockGuard input(FInputLock);
    if (Index < 1 || InUsedCount() < Index || FInBuff == nullptr) return ecBufferIsEmpty;
    C = FInBuff[(FInTail + Index - 1) % kSioInBuffSize];
    return ecOK;
}

LongInt TSioBaseDispatcher::PeekChar(char& C, Cardinal Index) {
    TSioLockGuard input(FInputLock);
    switch (InputReaderAfterHold()) {
    case TInputReader::Plain: return PeekCharPrim(C, Index);
    case TInputReader::Handler: return PeekCharPrim(C, Index + FGetCount);
    case TInputReader::HeldBack: break;
    }
    return ecBufferIsEmpty;
}

LongInt TSioBaseDispatcher::GetChar(char& C) {
    LongInt result = ecBufferIsEmpty;
    {
        TSioLockGuard input(FInputLock);
        switch (InputReaderAfterHold()) {
        case TInputReader::Plain:
            result = PeekCharPrim(C, 1);
            if (result == ecOK) {
                FInTail = (FInTail + 1) % kSioInBuffSize;
                // Taking even one byte ends the full state; were the flag left set, the used count
                // would be wrong when the indexes next meet.
                FInBuffFull = false;
            }
            break;
        case TInputReader::Handler:
            // A handler reads by count and leaves the tail alone. With 2 bytes taken, the count
            // becomes 3 and the third byte is fetched; if there is none, the count goes back to 2.
            ++FGetCount;
            result = PeekCharPrim(C, FGetCount);
            if (result != ecOK) --FGetCount;
            break;
        case TInputReader::HeldBack: break;
        }
    }
    if (result == ecOK) {
        TSioLockGuard state(FStateLock);
        if (FTracing) AddTraceEntry('R', C);
    }
    return result;
}

// Copies all of Len or nothing, and gives in End the index just after the block, which GetBlock
// uses as the new tail. Checking Offset and Len separately against the ring size first keeps their
// sum from overflowing.
LongInt TSioBaseDispatcher::PeekBlockPrim(char* Block, Cardinal Offset, Cardinal& End, Cardinal Len) {
    TSioLockGuard input(FInputLock);
    // The block must lie within what was received: bytes a handler has already taken
    // during a notification (the offset) do not count.
    if (FInBuff == nullptr || Offset > kSioInBuffSize || Len > kSioInBuffSize || InUsedCount() < Offset + Len)
        return ecBufferIsEmpty;
    const Cardinal start = (FInTail + Offset) % kSioInBuffSize;
    End = (start + Len) % kSioInBuffSize;
    if (Len == 0) return 0;
    // A block may wrap: in a ring of 100, start 97 and Len 5 copy 3 bytes from the end and 2 from
    // the start.
    const Cardinal first = std::min(Len, kSioInBuffSize - start);
    std::memcpy(Block, FInBuff.get() + start, first);
    std::memcpy(Block + first, FInBuff.get(), Len - first);
    return static_cast<LongInt>(Len);
}

LongInt TSioBaseDispatcher::PeekBlock(char* Block, Cardinal Len) {
    TSioLockGuard input(FInputLock);
    const TInputReader reader = InputReaderAfterHold();
    if (reader == TInputReader::HeldBack) return ecBufferIsEmpty;
    Cardinal end = 0;
    return PeekBlockPrim(Block, reader == TInputReader::Handler ? FGetCount : 0, end, Len);
}

LongInt TSioBaseDispatcher::GetBlock(char* Block, Cardinal Len) {
    LongInt result = ecBufferIsEmpty;
    {
        TSioLockGuard input(FInputLock);
        const TInputReader reader = InputReaderAfterHold();
        Cardinal end = 0;
        if (reader != TInputReader::HeldBack)
            result = PeekBlockPrim(Block, reader == TInputReader::Handler ? FGetCount : 0, end, Len);
        // A zero-length read must change nothing: clearing the full flag with the tail unmoved
        // would make a full ring look empty.
        if (result > 0) {
            if (reader == TInputReader::Handler) {
                FGetCount += static_cast<Cardinal>(result);
            } else {
                FInTail = end;
                FInBuffFull = false;
            }
        }
    }
    if (result > 0) {
        TSioLockGuard state(FStateLock);
        if (FTracing)
            for (LongInt i = 0; i < result; ++i) AddTraceEntry('R', Block[i]);
    }
    return result;
}

LongInt TSioBaseDispatcher::FlushInBuffer() {
    LongInt result;
    {
        TSioLockGuard input(FInputLock);
        result = FlushCom(1);
        if (FEventBusy) {
            // The bytes go when the notification ends.
            FMaxGetCount = InUsedCount();
        } else {
            // Equal indexes together with the cleared full flag below make the ring empty.
            FInTail = FInHead;
            FGetCount = 0;
        }
        FInBuffFull = false;
        // Bytes thrown away are not looked at for data triggers any more.
        TSioLockGuard state(FStateLock);
        FLastTail = FInHead;
    }
    ResetDataTriggers();
    return result;
}

// ---- Output ring --------------------------------------------------------------------------

LongInt TSioBaseDispatcher::PutBlock(const void* Block, Cardinal Len) {
    if (Len == 0) return ecOK;
    const char* bytes = static_cast<const char*>(Block);
    LongInt result = ecOK;
    {
        TSioLockGuard output(FOutputLock);
        COMSTAT stat;
        // Line errors the device reports now are kept with the others, as RefreshStatus
        // keeps them: reading them clears them in the device.
        const LongInt errors = GetComError(stat);
        {
            TSioLockGuard state(FStateLock);
            FComStatus = stat;
            FLastError |= static_cast<Cardinal>(errors) & 0x1F;
        }
        // The clamp keeps the unsigned subtraction from wrapping if the device reports more queued
        // than FOutBuffSize.
        const Cardinal free = FOutBuffSize - std::min(FOutBuffSize, static_cast<Cardinal>(stat.cbOutQue));
        // A block that does not fit whole is refused before any byte is written, so the caller can
        // retry with the same block.
        if (Len > free) return ecOutputBufferTooSmall;
        if (!IsWinNT() && FRS485Mode) {
            if (FBaseAddress == 0) return ecBaseAddressNotSet;
            // RTS goes up before the write, so that the RS-485 driver is already on when the first
            // byte leaves.
            SetRts(true);
        }
        if (WriteCom(bytes, static_cast<LongInt>(Len)) <= 0) {
            result = ecPutBlockFail;
            const LongInt again = GetComError(stat);
            TSioLockGuard state(FStateLock);
            FLastError |= static_cast<Cardinal>(again) & 0x1F;
        } else {
            FOutSent = true;
        }
    }
    if (result == ecOK) {
        TSioLockGuard state(FStateLock);
        AddDispatchEntry(dtDispatch, dstWriteCom, Len, bytes, Len);
        if (FTracing)
            for (Cardinal i = 0; i < Len; ++i) AddTraceEntry('T', bytes[i]);
    }
    return result;
}

Cardinal TSioBaseDispatcher::OutBuffUsed() {
    TSioLockGuard output(FOutputLock);
    RefreshStatus();
    TSioLockGuard state(FStateLock);
    return FComStatus.cbOutQue;
}

// OutBuffUsed lets go of the output lock before it is taken again here, so the result is a
// snapshot that another writer may already have changed.
Cardinal TSioBaseDispatcher::OutBuffFree() {
    const Cardinal used = OutBuffUsed();
    TSioLockGuard output(FOutputLock);
    return FOutBuffSize - std::min(FOutBuffSize, used);
}

void TSioBaseDispatcher::BufferSizes(Cardinal& InSize, Cardinal& OutSize) const {
    InSize = FInQueue;
    OutSize = FOutQueue;
}
