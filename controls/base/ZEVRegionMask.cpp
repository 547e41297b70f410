/*
 * Holds region bytes and border images, copies them between masks and streams them. The size and
 * the block are separate state: setting RegionDataSize changes the number alone, and GetMem then
 * makes a block to match. To capture a live region, set the size, call GetMem, then GetRegionData.
 * Loading takes the same path: the published size arrives first, and the binary reader allocates
 * by it and fills the block.
 */
#include "controls/base/ZEVRegionMask.h"

#include <cstring>

#include "controls/base/ZEVStreams.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

// The new bytes are zero, because the vector value-initialises its elements.
std::unique_ptr<std::vector<Byte>> AllocRegionData(Integer Size) {
    if (Size <= 0) return nullptr;
    return std::make_unique<std::vector<Byte>>(static_cast<std::size_t>(Size));
}

void FreeRegionData(std::unique_ptr<std::vector<Byte>>& Data) { Data.reset(); }

TZEVRegionMask::TZEVRegionMask() : FBorderBmp(std::make_unique<TBitmap>()) {}

TZEVRegionMask::~TZEVRegionMask() = default;

const TPropList& TZEVRegionMask::PublishedProperties() const {
    using T = TZEVRegionMask;
    static const TTypeInfo* formats =
        EnumTypeInfo("TZEVSavePixelFormat", {"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"});
    // Built on the first call and shared by all masks. It begins with the base class's properties.
    static const TPropList list = TPublisher<T>(TZEVObject::PublishedProperties())
                                      .Integer("RegionDataSize", &T::RegionDataSize, &T::SetRegionDataSize, 0)
                                      .Boolean("Compressed", &T::Compressed, &T::SetCompressed, 0)
                                      .Ordinal("PixelFormat", formats, &T::PixelFormat, &T::SetPixelFormat, spfDefault)
                                      .List();
    return list;
}

// The pointer looks into the mask's own block, so it is good only until the block is replaced or
// freed.
const RGNDATA* TZEVRegionMask::RegionData() const {
    return FData != nullptr && !FData->empty() ? reinterpret_cast<const RGNDATA*>(FData->data()) : nullptr;
}

// Gives the owning pointer itself by reference, so callers can create a missing image in place. An
// index other than 1 or 2 falls to the normal image.
std::unique_ptr<TBitmap>& TZEVRegionMask::BitmapAt(Integer Index) {
    switch (Index) {
    case 1: return FBorderUpBmp;
    case 2: return FBorderDnBmp;
    default: return FBorderBmp;
    }
}

void TZEVRegionMask::SetBorderBmp(Integer Index, TBitmap* Bitmap) {
    // Checked here because BitmapAt would turn an index such as 7 into the normal image and
    // overwrite it.
    if (Index < 0 || Index > 2) return;
    std::unique_ptr<TBitmap>& target = BitmapAt(Index);
    if (target == nullptr) target = std::make_unique<TBitmap>();
    target->Assign(Bitmap);
}

void TZEVRegionMask::CreateBorderUpBmp() {
    if (FBorderUpBmp == nullptr) FBorderUpBmp = std::make_unique<TBitmap>();
}

void TZEVRegionMask::CreateBorderDnBmp() {
    if (FBorderDnBmp == nullptr) FBorderDnBmp = std::make_unique<TBitmap>();
}

// An earlier block is released and its bytes are not carried over.
void TZEVRegionMask::GetMem() { FData = AllocRegionData(FRegionDataSize); }

void TZEVRegionMask::FreeMem() {
    FreeRegionData(FData);
    FRegionDataSize = 0;
}

void TZEVRegionMask::SetRegionData(std::unique_ptr<std::vector<Byte>> Data) {
    FData = std::move(Data);
    FRegionDataSize = FData != nullptr ? static_cast<Integer>(FData->size()) : 0;
}

bool TZEVRegionMask::GetRegionData(HRGN Region) {
    if (FData == nullptr || Region == nullptr) return false;
    // With no buffer the system call returns the bytes it needs. A one-rectangle region takes 48,
    // a 32-byte header and one 16-byte rectangle, so a 40-byte block is refused.
    const DWORD needed = ::GetRegionData(Region, 0, nullptr);
    if (needed == 0 || needed > FData->size()) return false;
    return ::GetRegionData(Region, static_cast<DWORD>(FData->size()), reinterpret_cast<RGNDATA*>(FData->data())) != 0;
}

void TZEVRegionMask::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVRegionMask*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // Assigning a mask to itself would otherwise free the data before it could be copied.
    if (other == this) return;
    FreeMem();
    if (other->FRegionDataSize <= 0 || other->FData == nullptr) return;
    FRegionDataSize = other->FRegionDataSize;
    // Copies the bytes rather than sharing the block, so each mask can free its own.
    FData = std::make_unique<std::vector<Byte>>(*other->FData);
    for (Integer i = 0; i < 3; ++i) {
        std::unique_ptr<TBitmap>& source = other->BitmapAt(i);
        if (source != nullptr) SetBorderBmp(i, source.get());
    }
    FCompressed = other->FCompressed;
}

void TZEVRegionMask::DefineProperties(TFiler* Filer) {
    TZEVObject::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "RegionData",
        [this](TStream* Stream) {
            // The block holds what was written; a size that promises more than the block
            // holds is a damaged stream, not a reason to allocate it.
            if (FRegionDataSize <= 0) return;
            if (Stream->Size() - Stream->Position() < FRegionDataSize) throw EReadError("Stream read error");
            GetMem();
            Stream->ReadBuffer(FData->data(), FRegionDataSize);
        },
        [this](TStream* Stream) {
            // Writes the whole block, while the reader takes RegionDataSize bytes, so the two must
            // agree when saving. SetRegionData keeps them equal.
            if (FData != nullptr) Stream->WriteBuffer(FData->data(), static_cast<Int64>(FData->size()));
        },
        FRegionDataSize != 0 && FData != nullptr);
    static const char* const names[] = {"BorderBmp", "BorderUpBmp", "BorderDnBmp"};
    for (Integer i = 0; i < 3; ++i) {
        std::unique_ptr<TBitmap>& bitmap = BitmapAt(i);
        Filer->DefineBinaryProperty(
            names[i],
            [this, i](TStream* Stream) {
                std::unique_ptr<TBitmap>& target = BitmapAt(i);
                if (target == nullptr) target = std::make_unique<TBitmap>();
                // A flag byte precedes each image and tells how to read what follows. It also sets
                // Compressed, so the last image read decides its value.
                FCompressed = stReadByte(Stream) != 0;
                stReadBitmap(Stream, target.get(), FCompressed);
            },
            [this, i](TStream* Stream) {
                stWriteByte(Stream, FCompressed ? 1 : 0);
                // The -1 selects the bitmap's own stream form, which LoadFromStream can take back.
                stWriteBitmap(Stream, BitmapAt(i).get(), FCompressed, -1);
            },
            bitmap != nullptr && !bitmap->Empty());
    }
}
