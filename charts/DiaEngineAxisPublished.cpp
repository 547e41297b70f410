// What a chart's axes and its paging state store in a form.
#include "charts/DiaAxisPanel.h"
#include "platform/rtl/TypInfo.h"

// Builds the tables through which axes, paging state and chart are written to a form and read
// back. Each class starts from its base's table and appends entries that pair a stored name with a
// getter, a setter and, for many, a default. A Stored test belongs to the entry just before it, so
// the two have to move together. The names are the form's format: renaming one cuts off forms
// already saved. Reading goes through the setters, so their checks and side effects apply to
// stored values as well.
const TPropList& TChartAxis::PublishedProperties() const {
    using P = TChartAxis;
    // The table is built on the first call and shared by all axes, which is why entries hold
    // member pointers and the tests receive the axis as an argument. A default has to equal what a
    // new axis starts with, since a value left out of the form keeps that start. Float entries
    // take no default here, so EndPosition and LogarithmicBase compare with 100 and 10 in their
    // own tests. Enum names are matched by position, so they have to follow the order of the
    // enumerators.
    static const TPropList list =
        TPublisher<P>(TCollectionItem::PublishedProperties())
            .Boolean("Automatic", &P::Automatic, &P::SetAutomatic, true)
            .Object("Axis", &P::Axis, &P::SetAxis)
            .Boolean("AutomaticMaximum", &P::AutomaticMaximum, &P::SetAutomaticMaximum, true)
            .Boolean("AutomaticMinimum", &P::AutomaticMinimum, &P::SetAutomaticMinimum, true)
            .Str("AxisValuesFormat", &P::AxisValuesFormat, &P::SetAxisValuesFormat)
            .Stored([](P* a) { return a->AxisValuesFormat() != "#,##0.###"; })
            .Str("DateTimeFormat", &P::DateTimeFormat, &P::SetDateTimeFormat)
            .Float("EndPosition", &P::EndPosition, &P::SetEndPosition)
            .Stored([](P* a) { return a->EndPosition() != 100; })
            .Boolean("ExactDateTime", &P::ExactDateTime, &P::SetExactDateTime, true)
            .Object("Grid", &P::Grid, &P::SetGrid)
            .Boolean("GridCentered", &P::GridCentered, &P::SetGridCentered, false)
            .Boolean("Horizontal", &P::Horizontal, &P::SetHorizontal, false)
            .Stored(&P::IsCustomAxisStored)
            .Float("Increment", &P::Increment, &P::SetDesiredIncrement)
            .Boolean("Inverted", &P::Inverted, &P::SetInverted, false)
            .Boolean("Labels", &P::Labels, &P::SetLabels, true)
            .Ordinal("LabelsAlign", EnumTypeInfo("TAxisLabelAlign", {"alDefault", "alOpposite"}), &P::LabelsAlign,
                     &P::SetLabelsAlign, alDefault)
            .Boolean("LabelsAlternate", &P::LabelsAlternate, &P::SetLabelsAlternate, false)
            .Integer("LabelsAngle", &P::LabelsAngle, &P::SetLabelsAngle, 0)
            .Boolean("LabelsExponent", &P::LabelsExponent, &P::SetLabelsExponent, false)
            .Object("LabelsFont", &P::LabelsFont, &P::SetLabelsFont)
            .Boolean("LabelsMultiLine", &P::LabelsMultiLine, &P::SetLabelsMultiLine, false)
            .Boolean("LabelsOnAxis", &P::LabelsOnAxis, &P::SetLabelsOnAxis, true)
            .Integer("LabelsSeparation", &P::LabelsSeparation, &P::SetLabelsSeparation, 10)
            .Integer("LabelsSize", &P::LabelsSize, &P::SetLabelsSize, 0)
            .Ordinal("LabelStyle",
                     EnumTypeInfo("TAxisLabelStyle", {"talAuto", "talNone", "talValue", "talMark", "talText"}),
                     &P::LabelStyle, &P::SetLabelStyle, talAuto)
            .Boolean("Logarithmic", &P::Logarithmic, &P::SetLogarithmic, false)
            .Float("LogarithmicBase", &P::LogarithmicBase, &P::SetLogarithmicBase)
            .Stored([](P* a) { return a->LogarithmicBase() != 10; })
            .Float("Maximum", &P::Maximum, &P::SetMaximum)
            .Stored(&P::IsMaximumStored)
            .Integer("MaximumOffset", &P::MaximumOffset, &P::SetMaximumOffset, 0)
            .Boolean("MaximumRound", &P::MaximumRound, &P::SetMaximumRound, false)
            .Float("Minimum", &P::Minimum, &P::SetMinimum)
            .Stored(&P::IsMinimumStored)
            .Integer("MinimumOffset", &P::MinimumOffset, &P::SetMinimumOffset, 0)
            .Boolean("MinimumRound", &P::MinimumRound, &P::SetMinimumRound, false)
            .Object("MinorGrid", &P::MinorGrid, &P::SetMinorGrid)
            .Integer("MinorTickCount", &P::MinorTickCount, &P::SetMinorTickCount, 3)
            .Integer("MinorTickLength", &P::MinorTickLength, &P::SetMinorTickLength, 2)
            .Object("MinorTicks", &P::MinorTicks, &P::SetMinorTicks)
            .Boolean("OtherSide", &P::OtherSide, &P::SetOtherSide, false)
            .Stored(&P::IsCustomAxisStored)
            .Float("PositionPercent", &P::PositionPercent, &P::SetPositionPercent)
            .Ordinal("PositionUnits", EnumTypeInfo("TDiaUnits", {"muPercent", "muPixels"}), &P::PositionUnits,
                     &P::SetPosUnits, muPercent)
            .Boolean("RoundFirstLabel", &P::RoundFirstLabel, &P::SetRoundFirstLabel, true)
            .Float("StartPosition", &P::StartPosition, &P::SetStartPosition)
            .Integer("TickInnerLength", &P::TickInnerLength, &P::SetTickInnerLength, 0)
            .Integer("TickLength", &P::TickLength, &P::SetTickLength, 4)
            .Boolean("TickOnLabelsOnly", &P::TickOnLabelsOnly, &P::SetTickOnLabelsOnly, true)
            .Object("Ticks", &P::Ticks, &P::SetTicks)
            .Object("TicksInner", &P::TicksInner, &P::SetTicksInner)
            .Object("Title", &P::Title, &P::SetTitle)
            .Integer("TitleSize", &P::TitleSize, &P::SetTitleSize, 0)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .Float("ZPosition", &P::ZPosition, &P::SetZPosition)
            .Stored(&P::IsZPositionStored)
            .List();
    return list;
}

// Visible is declared again because a depth axis has the opposite default: here it is the shown
// axis that differs from the default and needs storing, while for other axes it is the hidden one.
const TPropList& TChartDepthAxis::PublishedProperties() const {
    using P = TChartDepthAxis;
    static const TPropList list = TPublisher<P>(TChartAxis::PublishedProperties())
                                      .Boolean("Visible", &P::Visible, &P::SetVisible, false)
                                      .List();
    return list;
}

const TPropList& TChartPage::PublishedProperties() const {
    using P = TChartPage;
    // MaxPointsPerPage stands before Current on purpose of reading: SetPointsPerPage pulls the
    // page back to Count(), which is 1 while there are no series. Read in the other order, a
    // stored page 3 would fall back to 1. A negative page size in a form raises the same
    // ChartException as in code.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Boolean("AutoScale", &P::AutoScale, &P::SetAutoScale, false)
                                      .Integer("MaxPointsPerPage", &P::MaxPointsPerPage, &P::SetPointsPerPage, 0)
                                      .Integer("Current", &P::Current, &P::SetCurrent, 1)
                                      .Boolean("ScaleLastPage", &P::ScaleLastPage, &P::SetScaleLastPage, true)
                                      .List();
    return list;
}

const TPropList& TCustomAxisPanel::PublishedProperties() const {
    using P = TCustomAxisPanel;
    // The axes are stored as objects, each through its own table. CustomAxes and SeriesGroups are
    // written when they hold at least one item, so a chart without them gains no empty entries.
    // AxisVisible is separate from the Visible of each axis, and CalcIsAxisVisible needs both for
    // an axis other than depth to show. Chart3DPercent is the figure CalcSize3DWalls turns into
    // slot depth, where 15 means 1.5 percent of the chart width before the perspective doubling.
    static const TPropList list =
        TPublisher<P>(TCustomDiaPanelExtended::PublishedProperties())
            .Integer("Chart3DPercent", &P::Chart3DPercent, &P::Set3DPercent, 15)
            .Boolean("AxisBehind", &P::AxisBehind, &P::SetAxisBehind, true)
            .Boolean("AxisVisible", &P::AxisVisible, &P::SetAxisVisible, true)
            .Boolean("ClipPoints", &P::ClipPoints, &P::SetClipPoints, true)
            .Boolean("View3DWalls", &P::View3DWalls, &P::SetView3DWalls, true)
            .Object("BottomAxis", &P::BottomAxis, &P::SetBottomAxis)
            .Object("TopAxis", &P::TopAxis, &P::SetTopAxis)
            .Object("LeftAxis", &P::LeftAxis, &P::SetLeftAxis)
            .Object("RightAxis", &P::RightAxis, &P::SetRightAxis)
            .Object("DepthAxis", &P::DepthAxis, &P::SetDepthAxis)
            .Object("DepthTopAxis", &P::DepthTopAxis, &P::SetDepthTopAxis)
            .Object("CustomAxes", &P::CustomAxes, &P::SetCustomAxes)
            .Stored([](P* c) { return c->CustomAxes()->Count() > 0; })
            .Object("SeriesGroups", &P::SeriesGroups, &P::SetSeriesGroups)
            .Stored([](P* c) { return c->SeriesGroups()->Count() > 0; })
            .Object("Pages", &P::Pages, &P::SetPages)
            .List();
    return list;
}
