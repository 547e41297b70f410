// What a series stores in a form as published properties: the settings every series
// type shares. Its points, extra data sources and custom axes go through the series'
// own stream properties (DefineProperties).
#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/TypInfo.h"

namespace {
const TTypeInfo* HorizAxisTypeInfo() {
    return EnumTypeInfo("THorizAxis", {"aTopAxis", "aBottomAxis", "aBothHorizAxis", "aCustomHorizAxis"});
}
const TTypeInfo* VertAxisTypeInfo() {
    return EnumTypeInfo("TVertAxis", {"aLeftAxis", "aRightAxis", "aBothVertAxis", "aCustomVertAxis"});
}
}  // namespace

const TPropList& TCustomChartElement::PublishedProperties() const {
    using P = TCustomChartElement;
    static const TPropList list = TPublisher<P>(TComponent::PublishedProperties())
                                      .Boolean("ShowInEditor", &P::ShowInEditor, &P::SetShowInEditor, true)
                                      .List();
    return list;
}

const TPropList& TChartSeries::PublishedProperties() const {
    using P = TChartSeries;
    static const TPropList list =
        TPublisher<P>(TCustomChartElement::PublishedProperties())
            .Boolean("Active", &P::Active, &P::SetActive, true)
            .Boolean("ColorEachPoint", &P::ColorEachPoint, &P::SetColorEachPoint, false)
            .Str("ColorSource", &P::ColorSource, &P::SetColorSource)
            .Integer("Cursor", &P::Cursor, &P::SetCursor, 0)
            .Integer("Depth", &P::Depth, &P::SetDepth, -1)
            .Ordinal("HorizAxis", HorizAxisTypeInfo(), &P::HorizAxis, &P::SetHorizAxis, aBottomAxis)
            .Object("Marks", &P::Marks)
            // The chart is the series' parent: a form stores the series among its children.
            .Object("ParentChart", &P::ParentChart, &P::SetParentChart)
            .Stored(false)
            // One source by name; several go through the "DataSources" list.
            .Object("DataSource", &P::DataSource, &P::SetDataSource)
            .Stored([](P* s) { return s->DataSources().Count() == 1; })
            .Str("PercentFormat", &P::PercentFormat, &P::SetPercentFormat)
            .Stored([](P* s) { return s->PercentFormat() != DiaMsg_DefPercentFormat; })
            .Ordinal("SeriesColor", ColorTypeInfo(), &P::SeriesColor, &P::SetSeriesColor)
            .Stored(&P::IsColorStored)
            .Boolean("ShowInLegend", &P::ShowInLegend, &P::SetShowInLegend, true)
            .Str("Title", &P::Title, &P::SetTitle)
            .Str("ValueFormat", &P::ValueFormat, &P::SetValueFormat)
            .Stored([](P* s) { return s->ValueFormat() != DiaMsg_DefValueFormat; })
            .Ordinal("VertAxis", VertAxisTypeInfo(), &P::VertAxis, &P::SetVertAxis, aLeftAxis)
            .Str("XLabelsSource", &P::XLabelsSource, &P::SetLabelsSource)
            .Object("XValues", &P::XValues)
            .Object("YValues", &P::YValues)
            .List();
    return list;
}
