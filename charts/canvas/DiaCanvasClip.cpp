// Clipping of the chart canvases, and the convex hull that clips a projected box.
#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaCanvas.h"

namespace {

// Whether the device context had a clip region when the last clip began; the region
// itself is kept in DiaSavedClipRegion.
bool SavedClipExists = false;

void SaveClip(HDC DC) {
    SavedClipExists = DiaSavedClipRegion != nullptr && GetClipRgn(DC, DiaSavedClipRegion) == 1;
}

// Narrows the clip of Canvas by Region (device coordinates), after saving the clip in force.
void ClipWith(TCanvas* Canvas, HRGN Region, int Mode) {
    if (Region == nullptr) return;
    HDC dc = Canvas->Handle();
    SaveClip(dc);
    ExtSelectClipRgn(dc, Region, Mode);
    DeleteObject(Region);
}

// The corners of R on the device.
TRect DeviceRect(HDC DC, const TRect& R) {
    TPoint corners[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
    LPtoDP(DC, corners, 2);
    return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

void ClipToPolygon(TCanvas* Canvas, const TPoint* Points, Integer NumPoints, int Mode) {
    if (NumPoints <= 0) return;
    HDC dc = Canvas->Handle();
    TPointArray device(Points, Points + NumPoints);
    if (GetMapMode(dc) != MM_TEXT) LPtoDP(dc, device.data(), NumPoints);
    ClipWith(Canvas, CreatePolygonRgn(device.data(), NumPoints, ALTERNATE), Mode);
}

} // namespace

void ClipCanvas(TCanvas* Canvas, const TRect& Rect) {
    const TRect r = DeviceRect(Canvas->Handle(), Rect);
    ClipWith(Canvas, CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), RGN_AND);
}

void UnClipCanvas(TCanvas* Canvas) {
    HDC dc = Canvas->Handle();
    SelectClipRgn(dc, SavedClipExists ? DiaSavedClipRegion : nullptr);
    SavedClipExists = false;
}

void ClipEllipse(TCanvas* Canvas, const TRect& Rect) {
    const TRect r = DeviceRect(Canvas->Handle(), Rect);
    ClipWith(Canvas, CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom), RGN_AND);
}

void ClipRoundRectangle(TCanvas* Canvas, const TRect& Rect, Integer RoundSize) {
    const TRect r = DeviceRect(Canvas->Handle(), Rect);
    ClipWith(Canvas, CreateRoundRectRgn(r.Left, r.Top, r.Right, r.Bottom, RoundSize, RoundSize), RGN_AND);
}

void ClipPolygon(TCanvas* Canvas, const TPoint* Points, Integer /*High*/, Integer NumPoints) {
    ClipToPolygon(Canvas, Points, NumPoints, RGN_AND);
}

TKeptClipRegion::~TKeptClipRegion() {
    if (Region != nullptr) DeleteObject(Region);
}

void ClipPolygonKept(TCanvas* Canvas, const TPoint* Points, Integer NumPoints, TKeptClipRegion& Kept) {
    if (NumPoints <= 0) return;
    HDC dc = Canvas->Handle();
    TPointArray device(Points, Points + NumPoints);
    if (GetMapMode(dc) != MM_TEXT) LPtoDP(dc, device.data(), NumPoints);
    if (Kept.Region == nullptr || Kept.Corners != device) {
        if (Kept.Region != nullptr) DeleteObject(Kept.Region);
        Kept.Region = CreatePolygonRgn(device.data(), NumPoints, ALTERNATE);
        Kept.Corners = device;
    }
    if (Kept.Region == nullptr) return;
    SaveClip(dc);
    ExtSelectClipRgn(dc, Kept.Region, RGN_AND);
}

void TDiaCanvas::ClipPolygon(const TPoint* Points, Integer High, Integer NumPoints, bool Inverted) {
    if (Inverted) ClipToPolygon(FCanvas, Points, NumPoints, RGN_DIFF);
    else ::ClipPolygon(FCanvas, Points, High, NumPoints);
}

// Gift wrapping by angle: the lowest point is the pivot, the others sorted by the cosine
// of their direction from it, and every point where the outline does not turn the
// right way is dropped.
bool TDiaCanvas::ConvexHull(TPointArray& Points) {
    if (Points.size() < 3) return false;
    if (Points.size() == 3) return true;

    std::size_t pivotIndex = 0;
    Integer lowest = 10000000, rightmost = 10000000;
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (Points[i].Y < lowest || (Points[i].Y == lowest && Points[i].X > rightmost)) {
            lowest = Points[i].Y;
            rightmost = Points[i].X;
            pivotIndex = i;
        }
    const TPoint pivot = Points[pivotIndex];
    Points[pivotIndex] = Points.back();
    Points.pop_back();

    std::vector<float> keys(Points.size());
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const float dx = float(pivot.X - Points[i].X), dy = float(pivot.Y - Points[i].Y);
        const float d = std::hypot(dx, dy);
        keys[i] = d == 0 ? 0 : dx / d;
    }
    // Quicksort on the middle element, keys and points swapped together.
    auto sort = [&](auto& self, int Low, int High) -> void {
        int i = Low, j = High;
        const float middle = keys[(Low + High) / 2];
        do {
            while (keys[i] < middle) ++i;
            while (middle < keys[j]) --j;
            if (i <= j) {
                std::swap(keys[i], keys[j]);
                std::swap(Points[i], Points[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (Low < j) self(self, Low, j);
        if (i < High) self(self, i, High);
    };
    sort(sort, 0, int(Points.size()) - 1);

    std::size_t i = 1;
    do {
        if (i == 0) {
            i = 1;
        } else {
            const std::size_t last = Points.size() - 1;
            const TPoint a = Points[i - 1], m = Points[i], b = i == last ? pivot : Points[i + 1];
            const Int64 turn = Int64(a.X - m.X) * (b.Y - m.Y) - Int64(b.X - m.X) * (a.Y - m.Y);
            if (turn < 0) {
                ++i;
            } else {
                Points.erase(Points.begin() + std::ptrdiff_t(i));
                --i;
            }
        }
    } while (i < Points.size() - 1);
    Points.push_back(pivot);
    return true;
}
