// The blur of a smooth shadow: two one-dimensional passes of weights falling off with
// the square of the distance, the second one multiplied onto the background.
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

} // namespace

void DiaShadowSmooth(TBitmap* Shape, TBitmap* Background, Integer X, Integer Y, Integer W, Integer H,
                     Integer HorizSize, Integer VertSize, double Smoothness, bool FullDraw, TCanvas3D* ACanvas,
                     bool Clip) {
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
    // Taken before the rows: the canvas taking up its bitmap again would leave rows
    // written afterwards unseen.
    HDC dc = Clip && ACanvas != nullptr ? ACanvas->Handle() : nullptr;
    TDiaScanLines shape;
    DiaCalcLines(shape, Shape);
    W = std::min(W, Shape->Width());
    H = std::min(H, Shape->Height());
    if (W <= 0 || H <= 0) return;
    const Integer kx = 2 * HorizSize + 1, ky = 2 * VertSize + 1;
    const double base = (Smoothness + 180) * 0.01;
    const std::vector<Int64> horizontal = Weights(HorizSize, base), vertical = Weights(VertSize, base);

    // Which pixels count: inside the background, and unless the whole shape is asked
    // for, only the right and bottom fringes, where the shape drawn over the shadow
    // leaves it showing.
    Integer firstColumn = 0, lastColumn = W, firstRow = 0, lastRow = H;
    TDiaScanLines background;
    if (Background != nullptr) {
        DiaCalcLines(background, Background);
        firstColumn = std::max(0, -X);
        firstRow = std::max(0, -Y);
        lastColumn = std::min(W, Background->Width() - X);
        lastRow = std::min(H, Background->Height() - Y);
        if (firstColumn >= lastColumn || firstRow >= lastRow) return;
    }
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
                sum.Add(shape[row][col + d], horizontal[std::size_t(d + HorizSize)]);
            work[std::size_t(row) * W + col] = sum.Mean();
        }
    }

    for (Integer row = firstRow; row < lastRow; ++row)
        for (Integer col = fringeStart(row); col < lastColumn; ++col) {
            TSum sum;
            for (Integer d = std::max(-VertSize, -row); d <= VertSize && row + d < H; ++d)
                sum.Add(work[std::size_t(row + d) * W + col], vertical[std::size_t(d + VertSize)]);
            if (sum.Weight == 0) continue;
            const TRGB shadow = sum.Mean();
            if (Background == nullptr) {
                shape[row][col] = shadow;
                continue;
            }
            if (dc != nullptr && !PtVisible(dc, X + col, Y + row)) continue;
            TRGB& pixel = background[Y + row][X + col];
            pixel = {Multiply(pixel.Blue, shadow.Blue), Multiply(pixel.Green, shadow.Green),
                     Multiply(pixel.Red, shadow.Red)};
        }
}
