// Resampling a bitmap into another's size: each output pixel is a weighted sum of the
// source pixels around its centre, first along the rows, then along the columns.
#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaCanvasProcs.h"
#include "platform/rtl/Convert.h"

namespace {

constexpr float Pi = 3.14159265358979323846f;

float Sinc(float X) {
    float y = Pi * X;
    return std::sin(y) / y;
}

float LanczosFilter(float X) {
    X = std::fabs(X);
    if (X == 0) return 1;
    if (X < 3) return Sinc(X) * Sinc(X / 3);
    return 0;
}

float TriangleFilter(float X) {
    X = std::fabs(X);
    return X < 1 ? 1 - X : 0;
}

struct TContribution {
    int Pixel;
    int Weight;   // 1024 is the whole pixel
};
using TContributions = std::vector<std::vector<TContribution>>;

// For each of the Target pixels of an axis, the Source pixels it takes and their weights.
TContributions AxisContributions(int Source, int Target, float (*Filter)(float), double Radius) {
    const double scale = double(Target - 1) / double(Source - 1);
    const double step = 1 / scale, support = Radius * step, filterScale = std::min(scale, 1.0);
    TContributions out(Target);
    for (int i = 0; i < Target; ++i) {
        const double centre = i * step;
        const int first = int(std::floor(centre - support)), last = int(std::ceil(centre + support));
        for (int j = first; j <= last; ++j) {
            const float x = float(filterScale * (centre - j));
            const int weight = int(Round(Filter(x) * filterScale * 1024));
            if (weight == 0) continue;
            // Neighbours beyond an edge are mirrored back into the row; with a support
            // wider than the row itself the mirror can still fall outside, so the pixel
            // is then kept inside.
            int pixel = j < 0 ? -j : j >= Source ? 2 * Source - j - 1 : j;
            pixel = std::clamp(pixel, 0, Source - 1);
            out[i].push_back({pixel, weight});
        }
    }
    return out;
}

Byte Clamped(int Sum) {
    if (Sum < 0) return 0;
    Sum >>= 10;
    return Sum > 255 ? Byte(255) : Byte(Sum);
}

std::vector<Byte*> Rows(TBitmap* Bitmap) {
    std::vector<Byte*> rows(Bitmap->Height());
    for (int y = 0; y < Bitmap->Height(); ++y) rows[y] = static_cast<Byte*>(Bitmap->ScanLine(y));
    return rows;
}

} // namespace

void SmoothStretch(TBitmap* Source, TBitmap* Target) { SmoothStretch(Source, Target, ssBestQuality); }

void SmoothStretch(TBitmap* Source, TBitmap* Target, TSmoothStretchOption Option) {
    if (Source == nullptr || Target == nullptr) return;
    if (Source->Width() <= 1 || Source->Height() <= 1 || Target->Width() <= 1 || Target->Height() <= 1) return;
    float (*filter)(float) = Option == ssBestQuality ? LanczosFilter : TriangleFilter;
    const double radius = Option == ssBestQuality ? 3 : 1;

    Source->SetPixelFormat(pf24bit);
    Target->SetPixelFormat(pf24bit);
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    DiaSetBitmapSize(&work, Target->Width(), Source->Height());

    const TContributions across = AxisContributions(Source->Width(), Target->Width(), filter, radius);
    const TContributions down = AxisContributions(Source->Height(), Target->Height(), filter, radius);

    const std::vector<Byte*> source = Rows(Source), middle = Rows(&work);
    for (std::size_t y = 0; y < source.size(); ++y)
        for (int x = 0; x < Target->Width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (const TContribution& c : across[x])
                for (int k = 0; k < 3; ++k) sum[k] += c.Weight * source[y][3 * c.Pixel + k];
            for (int k = 0; k < 3; ++k) middle[y][3 * x + k] = Clamped(sum[k]);
        }

    const std::vector<Byte*> target = Rows(Target);
    for (int x = 0; x < Target->Width(); ++x)
        for (std::size_t y = 0; y < target.size(); ++y) {
            int sum[3] = {0, 0, 0};
            for (const TContribution& c : down[y])
                for (int k = 0; k < 3; ++k) sum[k] += c.Weight * middle[c.Pixel][3 * x + k];
            for (int k = 0; k < 3; ++k) target[y][3 * x + k] = Clamped(sum[k]);
        }
}
