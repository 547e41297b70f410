// Resource lists: their list files and stream forms, change links, bitmap lists and the
// global container.
#include <gtest/gtest.h>

#include <memory>

#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVStreams.h"
#include "platform/rtl/Filer.h"
#include "tests/controls/base/DrawingFixture.h"
#include "tests/platform/rtl/TempFolder.h"

namespace {

using ResourceList = ControlLibraryTest;

// Puts four bytes together, lowest first. The cast to Byte comes before the widening, because a
// negative char such as 0xFF would otherwise spread ones over the upper bytes.
std::uint32_t Int32At(const std::string& B, std::size_t At) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<Byte>(B[At + i])) << (8 * i);
    return v;
}

// The reverse of Int32At, lowest byte first. The braces build the string from four characters, so
// zero bytes are kept and the length is 4 for every value.
std::string Int32Bytes(std::uint32_t V) {
    return {static_cast<char>(V), static_cast<char>(V >> 8), static_cast<char>(V >> 16), static_cast<char>(V >> 24)};
}

// A bitmap list of items with a plain colour each.
void AddColoured(TZEVBitmapList& List, TColor Color, const String& Description = "") {
    auto* item = List.Item(List.Add());
    // The bitmap is a temporary that is freed at the end of this statement, so this relies on
    // SetBitmap not holding on to the pointer.
    item->SetBitmap(WhiteBitmap(4, 3, Color).get());
    item->SetDescription(Description);
}

TEST_F(ResourceList, EmptyAndPlainItemFilesByteForByte) {
    const String dir = FreshFolder();
    TZEVImageList images(nullptr);
    images.SaveToFile(dir + "empty.iml");
    // A length byte, the eight characters of the signature and a 32-bit count make 13 bytes. The
    // length is given to the string because the zeros would otherwise cut it short.
    EXPECT_EQ(FileBytes(dir + "empty.iml"), std::string("\x08ZEVIML30\0\0\0\0", 13));

    TZEVBitmapList bitmaps(nullptr);
    bitmaps.Add();
    bitmaps.SaveToFile(dir + "plain.bml");
    // After the count comes one offset for each item. 0x11 is 17 = 1 + 8 + 4 + 4, the place right
    // behind the offsets, where the record of a plain item is a single zero byte.
    EXPECT_EQ(FileBytes(dir + "plain.bml"), std::string("\x08ZEVBML30\1\0\0\0\x11\0\0\0\0", 18));

    // A long description is cut to 255 characters; the ident goes out as 32 bits.
    bitmaps.Item(0)->SetDescription(String(300, 'd'));
    bitmaps.Item(0)->SetIdent(65535);
    bitmaps.SaveToFile(dir + "described.bml");
    const std::string d = FileBytes(dir + "described.bml");
    // 17 bytes lead up to the record. It holds a flag byte, a length byte with 255 characters, and
    // four bytes of ident, which therefore starts at 17 + 1 + 256 = 274.
    ASSERT_EQ(d.size(), 17u + 1 + 256 + 4);
    // The flags tell which fields follow: 0x02 announces the description and 0x04 the ident, and
    // this item has both.
    EXPECT_EQ(static_cast<Byte>(d[17]), 0x06);
    EXPECT_EQ(static_cast<Byte>(d[18]), 255);
    EXPECT_EQ(Int32At(d, 17 + 1 + 256), 65535u);
}

TEST_F(ResourceList, FilesComeBackWithTheirBitmapsAndOffsets) {
    const String dir = FreshFolder();
    TZEVBitmapList list(nullptr);
    AddColoured(list, clRed, "красный");
    AddColoured(list, clBlue, "blue");
    list.Item(1)->SetCompressed(true);
    list.Item(1)->SetPixelFormat(spf4bit);
    list.Item(1)->SetIdent(7);
    list.SaveToFile(dir + "two.bml");

    TZEVBitmapList back(nullptr);
    back.LoadFromFile(dir + "two.bml");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(0)->Description(), "красный");
    EXPECT_EQ(back.Item(1)->Ident(), 7);
    EXPECT_TRUE(back.Item(1)->Compressed());
    EXPECT_EQ(back.Item(1)->PixelFormat(), spf4bit);
    // The last pixel of the 4 by 3 bitmap, read back from a compressed item.
    EXPECT_EQ(PixelAt(*back.Item(1)->GetBitmap(), 3, 2), clBlue);
    EXPECT_EQ(back.GetItemByName("blue"), back.Item(1));

    Integer count = 0;
    std::vector<Integer> offsets;
    // Reads the kind, the count and the offsets straight from the file, without a list object.
    EXPECT_EQ(ZEVListGetFileType(dir + "two.bml", count, &offsets), icBitmap);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(offsets.size(), 2u);
    // The first record follows the header and two offsets: 1 + 8 + 4 + 2 * 4 = 21.
    EXPECT_EQ(offsets[0], 21);
    TBitmap second;
    EXPECT_TRUE(ZEVBMLGetItem(dir + "two.bml", 1, &second));
    EXPECT_EQ(PixelAt(second, 0, 0), clBlue);

    WriteBytes(dir + "other.bin", "BM not a list");
    EXPECT_EQ(ZEVListGetFileType(dir + "other.bin", count, &offsets), icInvalid);
    // A file of another format is an error here and not a false result, although the type query
    // above reports it quietly as icInvalid.
    EXPECT_THROW(ZEVBMLGetItem(dir + "other.bin", 0, &second), Exception);
}

TEST_F(ResourceList, IdentsKeepTheirLow16Bits) {
    const String dir = FreshFolder();
    // A hand-made file with one record whose flag byte 0x04 announces only an ident. 0x10001 needs
    // 17 bits, and the low 16 of them are 1.
    WriteBytes(dir + "wide.bml", std::string("\x08ZEVBML30\1\0\0\0\x11\0\0\0\x04", 18) + Int32Bytes(0x10001));
    TZEVBitmapList list(nullptr);
    list.LoadFromFile(dir + "wide.bml");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->Ident(), 1);
}

TEST_F(ResourceList, AFileOfAnotherKindNamesTheFileAndTheClass) {
    const String dir = FreshFolder();
    TZEVBitmapList bitmaps(nullptr);
    AddColoured(bitmaps, clRed);
    bitmaps.SaveToFile(dir + "list.bml");
    TZEVImageList images(nullptr);
    // Gives the list something to lose, so the count at the end can show that the refused file did
    // not touch it.
    images.Add();
    try {
        images.LoadFromFile(dir + "list.bml");
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The class named is the one that tried to read, not the one that wrote the file.
        EXPECT_EQ(e.Message(), "Cannot open file " + dir + "list.bml: TZEVImageList");
    }
    EXPECT_EQ(images.Count(), 1);  // unchanged
}

// Damaged files end in the error naming the file, with no half-read list left behind,
// and nothing read or allocated past what the file holds.
TEST_F(ResourceList, DamagedFilesAreRefused) {
    const String dir = FreshFolder();
    TZEVBitmapList good(nullptr);
    AddColoured(good, clRed);
    good.SaveToFile(dir + "good.bml");
    const std::string whole = FileBytes(dir + "good.bml");
    // The signature with its length byte and nothing after it. The cases add their own count and
    // offsets.
    const std::string head("\x08ZEVBML30", 9);
    struct Case {
        const char* What;
        std::string Bytes;
    };
    // The counts and lengths promise more than the bytes behind them: 0x80000000 is negative as a
    // signed number, and a description of 0x50 = 80 characters has only three. Its text is a
    // separate literal because "abc" would be read as further digits of the hex escape.
    const Case cases[] = {
        {"count without offsets", head + Int32Bytes(1000000)},
        {"negative count", head + Int32Bytes(0x80000000u)},
        {"record cut short", whole.substr(0, whole.size() - 10)},
        {"bitmap length past the end", whole.substr(0, 18) + Int32Bytes(0x7FFFFFFF) + "BM"},
        {"description past the end", head + Int32Bytes(1) + Int32Bytes(17) + "\x02\x50" + "abc"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir + "bad.bml", c.Bytes);
        TZEVBitmapList list(nullptr);
        // The list starts with one item, so the count of 0 below means that it was emptied. A file
        // of another kind is refused earlier and leaves the items alone, as the test above shows.
        AddColoured(list, clBlue);
        try {
            list.LoadFromFile(dir + "bad.bml");
            ADD_FAILURE() << c.What << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + dir + "bad.bml: TZEVBitmapList") << c.What;
        }
        EXPECT_EQ(list.Count(), 0) << c.What;
    }
}

TEST_F(ResourceList, TheCurrentIndexStaysInsideTheItems) {
    TZEVBitmapList list(nullptr);
    list.Add();
    list.Add();
    list.SetIndex(1);
    EXPECT_EQ(list.Index(), 1);
    // With two items the valid indexes are 0 and 1. 2 is the first one past the end, and -1 is
    // refused as well, not taken to mean no selection. The current index keeps its value each
    // time.
    for (Integer bad : {3, 2, -1}) {
        try {
            list.SetIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
        EXPECT_EQ(list.Index(), 1);
    }
}

TEST_F(ResourceList, ChangeLinksHearOfChangesUntilTheyGo) {
    // Held by a pointer so that the test can destroy the list while the first link is still alive.
    auto list = std::make_unique<TZEVImageList>(nullptr);
    std::vector<TObject*> heard;
    TZEVChangeLink stays;
    stays.OnChange = [&](TObject* Sender) { heard.push_back(Sender); };
    list->RegisterChanges(&stays);
    // Registering null and unregistering a link that was never registered must both pass without
    // effect.
    list->RegisterChanges(nullptr);
    TZEVChangeLink never;
    list->UnRegisterChanges(&never);
    {
        // This link lives only in the inner block. Its destruction has to take it off the list, or
        // the next Add would call into a dead object.
        TZEVChangeLink goes;
        goes.OnChange = [&](TObject*) { heard.push_back(nullptr); };
        list->RegisterChanges(&goes);
        EXPECT_EQ(goes.Sender(), list.get());
        list->Add();
        // The links are called in the order they were registered. The second handler records null
        // so that the two can be told apart.
        EXPECT_EQ(heard, (std::vector<TObject*>{list.get(), nullptr}));
    }
    heard.clear();
    list->Add();  // the link that went is not called
    EXPECT_EQ(heard, (std::vector<TObject*>{list.get()}));

    // Many edits in one update tell once.
    heard.clear();
    TZEVImageList other(nullptr);
    other.Add();
    other.Add();
    // Replaces the two items the list has by now with two others, and the link hears of it once.
    list->Assign(&other);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(heard.size(), 1u);

    list.reset();
    // The link outlives the list here, so the list must clear its pointer when it goes.
    EXPECT_EQ(stays.Sender(), nullptr);
}

TEST_F(ResourceList, ItemsStreamAsChildrenOfTheirList) {
    TZEVBitmapList list(nullptr);
    AddColoured(list, clRed, "first");
    AddColoured(list, clLime, "second");
    list.Item(1)->SetCompressed(true);
    list.SetDefaultCompressed(true);
    list.SetDefaultPixelFormat(spf8bit);
    TMemoryStream s;
    s.WriteComponent(&list);

    s.SetPosition(0);
    TZEVBitmapList back(nullptr);
    AddColoured(back, clBlue, "dropped");
    // Filled and emptied first, so an item that survived Clear would make the count 3 instead of
    // 2.
    back.Clear();
    s.ReadComponent(&back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(0)->Description(), "first");
    // The items are created by the reader, and the list must be their owner so that they belong to
    // it like added ones.
    EXPECT_EQ(back.Item(1)->Owner(), &back);
    EXPECT_TRUE(back.Item(1)->Compressed());
    EXPECT_EQ(PixelAt(*back.Item(1)->GetBitmap(), 1, 1), clLime);
    EXPECT_TRUE(back.DefaultCompressed());
    EXPECT_EQ(back.DefaultPixelFormat(), spf8bit);

    // The stream form on its own: the count and the records.
    TMemoryStream plain;
    list.SaveToStream(&plain);
    plain.SetPosition(0);
    // The stream form has no signature, so the count is the very first thing in it. Reading it
    // moves the position, which is why the stream is rewound again before the load.
    EXPECT_EQ(stReadInteger(&plain), 2);
    plain.SetPosition(0);
    TZEVBitmapList again(nullptr);
    again.LoadFromStream(&plain);
    EXPECT_EQ(again.Count(), 2);
}

// Three kinds of index are asked for: 0 is an item without a bitmap, 1 holds a bitmap of 4 by 3,
// and 5 does not exist. Missing ones give 0 or white and raise nothing.
TEST_F(ResourceList, BitmapListsAnswerForEmptyAndMissingItems) {
    TZEVBitmapList list(nullptr);
    list.Add();
    AddColoured(list, clRed);
    EXPECT_EQ(list.ItemCount(0), 0);
    EXPECT_FALSE(list.IsValidItem(0, 0));
    EXPECT_EQ(list.ItemCount(1), 1);
    EXPECT_EQ(list.ItemCount(5), 0);
    // The second argument selects the measure: 0 is the width and 1 the height.
    EXPECT_EQ(list.Dimensions(1, 0), 4);
    EXPECT_EQ(list.Dimensions(1, 1), 3);
    EXPECT_EQ(list.TransparentColor(5, 0), 0xFFFFFF);

    auto target = WhiteBitmap(10, 10);
    list.Draw(target->Canvas(), 2, 2, 1, 0);
    EXPECT_EQ(PixelAt(*target, 2, 2), clRed);
    // Drawn at column 2 and 4 wide, the bitmap covers columns 2 to 5, so 6 is the first one
    // untouched.
    EXPECT_EQ(PixelAt(*target, 6, 2), clWhite);
}

TEST_F(ResourceList, ABitmapFileSourceFillsItemsWhenAskedFor) {
    const String dir = FreshFolder();
    TZEVBitmapList file(nullptr);
    AddColoured(file, clRed);
    AddColoured(file, clBlue);
    file.SaveToFile(dir + "lazy.bml");

    TZEVBitmapList list(nullptr);
    list.SetPrefix(ppFixed);
    list.SetFileName(dir + "lazy.bml");
    list.SetSource(sdFile);
    // The item has no bitmap of its own. Its ident picks the record at index 1 in the file, the
    // blue one, which is fetched when GetBitmap asks for it.
    list.Item(list.Add())->SetIdent(1);
    EXPECT_EQ(PixelAt(*list.Item(0)->GetBitmap(), 0, 0), clBlue);
    list.SetSource(sdComponent);  // the fetched bitmaps are let go
    EXPECT_TRUE(list.Item(0)->GetBitmap()->Empty());
}

TEST_F(ResourceList, TheGlobalContainerAndItsIdentifiers) {
    TZEVContainer* global = ZEVContainer;
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->BitmapList()->Empty());
    EXPECT_TRUE(global->ImageList()->Empty());
    EXPECT_TRUE(global->StringList()->Empty());
    EXPECT_TRUE(global->WaveList()->Empty());
    EXPECT_EQ(global->StringList()->Kind(), icStringList);
    EXPECT_EQ(global->WaveList()->Kind(), icWave);

    TZEVImageList local(nullptr);
    TMemoryStream s;
    {
        // The block ends the writer before the stream is rewound and read, so nothing is left in
        // its buffer.
        TWriter w(&s);
        ZEVWriteGlobalIdent(&w, global->ImageList());
        // A list that is not global leaves no trace in the stream, so the two reads below find the
        // image list and then directly the bitmap list.
        ZEVWriteGlobalIdent(&w, &local);  // nothing
        ZEVWriteGlobalIdent(&w, global->BitmapList());
    }
    s.SetPosition(0);
    TReader r(&s);
    EXPECT_EQ(ZEVReadGlobalIdent(&r), global->ImageList());
    EXPECT_EQ(ZEVReadGlobalIdent(&r), global->BitmapList());
    EXPECT_TRUE(ZEVIsGlobalIdent(global->BitmapList()));
    EXPECT_FALSE(ZEVIsGlobalIdent(&local));
    EXPECT_TRUE(ZEVIsSingleItemImageList(global->BitmapList()));
    EXPECT_FALSE(ZEVIsSingleItemImageList(&local));
}

TEST_F(ResourceList, AContainerControlStreamsTheGlobalLists) {
    TZEVContainer* global = ZEVContainer;
    // One item in two of the global lists, while the bitmap list stays empty to show that an empty
    // one comes back empty.
    global->ImageList()->Add();
    global->StringList()->Add();
    TZEVContainerCtrl ctrl(nullptr);
    TMemoryStream s;
    s.WriteComponent(&ctrl);
    // Emptied after writing, so the items counted at the end can only come from the stream.
    global->ImageList()->Clear();
    global->StringList()->Clear();

    s.SetPosition(0);
    TZEVContainerCtrl read(nullptr);
    // Reading into another control fills the global lists, because the control has no lists of its
    // own in this exchange.
    s.ReadComponent(&read);
    EXPECT_EQ(global->ImageList()->Count(), 1);
    EXPECT_EQ(global->StringList()->Count(), 1);
    EXPECT_TRUE(global->BitmapList()->Empty());
}

} // namespace
