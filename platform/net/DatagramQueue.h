#pragma once
// The datagrams a UDP server's listener thread has received and the main thread has not
// yet handed to the program, bounded by count and by bytes: while the main thread is
// busy, a flood must not grow the program. The listener pushes; the main thread takes
// them in order in drains, and a drain is queued on it whenever a datagram comes and
// none is on its way.
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/net/NetUDPServer.h"

struct TDatagram {
    std::vector<Byte> Data;
    TNetSocketBinding Binding;
};

class TDatagramQueue {
public:
    TDatagramQueue(std::size_t MaxCount, std::size_t MaxBytes) : FMaxCount(MaxCount), FMaxBytes(MaxBytes) {}

    // What became of a pushed datagram: refused past a bound, queued behind a drain
    // already on its way, or queued when the pusher must queue a drain.
    enum class TPushed { Dropped, Queued, DrainWanted };
    TPushed Push(TDatagram&& Datagram);

    // Starts a drain on the main thread: how many datagrams it takes (those waiting
    // now); a datagram that comes from here on asks for a drain of its own, so that a
    // handler serving the message loop still receives the ones after it.
    std::size_t BeginDrain();
    // The oldest datagram; false when none waits. The pop that empties a queue that
    // held a flood gives back the memory the flood took.
    bool Pop(TDatagram& Out);
    // Whether datagrams wait with no drain on its way (a drain that was cut short);
    // true asks the caller to queue one.
    bool DrainWanted();
    // Drops everything waiting (the server stopped listening).
    void Clear();

    std::size_t Count() const;
    std::size_t Bytes() const;   // what the waiting datagrams hold, their bytes and records

    // What one datagram counts against the byte bound: its bytes and its record, so that
    // a flood of empty datagrams is bounded too.
    static std::size_t Cost(const TDatagram& Datagram) { return Datagram.Data.size() + sizeof(TDatagram); }

private:
    bool EndFloodLocked();
    static void GiveBackToSystem();

    const std::size_t FMaxCount, FMaxBytes;
    mutable std::mutex FLock;
    std::deque<TDatagram> FQueue;
    std::size_t FBytes = 0;
    std::size_t FPeakBytes = 0;   // since the queue was last empty
    bool FDrainQueued = false;
};
