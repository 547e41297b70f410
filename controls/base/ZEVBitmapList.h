#pragma once
// Bitmap lists: each item holds one bitmap, stored with the list or fetched when first
// asked for from the list's source: an item of a bitmap list file, a numbered bitmap
// resource of the program, a bitmap module, or a bitmap file in a folder.
#include <memory>

#include "controls/base/ZEVCustomImageList.h"

class TZEVBitmapListItem : public TZEVListItem {
public:
    explicit TZEVBitmapListItem(TComponent* AOwner);
    ~TZEVBitmapListItem() override;

    // The bitmap, fetched from the container's source when it is empty (outside loading).
    // Errors of the file or resource pass to the caller.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value);
    TZEVSavePixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TZEVSavePixelFormat Value) { FPixelFormat = Value; }

    void Assign(TPersistent* Source) override;
    bool GetEmpty() override;
    void FreeData() override;
    Byte WriteFlag() override;
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

private:
    void FetchFromSource();

    std::unique_ptr<TBitmap> FBitmap;
    TZEVSavePixelFormat FPixelFormat = spfDefault;
};

class TZEVBitmapList : public TZEVCustomImageList {
public:
    explicit TZEVBitmapList(TComponent* AOwner);

    // The bitmap of the item at Index.
    TBitmap* Bitmap();
    TZEVBitmapListItem* Item(Integer ListIndex) const { return static_cast<TZEVBitmapListItem*>(GetItem(ListIndex)); }

    // Every item is one image: Index is not used.
    TCanvas* BmpCanvas(Integer ListIndex) override;
    TRect ItemRect(Integer ListIndex, Integer Index) override;
    Integer Dimensions(Integer ListIndex, Integer Which) override;
    Integer ItemCount(Integer ListIndex) override;
    bool IsValidItem(Integer ListIndex, Integer Index) override;
    void GetBitmapItem(Integer ListIndex, Integer Index, TBitmap* Bitmap) override;
    bool Masked(Integer) override { return false; }
    HPALETTE Palette(Integer ListIndex) override;
    TColor TransparentColor(Integer ListIndex, Integer Index) override;
    TColor GetColorAtPoint(const TPoint& Point, Integer ListIndex, Integer Index) override;
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer ListIndex, Integer Index) override;
    TRect DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer ListIndex, Integer Index) override;
    void ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor TransparentColor,
                  Integer ListIndex, Integer Index) override;

private:
    bool Has(Integer ListIndex) const { return ListIndex >= 0 && ListIndex < Count(); }
};

// Item Index of a bitmap list file: its bitmap assigned to Bitmap.
bool ZEVBMLGetItem(const String& FileName, Integer Index, TBitmap* Bitmap);
