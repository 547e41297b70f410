#pragma once
// Image lists: pictures of one size kept side by side, each with its mask, drawn in the
// list's styles (normal, transparent, blended for focus or selection, as a mask, greyed
// when disabled) and with overlay pictures on top.
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Icon.h"
#include "platform/rtl/Component.h"

enum TDrawingStyle : int { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType : int { itImage, itMask };

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);   // CreateSize

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    void SetWidth(int Value);
    void SetHeight(int Value);
    int Count() const { return static_cast<int>(FImages.size()); }

    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value) { FBkColor = Value; }
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value) { FBlendColor = Value; }
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; }
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value) { FImageType = Value; }
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value) { FMasked = Value; }

    // Adds as many pictures as the image's width holds (at least one, cut or padded to
    // the list's size). Mask: white where transparent; null for none. Returns the index
    // of the first one added.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Every pixel of MaskColor is transparent (clDefault: the bottom-left pixel's colour).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    int AddIcon(TIcon* Image);
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    void Delete(int Index);   // -1 deletes them all
    void Clear();
    // Makes picture ImageIndex the overlay number Overlay (0 to 3).
    bool Overlay(int ImageIndex, int Overlay);

    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled = true);
    // Draws with the platform's ILD_ flags, overlay number in bits 8-11.
    bool DrawWithFlags(HDC DC, int X, int Y, int Index, unsigned Flags, bool Enabled = true);

    void GetBitmap(int Index, TBitmap* Image);
    void GetIcon(int Index, TIcon* Image);
    // The picture with alpha 0 where it is transparent.
    const TPixelSurface& Picture(int Index) const;

    TNotifyEvent OnChange;

private:
    void CheckIndex(int Index) const;
    std::vector<TPixelSurface> Cut(TBitmap* Image, const TPixelSurface* Mask, bool UseKey, std::uint32_t Key);
    void Changed();

    int FWidth = 16, FHeight = 16;
    std::vector<TPixelSurface> FImages;
    int FOverlays[4] = {-1, -1, -1, -1};
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};

using HIMAGELIST = TCustomImageList*;
enum : unsigned {
    ILD_NORMAL = 0, ILD_TRANSPARENT = 1, ILD_BLEND25 = 2, ILD_FOCUS = 2, ILD_BLEND50 = 4, ILD_SELECTED = 4,
    ILD_BLEND = 4, ILD_MASK = 0x10, ILD_IMAGE = 0x20, ILD_OVERLAYMASK = 0xF00,
};
constexpr unsigned INDEXTOOVERLAYMASK(unsigned i) { return i << 8; }
BOOL ImageList_Draw(HIMAGELIST List, int Index, HDC DC, int X, int Y, unsigned Style);
int ImageList_GetImageCount(HIMAGELIST List);
