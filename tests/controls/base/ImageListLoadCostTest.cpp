// Image-list files and the bitmaps an image list is loaded from cost no more than the
// largest picture their bytes may claim: at most 64 MB for a file under 100 KB, however
// many strips it holds, and a strip that does not fit its record costs nothing more
// for being dropped.
#include <gtest/gtest.h>

#include "controls/base/ZEVImageList.h"
#include "platform/gfx/Graphic.h"
#include "platform/rtl/Exceptions.h"
#include "tests/controls/base/DrawingFixture.h"
#include "tests/platform/gfx/CraftedPictures.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/PeakAllocation.h"

using namespace crafted_pictures;

namespace {

constexpr std::size_t MostBytes = std::size_t{64} << 20;
constexpr std::size_t SmallFile = 100 * 1024;

using ImageListLoadCost = ControlLibraryTest;

String Written(const TBytes& Data, const char* Name) {
    const String name = FreshFolder() + Name;
    WriteFileBytes(name, Data);
    return name;
}

}  // namespace

TEST_F(ImageListLoadCost, AListOrItemFileCostsNoMoreThanItsLargestPicture) {
    const int side = LargestClaimedSide;
    const TBytes strip = RleBmpEndingAtOnce(side);
    const struct {
        const char* name;
        std::vector<TImageListRecord> records;
        bool loads;
    } cases[] = {
        {"a strip that does not fit its record", {{16, 16, false, strip}}, false},
        {"twelve strips of the largest picture", std::vector<TImageListRecord>(12, {side, side, false, strip}), false},
        {"a masked record: two such strips", {{side, side, true, strip}}, false},
        {"one strip of the largest picture", {{side, side, false, strip}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBytes data = ImageListFileOf(c.records);
        ASSERT_LT(data.size(), SmallFile);
        const String name = Written(data, "list.iml");
        {
            TPeakAllocation peak;
            TZEVImageList list(nullptr);
            if (c.loads) {
                list.LoadFromFile(name);
                EXPECT_EQ(list.ItemCount(0), 1);
            } else {
                EXPECT_THROW(list.LoadFromFile(name), Exception);
                EXPECT_EQ(list.Count(), 0) << "no half-read list";
            }
            EXPECT_LE(peak.Peak(), MostBytes);
        }
        if (c.records.size() != 1) continue;
        TPeakAllocation peak;
        TZEVImageListItem item(16, 16);
        if (c.loads) {
            item.LoadFromFile(name);
            EXPECT_EQ(item.Width(), side);
        } else {
            EXPECT_THROW(item.LoadFromFile(name), Exception);
            EXPECT_EQ(item.Count(), 0);
        }
        EXPECT_LE(peak.Peak(), MostBytes);
    }
}

TEST_F(ImageListLoadCost, ABitmapFileCostsNoMoreThanItsPictureHeldAsTheListHoldsIt) {
    // Unmasked, the bitmap's pixels become the strip; masked, an image and a mask are
    // made from them, so the file may claim a third of the pixels.
    const String largest = Written(RleBmpEndingAtOnce(LargestClaimedSide), "largest.bmp");
    const String third = Written(RleBmpEndingAtOnce(2048), "third.bmp");
    const struct {
        const String& file;
        bool masked, loads;
    } cases[] = {{largest, false, true}, {largest, true, false}, {third, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + (c.masked ? " masked" : ""));
        TPeakAllocation peak;
        TZEVImageListItem item(16, 16);
        if (c.loads) {
            EXPECT_TRUE(item.LoadFromBitmap(c.file, 1, c.masked));
            EXPECT_EQ(item.Count(), 1);
        } else {
            EXPECT_THROW(item.LoadFromBitmap(c.file, 1, c.masked), EInvalidGraphic);
            EXPECT_EQ(item.Width(), 16) << "the item stays as it was";
        }
        EXPECT_LE(peak.Peak(), MostBytes);
    }
}
