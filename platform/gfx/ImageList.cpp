/*
 * Keeps a list of equally sized pictures with straight alpha and draws them by index onto a device
 * context. Bitmaps are cut into pieces of the list's size, and masks or key colours become alpha 0
 * at that point, so drawing needs no separate mask. The drawing methods for canvases and the
 * C-style function end up in DrawWithFlags, which applies mask, disabled, blend, background and
 * overlay effects to a copy. The overlay slots hold indexes into the same list and are adjusted
 * when pictures are removed.
 */
#include "platform/gfx/ImageList.h"

#include <algorithm>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Drawing.h"

namespace {

// Weights the three colour channels and keeps the alpha of A. With 25 percent, channels 200 and
// 100 give (200 * 75 + 100 * 25) / 100 = 175.
std::uint32_t Mix(std::uint32_t A, std::uint32_t B, int PercentB) {
    auto ch = [&](int shift) {
        const int a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
        return static_cast<std::uint32_t>((a * (100 - PercentB) + b * PercentB) / 100) << shift;
    };
    return (A & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// Blends a straight-alpha picture onto the device context at (X, Y).
void Blend(HDC DC, int X, int Y, const TPixelSurface& Picture) {
    BlendStraightAlpha(DC, Bounds(X, Y, Picture.Width, Picture.Height), Picture);
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner) {
    if (AWidth < 1 || AHeight < 1) throw EInvalidOperation("Invalid image size");
    FWidth = AWidth;
    FHeight = AHeight;
}

void TCustomImageList::Changed() {
    if (OnChange) OnChange(this);
}

void TCustomImageList::SetWidth(int Value) {
    // Sizes below 1 are ignored rather than refused with an exception, unlike in the constructor.
    if (Value == FWidth || Value < 1) return;
    FWidth = Value;
    // The stored pictures have the old size, so a new width empties the list.
    Clear();
}

void TCustomImageList::SetHeight(int Value) {
    if (Value == FHeight || Value < 1) return;
    FHeight = Value;
    Clear();
}

void TCustomImageList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
}

// The reference points into the list's storage; adding or removing pictures can invalidate it.
const TPixelSurface& TCustomImageList::Picture(int Index) const {
    CheckIndex(Index);
    return FImages[static_cast<std::size_t>(Index)];
}

std::vector<TPixelSurface> TCustomImageList::Cut(TBitmap* Image, const TPixelSurface* Mask, bool UseKey,
                                                 std::uint32_t Key) {
    std::vector<TPixelSurface> out;
    if (!Image || Image->Empty()) return out;
    const TPixelSurface& s = Image->Surface();
    // Leftover columns are dropped: a bitmap 50 wide in a list 16 wide gives 3 pieces and loses 2
    // columns. A bitmap narrower than one piece still gives one, with the uncovered part left at
    // alpha 0.
    const int pieces = std::max(1, s.Width / FWidth);
    for (int n = 0; n < pieces; ++n) {
        TPixelSurface piece(FWidth, FHeight, 0);
        for (int y = 0; y < std::min(FHeight, s.Height); ++y)
            for (int x = 0; x < FWidth && n * FWidth + x < s.Width; ++x) {
                const int sx = n * FWidth + x;
                const std::uint32_t p = s.At(sx, y) & 0xFFFFFF;
                bool transparent = false;
                if (Mask && Mask->Contains(sx, y)) transparent = (Mask->At(sx, y) & 0xFFFFFF) != 0;
                // A key colour overrides the mask. The key must come without alpha bits, since the
                // pixel compared with it has had them removed.
                if (UseKey) transparent = p == Key;
                // Transparent pixels keep their colour under alpha 0. When FMasked is off, mask
                // and key have no effect and the copied pixels are opaque.
                piece.At(x, y) = transparent && FMasked ? p : (0xFF000000u | p);
            }
        out.push_back(std::move(piece));
    }
    return out;
}

// A wide bitmap may add several pictures; the result is the index of the first. With nothing to
// add it is -1 and OnChange doesn't fire.
int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    auto pieces = Cut(Image, Mask && !Mask->Empty() ? &Mask->Surface() : nullptr, false, 0);
    if (pieces.empty()) return -1;
    const int first = Count();
    FImages.insert(FImages.end(), pieces.begin(), pieces.end());
    Changed();
    return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    if (!Image || Image->Empty()) return -1;
    // clDefault means the bitmap's own transparent colour is the key.
    const TColor key = MaskColor == clDefault ? (Image->TransparentColor() & 0xFFFFFF) : MaskColor;
    auto pieces = Cut(Image, nullptr, true, ColorRefToPixel(ColorToRGB(key)) & 0xFFFFFF);
    const int first = Count();
    FImages.insert(FImages.end(), pieces.begin(), pieces.end());
    Changed();
    return first;
}

int TCustomImageList::AddIcon(TIcon* Image) {
    if (!Image || Image->Empty()) return -1;
    TPixelSurface piece(FWidth, FHeight, 0);
    HDC dc = CreateSurfaceDC(&piece);
    DrawIconEx(dc, 0, 0, Image->Handle(), FWidth, FHeight, 0, nullptr, DI_NORMAL);
    // The context is finished with before the surface it draws on is changed and moved into the
    // list.
    DeleteDC(dc);
    // AlphaBlend onto transparent black leaves premultiplied colours: bring them back.
    for (auto& p : piece.Pixels) {
        const std::uint32_t a = p >> 24;
        // Alpha 0 would divide by zero, and alpha 255 needs no correction. In between, a channel
        // of 64 at alpha 128 becomes 64 * 255 / 128 = 127; the cap at 255 keeps a channel larger
        // than its alpha from spilling into the next one.
        if (a == 0 || a == 255) continue;
        p = (a << 24) | (std::min(255u, ((p >> 16) & 0xFF) * 255 / a) << 16) |
            (std::min(255u, ((p >> 8) & 0xFF) * 255 / a) << 8) | std::min(255u, (p & 0xFF) * 255 / a);
    }
    FImages.push_back(std::move(piece));
    Changed();
    return Count() - 1;
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    CheckIndex(Index);
    auto pieces = Cut(Image, Mask && !Mask->Empty() ? &Mask->Surface() : nullptr, false, 0);
    if (pieces.empty()) return;
    // Only the first piece is used, even when the bitmap is wide enough for several.
    FImages[static_cast<std::size_t>(Index)] = std::move(pieces.front());
    Changed();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
    CheckIndex(Index);
    if (!NewImage || NewImage->Empty()) return;
    const TColor key = MaskColor == clDefault ? (NewImage->TransparentColor() & 0xFFFFFF) : MaskColor;
    auto pieces = Cut(NewImage, nullptr, true, ColorRefToPixel(ColorToRGB(key)) & 0xFFFFFF);
    // Taking the front relies on the empty check above: for a bitmap with content, Cut gives at
    // least one piece.
    FImages[static_cast<std::size_t>(Index)] = std::move(pieces.front());
    Changed();
}

// Index -1 removes all pictures; other indexes outside the list raise an exception.
void TCustomImageList::Delete(int Index) {
    if (Index == -1) {
        Clear();
        return;
    }
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    // Overlay slots must follow the pictures they name. With slots 2 and 5, deleting picture 2
    // turns them into -1, meaning unused, and 4.
    for (int& o : FOverlays) {
        if (o == Index) o = -1;
        else if (o > Index) --o;
    }
    Changed();
}

void TCustomImageList::Clear() {
    FImages.clear();
    for (int& o : FOverlays) o = -1;
    Changed();
}

// Slots are numbered 0 to 3 here, while the drawing flags carry 1 to 4 so that 0 can mean no
// overlay.
bool TCustomImageList::Overlay(int ImageIndex, int OverlayNumber) {
    if (OverlayNumber < 0 || OverlayNumber > 3 || ImageIndex < 0 || ImageIndex >= Count()) return false;
    FOverlays[OverlayNumber] = ImageIndex;
    return true;
}

bool TCustomImageList::DrawWithFlags(HDC DC, int X, int Y, int Index, unsigned Flags, bool Enabled) {
    if (!DC || Index < 0 || Index >= Count()) return false;
    // A copy, because the effects below rewrite its pixels.
    TPixelSurface picture = FImages[static_cast<std::size_t>(Index)];
    // The mask takes precedence over the disabled look, and both return before background,
    // blending and overlay are applied.
    if (Flags & ILD_MASK) {
        // The mask: black where the picture shows, white where it is transparent.
        for (auto& p : picture.Pixels) p = (p >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        Blend(DC, X, Y, picture);
        return true;
    }
    if (!Enabled) {
        // Greyed: the picture's dark parts as a raised shape in the button colours.
        TPixelSurface shape(picture.Width, picture.Height, 0);
        const std::uint32_t light = ColorRefToPixel(ColorToRGB(clBtnHighlight)) & 0xFFFFFF;
        const std::uint32_t dark = ColorRefToPixel(ColorToRGB(clBtnShadow)) & 0xFFFFFF;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                const std::uint32_t p = picture.At(x, y);
                // The weights add up to 100, so the result stays within 0 to 255. Pure red gives
                // 76 and counts as dark; pure yellow gives 226 and is left out of the shape.
                const int luminance = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
                if ((p >> 24) && luminance < 192) {
                    // The highlight falls one pixel down and right. The scan reaches that pixel
                    // later, so if it is dark itself the shadow colour replaces the highlight,
                    // which remains only along the shape's lower right edges.
                    if (shape.Contains(x + 1, y + 1) && (shape.At(x + 1, y + 1) >> 24) == 0)
                        shape.At(x + 1, y + 1) = 0xFF000000u | light;
                    shape.At(x, y) = 0xFF000000u | dark;
                }
            }
        Blend(DC, X, Y, shape);
        return true;
    }
    const TColor blendColor = FBlendColor == clNone ? clHighlight : FBlendColor;
    const std::uint32_t blend = ColorRefToPixel(ColorToRGB(blendColor)) & 0xFFFFFF;
    // If both blend bits are set, 50 percent wins.
    const int percent = (Flags & ILD_BLEND50) ? 50 : (Flags & ILD_BLEND25) ? 25 : 0;
    const bool transparent = (Flags & ILD_TRANSPARENT) || FBkColor == clNone;
    // A back value of 0 has alpha 0, so transparent pixels leave the target untouched; a
    // background colour is made opaque to cover it.
    const std::uint32_t back = transparent ? 0 : ColorRefToPixel(ColorToRGB(FBkColor)) | 0xFF000000u;
    for (auto& p : picture.Pixels) {
        if ((p >> 24) == 0) {
            p = back;
            continue;
        }
        if (percent) p = Mix(p, blend, percent);
    }
    Blend(DC, X, Y, picture);
    // Overlay number 1 in the flags selects slot 0. The overlay picture goes on top at the same
    // position, without the blend or background colour.
    const unsigned overlay = (Flags & ILD_OVERLAYMASK) >> 8;
    if (overlay >= 1 && overlay <= 4 && FOverlays[overlay - 1] >= 0)
        Blend(DC, X, Y, FImages[static_cast<std::size_t>(FOverlays[overlay - 1])]);
    return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    unsigned flags = ILD_NORMAL;
    switch (ADrawingStyle) {
    case dsFocus: flags = ILD_FOCUS; break;
    case dsSelected: flags = ILD_SELECTED; break;
    case dsTransparent: flags = ILD_TRANSPARENT; break;
    case dsNormal: break;
    }
    if (AImageType == itMask) flags |= ILD_MASK;
    DrawWithFlags(Canvas->Handle(), X, Y, Index, flags, Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int OverlayNumber, bool Enabled) {
    // Checked before 1 is added, so that the flags carry a number from 1 to 4.
    if (OverlayNumber < 0 || OverlayNumber > 3) return;
    DrawWithFlags(Canvas->Handle(), X, Y, ImageIndex, INDEXTOOVERLAYMASK(unsigned(OverlayNumber) + 1), Enabled);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= Count()) return;
    Image->SetSize(FWidth, FHeight);
    // The bitmap gets a solid background first, white when the list has no colour of its own,
    // because the transparent draw leaves those pixels as they are.
    Image->Canvas()->Brush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
    Image->Canvas()->FillRect(Rect(0, 0, FWidth, FHeight));
    Draw(Image->Canvas(), 0, 0, Index, dsTransparent, itImage, true);
}

void TCustomImageList::GetIcon(int Index, TIcon* Image) {
    if (!Image || Index < 0 || Index >= Count()) return;
    TIconImage icon;
    icon.Image.Pixels = FImages[static_cast<std::size_t>(Index)];
    icon.Image.HasAlpha = true;
    // The icon takes ownership of the new handle and frees the one it held.
    Image->SetHandle(CreateIconFromImage(icon, true));
}

// A null list gives 0, the same result as an index outside the list.
BOOL ImageList_Draw(HIMAGELIST List, int Index, HDC DC, int X, int Y, unsigned Style) {
    return List && List->DrawWithFlags(DC, X, Y, Index, Style) ? 1 : 0;
}

int ImageList_GetImageCount(HIMAGELIST List) { return List ? List->Count() : 0; }
