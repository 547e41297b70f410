#pragma once
// A list of points packed into the list's entries (X in the low 16 bits, Y in the high
// 16), as the region objects keep their polygons. Coordinates read back as unsigned
// 16-bit values. Every change is told through OnChange unless an update is running.
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

class TZEVPointList : public TList {
public:
    TZEVPointList() = default;

    void AddPoint(const TPoint& Point) { AddPoint(Point.X, Point.Y); }
    void AddPoint(Integer X, Integer Y);
    // An index past the last gives (0, 0); a negative one raises the list index error.
    TPoint GetPoint(Integer Index) const;
    // An index past the last is ignored.
    void PutPoint(Integer Index, const TPoint& Point);
    void DeletePoint(Integer Index);
    // Other is cleared and gets every point of this list, one append at a time.
    void Clone(TZEVPointList* Other) const;

    void BeginUpdate() { ++FUpdateCount; }
    // Tells of the change when Notify asks for it and the last update ends.
    void EndUpdate(bool Notify);

    TNotifyEvent OnChange;

private:
    void Changed();
    Integer FUpdateCount = 0;
};
