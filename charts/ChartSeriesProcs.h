#pragma once
// Series as components: a series of a given class made for a chart under a name of its
// own, copies of series and tools, one series put in another's place with every link
// it had, the class of one or all series changed, and a series' legend symbol painted
// on any canvas (for editors and galleries).
#include "charts/Chart.h"

// "Series" and the smallest number from 1 that no component of Owner is called.
String GetNewSeriesName(TComponent* Owner);
// A function of FunctionClass owned by the series' owner, calculating Series, named from
// "DiaFunction".
TDiaFunction* CreateNewDiaFunction(TChartSeries* Series, TDiaFunctionClass FunctionClass);
// A series of SeriesClass in Chart (when given), owned by Owner, else by the chart; by
// the chart also when it owns one of its series already. With FunctionClass it gets a
// function of that class.
TChartSeries* CreateNewSeries(TComponent* Owner, TCustomAxisPanel* Chart, TDiaSeriesClass SeriesClass,
                              TDiaFunctionClass FunctionClass = nullptr);
// A copy of Series (its class, a function of its function's class, its settings and
// points) in its chart, or in Chart, owned by its owner, or by Owner.
TChartSeries* CloneChartSeries(TChartSeries* Series);
TChartSeries* CloneChartSeries(TChartSeries* Series, TCustomAxisPanel* Chart);
TChartSeries* CloneChartSeries(TChartSeries* Series, TComponent* Owner, TCustomAxisPanel* Chart);
// A copy of Tool owned by Owner, named from "ChartTool".
TDiaCustomTool* CloneChartTool(TDiaCustomTool* Tool, TComponent* Owner);
// NewSeries takes OldSeries' settings, events, name, place in the chart and the series
// and tools that used it; OldSeries is freed and the reference to it cleared.
void AssignSeries(TChartSeries*& OldSeries, TChartSeries*& NewSeries);
// Series becomes a series of NewClass in its place; nothing happens when it is of that
// class already.
void ChangeSeriesType(TChartSeries*& Series, TDiaSeriesClass NewClass);
// Every series of the chart becomes one of NewClass, each in its place.
void ChangeAllSeriesType(TCustomAxisPanel* Chart, TDiaSeriesClass NewClass);
// The series' legend symbol in Rect of Canvas, drawn by its chart (or Chart, or a chart
// made for the purpose, when it has none); the chart's own canvas is left as it was.
void PaintSeriesLegend(TChartSeries* Series, TCanvas* Canvas, const TRect& Rect, TCustomChart* Chart = nullptr);
