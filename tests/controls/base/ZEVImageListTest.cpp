// Image lists: strips of equally sized images with their masks, as button glyphs use them.
#include <gtest/gtest.h>

#include <memory>

#include "controls/base/ZEVImageList.h"
#include "controls/base/ZEVStreams.h"
#include "platform/gfx/Blit.h"
#include "tests/controls/base/DrawingFixture.h"
#include "tests/platform/rtl/TempFolder.h"

namespace {

using ImageListItem = ControlLibraryTest;

// An image Width x Height in one colour.
std::unique_ptr<TBitmap> Image(TColor Color, int Width = 16, int Height = 16) { return WhiteBitmap(Width, Height, Color); }

// The colour of each image, read at the image's (1, 1).
std::vector<COLORREF> Colours(TZEVImageListItem& Item) {
    std::vector<COLORREF> c;
    // The point is relative to the image, so 1, 1 is looked up inside each slot and not on the
    // whole strip.
    for (Integer i = 0; i < Item.Count(); ++i) c.push_back(static_cast<COLORREF>(Item.GetColorAtPoint({1, 1}, i)));
    return c;
}

TEST_F(ImageListItem, TheStripGrowsBySlotsAndChecksSizes) {
    TZEVImageListItem item(16, 16);
    int changes = 0;
    item.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(item.Add(Image(clRed).get(), nullptr), 0);
    // The strip grows four slots at a time: one image already makes it 4 * 16 = 64 wide, the next
    // three fit in, and the fifth takes it to 128.
    EXPECT_EQ(item.GetImageBitmap()->Width(), 64);
    for (int i = 1; i < 4; ++i) item.Add(Image(clBlue).get(), nullptr);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 64);
    EXPECT_EQ(item.Add(Image(clLime).get(), nullptr), 4);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 128);
    // Used counts the pixels taken by images, 5 * 16, and not the width of the strip. Growing the
    // strip reports no change of its own, hence five changes for five images.
    EXPECT_EQ(item.Used(), 80);
    EXPECT_EQ(changes, 5);

    // A wider bitmap of whole images gives its left one.
    auto wide = Image(clBlue, 48, 16);
    wide->Canvas()->Brush()->SetColor(clRed);
    wide->Canvas()->FillRect({0, 0, 16, 16});
    EXPECT_EQ(item.Add(wide.get(), nullptr), 5);
    // Reads the last pixel of the slot: red shows that the whole slot came from the left image and
    // nothing of the blue part.
    EXPECT_EQ(item.GetColorAtPoint({15, 15}, 5), clRed);
    // 20 is no multiple of 16, 15 is the wrong height, and 8 is narrower than one image.
    for (auto size : {std::pair{20, 16}, std::pair{16, 15}, std::pair{8, 16}}) {
        try {
            item.Add(Image(clRed, size.first, size.second).get(), nullptr);
            // This records the failure without leaving the loop, so the other sizes are still
            // tried.
            ADD_FAILURE() << size.first << "x" << size.second;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "Invalid image size");
        }
    }
    // The three refused bitmaps left no slot behind, so the blank one below gets index 6.
    EXPECT_EQ(item.Count(), 6);
    EXPECT_EQ(item.Add(nullptr, nullptr), 6);  // a blank slot
    EXPECT_THROW(TZEVImageListItem(0, 16), EInvalidGraphicOperation);
    EXPECT_THROW(TZEVImageListItem(16, -1), EInvalidGraphicOperation);
}

TEST_F(ImageListItem, AFullStripRefusesMoreAndKeepsItsImages) {
    TZEVImageListItem item(16, 1);  // one row high: the width is what counts
    // 2048 images of 16 pixels make exactly 32768, the widest strip; one more image would need
    // 32784.
    for (int i = 0; i < 2048; ++i) item.Add(nullptr, nullptr);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 32768);
    try {
        item.Add(Image(clRed, 16, 1).get(), nullptr);
        FAIL() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Too many images");
    }
    // The refused image must change neither the count nor the used width.
    EXPECT_EQ(item.Count(), 2048);
    EXPECT_EQ(item.Used(), 2048 * 16);
    // The last slot still takes an image where it should.
    item.Replace(2047, Image(clRed, 16, 1).get(), nullptr);
    EXPECT_EQ(item.GetColorAtPoint({15, 0}, 2047), clRed);
    // The last slot starts at 2047 * 16 = 32752, and the right edge is exclusive.
    EXPECT_EQ(item.GetImageRect(2047), (TRect{32752, 0, 32768, 1}));
}

TEST_F(ImageListItem, AHugeGrowthStepGrowsTheStripOnlyToItsWidest) {
    // A growth step read from a file may be anything: the strip then grows to the widest
    // strip at most, and the images still go in.
    TZEVImageListItem item(16, 1);
    // 16 times this step does not fit in 32 bits, so the step has to be limited before the new
    // width is worked out from it.
    item.SetAllocBy(0x7FFFFFFF);
    EXPECT_EQ(item.Add(Image(clRed, 16, 1).get(), nullptr), 0);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 32768);
    EXPECT_EQ(item.Add(Image(clBlue, 16, 1).get(), nullptr), 1);
    // Deleting moves the later images one slot down, so blue is now read in slot 0.
    item.Delete(0);
    EXPECT_EQ(item.Count(), 1);
    EXPECT_EQ(item.GetColorAtPoint({0, 0}, 0), clBlue);
}

TEST_F(ImageListItem, InsertDeleteAndMoveKeepTheSlotsInOrder) {
    TZEVImageListItem item(16, 16);
    for (TColor c : {clRed, clLime, clBlue}) item.Add(Image(c).get(), nullptr);
    // Index 5 is beyond the three images, so the new one goes to the end and not into a slot of
    // its own at 5.
    item.Insert(5, Image(clYellow).get(), nullptr);
    EXPECT_EQ(Colours(item), (std::vector<COLORREF>{clRed, clLime, clBlue, clYellow}));
    item.Insert(1, Image(clFuchsia).get(), nullptr);
    EXPECT_EQ(Colours(item), (std::vector<COLORREF>{clRed, clFuchsia, clLime, clBlue, clYellow}));
    EXPECT_EQ(item.GetImageRect(4), (TRect{64, 0, 80, 16}));

    int changes = 0;
    item.OnChange = [&](TObject*) { ++changes; };
    // There is no image 9: nothing is removed and no change is reported.
    item.Delete(9);
    EXPECT_EQ(changes, 0);
    item.Delete(0);
    EXPECT_EQ(Colours(item), (std::vector<COLORREF>{clFuchsia, clLime, clBlue, clYellow}));
    EXPECT_EQ(item.Used(), 64);
    // The target is the index the image has afterwards: fuchsia leaves slot 0, the others move
    // down, and it ends up in slot 3. The used width stays 4 * 16.
    item.Move(0, 3);
    EXPECT_EQ(Colours(item), (std::vector<COLORREF>{clLime, clBlue, clYellow, clFuchsia}));
    EXPECT_EQ(item.Used(), 64);

    TZEVImageListItem other(16, 16);
    other.Add(Image(clAqua).get(), nullptr);
    other.Add(Image(clMaroon).get(), nullptr);
    // The images of the other item go in as a block in their own order, taking slots 1 and 2.
    item.InsertImages(1, &other);
    item.AddImages(&other);
    EXPECT_EQ(Colours(item), (std::vector<COLORREF>{clLime, clAqua, clMaroon, clBlue, clYellow, clFuchsia, clAqua,
                                                    clMaroon}));
    TZEVImageListItem small(8, 8);
    // Images of another size can't share the strip, so the whole call is refused.
    EXPECT_THROW(item.AddImages(&small), EInvalidGraphicOperation);
}

TEST_F(ImageListItem, MaskedImagesDrawOverTheCanvas) {
    TZEVImageListItem item(16, 16);
    item.SetMaskedState(true);
    // Without a mask the slot's mask is black: the whole image shows.
    item.Add(Image(clRed).get(), nullptr);
    // With a transparent colour: a blue square on white, the white left as it was.
    auto square = Image(clWhite);
    square->Canvas()->Brush()->SetColor(clBlue);
    square->Canvas()->FillRect({4, 4, 12, 12});
    item.AddMasked(square.get(), clWhite);

    auto target = WhiteBitmap(40, 20, clLime);
    item.Draw(target->Canvas(), 0, 0, 0);
    // The second image is drawn at x 20, so its square from 4 to 11 lands on x 24 to 31. At 32 the
    // lime of the target shows again.
    item.Draw(target->Canvas(), 20, 0, 1);
    EXPECT_EQ(PixelAt(*target, 0, 0), clRed);
    EXPECT_EQ(PixelAt(*target, 15, 15), clRed);
    EXPECT_EQ(PixelAt(*target, 20, 0), clLime);
    EXPECT_EQ(PixelAt(*target, 24, 4), clBlue);
    EXPECT_EQ(PixelAt(*target, 32, 4), clLime);
    // Drawing with a mask must leave the canvas's copy mode at its usual value, or whatever is
    // drawn next would be combined with the target.
    EXPECT_EQ(target->Canvas()->CopyMode(), SRCCOPY);

    auto ext = WhiteBitmap(20, 20, clLime);
    // Centred, a 16 pixel image in 20 pixels starts at (20 - 16) / 2 = 2. So 2, 2 on the canvas is
    // the transparent corner of the image, and 7, 7 is its pixel 5, 5 inside the square.
    const TRect drawn = item.DrawExt(ext->Canvas(), {0, 0, 20, 20}, BDF_CENTER, 1);
    EXPECT_EQ(drawn, (TRect{2, 2, 18, 18}));
    EXPECT_EQ(PixelAt(*ext, 2, 2), clLime);
    EXPECT_EQ(PixelAt(*ext, 7, 7), clBlue);

    TSnapshotSheet sheet(2, 1, 40, 20);
    sheet.Canvas()->Draw(0, 0, target.get());
    sheet.Canvas()->Draw(40, 0, ext.get());
    sheet.Save("image_list_masked.png");
}

TEST_F(ImageListItem, RecordsComeBackWithStripsTrimmedToTheImages) {
    struct Form {
        bool Masked, Compressed;
        TZEVSavePixelFormat Format;
    };
    for (Form f : {Form{false, false, spfDefault}, Form{true, false, spf8bit}, Form{true, true, spfDefault},
                   Form{false, true, spf4bit}}) {
        TZEVImageListItem item(16, 16);
        item.SetMaskedState(f.Masked);
        item.SetCompressed(f.Compressed);
        item.SetPixelFormat(f.Format);
        item.SetDescription("glyphs");
        for (TColor c : {clRed, clLime, clBlue}) item.Add(Image(c).get(), nullptr);
        EXPECT_EQ(item.GetImageBitmap()->Width(), 64);
        TMemoryStream s;
        item.SaveToStream(&s);
        // Saving changes the item itself: its strip is cut from four slots to the three in use, 3
        // * 16 = 48.
        EXPECT_EQ(item.GetImageBitmap()->Width(), 48);

        s.SetPosition(0);
        // Made with another size on purpose, so the 16 checked below can come only from the
        // record.
        TZEVImageListItem back(8, 8);
        back.LoadFromStream(&s);
        // Loading reads the record to its last byte and no further, which lets records stand one
        // after the other in a stream.
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(back.Description(), "glyphs");
        EXPECT_EQ(back.Width(), 16);
        EXPECT_EQ(back.Masked(), f.Masked);
        EXPECT_EQ(back.PixelFormat(), f.Format);
        EXPECT_EQ(back.GetImageBitmap()->Width(), 48);
        EXPECT_EQ(Colours(back), (std::vector<COLORREF>{clRed, clLime, clBlue})) << f.Masked << f.Compressed;
        back.Add(Image(clYellow).get(), nullptr);  // lands after the three
        EXPECT_EQ(back.GetColorAtPoint({0, 0}, 3), clYellow);
    }
}

TEST_F(ImageListItem, DamagedRecordsLeaveAnEmptyItem) {
    TZEVImageListItem good(16, 16);
    good.Add(Image(clRed).get(), nullptr);
    TMemoryStream whole;
    good.SaveToStream(&whole);
    // The length is given because the record contains zero bytes, where a plain C string would
    // end.
    const std::string bytes(static_cast<const char*>(whole.Memory()), static_cast<std::size_t>(whole.Size()));
    auto with = [&](std::size_t At, std::uint32_t Value) {
        std::string b = bytes;
        // Writes the value over four bytes with the lowest first, so 3 becomes 3, 0, 0, 0. The
        // offsets follow from the layout below: a flags byte, three numbers of 4 bytes and one
        // byte for masked put the count at 1 + 12 + 1 = 14.
        for (int i = 0; i < 4; ++i) b[At + i] = static_cast<char>(Value >> (8 * i));
        return b;
    };
    // The flags byte, then height, width, alloc-by, masked, count, the strip.
    const std::string cases[] = {
        with(1, 0),             // height 0
        with(5, 0xFFFFFFFF),    // width -1
        with(14, 0x7FFFFFFF),   // more images than a strip holds
        with(14, 3),            // more images than the strip has
        bytes.substr(0, bytes.size() - 5),
    };
    for (const std::string& c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.data(), static_cast<Int64>(c.size()));
        s.SetPosition(0);
        TZEVImageListItem item(16, 16);
        // The item holds an image before the load, so a count of 0 afterwards shows that a failed
        // load empties it and does not keep the old content.
        item.Add(Image(clBlue).get(), nullptr);
        EXPECT_ANY_THROW(item.LoadFromStream(&s));
        EXPECT_EQ(item.Count(), 0);
        EXPECT_EQ(item.Used(), 0);
    }
}

TEST_F(ImageListItem, OneItemFilesAndBitmapStrips) {
    const String dir = FreshFolder();
    TZEVImageListItem item(16, 16);
    item.Add(Image(clRed).get(), nullptr);
    item.SaveToFile(dir + "one.iml");
    const std::string file = FileBytes(dir + "one.iml");
    // The length has to be passed, since the expected bytes contain zeros and would otherwise be
    // cut at the first one.
    EXPECT_EQ(file.substr(0, 17), std::string("\x08ZEVIML30\1\0\0\0\x11\0\0\0", 17));
    TZEVImageListItem back(8, 8);
    back.LoadFromFile(dir + "one.iml");
    EXPECT_EQ(Colours(back), (std::vector<COLORREF>{clRed}));
    TZEVImageListItem viaList(8, 8);
    // Reads one item by its index straight from the file, without a list object; the file of a
    // single item has it at index 0.
    EXPECT_TRUE(ZEVIMLGetItem(dir + "one.iml", 0, &viaList));
    EXPECT_EQ(viaList.Count(), 1);

    // A bitmap of three images side by side, white as the transparent colour.
    auto strip = WhiteBitmap(30, 10);
    strip->Canvas()->Brush()->SetColor(clBlue);
    // The strip is 30 wide, so each of the three images gets 10. The square from 12 to 17 lies in
    // the middle one, at 2 to 7 of that image.
    strip->Canvas()->FillRect({12, 2, 18, 8});
    strip->SaveToFile(dir + "strip.bmp");
    TZEVImageListItem loaded(16, 16);
    // The item takes its new size from the file, 30 / 3 = 10 wide, in place of the 16 it was made
    // with. The description becomes the file name without its folder.
    EXPECT_TRUE(loaded.LoadFromBitmap(dir + "strip.bmp", 3, true));
    EXPECT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Width(), 10);
    EXPECT_EQ(loaded.Description(), "strip.bmp");
    auto target = WhiteBitmap(10, 10, clLime);
    loaded.Draw(target->Canvas(), 0, 0, 1);
    // 3, 3 of image 1 is in the blue square. At 0, 0 the image is white, its transparent colour,
    // and the lime stays.
    EXPECT_EQ(PixelAt(*target, 3, 3), clBlue);
    EXPECT_EQ(PixelAt(*target, 0, 0), clLime);
    // 30 pixels can't be shared out evenly among four images.
    EXPECT_THROW(loaded.LoadFromBitmap(dir + "strip.bmp", 4, false), Exception);
}

TEST_F(ImageListItem, TheImageListAnswersForItsItems) {
    TZEVImageList list(nullptr);
    TZEVChangeLink link;
    int changes = 0;
    link.OnChange = [&](TObject*) { ++changes; };
    // The link is registered before the first item is added, so that this is counted as well.
    list.RegisterChanges(&link);
    list.Add();
    EXPECT_EQ(changes, 1);
    list.Item(0)->Add(Image(clRed).get(), nullptr);
    EXPECT_EQ(list.ItemCount(0), 1);
    // -1 stands for an item that does not exist, so it can't be mistaken for the count of an empty
    // one.
    EXPECT_EQ(list.ItemCount(1), -1);
    EXPECT_TRUE(list.IsValidItem(0, 0));
    EXPECT_FALSE(list.IsValidItem(0, 1));
    EXPECT_EQ(list.Dimensions(0, 1), 16);
    EXPECT_EQ(list.Dimensions(0, 2), 0);
    // There is no item 3; the answer is white and not an error.
    EXPECT_EQ(list.TransparentColor(3, 0), 0xFFFFFF);
    // Called without an index it gives the first item.
    EXPECT_EQ(list.GetList(), list.Item(0));

    const String dir = FreshFolder();
    list.SaveToFile(dir + "list.iml");
    TZEVImageList back(nullptr);
    back.LoadFromFile(dir + "list.iml");
    ASSERT_EQ(back.Count(), 1);
    TBitmap image;
    // The image is copied into a bitmap of the caller's, and its colour shows that the picture
    // itself came through the file and not just the item count.
    back.GetBitmapItem(0, 0, &image);
    EXPECT_EQ(PixelAt(image, 5, 5), clRed);
}

} // namespace
