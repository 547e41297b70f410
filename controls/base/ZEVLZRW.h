#pragma once
// The library's block compressor (an LZ77 kind with a 4096-entry hash of three bytes)
// and the block stream built on it: an int32 total of the bytes that follow, then
// (int32 block size, packed block) pairs, each block at most 32781 input bytes.
//
// A packed block starts with its method: 0x80 and the input stored as it is, or 0x40
// and groups of a 16-bit control word (high byte first, bit 15 for the first item) and
// up to 16 items: a literal byte (bit 0), a copy of 3..18 bytes from 1..4095 bytes back
// (bit 1, two bytes: offset x 16 + length - 3) or a run of 16..4095 equal bytes (bit 1,
// four bytes: 0, count - 16 high and low, the byte).
#include "platform/rtl/Streams.h"

// Input bytes of one block at most.
inline constexpr int ZEVLZRWBlockSize = 32781;
// The longest packed block: a stored block of a full block.
inline constexpr int ZEVLZRWPackedSize = ZEVLZRWBlockSize + 1;
// The room the compressor's output needs: the input and 6 bytes (a control word and a
// run item past the point where it gives up compressing).
inline constexpr int ZEVLZRWWorkSize = ZEVLZRWBlockSize + 6;

// Packs InputLength (at most ZEVLZRWBlockSize) bytes into Output, which holds at least
// InputLength + 6 bytes; returns the packed length. "LZRW Error!" (EInvalidPointer)
// when the hash table cannot be had.
Word ZEVLZRWCompress(const Byte* Input, Byte* Output, Word InputLength);
// Unpacks a block into Output, which holds ZEVLZRWBlockSize bytes; returns the bytes
// written. A block that copies from before the output's start, would write past it, or
// ends inside an item raises the stream read error.
Word ZEVLZRWDecompress(const Byte* Input, Byte* Output, Word InputLength);

// Writes a block stream of Count bytes of Source (fewer when it ends) at Dest's
// position and leaves Dest after it.
void SaveCompressedStream(TStream* Source, TStream* Dest, Integer Count);
// Reads one block stream from Source and writes the unpacked bytes to Dest. A block
// size outside 1..ZEVLZRWPackedSize or past the total, a short read or a damaged block
// raises the stream read error (EReadError); what was written before stays.
void LoadCompressedStream(TStream* Source, TStream* Dest);
