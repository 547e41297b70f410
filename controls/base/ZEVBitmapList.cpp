/*
 * Holds one bitmap per list item and loads it only when somebody asks for it. Nearly all list
 * methods go through the item's GetBitmap, so measuring or testing an item can already trigger a
 * read from the list's source. Streaming, GetEmpty and WriteFlag look at the stored bitmap
 * directly and never fetch. The bitmap belongs to its item, and the pointers handed out are only
 * borrowed.
 */
#include "controls/base/ZEVBitmapList.h"

#include "controls/base/ZEVStreams.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeExit.h"

// ---- TZEVBitmapListItem ----

TZEVBitmapListItem::TZEVBitmapListItem(TComponent* AOwner)
    : TZEVListItem(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

// Defined here, where TBitmap is a complete type, as the unique_ptr needs that to delete it.
TZEVBitmapListItem::~TZEVBitmapListItem() = default;

TBitmap* TZEVBitmapListItem::GetBitmap() {
    const TComponentState state = ComponentState();
    // While designing or loading, an empty bitmap is returned as it is. Otherwise an item that is
    // still empty after a fetch tries again at the next call.
    if (!state.contains(csDesigning) && !state.contains(csLoading) && FBitmap->Empty() && Container() != nullptr) {
        BeginUpdate();
        // Ends the update even when the fetch throws, so the item is not left with an open one.
        TScopeExit endUpdate([&] { EndUpdate(false); });
        FetchFromSource();
    }
    return FBitmap.get();
}

void TZEVBitmapListItem::FetchFromSource() {
    TZEVCustomContainer* list = Container();
    const String fileName = list->FileName();
    const TZEVPathPrefix prefix = list->Prefix();
    // "<folder><first three letters of the file's name><ident>.bmp": the folder of the file
    // name for a fixed prefix, the prefix's folder otherwise.
    auto numberedName = [&] {
        // With a file name ending in "buttons.bml" and Ident 12 the name becomes "but12.bmp" in
        // the chosen folder.
        const String folder = prefix == ppFixed ? ExtractFilePath(fileName) : ZEVCreatePathPrefix(prefix, true);
        return folder + ExtractFileName(fileName).substr(0, 3) + IntToStr(Ident()) + ".bmp";
    };
    switch (list->Source()) {
    case sdComponent: break;
    case sdFile: ZEVBMLGetItem(ZEVCreatePathPrefix(prefix, true) + fileName, Ident(), FBitmap.get()); break;
    // A null module name stands for the program's own executable, even if this code runs inside a
    // library.
    case sdAppResource: FBitmap->LoadFromResourceID(GetModuleHandle(nullptr), Ident()); break;
    case sdLibResource:
        // These two prefixes build the module's name from the ident; with the others FileName is
        // used unchanged.
        if (prefix == ppProgram || prefix == ppFixed)
            ZEVBmpLoadFromFile(numberedName(), Ident(), FBitmap.get());
        else
            ZEVBmpLoadFromFile(fileName, Ident(), FBitmap.get());
        break;
    case sdPath: FBitmap->LoadFromFile(numberedName()); break;
    }
}

// The contents go into the item's own bitmap; the caller's pointer is not kept.
void TZEVBitmapListItem::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TZEVBitmapListItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVBitmapListItem*>(Source);
    if (other == nullptr) {
        TZEVListItem::Assign(Source);
        return;
    }
    AssignStd(other);
    // Asking through GetBitmap makes an unfetched source load its bitmap first, so an error from
    // its file can surface here.
    FBitmap->Assign(other->GetBitmap());
    FPixelFormat = other->FPixelFormat;
}

// An item whose bitmap has not been fetched yet counts as empty.
bool TZEVBitmapListItem::GetEmpty() { return FBitmap->Empty(); }

// Pointers obtained earlier from GetBitmap become invalid here. The next GetBitmap finds the new
// bitmap empty and can fetch again.
void TZEVBitmapListItem::FreeData() { FBitmap = std::make_unique<TBitmap>(); }

Byte TZEVBitmapListItem::WriteFlag() {
    Byte flags = TZEVListItem::WriteFlag() | ZEVPixelFormatFlag(FPixelFormat);
    // This bit tells ReadData that a bitmap follows. It must rest on the same test as in
    // WriteData, or the reader would lose its place in the stream.
    if (!FBitmap->Empty()) flags |= 0x08;
    return flags;
}

void TZEVBitmapListItem::ReadData(TStream* Stream) {
    const Byte flags = ReadStd(Stream);
    FPixelFormat = ZEVPixelFormatOfFlags(flags);
    // Without the bit nothing is read and the current bitmap stays.
    if (flags & 0x08) stReadBitmap(Stream, FBitmap.get(), Compressed());
}

void TZEVBitmapListItem::WriteData(TStream* Stream) {
    WriteStd(Stream);
    if (!FBitmap->Empty()) stWriteBitmap(Stream, FBitmap.get(), Compressed(), ZEVColorCountOf(FPixelFormat));
}

// ---- TZEVBitmapList ----

TZEVBitmapList::TZEVBitmapList(TComponent* AOwner)
    : TZEVCustomImageList(AOwner, icBitmap, ClassOf<TZEVBitmapListItem>()) {
    RegisterClass(ClassOf<TZEVBitmapListItem>());  // streamed items are made by name
}

// Null for an empty list.
TBitmap* TZEVBitmapList::Bitmap() { return Count() > 0 ? Item(Index())->GetBitmap() : nullptr; }

TCanvas* TZEVBitmapList::BmpCanvas(Integer ListIndex) { return Item(ListIndex)->GetBitmap()->Canvas(); }

TRect TZEVBitmapList::ItemRect(Integer ListIndex, Integer) {
    TBitmap* b = Item(ListIndex)->GetBitmap();
    return {0, 0, b->Width(), b->Height()};
}

Integer TZEVBitmapList::Dimensions(Integer ListIndex, Integer Which) {
    if (!Has(ListIndex)) return 0;
    TBitmap* b = Item(ListIndex)->GetBitmap();
    // Which is 0 for the width and 1 for the height; other values give 0, as does an index outside
    // the list.
    return Which == 0 ? b->Width() : Which == 1 ? b->Height() : 0;
}

Integer TZEVBitmapList::ItemCount(Integer ListIndex) {
    // Counting may load the bitmap, since GetBitmap fetches an empty one before the test.
    return Has(ListIndex) && !Item(ListIndex)->GetBitmap()->Empty() ? 1 : 0;
}

bool TZEVBitmapList::IsValidItem(Integer ListIndex, Integer) {
    return Has(ListIndex) && !Item(ListIndex)->GetBitmap()->Empty();
}

void TZEVBitmapList::GetBitmapItem(Integer ListIndex, Integer, TBitmap* Bitmap) {
    if (Bitmap != nullptr) Bitmap->Assign(Item(ListIndex)->GetBitmap());
}

HPALETTE TZEVBitmapList::Palette(Integer ListIndex) {
    return Has(ListIndex) ? Item(ListIndex)->GetBitmap()->Palette() : nullptr;
}

TColor TZEVBitmapList::TransparentColor(Integer ListIndex, Integer) {
    // White stands in for an index outside the list, here and in GetColorAtPoint.
    return Has(ListIndex) ? Item(ListIndex)->GetBitmap()->TransparentColor() : 0xFFFFFF;
}

TColor TZEVBitmapList::GetColorAtPoint(const TPoint& Point, Integer ListIndex, Integer) {
    return Has(ListIndex) ? Item(ListIndex)->GetBitmap()->Canvas()->Pixels(Point.X, Point.Y) : 0xFFFFFF;
}

void TZEVBitmapList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer ListIndex, Integer) {
    TBitmap* b = Item(ListIndex)->GetBitmap();
    ZEVBmpDraw(Canvas, {X, Y, X + b->Width(), Y + b->Height()}, b, 0, 0);
}

TRect TZEVBitmapList::DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer ListIndex, Integer) {
    TBitmap* b = Item(ListIndex)->GetBitmap();
    // The bitmap's own transparent colour goes along for the flags to use, whereas Draw passes
    // neither flags nor a colour.
    return ZEVBmpDraw(Canvas, R, b, Flags, b->TransparentColor());
}

void TZEVBitmapList::ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor TransparentColor,
                              Integer ListIndex, Integer) {
    ZEVBmpClipDraw(Canvas, R, Item(ListIndex)->GetBitmap(), Flags, Value, TransparentColor);
}

bool ZEVBMLGetItem(const String& FileName, Integer Index, TBitmap* Bitmap) {
    TZEVBitmapListItem item(nullptr);
    const bool read = ZEVListGetItemFromFile(FileName, icBitmap, nullptr, &item, Index);
    // The temporary item dies at return, so its bitmap is assigned to the caller's. This happens
    // even when read is false.
    if (Bitmap != nullptr) Bitmap->Assign(item.GetBitmap());
    return read;
}
