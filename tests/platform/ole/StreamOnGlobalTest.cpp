/*
 * Checks a stream laid over a global memory block: reading, writing and seeking through the stream
 * act on the block itself, and the block grows as needed. The second argument at creation decides
 * who frees the block: with 0 the caller does, with 1 it goes when the stream is released. A bad
 * handle gives an error and no stream.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ole/StreamOnGlobal.h"

namespace {

TEST(StreamOnGlobal, ReadsTheBlockAndGrowsItOnWriting) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "hello", 5);
    GlobalUnlock(block);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, 0, &stream), S_OK);
    char text[8] = {};
    ULONG done = 0;
    EXPECT_EQ(stream->Read(text, 8, &done), S_OK);
    EXPECT_EQ(done, 5u);
    EXPECT_STREQ(text, "hello");

    // Reading left the position at 5, the end, so this appends: 5 + 6 = 11 bytes.
    EXPECT_EQ(stream->Write(" world", 6, &done), S_OK);
    EXPECT_EQ(GlobalSize(block), 11u);
    UInt64 position = 0;
    EXPECT_EQ(stream->Seek(-6, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(stream->Seek(-6, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize, 11u);
    HGLOBAL under = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);

    stream->_Release();
    // Without delete-on-release the block outlives the stream.
    EXPECT_EQ(std::memcmp(GlobalLock(block), "hello world", 11), 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(StreamOnGlobal, ANewBlockGoesWithTheStream) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, 1, &stream), S_OK);
    stream->Write("abc", 3, nullptr);
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(stream, &block);
    EXPECT_EQ(GlobalSize(block), 3u);
    stream->_Release();
    EXPECT_EQ(GlobalFlags(block), unsigned{GMEM_INVALID_HANDLE});
}

TEST(StreamOnGlobal, AHandleThatIsNoBlockIsRefused) {
    // Starts as a non-null value to prove that the refusal clears it.
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(std::uintptr_t{0x99}), 1, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
}

}  // namespace
