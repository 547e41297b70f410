// The polling client's way of setting up and drawing a chart of line series, end to end:
// a titled chart with two titled series of date-time points, a fixed value axis, value
// marks thinned after each drawing, paging, a set-point band drawn before the series,
// the legend, zoom and its undo, and the chart saved as a bitmap file.
#include <gtest/gtest.h>

#include <filesystem>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/gfx/CodecPng.h"
#include "platform/ui/Forms.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr TColor ClientRed = TColor(0x0000C8);
constexpr TColor ClientBlue = TColor(0xC80000);
constexpr TColor ClientBand = TColor(0xFF00FF);
constexpr double ClientStart = 46000.0;        // a date
constexpr double ClientStep = 1.0 / 1440;     // a minute
constexpr Integer ClientPoints = 40, ClientPerPage = 30;

// An 800 x 300 chart on a shown form, set up as the client sets up its humidity chart.
struct ClientChart {
    HeadlessApp app;
    TForm* form = nullptr;
    TChart* chart = nullptr;
    TLineSeries* rh = nullptr;
    TLineSeries* t = nullptr;
    Integer seenWidest = -1, seenVisible = -1, seenEvery = -1;
    TRect bandLabel{};

    explicit ClientChart(bool In3D) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 840, 340);
        chart = new TChart(form);
        chart->SetParent(form);
        chart->SetBounds(0, 0, 800, 300);
        chart->SetColor(clWhite);
        chart->SetView3D(In3D);
        chart->View3DOptions()->SetOrthogonal(true);
        chart->Title()->SetCaption("Относительная влажность, %");
        rh = AddClientSeries("Прибор 2", ClientRed, 0);
        t = AddClientSeries("Прибор 3", ClientBlue, 1);
        chart->LeftAxis()->SetAutomatic(false);
        chart->LeftAxis()->SetMinMax(0, 100);
        chart->BottomAxis()->SetLabelStyle(talValue);
        chart->SetPointsPerPage(ClientPerPage);
        chart->SetScaleLastPage(true);
        chart->OnBeforeDrawSeries = [this](TObject*) { DrawBand(); };
        chart->OnAfterDraw = [this](TObject*) { ThinMarks(); };
        form->Show();
    }

    TLineSeries* AddClientSeries(const String& Title, TColor Colour, Integer Phase) {
        auto* s = new TLineSeries(form);
        chart->AddSeries(s);
        s->SetTitle(Title);
        s->SetSeriesColor(Colour);
        s->XValues()->SetDateTime(true);
        s->Marks()->SetStyle(smsValue);
        s->Marks()->SetVisible(true);
        s->LinePen()->SetWidth(3);
        s->LinePen()->SetSmallDots(chart->View3D());
        for (Integer i = 0; i < ClientPoints; ++i)
            s->AddXY(ClientStart + i * ClientStep, 30 + 40 * ((i + Phase) % 2), "", Colour);
        return s;
    }

    // The set-point band at 50, across the series' depth, and its label above it.
    void DrawBand() {
        TCanvas3D* canvas = chart->Canvas();
        canvas->Pen()->SetColor(ClientBand);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(ClientBand);
        const Integer x0 = rh->CalcXPosValue(chart->BottomAxis()->Minimum());
        const Integer x1 = rh->CalcXPosValue(chart->BottomAxis()->Maximum());
        const Integer y = rh->CalcPosValue(50);
        canvas->RectangleY(x0, y, x1, rh->StartZ(), rh->EndZ());
        const String text = "Верхняя уставка: 50.0";
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clBlack);
        const Integer h = canvas->TextHeight(text);
        canvas->TextOut3D(x0, y - h, rh->EndZ(), text);
        const TPoint at = canvas->Calculate3DPosition(x0, y - h, rh->EndZ());
        bandLabel = {at.X, at.Y, at.X + canvas->TextWidth(text), at.Y + h};
    }

    // Marks on every n-th point so that they fit the chart's width.
    void ThinMarks() {
        for (TLineSeries* s : {rh, t}) {
            const Integer w = s->MaxMarkWidth();
            if (w == 0) continue;
            const Integer n = chart->Width() / w;
            const Integer every = n < s->VisibleCount() ? (s->VisibleCount() / n) * 15 / 10 : 1;
            s->Marks()->SetDrawEvery(every);
            if (s == rh) {
                seenWidest = w;
                seenVisible = s->VisibleCount();
                seenEvery = every;
            }
        }
    }

    void Render(TBitmap& Image) { RenderChart(*chart, Image); }
    HWND H() { return chart->Handle(); }
};

bool SameClientPixels(TBitmap& A, TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (Integer y = 0; y < A.Height(); ++y)
        for (Integer x = 0; x < A.Width(); ++x)
            if (A.Surface().At(x, y) != B.Surface().At(x, y)) return false;
    return true;
}

} // namespace

class ClientLineChart : public ::testing::TestWithParam<bool> {};

TEST_P(ClientLineChart, DrawsAsTheClientSetsItUp) {
    const bool in3D = GetParam();
    ClientChart f(in3D);
    TBitmap first, zoomed, undone;
    f.Render(first);

    EXPECT_EQ(f.chart->Legend()->Items()->Get(0)->Text(), "Прибор 2");
    EXPECT_EQ(f.chart->Legend()->Items()->Get(1)->Text(), "Прибор 3");
    EXPECT_EQ(f.seenVisible, ClientPerPage) << "one page";
    EXPECT_GT(f.seenWidest, 0);
    EXPECT_EQ(f.seenEvery, 1) << "thirty-one narrow marks fit 800 pixels";
    EXPECT_EQ(f.rh->Marks()->DrawEvery(), f.seenEvery);

    // The band lies under the lines: where a line crosses 50 it shows, elsewhere the band.
    const Integer y50 = f.rh->CalcPosValue(50);
    const Integer z = in3D ? (f.rh->StartZ() + f.rh->EndZ()) / 2 : 0;
    auto onScreen = [&](double Index, Integer Y) {
        const Integer x = f.rh->CalcXPosValue(ClientStart + Index * ClientStep);
        return in3D ? f.chart->Canvas()->Calculate3DPosition(x, Y, z) : TPoint{x, Y};
    };
    const TPoint crossing = onScreen(4.5, y50);
    const TColor atCrossing = PixelColor(first, crossing.X, crossing.Y);
    const TColor darkRed = TColor(0x000088), darkBlue = TColor(0x880000);
    EXPECT_TRUE(atCrossing == ClientRed || atCrossing == ClientBlue || atCrossing == darkRed ||
                atCrossing == darkBlue)
        << std::hex << atCrossing;
    const TRect bandArea = in3D ? TRect{f.chart->ChartRect.Left, y50 - 60, f.chart->ChartRect.Right, y50 + 10}
                                : TRect{f.chart->ChartRect.Left, y50, f.chart->ChartRect.Right, y50 + 1};
    const TRect band = PixelBox(first, bandArea, [](TColor C) { return C == ClientBand; });
    EXPECT_GT(band.Right - band.Left, 300) << "the band runs across the chart";
    const TRect ink = PixelBox(first, f.bandLabel, IsInk);
    EXPECT_GT(ink.Right - ink.Left, 20) << "the band's label";

    // A zoom drag changes the picture; its undo brings back the same pixels.
    const TRect r = f.chart->ChartRect;
    f.app.MouseDown(f.H(), {r.Left + 50, r.Top + 20});
    f.app.MouseMove(f.H(), {r.Left + 150, r.Top + 80});
    f.app.MouseMove(f.H(), {r.Left + 250, r.Bottom - 20});
    f.app.MouseUp(f.H(), {r.Left + 250, r.Bottom - 20});
    EXPECT_TRUE(f.chart->Zoomed);
    f.Render(zoomed);
    EXPECT_FALSE(SameClientPixels(first, zoomed));
    f.chart->UndoZoom();
    f.Render(undone);
    EXPECT_TRUE(SameClientPixels(first, undone));

    const std::string name = in3D ? "client-line-chart-3d" : "client-line-chart-2d";
    SaveSurfaceToPNG(undone.Surface(), SnapshotPath(name + ".png"));
    const std::string bmp = SnapshotPath(name + ".bmp");
    f.chart->SaveToBitmapFile(bmp);
    ASSERT_TRUE(std::filesystem::exists(bmp));
    EXPECT_GT(std::filesystem::file_size(bmp), std::uintmax_t(800 * 300 * 3));
}

INSTANTIATE_TEST_SUITE_P(Modes, ClientLineChart, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Orthogonal3D" : "TwoD"; });

// Turned as the client turns its charts in 3-D (rotation and elevation 345), the side
// and top axes no series uses draw nothing: not with the walls drawn in front either.
TEST(ClientLineChart3D, AxesWithoutSeriesDrawNothingTurned) {
    ClientChart f(true);
    TView3DOptions* view = f.chart->View3DOptions();
    view->SetOrthogonal(false);
    view->SetRotation(345);
    view->SetElevation(345);
    TBitmap withAxes, without;
    f.Render(withAxes);
    f.chart->RightAxis()->SetVisible(false);
    f.chart->TopAxis()->SetVisible(false);
    f.Render(without);
    EXPECT_TRUE(SameClientPixels(withAxes, without));
    SaveSurfaceToPNG(withAxes.Surface(), SnapshotPath("client-line-chart-turned.png"));

    // A series on the right axis brings that axis back.
    f.chart->RightAxis()->SetVisible(true);
    f.t->SetVertAxis(aRightAxis);
    TBitmap onRight;
    f.Render(onRight);
    f.chart->RightAxis()->SetVisible(false);
    f.Render(without);
    EXPECT_FALSE(SameClientPixels(onRight, without));
}
