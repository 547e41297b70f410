// Series as components: new series and their names and owners, copies with functions,
// one series put in another's place with its links, and legend symbols painted on a
// foreign canvas.
#include <gtest/gtest.h>

#include "charts/ChartSeriesProcs.h"
#include "charts/SeriesFastLine.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

// TColor keeps red in its low byte, so this is red 200 with no green or blue, a shade apart from
// clRed.
constexpr TColor SpRed = TColor(0x0000C8);

// A form-like owner holding a chart with two line series of its own.
struct ProcsChart {
    // Declared before the chart because members are initialised in this order and the chart's
    // initialiser takes the owner's address.
    TComponent owner{nullptr};
    TChart* chart = new TChart(&owner);

    ProcsChart() {
        RegisterClass(ClassOf<TDiaMovingFunction>());
        RegisterClass(ClassOf<TDiaCustomToolSeries>());
        chart->SetName("Chart1");
    }
    // A null Owner stands for the fixture's own owner, not for a series without one. Each line
    // gets the points (1,2) and (2,5), so it counts 2 and its YValue(1) is 5, which the clone test
    // relies on.
    TLineSeries* AddLine(const String& Name, TComponent* Owner = nullptr) {
        auto* s = new TLineSeries(Owner != nullptr ? Owner : &owner);
        s->SetName(Name);
        s->AddXY(1, 2);
        s->AddXY(2, 5);
        chart->AddSeries(s);
        return s;
    }
};

}  // namespace

TEST(SeriesProcs, NewSeriesAreNamedApartAndOwnedByAChartThatOwnsItsSeries) {
    ProcsChart f;
    TChartSeries* a = CreateNewSeries(&f.owner, f.chart, ClassOf<TLineSeries>());
    TChartSeries* b = CreateNewSeries(&f.owner, f.chart, ClassOf<TLineSeries>());
    EXPECT_EQ(a->Name(), "Series1");
    EXPECT_EQ(b->Name(), "Series2");
    EXPECT_EQ(a->Owner(), &f.owner) << "the chart owns none of its series";
    EXPECT_EQ(f.chart->SeriesCount(), 2);
    EXPECT_EQ(f.chart->GetSeries(1), b);
    // This only asks for a name and adds nothing: Series1 and Series2 are taken under this owner,
    // so 3 is the first free number.
    EXPECT_EQ(GetNewSeriesName(&f.owner), "Series3");

    // One series owned by the chart is enough to change where new ones go. The next call still
    // passes f.owner, yet its series ends up owned by the chart, where Series1 is free although
    // f.owner already has a component of that name.
    f.AddLine("Own", f.chart);
    TChartSeries* c = CreateNewSeries(&f.owner, f.chart, ClassOf<TFastLineSeries>());
    EXPECT_EQ(c->Owner(), f.chart) << "the chart owns one of its series";
    EXPECT_EQ(c->Name(), "Series1") << "unique within its own owner";
    EXPECT_NE(dynamic_cast<TFastLineSeries*>(c), nullptr);

    // With a function class given, the new series must arrive with a function already attached and
    // named. The assertion stops the test before the lines that go through that pointer.
    TChartSeries* withFunction = CreateNewSeries(nullptr, f.chart, ClassOf<TLineSeries>(),
                                                 ClassOf<TDiaMovingFunction>());
    ASSERT_NE(withFunction->FunctionType(), nullptr);
    EXPECT_EQ(withFunction->FunctionType()->ParentSeries(), withFunction);
    EXPECT_EQ(withFunction->FunctionType()->Name(), "DiaFunction1");
}

TEST(SeriesProcs, ClonesCarryTheClassTheFunctionAndThePoints) {
    ProcsChart f;
    TLineSeries* source = f.AddLine("Source");
    TLineSeries* averaged = f.AddLine("Averaged");
    // The function hangs on the averaged series while its input is the other line, so a clone has
    // two separate things to carry over: the function and the data source.
    averaged->SetFunction(new TDiaMovingFunction(&f.owner));
    averaged->FunctionType()->SetPeriod(2);
    averaged->SetDataSource(source);

    TChartSeries* copy = CloneChartSeries(source);
    EXPECT_NE(dynamic_cast<TLineSeries*>(copy), nullptr);
    EXPECT_EQ(copy->Chart(), f.chart);
    EXPECT_EQ(copy->Owner(), &f.owner);
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->YValue(1), 5);

    TChartSeries* functionCopy = CloneChartSeries(averaged);
    ASSERT_NE(functionCopy->FunctionType(), nullptr);
    // A function names a single ParentSeries, so one object could not properly serve both the
    // original and its copy.
    EXPECT_NE(functionCopy->FunctionType(), averaged->FunctionType()) << "a function of its own";
    EXPECT_NE(dynamic_cast<TDiaMovingFunction*>(functionCopy->FunctionType()), nullptr);
    // The source is linked, not cloned: both averaged series read from the same line.
    EXPECT_EQ(functionCopy->DataSource(), source);

    // The tool has neither name nor chart, so the clone's name has to come from CloneChartTool
    // itself, while the series it refers to is shared with the original.
    auto* tool = new TDiaCustomToolSeries(&f.owner);
    tool->SetSeries(source);
    TDiaCustomTool* toolCopy = CloneChartTool(tool, &f.owner);
    EXPECT_EQ(toolCopy->Name(), "ChartTool1");
    EXPECT_EQ(static_cast<TDiaCustomToolSeries*>(toolCopy)->Series(), source);
}

TEST(SeriesProcs, AChangedTypeTakesTheOldSeriesPlaceNameEventsAndLinks) {
    ProcsChart f;
    TLineSeries* first = f.AddLine("First");
    // Held as a TChartSeries pointer because ChangeSeriesType takes it by reference and points it
    // at the replacement. An object cannot change its class, so a new one has to be made.
    TChartSeries* middle = f.AddLine("Middle");
    TLineSeries* last = f.AddLine("Last");
    middle->SetSeriesColor(SpRed);
    TLineSeries* fed = f.AddLine("Fed");
    fed->SetFunction(new TDiaMovingFunction(&f.owner));
    fed->SetDataSource(middle);
    auto* tool = new TDiaCustomToolSeries(&f.owner);
    tool->SetParentChart(f.chart);
    tool->SetSeries(middle);
    // Each handler adds its own power of two, so the sum tells which of them ran. All eight run
    // once give 1+2+4+8+16+32+64+128 = 255.
    int fired = 0;
    middle->AfterDrawValues = [&](TObject*) { fired += 1; };
    middle->BeforeDrawValues = [&](TObject*) { fired += 2; };
    middle->OnAfterAdd = [&](TChartSeries*, Integer) { fired += 4; };
    middle->OnBeforeAdd = [&](TChartSeries*) { fired += 8; return true; };
    middle->OnClearValues = [&](TObject*) { fired += 16; };
    middle->OnClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) { fired += 32; };
    middle->OnDblClick = [&](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) { fired += 64; };
    middle->OnGetMarkText = [&](TChartSeries*, Integer, String&) { fired += 128; };

    // A pointer declared as TLineSeries cannot be bound to the reference parameter, hence this
    // second variable.
    TChartSeries* same = first;
    ChangeSeriesType(same, ClassOf<TLineSeries>());
    EXPECT_EQ(same, first) << "already of that class: nothing changes";
    EXPECT_EQ(f.chart->SeriesCount(), 4);

    ChangeSeriesType(middle, ClassOf<TFastLineSeries>());
    ASSERT_NE(dynamic_cast<TFastLineSeries*>(middle), nullptr);
    EXPECT_EQ(f.chart->SeriesCount(), 4);
    EXPECT_EQ(f.chart->GetSeries(0), first);
    EXPECT_EQ(f.chart->GetSeries(1), middle) << "in the old series' place";
    EXPECT_EQ(f.chart->GetSeries(2), last);
    EXPECT_EQ(middle->Name(), "Middle");
    EXPECT_EQ(middle->SeriesColor(), SpRed);
    EXPECT_EQ(middle->Count(), 2);
    // The owner finds the new series under the old name, so the replaced one no longer answers to
    // it.
    EXPECT_EQ(f.owner.FindComponent("Middle"), middle);
    String text;
    middle->AfterDrawValues(nullptr);
    middle->BeforeDrawValues(nullptr);
    middle->OnAfterAdd(middle, 0);
    middle->OnBeforeAdd(middle);
    middle->OnClearValues(nullptr);
    middle->OnClick(middle, 0, mbLeft, {}, 0, 0);
    middle->OnDblClick(middle, 0, mbLeft, {}, 0, 0);
    middle->OnGetMarkText(middle, 0, text);
    // The sum also shows that no handler ran during the change itself. Had OnAfterAdd run for the
    // two points being carried over, 8 more would have been counted.
    EXPECT_EQ(fired, 255) << "all eight handlers came along";
    // The link is kept at both ends: the fed series names the replacement as its source, and the
    // replacement lists the fed series among those linked to it.
    EXPECT_EQ(fed->DataSource(), middle);
    EXPECT_EQ(middle->LinkedSeries().IndexOf(fed), 0);
    EXPECT_EQ(tool->Series(), middle);

    // From here on first, last and fed no longer point at series in the chart, so the checks go by
    // index. The middle series already has the wanted class and keeps its object, so its pointer
    // can still be compared.
    ChangeAllSeriesType(f.chart, ClassOf<TFastLineSeries>());
    ASSERT_EQ(f.chart->SeriesCount(), 4);
    for (Integer t = 0; t < 4; ++t)
        EXPECT_NE(dynamic_cast<TFastLineSeries*>(f.chart->GetSeries(t)), nullptr) << t;
    EXPECT_EQ(f.chart->GetSeries(0)->Name(), "First");
    EXPECT_EQ(f.chart->GetSeries(3)->DataSource(), middle) << "the fed series keeps its source";
}

TEST(SeriesProcs, ALegendSymbolIsPaintedOnAForeignCanvasLeavingTheChartAsItWas) {
    ProcsChart f;
    f.chart->SetWidth(300);
    f.chart->SetHeight(200);
    f.chart->SetView3D(false);
    TLineSeries* s = f.AddLine("Line");
    s->SetSeriesColor(SpRed);
    s->LinePen()->SetWidth(3);
    TBitmap shown;
    // The chart has to be drawn once first, so that its canvas holds a picture to compare with
    // afterwards.
    RenderChart(*f.chart, shown);
    auto* canvas = dynamic_cast<TDiaCanvas3D*>(f.chart->Canvas());
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->Bitmap(), nullptr);
    TBitmap buffer;
    // A copy of the pixels and the canvas pointer are both kept, since painting elsewhere could
    // disturb either the picture or the place the chart canvas draws to.
    buffer.Assign(canvas->Bitmap());
    TCanvas* drawingOn = canvas->Canvas();

    TBitmap foreign;
    foreign.SetSize(60, 30);
    foreign.Canvas()->Brush()->SetColor(clWhite);
    foreign.Canvas()->FillRect(TRect{0, 0, 60, 30});
    PaintSeriesLegend(s, foreign.Canvas(), TRect{10, 5, 50, 25}, f.chart);
    // The rectangle runs from (10,5) to (50,25), so its centre is (30,15). At (30,8) the point is
    // inside it but above the line, which is 3 pixels thick, and x = 5 lies left of it.
    EXPECT_EQ(PixelColor(foreign, 30, 15), SpRed) << "the symbol's line through the middle";
    EXPECT_EQ(PixelColor(foreign, 30, 8), clWhite);
    EXPECT_EQ(PixelColor(foreign, 5, 15), clWhite) << "nothing outside the rectangle";
    EXPECT_EQ(canvas->Canvas(), drawingOn) << "the chart canvas draws where it drew";
    ASSERT_NE(canvas->Bitmap(), nullptr);
    // Differences are counted so that a spoilt picture gives one failure instead of one for each
    // pixel.
    int differing = 0;
    for (Integer y = 0; y < buffer.Height(); ++y)
        for (Integer x = 0; x < buffer.Width(); ++x)
            if (PixelColor(buffer, x, y) != PixelColor(*canvas->Bitmap(), x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "the chart's picture is untouched";

    TFastLineSeries loose(nullptr);
    loose.SetSeriesColor(SpRed);
    // Wiped to white again, or the red left by the first symbol would satisfy the check below.
    foreign.Canvas()->FillRect(TRect{0, 0, 60, 30});
    PaintSeriesLegend(&loose, foreign.Canvas(), TRect{10, 5, 50, 25});
    EXPECT_EQ(PixelColor(foreign, 30, 15), SpRed) << "drawn by a chart made for the purpose";
    EXPECT_EQ(loose.ParentChart(), nullptr) << "and let go of afterwards";
}
