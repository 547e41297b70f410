/*
 * Keeps one picture in several forms: the 32-bit surface in the bitmap object, packed rows at the
 * chosen depth for ScanLine, a device context for the canvas and a cached mask. FSurfaceStale says
 * the rows may hold newer pixels than the surface; FRowsCurrent says the rows can be handed out
 * without rebuilding. SyncSurface decodes rows into the surface before it is read, drawn on or
 * resized, and SyncRows encodes the other way. Code that changes pixels, size or depth must keep
 * both flags right and drop the mask with FreeMask.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>

#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Resources.h"

namespace {

int FormatBits(TPixelFormat Format) {
    switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf24bit: return 24;
    // Covers pf32bit and also pfDevice, so FormatOfBits does not bring pfDevice back: 32 becomes
    // pf32bit there.
    default: return 32;
    }
}

TPixelFormat FormatOfBits(int Bits) {
    switch (Bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

} // namespace

// The bitmap's canvas: it gives up its device context whenever the bitmap's rows are
// handed out, and asks for it again (bringing the surface up to date) on its next use.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FOwner(Owner) {}

protected:
    void CreateHandle() override { SetHandle(FOwner->CanvasHandle()); }

private:
    TBitmap* FOwner;
};

// Depths other than 1 and 4 get 256 entries: the 16 basic colours, a 6 by 6 by 6 cube in steps of
// 51 (216 entries), and 24 greys from 0x0A0A0A to 0xF0F0F0 to fill the rest.
std::vector<std::uint32_t> StandardPalette(int Bits) {
    if (Bits == 1) return {0x000000, 0xFFFFFF};
    std::vector<std::uint32_t> p{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (Bits == 4) return p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back((r * 51 << 16) | (g * 51 << 8) | (b * 51));
    for (int i = 1; p.size() < 256; ++i) p.push_back(static_cast<std::uint32_t>(i * 10) * 0x010101u);
    return p;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes before the context it draws on, and the context before the bitmap selected
    // into it.
    FCanvas.reset();
    if (FDC) DeleteDC(FDC);
    FreeMask();
    if (FHandle) DeleteObject(FHandle);
}

int TBitmap::Bits() const { return FormatBits(FPixelFormat); }

void TBitmap::NeedHandle() {
    if (!FHandle) NewHandle(new TBitmapObject(0, 0, 32));
}

// Takes ownership of Object and deletes the previous bitmap. Unsynced ScanLine writes are dropped
// with the old image, so a caller that wants them must sync first.
void TBitmap::NewHandle(TBitmapObject* Object) {
    TBitmapObject* old = FHandle;
    FHandle = Object;
    // The new bitmap is selected before the old one is deleted, so the context does not hold a
    // dead object.
    if (FDC) SelectObject(FDC, FHandle);
    if (old) DeleteObject(old);
    FreeMask();
    FRows.clear();
    FRowsCurrent = false;
    FSurfaceStale = false;
}

void TBitmap::FreeMask() {
    if (FMask) DeleteObject(FMask);
    FMask = nullptr;
}

bool TBitmap::Empty() const { return !FHandle || FHandle->Pixels.Width == 0 || FHandle->Pixels.Height == 0; }
int TBitmap::Width() const { return FHandle ? FHandle->Pixels.Width : 0; }
int TBitmap::Height() const { return FHandle ? FHandle->Pixels.Height : 0; }

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height()) return;
    NeedHandle();
    // Must come before the size changes: the pending rows are laid out for the old width and
    // height.
    SyncSurface();
    // The pixels that still fit are kept; new ones are white, as a new bitmap's canvas shows.
    // A size past the limit raises EOutOfResources here and leaves the image as it was.
    TPixelSurface resized(AWidth, AHeight, 0xFFFFFFFFu);
    const TPixelSurface& old = FHandle->Pixels;
    for (int y = 0; y < std::min(AHeight, old.Height); ++y)
        std::copy(old.Row(y), old.Row(y) + std::min(AWidth, old.Width), resized.Row(y));
    FHandle->Pixels = std::move(resized);
    // The pixels were replaced inside the same bitmap object, so the context has to be pointed at
    // the new surface.
    if (FDC) FDC->SetSurface(&FHandle->Pixels);
    FRowsCurrent = false;
    FreeMask();
    Changed(this);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = [this](TObject*) { CanvasChanged(); };
    }
    return FCanvas.get();
}

HDC TBitmap::CanvasHandle() {
    NeedHandle();
    SyncSurface();
    if (!FDC) {
        FDC = CreateCompatibleDC(nullptr);
        SelectObject(FDC, FHandle);
    }
    FRowsCurrent = false;   // the canvas may draw from now on
    return FDC;
}

void TBitmap::CanvasChanged() {
    FRowsCurrent = false;
    FreeMask();
    Changed(this);
}

// The bitmap keeps ownership of the handle returned here; ReleaseHandle is the way to take it
// away.
HBITMAP TBitmap::Handle() {
    NeedHandle();
    SyncSurface();
    FRowsCurrent = false;   // whoever holds the handle may draw on it
    return FHandle;
}

void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FHandle) return;
    NewHandle(Value);
    // A 32-bit object counts as pfDevice here, whereas LoadFromImage gives pf32bit for the same
    // depth.
    if (FHandle) FPixelFormat = FHandle->BitsPerPixel == 32 ? pfDevice : FormatOfBits(FHandle->BitsPerPixel);
    Changed(this);
}

// Passes ownership to the caller, with writes made through ScanLine already brought into the
// surface. Returns null when there is no bitmap.
HBITMAP TBitmap::ReleaseHandle() {
    SyncSurface();
    TBitmapObject* h = FHandle;
    // Parks the context on a stock bitmap, so it no longer refers to the one given away.
    if (FDC) SelectObject(FDC, GetStockObject(DEFAULT_BITMAP));
    FHandle = nullptr;
    FRows.clear();
    FRowsCurrent = false;
    return h;
}

TCodecImage TBitmap::Image() {
    NeedHandle();
    SyncSurface();
    TCodecImage image = BitmapObjectImage(FHandle);
    image.BitsPerPixel = Bits();
    // A palette with more entries than the depth can index is dropped: 4 bits allow 16, so one of
    // 256 goes. SyncRows then falls back on the standard palette.
    if (Bits() <= 8 && image.Palette.size() > (1u << Bits())) image.Palette.clear();
    return image;
}

const TPixelSurface& TBitmap::Surface() {
    NeedHandle();
    SyncSurface();
    return FHandle->Pixels;
}

void TBitmap::SyncRows() {
    if (FRowsCurrent) return;
    TCodecImage image = Image();
    // The palette is also stored in the bitmap object, because SyncSurface must decode the row
    // indices with the same colours that encoded them.
    if (Bits() <= 8 && image.Palette.empty()) image.Palette = FHandle->Palette = StandardPalette(Bits());
    FRows.clear();
    TByteWriter W(FRows);
    WriteDibPixels(W, image, false);
    FRowsCurrent = true;
}

// Decodes the packed rows back into the surface. FRowsCurrent is left alone, so a following
// ScanLine can use the same rows without encoding them again.
void TBitmap::SyncSurface() {
    if (!FSurfaceStale || !FHandle) return;
    FSurfaceStale = false;
    TDibHeader h;
    h.Width = Width();
    h.Height = Height();
    // Both 15 and 16 bit pixels occupy 16 bits, so the masks tell them apart: 0x03E0 gives green
    // five bits, 0x07E0 gives it six.
    h.BitsPerPixel = Bits() == 15 ? 16 : Bits();
    h.Compression = Bits() == 16 ? BI_BITFIELDS : BI_RGB;
    if (Bits() == 15) { h.Masks[0] = 0x7C00; h.Masks[1] = 0x03E0; h.Masks[2] = 0x001F; }
    if (Bits() == 16) { h.Masks[0] = 0xF800; h.Masks[1] = 0x07E0; h.Masks[2] = 0x001F; }
    if (Bits() == 32) { h.Masks[0] = 0xFF0000; h.Masks[1] = 0xFF00; h.Masks[2] = 0xFF; h.Masks[3] = 0xFF000000u; }
    h.Palette = FHandle->Palette;
    TByteReader R(FRows.data(), FRows.size());
    FHandle->Pixels = ReadDibPixels(R, h).Pixels;
    if (FDC) FDC->SetSurface(&FHandle->Pixels);
    FreeMask();
}

// Returns a pointer into FRows, not a copy. Ask again after any use that syncs the surface: a
// write through an older pointer no longer marks it stale and goes unnoticed.
void* TBitmap::ScanLine(int Row) {
    if (Row < 0 || Row >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    if (FCanvas) FCanvas->SetHandle(nullptr);   // its next drawing first takes these rows
    SyncRows();
    FSurfaceStale = true;   // the caller may write through the pointer
    const std::size_t rowBytes = DibRowBytes(Width(), Bits());
    // Rows are stored bottom-up: in a bitmap 10 high, row 0 starts at 9 times rowBytes and row 9
    // at offset 0.
    return FRows.data() + rowBytes * static_cast<std::size_t>(Height() - 1 - Row);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == pfCustom) throw EInvalidGraphic("Invalid pixel format");
    if (Value == FPixelFormat) return;
    NeedHandle();
    // Has to precede the change of FPixelFormat, since Bits() tells SyncSurface how to read the
    // pending rows.
    SyncSurface();
    FPixelFormat = Value;
    const int bits = Bits();
    FHandle->BitsPerPixel = Value == pfDevice ? 32 : bits;
    FHandle->Palette = bits <= 8 ? StandardPalette(bits) : std::vector<std::uint32_t>{};
    // The pixels take the colours the new depth can hold.
    FRowsCurrent = false;
    if (!Empty()) {
        // The conversion is a round trip: the surface is encoded at the new depth, then marked
        // stale by hand so that SyncSurface decodes it with the reduced colours.
        SyncRows();
        FSurfaceStale = true;
        SyncSurface();
    }
    Changed(this);
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value != Monochrome()) SetPixelFormat(Value ? pf1bit : pfDevice);
}

TColor TBitmap::TransparentColor() {
    if (FTransparentColor == clDefault || FTransparentMode == tmAuto) {
        if (Monochrome()) return clWhite | 0x02000000;
        if (Empty()) return clDefault;
        // The automatic colour is that of the bottom left pixel. Results carry the 0x02000000 bit,
        // which users of the colour mask off, except the clDefault given for an empty bitmap.
        std::uint32_t p = Surface().At(0, Height() - 1);
        return static_cast<TColor>(PixelToColorRef(p) | 0x02000000u);
    }
    return static_cast<TColor>(ColorToRGB(FTransparentColor) | 0x02000000u);
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor) return;
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    FreeMask();
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    // Both directions go through SetTransparentColor, which sets the mode itself. Leaving
    // automatic mode pins the colour found now, with the flag bit removed: 0x02FFFFFF is kept as
    // 0xFFFFFF.
    if (Value == tmAuto) SetTransparentColor(clDefault);
    else SetTransparentColor(TransparentColor() & 0xFFFFFF);
}

HBITMAP TBitmap::MaskHandle() {
    if (Empty()) return nullptr;
    if (!FMask) {
        const std::uint32_t key = ColorRefToPixel(static_cast<COLORREF>(TransparentColor() & 0xFFFFFF)) & 0xFFFFFF;
        // Fetched before the mask is created, because syncing the surface frees any existing mask.
        const TPixelSurface& s = Surface();
        FMask = new TBitmapObject(s.Width, s.Height, 1);
        // White marks the transparent pixels and black the rest; the top byte is left out of the
        // comparison, so alpha plays no part.
        for (std::size_t i = 0; i < s.Pixels.size(); ++i)
            FMask->Pixels.Pixels[i] = (s.Pixels[i] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
    }
    return FMask;
}

// Turns the bitmap itself into the black and white mask, losing its colours, whereas MaskHandle
// builds a separate object.
void TBitmap::Mask(TColor ATransparentColor) {
    if (Empty()) return;
    const std::uint32_t key = ColorRefToPixel(ColorToRGB(ATransparentColor & 0xFFFFFF)) & 0xFFFFFF;
    NeedHandle();
    SyncSurface();
    for (auto& p : FHandle->Pixels.Pixels) p = (p & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
    FRowsCurrent = false;
    // Black and white already: the monochrome depth holds the pixels as they are, so they
    // need no conversion.
    if (FPixelFormat != pf1bit) {
        FPixelFormat = pf1bit;
        FHandle->BitsPerPixel = 1;
        FHandle->Palette = StandardPalette(1);
    }
    FreeMask();
    Changed(this);
}

void TBitmap::LoadFromImage(TCodecImage Image) {
    // Read before the image is moved from on the next line.
    const int bits = Image.BitsPerPixel;
    NewHandle(static_cast<TBitmapObject*>(CreateDIBitmapFromImage(std::move(Image))));
    FPixelFormat = FormatOfBits(bits);
    if (FPixelFormat <= pf8bit && FHandle->Palette.empty()) FHandle->Palette = StandardPalette(bits);
    Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream) {
    TBytes data = ReadRestOfStream(Stream);
    LoadFromImage(DecodeBmp(data.data(), data.size()));
}

void TBitmap::SaveToStream(TStream* Stream) {
    TBytes data = EncodeBmp(Image());
    Stream->WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
    // A non-null instance selects the program's own resources, null the system's; the handle is
    // not used otherwise.
    TResourceBytes r = FindResourceBytes(Instance ? rmProgram : rmSystem, RT_BITMAP, ResName);
    if (!r) throw EResNotFound("Resource " + ResName + " not found");
    LoadFromImage(DecodeDib(r.Data, r.Size));
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
    TResourceBytes r = FindResourceBytes(Instance ? rmProgram : rmSystem, RT_BITMAP, ResID);
    if (!r) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
    LoadFromImage(DecodeDib(r.Data, r.Size));
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        NewHandle(nullptr);
        FPixelFormat = pfDevice;
        Changed(this);
        return;
    }
    if (auto* other = dynamic_cast<TBitmap*>(Source)) {
        if (other == this) return;
        // Going through an image gives this bitmap its own pixels, so later changes to either one
        // do not show in the other.
        TCodecImage image = other->Image();
        NewHandle(other->Empty() ? nullptr : static_cast<TBitmapObject*>(CreateDIBitmapFromImage(std::move(image))));
        if (FHandle) FHandle->BitsPerPixel = other->FHandle->BitsPerPixel;
        FPixelFormat = other->FPixelFormat;
        FTransparentColor = other->FTransparentColor;
        FTransparentMode = other->FTransparentMode;
        FTransparent = other->FTransparent;
        FPalette = other->FPalette;
        Changed(this);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        // Any other picture is drawn onto a white bitmap of its size.
        NewHandle(nullptr);
        // Reset before SetSize, which then creates a fresh 32-bit bitmap to draw on.
        FPixelFormat = pfDevice;
        SetSize(graphic->Width(), graphic->Height());
        if (!Empty()) {
            Canvas()->Brush()->SetColor(clWhite);
            Canvas()->FillRect(Rect(0, 0, Width(), Height()));
            Canvas()->Draw(0, 0, graphic);
        }
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

// Moves the bitmap object over without copying pixels. The source ends up empty but keeps its
// transparency settings, and its change notification is not raised.
void TBitmap::TakeOver(TBitmap* Source) {
    if (Source == nullptr || Source == this) return;
    Source->FreeMask();
    NewHandle(static_cast<TBitmapObject*>(Source->ReleaseHandle()));
    FPixelFormat = Source->FPixelFormat;
    FTransparentColor = Source->FTransparentColor;
    FTransparentMode = Source->FTransparentMode;
    FTransparent = Source->FTransparent;
    FPalette = Source->FPalette;
    // Reset only after ReleaseHandle, which may still need the old depth to decode the source's
    // pending rows.
    Source->FPixelFormat = pfDevice;
    Changed(this);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
    if (Empty()) return;
    // Brings pending row writes into the surface first, so what was written through ScanLine is
    // drawn.
    HDC source = CanvasHandle();
    HDC dest = ACanvas->Handle();
    if (Transparent()) {
        const COLORREF key = static_cast<COLORREF>(TransparentColor() & 0xFFFFFF);
        TransparentBlt(dest, R.Left, R.Top, R.Width(), R.Height(), source, 0, 0, Width(), Height(), key);
    } else {
        // The canvas's copy mode applies to opaque drawing only; the transparent branch goes by
        // the key colour alone.
        StretchBlt(dest, R.Left, R.Top, R.Width(), R.Height(), source, 0, 0, Width(), Height(), ACanvas->CopyMode());
    }
}
