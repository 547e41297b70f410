/*
 * Stores waves as items of a container. An item's record is the standard part written by the base
 * class, followed by the sound when a flag bit says there is one, either compressed or as a count
 * and bytes. WriteData and ReadData must agree on that bit and on the order of the parts.
 */
#include "controls/base/ZEVWaveList.h"

#include "platform/rtl/TypInfo.h"

namespace {
// Must stay clear of the bits the base class's WriteFlag uses, as both share one byte.
constexpr Byte WaveDataFlag = 0x08;
}

TZEVWaveListItem::TZEVWaveListItem(TComponent* AOwner)
    : TZEVListItem(AOwner), FWave(std::make_unique<TZEVWave>()) {}

TZEVWaveListItem::~TZEVWaveListItem() = default;

void TZEVWaveListItem::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TZEVWaveListItem*>(Source)) {
        AssignStd(other);
        FWave->Assign(other->FWave.get());
        return;
    }
    TZEVListItem::Assign(Source);
}

Byte TZEVWaveListItem::WriteFlag() {
    Byte flags = TZEVListItem::WriteFlag();
    if (!FWave->Empty()) flags |= WaveDataFlag;
    return flags;
}

void TZEVWaveListItem::WriteData(TStream* Stream) {
    const Byte flags = WriteFlag();
    WriteStd(Stream);
    // An empty wave adds nothing after the standard part; the clear bit alone records it.
    if (!(flags & WaveDataFlag)) return;
    if (Compressed())
        FWave->SaveCompressedToStream(Stream);
    else
        FWave->SaveToStreamEx(Stream);
}

void TZEVWaveListItem::ReadData(TStream* Stream) {
    // The flags decide how the rest is read: 0x09 means a compressed sound, 0x08 a counted one,
    // and 0x01 no sound at all, which frees the one the item held.
    const Byte flags = ReadStd(Stream);
    if (!(flags & WaveDataFlag))
        FWave->FreeWave();
    else if (flags & 0x01)
        FWave->LoadCompressedFromStream(Stream);
    else
        FWave->LoadFromStreamEx(Stream);
}

const TPropList& TZEVWaveListItem::PublishedProperties() const {
    // The wave travels in the item's record ("Internal").
    static const TPropList list = TPublisher<TZEVWaveListItem>(TZEVListItem::PublishedProperties())
                                      .Object("Wave", &TZEVWaveListItem::Wave, &TZEVWaveListItem::SetWave)
                                      .Stored(false)
                                      .List();
    return list;
}

TZEVWaveList::TZEVWaveList(TComponent* AOwner) : TZEVCustomContainer(AOwner, icWave, ClassOf<TZEVWaveListItem>()) {
    RegisterClass(ClassOf<TZEVWaveListItem>());  // streamed items are made by name
}

const TPropList& TZEVWaveList::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TZEVWaveList>(TZEVCustomContainer::PublishedProperties())
            .Boolean("DefaultCompressed", &TZEVWaveList::DefaultCompressed, &TZEVWaveList::SetDefaultCompressed, 0)
            .List();
    return list;
}

bool ZEVWVLGetItem(const String& FileName, Integer Index, TZEVWave* Wave) {
    TZEVWaveListItem item(nullptr);
    const bool loaded = ZEVListGetItemFromFile(FileName, icWave, nullptr, &item, Index);
    // Runs whatever the result, so Wave's earlier sound is replaced even when false is returned.
    Wave->Assign(item.Wave());
    return loaded;
}
