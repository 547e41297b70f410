/*
 * Checks the icon lists that SHGetFileInfo hands out for files, folders and types. IconOf turns a
 * query into a list handle and an index; the tests compare these between paths and sizes, then
 * draw the icons. Small and large icons live in separate lists, so an index means something only
 * together with its list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/SystemImageList.h"
#include "platform/rtl/Files.h"

namespace {

struct IconAnswer {
    std::uintptr_t List;
    int Index;
};

IconAnswer IconOf(const String& Path, unsigned Flags, DWORD Attributes = 0) {
    SHFILEINFO info;
    // Set beforehand, so a query that fills in no index does not leave a random one.
    info.iIcon = -1;
    std::uintptr_t list = SHGetFileInfo(Path.c_str(), Attributes, &info, sizeof info, SHGFI_SYSICONINDEX | Flags);
    return {list, info.iIcon};
}

TEST(SystemImageList, AFileAndAFolderHaveDifferentIconsOfTheList) {
    const String file = ProgramDir() + "notes.txt";
    // The temporary stream closes at the end of the statement, so the file exists before it is
    // asked about.
    std::ofstream(NativeFileName(file)) << "x";
    for (unsigned size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
        IconAnswer a = IconOf(file, size), b = IconOf(ProgramDir(), size);
        ASSERT_NE(a.List, 0u);
        EXPECT_EQ(a.List, b.List);
        EXPECT_NE(a.Index, b.Index);
        HIMAGELIST list = reinterpret_cast<HIMAGELIST>(a.List);
        EXPECT_LT(a.Index, ImageList_GetImageCount(list));
        EXPECT_LT(b.Index, ImageList_GetImageCount(list));
        EXPECT_EQ(list->Width(), size == SHGFI_SMALLICON ? 16 : 32);
    }
    EXPECT_NE(IconOf(file, SHGFI_SMALLICON).List, IconOf(file, SHGFI_LARGEICON).List);
}

TEST(SystemImageList, ATypeNeedNotExistAndTheListComesForAnEmptyPath) {
    const String missing = ProgramDir() + "no/such.doc";
    // Without SHGFI_USEFILEATTRIBUTES the path must exist; with it the attributes alone tell file
    // from folder.
    EXPECT_EQ(IconOf(missing, SHGFI_SMALLICON).List, 0u);
    IconAnswer doc = IconOf(missing, SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES, FILE_ATTRIBUTE_NORMAL);
    IconAnswer dir = IconOf(missing, SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(doc.List, 0u);
    EXPECT_NE(doc.Index, dir.Index);
    EXPECT_EQ(IconOf("", SHGFI_LARGEICON).List, reinterpret_cast<std::uintptr_t>(SystemImageList(false)));
}

TEST(SystemImageList, IconsDrawTransparentlyAtTheirSize) {
    HIMAGELIST list = SystemImageList(true);
    for (int i = 0; i < ImageList_GetImageCount(list); ++i) {
        TPixelSurface pixels(16, 16, 0xFF000000);
        HDC dc = CreateSurfaceDC(&pixels);
        EXPECT_TRUE(ImageList_Draw(list, i, dc, 0, 0, ILD_TRANSPARENT));
        DeleteDC(dc);
        // The surface starts black, so only pixels given another colour count, out of 256.
        int drawn = 0;
        for (std::uint32_t p : pixels.Pixels) drawn += (p & 0xFFFFFF) != 0;
        EXPECT_GT(drawn, 40) << i;       // something shows
        EXPECT_EQ(pixels.At(0, 0) & 0xFFFFFF, 0u) << i;  // the corner stays as it was
    }
}

}  // namespace
