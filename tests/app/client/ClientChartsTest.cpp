// The client's two charts: their series, scales and reset, the time range shared
// between them and its edits, the marks and their thinning, the set-point bands and the
// 3-D view, with snapshots of both charts.
#include <gtest/gtest.h>

// The fixture brings the chart headers, which go before the control library's.
#include "tests/app/client/ClientDisplayFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/MessageBoxes.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr TDateTime Noon = ClientDay + 0.5;

// Two devices with an hour of minute records, shown on a wide window.
struct ClientCharts : ClientDisplay {
    explicit ClientCharts(Byte Mode = 0, Cardinal FirstStatus = 0) {
        Apply({{2, ClientBlue, 1, 55.5f, 45.0f, 30.0f, 20.0f}, {3, ClientRed, 1, 70.0f, 60.0f, 26.0f, 24.0f}}, Mode);
        std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
        for (Integer r = 0; r < 60; ++r) {
            const float wave = float(r % 12) - 6;
            records.push_back({Noon + r * ClientMinute,
                               {{50.0f + wave, 25.0f + wave / 2, r == 0 ? FirstStatus : 0u}, {65.0f - wave, 22.0f, 0}}});
        }
        client->SetBounds(0, 0, 1280, 900);
        client->Show();
        Open(records);
        app.App().ProcessMessages();
    }

    static void Render(TChart* Chart, TBitmap& Target) {
        Target.SetSize(Chart->Width(), Chart->Height());
        Chart->Draw(Target.Canvas(), TRect{0, 0, Chart->Width(), Chart->Height()});
    }
    static TColor Pixel(TBitmap& Bitmap, Integer X, Integer Y) {
        return TColor(PixelToColorRef(Bitmap.Surface().At(X, Y)));
    }
    // How many pixels of Area are Colour, within the blending of text edges.
    static Integer Count(TBitmap& Bitmap, const TRect& Area, Cardinal Colour) {
        auto near = [Colour](Cardinal C) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((C >> shift) & 0xFF) - int((Colour >> shift) & 0xFF)) > 0x28) return false;
            return true;
        };
        Integer n = 0;
        for (Integer y = std::max(0, Area.Top); y < std::min(Area.Bottom, Bitmap.Height()); ++y)
            for (Integer x = std::max(0, Area.Left); x < std::min(Area.Right, Bitmap.Width()); ++x)
                n += near(Cardinal(Pixel(Bitmap, x, y))) ? 1 : 0;
        return n;
    }
    TChartAxis* RHTime() const { return client->RH_Chart->BottomAxis(); }
    TChartAxis* TTime() const { return client->TC_Chart->BottomAxis(); }
};

}  // namespace

TEST(ClientChartSeries, EverySlotOwnsALineSeriesOnEachChart) {
    ClientDisplay d;
    d.Apply({});
    ASSERT_EQ(d.client->RH_Chart->SeriesCount(), 246);
    ASSERT_EQ(d.client->TC_Chart->SeriesCount(), 246);
    for (const TClientPollSlot& slot : d.client->PollSlots) {
        for (TChartSeries* s : {slot.RHSeries, slot.TSeries}) {
            auto* line = dynamic_cast<TLineSeries*>(s);
            ASSERT_NE(line, nullptr);
            EXPECT_FALSE(line->Active());
            EXPECT_EQ(line->LinePen()->Width(), 3);
            EXPECT_TRUE(line->LinePen()->SmallDots());
            EXPECT_TRUE(line->XValues()->DateTime());
        }
    }
}

TEST(ClientChartScales, ResetTakesTheCatalogueLimitsAndAutomaticTime) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    f->RHGraphMaxVal_VivIdovEdit->SetValue(80);
    f->TCGraphMinVal_VivIdovEdit->SetValue(-10);
    EXPECT_DOUBLE_EQ(f->RH_Chart->LeftAxis()->Maximum(), 80);
    EXPECT_FALSE(f->RH_Chart->LeftAxis()->Automatic());
    EXPECT_DOUBLE_EQ(f->TC_Chart->LeftAxis()->Minimum(), -10);
    c.RH(0)->Marks()->SetVisible(true);
    c.RHTime()->SetMinMax(ClientDay, ClientDay + 0.01);

    c.app.Click(f->ResetGraph_Button);
    EXPECT_DOUBLE_EQ(f->RH_Chart->LeftAxis()->Maximum(), 100);
    EXPECT_DOUBLE_EQ(f->RH_Chart->LeftAxis()->Minimum(), 0);
    EXPECT_DOUBLE_EQ(f->TC_Chart->LeftAxis()->Maximum(), 150);
    EXPECT_DOUBLE_EQ(f->TC_Chart->LeftAxis()->Minimum(), -50);
    EXPECT_EQ(f->RHGraphMaxVal_VivIdovEdit->GetValue(), 100);
    EXPECT_EQ(f->TCGraphMinVal_VivIdovEdit->GetValue(), -50);
    EXPECT_FALSE(c.RH(0)->Marks()->Visible());
    EXPECT_EQ(f->Marks_ZEVRadioGroup->ItemIndex(), 0);
    EXPECT_TRUE(c.RHTime()->Automatic());
    EXPECT_TRUE(f->HorizAxis_Automatic_ZEVCheckBox->Checked());
    EXPECT_EQ(f->HorizAxisAutomatic, 1);
    EXPECT_FALSE(f->BeginDate_VivIdovEdit->Enabled()) << "the range edits wait for a fixed time axis";
    EXPECT_TRUE(f->LegendView_ZEVCheckBox->Checked()) << "two devices keep their legend";
}

struct ZoomCase {
    const char* name;
    Byte mode;
    bool fromHumidity;
    bool otherFollows;
};

class ClientChartZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ClientChartZoom, MovesTheOtherChartToTheSameTimeRange) {
    const ZoomCase& z = GetParam();
    ClientCharts c(z.mode);
    TZUVClient_Form* f = c.client;
    TBitmap image;
    c.Render(f->RH_Chart, image);
    c.Render(f->TC_Chart, image);
    const double otherMin = (z.fromHumidity ? c.TTime() : c.RHTime())->Minimum();
    const double lo = Noon + 10 * ClientMinute, hi = Noon + 20 * ClientMinute;
    TChart* zoomed = z.fromHumidity ? f->RH_Chart : f->TC_Chart;
    zoomed->DoZoom(lo, hi, lo, hi, 0, 100, 0, 100);

    EXPECT_EQ(f->HorizAxisAutomatic, 0);
    EXPECT_FALSE(f->HorizAxis_Automatic_ZEVCheckBox->Checked());
    EXPECT_TRUE(f->BeginDate_VivIdovEdit->Enabled());
    EXPECT_EQ(f->RH_Panel->Height() == 0, z.mode == 1) << "КВР instruments have no humidity chart";
    TChartAxis* other = z.fromHumidity ? c.TTime() : c.RHTime();
    if (z.otherFollows) {
        EXPECT_FALSE(other->Automatic());
        EXPECT_NEAR(other->Minimum(), lo, 1e-9);
        EXPECT_NEAR(other->Maximum(), hi, 1e-9);
    } else {
        EXPECT_DOUBLE_EQ(other->Minimum(), otherMin) << "the humidity chart of КВР instruments stays as it was";
    }
    // The edits show the range to the second.
    EXPECT_NEAR(f->BeginTime_VivIdovEdit->GetTimeValue() - Trunc(f->BeginTime_VivIdovEdit->GetTimeValue()),
                lo - ClientDay, 1e-6);
    EXPECT_NEAR(f->EndTime_VivIdovEdit->GetTimeValue() - Trunc(f->EndTime_VivIdovEdit->GetTimeValue()),
                hi - ClientDay, 1e-6);
    EXPECT_EQ(Trunc(f->BeginDate_VivIdovEdit->GetDateValue()), ClientDay);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientChartZoom,
                         ::testing::Values(ZoomCase{"Humidity", 0, true, true}, ZoomCase{"Temperature", 0, false, true},
                                           ZoomCase{"KvrTemperature", 1, false, false},
                                           ZoomCase{"KvrHumidity", 1, true, true}),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST(ClientTimeRange, ABeginPastTheEndIsRefusedAndTakesTheEnd) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    const double lo = Noon + 10 * ClientMinute, hi = Noon + 20 * ClientMinute;
    f->RH_Chart->DoZoom(lo, hi, lo, hi, 0, 100, 0, 100);
    c.app.ClearBoxes();

    c.app.AnswerNextBox(IDOK);
    f->BeginTime_VivIdovEdit->SetText("12:30:00");
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    EXPECT_EQ(c.app.Boxes()[0].Text,
              "Установленный мин.временной предел '09.12.2025 12:30:00'\rвыходит за пределы противоположной\r"
              "границы графика: '09.12.2025 12:20:00'.");
    EXPECT_EQ(c.app.Boxes()[0].Caption, "Ошибка установки предела");
    EXPECT_EQ(c.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_NEAR(f->BeginTime_VivIdovEdit->GetTimeValue() - Trunc(f->BeginTime_VivIdovEdit->GetTimeValue()),
                hi - ClientDay, 1e-6) << "the begin edit takes the bound";
    EXPECT_NEAR(c.TTime()->Minimum(), hi, 1e-6);

    c.app.ClearBoxes();
    c.app.AnswerNextBox(IDOK);
    f->EndTime_VivIdovEdit->SetText("12:05:00");
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    EXPECT_EQ(c.app.Boxes()[0].Text.substr(0, 45), "Установленный макс.временной предел '09.12.20");

    // Within the range the limit moves both charts.
    c.app.ClearBoxes();
    f->BeginTime_VivIdovEdit->SetText("12:12:00");
    EXPECT_TRUE(c.app.Boxes().empty());
    EXPECT_NEAR(c.RHTime()->Minimum(), Noon + 12 * ClientMinute, 1e-6);
    EXPECT_NEAR(c.TTime()->Minimum(), Noon + 12 * ClientMinute, 1e-6);
}

// Before the charts have worked out their time axes (0 to 0), the edits echoing the
// first readings cross nothing and raise nothing.
TEST(ClientTimeRange, EditsEchoingTheFirstReadingsBeforeTheAxesAreScaledRaiseNothing) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    for (TChartAxis* axis : {c.RHTime(), c.TTime()}) {
        axis->SetMinimum(0);
        axis->SetMaximum(0);
    }
    c.app.ClearBoxes();
    f->HorizAxisAutomatic = 1;
    EXPECT_NO_THROW(f->ShowClientTimeLimit(true, Noon));
    EXPECT_NO_THROW(f->ShowClientTimeLimit(false, Noon + ClientMinute));
    EXPECT_TRUE(c.app.Boxes().empty());
    EXPECT_EQ(f->TimeEditsSuppressed, 0);
    EXPECT_EQ(Trunc(f->BeginDate_VivIdovEdit->GetDateValue()), ClientDay);
}

struct ThinCase {
    Integer visible, widest, width, every;
};

class ClientMarksThinning : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ClientMarksThinning, DrawsEveryNthMark) {
    const ThinCase& t = GetParam();
    EXPECT_EQ(TZUVClient_Form::MarksDrawEvery(t.visible, t.widest, t.width), t.every);
}

// Every = visible / n x 15 / 10 in whole numbers, n = chart width / widest mark (at
// least 1): the quotient is taken first, so up to twice as many marks as fit (21, 39)
// are all drawn.
INSTANTIATE_TEST_SUITE_P(Cases, ClientMarksThinning,
                         ::testing::Values(ThinCase{400, 40, 800, 30}, ThinCase{400, 900, 800, 600},
                                           ThinCase{20, 40, 800, 1}, ThinCase{21, 40, 800, 1},
                                           ThinCase{39, 40, 800, 1}, ThinCase{40, 40, 800, 3},
                                           ThinCase{59, 40, 800, 3}, ThinCase{60, 40, 800, 4},
                                           ThinCase{60, 30, 1200, 1}, ThinCase{17280, 37, 1195, 810},
                                           ThinCase{400, 0, 800, 0}));

TEST(ClientMarksThinning, TheMarksDrawnNeedAtMostTwiceTheChartsWidth) {
    for (Integer widest : {7, 40, 90})
        for (Integer visible = 1; visible <= 600; ++visible) {
            const Integer fit = std::max(1, 800 / widest), every = TZUVClient_Form::MarksDrawEvery(visible, widest, 800);
            const Integer drawn = (visible + every - 1) / every;
            ASSERT_LT(drawn, 2 * fit) << "widest " << widest << ", visible " << visible << ", every " << every;
        }
}

TEST(ClientMarks, TheGroupChoosesWhatTheMarksShowAndDrawingThinsThem) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    // Each choice repaints both charts twice: the styles are checked on the series, the
    // drawing once with the longest marks.
    const TSeriesMarksStyle styles[] = {smsValue, smsValue, smsXValue, smsLabel};
    f->Marks_ZEVRadioGroup->OnChange(f->Marks_ZEVRadioGroup, 2);
    EXPECT_TRUE(c.T(1)->Marks()->Visible());
    EXPECT_EQ(c.T(1)->Marks()->Style(), styles[2]);
    f->Marks_ZEVRadioGroup->OnChange(f->Marks_ZEVRadioGroup, 0);
    EXPECT_FALSE(c.RH(0)->Marks()->Visible());
    c.app.Click(f->Marks_ZEVRadioGroup->Buttons(3));
    EXPECT_EQ(c.RH(1)->Marks()->Style(), smsLabel);
    TBitmap image;
    c.Render(f->TC_Chart, image);
    const Integer widest = c.T(0)->MaxMarkWidth(), visible = c.T(0)->VisibleCount();
    ASSERT_GT(widest, 0);
    EXPECT_EQ(c.T(0)->Marks()->DrawEvery(), TZUVClient_Form::MarksDrawEvery(visible, widest, f->TC_Chart->Width()));
    EXPECT_GT(c.T(0)->Marks()->DrawEvery(), 1)
        << "sixty two-line marks do not fit side by side: widest " << widest << ", visible " << visible;
    EXPECT_EQ(c.T(0)->XLabel(0), "Режим нагрева: Выкл.\rОшибка датчика: Нет");
}

TEST(ClientMarks, TheFirstDrawAfterTheChoiceIsAlreadyThinned) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    for (TLineSeries* s : {c.RH(0), c.RH(1), c.T(0), c.T(1)}) ASSERT_EQ(s->Marks()->Positions().Count(), 0);
    c.app.Click(f->Marks_ZEVRadioGroup->Buttons(3));  // the modes: too wide for every point
    // A mark drawn leaves its position behind: only the thinned ones may have been drawn,
    // and none twice over another.
    for (TLineSeries* s : {c.RH(0), c.T(0)}) {
        const Integer every = s->Marks()->DrawEvery();
        ASSERT_GT(every, 1);
        Integer drawn = 0;
        for (Integer t = 0; t < s->Marks()->Positions().Count(); ++t) {
            if (s->Marks()->Positions().Get(t) == nullptr) continue;
            EXPECT_EQ(t % every, 0) << "mark " << t << " drawn before the thinning";
            ++drawn;
        }
        EXPECT_GT(drawn, 0);
    }
}

namespace {

// A day of marks that do not fit side by side: three devices, 240 minute records. The
// first two devices' humidity runs close together (their marks cover one another), the
// third's lies far below them with marks half as wide.
struct ClientMarksDay : ClientDisplay {
    ClientMarksDay() {
        Apply({{2, ClientBlue}, {3, ClientRed}, {4, 0x00008000}});
        client->SetBounds(0, 0, 1280, 900);
        client->Show();
        Open(Records(80.0f, 79.0f, 5.0f));
        app.App().ProcessMessages();
    }
    // The humidity of each device around its base, in steps of a quarter or an eighth.
    static std::vector<std::pair<TDateTime, std::vector<TClientSample>>> Records(float First, float Second,
                                                                                 float Third) {
        std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
        for (Integer r = 0; r < 240; ++r)
            records.push_back({Noon + r * ClientMinute,
                               {{First + float(r % 4) * 0.25f, 25.0f, 0},
                                {Second + float(r % 8) * 0.125f, 24.0f, 0},
                                {Third + float(r % 2) * 0.5f, 23.0f, 0}}});
        return records;
    }
    void ChooseMarks(Integer Item) { app.Click(client->Marks_ZEVRadioGroup->Buttons(Item)); }
    // Draws the humidity chart; the indexes of each device's marks it drew.
    std::vector<std::vector<Integer>> DrawHumidity(TBitmap& Image) {
        for (Integer e = 0; e < 3; ++e) RH(e)->Marks()->Positions().Clear();
        ClientCharts::Render(client->RH_Chart, Image);
        std::vector<std::vector<Integer>> drawn(3);
        for (Integer e = 0; e < 3; ++e)
            for (Integer t = 0; t < RH(e)->Marks()->Positions().Count(); ++t)
                if (RH(e)->Marks()->Positions().Get(t) != nullptr) drawn[std::size_t(e)].push_back(t);
        return drawn;
    }
    // Every Every-th index of the series' visible points.
    static std::vector<Integer> EveryNth(TChartSeries* Series, Integer Every) {
        std::vector<Integer> marks;
        for (Integer t = Series->FirstValueIndex(); t >= 0 && t <= Series->LastValueIndex(); ++t)
            if (t % Every == 0) marks.push_back(t);
        return marks;
    }
};

}  // namespace

// Each device draws every DrawEvery-th mark of its own points, its own count thinning
// them to what fits, whether or not they cover another device's marks or the plot's
// edge; the devices' marks come in series order, the last on top.
TEST(ClientMarks, EachDeviceDrawsItsOwnEveryNthValueMark) {
    ClientMarksDay d;
    d.ChooseMarks(1);
    TBitmap image;
    const std::vector<std::vector<Integer>> drawn = d.DrawHumidity(image);
    for (Integer e = 0; e < 3; ++e) {
        TLineSeries* s = d.RH(e);
        const Integer every = s->Marks()->DrawEvery();
        ASSERT_GT(every, 1) << "device " << e << ": 240 marks do not fit";
        EXPECT_EQ(drawn[std::size_t(e)], ClientMarksDay::EveryNth(s, every)) << "device " << e;
    }
    EXPECT_LT(d.RH(2)->Marks()->DrawEvery(), d.RH(1)->Marks()->DrawEvery())
        << "a device with narrower marks draws more of them";
    // The last device's marks are drawn whole, and so are the first's where the second's
    // do not cover them.
    for (Integer t : drawn[2]) {
        const TRect box = d.RH(2)->Marks()->Positions().Get(t)->Bounds();
        EXPECT_EQ(ClientCharts::Pixel(image, box.Left + 2, box.Top + 2), TColor(ColorToRGB(clInfoBk))) << "mark " << t;
    }
    Integer firstShowing = 0;
    for (Integer t : drawn[0]) {
        const TRect box = d.RH(0)->Marks()->Positions().Get(t)->Bounds();
        firstShowing += ClientCharts::Pixel(image, box.Left + 2, box.Top + 2) == TColor(ColorToRGB(clInfoBk)) ? 1 : 0;
    }
    EXPECT_GT(firstShowing, 0);
}

// Another day of the same minutes, opened and shown with value marks again, is thinned by
// its own marks: nothing of the widths measured for the day before stays.
TEST(ClientMarks, ADayOpenedAfterAnotherIsThinnedByItsOwnMarks) {
    ClientMarksDay d;
    d.ChooseMarks(1);
    TBitmap image;
    d.DrawHumidity(image);
    const Integer narrow = d.RH(2)->Marks()->DrawEvery();
    // The third device's humidity now with two figures before the comma and two after.
    auto records = ClientMarksDay::Records(80.0f, 79.0f, 55.0f);
    for (auto& record : records) record.second[2].Humidity += 0.25f;
    ASSERT_TRUE(d.client->ClearClientArchive(false));
    EXPECT_EQ(d.client->Marks_ZEVRadioGroup->ItemIndex(), 0) << "a cleared display shows no marks";
    d.Open(records);
    d.ChooseMarks(1);
    const std::vector<std::vector<Integer>> drawn = d.DrawHumidity(image);
    EXPECT_GT(d.RH(2)->Marks()->DrawEvery(), narrow) << "wider marks, fewer of them";
    EXPECT_EQ(drawn[2], ClientMarksDay::EveryNth(d.RH(2), d.RH(2)->Marks()->DrawEvery()));
}

// Printed while the charts are out of sight, the marks are measured on paper, whose
// resolution makes them wider: the charts on the screen measure their own again.
TEST(ClientMarks, MarksMeasuredForPrintingDoNotThinTheMarksOnTheScreen) {
    ClientMarksDay d;
    d.ChooseMarks(1);
    TBitmap image;
    d.DrawHumidity(image);
    std::vector<Integer> onScreen;
    for (Integer e = 0; e < 3; ++e) onScreen.push_back(d.RH(e)->Marks()->DrawEvery());
    d.ChooseMarks(0);
    d.client->ZUVClient_PageControl->SetActivePageIndex(1);
    d.ChooseMarks(1);
    struct TPrintersBack {
        ~TPrintersBack() { ResetPrinters(); }
    } printersBack;
    SetPrinters({RecordingPrinter("Recorder", std::make_shared<TPageRecorder>(), 600)});
    d.app.AnswerNextDialog("1", "print");
    d.client->PrintClientCharts();
    EXPECT_GT(d.RH(1)->Marks()->DrawEvery(), onScreen[1]) << "on paper the marks are wider";
    d.client->ZUVClient_PageControl->SetActivePageIndex(0);
    d.DrawHumidity(image);
    for (Integer e = 0; e < 3; ++e) EXPECT_EQ(d.RH(e)->Marks()->DrawEvery(), onScreen[std::size_t(e)]) << "device " << e;
}

// Once the marks are chosen, a repaint makes the texts of the marks it draws and no
// others: no mark is measured or tried only to be dropped.
TEST(ClientMarks, ARepaintMakesTheTextsOfTheMarksItDrawsOnly) {
    ClientMarksDay d;
    Integer texts = 0;
    for (Integer e = 0; e < 3; ++e) d.RH(e)->OnGetMarkText = [&texts](TChartSeries*, Integer, String&) { ++texts; };
    d.ChooseMarks(1);
    TBitmap image;
    d.DrawHumidity(image);
    texts = 0;
    const std::vector<std::vector<Integer>> drawn = d.DrawHumidity(image);
    EXPECT_EQ(std::size_t(texts), drawn[0].size() + drawn[1].size() + drawn[2].size());
}

class ClientSetpointBands : public ::testing::TestWithParam<bool> {};

TEST_P(ClientSetpointBands, AreDrawnForARegulatingDeviceWhenAsked) {
    const bool regulating = GetParam();
    ClientCharts c(0, regulating ? ClientRHRegulation | ClientTRegulation : 0);
    TZUVClient_Form* f = c.client;
    TBitmap before;
    c.Render(f->RH_Chart, before);
    const TRect plot = f->RH_Chart->ChartRect;
    EXPECT_EQ(c.Count(before, plot, 0xFFFFFF - ClientBlue), 0) << "no band until the box is ticked";

    f->RELREGView_ZEVCheckBox->SetChecked(true);
    TBitmap image;
    c.Render(f->RH_Chart, image);
    const Integer yU = c.RH(0)->CalcYPosValue(55.5), yL = c.RH(0)->CalcYPosValue(45.0);
    // The hatch of the complement lies on both set-point lines; their labels sit on them in
    // the device colour over a shadow of the complement.
    const TRect upperLine{plot.Left, yU - 1, plot.Right, yU + 2}, lowerLine{plot.Left, yL - 1, plot.Right, yL + 2};
    const TRect upperText{plot.Left, yU - 20, plot.Left + 200, yU};
    const TRect lowerText{plot.Left, yL, plot.Left + 200, yL + 20};
    if (!regulating) {
        EXPECT_EQ(c.Count(image, plot, 0xFFFFFF - ClientBlue), 0) << "no regulation in the first record";
        return;
    }
    EXPECT_GT(c.Count(image, upperLine, ClientBlue) + c.Count(image, upperLine, 0xFFFFFF - ClientBlue), 100);
    EXPECT_GT(c.Count(image, lowerLine, ClientBlue) + c.Count(image, lowerLine, 0xFFFFFF - ClientBlue), 100);
    EXPECT_GT(c.Count(image, upperText, ClientBlue), 20);
    EXPECT_GT(c.Count(image, upperText, 0xFFFFFF - ClientBlue), 20);
    EXPECT_GT(c.Count(image, lowerText, ClientBlue), 20);
    EXPECT_GT(c.Count(image, lowerText, 0xFFFFFF - ClientBlue), 20);
    EXPECT_EQ(c.Count(image, plot, 0xFFFFFF - ClientRed), 0) << "the second device regulates nothing";
}

INSTANTIATE_TEST_SUITE_P(FirstRecord, ClientSetpointBands, ::testing::Values(true, false),
                         [](const auto& Info) { return Info.param ? "Regulating" : "NotRegulating"; });

TEST(ClientChartView, ThreeDimensionsAndSnapshotsOfBothCharts) {
    ClientCharts c(0, ClientRHRegulation | ClientTRegulation);
    TZUVClient_Form* f = c.client;
    f->RELREGView_ZEVCheckBox->SetChecked(true);
    c.app.App().ProcessMessages();
    EXPECT_TRUE(c.app.SaveToPNG(f, SnapshotPath("client-charts-2d.png")));

    c.app.Click(f->Visible3D_CheckBox);
    for (TChart* chart : {f->RH_Chart, f->TC_Chart}) {
        EXPECT_TRUE(chart->View3D());
        EXPECT_FALSE(chart->View3DOptions()->Orthogonal());
        EXPECT_EQ(chart->View3DOptions()->Rotation(), 345);
        EXPECT_EQ(chart->View3DOptions()->Elevation(), 345);
    }
    EXPECT_TRUE(c.RH(0)->LinePen()->SmallDots());
    c.app.App().ProcessMessages();
    EXPECT_TRUE(c.app.SaveToPNG(f, SnapshotPath("client-charts-3d.png")));

    c.app.Click(f->Visible3D_CheckBox);
    EXPECT_FALSE(f->TC_Chart->View3D());
    EXPECT_FALSE(c.T(1)->LinePen()->SmallDots());
}

// Maximizing and restoring the window: each chart shows at once what it draws at its new
// size, over the whole of it, with or without a day loaded.
class ClientChartResize : public ::testing::TestWithParam<bool> {};

TEST_P(ClientChartResize, BothChartsShowAtTheirNewSizeAtOnce) {
    const bool loaded = GetParam();
    ClientDisplay c;
    TZUVClient_Form* f = c.client;
    c.Apply({{2, ClientBlue}, {3, ClientRed}});
    if (loaded) {
        std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
        for (Integer r = 0; r < 60; ++r)
            records.push_back({Noon + r * ClientMinute, {{50.0f + r % 7, 25.0f, 0}, {65.0f, 22.0f - r % 5, 0}}});
        c.Open(records);
    }
    f->SetBounds(0, 0, 900, 640);
    f->Show();
    c.app.RunUntilIdle();
    // A window's pixel as a colour of the chart's own drawing.
    auto colour = [](std::uint32_t p) { return TColor(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF)); };
    for (TWindowState state : {wsMaximized, wsNormal}) {
        SCOPED_TRACE(state == wsMaximized ? "maximized" : "restored");
        std::vector<TSize> before;
        for (TChart* chart : {f->RH_Chart, f->TC_Chart}) before.push_back({chart->Width(), chart->Height()});
        f->SetWindowState(state);
        c.app.RunUntilIdle();
        for (TChart* chart : {f->RH_Chart, f->TC_Chart}) {
            const TSize size{chart->Width(), chart->Height()};
            const TSize old = before[chart == f->RH_Chart ? 0 : 1];
            ASSERT_NE(size, old) << "the chart did not follow the window";
            EXPECT_EQ(chart->Width(), chart->Parent()->ClientWidth() - 64) << "beside its scale panel";
            // Read the window first: drawing into a bitmap refreshes the chart's buffer.
            std::vector<TColor> window;
            std::vector<TPoint> at;
            for (Integer y = 0; y < size.cy; y += 3)
                for (Integer x = 0; x < size.cx; x += 3) at.push_back({x, y});
            for (Integer y = 0; y < size.cy; ++y) at.push_back({size.cx - 1, y});
            for (Integer x = 0; x < size.cx; ++x) at.push_back({x, size.cy - 1});
            const std::vector<std::uint32_t> pixels = c.app.Pixels(chart->Handle(), TRect{0, 0, size.cx, size.cy});
            for (const TPoint& p : at) window.push_back(colour(pixels[static_cast<size_t>(p.Y * size.cx + p.X)]));
            TBitmap drawn;
            ClientCharts::Render(chart, drawn);
            Integer differ = 0;
            for (size_t i = 0; i < at.size(); ++i)
                differ += window[i] != ClientCharts::Pixel(drawn, at[i].X, at[i].Y) ? 1 : 0;
            EXPECT_EQ(differ, 0) << "of " << at.size() << " pixels, chart " << chart->Name();
            if (!loaded) continue;
            // The legend at the right edge and the time axis along the bottom are there.
            const Integer legendInk = ClientCharts::Count(drawn, {size.cx - 160, 0, size.cx, size.cy}, 0);
            const Integer axisInk = ClientCharts::Count(drawn, {0, size.cy - 40, size.cx, size.cy}, 0);
            EXPECT_GT(legendInk, 20);
            EXPECT_GT(axisInk, 50);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ClientChartResize, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "DayLoaded" : "NoData"; });

TEST(ClientTimeRange, APolledRecordShowsTheAutomaticRangeWithoutComplaint) {
    ClientDisplay d;
    d.Apply({{2, ClientBlue}});
    // One point: an automatic axis whose ends meet inside a second the edits cannot show.
    const TDateTime at = Noon + 0.25 / 86400;
    d.Open({{at, {{50, 20, 0}}}});
    TZUVClient_Form* f = d.client;
    d.app.ClearBoxes();
    f->ShowPolledTimeRange();
    EXPECT_TRUE(d.app.Boxes().empty());
    EXPECT_TRUE(f->TC_Chart->BottomAxis()->Automatic());
    EXPECT_NEAR(f->EndDate_VivIdovEdit->GetDateValue(), at, 1.0 / 86400);
}

TEST(ClientLastPage, ThePolledRecordBringsTheLastPageAndRowIntoView) {
    ClientDisplay d;
    d.Apply({{2, ClientBlue}}, 0, [](TZUVClientSettings& B) { B.PollPeriod = 3600; });  // 24 points a page
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    for (Integer r = 0; r < 60; ++r) records.push_back({ClientDay + r / 24.0, {{50, 20, 0}}});
    d.client->SetBounds(0, 0, 1280, 900);
    d.client->Show();
    d.Open(records);
    d.client->RH_Chart->SetPage(1);
    d.client->LastPageSet_ZEVCheckBox->SetChecked(false);
    d.client->FollowLastRecord();
    EXPECT_EQ(d.client->RH_Chart->Pages()->Current(), 1) << "not asked to follow";

    d.client->LastPageSet_ZEVCheckBox->SetChecked(true);
    EXPECT_EQ(d.client->RH_Chart->NumPages(), 3);
    EXPECT_EQ(d.client->RH_Chart->Pages()->Current(), 3);
    EXPECT_EQ(d.client->TC_Chart->Pages()->Current(), 3);
    EXPECT_GE(d.grid->TopRow() + d.grid->VisibleRowCount(), 61);
}

// The range edits show the range the charts show: that of an archive just opened (not
// today, not the range the user panned the previous archive to), and that of a pan.
TEST(ClientTimeRange, TheEditsShowTheOpenedArchivesRangeAndThePannedRange) {
    ClientCharts c;
    TZUVClient_Form* f = c.client;
    auto shown = [f](bool Begin) {
        TVivIdovEdit* date = Begin ? f->BeginDate_VivIdovEdit : f->EndDate_VivIdovEdit;
        TVivIdovEdit* time = Begin ? f->BeginTime_VivIdovEdit : f->EndTime_VivIdovEdit;
        return Trunc(date->GetDateValue()) + (time->GetTimeValue() - Trunc(time->GetTimeValue()));
    };
    // The user drags the temperature chart's plot to the left with the right button.
    auto pan = [&] {
        TBitmap image;
        c.Render(f->TC_Chart, image);
        const TRect plot = f->TC_Chart->ChartRect;
        const TPoint from{(plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2};
        c.app.MouseDown(f->TC_Chart->Handle(), from, TDriverButton::Right);
        c.app.MouseMove(f->TC_Chart->Handle(), {from.X - 40, from.Y});
        c.app.MouseUp(f->TC_Chart->Handle(), {from.X - 40, from.Y}, TDriverButton::Right);
        EXPECT_EQ(f->HorizAxisAutomatic, 0) << "the pan moved the time axis";
    };
    EXPECT_NEAR(shown(true), Noon, 1.0 / 86400);
    EXPECT_NEAR(shown(false), Noon + 59 * ClientMinute, 1.0 / 86400);
    pan();
    EXPECT_GT(shown(true), Noon) << "panned towards later times";
    EXPECT_GT(shown(false), Noon + 59 * ClientMinute);

    // The next archive, two days later, opened as the open command does it.
    const TDateTime later = Noon + 2;
    std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
    for (Integer r = 0; r < 60; ++r) records.push_back({later + r * ClientMinute, {{50, 25, 0}, {60, 22, 0}}});
    ASSERT_TRUE(f->ClearClientArchive(false));
    c.Open(records);
    EXPECT_NEAR(shown(true), later, 1.0 / 86400);
    EXPECT_NEAR(shown(false), later + 59 * ClientMinute, 1.0 / 86400);
    pan();
    EXPECT_GT(shown(true), later);
    EXPECT_LT(shown(true), later + 59 * ClientMinute);
    EXPECT_GT(shown(false), later + 59 * ClientMinute);
    EXPECT_LT(shown(false), later + 1);
}
