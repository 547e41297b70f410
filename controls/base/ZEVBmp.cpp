/*
 * Works directly on the pixels of 24- and 32-bit bitmaps: grey scale, flips, inversion,
 * brightness, blending, and a region cut out by colour. The single-source effects hand a small
 * per-pixel operation to ForEachPixel, which does the clipping, mirroring and format handling.
 * Source pixels are read from a snapshot taken before the first write, so source and target may be
 * the same bitmap. Pixels are stored as blue, green, red, with a fourth byte at 32 bits.
 */
#include "controls/base/ZEVBmp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Regions.h"
#include "platform/rtl/Convert.h"

namespace {

int BytesPerPixel(TPixelFormat Format) {
    switch (Format) {
    case pf24bit: return 3;
    case pf32bit: return 4;
    // Zero marks a format whose pixels are not handled byte by byte; callers test for it.
    default: return 0;
    }
}

// Checks the formats: a source that is neither 24- nor 32-bit is assigned to the target
// (false: nothing more to do); otherwise the target takes the source's format.
int PrepareTarget(TBitmap* Source, TBitmap* Target) {
    if (Source == nullptr || Target == nullptr) return 0;
    const int bpp = BytesPerPixel(Source->PixelFormat());
    if (bpp == 0) {
        Target->Assign(Source);
        return 0;
    }
    // Only the format is adapted, not the size; pixels that fall outside the target are dropped
    // later.
    if (Target->PixelFormat() != Source->PixelFormat()) Target->SetPixelFormat(Source->PixelFormat());
    return bpp;
}

// The rows of Source's rectangle (cut to the bitmap) copied aside, so that a target that
// is the source itself reads unchanged pixels.
struct TSnapshot {
    TRect Area;  // the part of the rectangle inside the source
    int Bpp = 0;
    std::vector<std::vector<Byte>> Rows;
    // X and Y are source coordinates and must lie inside Area. With Area.Left 10 and 3 bytes per
    // pixel, X = 12 starts at byte 6 of its row.
    const Byte* Pixel(int X, int Y) const { return Rows[Y - Area.Top].data() + (X - Area.Left) * Bpp; }
};

TSnapshot Snapshot(TBitmap* Source, const TRect& R, int Bpp) {
    TSnapshot s;
    s.Bpp = Bpp;
    // A rectangle wholly outside the bitmap leaves an empty Area, so no rows are copied and the
    // callers' loops do not run.
    IntersectRect(s.Area, R, {0, 0, Source->Width(), Source->Height()});
    for (int y = s.Area.Top; y < s.Area.Bottom; ++y) {
        // Each row is asked for by itself, as bitmap rows may lie bottom-up in memory and are
        // padded.
        const auto* row = static_cast<const Byte*>(Source->ScanLine(y)) + s.Area.Left * Bpp;
        s.Rows.emplace_back(row, row + s.Area.Width() * Bpp);
    }
    return s;
}

// Op(source pixel, target pixel) for every pixel of R that lands inside the target: at
// P plus its offset in R, mirrored across R when asked.
template <class Op>
void ForEachPixel(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, bool MirrorX, bool MirrorY,
                  Op op) {
    const int bpp = PrepareTarget(Source, Target);
    if (bpp == 0) return;
    // Taken after PrepareTarget, so both bitmaps share one format and bpp serves for reading and
    // writing.
    const TSnapshot s = Snapshot(Source, R, bpp);
    for (int y = s.Area.Top; y < s.Area.Bottom; ++y) {
        // Offsets count from R, not from the clipped Area, so clipping does not shift the picture:
        // with R.Top = -5 and P.Y = 0, source row 0 lands on row 5. Mirrored, with R from 0 to 10,
        // row 0 lands on row 9.
        const int ty = P.Y + (MirrorY ? R.Bottom - 1 - y : y - R.Top);
        // Skips rather than stops, because mirrored rows run upwards and a later one may still
        // fall inside.
        if (ty < 0 || ty >= Target->Height()) continue;
        auto* row = static_cast<Byte*>(Target->ScanLine(ty));
        for (int x = s.Area.Left; x < s.Area.Right; ++x) {
            const int tx = P.X + (MirrorX ? R.Right - 1 - x : x - R.Left);
            if (tx < 0 || tx >= Target->Width()) continue;
            op(s.Pixel(x, y), row + tx * bpp, bpp);
        }
    }
}

Byte Clamp(int Value) { return static_cast<Byte>(std::clamp(Value, 0, 255)); }

void Brighten(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, SmallInt Amount,
              const COLORREF* Except) {
    std::array<Byte, 256> table;
    // The table does the sum and the limits once per value: with Amount 40, 230 becomes 255; with
    // -40, 30 becomes 0.
    for (int i = 0; i < 256; ++i) table[i] = Clamp(i + Amount);
    const Byte eb = Except ? GetBValue(*Except) : 0, eg = Except ? GetGValue(*Except) : 0,
               er = Except ? GetRValue(*Except) : 0;
    ForEachPixel(Source, R, Target, P, false, false, [&](const Byte* s, Byte* t, int bpp) {
        // Copying the whole pixel first carries over the fourth byte of a 32-bit pixel, which the
        // loop below leaves alone.
        std::memcpy(t, s, bpp);
        // The pixel has been copied already, so the excepted colour arrives unchanged.
        if (Except && s[0] == eb && s[1] == eg && s[2] == er) return;
        for (int c = 0; c < 3; ++c) t[c] = table[s[c]];
    });
}

} // namespace

void ZEVBMPGrayScale(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    std::array<Byte, 256> red, green, blue;
    // The weights add up to 1, so grey stays in the range of a byte. Red 200, green 100 and blue
    // 100 give 60 + 59 + 11 = 130.
    for (int i = 0; i < 256; ++i) {
        red[i] = static_cast<Byte>(Round(i * 0.3));
        green[i] = static_cast<Byte>(Round(i * 0.59));
        blue[i] = static_cast<Byte>(Round(i * 0.11));
    }
    ForEachPixel(Source, R, Target, P, false, false, [&](const Byte* s, Byte* t, int bpp) {
        std::memcpy(t, s, bpp);
        const Byte grey = Clamp(red[s[2]] + green[s[1]] + blue[s[0]]);
        t[0] = t[1] = t[2] = grey;
    });
}

void ZEVBMPFlipVertical(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    // Flipping a bitmap onto itself works because of the snapshot; otherwise the second half would
    // read rows already overwritten.
    ForEachPixel(Source, R, Target, P, false, true, [](const Byte* s, Byte* t, int bpp) { std::memcpy(t, s, bpp); });
}

void ZEVBMPFlipHorizonzal(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    ForEachPixel(Source, R, Target, P, true, false, [](const Byte* s, Byte* t, int bpp) { std::memcpy(t, s, bpp); });
}

void ZEVBMPInvert(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P) {
    ForEachPixel(Source, R, Target, P, false, false, [](const Byte* s, Byte* t, int bpp) {
        std::memcpy(t, s, bpp);
        // 0 becomes 255 and 200 becomes 55; the fourth byte keeps its copied value.
        for (int c = 0; c < 3; ++c) t[c] = static_cast<Byte>(255 - s[c]);
    });
}

void ZEVBMPBrightness(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, SmallInt Amount) {
    Brighten(Source, R, Target, P, Amount, nullptr);
}

void ZEVBmpBrightnessEC(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, SmallInt Amount,
                        TColor ExceptColor) {
    const COLORREF except = ColorToRGB(ExceptColor & 0xFFFFFF);
    Brighten(Source, R, Target, P, Amount, &except);
}

// Each channel becomes s2 + (s1 - s2) x Strength, so 1 shows Source1 and 0 shows Source2. With
// 200, 100 and 0.25 the result is 100 + 25 = 125. Unlike the effects above, a missing bitmap or
// another pixel format throws.
void ZEVBMPAlphaBlend(TBitmap* Source1, const TRect& R, TBitmap* Source2, const TPoint& P2, Single Strength,
                      TBitmap* Target, const TPoint& P) {
    auto check = [](TBitmap* Bitmap, const char* Which) {
        if (Bitmap == nullptr || BytesPerPixel(Bitmap->PixelFormat()) == 0)
            throw EZEVWrongPixelFormat(String("Wrong PixelFormat in ") + Which + " bitmap!");
    };
    check(Source1, "Source 1");
    check(Source2, "Source 2");
    check(Target, "Target");
    std::array<int, 511> table;  // round(d x strength) for d = -255..255
    for (int d = -255; d <= 255; ++d) table[d + 255] = static_cast<int>(Round(d * static_cast<Extended>(Strength)));
    // Done before the snapshots and before the pixel size of Source2 is read, so both are right
    // even if Source2 is the target.
    if (Target->PixelFormat() != Source1->PixelFormat()) Target->SetPixelFormat(Source1->PixelFormat());
    const int bppT = BytesPerPixel(Target->PixelFormat());
    const TSnapshot first = Snapshot(Source1, R, BytesPerPixel(Source1->PixelFormat()));
    const TSnapshot second = Snapshot(Source2, {P2.X, P2.Y, P2.X + R.Width(), P2.Y + R.Height()},
                                      BytesPerPixel(Source2->PixelFormat()));
    // The pixels of the two sources meet by their offset within R.
    for (int y = first.Area.Top; y < first.Area.Bottom; ++y) {
        const int y2 = P2.Y + y - R.Top, ty = P.Y + y - R.Top;
        // A pixel without a partner in Source2 or a place in the target is skipped, and the target
        // keeps what it had there.
        if (ty < 0 || ty >= Target->Height() || y2 < second.Area.Top || y2 >= second.Area.Bottom) continue;
        auto* row = static_cast<Byte*>(Target->ScanLine(ty));
        for (int x = first.Area.Left; x < first.Area.Right; ++x) {
            const int x2 = P2.X + x - R.Left, tx = P.X + x - R.Left;
            if (tx < 0 || tx >= Target->Width() || x2 < second.Area.Left || x2 >= second.Area.Right) continue;
            const Byte *s1 = first.Pixel(x, y), *s2 = second.Pixel(x2, y2);
            Byte* t = row + tx * bppT;
            // Adding 255 moves a difference of -255..255 to index 0..510. Clamp matters when
            // Strength lies outside 0..1. The target's fourth byte is not written.
            for (int c = 0; c < 3; ++c) t[c] = Clamp(table[s1[c] - s2[c] + 255] + s2[c]);
        }
    }
}

// Builds the region of all pixels that differ from Color, for example the shape of a picture
// without its background. Null means there is no such pixel or no bitmap.
HRGN ZEVBmpCreateRgn(TBitmap* Bitmap, TColor Color) {
    if (Bitmap == nullptr || Bitmap->Empty()) return nullptr;
    TBitmap copy;
    TBitmap* scanned = Bitmap;
    COLORREF key = ColorToRGB(Color & 0xFFFFFF);
    if (BytesPerPixel(Bitmap->PixelFormat()) == 0) {
        // The mask is white where the colour was: its white pixels are the ones left out.
        copy.Assign(Bitmap);
        copy.Mask(Color);
        copy.SetPixelFormat(pf24bit);
        scanned = &copy;
        key = RGB(255, 255, 255);
    }
    const int bpp = BytesPerPixel(scanned->PixelFormat()), w = scanned->Width(), h = scanned->Height();
    // One entry per bitmap row; a row entirely in the key colour stays empty but keeps its place,
    // so the rows below do not move up.
    std::vector<std::vector<TSpan>> rows(h);
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const Byte*>(scanned->ScanLine(y));
        auto other = [&](int x) {
            const Byte* p = row + x * bpp;
            // Only blue, green and red are compared; a fourth byte plays no part.
            return p[0] != GetBValue(key) || p[1] != GetGValue(key) || p[2] != GetRValue(key);
        };
        for (int x = 0; x < w;) {
            if (!other(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && other(x)) ++x;
            // The end is exclusive: with the key colour at 0, 1 and 4 in a row of six, the spans
            // are {2, 4} and {5, 6}.
            rows[y].push_back({start, x});
            any = true;
        }
    }
    if (!any) return nullptr;
    // Created empty just to get a handle; the spans then replace its contents, with the first row
    // at 0.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    region->Region = TRegion::FromRows(0, rows);
    return region;
}
