#pragma once
// The instrument's 128-byte archive blocks, taken apart alike whether an image file
// holds them or the archive download reads them one by one: the block's start, interval
// and flags, its 13 entries as the client's samples with their times, and the one-device
// settings block the first of them gives.
#include <functional>

#include "app/client/ClientArchiveFiles.h"

// One block, taken apart. The entries follow the 9-byte head: a flags byte and two
// values each.
struct TArchiveBlock {
    const Byte* Data = nullptr;
    Integer Start = 0;  // Unix seconds, signed as stored; 0 marks an empty block
    Word Interval = 0;  // seconds between entries
    Byte Flags = 0;     // 0x80 set: humidity entries; clear: КВР ones, the byte their sensor type
    bool CrcRight = false;  // taken whole, with a right CRC-16

    // A block of an image worth reading: whole and right, and not empty.
    bool Used() const { return CrcRight && Start != 0; }
    Byte EntryFlags(Integer K) const { return Data[9 + K * ArchiveEntrySize]; }
    Single EntryValue(Integer K, Integer Which) const;
    // The time of entry K, counted in 64 bits: late entries may lie past the 32-bit range.
    TDateTime EntryTime(Integer K) const;
};

// Takes apart the ArchiveBlockDataSize bytes at Data, a block without its CRC as the
// instrument sends it; Data must outlive the result.
TArchiveBlock TakeArchiveBlock(const Byte* Data);
// The same of a whole block of ArchiveBlockSize bytes, its CRC checked.
TArchiveBlock TakeWholeArchiveBlock(const Byte* Data);

// The client's record of an address: one outside its list has none, so the nearest
// one stands for it.
Integer ArchiveSlaveAddress(Integer Address);

// Makes Settings the settings block of a downloaded or read archive: one device, the one
// Connection talks to (its address already one of the client's), polled at the first
// block's interval, in the mode its records are of.
void BuildArchiveSettings(const TArchiveBlock& First, const TImageConnection& Connection,
                          TZUVClientSettings& Settings);

// Turns the 13 entries of a block into samples in order, each handed to Take with its
// time. A КВР block gives the device at SlaveAddress its sensor type and ranges on the
// way; Previous carries the last sample from block to block.
using TArchiveEntryTake = std::function<void(const TClientSample& Sample, TDateTime Time)>;
void TakeArchiveEntries(const TArchiveBlock& B, TZUVClientSettings& Settings, Integer SlaveAddress,
                        TClientSample& Previous, const TArchiveEntryTake& Take);

// Fills the archive's pending record with one sample of the first device and appends the
// next pending record behind it.
void AppendArchiveEntry(TClientArchive& Archive, const TClientSample& Sample, TDateTime Time);
