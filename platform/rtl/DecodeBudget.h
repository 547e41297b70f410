#pragma once
// What decoding everything one file or stream holds may cost in all. A few bytes of a
// picture may stand for millions of pixels, and a file of many pictures (a component
// stream, a list file, a grid file) for as many such pictures as it holds: each reader
// checks its picture against the picture's own bytes, and here the pictures together
// against the bytes of the whole file. A reader of such a file opens a budget for as long
// as it reads; a budget opened inside it (a picture read out of the file) leaves the
// outer one to count.
#include "platform/rtl/Types.h"

class TDecodeBudget {
public:
    // Opens a budget for a source of SourceBytes unless one is open on this thread.
    explicit TDecodeBudget(Int64 SourceBytes);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

private:
    bool FOpened;
};

// What the open budget's source holds and what its readers spent so far (in the units
// they count, such as pixels).
struct TDecodeSpending {
    Int64 SourceBytes = 0;
    Int64 Spent = 0;
};

// Adds Units to what the open budget has spent and gives the new state; false, with
// nothing counted, when no budget is open on this thread.
bool SpendDecodeBudget(Int64 Units, TDecodeSpending& State);
