// Bitmap placement, masks, disabled looks, fills and conversions.
#include <memory>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVProcs.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Icon.h"
#include "platform/rtl/Convert.h"
#include "platform/win/WindowDC.h"

namespace {

// A transfer onto Target with Mode; a monochrome source's black pixels become Text and
// its white ones Back, as the platform maps a monochrome source onto colour.
void CopyWithColors(TCanvas* Target, const TRect& Dest, TCanvas* Source, const TRect& Src, TCopyMode Mode,
                    COLORREF Text, COLORREF Back) {
    HDC dc = Target->Handle();  // pen, brush and font realised: CopyRect keeps the colours set here
    const COLORREF oldText = SetTextColor(dc, Text), oldBack = SetBkColor(dc, Back);
    // The copy mode and both colours belong to the target and outlast the call, so they are saved
    // here and put back after the transfer.
    const TCopyMode oldMode = Target->CopyMode();
    Target->SetCopyMode(Mode);
    Target->CopyRect(Dest, Source, Src);
    Target->SetCopyMode(oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

TRect SizeRect(int Width, int Height) { return {0, 0, Width, Height}; }

std::unique_ptr<TBitmap> MonochromeBitmap(int Width, int Height) {
    auto b = std::make_unique<TBitmap>();
    b->SetMonochrome(true);
    b->SetSize(Width, Height);
    return b;
}

// The rectangles the engine draws into: one placed rectangle, or the tiles.
std::vector<TRect> Placements(const TRect& D, int W, int H, Word Flags, HDC TargetDC, TRect& Result) {
    const int Dw = D.Width(), Dh = D.Height();
    // Without a placement flag the source keeps its own size at the top-left corner of D, even
    // when it is larger than D.
    TRect P{D.Left, D.Top, D.Left + W, D.Top + H};
    if (Flags & BDF_CENTER) {
        // A source wider than D hangs over on both sides: with Dw 30 and W 100 the left edge lies
        // 35 pixels before D.Left.
        const int left = D.Left + (Dw - W) / 2, top = D.Top + (Dh - H) / 2;
        P = {left, top, left + W, top + H};
    }
    if (Flags & BDF_STRETCH) {
        SetStretchBltMode(TargetDC, COLORONCOLOR);
        // Stretching starts from the whole of D and so overrides centring; the fit flags then
        // adjust one or both sides to keep the proportions.
        P = D;
        if ((Flags & BDF_FIT_WIDTH) && (Flags & BDF_FIT_HEIGHT)) {
            P = ZEVAffineRect(SizeRect(W, H), SizeRect(Dw, Dh));
            OffsetRect(&P, D.Left, D.Top);
        } else if (Flags & BDF_FIT_WIDTH) {
            // The width stays that of D and the height follows: a 40 x 20 source in a D 100 wide
            // becomes 50 high, even if D is lower than that.
            P.Bottom = P.Top + static_cast<int>(Round(static_cast<Extended>(Dw) / W * H));
        } else if (Flags & BDF_FIT_HEIGHT) {
            P.Right = P.Left + static_cast<int>(Round(static_cast<Extended>(Dh) / H * W));
        }
    }
    if (Flags & BDF_TILE) {
        // The grid reaches past the right and bottom edges; BDF_CLIP gives a tidy edge.
        std::vector<TRect> tiles;
        // W and H must be above zero here and in the fits; ZEVBmpDrawExt checks this before
        // calling. With Dw 100 and W 30 there are 4 columns, and as the loop includes its upper
        // bound, tiles start at 0, 30, 60, 90 and 120.
        const int columns = Dw / W + 1, rows = Dh / H + 1;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const int x = D.Left + i * W, y = D.Top + j * H;
                tiles.push_back({x, y, x + W, y + H});
            }
        // Tiles ignore any rectangle worked out above, and the covered area is reported as D
        // although the grid reaches beyond it.
        Result = D;
        return tiles;
    }
    Result = IsRectEmpty(P) ? D : P;
    return {P};
}

// Each rectangle receives the mask with AND and then the image with OR.
void DrawMasked(TCanvas* Target, const std::vector<TRect>& Places, TCanvas* Image, TCanvas* Mask, const TRect& Src) {
    for (const TRect& p : Places) {
        // Where the mask is white the AND keeps the target, where it is black it clears it. The OR
        // then adds the image, which must be black in its transparent part or it would tint the
        // target there. The order matters: the AND has to make room before the OR.
        CopyWithColors(Target, p, Mask, Src, SRCAND, clBlack, clWhite);
        CopyWithColors(Target, p, Image, Src, SRCPAINT, clBlack, clWhite);
    }
}

// A rectangular clip region of R, moved by the clip offset (its low 16 bits to the
// right, its high 16 bits down), selected into the device context.
HRGN SelectClip(HDC DC, const TRect& R, Integer ClipOffset) {
    TRect clip = R;
    if (ClipOffset != 0) {
        // Both halves are read as unsigned, so the clip can move only right and down: 0x00030005
        // moves it 5 to the right and 3 down.
        const int dx = static_cast<int>(static_cast<std::uint32_t>(ClipOffset) & 0xFFFF);
        const int dy = static_cast<int>(static_cast<std::uint32_t>(ClipOffset) >> 16);
        OffsetRect(&clip, dx, dy);
    }
    HRGN region = CreateRectRgnIndirect(&clip);
    // The device context takes a copy of the region, so the handle still belongs to the caller and
    // must go to ReleaseClip.
    SelectClipRgn(DC, region);
    return region;
}

void ReleaseClip(HDC DC, HRGN Region) {
    // Passing null removes clipping from the device context altogether; it does not bring back a
    // region that was selected before SelectClip.
    if (DeleteObject(Region)) SelectClipRgn(DC, nullptr);
}

} // namespace

bool ZEVUsePalette(Word Flags) {
    if (!(Flags & BDF_PALETTE)) return false;
    // With the flag set the answer is false only when both conditions hold, the application option
    // and a depth of at most 8 bits.
    return !(ZEVApplication->Options().contains(aoAutoRealizePalette) && ZEVSIColorDepth() <= 8);
}

void ZEVBmpCreateFromRect(TBitmap* Bitmap, const TRect& R, TColor Color) {
    // An empty rectangle leaves the bitmap as it was, with its old size and pixels.
    if (Bitmap == nullptr || IsRectEmpty(R)) return;
    Bitmap->SetSize(R.Width(), R.Height());
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color);
    c->FillRect(SizeRect(R.Width(), R.Height()));
}

void ZEVBmpCreateGrayscale(TBitmap* Target, TBitmap* Source) {
    if (Target == nullptr || Source == nullptr) return;
    // The target starts as a full copy, so the pixels skipped below as transparent keep their
    // source colour.
    Target->Assign(Source);
    if (Source->Empty()) return;
    const int w = Source->Width(), h = Source->Height();
    TCanvas* src = Source->Canvas();
    const TColor transparent = src->Pixels(0, 0);
    // Brightness is the plain sum of the three channels, from 0 to 765, with system colours
    // resolved first.
    auto sumOf = [](TColor c) {
        const COLORREF rgb = ColorToRGB(c);
        return GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb);
    };
    long long sum = 0, count = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const TColor c = src->Pixels(x, y);
            if (c == transparent) continue;
            sum += sumOf(c);
            ++count;
        }
    // A bitmap made up of the transparent colour alone stays a plain copy, and the division below
    // never meets a zero count.
    if (count == 0) return;
    // This is the average brightness less 200, which ties the thresholds to the glyph itself. With
    // an average of 300 the base is 100: sums above 650 turn white, above 350 highlight, above 150
    // shadow, and the rest black.
    const int base = -static_cast<int>(Round(200.0 - static_cast<Extended>(sum) / count));
    TCanvas* dst = Target->Canvas();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const TColor c = src->Pixels(x, y);
            if (c == transparent) continue;
            const int s = sumOf(c);
            dst->SetPixels(x, y, s > base + 550   ? clWhite
                                 : s > base + 250 ? clBtnHighlight
                                 : s > base + 50  ? clBtnShadow
                                                  : clBlack);
        }
}

void ZEVBmpCreateMasks(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor) {
    if (Source == nullptr) return;
    ZEVBmpCreateMasksExt(Source->Canvas(), SizeRect(Source->Width(), Source->Height()), Mask, Image,
                         TransparentColor);
}

void ZEVBmpCreateMasksExt(TCanvas* Source, const TRect& R, TBitmap* Mask, TBitmap* Image, TColor TransparentColor) {
    if (Source == nullptr || Mask == nullptr || Image == nullptr) return;
    const int w = R.Width(), h = R.Height();
    const TRect all = SizeRect(w, h);
    // The image first: the mask may be the source's own bitmap.
    Image->SetPixelFormat(pfDevice);
    Image->SetSize(w, h);
    // The copy has to be complete before the mask is touched, since resizing and masking below
    // would destroy the pixels when Mask is the source's own bitmap.
    CopyWithColors(Image->Canvas(), all, Source, R, SRCCOPY, clBlack, clWhite);
    Mask->SetPixelFormat(pfDevice);
    Mask->SetSize(w, h);
    CopyWithColors(Mask->Canvas(), all, Source, R, SRCCOPY, clBlack, clWhite);
    // Up to here the mask is a colour copy of the source; this call reduces it to white where the
    // transparent colour stood and black elsewhere.
    Mask->Mask(TransparentColor);
    // The mask's white (transparent) pixels become black in the image, its black ones white.
    CopyWithColors(Image->Canvas(), all, Mask->Canvas(), all, SRCAND, clWhite, clBlack);
}

TRect ZEVBmpDrawExt(TCanvas* Target, const TRect& TargetRect, TCanvas* Source, const TRect& SourceRect, Word Flags,
                    TColor TransparentColor, HPALETTE Palette, TObject* Mask) {
    const int W = SourceRect.Width(), H = SourceRect.Height();
    // Rejecting empty sizes here also protects the divisions by W and H in Placements.
    if (Target == nullptr || IsRectEmpty(TargetRect) || W <= 0 || H <= 0) return {};
    TRect result;
    const std::vector<TRect> places = Placements(TargetRect, W, H, Flags, Target->Handle(), result);

    if (Flags & BDF_BRUSHCOPY) {
        // For a brush copy the bitmap arrives through Mask and Source is not used, which is why
        // Source is tested for null only after this branch.
        auto* bitmap = dynamic_cast<TBitmap*>(Mask);
        if (bitmap == nullptr) return {};
        // BrushCopy puts the brush colour wherever the bitmap has its own transparent colour, so
        // here TransparentColor is the colour painted in, not the one looked for. The target's
        // brush keeps it afterwards.
        Target->Brush()->SetColor(TransparentColor);
        for (const TRect& p : places)
            Target->BrushCopy(p, bitmap->Canvas(), SourceRect, bitmap->TransparentColor());
        return result;
    }
    if (Source == nullptr) return {};
    // BDF_MASKED without a mask canvas is not an error: the drawing falls through to the
    // transparent or the plain copy, depending on the other flags.
    auto* maskCanvas = dynamic_cast<TCanvas*>(Mask);
    if ((Flags & BDF_MASKED) && maskCanvas != nullptr) {
        DrawMasked(Target, places, Source, maskCanvas, SourceRect);
    } else if (Flags & BDF_TRANSPARENT) {
        TBitmap image, mask;
        if (Palette != nullptr) image.SetPalette(Palette);
        // Mask and image are built once at the source's size and origin, then serve all
        // placements, so tiling does not rebuild them for each tile.
        ZEVBmpCreateMasksExt(Source, SourceRect, &mask, &image, TransparentColor);
        DrawMasked(Target, places, image.Canvas(), mask.Canvas(), SizeRect(W, H));
    } else {
        for (const TRect& p : places) Target->CopyRect(p, Source, SourceRect);
    }
    return result;
}

namespace {
TRect DrawBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, Word Flags, TColor TransparentColor,
                 const Integer* ClipOffset) {
    if (Canvas == nullptr || Bitmap == nullptr || Bitmap->Empty()) return {};
    TCanvas* source = Bitmap->Canvas();
    source->Handle();
    if (source->PenPos().X == -1) return {};
    const bool palette = ZEVUsePalette(Flags) && Bitmap->Palette() != nullptr;
    if (palette) {
        // The palette must be selected and realised before the drawing below, so that the colours
        // are mapped through it.
        SelectPalette(Canvas->Handle(), Bitmap->Palette(), FALSE);
        RealizePalette(Canvas->Handle());
    }
    const TRect all = SizeRect(Bitmap->Width(), Bitmap->Height());
    // This matches what ZEVBmpDrawExt expects for a brush copy: no source canvas, and the bitmap
    // itself in place of the mask.
    TCanvas* from = (Flags & BDF_BRUSHCOPY) ? nullptr : source;
    TObject* mask = (Flags & BDF_BRUSHCOPY) ? static_cast<TObject*>(Bitmap) : nullptr;
    if (ClipOffset != nullptr)
        return ZEVBmpClipDrawExt(Canvas, R, from, all, Flags, *ClipOffset, TransparentColor, mask);
    return ZEVBmpDrawExt(Canvas, R, from, all, Flags, TransparentColor, palette ? Bitmap->Palette() : nullptr, mask);
}
} // namespace

TRect ZEVBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, Word Flags, TColor TransparentColor) {
    return DrawBitmap(Canvas, R, Bitmap, Flags, TransparentColor, nullptr);
}

TRect ZEVBmpClipDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, Word Flags, Integer ClipOffset,
                     TColor TransparentColor) {
    // Passing the address picks the clipping route in DrawBitmap, but ZEVBmpClipDrawExt still
    // draws unclipped unless Flags has BDF_CLIP.
    return DrawBitmap(Canvas, R, Bitmap, Flags, TransparentColor, &ClipOffset);
}

TRect ZEVBmpClipDrawExt(TCanvas* Target, const TRect& TargetRect, TCanvas* Source, const TRect& SourceRect,
                        Word Flags, Integer ClipOffset, TColor TransparentColor, TObject* Mask) {
    if (Target == nullptr) return {};
    if (!(Flags & BDF_CLIP)) return ZEVBmpDrawExt(Target, TargetRect, Source, SourceRect, Flags, TransparentColor,
                                                  nullptr, Mask);
    HDC dc = Target->Handle();
    // Only the clip moves, not the drawing: with an offset of 5 to the right, the first 5 columns
    // of TargetRect stay unpainted, while tiles may show up to 5 pixels past its right edge.
    HRGN region = SelectClip(dc, TargetRect, ClipOffset);
    // The clip is released on both ways out; otherwise an exception would leak the region and
    // leave the canvas clipped for later drawing.
    try {
        const TRect r =
            ZEVBmpDrawExt(Target, TargetRect, Source, SourceRect, Flags, TransparentColor, nullptr, Mask);
        ReleaseClip(dc, region);
        return r;
    } catch (...) {
        ReleaseClip(dc, region);
        throw;
    }
}

void ZEVBmpStretchDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
    // Neither fit flag is set, so the bitmap fills R whatever its proportions; without a
    // transparent flag the colour has no effect.
    ZEVBmpDraw(Canvas, R, Bitmap, BDF_STRETCH | BDF_PALETTE, clBlack);
}

void ZEVBmpDrawTransparent(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bitmap, TColor TransparentColor) {
    if (Canvas == nullptr || Bitmap == nullptr || Bitmap->Empty()) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    const TRect all = SizeRect(w, h);
    TCanvas* source = Bitmap->Canvas();
    // The mask: white where the bitmap has the transparent colour (the source's background
    // colour decides what becomes white on the way to monochrome).
    auto mask = MonochromeBitmap(w, h);
    // The high byte is cut off before the lookup, so 0x02FF00FF is matched as 0xFF00FF. The colour
    // is set on the source because a copy from colour to monochrome turns the source's background
    // colour white and everything else black.
    const COLORREF oldBack = SetBkColor(source->Handle(), ColorToRGB(TransparentColor & 0xFFFFFF));
    mask->Canvas()->CopyRect(all, source, all);
    SetBkColor(source->Handle(), oldBack);
    auto inverse = MonochromeBitmap(w, h);
    // The inverse is white where the bitmap is opaque; ANDed with the image it blackens the
    // transparent part.
    CopyWithColors(inverse->Canvas(), all, mask->Canvas(), all, NOTSRCCOPY, clBlack, clWhite);
    // The image with its transparent part black, the background with its opaque part
    // black, and the two together.
    TBitmap image, back;
    image.SetSize(w, h);
    CopyWithColors(image.Canvas(), all, source, all, SRCCOPY, clBlack, clWhite);
    CopyWithColors(image.Canvas(), all, inverse->Canvas(), all, SRCAND, clBlack, clWhite);
    back.SetSize(w, h);
    // The pixels now on the canvas are fetched so that the merging happens off screen.
    CopyWithColors(back.Canvas(), all, Canvas, {X, Y, X + w, Y + h}, SRCCOPY, clBlack, clWhite);
    CopyWithColors(back.Canvas(), all, mask->Canvas(), all, SRCAND, clBlack, clWhite);
    // In each pixel one of the two is already black, so the XOR simply yields the other: the image
    // where it is opaque, the background elsewhere.
    CopyWithColors(back.Canvas(), all, image.Canvas(), all, SRCINVERT, clBlack, clWhite);
    // This is the only write to the canvas, so none of the intermediate stages can be seen on it.
    CopyWithColors(Canvas, {X, Y, X + w, Y + h}, back.Canvas(), all, SRCCOPY, clBlack, clWhite);
}

void ZEVBmpDrawDisabledState(TBitmap* Target, TBitmap* Glyph, Integer X, Integer Y) {
    if (Target == nullptr || Glyph == nullptr || Glyph->Empty()) return;
    const int w = Glyph->Width(), h = Glyph->Height();
    TBitmap mono;
    // Working on a copy leaves the caller's glyph in colour.
    mono.Assign(Glyph);
    mono.Canvas()->Brush()->SetColor(clBlack);
    mono.SetMonochrome(true);
    TCanvas* c = Target->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Glyph->TransparentColor() & 0xFFFFFF);
    // The whole target is filled, not just the glyph's area, so anything drawn there before is
    // lost. Using the glyph's transparent colour lets the result be drawn transparently like the
    // glyph itself.
    c->FillRect(SizeRect(Target->Width(), Target->Height()));
    // Where the copy is black the brush paints, where it is white the target stays.
    constexpr DWORD PaintThroughBrush = 0x00B8074A;
    const TRect all = SizeRect(w, h);
    c->Brush()->SetColor(clBtnHighlight);
    // The highlight goes first, one pixel right and down, and the shadow then covers the overlap,
    // leaving a light edge. A 16 x 16 glyph at (0, 0) therefore needs a target of 17 x 17 to show
    // in full.
    CopyWithColors(c, {X + 1, Y + 1, X + 1 + w, Y + 1 + h}, mono.Canvas(), all, PaintThroughBrush, clBlack, clWhite);
    c->Brush()->SetColor(clBtnShadow);
    CopyWithColors(c, {X, Y, X + w, Y + h}, mono.Canvas(), all, PaintThroughBrush, clBlack, clWhite);
}

void ZEVCopyBmpSize(TBitmap* Source, TBitmap* Target) {
    if (Source == nullptr || Target == nullptr) return;
    // Only the dimensions are taken over; no pixels are copied.
    Target->SetSize(Source->Width(), Source->Height());
}

void ZEVMaskBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Image, TBitmap* Background,
                    TColor ImageTransparentColor, TColor ResultTransparentColor) {
    if (Canvas == nullptr || Image == nullptr || Background == nullptr) return;
    TBitmap blackedOut;
    // Image serves as both source and mask, which works because ZEVBmpCreateMasksExt fills the
    // image copy first. Afterwards Image holds only the mask.
    ZEVBmpCreateMasks(Image, Image, &blackedOut, ImageTransparentColor);
    // With BDF_MASKED alone the image lands unscaled in the top-left corner of Background, which
    // is changed for good.
    ZEVBmpDrawExt(Background->Canvas(), SizeRect(Background->Width(), Background->Height()), blackedOut.Canvas(),
                  SizeRect(blackedOut.Width(), blackedOut.Height()), BDF_MASKED, 0, nullptr, Image->Canvas());
    ZEVBmpDraw(Canvas, R, Background, BDF_TRANSPARENT | BDF_PALETTE, ResultTransparentColor);
}

void ZEVFillPattern(HDC DC, const TRect& R, TBitmap* Pattern) {
    if (DC == nullptr || Pattern == nullptr || Pattern->Empty()) return;
    HBRUSH brush = CreatePatternBrush(Pattern->Handle());
    HGDIOBJ oldBrush = SelectObject(DC, brush);
    HGDIOBJ oldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    constexpr DWORD DestAndPattern = 0x00A000C9;
    // White pattern pixels leave the destination as it is and black ones turn it black.
    PatBlt(DC, R.Left, R.Top, R.Width(), R.Height(), DestAndPattern);
    // The old objects return first, because a brush should not be deleted while it is still
    // selected into a device context.
    SelectObject(DC, oldPen);
    SelectObject(DC, oldBrush);
    DeleteObject(brush);
}

void ZEVFillTexture(HDC DC, const TRect& R, TBitmap* Bitmap, const TPoint& Offset) {
    if (DC == nullptr || Bitmap == nullptr || Bitmap->Empty() || Offset.X < 0 || Offset.Y < 0) return;
    const int tw = Bitmap->Width(), th = Bitmap->Height();
    // An offset equal to the texture size is left alone and acts like 0, since the first piece
    // then has no length. With a width of 32, an offset of 70 becomes 6.
    const int ox = Offset.X > tw ? Offset.X % tw : Offset.X, oy = Offset.Y > th ? Offset.Y % th : Offset.Y;
    const int w = R.Width(), h = R.Height();
    if (w < 1 || h < 1) return;
    // Pieces of one axis: the first from Start to the texture's end, then whole lengths,
    // then the rest; each as (target position, source position, length).
    auto pieces = [](int Start, int Texture, int Length) {
        struct Piece {
            int At, From, Size;
        };
        std::vector<Piece> out;
        // With Start 10, Texture 32 and Length 100 the pieces are 22 pixels from 10, then two
        // whole lengths at 22 and 54, then 14 pixels at 86. When Length is shorter than the first
        // piece, that piece is cut and remains the only one.
        int at = std::min(Texture - Start, Length);
        if (at > 0) out.push_back({0, Start, at});
        at = std::max(at, 0);
        while (at + Texture <= Length) {
            out.push_back({at, 0, Texture});
            at += Texture;
        }
        if (at < Length) out.push_back({at, 0, Length - at});
        return out;
    };
    // The tiling is split by axis: one strip, as wide as the rectangle and as high as the texture,
    // is filled across, then copied downwards. This needs far fewer transfers than copying tile by
    // tile when the texture is small.
    TBitmap strip;
    strip.SetSize(w, th);
    HDC stripDC = strip.Canvas()->Handle();
    HDC textureDC = Bitmap->Canvas()->Handle();
    for (const auto& p : pieces(ox, tw, w)) BitBlt(stripDC, p.At, 0, p.Size, th, textureDC, p.From, 0, SRCCOPY);
    for (const auto& p : pieces(oy, th, h))
        BitBlt(DC, R.Left, R.Top + p.At, w, p.Size, stripDC, 0, p.From, SRCCOPY);
}

void ZEVIcon2Bitmap(TBitmap* Bitmap, TIcon* Icon, TColor BackColor) {
    if (Bitmap == nullptr || Icon == nullptr) return;
    Bitmap->SetSize(Icon->Width(), Icon->Height());
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(BackColor);
    // The background is painted before the icon because it shows through the icon's transparent
    // parts.
    c->FillRect(SizeRect(Icon->Width(), Icon->Height()));
    c->Draw(0, 0, Icon);
}

void ZEVBitmap2Icon(TBitmap* Bitmap, HICON& Icon, Integer Width, Integer Height) {
    if (Bitmap == nullptr) return;
    // This resizes the caller's own bitmap, not a copy.
    Bitmap->SetSize(Width, Height);
    TBitmap mask;
    mask.Assign(Bitmap);
    mask.SetMonochrome(true);
    ICONINFO info;
    // A nonzero value asks for an icon and not a cursor, so the hot spot fields are ignored.
    info.fIcon = 1;
    info.hbmColor = Bitmap->Handle();
    info.hbmMask = mask.Handle();
    // The system copies both bitmaps, so the local mask may go away on return. The caller owns the
    // new icon and must destroy it; a handle that Icon held before is overwritten without being
    // released.
    Icon = CreateIconIndirect(&info);
}

void ZEVBmpFromDesktop(TBitmap* Bitmap, const TRect& R) {
    if (Bitmap == nullptr || IsRectEmpty(R)) return;
    Bitmap->SetSize(R.Width(), R.Height());
    // A null window gives the device context of the whole screen, so R is in screen coordinates.
    // It is a shared resource and must be released after the copy.
    HDC screen = GetDC(nullptr);
    BitBlt(Bitmap->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), screen, R.Left, R.Top, SRCCOPY);
    ReleaseDC(nullptr, screen);
}
