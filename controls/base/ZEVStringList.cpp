/*
 * Keeps lists of strings as items of a resource container and moves them through streams. Each
 * item owns one string list and extends the base item's record: writing sets a flag bit when there
 * are lines and puts them after the base part, and reading lets that bit decide whether a line
 * block follows. The container passes the item class to its base, which the casts in its typed
 * getters rely on.
 */
#include "controls/base/ZEVStringList.h"

#include "controls/base/ZEVStreams.h"
#include "platform/rtl/TypInfo.h"

namespace {
constexpr Byte StringDataFlag = 0x08;
}

TZEVStringListItem::TZEVStringListItem(TComponent* AOwner)
    : TZEVListItem(AOwner), FItems(std::make_unique<TStringList>()) {}

TZEVStringListItem::~TZEVStringListItem() = default;

void TZEVStringListItem::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TZEVStringListItem*>(Source)) {
        AssignStd(other);
        FItems->Assign(other->FItems.get());
        return;
    }
    // A plain string list brings lines only, so the header stays as it was.
    if (auto* strings = dynamic_cast<TStrings*>(Source)) {
        FItems->Assign(strings);
        return;
    }
    TZEVListItem::Assign(Source);
}

Byte TZEVStringListItem::WriteFlag() {
    Byte flags = TZEVListItem::WriteFlag();
    if (FItems->Count() > 0) flags |= StringDataFlag;
    return flags;
}

void TZEVStringListItem::WriteData(TStream* Stream) {
    // An empty list leaves the bit clear and gets no block; ReadData then clears its lines.
    const Byte flags = WriteFlag();
    WriteStd(Stream);
    if (flags & StringDataFlag) stWriteStringList(Stream, FItems.get(), Compressed());
}

void TZEVStringListItem::ReadData(TStream* Stream) {
    // The stored flags decide, not this item's own state: bit 0 tells whether the block is
    // compressed, bit 3 whether there is one.
    const Byte flags = ReadStd(Stream);
    if (flags & StringDataFlag)
        stReadStringList(Stream, FItems.get(), (flags & 0x01) != 0);
    else
        FItems->Clear();
}

const TPropList& TZEVStringListItem::PublishedProperties() const {
    // The lines travel in the item's record ("Internal").
    static const TPropList list = TPublisher<TZEVStringListItem>(TZEVListItem::PublishedProperties())
                                      .Object("Items", &TZEVStringListItem::Items, &TZEVStringListItem::SetItems)
                                      .Stored(false)
                                      .List();
    return list;
}

TZEVStringList::TZEVStringList(TComponent* AOwner)
    : TZEVCustomContainer(AOwner, icStringList, ClassOf<TZEVStringListItem>()) {
    RegisterClass(ClassOf<TZEVStringListItem>());  // streamed items are made by name
}

const TPropList& TZEVStringList::PublishedProperties() const {
    static const TPropList list = TPublisher<TZEVStringList>(TZEVCustomContainer::PublishedProperties())
                                      .Boolean("DefaultCompressed", &TZEVStringList::DefaultCompressed,
                                               &TZEVStringList::SetDefaultCompressed, 0)
                                      .List();
    return list;
}
