#pragma once
// What controls ask of a list of pictures, whether its items hold strips of images (the
// image list) or one bitmap each (the bitmap list): ListIndex picks the item, Index the
// image in it. Also loading a bitmap from a module by its identifier.
#include "controls/base/ZEVCustomContainer.h"
#include "controls/base/ZEVGraph.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/GdiObject.h"
#include "platform/sys/Modules.h"

class TBitmap;
class TCanvas;

class TZEVCustomImageList : public TZEVCustomContainer {
public:
    using TZEVCustomContainer::TZEVCustomContainer;

    virtual TCanvas* BmpCanvas(Integer ListIndex) = 0;
    virtual TRect ItemRect(Integer ListIndex, Integer Index) = 0;
    // Width (Which 0) or height (Which 1) of one image.
    virtual Integer Dimensions(Integer ListIndex, Integer Which) = 0;
    virtual Integer ItemCount(Integer ListIndex) = 0;
    virtual bool IsValidItem(Integer ListIndex, Integer Index) = 0;
    virtual void GetBitmapItem(Integer ListIndex, Integer Index, TBitmap* Bitmap) = 0;
    virtual bool Masked(Integer ListIndex) = 0;
    virtual HPALETTE Palette(Integer ListIndex) = 0;
    virtual TColor TransparentColor(Integer ListIndex, Integer Index) = 0;
    virtual TColor GetColorAtPoint(const TPoint& Point, Integer ListIndex, Integer Index) = 0;
    virtual void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer ListIndex, Integer Index) = 0;
    // Drawn into R by the BDF_ flags; the rectangle drawn, empty when nothing was.
    virtual TRect DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer ListIndex, Integer Index) = 0;
    // Clipped drawing; Value is the clip offset of the bitmap routines.
    virtual void ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor TransparentColor,
                          Integer ListIndex, Integer Index) = 0;

    // The current item.
    Integer Index() const { return FIndex; }
    // "List index out of bounds (n)" (EInvalidGraphicOperation) for an index that is
    // negative or not below the item count.
    void SetIndex(Integer Value);
    TZEVSavePixelFormat DefaultPixelFormat() const { return FDefaultPixelFormat; }
    void SetDefaultPixelFormat(TZEVSavePixelFormat Value) { FDefaultPixelFormat = Value; }

    // A list of its own class: the items and defaults copied, in one change.
    void Assign(TPersistent* Source) override;
    // DefaultCompressed and DefaultPixelFormat.
    const TPropList& PublishedProperties() const override;

protected:
    Integer FIndex = 0;

private:
    TZEVSavePixelFormat FDefaultPixelFormat = spfDefault;
};

// Loads FileName as a module and the bitmap Ident from it; false when the module does
// not load.
bool ZEVBmpLoadFromFile(const String& FileName, Integer Ident, TBitmap* Bitmap);
// Modules carry no bitmaps here: true, and the bitmap stays as it is.
bool ZEVBmpLoad(HMODULE Module, Integer Ident, TBitmap* Bitmap);

// The colour count a pixel format writes a bitmap with (-1: the bitmap's own form), and
// the flag bits it sets in an item record, and back.
Integer ZEVColorCountOf(TZEVSavePixelFormat Format);
Byte ZEVPixelFormatFlag(TZEVSavePixelFormat Format);
TZEVSavePixelFormat ZEVPixelFormatOfFlags(Byte Flags);

// A control that draws from a picture list keeps the list, the change link it watches the
// list through, and the two indexes; these serve every such control.
// Points List at Value for Owner: the link moves to the new list, and Owner hears when
// that list is freed.
void ZEVLinkImageList(TComponent* Owner, TZEVChangeLink* Link, TZEVCustomImageList*& List, TZEVCustomImageList* Value);
// Index 0 sets ImageIndex, 1 ListIndex; a negative or unchanged value is ignored. True
// when an index changed.
bool ZEVSetImageListIndex(Integer Index, Integer Value, Integer& ImageIndex, Integer& ListIndex);
// True unless List holds the picture (ListIndex, ImageIndex).
bool ZEVImageListEmpty(TZEVCustomImageList* List, Integer ListIndex, Integer ImageIndex);
