// The library's own files (resource lists, face controllers, image list items) saved over
// an old file on a disk that fails the save: the save is refused, the old file stays as it
// was and no temporary is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVFaceController.h"
#include "controls/base/ZEVCFCSettings.h"
#include "controls/base/ZEVImageList.h"
#include "platform/rtl/Exceptions.h"
#include "tests/controls/base/DrawingFixture.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FileSizeLimit.h"

using LibraryFiles = ControlLibraryTest;

TEST_F(LibraryFiles, ASaveTheDiskRefusesKeepsTheOldFile) {
    const String dir = FreshFolder();
    TZEVBitmapList bitmaps(nullptr);
    bitmaps.Item(bitmaps.Add())->SetBitmap(WhiteBitmap(40, 30, clRed).get());
    TZEVFaceController faces(nullptr);
    auto* colour = new TZEVColorObject;
    colour->SetColor(clRed);
    faces.AddSettingObject(colour);
    faces.States()->Add()->Add(colour, false);
    TZEVImageListItem images(16, 16);
    const struct {
        const char* File;
        std::function<void(const String&)> Save;
    } savers[] = {
        {"list.bml", [&](const String& Name) { bitmaps.SaveToFile(Name); }},
        {"faces.cfc", [&](const String& Name) { faces.SaveToFile(Name); }},
        {"images.iml", [&](const String& Name) { images.SaveToFile(Name); }},
    };
    std::vector<std::string> files;
    for (const auto& s : savers) {
        SCOPED_TRACE(s.File);
        const String name = dir + s.File;
        WriteBytes(name, "old");
        {
            FileSizeLimit limit(16);   // as a full disk fails a write, with a reason of its own
            EXPECT_THROW(s.Save(name), EWriteError);
        }
        EXPECT_EQ(FileBytes(name), "old");
        files.push_back(s.File);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(NamesIn(dir), files) << "no temporary";
    }
}
