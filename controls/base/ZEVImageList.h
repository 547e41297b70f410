#pragma once
// Image lists: each item keeps equally sized images side by side in one strip bitmap,
// with a monochrome mask strip when masked (black where the image shows, white where it
// is transparent; the image strip is black there). The strip grows by AllocBy slots at a
// time up to 32768 pixels. Items also serve on their own, as the glyph cache of buttons.
#include <memory>
#include <vector>

#include "controls/base/ZEVCustomImageList.h"

class TZEVImageListItem : public TZEVListItem {
public:
    // 16 x 16, growing by 4 images, not masked, empty.
    explicit TZEVImageListItem(TComponent* AOwner);
    // An item of its own (no owner); "Invalid image size" for a side below 1.
    TZEVImageListItem(Integer Width, Integer Height);
    ~TZEVImageListItem() override;

    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    // Index 0 the width, 1 the height; a new size empties the item. Sizes below 1, and
    // the size it has, are ignored.
    void SetInteger(Integer Index, Integer Value);
    void SetWidth(Integer Value) { SetInteger(0, Value); }
    void SetHeight(Integer Value) { SetInteger(1, Value); }
    Integer AllocBy() const { return FAllocBy; }
    // Values below 1 are ignored.
    void SetAllocBy(Integer Value);
    bool Masked() const { return FMasked; }
    // Switches the mask strip on (sized to the image strip) or off; the images stay.
    void SetMaskedState(bool Value);
    TZEVSavePixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TZEVSavePixelFormat Value) { FPixelFormat = Value; }
    Integer Count() const { return static_cast<Integer>(FSlots.size()); }
    // The strip width in use: Count x Width.
    Integer Used() const { return FUsed; }

    // A bitmap Height high and a multiple of Width wide gives its left image; null gives
    // a blank slot. Returns the new index, -1 when there was no image. "Invalid image size"
    // for another bitmap, "Too many images" when the strip would pass 32768 pixels.
    Integer Add(TBitmap* Image, TBitmap* Mask);
    // The mask is made from the image's pixels of TransparentColor.
    Integer AddMasked(TBitmap* Image, TColor TransparentColor);
    // An index past the last adds.
    void Insert(Integer Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(Integer Index, TBitmap* Image, TColor TransparentColor);
    // Without a mask a masked item's slot shows the image whole (its mask black).
    void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(Integer Index, TBitmap* Image, TColor TransparentColor);
    // An index outside the images does nothing.
    void Delete(Integer Index);
    void Move(Integer CurIndex, Integer NewIndex);
    void Clear();
    // Other's images (of the same size) appended, or inserted at Index in their order.
    void AddImages(TZEVImageListItem* Other);
    void InsertImages(Integer Index, TZEVImageListItem* Other);
    void Assign(TPersistent* Source) override;

    // One image (or its mask) copied into Bitmap, sized Width x Height.
    void GetBitmap(Integer Index, TBitmap* Bitmap);
    void GetMaskBitmap(Integer Index, TBitmap* Bitmap);
    TBitmap* GetImageBitmap() const { return FImage.get(); }
    TBitmap* GetImageMaskBitmap() const { return FMask.get(); }
    TRect GetImageRect(Integer Index) const;
    // The image's bottom-left pixel.
    TColor TransparentColor(Integer Index);
    TColor GetColorAtPoint(const TPoint& Point, Integer Index);

    // At its own size with the canvas's copy mode; masked: the mask with AND, then the
    // image with OR.
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index);
    TRect DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer Index);
    void ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor Color, Integer Index);

    // A bitmap file of Count images side by side becomes the item. "Cannot open file" for
    // an empty picture or a width that Count does not divide.
    bool LoadFromBitmap(const String& FileName, Integer Count, bool Masked);
    // A container list file of this one item.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    bool GetEmpty() override { return Count() == 0; }
    void FreeData() override { Clear(); }
    Byte WriteFlag() override;
    // Height, Width, AllocBy, Masked, the count, then the strips.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    // "Internal", and "Bitmap" of older descriptions (read only).
    void DefineProperties(TFiler* Filer) override;
    const TPropList& PublishedProperties() const override;

private:
    struct TSlot {
        Word Left = 0;      // Width x position
        Byte HasMask = 0;
        Byte Spare = 0;
    };
    void Init();
    // One more slot at the end, the strips grown when full; its index.
    Integer PrepareSpace();
    Integer GrownStripWidth(Integer Needed) const;
    // False for no bitmap; raises for a bitmap of the wrong size.
    bool CheckImage(TBitmap* Bitmap) const;
    void CheckIndex(Integer Index) const;
    TRect Slot(Integer Index) const { return GetImageRect(Index); }
    void GrowStrips(Integer Width);
    void ReadStrips(TStream* Stream, Integer ImageCount);

    Integer FWidth = 16;
    Integer FHeight = 16;
    Integer FAllocBy = 4;
    bool FMasked = false;
    TZEVSavePixelFormat FPixelFormat = spfDefault;
    std::unique_ptr<TBitmap> FImage;
    std::unique_ptr<TBitmap> FMask;
    Integer FUsed = 0;
    std::vector<TSlot> FSlots;
};

class TZEVImageList : public TZEVCustomImageList {
public:
    explicit TZEVImageList(TComponent* AOwner);

    // The item at Index.
    TZEVImageListItem* GetList() const { return Count() > 0 ? Item(Index()) : nullptr; }
    TZEVImageListItem* Item(Integer ListIndex) const { return static_cast<TZEVImageListItem*>(GetItem(ListIndex)); }

    TCanvas* BmpCanvas(Integer ListIndex) override;
    TRect ItemRect(Integer ListIndex, Integer Index) override;
    Integer Dimensions(Integer ListIndex, Integer Which) override;
    // -1 for an item that is not there.
    Integer ItemCount(Integer ListIndex) override;
    bool IsValidItem(Integer ListIndex, Integer Index) override;
    void GetBitmapItem(Integer ListIndex, Integer Index, TBitmap* Bitmap) override;
    bool Masked(Integer ListIndex) override;
    HPALETTE Palette(Integer ListIndex) override;
    TColor TransparentColor(Integer ListIndex, Integer Index) override;
    TColor GetColorAtPoint(const TPoint& Point, Integer ListIndex, Integer Index) override;
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer ListIndex, Integer Index) override;
    TRect DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer ListIndex, Integer Index) override;
    void ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor TransparentColor,
                  Integer ListIndex, Integer Index) override;

    void Assign(TPersistent* Source) override;

private:
    bool Has(Integer ListIndex) const { return ListIndex >= 0 && ListIndex < Count(); }
};

// Item Index of an image list file loaded into Item.
bool ZEVIMLGetItem(const String& FileName, Integer Index, TZEVImageListItem* Item);
