#pragma once
// Shared by the rasteriser's source files: how a pen or brush colours a pixel, and the
// clipped painting of spans, rectangles and regions in surface coordinates.
#include <span>

#include "platform/gfx/DeviceContext.h"

namespace raster {

// A binary raster operation (R2_) on 24-bit colours; the result is opaque.
inline std::uint32_t Rop2(int Rop, std::uint32_t P, std::uint32_t D) {
    switch (Rop) {
    case R2_COPYPEN: return P | 0xFF000000u;
    case R2_XORPEN: return (P ^ D) | 0xFF000000u;
    case R2_NOP: return D;
    default: break;
    }
    unsigned t = unsigned(Rop - 1);
    std::uint32_t r = 0;
    if (t & 1) r |= ~P & ~D;
    if (t & 2) r |= ~P & D;
    if (t & 4) r |= P & ~D;
    if (t & 8) r |= P & D;
    return r | 0xFF000000u;
}

// How a pen or a brush colours pixel (x, y) of the surface.
struct TInk {
    enum Kind { Solid, Hatched, Pattern, Nothing } Type = Solid;
    std::uint32_t Color = 0xFF000000u;     // solid and hatch lines
    std::uint32_t Back = 0xFFFFFFFFu;      // hatch background, white of a one-bit pattern
    std::uint32_t Fore = 0xFF000000u;      // black of a one-bit pattern
    bool BackOpaque = true;                // hatch background drawn at all
    const TPixelSurface* Tile = nullptr;
    bool Mono = false;
    int HatchStyle = 0;
    TPoint Org;                            // brush origin on the surface
    int Rop = R2_COPYPEN;

    // The colour for (x, y); false leaves the pixel as it is.
    bool At(int x, int y, std::uint32_t& c) const;
};

TInk SolidInk(std::uint32_t Pixel, int Rop = R2_COPYPEN);
// The selected pen's colour (the DC pen colour for the DC_PEN stock pen) and ROP2.
TInk PenInk(HDC DC);
// A brush as the DC draws it: its style, the text and background colours for hatches and
// one-bit patterns, the brush origin. Rop is the DC's ROP2 or R2_COPYPEN for pattern copies.
TInk BrushInk(HDC DC, HBRUSH Brush, int Rop);
// The brush for an argument that may be a system colour index + 1.
HBRUSH ResolveBrush(HBRUSH Brush);

// Dash and gap lengths, in pixels, of a pen style; empty for solid lines.
std::vector<int> DashPattern(const TPenObject& pen, int width);
// The device width of the selected pen; 1 for cosmetic pens.
int PenWidth(HDC DC);
bool PenIsNull(HDC DC);

// Walks a styled line pixel by pixel: which pixels are dashes and which are gaps, the
// pattern running on from one segment to the next.
struct DashWalker {
    std::vector<int> Pattern;
    size_t Index = 0;
    int Left = 0;
    bool Dash() const { return Pattern.empty() || Index % 2 == 0; }
    void Step() {
        if (Pattern.empty()) return;
        if (--Left <= 0) {
            // zero-length entries are skipped for one-pixel lines
            for (size_t n = 0; n < Pattern.size(); ++n) {
                if (++Index == Pattern.size()) Index = 0;
                Left = Pattern[Index];
                if (Left > 0) break;
            }
        }
    }
    void Start() {
        Index = 0;
        Left = Pattern.empty() ? 0 : Pattern[0];
        if (!Pattern.empty() && Left <= 0) Step();
    }
    // Count steps at once: the pattern repeats after the sum of its lengths.
    void Skip(std::int64_t Count);
    // One pixel on, one off (an alternate pen): each step turns the pattern over.
    bool Alternates() const { return Pattern.size() == 2 && Pattern[0] == 1 && Pattern[1] == 1 && Left <= 1; }
    // Count steps of an alternating pattern at once.
    void Flip(std::int64_t Count) {
        if (Count <= 0) return;
        Index = (Index + size_t(Count & 1)) % 2;
        Left = 1;
    }
};

// The one-pixel line from a to b without b, in surface pixels, as a Bresenham walk
// draws it: dashes with Pen, gaps with Gap. Only the part inside the clip is walked.
void ThinLine(HDC DC, TPoint a, TPoint b, const TInk& Pen, const TInk& Gap, DashWalker& Dash);
// The same walk for a line every pixel of which lies in the surface and the clip, styled
// in one colour copied (Pixel), its gaps left as they are (Gap null) or in one colour.
void ThinLineInside(TPixelSurface& S, TPoint a, TPoint b, std::uint32_t Pixel, const std::uint32_t* Gap,
                    DashWalker& Dash);

// The widest pen StrokeWideSolid takes.
constexpr int kWideSpanPenMax = 8;
// Strokes a polyline (surface pixels) with the selected pen, w pixels wide (2 ..
// kWideSpanPenMax), solid Ink in copy mode, painting row spans straight into the surface
// inside Limit (the clip's box) and the clip. False, with nothing drawn, for a pen, ink or
// mix it does not take: the region stroke draws those.
bool StrokeWideSolid(HDC DC, std::span<const TPoint> pts, bool closed, int w, const TInk& Ink, const TRect& Limit);
// Whether StrokeWideSolid is used (on unless a test turns it off to compare with the
// region stroke).
bool& WideLinesAsSpans();

void PaintSpan(TPixelSurface& S, int y, int x0, int x1, const TInk& Ink);
// Paints the span x0 .. x1-1 of the rows y0 .. y1-1, already cut to the clip.
void PaintBlock(TPixelSurface& S, int y0, int y1, int x0, int x1, const TInk& Ink);
// Clipped to the DC's clip; coordinates are surface pixels.
void PaintRect(HDC DC, TRect R, const TInk& Ink);
void PaintRegion(HDC DC, const TRegion& R, const TInk& Ink);
void PlotPixel(HDC DC, int x, int y, const TInk& Ink);

// A region in logical coordinates as surface pixels, for painting: under MM_TEXT only
// its part inside the clip's box.
TRegion RegionToSurface(HDC DC, const TRegion& R);
// A logical rectangle as surface pixels, corners mapped as they are (not reordered).
TRect RectToSurface(HDC DC, const TRect& R);

}  // namespace raster
