// Series stored in a form with their chart: each series comes back in its chart, of its
// own class, with its own settings.
#include <gtest/gtest.h>

#include <memory>

#include "charts/Chart.h"
#include "charts/SeriesBar.h"
#include "charts/SeriesPie.h"
#include "charts/Series.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

namespace {

// A form as far as streaming goes: its charts are its children.
class TSeriesForm : public TComponent {
public:
    using TComponent::TComponent;
    // The writer stores as children only what is handed to Proc. The form owns the series too but
    // does not offer them, so they can reach the stream only through their chart.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent*) override {
        for (Integer t = 0; t < ComponentCount(); ++t)
            if (auto* chart = dynamic_cast<TChart*>(Components(t))) Proc(chart);
    }
};

// The length is passed explicitly because the stored form is binary and may hold zero bytes, at
// which a string built from the pointer alone would end.
String Stream(TSeriesForm& Form) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteRootComponent(&Form);
    return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void Read(const String& Bytes, TSeriesForm& Form) {
    TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
    // Writing leaves the position at the end of the stream, so without this step the reader would
    // find nothing.
    stream.SetPosition(0);
    TReader reader(&stream);
    // The reader fills the form it is given instead of making a new one, so the caller keeps
    // ownership and can start from an empty form.
    reader.ReadRootComponent(&Form);
}

// Makes a series whose owner is the form and whose parent is the chart, as in a designed form. The
// two roles are separate: the owner is where its name is looked up, the parent is what stores and
// draws it.
template <class T>
T* NewSeries(TSeriesForm& Form, TChart* Chart, const char* Name) {
    auto* series = new T(&Form);
    series->SetName(Name);
    series->SetParentChart(Chart);
    return series;
}

}  // namespace

// A setting equal to its default is not written, as the last test shows, so a value put here at
// its default would prove nothing about storing. When a setting is added to a series, give it a
// differing value here and check it on the copy.
TEST(SeriesStreaming, ALineABarAndAPieKeepEverySettingThroughTheirForm) {
    // The reader creates child components from the class names in the stream, so TChart has to be
    // registered before reading.
    RegisterClass(ClassOf<TChart>());
    TSeriesForm form(nullptr);
    form.SetName("Form1");
    auto* chart = new TChart(&form);
    chart->SetName("Chart1");

    auto* line = NewSeries<TLineSeries>(form, chart, "Line1");
    line->SetTitle("Давление");
    line->SetSeriesColor(clRed);
    line->SetShowInLegend(false);
    line->SetShowInEditor(false);
    line->SetDepth(7);
    line->SetHorizAxis(aTopAxis);
    // This does not last: SetCustomVertAxis further down moves the line to a custom axis, and that
    // is what the copy is checked for.
    line->SetVertAxis(aRightAxis);
    line->SetValueFormat("0.0");
    line->SetPercentFormat("0 %");
    line->SetColorSource("Colours");
    line->SetLabelsSource("Names");
    line->SetTag(3);
    line->Marks()->SetVisible(true);
    line->Marks()->SetStyle(smsValue);
    line->XValues()->SetDateTime(true);
    line->SetStairs(true);
    line->SetInvertedStairs(true);
    line->SetLineHeight(4);
    line->SetTreatNulls(tnSkip);
    line->SetDark3D(false);
    line->SetColorEachLine(false);
    line->SetClickableLine(false);
    line->SetStacked(cssStack);
    line->SetLineBrush(bsClear);
    line->SetTransparency(40);
    line->LinePen()->SetWidth(3);
    line->OutLine()->SetVisible(true);
    line->Shadow()->SetSize(5);
    line->Pointer()->SetVisible(true);
    line->Pointer()->SetStyle(psDiamond);
    line->Pointer()->SetHorizSize(6);

    auto* bar = NewSeries<TBarSeries>(form, chart, "Bar1");
    bar->SetTitle("Расход");
    bar->SetActive(false);
    bar->SetBarStyle(bsPyramid);
    bar->SetBarWidthPercent(55);
    bar->SetMultiBar(mbStacked);
    bar->SetSideMargins(false);
    bar->SetUseYOrigin(false);
    bar->SetYOrigin(2.5);
    bar->SetOffsetPercent(10);
    bar->SetDarkPen(20);
    bar->SetDepthPercent(60);
    bar->SetAutoBarSize(true);
    bar->SetAutoMarkPosition(false);
    bar->SetStackGroup(2);
    bar->SetBevelSize(3);
    bar->SetTransparency(30);
    bar->BarBrush()->SetColor(clLime);
    bar->BarPen()->SetWidth(2);
    bar->TickLines()->SetVisible(true);

    auto* pie = NewSeries<TPieSeries>(form, chart, "Pie1");
    pie->SetTitle("Доли");
    pie->SetRotationAngle(45);
    pie->SetAngleSize(180);
    pie->SetCircled(true);
    pie->SetCustomXRadius(50);
    pie->SetExplodeBiggest(20);
    pie->SetUsePatterns(true);
    pie->SetMultiPie(mpDisabled);
    pie->SetDarkPen(10);
    pie->SetGradientBright(15);
    pie->SetCircleBackColor(clYellow);
    pie->SetDark3D(false);
    pie->OtherSlice()->SetStyle(poBelowPercent);
    pie->OtherSlice()->SetValue(5);
    pie->OtherSlice()->SetText("Прочее");
    pie->PieMarks()->SetLegSize(6);
    pie->PieMarks()->SetVertCenter(true);
    pie->PiePen()->SetWidth(4);

    // The chart's own: its axes, a custom axis the line is drawn on, and a group.
    chart->Set3DPercent(30);
    chart->LeftAxis()->Title()->SetCaption("кПа");
    chart->BottomAxis()->SetLabelsAngle(90);
    // Add returns the collection's general item type, so the cast is needed to reach the axis's
    // own settings.
    auto* custom = static_cast<TChartAxis*>(chart->CustomAxes()->Add());
    custom->SetPositionPercent(25);
    // The line now refers to an object held by the chart, so reading has to restore a reference as
    // well as plain values.
    line->SetCustomVertAxis(custom);
    // The group takes the first and third series and leaves out the bar. Members restored merely
    // by counting from the start would give the line and the bar, and the check on the copy would
    // fail.
    TSeriesGroup* group = chart->SeriesList()->AddGroup("Группа");
    group->Add(line);
    group->Add(pie);

    // Kept to the end, where the copy is stored again and compared with it byte by byte.
    const String bytes = Stream(form);
    // The copy gets no name and no chart here; whatever it holds later came from the stream.
    TSeriesForm copy(nullptr);
    Read(bytes, copy);

    auto* chartCopy = dynamic_cast<TChart*>(copy.FindComponent("Chart1"));
    ASSERT_NE(chartCopy, nullptr);
    ASSERT_EQ(chartCopy->SeriesCount(), 3);
    auto* l = dynamic_cast<TLineSeries*>(chartCopy->GetSeries(0));
    auto* b = dynamic_cast<TBarSeries*>(chartCopy->GetSeries(1));
    auto* p = dynamic_cast<TPieSeries*>(chartCopy->GetSeries(2));
    // One assertion covers all three casts, because every check below goes through these pointers.
    // The order is that in which the series were given their parent: line, bar, pie.
    ASSERT_TRUE(l != nullptr && b != nullptr && p != nullptr) << "each series of its own class, in order";
    EXPECT_EQ(l->Name(), "Line1");
    EXPECT_EQ(l->ParentChart(), chartCopy);
    // Although read as a child of the chart, the series belongs to the root form, just as the
    // original did.
    EXPECT_EQ(l->Owner(), &copy);

    EXPECT_EQ(l->Title(), "Давление");
    EXPECT_EQ(l->SeriesColor(), clRed);
    EXPECT_FALSE(l->ShowInLegend());
    EXPECT_FALSE(l->ShowInEditor());
    EXPECT_EQ(l->Depth(), 7);
    EXPECT_EQ(l->HorizAxis(), aTopAxis);
    EXPECT_EQ(l->ValueFormat(), "0.0");
    EXPECT_EQ(l->PercentFormat(), "0 %");
    EXPECT_EQ(l->ColorSource(), "Colours");
    // XLabelsSource reads back what SetLabelsSource stored; the two names differ but mean the same
    // setting.
    EXPECT_EQ(l->XLabelsSource(), "Names");
    EXPECT_EQ(l->Tag(), 3);
    EXPECT_TRUE(l->Marks()->Visible());
    EXPECT_EQ(l->Marks()->Style(), smsValue);
    EXPECT_TRUE(l->XValues()->DateTime());
    EXPECT_TRUE(l->Stairs());
    EXPECT_TRUE(l->InvertedStairs());
    EXPECT_EQ(l->LineHeight(), 4);
    EXPECT_EQ(l->TreatNulls(), tnSkip);
    EXPECT_FALSE(l->Dark3D());
    EXPECT_FALSE(l->ColorEachLine());
    EXPECT_FALSE(l->ClickableLine());
    EXPECT_EQ(l->Stacked(), cssStack);
    EXPECT_EQ(l->LineBrush(), bsClear);
    EXPECT_EQ(l->Transparency(), 40);
    EXPECT_EQ(l->LinePen()->Width(), 3);
    EXPECT_TRUE(l->OutLine()->Visible());
    EXPECT_EQ(l->Shadow()->Size(), 5);
    EXPECT_TRUE(l->Pointer()->Visible());
    EXPECT_EQ(l->Pointer()->Style(), psDiamond);
    EXPECT_EQ(l->Pointer()->HorizSize(), 6);

    EXPECT_EQ(b->Title(), "Расход");
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(b->BarStyle(), bsPyramid);
    EXPECT_EQ(b->BarWidthPercent(), 55);
    EXPECT_EQ(b->MultiBar(), mbStacked);
    EXPECT_FALSE(b->SideMargins());
    EXPECT_FALSE(b->UseYOrigin());
    // Exact comparison is fine, since 2.5 has an exact binary value. The origin has to survive
    // even though UseYOrigin is off.
    EXPECT_EQ(b->YOrigin(), 2.5);
    EXPECT_EQ(b->OffsetPercent(), 10);
    EXPECT_EQ(b->DarkPen(), 20);
    EXPECT_EQ(b->DepthPercent(), 60);
    EXPECT_TRUE(b->AutoBarSize());
    EXPECT_FALSE(b->AutoMarkPosition());
    EXPECT_EQ(b->StackGroup(), 2);
    EXPECT_EQ(b->BevelSize(), 3);
    EXPECT_EQ(b->Transparency(), 30);
    EXPECT_EQ(b->BarBrush()->Color(), clLime);
    EXPECT_EQ(b->BarPen()->Width(), 2);
    EXPECT_TRUE(b->TickLines()->Visible());

    EXPECT_EQ(p->Title(), "Доли");
    EXPECT_EQ(p->RotationAngle(), 45);
    EXPECT_EQ(p->AngleSize(), 180);
    EXPECT_TRUE(p->Circled());
    EXPECT_EQ(p->CustomXRadius(), 50);
    EXPECT_EQ(p->ExplodeBiggest(), 20);
    EXPECT_TRUE(p->UsePatterns());
    EXPECT_EQ(p->MultiPie(), mpDisabled);
    EXPECT_EQ(p->DarkPen(), 10);
    EXPECT_EQ(p->GradientBright(), 15);
    EXPECT_EQ(p->CircleBackColor(), clYellow);
    EXPECT_FALSE(p->Dark3D());
    EXPECT_EQ(p->OtherSlice()->Style(), poBelowPercent);
    EXPECT_EQ(p->OtherSlice()->Value(), 5);
    EXPECT_EQ(p->OtherSlice()->Text(), "Прочее");
    EXPECT_FALSE(p->OtherSlice()->HasLegend()) << "no legend is made by storing the slice";
    EXPECT_EQ(p->PieMarks()->LegSize(), 6);
    EXPECT_TRUE(p->PieMarks()->VertCenter());
    EXPECT_EQ(p->PiePen()->Width(), 4);

    EXPECT_EQ(chartCopy->Chart3DPercent(), 30);
    EXPECT_EQ(chartCopy->LeftAxis()->Title()->Caption(), "кПа");
    EXPECT_EQ(chartCopy->BottomAxis()->LabelsAngle(), 90);
    ASSERT_EQ(chartCopy->CustomAxes()->Count(), 1);
    EXPECT_EQ(chartCopy->CustomAxes()->Get(0)->PositionPercent(), 25);
    EXPECT_EQ(l->VertAxis(), aCustomVertAxis);
    // The kind of axis alone is not enough: the line must point at the axis in the copy's own
    // collection, not at the original's or at a fresh one.
    EXPECT_EQ(l->GetVertAxis(), chartCopy->CustomAxes()->Get(0));
    ASSERT_EQ(chartCopy->SeriesGroups()->Count(), 1);
    TSeriesGroup* groupCopy = chartCopy->SeriesGroups()->Get(0);
    EXPECT_EQ(groupCopy->Name(), "Группа");
    ASSERT_EQ(groupCopy->Series().Count(), 2);
    // The group's members are compared as TSeriesHooks pointers, so the series are converted to
    // that base first.
    EXPECT_EQ(groupCopy->Series().Get(0), static_cast<TSeriesHooks*>(l));
    EXPECT_EQ(groupCopy->Series().Get(1), static_cast<TSeriesHooks*>(p));

    // Nothing written was lost or changed on the way: the copy stores the same bytes.
    EXPECT_EQ(Stream(copy), bytes);
}

// Storing defaults would enlarge every form and freeze values that a later change of default
// should reach.
TEST(SeriesStreaming, ASeriesAtItsDefaultsStoresNoSettings) {
    // Only what differs from a new series of its class is written.
    for (TChartSeries* series : std::initializer_list<TChartSeries*>{
             new TLineSeries(nullptr), new TBarSeries(nullptr), new TPieSeries(nullptr)}) {
        // The series have no owner, so each is taken over here and freed at the end of its turn.
        std::unique_ptr<TChartSeries> owned(series);
        TMemoryStream stream;
        TWriter writer(&stream);
        // Writes the properties alone, without the component's class and name around them, so the
        // search below sees only settings.
        writer.WriteProperties(series);
        const String bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
        // Property names stand as plain text in the stream, so a search of the bytes finds them.
        // It matches parts of names too: a stored DepthPercent would count as Depth, which makes
        // the check stricter than the list looks.
        for (const char* name : {"Active", "SeriesColor", "Title", "Depth", "Dark3D", "ValueFormat", "HorizAxis"})
            EXPECT_EQ(bytes.find(name), String::npos) << series->ClassName() << " wrote " << name;
    }
}
