#include "platform/net/DatagramQueue.h"

#include <malloc.h>

#include <utility>

namespace {
// A queue that held more than this since it was last empty gives the memory back.
constexpr std::size_t FloodBytes = 1 << 20;
}  // namespace

TDatagramQueue::TPushed TDatagramQueue::Push(TDatagram&& Datagram) {
    const std::size_t cost = Cost(Datagram);
    std::lock_guard<std::mutex> hold(FLock);
    if (FQueue.size() >= FMaxCount || FBytes + cost > FMaxBytes) return TPushed::Dropped;
    FQueue.push_back(std::move(Datagram));
    FBytes += cost;
    if (FBytes > FPeakBytes) FPeakBytes = FBytes;
    if (FDrainQueued) return TPushed::Queued;
    FDrainQueued = true;
    return TPushed::DrainWanted;
}

std::size_t TDatagramQueue::BeginDrain() {
    std::lock_guard<std::mutex> hold(FLock);
    FDrainQueued = false;
    return FQueue.size();
}

bool TDatagramQueue::Pop(TDatagram& Out) {
    {
        std::lock_guard<std::mutex> hold(FLock);
        if (FQueue.empty()) return false;
        Out = std::move(FQueue.front());
        FQueue.pop_front();
        FBytes -= Cost(Out);
        if (!FQueue.empty() || !EndFloodLocked()) return true;
    }
    GiveBackToSystem();
    return true;
}

bool TDatagramQueue::DrainWanted() {
    std::lock_guard<std::mutex> hold(FLock);
    if (FQueue.empty() || FDrainQueued) return false;
    FDrainQueued = true;
    return true;
}

void TDatagramQueue::Clear() {
    {
        std::lock_guard<std::mutex> hold(FLock);
        FQueue.clear();
        FBytes = 0;
        if (!EndFloodLocked()) return;
    }
    GiveBackToSystem();
}

std::size_t TDatagramQueue::Count() const {
    std::lock_guard<std::mutex> hold(FLock);
    return FQueue.size();
}

std::size_t TDatagramQueue::Bytes() const {
    std::lock_guard<std::mutex> hold(FLock);
    return FBytes;
}

// On an empty queue: whether it held a flood since it was last empty, and then a fresh
// container replaces the one whose block map kept the flood's size.
bool TDatagramQueue::EndFloodLocked() {
    const bool flood = FPeakBytes > FloodBytes;
    FPeakBytes = 0;
    if (flood) std::deque<TDatagram>().swap(FQueue);
    return flood;
}

// The allocator hands the pages the datagrams took back to the system; without this
// they stay with the process, kept for reuse, until another flood takes them again.
void TDatagramQueue::GiveBackToSystem() { malloc_trim(0); }
