// Fuzz target for the container list files of the resource lists: any input loaded as an
// image list file and as a bitmap list file either reads or raises one of the platform's
// errors (the file error naming the file, a graphic error from a damaged bitmap); anything
// else (a crash, a sanitizer report, another exception) is a fault. A list that raised
// holds no items.
#include <cstdlib>

#include "controls/base/ZEVBitmapList.h"
#include "controls/base/ZEVImageList.h"

namespace {

void Load(TZEVCustomContainer& List, const std::uint8_t* data, std::size_t size) {
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<Int64>(size));
    stream.SetPosition(0);
    try {
        List.LoadFromListFile(&stream, "fuzz");
    } catch (const Exception&) {
        if (List.Count() != 0) std::abort();
    } catch (...) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TZEVImageList images(nullptr);
    Load(images, data, size);
    TZEVBitmapList bitmaps(nullptr);
    Load(bitmaps, data, size);
    // Whatever was read can be written again.
    TMemoryStream again;
    images.SaveToStream(&again);
    bitmaps.SaveToStream(&again);
    return 0;
}
