/*
 * Holds the shared half of a picture list, its current index, assignment and published defaults,
 * plus free functions for the controls that draw from one. Those controls keep the list pointer,
 * change link and indexes themselves and pass them in by reference, so the functions hold no
 * state. The pixel format helpers translate one enum into colour counts and record flag bits.
 */
#include "controls/base/ZEVCustomImageList.h"

#include "platform/gfx/Bitmap.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/TypInfo.h"

void TZEVCustomImageList::SetIndex(Integer Value) {
    // Tested before the range, so 0 on a new, empty list returns quietly while 1 raises.
    if (Value == FIndex) return;
    if (Value < 0 || Value >= GetCount())
        throw EInvalidGraphicOperation("List index out of bounds (" + std::to_string(Value) + ")");
    FIndex = Value;
}

void TZEVCustomImageList::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVCustomImageList*>(Source);
    // A null source, another class or a different Kind goes to the container's Assign. The
    // source's current index is not copied in either case.
    if (other == nullptr || other->Kind() != Kind()) {
        TZEVCustomContainer::Assign(Source);
        return;
    }
    BeginUpdate();
    Clear();
    SetDefaultCompressed(other->DefaultCompressed());
    FDefaultPixelFormat = other->FDefaultPixelFormat;
    AddList(other);
    EndUpdate(true);
}

const TPropList& TZEVCustomImageList::PublishedProperties() const {
    using T = TZEVCustomImageList;
    static const TTypeInfo* formats =
        EnumTypeInfo("TZEVSavePixelFormat", {"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"});
    static const TPropList list =
        TPublisher<T>(TZEVCustomContainer::PublishedProperties())
            .Boolean("DefaultCompressed", &T::DefaultCompressed, &T::SetDefaultCompressed, 0)
            .Ordinal("DefaultPixelFormat", formats, &T::DefaultPixelFormat, &T::SetDefaultPixelFormat, spfDefault)
            .List();
    return list;
}

bool ZEVBmpLoadFromFile(const String& FileName, Integer Ident, TBitmap* Bitmap) {
    HMODULE module = LoadLibrary(FileName.c_str());
    // LoadLibrary reports failure by a value below 32, null included, and such a value must not
    // reach FreeLibrary.
    if (reinterpret_cast<std::uintptr_t>(module) < 32) return false;
    bool loaded = false;
    {
        // Releases the module even when the load throws.
        TScopeExit freeLibrary([&] { FreeLibrary(module); });
        loaded = ZEVBmpLoad(module, Ident, Bitmap);
    }
    return loaded;
}

bool ZEVBmpLoad(HMODULE, Integer, TBitmap*) { return true; }

Integer ZEVColorCountOf(TZEVSavePixelFormat Format) {
    switch (Format) {
    case spfMono: return 2;
    case spf4bit: return 16;
    case spf8bit: return 256;
    case spf16bit: return 65536;
    default: return -1;
    }
}

Byte ZEVPixelFormatFlag(TZEVSavePixelFormat Format) {
    switch (Format) {
    case spfMono: return 0x10;
    case spf4bit: return 0x20;
    case spf8bit: return 0x40;
    case spf16bit: return 0x80;
    default: return 0;
    }
}

TZEVSavePixelFormat ZEVPixelFormatOfFlags(Byte Flags) {
    // The lowest set bit wins and the low four bits are ignored: 0x4F gives spf8bit, 0x30 gives
    // spfMono.
    if (Flags & 0x10) return spfMono;
    if (Flags & 0x20) return spf4bit;
    if (Flags & 0x40) return spf8bit;
    if (Flags & 0x80) return spf16bit;
    return spfDefault;
}

void ZEVLinkImageList(TComponent* Owner, TZEVChangeLink* Link, TZEVCustomImageList*& List, TZEVCustomImageList* Value) {
    // The old list is detached while List still points to it; either side may be null, so passing
    // null only unlinks.
    if (List != nullptr) {
        List->UnRegisterChanges(Link);
        List->RemoveFreeNotification(Owner);
    }
    List = Value;
    if (List != nullptr) {
        List->RegisterChanges(Link);
        List->FreeNotification(Owner);
    }
}

bool ZEVSetImageListIndex(Integer Index, Integer Value, Integer& ImageIndex, Integer& ListIndex) {
    if (Value < 0) return false;
    // An Index other than 0 or 1 selects no field and changes nothing.
    Integer* field = Index == 0 ? &ImageIndex : Index == 1 ? &ListIndex : nullptr;
    if (field == nullptr || *field == Value) return false;
    *field = Value;
    return true;
}

bool ZEVImageListEmpty(TZEVCustomImageList* List, Integer ListIndex, Integer ImageIndex) {
    return List == nullptr || !List->IsValidItem(ListIndex, ImageIndex);
}
