// Typed stream items, BMP images of bitmaps, item buffers and packed point lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/base/ZEVBuffer.h"
#include "controls/base/ZEVLZRW.h"
#include "controls/base/ZEVPointList.h"
#include "controls/base/ZEVStreams.h"
#include "platform/rtl/StringList.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

// Takes the whole memory whatever the stream's position, and passes the length explicitly so that
// zero bytes do not end the string.
std::string StreamBytes(TMemoryStream& S) {
    return std::string(static_cast<const char*>(S.Memory()), static_cast<std::size_t>(S.Size()));
}

// Byte i counts 8 * i bits up, so the bytes 34 12 give 0x1234. The cast to Byte comes first
// because a signed char such as FF would otherwise spread its sign over the upper bits.
std::uint32_t ReadLE(const std::string& B, std::size_t At, int Size) {
    std::uint32_t v = 0;
    for (int i = 0; i < Size; ++i) v |= static_cast<std::uint32_t>(static_cast<Byte>(B[At + i])) << (8 * i);
    return v;
}

TEST(StreamItems, IntegersAreLittleEndianAndStringsShort) {
    TMemoryStream s;
    stWriteInteger(&s, -2);
    stWriteWord(&s, 0x1234);
    stWriteByte(&s, 7);
    stWriteString(&s, String(300, 'x'));
    stWriteString(&s, "Ярен");
    EXPECT_EQ(StreamBytes(s).substr(0, 7), std::string("\xFE\xFF\xFF\xFF\x34\x12\x07", 7));
    EXPECT_EQ(static_cast<Byte>(StreamBytes(s)[7]), 255);
    // Integer, word and byte take 4 + 2 + 1 = 7. The long string is cut to 255 characters behind
    // its length byte, 256 in all, and the four Cyrillic letters take one byte each plus the
    // length, 5.
    EXPECT_EQ(s.Size(), 7 + 256 + 5);

    s.SetPosition(0);
    EXPECT_EQ(stReadInteger(&s), -2);
    EXPECT_EQ(stReadWord(&s), 0x1234);
    EXPECT_EQ(stReadByte(&s), 7);
    EXPECT_EQ(stReadString(&s), String(255, 'x'));
    EXPECT_EQ(stReadString(&s), "Ярен");
    // All items have been read, so one more byte is an error and not a zero.
    EXPECT_THROW(stReadByte(&s), EReadError);
}

TEST(StreamItems, StringListsComeBackPlainOrCompressed) {
    TStringList lines;
    // Only seven different lines repeat, which gives the compressed form something to pack.
    for (int i = 0; i < 200; ++i) lines.Add("Канал " + std::to_string(i % 7));
    for (bool compressed : {false, true}) {
        TMemoryStream s;
        stWriteInteger(&s, 99);  // items start where the stream stands
        stWriteStringList(&s, &lines, compressed);
        EXPECT_EQ(s.Position(), s.Size());
        if (!compressed) {
            // The plain form starts with the length of the text, here at offset 4 behind the
            // integer.
            EXPECT_EQ(ReadLE(StreamBytes(s), 4, 4), lines.Text().size());
        }
        s.SetPosition(4);
        TStringList back;
        // Reading must replace what the list holds, not add to it.
        back.Add("old");
        stReadStringList(&s, &back, compressed);
        EXPECT_EQ(back.Text(), lines.Text()) << compressed;
    }
}

// A length in front of an item that the stream does not hold is refused before anything
// is allocated or read.
TEST(StreamItems, LengthsPastTheDataAreRefused) {
    // A negative length, one just past the three bytes present, and the largest Integer, which
    // would overflow if it were simply added to a position.
    for (Integer length : {-1, 5, 0x7FFFFFFF}) {
        TMemoryStream s;
        stWriteInteger(&s, length);
        s.WriteBuffer("abc", 3);
        s.SetPosition(0);
        TStringList lines;
        EXPECT_THROW(stReadStringList(&s, &lines, false), EReadError) << length;
    }
}

TEST(StreamItems, BitmapsComeBackInEveryForm) {
    auto original = WhiteBitmap(5, 3);
    original->Canvas()->SetPixels(1, 2, clRed);
    original->Canvas()->SetPixels(4, 0, clBlue);
    struct Form {
        bool Compressed;
        Integer Colors;
    };
    // Red, blue and white have to survive even the reduction to 16 colours. The marked pixels sit
    // in different rows and columns, so a flipped or mirrored image would be noticed.
    for (Form f : {Form{false, -1}, Form{false, 0}, Form{true, -1}, Form{true, 256}, Form{false, 16}}) {
        TMemoryStream s;
        stWriteBitmap(&s, original.get(), f.Compressed, f.Colors);
        EXPECT_EQ(s.Position(), s.Size());
        s.SetPosition(0);
        TBitmap back;
        stReadBitmap(&s, &back, f.Compressed);
        ASSERT_EQ(back.Width(), 5);
        ASSERT_EQ(back.Height(), 3);
        EXPECT_EQ(PixelAt(back, 1, 2), clRed) << f.Compressed << " " << f.Colors;
        EXPECT_EQ(PixelAt(back, 4, 0), clBlue) << f.Compressed << " " << f.Colors;
        EXPECT_EQ(PixelAt(back, 0, 0), clWhite) << f.Compressed << " " << f.Colors;
    }
}

TEST(DibImage, HeaderRowsAndColourTable) {
    auto b = WhiteBitmap(3, 2);
    b->SetPixelFormat(pf24bit);
    b->Canvas()->SetPixels(0, 1, clRed);  // the bottom row comes first
    TMemoryStream s;
    // Bytes already in the stream stay in front: the image is appended, and the sizes in its
    // header count from its own start, 78 and not 80.
    s.WriteBuffer("xx", 2);
    ZEVBmpSaveDIBStream(&s, b.get(), 0);
    // Saving leaves the stream rewound to its very beginning, unlike stWriteBitmap, which leaves
    // it at the end.
    EXPECT_EQ(s.Position(), 0);
    const std::string d = StreamBytes(s).substr(2);
    // 14 bytes of file header, 40 of image header and two rows. A row has 3 * 3 = 9 bytes, padded
    // to 12, so 54 + 24 = 78.
    ASSERT_EQ(d.size(), 78u);
    EXPECT_EQ(d.substr(0, 2), "BM");
    EXPECT_EQ(ReadLE(d, 2, 4), 78u);
    EXPECT_EQ(ReadLE(d, 6, 4), 0u);
    EXPECT_EQ(ReadLE(d, 10, 4), 54u);
    EXPECT_EQ(ReadLE(d, 14, 4), 40u);
    EXPECT_EQ(ReadLE(d, 18, 4), 3u);
    EXPECT_EQ(ReadLE(d, 22, 4), 2u);
    EXPECT_EQ(ReadLE(d, 26, 2), 1u);
    EXPECT_EQ(ReadLE(d, 28, 2), 24u);
    EXPECT_EQ(ReadLE(d, 30, 4), 0u);
    EXPECT_EQ(ReadLE(d, 34, 4), 24u);
    EXPECT_EQ(d.substr(54, 3), std::string("\x00\x00\xFF", 3));  // blue, green, red
    EXPECT_EQ(d.substr(57, 3), std::string("\xFF\xFF\xFF", 3));

    struct Depth {
        Integer Colors;
        int Bits, TableBytes;
    };
    // The colour table takes 4 bytes per entry, so 16 colours need 64. At 65536 the image is
    // written with 24 bits and no table.
    for (Depth c : {Depth{2, 1, 8}, Depth{16, 4, 64}, Depth{256, 8, 1024}, Depth{65536, 24, 0}}) {
        TMemoryStream t;
        ZEVBmpSaveDIBStream(&t, b.get(), c.Colors);
        const std::string e = StreamBytes(t);
        // Rows are rounded up to whole 32-bit units: 3 pixels of 4 bits are 12 bits and take 4
        // bytes, of 24 bits they are 72 bits and take 12.
        const std::uint32_t row = ((3u * c.Bits + 31) / 32) * 4;
        EXPECT_EQ(ReadLE(e, 28, 2), static_cast<std::uint32_t>(c.Bits)) << c.Colors;
        EXPECT_EQ(ReadLE(e, 10, 4), 54u + c.TableBytes) << c.Colors;
        EXPECT_EQ(e.size(), 54u + c.TableBytes + 2 * row) << c.Colors;
    }

    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(3, 2);
    TMemoryStream m;
    ZEVBmpSaveDIBStream(&m, &mono, 256);
    // A monochrome bitmap stays at one bit although 256 colours were asked for.
    EXPECT_EQ(ReadLE(StreamBytes(m), 28, 2), 1u);

    TBitmap none;
    EXPECT_THROW(ZEVBmpSaveDIBStream(&m, &none, 0), EInvalidGraphic);
}

// ---- item buffers ----

// Items are malloc'ed texts; their size is their length with the zero byte.
char* NewText(const char* S) {
    char* p = static_cast<char*>(std::malloc(std::strlen(S) + 1));
    std::strcpy(p, S);
    return p;
}

void SizeByText(TZEVBuffer& B) {
    // The buffer knows its items only as bare pointers, so saving has to ask for each size.
    // Loading needs no handler, since the sizes are in the stream.
    B.OnGetItemSize = [](TObject*, void* Item, Integer& Size) {
        Size = static_cast<Integer>(std::strlen(static_cast<char*>(Item)) + 1);
    };
}

std::vector<std::string> Drain(TZEVBuffer& B) {
    std::vector<std::string> items;
    // Get hands over the newest item together with its ownership and returns null once the buffer
    // is empty, which ends the loop.
    while (void* item = B.Get()) {
        items.push_back(static_cast<char*>(item));
        std::free(item);
    }
    return items;
}

TEST(LIFOBuffer, SavesOldestFirstAndLoadsBackInOrder) {
    TZEVDynLIFOBuffer b;
    SizeByText(b);
    for (const char* s : {"one", "two", "three"}) b.Put(NewText(s));
    TMemoryStream s;
    b.SaveToStream(&s);
    // The header is a length of 0x17 = 23, then 22 characters and a zero byte: 4 + 23 = 27.
    const std::string header("\x17\0\0\0@ZEVBufferStream-V0.1@\0", 27);
    EXPECT_EQ(StreamBytes(s).substr(0, 27), header);
    // Each item is its size followed by its bytes, (4 + 4) + (4 + 4) + (4 + 6) = 26. No item count
    // is stored. Because the oldest comes first, putting the items back in stream order restores
    // the stack.
    EXPECT_EQ(StreamBytes(s).substr(27), std::string("\4\0\0\0one\0\4\0\0\0two\0\6\0\0\0three\0", 26));

    s.SetPosition(0);
    TZEVDynLIFOBuffer back;
    back.LoadFromStream(&s);
    EXPECT_EQ(Drain(back), (std::vector<std::string>{"three", "two", "one"}));
}

TEST(LIFOBuffer, AnotherHeaderLeavesTheItems) {
    TZEVDynLIFOBuffer b;
    b.Put(NewText("kept"));
    TMemoryStream s;
    stWriteInteger(&s, 23);
    s.WriteBuffer("@ZEVBufferStream-V0.2@\0", 23);
    stWriteInteger(&s, 2);
    s.WriteBuffer("x", 2);
    s.SetPosition(0);
    b.LoadFromStream(&s);
    // Loading stops right behind the unknown header, 4 + 23 bytes in, raises nothing and does not
    // touch the item that follows.
    EXPECT_EQ(s.Position(), 27);
    EXPECT_EQ(Drain(b), (std::vector<std::string>{"kept"}));
}

TEST(LIFOBuffer, ItemSizesPastTheDataRaiseTheReadError) {
    for (Integer size : {-1, 100, 0x7FFFFFF0}) {
        TZEVDynLIFOBuffer b;
        TMemoryStream s;
        stWriteInteger(&s, 23);
        s.WriteBuffer("@ZEVBufferStream-V0.1@\0", 23);
        stWriteInteger(&s, 2);
        s.WriteBuffer("a", 2);
        // The second item's size is damaged while the first one is sound, so the load fails
        // halfway through.
        stWriteInteger(&s, size);
        s.WriteBuffer("bc", 2);
        s.SetPosition(0);
        EXPECT_THROW(b.LoadFromStream(&s), EReadError) << size;
        EXPECT_EQ(Drain(b), (std::vector<std::string>{"a"}));  // what was read stays
    }
}

TEST(LIFOBuffer, AFullBufferDropsTheOldestOnlyInCircleMode) {
    // Declared before the buffer so that it outlives it: the handler writes into this list
    // whenever an item is released.
    std::vector<std::string> released;
    TZEVDynLIFOBuffer b;
    b.OnDestroyItem = [&](TObject*, void* Item) {
        released.push_back(static_cast<char*>(Item));
        std::free(Item);
    };
    b.SetMaxEntries(3);
    for (const char* s : {"1", "2", "3", "4"}) EXPECT_TRUE(b.Put(NewText(s)));
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(released, (std::vector<std::string>{"1"}));

    b.SetCircle(false);
    char* refused = NewText("5");
    EXPECT_FALSE(b.Put(refused));
    // A refused item stays with the caller, who has to free it.
    std::free(refused);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_TRUE(b.isFull());

    b.SetMaxEntries(1);
    b.SetCircle(true);
    EXPECT_TRUE(b.Put(NewText("6")));  // a buffer of one starts again
    EXPECT_EQ(b.Count(), 1);
    // Shrinking to one entry and putting the next item releases the remaining three, newest first.
    EXPECT_EQ(released, (std::vector<std::string>{"1", "4", "3", "2"}));
    b.Clear();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(released.back(), "6");
}

// ---- point lists ----

TEST(PointList, PointsArePackedAsUnsigned16BitPairs) {
    TZEVPointList list;
    int changes = 0;
    list.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &list);
        ++changes;
    };
    list.AddPoint(-1, 5);
    list.AddPoint(TPoint{70000, 2});
    // Only the low 16 bits of a coordinate are kept: -1 becomes 65535, and 70000 becomes 70000 -
    // 65536 = 4464.
    EXPECT_EQ(list.GetPoint(0), (TPoint{65535, 5}));
    EXPECT_EQ(list.GetPoint(1), (TPoint{70000 & 0xFFFF, 2}));
    list.PutPoint(9, {1, 1});  // past the last: nothing
    list.PutPoint(1, {3, 4});
    EXPECT_EQ(list.GetPoint(1), (TPoint{3, 4}));
    // Two additions and one replacement. The write past the end is ignored without notice, whereas
    // reading a bad index raises EListError.
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(list.GetPoint(-1), EListError);

    list.BeginUpdate();
    list.DeletePoint(0);
    // Changes between BeginUpdate and EndUpdate are not reported singly; the argument decides
    // whether one notice follows at the end.
    list.EndUpdate(false);
    EXPECT_EQ(changes, 3);
    list.BeginUpdate();
    list.AddPoint(7, 7);
    list.EndUpdate(true);
    EXPECT_EQ(changes, 4);

    TZEVPointList copy;
    copy.AddPoint(9, 9);
    int copied = 0;
    copy.OnChange = [&](TObject*) { ++copied; };
    // Clone copies from the list into its argument and replaces the point (9, 9). The handler was
    // attached after that point was added, so both counted changes come from the cloning.
    list.Clone(&copy);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetPoint(1), (TPoint{7, 7}));
    EXPECT_EQ(copied, 2);
}

} // namespace
