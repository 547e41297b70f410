/*
 * Packs a stream in independent blocks and unpacks it again. Within a block, repeated bytes become
 * runs, repeated sequences become references to earlier output, and the rest stays literal; a
 * block that would not shrink is stored as it is. The stream functions cut the data into blocks
 * and put a length before each one and a total before them all. Packing and unpacking share this
 * layout without any version mark, so a change to one side needs the same change to the other.
 */
#include "controls/base/ZEVLZRW.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "controls/base/ZEVStreams.h"

namespace {

constexpr Byte MethodCompressed = 0x40;
constexpr Byte MethodStored = 0x80;
constexpr Word EmptySlot = 0xFFFF;

[[noreturn]] void DamagedBlock() { throw EReadError("Stream read error"); }

} // namespace

// Returns the number of bytes put in Output, which needs room for more than the input: the loop
// may start an item at out = n and add a control word and four bytes, reaching n + 6. Input beyond
// ZEVLZRWBlockSize is ignored.
Word ZEVLZRWCompress(const Byte* Input, Byte* Output, Word InputLength) {
    const int n = std::min<int>(InputLength, ZEVLZRWBlockSize);
    std::unique_ptr<Word[]> table(new (std::nothrow) Word[4096]);
    if (!table) throw EInvalidPointer("LZRW Error!");
    std::fill(table.get(), table.get() + 4096, EmptySlot);
    // Bytes past the input's end count as 0 for the hash; a match never reaches them.
    auto at = [&](int i) -> std::uint32_t { return i < n ? Input[i] : 0; };

    // The method byte comes first, then two bytes kept free for the first control word, so items
    // start at 3.
    Output[0] = MethodCompressed;
    int controlAt = 1, out = 3, p = 0, items = 0;
    std::uint32_t control = 0;
    auto storeControl = [&] {
        Output[controlAt] = static_cast<Byte>(control >> 8);
        Output[controlAt + 1] = static_cast<Byte>(control);
    };
    // Packing stops as soon as the result is longer than the input, since the block is then stored
    // instead.
    while (p < n && out <= n) {
        if (items == 16) {
            storeControl();
            controlAt = out;
            out += 2;
            items = 0;
            control = 0;
        }
        int run = 1;
        while (run < 4095 && p + run < n && Input[p + run] == Input[p]) ++run;
        // A run begins with a zero byte, which reads as offset 0. The limit of 4095 keeps the
        // second byte at 15 or less (4095 - 16 = 4079, high byte 15), so the offset's low four
        // bits stay zero too.
        if (run >= 16) {
            Output[out++] = 0;
            Output[out++] = static_cast<Byte>((run - 16) >> 8);
            Output[out++] = static_cast<Byte>(run - 16);
            Output[out++] = Input[p];
            control = (control << 1) | 1;
            p += run;
        } else {
            const std::uint32_t key = (((at(p) << 4) ^ at(p + 1)) << 4) ^ at(p + 2);
            const std::uint32_t h = ((key * 40543u) >> 4) & 0xFFF;
            const int candidate = table[h];
            table[h] = static_cast<Word>(p);
            int match = 0;
            // The offset has 12 bits, hence the limit of 4096. The bytes are compared because
            // different sequences can share a slot.
            if (candidate != EmptySlot && p - candidate < 4096)
                while (match < 18 && p + match < n && Input[candidate + match] == Input[p + match]) ++match;
            if (match >= 3) {
                // Twelve bits of offset and four of length: 3 back and 6 long gives 3 * 16 + 3 =
                // 51.
                const unsigned item = static_cast<unsigned>(p - candidate) * 16 + (match - 3);
                Output[out++] = static_cast<Byte>(item >> 8);
                Output[out++] = static_cast<Byte>(item);
                control = (control << 1) | 1;
                p += match;
            } else {
                Output[out++] = Input[p];
                control <<= 1;
                ++p;
            }
        }
        ++items;
    }
    // Moves the bits of a partly filled word to the top, where unpacking starts: with 5 items the
    // shift is 11.
    control <<= 16 - items;
    storeControl();
    if (out > n) {
        Output[0] = MethodStored;
        if (n > 0) std::memcpy(Output + 1, Input, n);
        return static_cast<Word>(n + 1);
    }
    return static_cast<Word>(out);
}

// Output must hold ZEVLZRWBlockSize bytes; the checks below measure against that size.
Word ZEVLZRWDecompress(const Byte* Input, Byte* Output, Word InputLength) {
    const int k = InputLength;
    if (k < 1) DamagedBlock();
    if (Input[0] == MethodStored) {
        if (k - 1 > ZEVLZRWBlockSize) DamagedBlock();
        if (k > 1) std::memcpy(Output, Input + 1, k - 1);
        return static_cast<Word>(k - 1);
    }
    if (k < 3) DamagedBlock();
    int in = 3, out = 0, bits = 16;
    unsigned control = (Input[1] << 8) | Input[2];
    auto room = [&](int Count) {
        if (Count > ZEVLZRWBlockSize - out) DamagedBlock();
    };
    auto need = [&](int Count) {
        if (Count > k - in) DamagedBlock();
    };
    while (in < k) {
        if (bits == 0) {
            need(2);
            control = (Input[in] << 8) | Input[in + 1];
            in += 2;
            bits = 16;
            if (in >= k) break;  // a control word for no item ends the block
        }
        if (control & 0x8000) {
            need(2);
            const int offset = Input[in] * 16 + (Input[in + 1] >> 4);
            if (offset == 0) {
                need(4);
                const int count = Input[in + 1] * 256 + Input[in + 2] + 16;
                room(count);
                std::memset(Output + out, Input[in + 3], count);
                out += count;
                in += 4;
            } else {
                const int length = (Input[in + 1] & 15) + 3;
                if (offset > out) DamagedBlock();  // before the output's start
                room(length);
                // Copied byte by byte because source and target may overlap: offset 1 with length
                // 5 repeats the last byte five times.
                for (int i = 0; i < length; ++i, ++out) Output[out] = Output[out - offset];
                in += 2;
            }
        } else {
            room(1);
            Output[out++] = Input[in++];
        }
        control = (control << 1) & 0xFFFF;
        --bits;
    }
    return static_cast<Word>(out);
}

void SaveCompressedStream(TStream* Source, TStream* Dest, Integer Count) {
    std::vector<Byte> input(ZEVLZRWBlockSize), packed(ZEVLZRWWorkSize);
    const Int64 start = Dest->Position();
    // Holds the place of the total, which is known only at the end, so Dest must allow seeking
    // back.
    stWriteInteger(Dest, 0);
    Integer total = 0;
    while (Count > 0) {
        const int read = Source->Read(input.data(), std::min(Count, ZEVLZRWBlockSize));
        // A source that ends before Count is no error; the total covers what was written.
        if (read <= 0) break;
        const Word size = ZEVLZRWCompress(input.data(), packed.data(), static_cast<Word>(read));
        stWriteInteger(Dest, size);
        Dest->WriteBuffer(packed.data(), size);
        // The 4 is the length field before the block: one block of 100 bytes gives a total of 104.
        total += size + 4;
        Count -= read;
    }
    const Int64 end = Dest->Position();
    Dest->SetPosition(start);
    stWriteInteger(Dest, total);
    Dest->SetPosition(end);
}

void LoadCompressedStream(TStream* Source, TStream* Dest) {
    std::vector<Byte> packed(ZEVLZRWWorkSize), output(ZEVLZRWBlockSize);
    Integer total = stReadInteger(Source);
    while (total > 0) {
        const Integer size = stReadInteger(Source);
        // A block lies inside the total that announced it (a full stored block at most).
        if (size <= 0 || size > ZEVLZRWPackedSize || size > total - 4) DamagedBlock();
        Source->ReadBuffer(packed.data(), size);
        const Word length = ZEVLZRWDecompress(packed.data(), output.data(), static_cast<Word>(size));
        Dest->WriteBuffer(output.data(), length);
        total -= size + 4;
    }
}
