// The blur of a smooth shadow: two one-dimensional passes of weights falling off with
// the square of the distance, the second one multiplied onto the background or kept as
// the shadow's picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "charts/canvas/DiaShadow.h"
#include "platform/rtl/Convert.h"

namespace {

// The weights of the distances -Radius..Radius.
std::vector<Int64> Weights(Integer Radius, double Base) {
    std::vector<Int64> weights(std::size_t(2 * Radius + 1));
    for (Integer d = -Radius; d <= Radius; ++d)
        weights[std::size_t(d + Radius)] =
            Radius == 0 ? 100000 : Round(std::pow(Base, -double(d) * d / Radius) * 100000);
    return weights;
}

// A pixel's three components, summed with weights.
struct TSum {
    Int64 Blue = 0, Green = 0, Red = 0, Weight = 0;
    void Add(const TRGB& P, Int64 W) {
        Blue += W * P.Blue;
        Green += W * P.Green;
        Red += W * P.Red;
        Weight += W;
    }
    // The weighted mean; without weights the raw sums.
    TRGB Mean() const {
        auto mean = [this](Int64 Sum) {
            return Byte(std::clamp<Int64>(Weight != 0 ? (Sum + Weight / 2) / Weight : Sum, 0, 255));
        };
        return {mean(Blue), mean(Green), mean(Red)};
    }
};

Byte Multiply(Byte Background, Byte Shadow) { return Byte((Background * Shadow + 127) / 255); }

// The blur of Shape's W x H pixels (its offsets made positive, FullDraw set by a negative
// one), over the pixels of rows FirstRow..LastRow-1 and columns FirstColumn..LastColumn-1
// that the shadow shows on: the right and bottom fringes, where a rectangular shape drawn
// over the shadow leaves it visible, or all with FullDraw. Put(row, column, colour) takes
// each.
template <typename F>
void BlurShape(const TDiaScanLines& Shape, Integer W, Integer H, Integer HorizSize, Integer VertSize,
               double Smoothness, bool FullDraw, TRect Wanted, F Put) {
    const Integer kx = 2 * HorizSize + 1, ky = 2 * VertSize + 1;
    const double base = (Smoothness + 180) * 0.01;
    const std::vector<Int64> horizontal = Weights(HorizSize, base), vertical = Weights(VertSize, base);
    const Integer firstColumn = Wanted.Left, lastColumn = Wanted.Right, firstRow = Wanted.Top, lastRow = Wanted.Bottom;
    auto fringeStart = [&](Integer Row) {
        return FullDraw || Row >= H - ky ? firstColumn : std::max(firstColumn, W - kx);
    };

    // Horizontal pass into a work buffer, over the columns the vertical pass reads.
    std::vector<TRGB> work(std::size_t(W) * H);
    const Integer firstWorkRow = std::max(0, firstRow - VertSize), lastWorkRow = std::min(H, lastRow + VertSize);
    for (Integer row = firstWorkRow; row < lastWorkRow; ++row) {
        const Integer from = FullDraw || row >= H - ky - VertSize ? firstColumn : std::max(firstColumn, W - kx);
        for (Integer col = from; col < lastColumn; ++col) {
            TSum sum;
            for (Integer d = std::max(-HorizSize, -col); d <= HorizSize && col + d < W; ++d)
                sum.Add(Shape[row][col + d], horizontal[std::size_t(d + HorizSize)]);
            work[std::size_t(row) * W + col] = sum.Mean();
        }
    }

    for (Integer row = firstRow; row < lastRow; ++row)
        for (Integer col = fringeStart(row); col < lastColumn; ++col) {
            TSum sum;
            for (Integer d = std::max(-VertSize, -row); d <= VertSize && row + d < H; ++d)
                sum.Add(work[std::size_t(row + d) * W + col], vertical[std::size_t(d + VertSize)]);
            if (sum.Weight != 0) Put(row, col, sum.Mean());
        }
}

// A negative offset is made positive and moves the shadow's picture left (up) by twice
// its size, and then the whole shape counts.
void TakeOffsets(Integer& HorizSize, Integer& VertSize, Integer& X, Integer& Y, bool& FullDraw) {
    if (HorizSize < 0) {
        HorizSize = -HorizSize;
        X -= 2 * HorizSize;
        FullDraw = true;
    }
    if (VertSize < 0) {
        VertSize = -VertSize;
        Y -= 2 * VertSize;
        FullDraw = true;
    }
}

} // namespace

void DiaShadowSmooth(TBitmap* Shape, TBitmap* Background, Integer X, Integer Y, Integer W, Integer H,
                     Integer HorizSize, Integer VertSize, double Smoothness, bool FullDraw, TCanvas3D* ACanvas,
                     bool Clip) {
    TakeOffsets(HorizSize, VertSize, X, Y, FullDraw);
    // Taken before the rows: the canvas taking up its bitmap again would leave rows
    // written afterwards unseen.
    HDC dc = Clip && ACanvas != nullptr ? ACanvas->Handle() : nullptr;
    TDiaScanLines shape;
    DiaCalcLines(shape, Shape);
    W = std::min(W, Shape->Width());
    H = std::min(H, Shape->Height());
    if (W <= 0 || H <= 0) return;
    if (Background == nullptr) {
        BlurShape(shape, W, H, HorizSize, VertSize, Smoothness, FullDraw, TRect{0, 0, W, H},
                  [&](Integer Row, Integer Col, TRGB Shadow) { shape[Row][Col] = Shadow; });
        return;
    }
    // Only the pixels inside the background count.
    TDiaScanLines background;
    DiaCalcLines(background, Background);
    const TRect wanted{std::max(0, -X), std::max(0, -Y), std::min(W, Background->Width() - X),
                       std::min(H, Background->Height() - Y)};
    if (wanted.Left >= wanted.Right || wanted.Top >= wanted.Bottom) return;
    BlurShape(shape, W, H, HorizSize, VertSize, Smoothness, FullDraw, wanted, [&](Integer Row, Integer Col, TRGB Shadow) {
        if (dc != nullptr && !PtVisible(dc, X + Col, Y + Row)) return;
        TRGB& pixel = background[Y + Row][X + Col];
        pixel = {Multiply(pixel.Blue, Shadow.Blue), Multiply(pixel.Green, Shadow.Green), Multiply(pixel.Red, Shadow.Red)};
    });
}

TPixelSurface DiaShadowPicture(TBitmap* Shape, Integer HorizSize, Integer VertSize, double Smoothness,
                               bool FullDraw) {
    Integer x = 0, y = 0;
    TakeOffsets(HorizSize, VertSize, x, y, FullDraw);
    TPixelSurface picture(Shape->Width(), Shape->Height());
    if (picture.Width <= 0 || picture.Height <= 0) return picture;
    TDiaScanLines shape;
    DiaCalcLines(shape, Shape);
    BlurShape(shape, picture.Width, picture.Height, HorizSize, VertSize, Smoothness, FullDraw,
              TRect{0, 0, picture.Width, picture.Height}, [&](Integer Row, Integer Col, TRGB Shadow) {
                  picture.At(Col, Row) = 0xFF000000u | (std::uint32_t(Shadow.Red) << 16) |
                                         (std::uint32_t(Shadow.Green) << 8) | Shadow.Blue;
              });
    return picture;
}
