// What the standard series types store in a form as published properties, on top of
// the settings every series shares.
#include "charts/SeriesBar.h"
#include "charts/SeriesFastLine.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/DiaChartPen.h"
#include "platform/rtl/TypInfo.h"

namespace {
// Line and point series both publish Stacked with this type, so a change to the list reaches both.
// The texts are data: under the Delphi streaming convention a form holds an enumeration value by
// name, so renaming an entry would leave saved forms with a name that no longer resolves.
const TTypeInfo* SeriesStackTypeInfo() {
    return EnumTypeInfo("TCustomSeriesStack", {"cssNone", "cssOverlap", "cssStack", "cssStack100"});
}
// Shared by line, area and fast line series, whose defaults differ: tnDontPaint for the first two,
// tnIgnore for the last.
const TTypeInfo* TreatNullsTypeInfo() { return EnumTypeInfo("TTreatNullsStyle", {"tnDontPaint", "tnSkip", "tnIgnore"}); }
// Three names against the four of the Stacked type, since cssOverlap has no counterpart here. The
// positions differ too: maStacked is at 1 in this list while cssStack is at 2 in its own, so one
// can't be turned into the other by casting the number.
const TTypeInfo* MultiAreaTypeInfo() { return EnumTypeInfo("TMultiArea", {"maNone", "maStacked", "maStacked100"}); }
const TTypeInfo* BarStyleTypeInfo() {
    return EnumTypeInfo("TBarStyle", {"bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder", "bsEllipse", "bsArrow",
                                      "bsRectGradient", "bsCone", "bsBevel", "bsSlantCube", "bsDiamond", "bsInvArrow",
                                      "bsInvCone"});
}
// The default that bars publish, mbSide, is the second name and not the first, so a field merely
// set to zero would not hold the default.
const TTypeInfo* MultiBarTypeInfo() {
    return EnumTypeInfo("TMultiBar", {"mbNone", "mbSide", "mbStacked", "mbStacked100", "mbSideAll", "mbSelfStack"});
}
const TTypeInfo* MultiPieTypeInfo() { return EnumTypeInfo("TMultiPie", {"mpAutomatic", "mpDisabled"}); }
const TTypeInfo* PieOtherStyleTypeInfo() {
    return EnumTypeInfo("TPieOtherStyle", {"poNone", "poBelowPercent", "poBelowValue"});
}
}  // namespace

// ---- lines, points and areas

const TPropList& TCustomSeries::PublishedProperties() const {
    using P = TCustomSeries;
    // The list is built once, on the first call, and the same object is handed out afterwards, so
    // the returned reference stays valid and nothing in it may depend on one particular instance.
    // The call for the parent's list must keep the class name in front: a plain
    // PublishedProperties() would find this same method and enter the initialisation of the static
    // again while it is still running.
    static const TPropList list = TPublisher<P>(TChartSeries::PublishedProperties())
                                      .Boolean("ClickableLine", &P::ClickableLine, &P::SetClickableLine, true)
                                      .Object("Pointer", &P::Pointer, &P::SetPointer)
                                      .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
                                      .List();
    return list;
}

const TPropList& TLineSeries::PublishedProperties() const {
    using P = TLineSeries;
    // ClickableLine, Pointer and Transparency come along from the TCustomSeries list and need no
    // entry here. Brush has a getter but no setter, so this entry gives no way to assign it as a
    // whole. By the Delphi convention the last argument of a scalar entry is its default, and a
    // property equal to it is left out of the form; it therefore has to agree with what a new
    // series holds, or that value is lost on reload.
    static const TPropList list =
        TPublisher<P>(TCustomSeries::PublishedProperties())
            .Ordinal("Stacked", SeriesStackTypeInfo(), &P::Stacked, &P::SetStacked, cssNone)
            .Boolean("ColorEachLine", &P::ColorEachLine, &P::SetColorEachLine, true)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Object("Brush", &P::Brush)
            .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
            .Boolean("InvertedStairs", &P::InvertedStairs, &P::SetInvertedStairs, false)
            .Ordinal("LineBrush", BrushStyleTypeInfo(), &P::LineBrush, &P::SetLineBrush, bsSolid)
            .Integer("LineHeight", &P::LineHeight, &P::SetLineHeight, 0)
            .Object("LinePen", &P::LinePen, &P::SetLinePen)
            .Object("OutLine", &P::OutLine, &P::SetOutLine)
            .Boolean("Stairs", &P::Stairs, &P::SetStairs, false)
            .Ordinal("TreatNulls", TreatNullsTypeInfo(), &P::TreatNulls, &P::SetTreatNulls, tnDontPaint)
            .List();
    return list;
}

const TPropList& TPointSeries::PublishedProperties() const {
    using P = TPointSeries;
    // Stairs, LineHeight and TreatNulls have their fields in TCustomSeries, but line and area
    // series publish them in their own lists. Moving such an entry up to the shared list would
    // make it appear on point series as well.
    static const TPropList list =
        TPublisher<P>(TCustomSeries::PublishedProperties())
            .Ordinal("Stacked", SeriesStackTypeInfo(), &P::Stacked, &P::SetStacked, cssNone)
            .List();
    return list;
}

const TPropList& TAreaSeries::PublishedProperties() const {
    using P = TAreaSeries;
    // Stored qualifies the entry just before it, so it has to stay directly behind MultiArea.
    // YOrigin counts in the origin and the extremes only while UseYOrigin is on, and it has no
    // default argument, unlike the integers and booleans. StackGroup decides which areas pile up
    // together: SameClassOrigin compares it.
    static const TPropList list =
        TPublisher<P>(TCustomSeries::PublishedProperties())
            .Boolean("ColorEachLine", &P::ColorEachLine, &P::SetColorEachLine, true)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
            .Boolean("InvertedStairs", &P::InvertedStairs, &P::SetInvertedStairs, false)
            .Object("LinePen", &P::LinePen, &P::SetLinePen)
            .Boolean("Stairs", &P::Stairs, &P::SetStairs, false)
            .Ordinal("TreatNulls", TreatNullsTypeInfo(), &P::TreatNulls, &P::SetTreatNulls, tnDontPaint)
            .Ordinal("AreaBrush", BrushStyleTypeInfo(), &P::AreaBrush, &P::SetAreaBrush, bsSolid)
            .Object("AreaChartBrush", &P::AreaChartBrush, &P::SetAreaChartBrush)
            .Ordinal("AreaColor", ColorTypeInfo(), &P::AreaColor, &P::SetAreaColor, clDefault)
            .Object("AreaLinesPen", &P::AreaLinesPen, &P::SetAreaLinesPen)
            .Boolean("DrawArea", &P::DrawArea, &P::SetDrawArea, false)
            // Another view of Stacked, which is what is kept.
            .Ordinal("MultiArea", MultiAreaTypeInfo(), &P::MultiArea, &P::SetMultiArea, maNone)
            .Stored(false)
            .Integer("StackGroup", &P::StackGroup, &P::SetStackGroup, 0)
            .Boolean("UseYOrigin", &P::UseYOrigin, &P::SetUseYOrigin, false)
            .Float("YOrigin", &P::YOrigin, &P::SetYOrigin)
            .List();
    return list;
}

const TPropList& TFastLineSeries::PublishedProperties() const {
    using P = TFastLineSeries;
    // Starts from the TChartSeries list, not the TCustomSeries one, so Pointer, ClickableLine and
    // Transparency are not taken over from there.
    static const TPropList list =
        TPublisher<P>(TChartSeries::PublishedProperties())
            .Boolean("AutoRepaint", &P::AutoRepaint, &P::SetAutoRepaint, true)
            .Boolean("DrawAllPoints", &P::DrawAllPoints, &P::SetDrawAllPoints, true)
            .Boolean("IgnoreNulls", &P::IgnoreNulls, &P::SetIgnoreNulls, true)
            .Boolean("InvertedStairs", &P::InvertedStairs, &P::SetInvertedStairs, false)
            .Boolean("Stairs", &P::Stairs, &P::SetStairs, false)
            .Ordinal("TreatNulls", TreatNullsTypeInfo(), &P::TreatNulls, &P::SetTreatNulls, tnIgnore)
            .Object("LinePen", &P::LinePen, &P::SetLinePen)
            .List();
    return list;
}

// ---- bars

const TPropList& TCustomBarSeries::PublishedProperties() const {
    using P = TCustomBarSeries;
    // UseYOrigin defaults to true here and to false for areas, so the two entries can't be merged
    // into a shared list without changing one of the defaults.
    static const TPropList list =
        TPublisher<P>(TChartSeries::PublishedProperties())
            .Boolean("AutoBarSize", &P::AutoBarSize, &P::SetAutoBarSize, false)
            .Boolean("AutoMarkPosition", &P::AutoMarkPosition, &P::SetAutoMarkPosition, true)
            .Object("BarBrush", &P::BarBrush, &P::SetBarBrush)
            .Object("BarPen", &P::BarPen, &P::SetBarPen)
            .Ordinal("BarStyle", BarStyleTypeInfo(), &P::BarStyle, &P::SetBarStyle, bsRectangle)
            .Integer("BarWidthPercent", &P::BarWidthPercent, &P::SetBarWidthPercent, 70)
            .Integer("BevelSize", &P::BevelSize, &P::SetBevelSize, 1)
            .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
            .Integer("DarkPen", &P::DarkPen, &P::SetDarkPen, 0)
            .Integer("DepthPercent", &P::DepthPercent, &P::SetDepthPercent, 100)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Ordinal("MultiBar", MultiBarTypeInfo(), &P::MultiBar, &P::SetMultiBar, mbSide)
            .Integer("OffsetPercent", &P::OffsetPercent, &P::SetOffsetPercent, 0)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Boolean("SideMargins", &P::SideMargins, &P::SetSideMargins, true)
            .Integer("StackGroup", &P::StackGroup, &P::SetStackGroup, 0)
            .Object("TickLines", &P::TickLines, &P::SetTickLines)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("UseYOrigin", &P::UseYOrigin, &P::SetUseYOrigin, true)
            .Float("YOrigin", &P::YOrigin, &P::SetYOrigin)
            .List();
    return list;
}

// ---- pies

const TPropList& TCircledSeries::PublishedProperties() const {
    using P = TCircledSeries;
    // An intermediate level: the pie list below starts from this one, so an entry added here shows
    // up on pies too.
    static const TPropList list = TPublisher<P>(TChartSeries::PublishedProperties())
                                      .Boolean("Circled", &P::Circled, &P::SetCircled, false)
                                      .Integer("CustomXRadius", &P::CustomXRadius, &P::SetCustomXRadius, 0)
                                      .Integer("CustomYRadius", &P::CustomYRadius, &P::SetCustomYRadius, 0)
                                      .Object("Shadow", &P::Shadow, &P::SetShadow)
                                      .List();
    return list;
}

const TPropList& TPieSeries::PublishedProperties() const {
    using P = TPieSeries;
    // The published name need not match the accessor: Gradient is written through
    // SetCircleGradient and PiePen through SetPen. OtherSlice and PieMarks are objects with
    // property lists of their own, given by the two methods below.
    static const TPropList list =
        TPublisher<P>(TCircledSeries::PublishedProperties())
            .Ordinal("CircleBackColor", ColorTypeInfo(), &P::CircleBackColor, &P::SetCircleBackColor, clDefault)
            .Object("Gradient", &P::Gradient, &P::SetCircleGradient)
            .Integer("RotationAngle", &P::RotationAngle, &P::SetRotationAngle, 0)
            .Integer("AngleSize", &P::AngleSize, &P::SetAngleSize, 360)
            .Boolean("AutoMarkPosition", &P::AutoMarkPosition, &P::SetAutoMarkPosition, true)
            .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
            .Integer("DarkPen", &P::DarkPen, &P::SetDarkPen, 0)
            .Integer("ExplodeBiggest", &P::ExplodeBiggest, &P::SetExplodeBiggest, 0)
            .Integer("GradientBright", &P::GradientBright, &P::SetGradientBright, 0)
            .Ordinal("MultiPie", MultiPieTypeInfo(), &P::MultiPie, &P::SetMultiPie, mpAutomatic)
            .Object("OtherSlice", &P::OtherSlice, &P::SetOtherSlice)
            .Object("PieMarks", &P::PieMarks, &P::SetPieMarks)
            .Object("PiePen", &P::PiePen, &P::SetPen)
            .Boolean("UsePatterns", &P::UsePatterns, &P::SetUsePatterns, false)
            .List();
    return list;
}

const TPropList& TPieOtherSlice::PublishedProperties() const {
    using P = TPieOtherSlice;
    // Not a series, so the chain starts at TPersistent. Whether Legend and Text are stored depends
    // on the single slice, while this list is shared by all of them; the conditions are therefore
    // passed as the member functions HasLegend and IsTextStored, not as fixed values like the
    // Stored(false) of MultiArea. Each must directly follow the entry it qualifies.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clDefault)
                                      .Object("Legend", &P::Legend, &P::SetLegend)
                                      .Stored(&P::HasLegend)
                                      .Ordinal("Style", PieOtherStyleTypeInfo(), &P::Style, &P::SetStyle, poNone)
                                      .Str("Text", &P::Text, &P::SetText)
                                      .Stored(&P::IsTextStored)
                                      .Float("Value", &P::Value, &P::SetValue)
                                      .List();
    return list;
}

const TPropList& TPieMarks::PublishedProperties() const {
    using P = TPieMarks;
    // Reached from a pie through its PieMarks entry; these two settings are kept apart from the
    // marks that TChartSeries itself has.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Integer("LegSize", &P::LegSize, &P::SetLegSize, 0)
                                      .Boolean("VertCenter", &P::VertCenter, &P::SetVertCenter, false)
                                      .List();
    return list;
}
