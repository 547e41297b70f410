// The dispatcher's input and output rings, over a device the test plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/serial/FakeDispatcher.h"

namespace {
// Seed shifts the alphabet so that two patterns can join without a seam: LetterPattern(4, 60)
// starts at 'A' + 60 % 26, which is 'I', the letter that follows the end of LetterPattern(60).
// Joined, the two equal LetterPattern(64).
std::string LetterPattern(size_t Length, size_t Seed = 0) {
    std::string s(Length, '\0');
    for (size_t i = 0; i < Length; ++i) s[i] = static_cast<char>('A' + (i + Seed) % 26);
    return s;
}

// A short or refused read is recorded as a failure but does not stop the test; the string returned
// still has the full Length, with NULs where nothing was written.
std::string Take(TSioBaseDispatcher& D, Cardinal Length) {
    std::string s(Length, '\0');
    EXPECT_EQ(D.GetBlock(s.data(), Length), static_cast<LongInt>(Length));
    return s;
}
}  // namespace

TEST(SioInputRing, BytesComeOutInOrderAndAnEmptyRingRefusesWithoutMovingTheTail) {
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    char c = '?';
    EXPECT_EQ(d.GetChar(c), ecBufferIsEmpty);
    EXPECT_FALSE(d.CharReady());
    EXPECT_EQ(d.InBuffFree(), 8192u);

    d.Receive("abc");
    d.ExtractData();
    EXPECT_EQ(d.InBuffUsed(), 3u);
    // PeekChar counts from 1 at the tail, so 2 means 'b' here. With three bytes waiting, 4 is past
    // the end.
    EXPECT_EQ(d.PeekChar(c, 2), 0);
    EXPECT_EQ(c, 'b');
    EXPECT_EQ(d.PeekChar(c, 4), ecBufferIsEmpty);
    std::string got;
    while (d.GetChar(c) == 0) got += c;
    EXPECT_EQ(got, "abc");
    EXPECT_EQ(d.GetChar(c), ecBufferIsEmpty);

    // The refused reads took nothing: the next byte is the next one received.
    d.Receive("x");
    d.ExtractData();
    ASSERT_EQ(d.GetChar(c), 0);
    EXPECT_EQ(c, 'x');
    char block[4];
    EXPECT_EQ(d.GetBlock(block, 1), ecBufferIsEmpty);
}

TEST(SioInputRing, ABlockAcrossTheRingsEndIsReadInOrderAndItsEndWrapsToZero) {
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    // Two places are left before the end of the 8192-byte ring, so ten bytes split into 2 at 8190
    // and 8 from position 0.
    d.PlaceInputAt(8190);
    d.Receive("0123456789");
    // Clears the log so that the reads found below can only come from the next ExtractData.
    d.Calls.clear();
    d.ExtractData();
    // Two reads: up to the ring's end, then the rest at its start.
    EXPECT_TRUE(d.Called("ReadCom 2"));
    EXPECT_TRUE(d.Called("ReadCom 8"));

    char block[16] = {};
    ASSERT_EQ(d.PeekBlock(block, 10), 10);
    EXPECT_EQ(std::string(block, 10), "0123456789");
    // Neither expected result, so a call that left it untouched would show.
    Cardinal end = 99;
    // The block ends at 8190 + 2 = 8192, which has to come back as 0 and not as a position outside
    // the ring.
    ASSERT_EQ(d.PeekBlockPrim(block, 0, end, 2), 2);
    EXPECT_EQ(end, 0u);
    // 8190 + 10 = 8200, less the ring's 8192, gives 8.
    ASSERT_EQ(d.PeekBlockPrim(block, 0, end, 10), 10);
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(d.PeekBlockPrim(block, 2, end, 9), ecBufferIsEmpty);  // only 8 lie past the first 2
    EXPECT_EQ(Take(d, 10), "0123456789");
    EXPECT_EQ(d.InBuffUsed(), 0u);
}

TEST(SioInputRing, AFullRingTakesNoMoreUntilItIsRead) {
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    const std::string sent = LetterPattern(8192 + 100);
    d.Receive(sent);
    d.ExtractData();
    EXPECT_EQ(d.InBuffUsed(), 8192u);
    EXPECT_EQ(d.InBuffFree(), 0u);
    EXPECT_TRUE(d.CharReady());
    d.ExtractData();  // nothing fits
    // What does not fit stays with the device and is not lost, so the 100 bytes can still be
    // fetched later.
    EXPECT_EQ(d.Pending.size(), 100u);

    EXPECT_EQ(Take(d, 5000), sent.substr(0, 5000));
    d.ExtractData();  // the rest wraps to the ring's start
    // 8192 - 5000 = 3192 bytes were left unread, and the 100 held back by the device join them.
    EXPECT_EQ(d.InBuffUsed(), 3292u);
    EXPECT_EQ(Take(d, 3292), sent.substr(5000));
    EXPECT_FALSE(d.CharReady());
}

TEST(SioInputRing, FlushingDropsWhatWaits) {
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    d.Receive("hello");
    d.ExtractData();
    // Received but not extracted, so at the flush "hello" lies in the ring and "more" still in the
    // device's queue.
    d.Receive("more");
    EXPECT_EQ(d.FlushInBuffer(), 0);
    EXPECT_EQ(d.InBuffUsed(), 0u);
    EXPECT_TRUE(d.Pending.empty());  // the device's queue was flushed too
}

TEST(SioOutputRing, ABlockOfExactlyTheFreeSpaceFillsTheRingAndOneMoreByteIsRefused) {
    FakeDispatcher d;
    ASSERT_EQ(d.Open(4096, 64), 0);
    EXPECT_EQ(d.PutBlock("", 0), 0);
    EXPECT_EQ(d.OutBuffFree(), 64u);

    ASSERT_EQ(d.PutString(LetterPattern(60)), 0);
    // Only 4 of the 64 places are free. The block is refused whole: not even its first 4 bytes go
    // in, and the used count stays at 60.
    EXPECT_EQ(d.PutBlock(LetterPattern(5).data(), 5), ecOutputBufferTooSmall);
    EXPECT_EQ(d.OutBuffUsed(), 60u);
    EXPECT_FALSE(d.OutputFull());

    // Seed 60 carries the letters on from the first block, so what was sent can be compared with
    // one unbroken pattern of 64.
    ASSERT_EQ(d.PutBlock(LetterPattern(4, 60).data(), 4), 0);
    EXPECT_TRUE(d.OutputFull());
    EXPECT_EQ(d.OutBuffUsed(), 64u);
    EXPECT_EQ(d.OutBuffFree(), 0u);
    EXPECT_EQ(d.PutChar('!'), ecOutputBufferTooSmall);
    EXPECT_EQ(d.Sent, LetterPattern(64));  // the refused blocks placed nothing
}
