// The series base without a chart: adding, colours, removing, notifying, the "Data"
// stream, data sources and functions.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "charts/DiaFunction.h"
#include "charts/DiaSeries.h"
#include "charts/canvas/DiaPalette.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

namespace {

std::vector<double> SeriesXs(TChartSeries& s) {
    std::vector<double> r;
    for (Integer t = 0; t < s.Count(); ++t) r.push_back(s.XValue(t));
    return r;
}

// Averages the source's Y values over its window.
class TAverageFunction : public TDiaMovingFunction {
public:
    using TDiaMovingFunction::TDiaMovingFunction;
    // Chooses between one result per moving window and one per separate period, so the same
    // averaging serves both kinds of test.
    bool Moving = false;
    double Calculate(TChartSeries* Source, Integer First, Integer Last) override {
        // A negative First asks for the whole source, so the range is set here before it is used
        // for the sum and the count.
        if (First < 0) First = 0, Last = Source->Count() - 1;
        double sum = 0;
        for (Integer t = First; t <= Last; ++t) sum += Source->YValue(t);
        return sum / (Last - First + 1);
    }
    void DoCalculation(TChartSeries* Source, TChartValueList* List) override {
        if (Moving) TDiaMovingFunction::DoCalculation(Source, List);
        else TDiaFunction::DoCalculation(Source, List);
    }
};

} // namespace

TEST(ChartSeries, AddXYKeepsXOrderAndVetoes) {
    TChartSeries s(nullptr);
    const double xs[] = {3, 1, 2};
    std::vector<Integer> got;
    for (double x : xs) got.push_back(s.AddXY(x, x * 10));
    // The result is the index where the point went in at that moment: 3 goes to 0, 1 goes before
    // it to 0, and 2 goes between them to 1. Later additions can move a point, so the index does
    // not stay valid.
    EXPECT_EQ(got, (std::vector<Integer>{0, 0, 1}));
    EXPECT_EQ(SeriesXs(s), (std::vector<double>{1, 2, 3}));
    for (Integer t = 0; t < 3; ++t) EXPECT_EQ(s.YValue(t), s.XValue(t) * 10);
    s.AddXY(2, 99);
    EXPECT_EQ(s.YValue(2), 99) << "an equal X goes after the earlier ones";
    EXPECT_EQ(s.YValue(1), 20);

    int notified = 0;
    s.OnAfterAdd = [&](TChartSeries*, Integer) { ++notified; };
    s.OnBeforeAdd = [](TChartSeries*) { return false; };
    // A refused point gives -1, leaves the count alone and raises no after-add event.
    EXPECT_EQ(s.AddXY(7, 7), -1);
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(notified, 0);
    // The refusing handler has to go first, or the null point below would be turned away too.
    s.OnBeforeAdd = nullptr;
    const Integer n = s.AddNullXY(9, 0);
    EXPECT_TRUE(s.IsNull(n));
    EXPECT_FALSE(s.IsNull(0));
}

// Room taken ahead for the points to come holds them as a series without it does, and
// grows nothing while they come.
TEST(ChartSeries, ReservedPointsGoInAsUnreservedOnes) {
    TChartSeries plain(nullptr), reserved(nullptr);
    const Integer more = 2500;
    for (TChartSeries* s : {&plain, &reserved}) s->AddXY(-1, 0, "first", clDefault);
    reserved.ReservePoints(more);
    const Integer capacity = reserved.XValues()->Capacity();
    EXPECT_GE(capacity, 1 + more);
    // Where t % 7 is 3 the X goes back by 2.5: t = 3 gives 0.5, which has to go in between 0 and
    // 1. This tests insertion into reserved room and not just appending.
    for (Integer t = 0; t < more; ++t) {
        // Now and then a point out of X order, a colour of its own and a label.
        const double x = t % 7 == 3 ? t - 2.5 : t;
        const TColor colour = t % 5 == 0 ? clRed : clDefault;
        // Only four different labels, "p0" to "p3", take turns, and two points in three have none.
        const String label = t % 3 == 0 ? "p" + IntToStr(t % 4) : "";
        for (TChartSeries* s : {&plain, &reserved}) s->AddXY(x, t * 0.5, label, colour);
    }
    EXPECT_EQ(reserved.XValues()->Capacity(), capacity) << "no list grew";
    ASSERT_EQ(reserved.Count(), plain.Count());
    for (Integer t = 0; t < plain.Count(); ++t) {
        EXPECT_EQ(reserved.XValue(t), plain.XValue(t)) << t;
        EXPECT_EQ(reserved.YValue(t), plain.YValue(t)) << t;
        EXPECT_EQ(reserved.InternalColor(t), plain.InternalColor(t)) << t;
        EXPECT_EQ(reserved.XLabel(t), plain.XLabel(t)) << t;
    }
    // Zero or a negative number asks for no room, so the capacity stays as it is and nothing is
    // given back.
    reserved.ReservePoints(0);
    reserved.ReservePoints(-5);
    EXPECT_EQ(reserved.XValues()->Capacity(), capacity);
}

TEST(ChartSeries, ColoursAreMadeOnlyWhenNeeded) {
    TChartSeries s(nullptr);
    s.AddXY(0, 1, "", clDefault);
    s.AddXY(1, 1, "", clDefault);
    EXPECT_FALSE(s.HasColorList());
    s.AddXY(2, 1, "", clRed);
    ASSERT_TRUE(s.HasColorList());
    // The list is made with the third point, so the two earlier points must be filled in with the
    // default colour to keep the indexes in step.
    EXPECT_EQ(s.InternalColor(0), clDefault);
    EXPECT_EQ(s.InternalColor(2), clRed);

    s.SetSeriesColor(clBlue);
    EXPECT_EQ(s.ValueColor(2), clRed) << "own colour";
    EXPECT_EQ(s.ValueColor(0), clBlue) << "series colour";
    // The palette colour replaces the series' colour only where a point has none of its own.
    s.SetColorEachPoint(true);
    EXPECT_EQ(s.ValueColor(1), GetDefaultColor(1)) << "palette colour";

    TChartSeries a(nullptr);
    // This sets an automatic colour, which does not count as chosen by the user. Setting the same
    // colour again through the property does not turn it into a stored one.
    a.ChangeInternalColor(clGreen);
    EXPECT_FALSE(a.IsColorStored());
    EXPECT_EQ(a.SeriesColor(), clGreen);
    a.SetSeriesColor(clGreen);
    EXPECT_FALSE(a.IsColorStored()) << "the automatic colour is not stored";
}

// The colours of a run of points, as drawing takes them a block at a time, are each
// point's own colour as GetValueColor gives it: its own where it has one, else the
// series' colour, or the palette's with a colour per point.
TEST(ChartSeries, ARunOfPointColoursIsEachPointsOwn) {
    struct Case {
        const char* Name;
        bool EachPoint, OwnColours;
    } cases[] = {{"own colours", false, true}, {"own colours, each point", true, true},
                 {"no own colours", false, false}, {"no own colours, each point", true, false}};
    for (const Case& c : cases) {
        TChartSeries s(nullptr);
        s.SetSeriesColor(clBlue);
        // With own colours every third point from 1 on is red, so a run holds both kinds and a
        // start shifted by one would show.
        for (Integer t = 0; t < 40; ++t) s.AddXY(t, t, "", c.OwnColours && t % 3 == 1 ? clRed : clDefault);
        s.SetColorEachPoint(c.EachPoint);
        ASSERT_EQ(s.HasColorList(), c.OwnColours) << c.Name;
        // The runs are the whole series, a part from the middle, one that ends exactly at the last
        // point (24 + 16 = 40), the last point alone and an empty run.
        for (auto [first, count] : {std::pair<Integer, Integer>{0, 40}, {5, 20}, {24, 16}, {39, 1}, {10, 0}}) {
            // The extra element at the end is a guard: it must still be clNone afterwards. It also
            // gives the empty run a real buffer.
            std::vector<TColor> colours(std::size_t(count) + 1, clNone);
            s.OwnValueColors(first, count, colours.data());
            for (Integer i = 0; i < count; ++i)
                EXPECT_EQ(colours[std::size_t(i)], s.GetValueColor(first + i)) << c.Name << ", point " << first + i;
            EXPECT_EQ(colours[std::size_t(count)], clNone) << c.Name << ": nothing past the run";
        }
    }
}

TEST(ChartSeries, DeletingAndClearing) {
    TChartSeries s(nullptr);
    for (int x = 0; x < 5; ++x) s.AddXY(x, x, "p", x == 3 ? clRed : clDefault);
    try {
        // Five points have indexes 0 to 4, so 5 is the first one out of bounds. FAIL is reached
        // only if nothing is thrown.
        s.Delete(5);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message(), "Series Delete: ValueIndex 5 out of bounds (0 to 4).");
    }
    // Takes out two points from index 1. That leaves X at 0, 3 and 4, and the last argument has
    // them numbered again as 0, 1, 2. The red point moves from index 3 to 1.
    s.Delete(1, 2, true);
    EXPECT_EQ(SeriesXs(s), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(s.InternalColor(1), clRed) << "the colour list shifts with its points";

    // A custom mark position is made first, so that Clear has something to remove besides points,
    // colours and labels.
    s.Marks()->Positions().Ensure(0)->IsCustom = true;
    int cleared = 0;
    s.OnClearValues = [&](TObject*) { ++cleared; };
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_FALSE(s.HasColorList());
    EXPECT_EQ(s.Labels().Count(), 0);
    EXPECT_EQ(s.Marks()->Positions().Count(), 0);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(s.FirstValueIndex(), -1);
    EXPECT_EQ(s.LastValueIndex(), -1);
}

TEST(ChartSeries, NotificationsAndLinkedSeries) {
    TChartSeries s(nullptr), linked(nullptr);
    std::vector<std::string> log;
    s.OnAfterAdd = [&](TChartSeries*, Integer i) { log.push_back("after " + std::to_string(i)); };
    linked.OnAfterAdd = [&](TChartSeries*, Integer i) { log.push_back("linked " + std::to_string(i)); };
    // From here on the linked series copies its points from s and follows its changes, as far as
    // its recalculation options allow.
    linked.SetDataSource(&s);
    s.AddXY(1, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"after 0", "linked 0"})) << "after-add comes before the value notice";
    EXPECT_EQ(linked.Count(), 1);

    log.clear();
    s.BeginUpdate();
    s.AddXY(2, 6);
    s.AddXY(3, 7);
    // During an update neither the series' own event nor the linked series hears of the new
    // points.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(linked.Count(), 1);
    s.EndUpdate();
    EXPECT_EQ(linked.Count(), 3) << "one refresh copies all";
    // One EndUpdate too many does no harm: there is no further update to close and the points stay
    // as they are.
    s.EndUpdate();
    EXPECT_EQ(linked.Count(), 3);

    s.Delete(0);
    EXPECT_EQ(linked.Count(), 2);
    // Only the clear option is left out, so the linked series misses the Clear and keeps two
    // points that its source no longer has.
    linked.SetRecalcOptions({rOnDelete, rOnInsert, rOnModify});
    s.Clear();
    EXPECT_EQ(linked.Count(), 2) << "without rOnClear the linked series keeps its points";
    linked.SetRecalcOptions({rOnClear});
    s.AddXY(4, 4);
    EXPECT_EQ(linked.Count(), 2) << "without rOnInsert additions are not followed";
}

TEST(ChartSeries, DataStreamRoundTrips) {
    TChartSeries s(nullptr);
    s.AddXY(0, 5);
    s.AddXY(1, 7);
    TMemoryStream raw;
    s.WriteData(&raw);
    const std::string bytes(static_cast<const char*>(raw.Memory()), size_t(raw.Size()));
    // X values of 0 and 1 equal the indexes and are not written, so the size is a 5-byte header
    // and two 8-byte Y values: 5 + 16 = 21.
    ASSERT_EQ(bytes.size(), 21u);
    // The flag byte 0 is followed by the count 2, lowest byte first. The length is given because
    // the text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x00\x02\x00\x00\x00", 5));

    struct Case {
        const char* name;
        std::vector<double> xs;
        String label;
        TColor colour;
        bool mark;
        // The first byte of the stream has a bit for each optional part: 1 for X, 2 for colours, 4
        // for labels and 8 for mark positions.
        Byte flags;
    } cases[] = {
        {"index X", {0, 1, 2}, "", clDefault, false, 0},
        {"own X", {5, 6, 9}, "", clDefault, false, 1},
        {"colours", {0, 1, 2}, "", clRed, false, 2},
        {"labels", {0, 1, 2}, "ok", clDefault, false, 4},
        {"marks", {0, 1, 2}, "", clDefault, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries a(nullptr);
        for (double x : c.xs) a.AddXY(x, x * 2 + 1, c.label, c.colour);
        if (c.mark) {
            // Only point 1 gets a position, yet a record is written for each point once any has
            // one.
            auto* p = a.Marks()->Positions().Ensure(1);
            p->IsCustom = true;
            p->BoxWidth = 40;
            p->ArrowEnd = {3, 4};
        }
        TMemoryStream m;
        a.WriteData(&m);
        EXPECT_EQ(static_cast<const Byte*>(m.Memory())[0], c.flags);
        m.SetPosition(0);
        TChartSeries b(nullptr);
        b.ReadData(&m);
        // Points read from a stream count as the series' own data, unlike those it gets from a
        // source.
        EXPECT_TRUE(b.HasOwnData());
        ASSERT_EQ(b.Count(), a.Count());
        for (Integer t = 0; t < a.Count(); ++t) {
            EXPECT_EQ(b.XValue(t), a.XValue(t));
            EXPECT_EQ(b.YValue(t), a.YValue(t));
            EXPECT_EQ(b.XLabel(t), a.XLabel(t));
            EXPECT_EQ(b.InternalColor(t), a.InternalColor(t));
        }
        if (c.mark) {
            // Each point takes 8 bytes for Y and 34 for its mark position, so the size is 5 + 3 *
            // 42 = 131.
            EXPECT_EQ(m.Size(), 5 + 3 * (8 + 34));
            ASSERT_NE(b.Marks()->Positions().Get(1), nullptr);
            EXPECT_TRUE(b.Marks()->Positions().Get(1)->IsCustom);
            EXPECT_EQ(b.Marks()->Positions().Get(1)->BoxWidth, 40);
            EXPECT_EQ(b.Marks()->Positions().Get(1)->ArrowEnd.Y, 4);
            EXPECT_FALSE(b.Marks()->Positions().Get(0)->IsCustom);
        }
    }
}

TEST(ChartSeries, LongLabelsAreCutAndDamagedDataFailsCleanly) {
    TChartSeries s(nullptr);
    s.AddXY(0, 1, String(300, 'a'));
    TMemoryStream m;
    s.WriteData(&m);
    m.SetPosition(0);
    TChartSeries b(nullptr);
    b.ReadData(&m);
    // A stored label holds at most 255 characters. The rest is dropped without an error, and the
    // reader still finds the right place after it.
    EXPECT_EQ(b.XLabel(0), String(255, 'a'));

    // A count far beyond the bytes that follow, and a cut-off point.
    const std::string damaged[] = {
        std::string("\x00\xff\xff\xff\x7f", 5) + std::string(8, '\0'),
        std::string("\x01\x02\x00\x00\x00", 5) + std::string(20, '\0'),
        std::string("\x00\x01\x00", 3),
        std::string("\x00\xff\xff\xff\xff", 5),
    };
    // The first entry claims 2147483647 points with 8 bytes behind it. The second claims two
    // points of 16 bytes but has 20 bytes, so it breaks off inside the second. The third ends
    // within the header, and the last has a count of -1.
    for (const std::string& d : damaged) {
        TMemoryStream in;
        in.WriteBuffer(d.data(), Int64(d.size()));
        in.SetPosition(0);
        TChartSeries c(nullptr);
        EXPECT_THROW(c.ReadData(&in), EReadError);
        // Not even the complete first point of the second entry may stay: a failed read leaves the
        // series empty and out of its update state.
        EXPECT_EQ(c.Count(), 0);
        EXPECT_FALSE(c.Updating());
        // Room must not be taken on the word of the count alone, or a damaged header could ask for
        // gigabytes before the read fails.
        EXPECT_LT(c.XValues()->Capacity(), 1000);
    }
}

TEST(ChartSeries, DataPropertyIsStoredWithOwnData) {
    TChartSeries s(nullptr);
    s.AddXY(0, 5);
    // Makes sure the points are written with the properties, although they were added in code.
    s.SetAlwaysStore(true);
    TMemoryStream m;
    TWriter w(&m);
    w.WriteProperties(&s);
    // The end mark is what EndOfList looks for, so without it the reading loop would run past the
    // properties.
    w.WriteListEnd();
    m.SetPosition(0);
    TChartSeries b(nullptr);
    TReader r(&m);
    while (!r.EndOfList()) r.ReadProperty(&b);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_TRUE(b.HasOwnData());
}

TEST(ChartSeries, DataSourcesAndSamples) {
    TChartSeries s(nullptr);
    TComponent other(nullptr);
    try {
        s.SetDataSource(&other);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message(), "No ParentChart to validate DataSource");
    }
    // A series cannot be its own source, as each change would then call for another refresh of
    // itself.
    EXPECT_THROW(s.SetDataSource(&s), ChartException);

    TMemoryStream m;
    s.AddXY(0, 1);
    s.WriteData(&m);
    m.SetPosition(0);
    // Reading the points back into the same series is what marks them as its own, so that setting
    // a function has something to undo.
    s.ReadData(&m);
    ASSERT_TRUE(s.HasOwnData());
    s.SetFunction(new TAverageFunction(nullptr));
    EXPECT_FALSE(s.HasOwnData());

    try {
        s.FillSampleValues(-1);
        FAIL();
    } catch (const ChartException& e) {
        EXPECT_EQ(e.Message(), "FillSampleValues NumValues must be > 0");
    }
    TChartSeries samples(nullptr);
    // Zero is not an error but asks for the default number of samples, 25. Only a negative number
    // raises the exception.
    samples.FillSampleValues(0);
    EXPECT_EQ(samples.Count(), 25);
}

TEST(ChartSeries, FunctionsOverPeriods) {
    TChartSeries source(nullptr);
    for (int x = 0; x < 5; ++x) source.AddXY(x * 2, x * 10);

    auto* f = new TAverageFunction(nullptr);
    // A period of 0 takes all points as one. The refused -1 afterwards must leave this value in
    // place.
    f->SetPeriod(0);
    EXPECT_THROW(f->SetPeriod(-1), ChartException);
    EXPECT_EQ(f->Period(), 0);
    TChartSeries whole(nullptr);
    whole.SetFunction(f);
    whole.SetDataSource(&source);
    whole.AddValues(&source);
    ASSERT_EQ(whole.Count(), 1);
    // The single result stands in the middle of the X range, (0 + 8) / 2 = 4, and its value is the
    // average 100 / 5 = 20.
    EXPECT_EQ(whole.XValue(0), 4) << "middle of 0..8";
    EXPECT_EQ(whole.YValue(0), 20);

    struct Case {
        bool moving;
        double period;
        std::vector<double> xs;
    } cases[] = {{true, 3, {4, 6, 8}}, {false, 2, {0, 4}}};
    // Moving windows of 3 points end at points 2, 3 and 4, so aligned to the last they give X 4, 6
    // and 8. Separate periods of 2 start at X 0 and 4, and the fifth point is left out because its
    // period is not full.
    for (const Case& c : cases) {
        auto* g = new TAverageFunction(nullptr);
        g->Moving = c.moving;
        g->SetPeriodAlign(c.moving ? paLast : paFirst);
        g->SetPeriod(c.period);
        TChartSeries out(nullptr);
        out.SetFunction(g);
        out.AddValues(&source);
        EXPECT_EQ(SeriesXs(out), c.xs);
    }
}

TEST(ChartSeries, ClosingASeriesSourceEmptiesItsSeries) {
    for (bool keep : {false, true}) {
        TChartSeries s(nullptr);
        TDiaSeriesSource source(nullptr);
        source.SetKeepPoints(keep);
        source.SetSeries(&s);
        EXPECT_EQ(s.DataSource(), &source);
        source.Open();
        // The point is added while the source is open, so it is the Close that either empties the
        // series or keeps the point.
        s.AddXY(1, 1);
        source.Close();
        EXPECT_EQ(s.Count(), keep ? 1 : 0);
    }
}

TEST(ChartSeries, OrderingMovesColoursLabelsAndSourcesStream) {
    TChartSeries s(nullptr);
    // X gives up its order so that the points can be sorted by Y. They go in as 30, 10, 20 and
    // stay that way until CheckOrder.
    s.XValues()->SetOrder(loNone);
    s.YValues()->SetOrder(loAscending);
    s.AddXY(0, 30, "c", clRed);
    s.AddXY(1, 10, "a");
    s.AddXY(2, 20, "b", clBlue);
    // Sorting moves whole points: 30 goes to index 2 with its red colour and 20 to index 1 with
    // its blue one.
    s.CheckOrder();
    EXPECT_EQ(s.YValue(0), 10);
    EXPECT_EQ(s.XLabel(0), "a");
    EXPECT_EQ(s.InternalColor(2), clRed);
    EXPECT_EQ(s.InternalColor(1), clBlue);
    EXPECT_EQ(SeriesXs(s), (std::vector<double>{0, 1, 2})) << "X renumbered";
    s.SortByLabels(loDescending);
    EXPECT_EQ(s.XLabel(0), "c");
    EXPECT_EQ(s.YValue(0), 30);

    // Two sources are stored by name and found again when loading ends.
    TComponent form(nullptr);
    auto* a = new TChartSeries(&form);
    a->SetName("Alpha");
    auto* b = new TChartSeries(&form);
    b->SetName("Beta");
    auto* both = new TChartSeries(&form);
    both->DataSources().Add(a);
    // A second source is added to the list directly, as SetDataSource takes a single one.
    both->DataSources().Add(b);
    TMemoryStream m;
    TWriter w(&m);
    w.WriteProperties(both);
    w.WriteListEnd();
    m.SetPosition(0);
    auto* read = new TChartSeries(&form);
    // While loading, the source names are only kept. EndLoading looks them up, which works because
    // the new series has the same owner as Alpha and Beta.
    read->BeginLoading();
    TReader r(&m);
    while (!r.EndOfList()) r.ReadProperty(read);
    read->EndLoading();
    ASSERT_EQ(read->DataSources().Count(), 2);
    EXPECT_EQ(read->DataSources().Get(1), b);
    // Alpha now feeds two series, the one that was written and the one read back, so the lookup
    // has made the link in both directions.
    EXPECT_EQ(a->LinkedSeries().Count(), 2);
}
