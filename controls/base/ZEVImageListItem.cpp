// The image-list item: strips of images and masks.
#include <algorithm>

#include "controls/base/ZEVImageList.h"
#include "controls/base/ZEVProcs.h"
#include "controls/base/ZEVStreams.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphic.h"
#include "platform/rtl/DecodeBudget.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TypInfo.h"

namespace {

// The limit also keeps offsets within TSlot's 16-bit Left: the last image starts at 32767 at the
// most. At 16 pixels a strip holds up to 2048 images.
constexpr Integer MaxStripWidth = 32768;

// Being noreturn, it lets CheckImage end on this call without a return value.
[[noreturn]] void InvalidSize() { throw EInvalidGraphicOperation("Invalid image size"); }
[[noreturn]] void DamagedRecord() { throw EReadError("Stream read error"); }

// Copies Src of From onto Dest of To with Mode. Between colour and monochrome, black
// stays black and white stays white.
void Copy(TBitmap* To, const TRect& Dest, TBitmap* From, const TRect& Src) {
    TCanvas* target = To->Canvas();
    HDC dc = target->Handle(), source = From->Canvas()->Handle();  // realised: CopyRect keeps these colours
    // GDI paints a monochrome source's 0 bits in the target's text colour and its 1 bits in the
    // target's background colour, so black and white here carry a mask over unchanged.
    const COLORREF text = SetTextColor(dc, 0), back = SetBkColor(dc, 0xFFFFFF);
    // Going from colour to monochrome, pixels equal to the source's background colour become white
    // and all others black.
    const COLORREF sourceBack = SetBkColor(source, 0xFFFFFF);
    const TCopyMode mode = target->CopyMode();
    target->SetCopyMode(SRCCOPY);
    target->CopyRect(Dest, From->Canvas(), Src);
    target->SetCopyMode(mode);
    // Insert and Delete copy within one strip, where both handles are the same DC. sourceBack is
    // then the white set just above, so the source goes back first and the target's own colour,
    // restored last, wins.
    SetBkColor(source, sourceBack);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

void FillBlack(TBitmap* Bitmap, const TRect& R) {
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBlack);
    c->FillRect(R);
}

} // namespace

TZEVImageListItem::TZEVImageListItem(TComponent* AOwner) : TZEVListItem(AOwner) { Init(); }

TZEVImageListItem::TZEVImageListItem(Integer Width, Integer Height) : TZEVListItem(nullptr) {
    if (Width < 1 || Height < 1) InvalidSize();
    FWidth = Width;
    FHeight = Height;
    // Init comes after the sizes because its Clear gives the strips their height from FHeight.
    Init();
}

TZEVImageListItem::~TZEVImageListItem() = default;

void TZEVImageListItem::Init() {
    // Both bitmaps last as long as the item. Without masking FMask is still there, only zero
    // pixels wide, so code may resize it without a null test.
    FImage = std::make_unique<TBitmap>();
    FMask = std::make_unique<TBitmap>();
    Clear();
}

void TZEVImageListItem::SetInteger(Integer Index, Integer Value) {
    Integer* field = Index == 0 ? &FWidth : Index == 1 ? &FHeight : nullptr;
    if (field == nullptr || Value <= 0 || Value == *field) return;
    *field = Value;
    // The old strip has the old height and its slots sit at multiples of the old width, so nothing
    // in it fits the new size.
    Clear();
    Change();
}

void TZEVImageListItem::SetAllocBy(Integer Value) {
    if (Value >= 1) FAllocBy = Value;
}

void TZEVImageListItem::SetMaskedState(bool Value) {
    if (Value == FMasked) return;
    FMasked = Value;
    if (!Value) {
        FMask->SetSize(0, FHeight);
    } else {
        FMask->SetMonochrome(true);
        // The mask takes the full width of the image strip, spare slots included, because
        // GrowStrips and PrepareSpace treat both as equally wide. Five images of 16 in a strip of
        // 128 get a mask of 128, not 80.
        FMask->SetSize(FImage->Width(), FHeight);
        FillBlack(FMask.get(), {0, 0, FImage->Width(), FHeight});  // the images show whole until masks come
    }
    for (TSlot& slot : FSlots) slot.HasMask = Value;
    Change();
}

// Uses FHeight and FMasked as they stand, so Assign and ReadData set them before the strips are
// emptied. It does not call Change; that is left to the callers.
void TZEVImageListItem::Clear() {
    // The strips' pixels go before their formats change: converting pictures that are
    // about to go would be work (and memory) for nothing.
    FImage->SetSize(0, FHeight);
    FImage->SetPixelFormat(pfDevice);
    FMask->SetSize(0, FHeight);
    FMask->SetMonochrome(FMasked);
    FUsed = 0;
    FSlots.clear();
}

void TZEVImageListItem::GrowStrips(Integer Width) {
    FImage->SetSize(Width, FHeight);
    if (FMasked) FMask->SetSize(Width, FHeight);
}

// The strips' width after growing by AllocBy images, at least Needed, at most the widest
// strip (an AllocBy read from a file may be anything).
Integer TZEVImageListItem::GrownStripWidth(Integer Needed) const {
    // Computed in 64 bits because a large AllocBy times the width would overflow an Integer.
    const Int64 grown = static_cast<Int64>(FImage->Width()) + static_cast<Int64>(FAllocBy) * FWidth;
    // A strip of 64 with AllocBy 4 and width 16 grows to 128. A strip of 32600 with images 100
    // wide would reach 33000 and is held at 32768, which still covers a Needed of 32700.
    return static_cast<Integer>(std::max<Int64>(Needed, std::min<Int64>(grown, MaxStripWidth)));
}

// Only reserves the slot; its pixels are the caller's task, as Add does through Replace.
Integer TZEVImageListItem::PrepareSpace() {
    const Integer used = FUsed + FWidth;
    if (FImage->Width() < used) {
        // The capacity is checked before anything changes: the item stays as it was.
        if (used > MaxStripWidth) throw EInvalidGraphicOperation("Too many images");
        GrowStrips(GrownStripWidth(used));
    }
    FUsed = used;
    // Count() is still the old count while the slot is built: after two images of 16 the new one
    // gets Left 32, and the index returned below is 2.
    FSlots.push_back({static_cast<Word>(Count() * FWidth), FMasked, 0});
    return Count() - 1;
}

bool TZEVImageListItem::CheckImage(TBitmap* Bitmap) const {
    if (Bitmap == nullptr) return false;
    // For a 16 x 16 item a bitmap of 48 x 16 passes, while 40 x 16 raises. Of a wider bitmap,
    // Replace takes the left image only.
    if (Bitmap->Height() == FHeight && Bitmap->Width() >= FWidth && Bitmap->Width() % FWidth == 0) return true;
    InvalidSize();
}

void TZEVImageListItem::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

Integer TZEVImageListItem::Add(TBitmap* Image, TBitmap* Mask) {
    // With neither image nor mask a slot is still added; a mask without an image falls through to
    // -1.
    if (Image == nullptr && Mask == nullptr) return PrepareSpace();
    if (!CheckImage(Image)) return -1;
    // The mask is checked before PrepareSpace, so a wrong size raises while the item is still
    // unchanged.
    if (FMasked && Mask != nullptr) CheckImage(Mask);
    const Integer index = PrepareSpace();
    Replace(index, Image, Mask);
    return index;
}

Integer TZEVImageListItem::AddMasked(TBitmap* Image, TColor TransparentColor) {
    if (!CheckImage(Image)) return -1;
    const Integer index = PrepareSpace();
    ReplaceMasked(index, Image, TransparentColor);
    return index;
}

void TZEVImageListItem::Insert(Integer Index, TBitmap* Image, TBitmap* Mask) {
    if (Index >= Count()) {
        Add(Image, Mask);
        return;
    }
    if (Index < 0) Index = 0;
    if (!CheckImage(Image)) return;
    if (FMasked && Mask != nullptr) CheckImage(Mask);
    PrepareSpace();
    // The images from Index on move one slot right.
    const Integer left = Index * FWidth, moved = FUsed - FWidth - left;
    const TRect from{left, 0, left + moved, FHeight}, to{left + FWidth, 0, left + FWidth + moved, FHeight};
    Copy(FImage.get(), to, FImage.get(), from);
    if (FMasked) Copy(FMask.get(), to, FMask.get(), from);
    // The new slot was added last; the rotation brings it to Index and shifts the others right
    // with their HasMask. Their Left values are then out of step with their places and are
    // rewritten below.
    std::rotate(FSlots.begin() + Index, FSlots.end() - 1, FSlots.end());
    for (Integer i = Count() - 1; i >= Index; --i) FSlots[static_cast<std::size_t>(i)].Left = static_cast<Word>(FWidth * i);
    Replace(Index, Image, Mask);
}

void TZEVImageListItem::InsertMasked(Integer Index, TBitmap* Image, TColor TransparentColor) {
    // An unmasked item has no strip for a mask, so the image goes in as it is and TransparentColor
    // is not used.
    if (!FMasked || Image == nullptr) {
        Insert(Index, Image, nullptr);
        return;
    }
    TBitmap mask, image;
    ZEVBmpCreateMasks(Image, &mask, &image, TransparentColor);
    Insert(Index, &image, &mask);
}

// Add and Insert check the sizes before coming here. Only the left FWidth x FHeight of Image and
// Mask is copied, and a null Image keeps the slot's pixels while its mask is still set.
void TZEVImageListItem::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
    CheckIndex(Index);
    const TRect slot = Slot(Index), image{0, 0, FWidth, FHeight};
    if (Image != nullptr) Copy(FImage.get(), slot, Image, image);
    if (FMasked) {
        FSlots[static_cast<std::size_t>(Index)].HasMask = Mask != nullptr;
        FMask->SetMonochrome(true);
        if (Mask != nullptr)
            Copy(FMask.get(), slot, Mask, image);
        else
            FillBlack(FMask.get(), slot);  // no mask: the whole image shows
    }
    Change();
}

void TZEVImageListItem::ReplaceMasked(Integer Index, TBitmap* Image, TColor TransparentColor) {
    if (!FMasked || Image == nullptr) {
        Replace(Index, Image, nullptr);
        return;
    }
    TBitmap mask, image;
    ZEVBmpCreateMasks(Image, &mask, &image, TransparentColor);
    Replace(Index, &image, &mask);
}

void TZEVImageListItem::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    if (FImage->Width() == FUsed) GrowStrips(GrownStripWidth(FUsed));
    // Deleting image 1 of four 16 wide: left is 16, moved 32, so pixels 32 to 64 go to 16 to 48.
    // For the last image moved is 0 and nothing is copied.
    const Integer left = Index * FWidth, moved = FUsed - left - FWidth;
    if (moved > 0) {
        const TRect from{left + FWidth, 0, FUsed, FHeight}, to{left, 0, left + moved, FHeight};
        Copy(FImage.get(), to, FImage.get(), from);
        if (FMasked) Copy(FMask.get(), to, FMask.get(), from);
    }
    // The strip keeps its width; the freed slot at the end is used again by the next PrepareSpace.
    FUsed -= FWidth;
    FSlots.erase(FSlots.begin() + Index);
    for (Integer i = Index; i < Count(); ++i) FSlots[static_cast<std::size_t>(i)].Left = static_cast<Word>(FWidth * i);
    Change();
}

void TZEVImageListItem::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    TBitmap image, mask;
    // The pixels are taken out before Delete, which lets the following images overwrite them.
    GetBitmap(CurIndex, &image);
    if (FMasked) GetMaskBitmap(CurIndex, &mask);
    BeginUpdate();
    try {
        Delete(CurIndex);
        // NewIndex counts places after the removal, so the image ends at that index: moving 0 to 2
        // in A B C D leaves B C D, then B C A D.
        Insert(NewIndex, &image, FMasked ? &mask : nullptr);
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TZEVImageListItem::AddImages(TZEVImageListItem* Other) {
    if (Other == nullptr) return;
    if (Other->FWidth != FWidth || Other->FHeight != FHeight) InvalidSize();
    if (Other->Count() == 0) return;
    const Integer used = FUsed + Other->Count() * FWidth;
    // Checked before BeginUpdate, so raising here leaves no update open and the item unchanged.
    if (used > MaxStripWidth) throw EInvalidGraphicOperation("Too many images");
    BeginUpdate();
    // Grows to just the width needed, without AllocBy's spare slots, and copies all the images in
    // one step. Two images of 16 plus three more make used 80, with the new ones going to 32 to
    // 80.
    if (FImage->Width() < used) GrowStrips(used);
    const TRect to{FUsed, 0, used, FHeight}, from{0, 0, Other->FUsed, FHeight};
    Copy(FImage.get(), to, Other->FImage.get(), from);
    if (FMasked && Other->FMasked)
        Copy(FMask.get(), to, Other->FMask.get(), from);
    else if (FMasked)
        FillBlack(FMask.get(), to);  // images without a mask show whole, as Replace gives them
    for (const TSlot& slot : Other->FSlots) FSlots.push_back({static_cast<Word>(Count() * FWidth), slot.HasMask, 0});
    FUsed = used;
    EndUpdate(true);
}

void TZEVImageListItem::InsertImages(Integer Index, TZEVImageListItem* Other) {
    if (Other == nullptr) return;
    if (Other->FWidth != FWidth || Other->FHeight != FHeight) InvalidSize();
    if (Other->Count() == 0) return;
    BeginUpdate();
    try {
        // Runs from the last image to the first, each inserted at the same Index and pushing the
        // earlier ones right. A B put at 1 into X Y gives X B Y, then X A B Y.
        for (Integer i = Other->Count() - 1; i >= 0; --i) {
            TBitmap image, mask;
            Other->GetBitmap(i, &image);
            if (FMasked && !Other->FMasked) {
                // Here a mask is made from each image's own transparent colour, unlike AddImages,
                // which lets images without a mask show whole.
                InsertMasked(Index, &image, image.TransparentColor());
            } else {
                if (Other->FMasked) Other->GetMaskBitmap(i, &mask);
                Insert(Index, &image, Other->FMasked ? &mask : nullptr);
            }
        }
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TZEVImageListItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVImageListItem*>(Source);
    if (other == nullptr) {
        TZEVListItem::Assign(Source);
        return;
    }
    AssignStd(other);
    FPixelFormat = other->FPixelFormat;
    FAllocBy = other->FAllocBy;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FMasked = other->FMasked;
    // The fields are set directly and the strips rebuilt once, after all of them. AddImages then
    // finds equal sizes and the same masking, so it copies both strips.
    Clear();
    AddImages(other);
}

void TZEVImageListItem::GetBitmap(Integer Index, TBitmap* Bitmap) {
    if (Bitmap == nullptr) return;
    CheckIndex(Index);
    Bitmap->SetSize(FWidth, FHeight);
    Copy(Bitmap, {0, 0, FWidth, FHeight}, FImage.get(), Slot(Index));
}

void TZEVImageListItem::GetMaskBitmap(Integer Index, TBitmap* Bitmap) {
    // An unmasked item leaves Bitmap untouched, not even resized.
    if (Bitmap == nullptr || !FMasked) return;
    CheckIndex(Index);
    Bitmap->SetSize(FWidth, FHeight);
    Copy(Bitmap, {0, 0, FWidth, FHeight}, FMask.get(), Slot(Index));
}

TRect TZEVImageListItem::GetImageRect(Integer Index) const {
    // An index outside the images does not raise here; it gives the place such a slot would have,
    // so index 5 at width 16 gives 80 to 96. Callers that need a real image use CheckIndex first.
    const Integer left = Index >= 0 && Index < Count() ? FSlots[static_cast<std::size_t>(Index)].Left : Index * FWidth;
    return {left, 0, left + FWidth, FHeight};
}

TColor TZEVImageListItem::TransparentColor(Integer Index) {
    CheckIndex(Index);
    return FImage->Canvas()->Pixels(Slot(Index).Left, FHeight - 1);
}

TColor TZEVImageListItem::GetColorAtPoint(const TPoint& Point, Integer Index) {
    CheckIndex(Index);
    // Point counts from the image's own top left corner. X must stay below FWidth, or the pixel
    // comes from the neighbouring image in the strip.
    return FImage->Canvas()->Pixels(Slot(Index).Left + Point.X, Point.Y);
}

void TZEVImageListItem::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index) {
    if (Canvas == nullptr) return;
    CheckIndex(Index);
    const TRect slot = Slot(Index), at{X, Y, X + FWidth, Y + FHeight};
    if (!FMasked) {
        Canvas->CopyRect(at, FImage->Canvas(), slot);
        return;
    }
    // The mask's black shows the image, its white keeps the canvas: whatever colours the
    // canvas has realised, the mask goes on as black and white.
    HDC dc = Canvas->Handle();
    const COLORREF text = SetTextColor(dc, 0), back = SetBkColor(dc, 0xFFFFFF);
    const TCopyMode mode = Canvas->CopyMode();
    // AND with the mask turns the canvas black where the image shows, and OR then puts the image
    // there. Where the mask is white the canvas stays, and OR with the strip's black leaves it
    // alone; a strip not black there would tint the canvas.
    Canvas->SetCopyMode(SRCAND);
    Canvas->CopyRect(at, FMask->Canvas(), slot);
    Canvas->SetCopyMode(SRCPAINT);
    Canvas->CopyRect(at, FImage->Canvas(), slot);
    Canvas->SetCopyMode(mode);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

TRect TZEVImageListItem::DrawExt(TCanvas* Canvas, const TRect& R, Word Flags, Integer Index) {
    CheckIndex(Index);
    TRect drawn{};
    // With a mask strip the colour passed is 0 and the mask decides. Without one, the colour of
    // the image's bottom-left pixel is passed as the transparent one.
    if (FMasked)
        drawn = ZEVBmpDrawExt(Canvas, R, FImage->Canvas(), Slot(Index), Flags | BDF_MASKED, 0, nullptr,
                              FMask->Canvas());
    else
        drawn = ZEVBmpDrawExt(Canvas, R, FImage->Canvas(), Slot(Index), Flags,
                              static_cast<TColor>(static_cast<std::uint32_t>(TransparentColor(Index)) | 0x02000000u),
                              nullptr, nullptr);
    return drawn;
}

void TZEVImageListItem::ClipDraw(TCanvas* Canvas, const TRect& R, Word Flags, Integer Value, TColor Color,
                                 Integer Index) {
    CheckIndex(Index);
    // Color counts only for an unmasked item and comes from the caller, whereas DrawExt takes it
    // from the image.
    if (FMasked)
        ZEVBmpClipDrawExt(Canvas, R, FImage->Canvas(), Slot(Index), Flags | BDF_MASKED, Value, 0, FMask->Canvas());
    else
        ZEVBmpClipDrawExt(Canvas, R, FImage->Canvas(), Slot(Index), Flags, Value, Color, nullptr);
}

bool TZEVImageListItem::LoadFromBitmap(const String& FileName, Integer Count, bool Masked) {
    const TBytes data = ReadPictureFile(FileName);
    // What the images are made of below is paid for by the file's bytes.
    TDecodeBudget budget(static_cast<Int64>(data.size()));
    TBitmap bitmap;
    TBytesReadStream stream(data.data(), static_cast<Int64>(data.size()));
    bitmap.LoadFromStream(&stream);
    // Tested before Clear, so a picture that does not fit leaves the old images in place. A width
    // of 64 with Count 4 gives images 16 wide; with Count 5 a remainder of 4 is left and it
    // raises.
    if (bitmap.Empty() || Count < 1 || bitmap.Width() % Count != 0) ZEVRaiseCannotOpen(FileName, ClassName());
    // A masked item's image and mask are made beside the bitmap: the picture is held three
    // times over while they are.
    if (Masked) SpendPictureBudget(2 * Int64{bitmap.Width()} * bitmap.Height(), SInvalidBitmap);
    BeginUpdate();
    Clear();
    FHeight = bitmap.Height();
    FWidth = bitmap.Width() / Count;
    FMasked = Masked;
    if (Masked) {
        // The mask and the image are written straight into the strips.
        ZEVBmpCreateMasks(&bitmap, FMask.get(), FImage.get(), bitmap.TransparentColor());
    } else {
        // The picture is handed over rather than copied, so the sizes are read from bitmap before
        // this.
        FImage->TakeOver(&bitmap);
        FMask->SetSize(0, FHeight);
    }
    // The strip is exactly Count images wide, with no spare slot, so the next Add has to grow it.
    for (Integer i = 0; i < Count; ++i) FSlots.push_back({static_cast<Word>(i * FWidth), Masked, 0});
    FUsed = Count * FWidth;
    EndUpdate(true);
    SetDescription(ExtractFileName(FileName));
    return true;
}

void TZEVImageListItem::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    String head(9, '\0');
    // A file shorter than 9 bytes is refused like one with another signature.
    if (stream.Read(head.data(), 9) != 9 || head != String(1, '\x08') + ZEVICGetSignature(icImageList))
        ZEVRaiseCannotOpen(FileName, ClassName());
    stream.SetPosition(17);  // past the count and the one record's position
    ReadData(&stream);
}

void TZEVImageListItem::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) {
        const String head = String(1, '\x08') + ZEVICGetSignature(icImageList);
        Stream->WriteBuffer(head.data(), 9);
        stWriteInteger(Stream, 1);
        // The record's position: 9 bytes of head and two integers of 4 bytes make 17, the place
        // LoadFromFile jumps to.
        stWriteInteger(Stream, 17);
        WriteData(Stream);
    });
}

// The pixel format has no field of its own in the record; it travels in this flag byte, and
// ReadData takes it back out of what ReadStd returns.
Byte TZEVImageListItem::WriteFlag() { return TZEVListItem::WriteFlag() | ZEVPixelFormatFlag(FPixelFormat); }

void TZEVImageListItem::ReadStrips(TStream* Stream, Integer ImageCount) {
    // Multiplied in 64 bits, as the count comes from the stream. At width 16, 2048 images pass and
    // 2049 do not.
    if (ImageCount < 0 || static_cast<Int64>(ImageCount) * FWidth > MaxStripWidth) DamagedRecord();
    // Size and masking must be set by now: Clear and the checks below rely on them.
    Clear();
    if (ImageCount > 0) {
        stReadBitmap(Stream, FImage.get(), Compressed());
        if (FMasked) {
            stReadBitmap(Stream, FMask.get(), Compressed());
            // Draw and Copy count on a black and white mask, whatever format the stream held.
            FMask->SetMonochrome(true);
        }
        // The strips must hold the images they claim.
        const Integer used = ImageCount * FWidth;
        // A wider strip is accepted and its rest serves as spare slots: three images of 16 need
        // 48, and 64 leaves room for one more.
        if (FImage->Height() != FHeight || FImage->Width() < used) DamagedRecord();
        if (FMasked && (FMask->Height() != FHeight || FMask->Width() < used)) DamagedRecord();
    }
    if (!FMasked) FMask->SetSize(0, FHeight);
    FUsed = ImageCount * FWidth;
    // The stream holds no mask flag for single images, so each slot takes the item's.
    for (Integer i = 0; i < ImageCount; ++i) FSlots.push_back({static_cast<Word>(i * FWidth), FMasked, 0});
}

void TZEVImageListItem::ReadData(TStream* Stream) {
    // The strips together are paid for by the bytes that hold them.
    TDecodeBudget budget(Stream->Size() - Stream->Position());
    // A record that does not hold what it claims leaves the item empty.
    try {
        FPixelFormat = ZEVPixelFormatOfFlags(ReadStd(Stream));
        // The declarators are evaluated from left to right, which matches the order in WriteData:
        // height, width, AllocBy.
        const Integer height = stReadInteger(Stream), width = stReadInteger(Stream), allocBy = stReadInteger(Stream);
        const bool masked = stReadByte(Stream) != 0;
        // The sizes are checked as locals, so a bad one does not reach the fields, which Clear and
        // the strip arithmetic use.
        if (width < 1 || height < 1 || width > MaxStripWidth || height > MaxStripWidth) DamagedRecord();
        FHeight = height;
        FWidth = width;
        // At least 1, so that growing always makes room for another image.
        FAllocBy = std::max(allocBy, 1);
        FMasked = masked;
        ReadStrips(Stream, stReadInteger(Stream));
    } catch (...) {
        // ReadStrips may have filled a strip before it failed; this drops it, so no pixels remain
        // without slots.
        Clear();
        throw;
    }
}

void TZEVImageListItem::WriteData(TStream* Stream) {
    // The strips go out trimmed to the images.
    FUsed = Count() * FWidth;
    // Writing changes the item too: its spare slots are gone afterwards, and the next Add grows
    // the strip again. Five images of 16 in a strip of 128 leave it 80 wide.
    FImage->SetWidth(FUsed);
    if (FMasked) FMask->SetWidth(FUsed);
    WriteStd(Stream);
    stWriteInteger(Stream, FHeight);
    stWriteInteger(Stream, FWidth);
    stWriteInteger(Stream, FAllocBy);
    stWriteByte(Stream, FMasked ? 1 : 0);
    stWriteInteger(Stream, Count());
    // An empty item writes its count of 0 and no strips, just as ReadStrips expects.
    if (Count() > 0) {
        stWriteBitmap(Stream, FImage.get(), Compressed(), ZEVColorCountOf(FPixelFormat));
        // The mask is written with 2 colours, whatever FPixelFormat asks for the images.
        if (FMasked) stWriteBitmap(Stream, FMask.get(), Compressed(), 2);
    }
}

void TZEVImageListItem::DefineProperties(TFiler* Filer) {
    TZEVListItem::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Bitmap",
        [this](TStream* Stream) {
            TDecodeBudget budget(Stream->Size() - Stream->Position());
            try {
                // This data starts at the image count and carries no sizes, so Width, Height and
                // Masked must already have been read as properties. With no writer given, the
                // property is only read.
                ReadStrips(Stream, stReadInteger(Stream));
            } catch (...) {
                Clear();
                throw;
            }
        },
        nullptr, false);
}

const TPropList& TZEVImageListItem::PublishedProperties() const {
    using T = TZEVImageListItem;
    // The numbers at the ends match the fields' initial values and should change with them.
    // Reading goes through the setters, and a new Width or Height empties the item, so sizes have
    // to come before images.
    static const TPropList list =
        TPublisher<T>(TZEVListItem::PublishedProperties())
            .Integer("Width", &T::Width, &T::SetWidth, 16)
            .Integer("Height", &T::Height, &T::SetHeight, 16)
            .Integer("AllocBy", &T::AllocBy, &T::SetAllocBy, 4)
            .Boolean("Masked", &T::Masked, &T::SetMaskedState, 0)
            .List();
    return list;
}
