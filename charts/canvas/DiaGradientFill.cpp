// Colour ramps over a rectangle on the device-context canvas: bands painted with a
// pattern fill of one brush recoloured step by step, one-pixel rings and corners
// growing from the centre or a corner, and diagonal pen lines.
#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaBandBrush.h"
#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaGradient.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Surface.h"
#include "platform/rtl/Convert.h"

namespace {

// The colour of step i of N from Start to End: even steps at Balance 50, otherwise
// bent toward the end (Balance below 50) or the start (above).
class TRamp {
public:
    TRamp(TColor Start, TColor End, Integer Balance)
        : FStart(ColorToRGB(Start)), FEnd(ColorToRGB(End)), FBalance(Balance) {}

    COLORREF Color(Integer I, Integer N) const {
        const Integer r0 = GetRValue(FStart), g0 = GetGValue(FStart), b0 = GetBValue(FStart);
        const Integer dr = GetRValue(FEnd) - r0, dg = GetGValue(FEnd) - g0, db = GetBValue(FEnd) - b0;
        if (FBalance == 50) return RGB(Byte(r0 + I * dr / N), Byte(g0 + I * dg / N), Byte(b0 + I * db / N));
        const double q = std::pow(double(I + 1) / (N + 1), FBalance * 0.015 + 0.5);
        auto component = [q](Integer Start, Integer Delta) {
            return Byte(std::clamp<Int64>(Round(Delta * q) + Start, 0, 255));
        };
        return RGB(component(r0, dr), component(g0, dg), component(b0, db));
    }

private:
    COLORREF FStart, FEnd;
    Integer FBalance;
};

void Fill(TBandBrush& Brush, Integer X, Integer Y, Integer W, Integer H) {
    if (W > 0 && H > 0) PatBlt(Brush.DC(), X, Y, W, H, PATCOPY);
}

// Up to 256 bands across the height (or the width), band 0 at the bottom (or right) edge.
void Bands(TDiaCanvas* Canvas, const TRect& R, const TRamp& Ramp, bool Vertical) {
    const Integer length = Vertical ? R.Height() : R.Width();
    const Integer count = std::min(length, 256), n = count - 1;
    if (n <= 0) return;
    TBandBrush brush(Canvas);
    for (Integer i = 0; i < count; ++i) {
        brush.SetColor(Ramp.Color(i, n));
        const Integer near = length * i / count, far = length * (i + 1) / count;
        if (Vertical) Fill(brush, R.Left, R.Bottom - far, R.Width(), far - near);
        else Fill(brush, R.Right - far, R.Top, far - near, R.Height());
    }
}

// The rings of a rectangle W x H: ring k lies Row(k) rows and Column(k) columns in from
// the edges and takes the colour of step Row(k) + Column(k); Count rings in all.
struct TRingSteps {
    Integer W, H;
    Integer Row(Integer K) const { return std::min(K, H / 2); }
    Integer Column(Integer K) const { return std::min(K, W / 2); }
    Integer Count() const { return std::max<Integer>(1, std::max(H / 2, W / 2)); }
};

// The rings written straight into the pixels of a device context that draws onto a
// surface through a plain mapping, inside a clip of one rectangle: row by row, each row
// as the loop of Rings below leaves it, the surface's rows written in order rather than
// a column at a time. A row gets, ring after ring, the two columns of each ring that
// crosses it and the full width of each ring that lies on it. False, with nothing drawn,
// for any other context (a recording one, a scaled or mirrored mapping, a clip of more
// than one rectangle): Rings draws there.
bool RingsInPlace(TDiaCanvas* Canvas, const TRect& R, const TRamp& Ramp) {
    HDC dc = Canvas->Handle();
    if (dc == nullptr || !dc->HasSurface() || dc->Recorder != nullptr || dc->State().MapMode != MM_TEXT) return false;
    const auto& bands = dc->ClipInSurface().Bands();
    if (bands.size() > 1 || (bands.size() == 1 && bands[0].Spans.size() != 1)) return false;
    const TRingSteps rings{R.Width(), R.Height()};
    const Integer w = rings.W, h = rings.H, n = std::max(1, w / 2 + h / 2), count = rings.Count();
    if (bands.empty()) return true;
    // The rectangle and the clip in the rectangle's own coordinates.
    const TPoint at = dc->ToSurface({R.Left, R.Top});
    const TRegion::Band& band = bands[0];
    const Integer left = std::max(0, band.Spans[0].X0 - at.X), right = std::min(w, band.Spans[0].X1 - at.X);
    const Integer top = std::max(0, band.Top - at.Y), bottom = std::min(h, band.Bottom - at.Y);
    if (left >= right || top >= bottom) return true;
    std::vector<std::uint32_t> colour(static_cast<std::size_t>(count));
    for (Integer k = 0; k < count; ++k) colour[k] = ColorRefToPixel(Ramp.Color(rings.Row(k) + rings.Column(k), n));
    TPixelSurface& surface = *dc->Surface();
    const bool wholeRows = left == 0 && right == w;
    for (Integer y = top; y < bottom; ++y) {
        std::uint32_t* row = surface.Row(at.Y + y) + at.X;
        auto put = [&](Integer x, std::uint32_t c) {
            if (x >= left && x < right) row[x] = c;
        };
        // Ring k's colour over [From, To) of the row.
        auto fill = [&](Integer From, Integer To, Integer K) {
            From = std::max(From, left), To = std::min(To, right);
            if (From < To) FillPixels(row + From, static_cast<std::size_t>(To - From), colour[K]);
        };
        // The rings whose columns cross the row are those no further in than it; the one
        // as far in as the row lies on it. Past the middle row of an odd height every ring
        // crosses it, those reaching the middle lying on it.
        const Integer r = std::min(y, h - 1 - y);
        const Integer crossing = r < h / 2 ? r : count - 1;
        // Those further out than the row and short of the middle column leave one pixel
        // each side, ring k column k.
        const Integer outer = std::min(r, w / 2);
        if (wholeRows) {
            for (Integer x = 0; x < outer; ++x) row[x] = row[w - 1 - x] = colour[x];
        } else {
            for (Integer x = left; x < std::min(outer, right); ++x) row[x] = colour[x];
            for (Integer x = std::max(left, w - outer); x < right; ++x) row[x] = colour[w - 1 - x];
        }
        for (Integer k = outer; k <= crossing; ++k) {
            put(rings.Column(k), colour[k]);
            put(w - 1 - rings.Column(k), colour[k]);
            if (rings.Row(k) == y || rings.Row(k) == h - 1 - y) fill(rings.Column(k), w - rings.Column(k), k);
        }
        // The two middle rows of an even height: the rings that reached the middle rows
        // and go on toward the middle column lie on both, each further in than the last.
        // Of them a pixel keeps the last that reaches it: ring k column k each side, the
        // last ring the middle column of an odd width.
        if (r < h / 2 && h - 1 - r == h / 2 && h / 2 < count) {
            const Integer from = rings.Column(h / 2), middle = w / 2;
            if (wholeRows) {
                for (Integer x = from; x < middle; ++x) row[x] = row[w - 1 - x] = colour[x];
            } else {
                for (Integer x = std::max(left, from); x < std::min(middle, right); ++x) row[x] = colour[x];
                for (Integer x = std::max(left, w - middle); x < std::min(w - from, right); ++x)
                    row[x] = colour[w - 1 - x];
            }
            fill(middle, w - middle, count - 1);
        }
    }
    return true;
}

// One-pixel rings from the edge (step 0) toward the centre, until both steps reach the
// middle; the ring they reach is not painted, which leaves the centre pixel of a square
// of odd side to what lies beneath.
void Rings(TDiaCanvas* Canvas, const TRect& R, const TRamp& Ramp) {
    if (RingsInPlace(Canvas, R, Ramp)) return;
    const Integer w = R.Width(), h = R.Height(), n = std::max(1, w / 2 + h / 2);
    TBandBrush brush(Canvas);
    Integer c = 0, d = 0;
    do {
        brush.SetColor(Ramp.Color(c + d, n));
        Fill(brush, R.Left + d, R.Top + c, 1, h - 2 * c);
        Fill(brush, R.Right - d - 1, R.Top + c, 1, h - 2 * c);
        Fill(brush, R.Left + d, R.Top + c, w - 2 * d, 1);
        Fill(brush, R.Left + d, R.Bottom - c - 1, w - 2 * d, 1);
        if (c < h / 2) ++c;
        if (d < w / 2) ++d;
    } while (c < h / 2 || d < w / 2);
}

// An L-shaped front moving from the top-left (or bottom-left) corner: the column at i
// up to the rows done, and the next row up to column i. Both stay inside the box.
void Corner(TDiaCanvas* Canvas, const TRect& R, const TRamp& Ramp, bool FromTop) {
    const Integer w = R.Width(), h = R.Height(), n = std::max(1, w + h);
    const Integer y0 = FromTop ? R.Top : R.Bottom;
    TBandBrush brush(Canvas);
    Integer i = 0, j = 0, y = y0;
    do {
        brush.SetColor(Ramp.Color(i + j, n));
        if (i < w) {
            if (FromTop) Fill(brush, R.Left + i, y0, 1, y - y0);
            else Fill(brush, R.Left + i, y, 1, y0 - y);
        }
        if (j < h) {
            ++j;
            Fill(brush, R.Left, FromTop ? y : y - 1, std::min(i + 1, w), 1);
            if (FromTop && y < R.Bottom) ++y;
            else if (!FromTop && y > R.Top) --y;
        }
        if (i < w) ++i;
    } while (j < h || i < w);
}

// One-pixel lines at 45 degrees swept from the bottom-left (up) or top-left (down)
// corner to the opposite one, in a pen of their own. A pen line leaves out its end
// point; going down, the lines end in the top row, which they leave to what lies beneath.
void Diagonals(TDiaCanvas* Canvas, TRect R, const TRamp& Ramp, bool Up) {
    const Integer lines = R.Width() + R.Height();
    if (!Up) --R.Bottom;
    const Integer n = std::max(1, std::min(255, lines - 1));
    HDC dc = Canvas->Handle();
    const HGDIOBJ previous = GetCurrentObject(dc, OBJ_PEN);
    const int mix = SetROP2(dc, R2_COPYPEN);
    const bool dcPen = DiaSetDCPenColor != nullptr;
    if (dcPen) SelectObject(dc, GetStockObject(DC_PEN));
    HPEN made = nullptr;
    COLORREF current = CLR_INVALID;
    TPoint p{R.Left, Up ? R.Bottom : R.Top}, q = p;
    for (Integer k = 0; k < lines; ++k) {
        const COLORREF color = Ramp.Color(k * n / lines, n);
        if (color != current) {
            current = color;
            if (dcPen) {
                DiaSetDCPenColor(dc, color);
            } else {
                HPEN pen = CreatePen(PS_SOLID, 1, color);
                SelectObject(dc, pen);
                if (made != nullptr) DeleteObject(made);
                made = pen;
            }
        }
        MoveToEx(dc, p.X, p.Y, nullptr);
        LineTo(dc, q.X, q.Y);
        if (Up) {
            if (q.X < R.Right) ++q.X;
            else if (q.Y > R.Top) --q.Y;
            if (p.Y > R.Top) --p.Y;
            else if (p.X < R.Right) ++p.X;
        } else {
            if (q.X < R.Right) ++q.X;
            else if (q.Y < R.Bottom) ++q.Y;
            if (p.Y < R.Bottom) ++p.Y;
            else if (p.X < R.Right) ++p.X;
        }
    }
    SelectObject(dc, previous);
    SetROP2(dc, mix);
    if (made != nullptr) DeleteObject(made);
}

} // namespace

void TDiaCanvas3D::GradientFill(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                                Integer Balance, Integer RadialX, Integer RadialY) {
    const TRect r = OrientRectangle(Rect);
    if (Direction == gdRadial) {
        TCustomDiaGradient radial;
        radial.SetDirection(gdRadial);
        radial.SetStartColor(StartColor);
        radial.SetEndColor(EndColor);
        radial.SetBalance(Balance);
        radial.SetRadialX(RadialX);
        radial.SetRadialY(RadialY);
        radial.DrawRadial(this, r);
        return;
    }
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (Direction != gdTopBottom && Direction != gdLeftRight && Direction != gdDiagonalUp &&
        Direction != gdDiagonalDown)
        std::swap(StartColor, EndColor);
    const TRamp ramp(StartColor, EndColor, Balance);
    switch (Direction) {
    case gdTopBottom:
    case gdBottomTop: Bands(this, r, ramp, true); break;
    case gdLeftRight:
    case gdRightLeft: Bands(this, r, ramp, false); break;
    case gdFromCenter: Rings(this, r, ramp); break;
    case gdFromTopLeft: Corner(this, r, ramp, true); break;
    case gdFromBottomLeft: Corner(this, r, ramp, false); break;
    case gdDiagonalUp: Diagonals(this, r, ramp, true); break;
    case gdDiagonalDown: Diagonals(this, r, ramp, false); break;
    default: break;
    }
}
