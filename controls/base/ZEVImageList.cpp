/*
 * Serves image list items by list index: each call picks an item with Item and passes the work to
 * it, since the pixels, masks and sizes live there. Size, count, palette and colour queries test
 * the index with Has and answer with a neutral value when there is no such item. Drawing and the
 * other bitmap calls go straight to the item, so callers check first with IsValidItem. Assign
 * rebuilds the whole list from another one inside a single update.
 */
#include "controls/base/ZEVImageList.h"

#include "platform/gfx/Bitmap.h"

TZEVImageList::TZEVImageList(TComponent* AOwner)
    : TZEVCustomImageList(AOwner, icImageList, ClassOf<TZEVImageListItem>()) {
    RegisterClass(ClassOf<TZEVImageListItem>());  // streamed items are made by name
}

TCanvas* TZEVImageList::BmpCanvas(Integer ListIndex) { return Item(ListIndex)->GetImageBitmap()->Canvas(); }

TRect TZEVImageList::ItemRect(Integer ListIndex, Integer Index) { return Item(ListIndex)->GetImageRect(Index); }

Integer TZEVImageList::Dimensions(Integer ListIndex, Integer Which) {
    if (!Has(ListIndex) || (Which != 0 && Which != 1)) return 0;
    return Which == 0 ? Item(ListIndex)->Width() : Item(ListIndex)->Height();
}

Integer TZEVImageList::ItemCount(Integer ListIndex) { return Has(ListIndex) ? Item(ListIndex)->Count() : -1; }

bool TZEVImageList::IsValidItem(Integer ListIndex, Integer Index) {
    // Has comes first, so no item is asked for at a bad list index. With 3 images, Index 0 to 2
    // passes.
    return Has(ListIndex) && Index >= 0 && Index < Item(ListIndex)->Count();
}

void TZEVImageList::GetBitmapItem(Integer ListIndex, Integer Index, TBitmap* Bitmap) {
    if (Bitmap != nullptr) Item(ListIndex)->GetBitmap(Index, Bitmap);
}

bool TZEVImageList::Masked(Integer ListIndex) { return Item(ListIndex)->Masked(); }

HPALETTE TZEVImageList::Palette(Integer ListIndex) {
    return Has(ListIndex) ? Item(ListIndex)->GetImageBitmap()->Palette() : nullptr;
}

TColor TZEVImageList::TransparentColor(Integer ListIndex, Integer Index) {
    // A missing item answers white, which a caller cannot tell from a real white pixel.
    return Has(ListIndex) ? Item(ListIndex)->TransparentColor(Index) : 0xFFFFFF;
}

TColor TZEVImageList::GetColorAtPoint(const TPoint& Point, Integer ListIndex, Integer Index) {
    return Has(ListIndex) ? Item(ListIndex)->GetColorAtPoint(Point, Index) : 0xFFFFFF;
}

void TZEVImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer ListIndex, Integer Index) {
    Item(ListIndex)->Draw(Canvas, X, Y, Index);
}

TRect TZEVImageList::DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer ListIndex, Integer Index) {
    return Item(ListIndex)->DrawExt(Canvas, R, Flags, Index);
}

void TZEVImageList::ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor TransparentColor,
                             Integer ListIndex, Integer Index) {
    Item(ListIndex)->ClipDraw(Canvas, R, Flags, Value, TransparentColor, Index);
}

void TZEVImageList::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVImageList*>(Source);
    if (other == nullptr) {
        TZEVCustomImageList::Assign(Source);
        return;
    }
    // Emptying, refilling and the new defaults count as one update, closed by EndUpdate after
    // FIndex is back at the first item.
    BeginUpdate();
    Clear();
    AddList(other);
    SetDefaultCompressed(other->DefaultCompressed());
    SetDefaultPixelFormat(other->DefaultPixelFormat());
    FIndex = 0;
    EndUpdate(true);
}

bool ZEVIMLGetItem(const String& FileName, Integer Index, TZEVImageListItem* Item) {
    return ZEVListGetItemFromFile(FileName, icImageList, nullptr, Item, Index);
}
