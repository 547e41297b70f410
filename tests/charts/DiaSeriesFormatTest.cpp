// Copying a series' format and points, replacing its value lists, the not-mandatory
// values in the "Data" stream, naming series for editors and date-time function periods.
#include <gtest/gtest.h>

#include "charts/DiaFunction.h"
#include "charts/DiaSeries.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/win/MessageBoxes.h"

namespace {

// A series whose X values are not its own, as pies are.
class TNoOwnXSeries : public TChartSeries {
public:
    // Clearing this flag makes WriteData leave the X values out, so whoever reads the stream has
    // to number the points from 0.
    explicit TNoOwnXSeries(TComponent* AOwner) : TChartSeries(AOwner) { FUseNotMandatory = false; }
};

// Stands in for the contour series that owns its level series.
class TContourSeries : public TComponent {
public:
    using TComponent::TComponent;
};

class TFormatSumFunction : public TDiaFunction {
public:
    using TDiaFunction::TDiaFunction;
    double Calculate(TChartSeries* Source, Integer First, Integer Last) override {
        double sum = 0;
        // Both ends belong to the period. Unlike an average, the sum needs no care for an empty
        // range, which gives 0.
        for (Integer t = First; t <= Last; ++t) sum += Source->YValue(t);
        return sum;
    }
};

} // namespace

TEST(ChartSeriesFormat, NotMandatoryValuesAreWrittenOnlyWhenUsed) {
    for (bool used : {true, false}) {
        SCOPED_TRACE(used);
        std::unique_ptr<TChartSeries> s(used ? new TChartSeries(nullptr) : new TNoOwnXSeries(nullptr));
        EXPECT_EQ(s->UseNotMandatory(), used);
        // X values of 5, 6 and 9 differ from the point indexes 0, 1 and 2. Otherwise they could be
        // left out of the stream even where they are used.
        for (double x : {5.0, 6.0, 9.0}) s->AddXY(x, x * 2);
        TMemoryStream m;
        s->WriteData(&m);
        EXPECT_EQ(static_cast<const Byte*>(m.Memory())[0], used ? 1 : 0);
        // The header is a flag byte and a four-byte count. A point then takes 8 bytes for Y and 8
        // more for X if written, so the sizes are 5 + 48 = 53 and 5 + 24 = 29.
        EXPECT_EQ(m.Size(), 5 + 3 * (used ? 16 : 8));
        m.SetPosition(0);
        TChartSeries b(nullptr);
        b.ReadData(&m);
        ASSERT_EQ(b.Count(), 3);
        // The reader is a plain series in both cases. Without stored X values it uses the index,
        // so point 2 gets X 2 in place of 9.
        EXPECT_EQ(b.XValue(2), used ? 9 : 2);
        EXPECT_EQ(b.YValue(2), 18);
    }
}

TEST(ChartSeriesFormat, AssignFormatCrossesListsAndCopiesSettings) {
    TChartSeries source(nullptr);
    source.XValues()->SetDateTime(true);
    source.SetValueFormat("0.0");
    source.SetColorEachPoint(true);
    source.AddXY(1, 2);
    // A list made with a series as its parent joins that series' lists, here at index 2 after X
    // and Y.
    auto* extra = new TChartValueList(&source, "Extra");
    extra->SetDateTime(true);

    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        TChartSeries s(nullptr);
        new TChartValueList(&s, "Other");
        if (horizontal) s.SetHorizontal();
        s.AssignFormat(&source);
        // Settings go from value list to value list and from the other to the other, not from X to
        // X. A horizontal series has its values in X, so the date flag of the source's X arrives
        // in Y.
        EXPECT_EQ(s.XValues()->DateTime(), !horizontal);
        EXPECT_EQ(s.YValues()->DateTime(), horizontal);
        // The two extra lists are called "Extra" and "Other", so they are matched by their place
        // and not by name.
        EXPECT_TRUE(s.ValuesList()->Get(2)->DateTime()) << "extra lists present in both";
        EXPECT_EQ(s.ValueFormat(), "0.0");
        EXPECT_TRUE(s.ColorEachPoint());
        EXPECT_EQ(s.Count(), 0) << "points are not format";
    }
}

TEST(ChartSeriesFormat, AssignCopiesPointsOrTakesTheSameSources) {
    TChartSeries feeder(nullptr);
    TChartSeries source(nullptr);
    source.AddXY(1, 10);
    source.AddXY(2, 20);
    // With a data source of its own, the source hands over that link and not its points. The copy
    // stays empty here because the feeder has no points.
    source.DataSources().Add(&feeder);

    TChartSeries plain(nullptr);
    plain.Assign(&source);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_EQ(plain.DataSource(), &feeder);

    // A contour's level series always copy the points.
    TContourSeries contour(nullptr);
    auto* level = new TChartSeries(&contour);
    // The source is the same as for the plain series and only the owner differs. This time both
    // points are copied and no data source is taken over.
    level->Assign(&source);
    EXPECT_EQ(level->Count(), 2);
    EXPECT_EQ(level->YValue(1), 20);
    EXPECT_EQ(level->DataSource(), nullptr);
}

TEST(ChartSeriesFormat, ReplaceListTakesTheOldListsPlaceAndUses) {
    TChartSeries s(nullptr);
    s.AddXY(1, 2);
    TChartValueList* old = s.XValues();
    auto* fresh = new TChartValueList(&s, "New");
    // The new list has joined the series already, so it stands beside X and Y until the
    // replacement brings the count back to 2.
    ASSERT_EQ(s.ValuesList()->Count(), 3);
    // The old list is out of the series after this call, so its pointer is not used again. The new
    // one takes over index 0, the part of X and of the not-mandatory list, and the name "X".
    s.ReplaceList(old, fresh);
    EXPECT_EQ(s.ValuesList()->Count(), 2);
    EXPECT_EQ(s.ValuesList()->Get(0), fresh);
    EXPECT_EQ(s.XValues(), fresh);
    EXPECT_EQ(s.NotMandatoryValueList(), fresh);
    EXPECT_EQ(fresh->Name(), "X");

    // A list that is not the series' own leaves everything as it was.
    TChartValueList stray(nullptr, "Stray");
    auto* other = new TChartValueList(&s, "Other");
    s.ReplaceList(&stray, other);
    EXPECT_EQ(s.ValuesList()->Count(), 2);
    EXPECT_EQ(other->Name(), "Other");
    // The count of 2 shows that this list is no longer among the series' lists, so the test
    // deletes it itself.
    delete other;
}

TEST(ChartSeriesFormat, EditorListsAndUserMessages) {
    TComponent form(nullptr);
    auto* named = new TChartSeries(&form);
    named->SetName("Series1");
    auto* titled = new TChartSeries(&form);
    titled->SetName("Series2");
    // The separator splits legend columns and has no place in an editor's list, so it is shown as
    // a space there.
    titled->SetTitle(String("A") + DiaColumnSeparator + "B");
    auto* hidden = new TChartSeries(&form);
    hidden->SetShowInEditor(false);
    TCustomSeriesList list;
    for (TChartSeries* s : {named, titled, hidden}) list.Add(s);

    for (bool titles : {true, false}) {
        TStringList items;
        FillSeriesItems(&items, list, titles);
        ASSERT_EQ(items.Count(), 2);
        EXPECT_EQ(items.Strings(0), "Series1");
        // A series without a title is listed by its name in either mode. The hidden one is left
        // out, and the series is kept as the item's object so that an editor can get back to it.
        EXPECT_EQ(items.Strings(1), titles ? "A B" : "Series2");
        EXPECT_EQ(items.Objects(1), titled);
    }

    TMessageBoxRequest shown;
    // The presenter takes the request in place of a real message box, which would wait for a user,
    // and answers OK.
    auto previous = SetMessageBoxPresenter([&](const TMessageBoxRequest& r) {
        shown = r;
        return IDOK;
    });
    ShowMessageUser("Bad value");
    // The presenter is shared by the whole program and this one refers to a local variable, so the
    // earlier one is put back before the test ends.
    SetMessageBoxPresenter(previous);
    EXPECT_EQ(shown.Text, "Bad value");
    EXPECT_EQ(shown.Caption, "");
    EXPECT_EQ(shown.Icon(), UINT(MB_ICONERROR));
    EXPECT_TRUE(shown.Flags & MB_TASKMODAL);
}

TEST(ChartSeriesFormat, DateTimeRangePeriodsFollowTheCalendar) {
    TChartSeries source(nullptr);
    source.XValues()->SetDateTime(true);
    const TDateTime jan1 = EncodeDate(2026, 1, 1), feb1 = EncodeDate(2026, 2, 1), mar1 = EncodeDate(2026, 3, 1);
    source.AddXY(jan1, 1);
    source.AddXY(EncodeDate(2026, 1, 20), 2);
    source.AddXY(EncodeDate(2026, 2, 5), 4);
    source.AddXY(EncodeDate(2026, 3, 10), 8);

    auto* f = new TFormatSumFunction(nullptr);
    f->SetPeriodStyle(psRange);
    f->SetPeriodAlign(paFirst);
    // A period of 30 on a date axis with the range style stands for a calendar month. Counting 30
    // days from 1 January would start the next periods on 31 January and 2 March.
    f->SetPeriod(30);  // one month
    TChartSeries out(nullptr);
    out.SetFunction(f);
    out.AddValues(&source);
    ASSERT_EQ(out.Count(), 3);
    // January holds two points, 1 + 2 = 3, and the other months one each. Each result sits on the
    // first day of its month, not on its first point: 1 February and not 5 February.
    const double xs[] = {jan1, feb1, mar1}, ys[] = {3, 4, 8};
    for (Integer t = 0; t < 3; ++t) {
        EXPECT_EQ(out.XValue(t), xs[t]) << t;
        EXPECT_EQ(out.YValue(t), ys[t]) << t;
    }
}
