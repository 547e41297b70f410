#pragma once
// The room left for marks during one draw of a chart: the plot area less the boxes of
// the marks drawn so far. A mark goes only where it covers no other mark and stays inside
// the plot, clear of the axis labels around it; a point whose mark was placed or refused
// is not measured again for another series' point on the same pixel.
#include <cstdint>
#include <vector>

#include "platform/rtl/Geometry.h"

class TMarksRoom {
public:
    // Starts a draw: the room becomes Area, empty. Projected: the boxes are 3-D
    // projections, so a point's pixel says nothing about the boxes over it.
    void Open(const TRect& Area, bool Projected);
    // Ends the draw: until the next Open every mark is drawn as it comes.
    void Close();
    bool IsOpen() const { return FOpen; }
    TRect Area() const { return FArea; }

    // Whether a mark at the point (X, Y) may still find room: the point is inside the
    // area, no mark was tried at it yet, and (flat) no box drawn covers it.
    bool MayPlace(Integer X, Integer Y) const;
    // No other mark is tried at the point (X, Y).
    void Tried(Integer X, Integer Y);
    // Takes Box when it lies inside the area over no box taken before, and answers
    // whether it did. Forced takes it in any case (a box the user placed).
    bool Take(const TRect& Box, bool Forced = false);

private:
    enum : std::uint8_t { Covered = 1, TriedPoint = 2 };
    std::uint8_t* Cell(Integer X, Integer Y) { return &FCells[std::size_t(Y - FArea.Top) * FArea.Width() + (X - FArea.Left)]; }
    const std::uint8_t* Cell(Integer X, Integer Y) const {
        return &FCells[std::size_t(Y - FArea.Top) * FArea.Width() + (X - FArea.Left)];
    }
    bool Inside(Integer X, Integer Y) const {
        return X >= FArea.Left && X < FArea.Right && Y >= FArea.Top && Y < FArea.Bottom;
    }

    bool FOpen = false, FProjected = false;
    TRect FArea{};
    std::vector<std::uint8_t> FCells;  // a byte a pixel of the area, row by row
};
