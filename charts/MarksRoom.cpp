// The room left for marks during one draw.
#include "charts/MarksRoom.h"

#include <algorithm>

// Keeps one byte for each pixel of the plot area, with one bit for pixels under a taken box and
// another for points already tried. MayPlace, Tried and Take need an open room, because they index
// the cells that Open allocates and Close drops.
void TMarksRoom::Open(const TRect& Area, bool Projected) {
    FArea = Area;
    if (FArea.Right < FArea.Left) FArea.Right = FArea.Left;
    if (FArea.Bottom < FArea.Top) FArea.Bottom = FArea.Top;
    FProjected = Projected;
    FCells.assign(std::size_t(FArea.Width()) * std::size_t(FArea.Height()), 0);
    FOpen = true;
}

void TMarksRoom::Close() {
    FOpen = false;
    FCells.clear();
}

bool TMarksRoom::MayPlace(Integer X, Integer Y) const {
    if (!Inside(X, Y)) return false;
    const std::uint8_t cell = *Cell(X, Y);
    if (cell & TriedPoint) return false;
    return FProjected || !(cell & Covered);
}

void TMarksRoom::Tried(Integer X, Integer Y) {
    if (Inside(X, Y)) *Cell(X, Y) |= TriedPoint;
}

bool TMarksRoom::Take(const TRect& Box, bool Forced) {
    TRect r = Box;
    if (!Forced) {
        // Right and Bottom are exclusive, so two boxes that share an edge do not collide.
        if (r.Left < FArea.Left || r.Top < FArea.Top || r.Right > FArea.Right || r.Bottom > FArea.Bottom) return false;
        if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            const std::uint8_t* row = Cell(r.Left, y);
            for (Integer x = 0; x < r.Right - r.Left; ++x)
                if (row[x] & Covered) return false;
        }
    } else {
        // Only the area has cells, so a forced box is clipped: 90..120 in an area 0..100 marks
        // columns 90..99.
        r = {std::max(r.Left, FArea.Left), std::max(r.Top, FArea.Top), std::min(r.Right, FArea.Right),
             std::min(r.Bottom, FArea.Bottom)};
    }
    for (Integer y = r.Top; y < r.Bottom; ++y) {
        std::uint8_t* row = Cell(r.Left, y);
        for (Integer x = 0; x < r.Right - r.Left; ++x) row[x] |= Covered;
    }
    return true;
}
