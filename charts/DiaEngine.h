#pragma once
// The chart engine's shared ground: the library-wide values, the chart error, the unit's
// start and end, and what the chart objects of a series (value lists, labels, marks,
// pointer, groups) ask of the series that owns them.
#include "charts/canvas/DiaProcs.h"
#include "platform/rtl/Exceptions.h"

// Slots added to a value list each time it is full.
extern Integer DiaDefaultCapacity;
// Separates columns, and lines, inside label and mark texts.
extern char DiaColumnSeparator;
extern char DiaLineSeparator;
// Draws a mark's arrow in black or white when it would vanish in the point's colour.
extern bool DiaCheckMarkArrowColor;
extern bool DiaRandomAtRunTime;
// Palette indexes of the series drawn in the gallery.
extern Integer clDiaGallery1;
extern Integer clDiaGallery2;
// How near, in pixels, a click must come to an axis.
extern Integer DiaAxisClickGap;
// The smallest automatic axis increment and the smallest range an axis keeps.
constexpr double MinAxisIncrement = 1e-12;
constexpr double MinAxisRange = 1e-10;
// The largest pixel coordinate the axes hand to the graphics interface (set at start).
extern Integer DiaAxisPixelLimit;

RTL_EXCEPTION_CLASS(ChartException, Exception)

// Once; every series and chart calls it.
void StartDiaEngineUnit();
void FinishDiaEngineUnit();

enum TValueEvent : Byte { veClear, veAdd, veDelete, veRefresh, veModify };

class TChartValueLists;

// What the objects a series owns ask of it; the series implements this.
class TSeriesHooks {
public:
    virtual ~TSeriesHooks() = default;
    // The series' value lists, which a new value list joins.
    virtual TChartValueLists* ValuesList() = 0;
    virtual void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) = 0;
    // Repaints the series' chart.
    virtual void Repaint() = 0;
    // A value list's source field changed.
    virtual void CheckDatasource() = 0;
    // Moves point A's values, colour, label and mark to B and back.
    virtual void SwapValueIndex(Integer A, Integer B) = 0;
    virtual TCustomDiaPanel* ParentChart() const = 0;
    virtual Integer StartZ() const = 0;
    virtual Integer MiddleZ() const = 0;
    virtual Integer EndZ() const = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool Value) = 0;
    // The text of point ValueIndex's mark.
    virtual String GetMarkText(Integer ValueIndex) = 0;
};
