/*
 * Makes, copies, draws and frees icon and cursor handles, and implements the picture class that
 * owns one. An icon is a single surface whose alpha carries the mask, so bitmap pairs, decoded
 * files and resources are all converted to that form before drawing. TIcon keeps two things in
 * step: the handle it draws and the decoded file it saves. Loading picks one image of the file for
 * the handle but keeps the others for writing back.
 */
#include "platform/gfx/Icon.h"

#include <algorithm>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Resources.h"

namespace {

// The image that represents a file: the one nearest the standard 32 x 32 icon size.
std::size_t PreferredImage(const TIconFile& File) {
    // Starts from image 0, so callers must rule out an empty file first. The strict comparison
    // lets the earlier image win a tie: with widths 16 and 48, both 16 away from 32, the one
    // stored first is taken.
    std::size_t best = 0;
    for (std::size_t i = 1; i < File.Images.size(); ++i)
        if (std::abs(File.Images[i].Image.Width() - 32) < std::abs(File.Images[best].Image.Width() - 32)) best = i;
    return best;
}

TIconImage ImageOfIcon(HICON Icon) {
    TIconImage image;
    image.Image.Pixels = Icon->Image;
    image.Image.BitsPerPixel = 32;
    image.Image.HasAlpha = true;
    image.HotSpotX = Icon->HotSpotX;
    image.HotSpotY = Icon->HotSpotY;
    return image;
}

} // namespace

HICON CreateIconFromImage(const TIconImage& Image, bool IsIcon) {
    auto* icon = new TIconObject;
    icon->Image = Image.Image.Pixels;
    const auto mask = IconMaskOf(Image);
    // Only the alpha is cleared under the mask; the colour bits stay, so DI_IMAGE can still draw
    // them.
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) icon->Image.Pixels[i] &= 0x00FFFFFFu;
    icon->IsIcon = IsIcon;
    icon->HotSpotX = Image.HotSpotX;
    icon->HotSpotY = Image.HotSpotY;
    return icon;
}

HICON CreateIconIndirect(const ICONINFO* Info) {
    if (!Info || !Info->hbmMask) return nullptr;
    const TPixelSurface& mask = Info->hbmMask->Pixels;
    auto* icon = new TIconObject;
    icon->IsIcon = Info->fIcon != 0;
    icon->HotSpotX = static_cast<int>(Info->xHotspot);
    icon->HotSpotY = static_cast<int>(Info->yHotspot);
    const bool monochrome = Info->hbmColor == nullptr;
    // Without a colour bitmap the mask holds two pictures stacked: the transparency above, the
    // colours below. A 32 x 64 mask makes a 32 x 32 icon whose pixel (3, 5) takes its colour from
    // mask row 37.
    const int w = mask.Width, h = monochrome ? mask.Height / 2 : mask.Height;
    icon->Image.Resize(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool transparent = (mask.At(x, y) & 0xFFFFFF) != 0;
            std::uint32_t color;
            // A colour bitmap smaller than the mask leaves the pixels beyond it black.
            if (monochrome) color = mask.At(x, y + h) & 0xFFFFFF;
            else if (Info->hbmColor->Pixels.Contains(x, y)) color = Info->hbmColor->Pixels.At(x, y) & 0xFFFFFF;
            else color = 0;
            icon->Image.At(x, y) = transparent ? color : (0xFF000000u | color);
        }
    return icon;
}

BOOL GetIconInfo(HICON Icon, ICONINFO* Info) {
    if (!Icon || !Info) return 0;
    const TPixelSurface& s = Icon->Image;
    auto* color = static_cast<TBitmapObject*>(CreateBitmap(s.Width, s.Height, 1, 32, nullptr));
    auto* mask = static_cast<TBitmapObject*>(CreateBitmap(s.Width, s.Height, 1, 1, nullptr));
    for (std::size_t i = 0; i < s.Pixels.size(); ++i) {
        // Only alpha 0 counts as transparent. Partly transparent pixels become fully opaque in the
        // colour bitmap, as a one-bit mask can't express them.
        const bool transparent = (s.Pixels[i] >> 24) == 0;
        color->Pixels.Pixels[i] = transparent ? 0xFF000000u : (s.Pixels[i] | 0xFF000000u);
        mask->Pixels.Pixels[i] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
    }
    Info->fIcon = Icon->IsIcon;
    Info->xHotspot = static_cast<DWORD>(Icon->HotSpotX);
    Info->yHotspot = static_cast<DWORD>(Icon->HotSpotY);
    Info->hbmColor = color;
    Info->hbmMask = mask;
    return 1;
}

HICON CopyIcon(HICON Icon) { return Icon ? new TIconObject(*Icon) : nullptr; }

// Null is accepted and gives 0, so TIcon calls this without checking whether it holds a handle.
BOOL DestroyIcon(HICON Icon) {
    delete Icon;
    return Icon ? 1 : 0;
}

BOOL DestroyCursor(HCURSOR Cursor) { return DestroyIcon(Cursor); }

BOOL DrawIcon(HDC DC, int X, int Y, HICON Icon) { return DrawIconEx(DC, X, Y, Icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawIconEx(HDC DC, int X, int Y, HICON Icon, int Width, int Height, unsigned, HBRUSH FlickerFree,
                unsigned Flags) {
    if (!DC || !Icon) return 0;
    const TPixelSurface& img = Icon->Image;
    if (Width == 0) Width = img.Width;
    if (Height == 0) Height = img.Height;
    // The brush has to fill before the icon is drawn, or it would cover it.
    if (FlickerFree) {
        TRect r = Bounds(X, Y, Width, Height);
        FillRect(DC, &r, FlickerFree);
    }
    // Flags naming neither mask nor image mean a normal draw: DI_COMPAT alone, 4, becomes 7 and
    // takes the blending path below.
    if ((Flags & DI_NORMAL) == 0) Flags |= DI_NORMAL;
    // The icon's colours where it shows: its pixels carry straight alpha.
    if ((Flags & DI_NORMAL) == DI_NORMAL) return BlendStraightAlpha(DC, Bounds(X, Y, Width, Height), img);
    // The mask (black where the icon shows, white elsewhere), or the colours as they are.
    TPixelSurface source(img.Width, img.Height, 0);
    for (std::size_t i = 0; i < img.Pixels.size(); ++i) {
        const std::uint32_t p = img.Pixels[i], a = p >> 24;
        source.Pixels[i] = (Flags & DI_NORMAL) == DI_MASK ? (a ? 0xFF000000u : 0xFFFFFFFFu) : p | 0xFF000000u;
    }
    // The context works on the local surface, so it is deleted before that surface goes out of
    // scope.
    HDC src = CreateSurfaceDC(&source);
    const BOOL ok = StretchBlt(DC, X, Y, Width, Height, src, 0, 0, img.Width, img.Height, SRCCOPY);
    DeleteDC(src);
    return ok;
}

namespace {
HICON LoadIconResource(HINSTANCE Instance, const char* Name, bool IsIcon) {
    if (!Instance) return nullptr;
    // A pointer value below 0x10000 is a resource number, not the address of a name.
    const auto value = reinterpret_cast<std::uintptr_t>(Name);
    const TResourceId id = value < 0x10000 ? TResourceId(static_cast<int>(value)) : TResourceId(Name);
    TResourceBytes r = FindResourceBytes(rmProgram, IsIcon ? RT_ICON : RT_CURSOR, id);
    if (!r) return nullptr;
    try {
        TIconFile file = DecodeIco(r.Data, r.Size);
        if (file.Images.empty()) return nullptr;
        return CreateIconFromImage(file.Images[PreferredImage(file)], IsIcon);
    } catch (const Exception&) {
        return nullptr;
    }
}
} // namespace

namespace {
HCURSOR (*gStockCursorSource)(int Id) = nullptr;
}  // namespace

void SetStockCursorSource(HCURSOR (*Source)(int Id)) { gStockCursorSource = Source; }

HCURSOR LoadCursor(HINSTANCE Instance, const char* Name) {
    const auto value = reinterpret_cast<std::uintptr_t>(Name);
    // Stock shapes are asked for by number with a null instance. If no source is installed, the
    // call falls through to LoadIconResource, which returns null for a null instance.
    if (!Instance && value < 0x10000 && gStockCursorSource) return gStockCursorSource(static_cast<int>(value));
    return LoadIconResource(Instance, Name, false);
}
HICON LoadIcon(HINSTANCE Instance, const char* Name) { return LoadIconResource(Instance, Name, true); }

// ---- TIcon ----

TIcon::TIcon() { FTransparent = true; }

TIcon::~TIcon() { DestroyIcon(FHandle); }

void TIcon::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::SetHandle(HICON Value) {
    // Setting the handle already held must do nothing, as the next step would free it.
    if (Value == FHandle) return;
    DestroyIcon(FHandle);
    FHandle = Value;
    // The file is rebuilt from the new handle alone, so images loaded earlier are dropped and a
    // later save writes just this one.
    FFile = TIconFile{};
    if (FHandle) FFile.Images.push_back(ImageOfIcon(FHandle));
    FFile.IsCursor = FHandle && !FHandle->IsIcon;
    Changed(this);
}

// The caller now owns the handle. The file is emptied with it, so saving afterwards writes
// nothing.
HICON TIcon::ReleaseHandle() {
    HICON h = FHandle;
    FHandle = nullptr;
    FFile = TIconFile{};
    return h;
}

void TIcon::Assign(TPersistent* Source) {
    if (!Source) {
        SetHandle(nullptr);
        return;
    }
    if (auto* other = dynamic_cast<TIcon*>(Source)) {
        // Assigning an icon to itself would otherwise free the handle before copying it.
        if (other == this) return;
        DestroyIcon(FHandle);
        FHandle = CopyIcon(other->FHandle);
        FFile = other->FFile;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromStream(TStream* Stream) {
    TBytes data = ReadRestOfStream(Stream);
    TIconFile file = DecodeIco(data.data(), data.size());
    // Decoding and this check come before the old handle is freed, so a bad stream leaves the
    // current icon as it was.
    if (file.Images.empty()) RaiseInvalidGraphic();
    DestroyIcon(FHandle);
    FHandle = CreateIconFromImage(file.Images[PreferredImage(file)], !file.IsCursor);
    // Moved only now, because the line above still reads the images and the cursor flag from the
    // local file.
    FFile = std::move(file);
    Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
    // An empty icon writes no bytes at all, not even a file header.
    if (FFile.Images.empty()) return;
    TBytes data = EncodeIco(FFile);
    Stream->WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (!FHandle) return;
    DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, FHandle, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}
