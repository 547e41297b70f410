#pragma once
// A stored window shape: the region data (RGNDATA bytes, as GetRegionData gives them)
// of a shaped control, and three border images for its normal, up and down states.
// The data and the images are streamed as binary properties after the published ones,
// so that RegionDataSize is known when the data is read.
#include <memory>
#include <vector>

#include "controls/base/ZEVGraph.h"
#include "controls/base/Zevbase.h"
#include "platform/gfx/Regions.h"

class TBitmap;

// A block of region data of Size bytes (none for 0 or less), and its release.
std::unique_ptr<std::vector<Byte>> AllocRegionData(Integer Size);
void FreeRegionData(std::unique_ptr<std::vector<Byte>>& Data);

class TZEVRegionMask : public TZEVObject {
public:
    TZEVRegionMask();
    ~TZEVRegionMask() override;

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;
    void DefineProperties(TFiler* Filer) override;

    // The byte size of the region data; the setter only stores the number.
    Integer RegionDataSize() const { return FRegionDataSize; }
    void SetRegionDataSize(Integer Value) { FRegionDataSize = Value; }
    // The border images are written through the compressed block stream.
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool Value) { FCompressed = Value; }
    TZEVSavePixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TZEVSavePixelFormat Value) { FPixelFormat = Value; }

    // The stored RGNDATA bytes; null when there are none.
    const RGNDATA* RegionData() const;
    // Index 0 BorderBmp, 1 BorderUpBmp, 2 BorderDnBmp: the image is copied in.
    void SetBorderBmp(Integer Index, TBitmap* Bitmap);
    TBitmap* BorderBmp() const { return FBorderBmp.get(); }
    TBitmap* BorderUpBmp() const { return FBorderUpBmp.get(); }
    TBitmap* BorderDnBmp() const { return FBorderDnBmp.get(); }
    void CreateBorderUpBmp();
    void CreateBorderDnBmp();

    // Allocates RegionDataSize bytes (none for 0).
    void GetMem();
    // Drops the data; the size becomes 0.
    void FreeMem();
    // Takes the block as the mask's data; its size becomes RegionDataSize.
    void SetRegionData(std::unique_ptr<std::vector<Byte>> Data);
    // Fills the allocated block from Region; false when the block is missing or smaller
    // than the region's data.
    bool GetRegionData(HRGN Region);

private:
    std::unique_ptr<TBitmap>& BitmapAt(Integer Index);

    Integer FRegionDataSize = 0;
    bool FCompressed = false;
    TZEVSavePixelFormat FPixelFormat = spfDefault;
    std::unique_ptr<std::vector<Byte>> FData;
    std::unique_ptr<TBitmap> FBorderBmp, FBorderUpBmp, FBorderDnBmp;
};
