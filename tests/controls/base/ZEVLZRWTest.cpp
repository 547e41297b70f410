// The block compressor and its block stream, with damaged blocks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "controls/base/ZEVLZRW.h"
#include "controls/base/ZEVStreams.h"

namespace {

using Bytes = std::vector<Byte>;

// Compresses into a buffer of ZEVLZRWWorkSize bytes and trims it to the length the compressor
// returns. The size is passed as a Word, so the input must stay below 65536 bytes; the tests go no
// further than one full block of 32781.
Bytes Pack(const Bytes& In) {
    Bytes out(ZEVLZRWWorkSize);
    out.resize(ZEVLZRWCompress(In.data(), out.data(), static_cast<Word>(In.size())));
    return out;
}

// The buffer holds the output of one block. It is cut to the returned length, so a comparison
// catches a wrong size as well as wrong bytes.
Bytes Unpack(const Bytes& Packed) {
    Bytes out(ZEVLZRWBlockSize);
    out.resize(ZEVLZRWDecompress(Packed.data(), out.data(), static_cast<Word>(Packed.size())));
    return out;
}

// mt19937 gives the same sequence for the same seed on every platform, so a failure can be
// repeated.
Bytes Random(std::size_t N, unsigned Seed) {
    std::mt19937 gen(Seed);
    Bytes b(N);
    for (Byte& x : b) x = static_cast<Byte>(gen());
    return b;
}

// Text-like data with repeats, runs and noise, so every kind of item appears.
Bytes Mixed(std::size_t N) {
    const Bytes noise = Random(N, 7);
    Bytes b;
    const char* words[] = {"Modbus ", "register ", "0000000000000000000000", "\r\n"};
    // Every fifth step adds one noise byte. The others take the words in the order 0, 3, 2, 1, as
    // (i * 7) % 4 gives for i = 0 to 3, and the last word is cut at N bytes. For N = 0 the loop
    // never runs, so i % N is not evaluated.
    for (std::size_t i = 0; b.size() < N; ++i) {
        if (i % 5 == 4) {
            b.push_back(noise[i % N]);
            continue;
        }
        for (const char* p = words[(i * 7) % 4]; *p && b.size() < N; ++p) b.push_back(static_cast<Byte>(*p));
    }
    return b;
}

TEST(Compressor, KnownBlocks) {
    // 0x40 marks a compressed block, 0x80 one stored as it is. The top bit of the next two bytes
    // says that the first item is coded and no literal. The run's count is 0x03D8 = 984 with 16
    // more implied, which makes 1000, and the repeated byte 0 follows.
    EXPECT_EQ(Pack(Bytes(1000, 0)), (Bytes{0x40, 0x80, 0x00, 0x00, 0x03, 0xD8, 0x00}));
    EXPECT_EQ(Pack({}), (Bytes{0x80}));
    EXPECT_TRUE(Unpack({0x80}).empty());
    for (std::size_t n : {1u, 2u, 57u, 32781u}) {
        const Bytes noise = Random(n, static_cast<unsigned>(n));
        Bytes stored{0x80};
        stored.insert(stored.end(), noise.begin(), noise.end());
        EXPECT_EQ(Pack(noise), stored) << n;
    }
}

TEST(Compressor, EverySizeUpToAFullBlockComesBack) {
    for (std::size_t n : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 18u, 19u, 300u, 4095u, 4096u, 4111u, 20000u, 32780u, 32781u}) {
        const Bytes data = Mixed(n);
        const Bytes packed = Pack(data);
        if (n > 1000) {
            // A short input may be stored uncompressed, so the form and the ratio are checked for
            // long ones only.
            EXPECT_EQ(packed[0], 0x40) << n;
            EXPECT_LT(packed.size(), n / 2) << n;
        }
        EXPECT_EQ(Unpack(packed), data) << n;
    }
    const Bytes longRun(32781, 'A');
    EXPECT_EQ(Unpack(Pack(longRun)), longRun);
}

TEST(BlockStream, LongInputsGoInFullBlocks) {
    const Bytes data = Mixed(70000);
    TMemoryStream source, packed;
    source.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
    source.SetPosition(0);
    packed.WriteBuffer("xy", 2);  // the block stream starts where the destination stands
    SaveCompressedStream(&source, &packed, static_cast<Integer>(data.size()));
    EXPECT_EQ(packed.Position(), packed.Size());

    packed.SetPosition(2);
    // The total comes first, then each block behind its own size. It counts the blocks and their
    // size fields but not itself, hence 3 * 4 = 12 more than the sum of the sizes.
    const Integer total = stReadInteger(&packed);
    std::vector<std::size_t> inputs;
    Integer sizes = 0;
    while (packed.Position() < packed.Size()) {
        const Integer size = stReadInteger(&packed);
        Bytes block(static_cast<std::size_t>(size));
        packed.ReadBuffer(block.data(), size);
        inputs.push_back(Unpack(block).size());
        sizes += size;
    }
    // Two full blocks take 2 * 32781 = 65562 bytes and leave 4438 for the last.
    EXPECT_EQ(inputs, (std::vector<std::size_t>{32781, 32781, 4438}));
    EXPECT_EQ(total, sizes + 12);

    packed.SetPosition(2);
    TMemoryStream back;
    LoadCompressedStream(&packed, &back);
    // A wrong size has to end the test here, because the next line reads 70000 bytes straight from
    // memory.
    ASSERT_EQ(back.Size(), 70000);
    EXPECT_EQ(Bytes(static_cast<const Byte*>(back.Memory()), static_cast<const Byte*>(back.Memory()) + 70000), data);
}

TEST(BlockStream, IncompressibleBlocksReadBack) {
    // A full block of noise is stored as 32782 bytes: the reader takes that size.
    const Bytes noise = Random(70000, 3);
    TMemoryStream source, packed, back;
    source.WriteBuffer(noise.data(), 70000);
    source.SetPosition(0);
    SaveCompressedStream(&source, &packed, 70000);
    packed.SetPosition(4);
    EXPECT_EQ(stReadInteger(&packed), ZEVLZRWPackedSize);
    packed.SetPosition(0);
    LoadCompressedStream(&packed, &back);
    ASSERT_EQ(back.Size(), 70000);
    EXPECT_EQ(Bytes(static_cast<const Byte*>(back.Memory()), static_cast<const Byte*>(back.Memory()) + 70000), noise);
}

// A block stream of one block with the given size field and bytes.
void OneBlock(TMemoryStream& S, Integer Size, const Bytes& Block) {
    // The total follows the real number of bytes, while the size field is written as given and may
    // contradict it.
    stWriteInteger(&S, static_cast<Integer>(Block.size()) + 4);
    stWriteInteger(&S, Size);
    S.WriteBuffer(Block.data(), static_cast<Int64>(Block.size()));
    S.SetPosition(0);
}

TEST(BlockStream, DamagedBlocksRaiseTheReadError) {
    struct Case {
        const char* What;
        Integer Size;
        Bytes Block;
    };
    // The bytes 0xFF 0xFF flag all sixteen items as coded. Seven runs give 28777 bytes and the
    // eighth reaches 32888, beyond the 32781 of a block.
    Bytes runs{0x40, 0xFF, 0xFF};  // sixteen runs of 4111 bytes: past a block's output
    for (int i = 0; i < 16; ++i) runs.insert(runs.end(), {0x00, 0x0F, 0xFF, 0x55});
    // The two copies reach back further than there is output: distance 1 with nothing written,
    // then distance 2 after the single literal 'a'. The 40000 bytes are really present, so that
    // case cannot fail for want of data.
    const Case cases[] = {
        {"copy before the start", 5, {0x40, 0x80, 0x00, 0x00, 0x10}},
        {"copy past what was written", 6, {0x40, 0x40, 0x00, 'a', 0x00, 0x20}},
        {"run past the block", static_cast<Integer>(runs.size()), runs},
        {"item cut short", 4, {0x40, 0x80, 0x00, 0x01}},
        {"size 0", 0, {0x80}},
        {"size -1", -1, {0x80}},
        {"size 40000", 40000, Bytes(40000, 0x80)},
        {"longer than the stream", 20, {0x80, 1, 2}},
    };
    for (const Case& c : cases) {
        TMemoryStream s, out;
        OneBlock(s, c.Size, c.Block);
        EXPECT_THROW(LoadCompressedStream(&s, &out), EReadError) << c.What;
    }
}

} // namespace
