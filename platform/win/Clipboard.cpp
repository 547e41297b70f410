/*
 * Carries text, bitmaps and metafiles between objects and the memory blocks of the system
 * clipboard. Apart from the format query, each public operation holds an opening for its own
 * duration, counted together with the caller's Open and Close, so the system clipboard is opened
 * and closed only by the outermost pair. Writing empties the clipboard, encodes the object and
 * hands over a block; reading copies the bytes out of the locked block before decoding them.
 */
#include "platform/win/Clipboard.h"

#include <cstring>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Streams.h"

namespace {

// Opens the clipboard for the time of one call.
class TOpening {
public:
    // When Open throws, the object was never built and its destructor does not run, so the count
    // stays balanced.
    explicit TOpening(TClipboard& C) : FClipboard(C) { FClipboard.Open(); }
    ~TOpening() { FClipboard.Close(); }
    TOpening(const TOpening&) = delete;
    TOpening& operator=(const TOpening&) = delete;

private:
    TClipboard& FClipboard;
};

// The bytes of the clipboard's block of Format (the clipboard open); false when there is none.
bool BlockBytes(UINT format, TBytes* bytes) {
    HGLOBAL block = GetClipboardData(format);
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (data == nullptr) return false;
    // Copied because the block belongs to the clipboard: it is only unlocked here, never freed.
    bytes->assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return true;
}

TBytes MetafileBytes(TMetafile& metafile) {
    TMemoryStream stream;
    metafile.SaveToStream(&stream);
    const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
    return TBytes(data, data + stream.Size());
}

void LoadMetafile(TMetafile& metafile, const TBytes& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    // Writing left the position at the end; loading has to start from the first byte.
    stream.SetPosition(0);
    metafile.LoadFromStream(&stream);
}

[[noreturn]] void Unsupported() { throw Exception("Unsupported clipboard format"); }

} // namespace

void TClipboard::Open() {
    // The count goes up only after the system call succeeds, so a failed Open needs no Close.
    if (FOpenRefCount == 0 && !OpenClipboard(nullptr)) throw Exception("Cannot open clipboard");
    ++FOpenRefCount;
}

void TClipboard::Close() {
    // A surplus Close is ignored, which keeps the count from going below 0.
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
    TOpening opening(*this);
    EmptyClipboard();
}

bool TClipboard::HasFormat(Word Format) { return IsClipboardFormatAvailable(Format) != FALSE; }

String TClipboard::AsText() {
    TOpening opening(*this);
    HGLOBAL block = GetClipboardData(CF_TEXT);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr) return String();
    // The length ends at the first zero or at the block's end, so a block without a terminator is
    // not read past its size.
    String text(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
    return text;
}

void TClipboard::SetAsText(const String& Value) {
    TOpening opening(*this);
    EmptyClipboard();
    // The extra byte is the terminating zero CF_TEXT calls for: "abc" takes 4 bytes, and an empty
    // text still puts a block of 1.
    PutBlock(CF_TEXT, Value.c_str(), Value.size() + 1);
}

// The caller has the clipboard open and emptied.
void TClipboard::PutBlock(UINT Format, const void* Data, size_t Size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size);
    if (block == nullptr) return;  // no memory: the clipboard stays without this format
    if (Size != 0) std::memcpy(GlobalLock(block), Data, Size);
    GlobalUnlock(block);
    // An accepted block belongs to the system from then on and must not be freed here; a refused
    // one is still ours.
    if (SetClipboardData(Format, block) == nullptr) GlobalFree(block);
}

void TClipboard::Assign(TPersistent* Source) {
    // A picture is replaced by the graphic it holds. An empty one raises before the clipboard is
    // opened, so the old contents survive.
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        if (picture->Graphic() == nullptr) Unsupported();
        Source = picture->Graphic();
    }
    auto* graphic = dynamic_cast<TGraphic*>(Source);
    if (graphic == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    TOpening opening(*this);
    EmptyClipboard();
    // Tested before the conversion below, which would turn a metafile into pixels.
    if (auto* metafile = dynamic_cast<TMetafile*>(graphic)) {
        TBytes bytes = MetafileBytes(*metafile);
        PutBlock(CF_ENHMETAFILE, bytes.data(), bytes.size());
        return;
    }
    // Declared out here because the pointer may refer to it until the encoding is done; a source
    // that is already a bitmap is encoded without this copy.
    TBitmap drawn;
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (bitmap == nullptr) {
        drawn.Assign(graphic);
        bitmap = &drawn;
    }
    TBytes dib = EncodeDib(bitmap->Image());
    PutBlock(CF_DIB, dib.data(), dib.size());
}

void TClipboard::AssignTo(TPersistent* Dest) {
    auto* picture = dynamic_cast<TPicture*>(Dest);
    auto* bitmap = dynamic_cast<TBitmap*>(Dest);
    auto* metafile = dynamic_cast<TMetafile*>(Dest);
    if (picture == nullptr && bitmap == nullptr && metafile == nullptr) {
        TPersistent::AssignTo(Dest);
        return;
    }
    TOpening opening(*this);
    TBytes bytes;
    if ((picture != nullptr || bitmap != nullptr) && BlockBytes(CF_DIB, &bytes)) {
        // Decoded first, so that damaged data leaves the destination as it was; then its
        // pixels move into the destination's bitmap rather than being copied there.
        TCodecImage image = DecodeDib(bytes.data(), bytes.size());
        (picture != nullptr ? picture->Bitmap() : bitmap)->LoadFromImage(std::move(image));
        return;
    }
    // Reached by a picture only when there was no bitmap block. A bitmap destination skips this
    // and ends in the exception, even with a metafile on the clipboard.
    if ((picture != nullptr || metafile != nullptr) && BlockBytes(CF_ENHMETAFILE, &bytes)) {
        // Loaded into a local metafile first, so data that fails to load leaves the destination
        // unchanged.
        TMetafile read;
        LoadMetafile(read, bytes);
        if (picture != nullptr)
            picture->Assign(&read);
        else
            metafile->Assign(&read);
        return;
    }
    // The opening is released as the exception leaves the method.
    Unsupported();
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
