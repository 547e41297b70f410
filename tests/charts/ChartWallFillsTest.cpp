// How the walls are filled: translucency over what lies behind, gradients, pictures,
// the back wall's shadow, the right wall's frame, and what of it forms store.
#include <gtest/gtest.h>

#include <functional>

#include "charts/Chart.h"
#include "charts/canvas/DiaFilters.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/LegendChartFixtures.h"
#include "tests/support/Snapshots.h"

namespace {
// A 400 x 250 chart on a white panel, without legend or axes; 3-D views at 50 percent.
struct WallFillChart : TLegendTestChart {
    // Legend and axes are switched off so that their ink cannot land on the pixels the tests
    // sample.
    WallFillChart(bool ThreeD = false) {
        Legend()->SetVisible(false);
        SetAxisVisible(false);
        SetView3D(ThreeD);
        Set3DPercent(50);
    }
    // Must run after the properties are set and before At or At3D is used: both read Picture,
    // which keeps the last drawing until the next call. Drawing also settles ChartRect, which MidX
    // and MidY depend on.
    TBitmap& Render() {
        RenderChart(*this, Picture);
        return Picture;
    }
    TColor At(Integer X, Integer Y) { return PixelColor(Picture, X, Y); }
    // The pixel where the point (X, Y, Z) of the last drawing's view lands.
    TColor At3D(Integer X, Integer Y, Integer Z) {
        // Uses the canvas's projection as the last drawing left it, so a probe after a change of
        // view needs a new Render first.
        const TPoint p = Canvas()->Calculate3DPosition(X, Y, Z);
        return At(p.X, p.Y);
    }
    // Halfway down the plotting area in chart coordinates; in 3-D it still has to pass through
    // At3D to become a pixel.
    Integer MidY() const { return (ChartRect.Top + ChartRect.Bottom) / 2; }
    Integer MidX() const { return (ChartRect.Left + ChartRect.Right) / 2; }
    TBitmap Picture;
};

// Each channel within Tolerance of Expected's.
::testing::AssertionResult NearColour(TColor Actual, TColor Expected, int Tolerance = 3) {
    // The shifts pick red, green and blue in turn. With the default tolerance 0x7F7FFF passes for
    // 0x8080FF, being one off in two channels, while 0x7070FF fails by 16.
    for (int shift : {0, 8, 16}) {
        const int a = (Actual >> shift) & 0xFF, e = (Expected >> shift) & 0xFF;
        if (std::abs(a - e) > Tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
    }
    return ::testing::AssertionSuccess();
}

// A bitmap of one colour for wall pictures.
void FillWallPicture(TCustomChartWall* Wall, TColor Colour) {
    // One uniform colour gives the same pixels whether the picture is stretched or repeated, so
    // probes need not know how it is laid out. The size is set first to give FillRect an area to
    // paint.
    TBitmap* bitmap = Wall->Picture()->Bitmap();
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->Brush()->SetColor(Colour);
    bitmap->Canvas()->FillRect(TRect{0, 0, 4, 4});
}
}  // namespace

TEST(ChartWallFills, BackWallTranslucencyMixesWithThePanel) {
    struct Case {
        const char* Name;
        bool ThreeD;
        TDiaTransparency Transparency;
        // Red over a white panel keeps its red channel at 255, while green and blue rise with the
        // transparency: 50 percent gives about 0x80, 75 percent gives 0xBF.
        TColor Expected;
    } cases[] = {{"2-D opaque", false, 0, TColor(0x0000FF)},
                 {"2-D half", false, 50, TColor(0x8080FF)},
                 {"2-D three quarters", false, 75, TColor(0xBFBFFF)},
                 {"3-D half", true, 50, TColor(0x8080FF)}};
    for (const Case& c : cases) {
        WallFillChart chart(c.ThreeD);
        chart.BackWall()->SetTransparent(false);
        chart.BackWall()->SetColor(clRed);
        chart.BackWall()->SetTransparency(c.Transparency);
        chart.Render();
        // The back wall stands at the far end of the depth, which is Width3D in 3-D and 0 in a
        // flat chart.
        const Integer z = c.ThreeD ? chart.Width3D : 0;
        EXPECT_TRUE(NearColour(chart.At3D(chart.MidX(), chart.MidY(), z), c.Expected)) << c.Name;
        // The frame is drawn inside the blending too: black over the white panel.
        const int grey = c.Transparency * 255 / 100;
        // Multiplying by 0x010101 copies the grey into all three channels. At 75 percent, 75 * 255
        // / 100 is 191, giving 0xBFBFBF; at 0 the frame stays black.
        EXPECT_TRUE(NearColour(chart.At3D(chart.MidX(), chart.ChartRect.Top, z), TColor(grey * 0x010101)))
            << c.Name << ": the frame";
    }
}

TEST(ChartWallFills, BackWallGradientFillsButNotASeeThroughWall) {
    for (bool threeD : {false, true}) {
        WallFillChart chart(threeD);
        chart.BackWall()->SetTransparent(false);
        TDiaGradient* g = chart.BackWall()->Gradient();
        g->SetDirection(gdTopBottom);
        g->SetStartColor(clBlue);
        g->SetEndColor(clYellow);
        g->SetVisible(true);
        chart.Render();
        const Integer z = threeD ? chart.Width3D : 0;
        const TRect r = chart.ChartRect;
        // Three pixels in from each edge keeps the probes off the frame line.
        const TColor top = chart.At3D(chart.MidX(), r.Top + 3, z), bottom = chart.At3D(chart.MidX(), r.Bottom - 3, z);
        EXPECT_NE(top, bottom) << threeD;
        // Either end colour is accepted at the top, since the inequality above already proves that
        // the two ends differ. The tolerance is 24 because the gradient has moved a little after
        // three pixels: on a wall 200 pixels high, by about 4 of 255.
        EXPECT_TRUE(NearColour(top, clBlue, 24) || NearColour(top, clYellow, 24)) << threeD;
        EXPECT_TRUE(NearColour(bottom, clBlue, 24) || NearColour(bottom, clYellow, 24)) << threeD;
        EXPECT_EQ(chart.At3D(r.Left, chart.MidY(), z), clBlack) << threeD << ": the frame over the gradient";

        // The gradient is still visible at this point, so a white pixel shows that Transparent
        // takes precedence over it.
        chart.BackWall()->SetTransparent(true);
        chart.Render();
        EXPECT_EQ(chart.At3D(chart.MidX(), r.Top + 3, z), clWhite) << threeD << ": a see-through wall has no fill";
    }
}

TEST(ChartWallFills, BackWallShadowFallsBesideIt) {
    WallFillChart chart;
    chart.BackWall()->SetTransparent(false);
    chart.BackWall()->SetColor(clWhite);
    chart.Render();
    const TRect r = chart.ChartRect;
    // Baseline for the probes below: the same spot is plain panel until the shadow is switched on.
    EXPECT_EQ(chart.At(r.Right + 3, chart.MidY()), clWhite) << "hidden by default";

    chart.BackWall()->Shadow()->SetVisible(true);
    // Six pixels of shadow put the probes, three pixels outside the wall, in the middle of its
    // band.
    chart.BackWall()->Shadow()->SetSize(6);
    chart.Render();
    const TColor beside = chart.At(r.Right + 3, chart.MidY()), below = chart.At(chart.MidX(), r.Bottom + 3);
    EXPECT_NE(beside, clWhite);
    // White has 0xFF in its red byte, so a value under 0xF0 asks for a visible darkening and not
    // just a rounding difference.
    EXPECT_LT(beside & 0xFF, 0xF0) << "grey at the right";
    EXPECT_LT(below & 0xFF, 0xF0) << "grey below";
    EXPECT_EQ(chart.At(r.Left - 3, chart.MidY()), clWhite) << "nothing at the left";
}

TEST(ChartWallFills, PicturesCoverTheirWalls) {
    {
        WallFillChart chart;
        // Transparent keeps its default of true here, so the lime pixel shows that a picture is
        // drawn even on a wall without fill.
        FillWallPicture(chart.BackWall(), clLime);
        chart.Render();
        EXPECT_EQ(chart.At(chart.MidX(), chart.MidY()), clLime) << "2-D back wall, even see-through";
    }
    WallFillChart chart(true);
    // Each wall gets its own colour, so a picture landing on the wrong wall would fail the checks.
    FillWallPicture(chart.BackWall(), clLime);
    FillWallPicture(chart.LeftWall(), clFuchsia);
    FillWallPicture(chart.BottomWall(), clAqua);
    chart.Render();
    const TRect r = chart.ChartRect;
    // The left and bottom walls run along the depth from 0 to Width3D; probing halfway avoids the
    // edges they share with the back wall and the front.
    const Integer half = chart.Width3D / 2;
    EXPECT_EQ(chart.At3D(chart.MidX(), chart.MidY(), chart.Width3D), clLime) << "back wall";
    EXPECT_EQ(chart.At3D(r.Left, chart.MidY(), half), clFuchsia) << "left wall";
    EXPECT_EQ(chart.At3D(chart.MidX(), r.Bottom, half), clAqua) << "bottom wall";
}

TEST(ChartWallFills, ChartBackImageInsideFillsTheBackWall) {
    WallFillChart chart;
    chart.SetBackImageInside(true);
    TBitmap* bitmap = chart.BackImage()->Bitmap();
    bitmap->SetSize(2, 2);
    // Teal differs from the white panel and the black frame, so the three probes below tell the
    // image, the frame and the outside apart.
    bitmap->Canvas()->Brush()->SetColor(clTeal);
    bitmap->Canvas()->FillRect(TRect{0, 0, 2, 2});
    chart.Render();
    const TRect r = chart.ChartRect;
    EXPECT_EQ(chart.At(chart.MidX(), chart.MidY()), clTeal);
    EXPECT_EQ(chart.At(r.Left, chart.MidY()), clBlack) << "inside the frame";
    EXPECT_EQ(chart.At(r.Left - 2, chart.MidY()), clWhite) << "not outside the wall";
}

TEST(ChartWallFills, SideAndBottomWallsBlendAndShadeInThreeD) {
    // Setup runs before the drawing and Probe after it, as Probe needs the finished picture and
    // ChartRect. Tolerance is 0 where the colour is painted directly and 3 where blending may
    // round.
    struct Case {
        const char* Name;
        std::function<void(WallFillChart&)> Setup;
        std::function<TColor(WallFillChart&)> Probe;
        TColor Expected;
        int Tolerance;
    } cases[] = {
        {"left wall opaque", [](WallFillChart&) {},
         [](WallFillChart& c) { return c.At3D(c.ChartRect.Left, c.MidY(), c.Width3D / 2); }, TColor(0x80FFFF), 0},
        {"left wall half translucent",
         [](WallFillChart& c) { c.LeftWall()->SetTransparency(50); },
         [](WallFillChart& c) { return c.At3D(c.ChartRect.Left, c.MidY(), c.Width3D / 2); }, TColor(0xBFFFFF), 3},
        {"bottom wall half translucent",
         [](WallFillChart& c) {
             c.BottomWall()->SetColor(clBlue);
             // Half blue over the white panel: blue stays 255 while red and green go halfway to
             // white, giving 0xFF8080. The left wall's 0x80 becomes 0xBF in the same way.
             c.BottomWall()->SetTransparency(50);
         },
         [](WallFillChart& c) { return c.At3D(c.MidX(), c.ChartRect.Bottom, c.Width3D / 2); }, TColor(0xFF8080), 3},
        {"left wall gradient, one colour",
         [](WallFillChart& c) {
             TDiaGradient* g = c.LeftWall()->Gradient();
             // Equal start and end colours make the gradient uniform, so the probe can demand an
             // exact colour whatever the direction.
             g->SetStartColor(clRed);
             g->SetEndColor(clRed);
             g->SetVisible(true);
         },
         [](WallFillChart& c) { return c.At3D(c.ChartRect.Left, c.MidY(), c.Width3D / 2); }, clRed, 0},
        {"bottom wall gradient, one colour",
         [](WallFillChart& c) {
             TDiaGradient* g = c.BottomWall()->Gradient();
             g->SetStartColor(clGreen);
             g->SetEndColor(clGreen);
             g->SetVisible(true);
         },
         [](WallFillChart& c) { return c.At3D(c.MidX(), c.ChartRect.Bottom, c.Width3D / 2); }, clGreen, 0},
        {"see-through left wall ignores its gradient",
         [](WallFillChart& c) {
             // The gradient is made visible as well, so the white result shows that it is
             // suppressed and not merely off.
             c.LeftWall()->SetTransparent(true);
             c.LeftWall()->Gradient()->SetVisible(true);
         },
         [](WallFillChart& c) { return c.At3D(c.ChartRect.Left, c.MidY(), c.Width3D / 2); }, clWhite, 0},
    };
    for (const Case& c : cases) {
        // A new chart for each case keeps one setup from leaking into the next.
        WallFillChart chart(true);
        c.Setup(chart);
        chart.Render();
        EXPECT_TRUE(NearColour(c.Probe(chart), c.Expected, c.Tolerance)) << c.Name;
    }
}

TEST(ChartWallFills, FiltersOfAPictureWithoutGraphicActOnWhatLiesBehind) {
    WallFillChart chart;
    chart.BackWall()->SetTransparent(false);
    // At 100 percent the wall adds nothing, which leaves the panel's white as the input for the
    // filter.
    chart.BackWall()->SetTransparency(100);
    chart.Render();
    EXPECT_TRUE(NearColour(chart.At(chart.MidX(), chart.MidY()), clWhite)) << "an invisible wall";
    // No bitmap is given to this picture. The filter therefore works on the pixels already drawn
    // in the wall's area, and white 255 inverts to 0 in each channel.
    chart.BackWall()->Picture()->Filters()->Add(ClassOf<TInvertFilter>());
    chart.Render();
    EXPECT_TRUE(NearColour(chart.At(chart.MidX(), chart.MidY()), clBlack)) << "the white panel inverted";
}

TEST(ChartWallFills, RightWallFrame) {
    for (bool framed : {true, false}) {
        WallFillChart chart(true);
        // The right wall is hidden by default, so without this there would be nothing to probe.
        chart.RightWall()->SetVisible(true);
        chart.RightWall()->Pen()->SetVisible(framed);
        chart.Render();
        const Integer x = chart.ChartRect.Right;
        // The pen setting must not affect the fill, so this expectation is the same in both
        // rounds.
        EXPECT_EQ(chart.At3D(x, chart.MidY(), chart.Width3D / 2), TColor(0xC0C0C0)) << framed << ": silver inside";
        // Comparing the test for black with framed covers both directions: black when the pen is
        // on, something else when it is off.
        EXPECT_EQ(chart.At3D(x, chart.MidY(), 0) == clBlack, framed) << "the near edge";
        EXPECT_EQ(chart.At3D(x, chart.ChartRect.Top, chart.Width3D / 2) == clBlack, framed) << "the top edge";
    }
}

TEST(ChartWallFills, GradientShadowAndPictureAreStoredInForms) {
    TChart chart;
    TDiaGradient* g = chart.BackWall()->Gradient();
    g->SetVisible(true);
    g->SetStartColor(clNavy);
    chart.BackWall()->Shadow()->SetVisible(true);
    chart.BackWall()->Shadow()->SetSize(7);
    chart.BackWall()->SetTransparency(30);
    // Only a filter is added, with no bitmap, to show that a picture without a graphic still gets
    // stored.
    chart.LeftWall()->Picture()->Filters()->Add(ClassOf<TInvertFilter>());
    auto m = std::make_unique<TMemoryStream>();
    {
        TWriter w(m.get());
        w.WriteProperties(&chart);
        // The reading loop below stops at this end marker; without it EndOfList would have nothing
        // to find.
        w.WriteListEnd();
    }
    // Writing leaves the position at the end, so the stream is rewound before reading. The
    // writer's scope has closed by then, so it can have no data left to hand over.
    m->SetPosition(0);
    TChart other;
    TReader r(m.get());
    while (!r.EndOfList()) r.ReadProperty(&other);
    EXPECT_TRUE(other.BackWall()->HasGradient());
    EXPECT_EQ(other.BackWall()->Gradient()->StartColor(), clNavy);
    EXPECT_TRUE(other.BackWall()->Shadow()->Visible());
    EXPECT_EQ(other.BackWall()->Shadow()->Size(), 7);
    EXPECT_EQ(other.BackWall()->Transparency(), 30);
    EXPECT_EQ(other.LeftWall()->Picture()->Filters()->Count(), 1);
    // The qualified name calls the shape's own version of the check, whatever a wall class may
    // declare under the same name.
    EXPECT_FALSE(other.BottomWall()->TDiaCustomShape::HasGradient()) << "an untouched wall stores none";
}

// Walls with gradients, translucency, pictures and a shadow, for a person to look at.
namespace {
// Whether every channel of C lies between those of A and B.
bool BetweenColours(TColor C, TColor A, TColor B) {
    // Sorting the two bounds per channel lets A and B come in either order, and 2 of slack absorbs
    // rounding. Between 0xFFE0C0 and white, for example, red may run from 0xBE upwards.
    for (int shift : {0, 8, 16}) {
        const int c = (C >> shift) & 0xFF, a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
        if (c < std::min(a, b) - 2 || c > std::max(a, b) + 2) return false;
    }
    return true;
}

// How many of nine points along a wall (chart-space points Where(i) for i = 1..9, shown
// where the view puts them) pass Test.
int WallPointsPassing(WallFillChart& Chart, const std::function<TPoint3D(int)>& Where,
                      const std::function<bool(TColor)>& Test) {
    int passing = 0;
    // The points run from 1 to 9, leaving out 0 and 10, where frames and neighbouring walls meet.
    for (int i = 1; i < 10; ++i) {
        const TPoint3D q = Where(i);
        passing += Test(Chart.At3D(q.X, q.Y, q.Z));
    }
    return passing;
}

// What the snapshot's chart K shows: the back wall's gradient between its start colour and
// white from top to bottom, the translucent left and bottom walls over the white panel, the right
// wall where it is on, the blue title inside its bounds and the series in the legend.
void ExpectWallFills(WallFillChart& Chart, int K) {
    // The plotting area between the axes' ends (ChartRect is the room before titles and
    // legend took theirs).
    const TRect r{Chart.BottomAxis()->StartPos, Chart.LeftAxis()->StartPos, Chart.BottomAxis()->EndPos,
                  Chart.LeftAxis()->EndPos};
    // K is the snapshot's loop number: 0 is the flat chart, whose back wall has no depth, and 1
    // and 2 are the 3-D ones.
    const Integer back = K > 0 ? Chart.Width3D : 0, half = Chart.Width3D / 2;
    const std::string view = "view " + std::to_string(K);
    // Multiplies before dividing, since I / 10 would be 0 in integers: with I = 3 and a length of
    // 300 the step is 90.
    const auto along = [&](int I, int Of) { return Of * I / 10; };
    const auto gradient = [](TColor c) { return BetweenColours(c, TColor(0xFFE0C0), clWhite); };
    const auto row = [&](Integer Y) {
        // Y is captured by value because it is a parameter of the outer lambda and is gone once
        // that returns; the other names belong to the enclosing function and live long enough.
        return [&, Y](int I) { return TPoint3D{r.Left + along(I, r.Right - r.Left), Y, back}; };
    };
    // Seven of nine leaves room for two points covered by something drawn over the wall, such as a
    // grid line or the series.
    EXPECT_GE(WallPointsPassing(Chart, row(r.Top + 4), gradient), 7) << view << ": the gradient's top";
    EXPECT_GE(WallPointsPassing(Chart, row(r.Bottom - 4), gradient), 7) << view << ": the gradient's bottom";
    // Blue over red: 0x3F in the start colour, none in white.
    const auto tint = [&](int I, Integer Y) {
        const TPoint3D q = row(Y)(I);
        const TColor c = Chart.At3D(q.X, q.Y, q.Z);
        return int((c >> 16) & 0xFF) - int(c & 0xFF);
    };
    int fading = 0;
    // Compares the two ends column by column. The full difference is 0x3F, so more than 0x20 asks
    // for over half of it, and the absolute value accepts a gradient running either way.
    for (int i = 1; i < 10; ++i) fading += std::abs(tint(i, r.Top + 4) - tint(i, r.Bottom - 4)) > 0x20;
    EXPECT_GE(fading, 7) << view << ": the start colour at one end, white at the other";
    if (K > 0) {
        const auto tinted = [](TColor Wall) {
            // White has to be excluded by itself, because BetweenColours accepts its own end
            // points and bare panel would otherwise count as a translucent wall.
            return [Wall](TColor c) { return c != clWhite && BetweenColours(c, Wall, clWhite); };
        };
        const auto left = [&](int I) { return TPoint3D{r.Left, r.Top + along(I, r.Bottom - r.Top), half}; };
        const auto floor = [&](int I) { return TPoint3D{r.Left + along(I, r.Right - r.Left), r.Bottom, half}; };
        // In view 2 the left wall carries a picture, so its tint comes from the picture's colour
        // and not from the wall's default.
        EXPECT_GE(WallPointsPassing(Chart, left, tinted(K == 2 ? TColor(0xC0C0FF) : TColor(0x80FFFF))), 7)
            << view << ": the left wall over the panel";
        EXPECT_GE(WallPointsPassing(Chart, floor, tinted(TColor(0x80C080))), 7) << view << ": the bottom wall";
    }
    if (K == 1) {
        const auto right = [&](int I) { return TPoint3D{r.Right, r.Top + along(I, r.Bottom - r.Top), half}; };
        // The right wall is opaque, so its points must match exactly where the blended walls are
        // only held to a range.
        EXPECT_GE(WallPointsPassing(Chart, right, [](TColor c) { return c == TColor(0xC0C0C0); }), 7)
            << view << ": the right wall";
    }
    // Strong blue with little red and green counts as title ink. The margins let in the slightly
    // mixed pixels at letter edges and keep out the white panel and the pale gradient.
    const TRect title = PixelBox(Chart.Picture, Chart.Title()->ShapeBounds, [](TColor c) {
        return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) > 0xA0;
    });
    EXPECT_GT(title.Width(), 0) << view << ": the title";
    const TRect swatch = PixelBox(Chart.Picture, Chart.Legend()->GetRectLegend(), [](TColor c) { return c == clRed; });
    EXPECT_GT(swatch.Width(), 0) << view << ": the series in the legend";
}
}  // namespace

TEST(ChartWallFills, Snapshot) {
    const Integer w = 400, h = 250;
    TBitmap sheet;
    // Three charts stacked one below the other make the sheet 400 x 750; chart k is drawn at y = k
    // * 250.
    sheet.SetSize(w, 3 * h);
    for (int k = 0; k < 3; ++k) {
        WallFillChart chart(k > 0);
        chart.SetAxisVisible(true);
        chart.Legend()->SetVisible(true);
        AddTitledSeries(chart, "Канал 1", clRed, 8);
        chart.Title()->SetCaption("Стены");
        // The back wall is see-through by default and would then show no gradient.
        chart.BackWall()->SetTransparent(false);
        TDiaGradient* g = chart.BackWall()->Gradient();
        g->SetStartColor(TColor(0xFFE0C0));
        g->SetEndColor(clWhite);
        g->SetVisible(true);
        chart.BackWall()->Shadow()->SetVisible(true);
        chart.BackWall()->Shadow()->SetSize(5);
        chart.LeftWall()->SetTransparency(60);
        chart.BottomWall()->SetColor(TColor(0x80C080));
        chart.BottomWall()->SetTransparency(40);
        chart.RightWall()->SetVisible(k == 1);
        if (k == 2) {
            // Leaves the orthogonal projection so that the rotation and elevation set next shape
            // the view.
            chart.View3DOptions()->SetOrthogonal(false);
            chart.View3DOptions()->SetRotation(330);
            chart.View3DOptions()->SetElevation(345);
            FillWallPicture(chart.LeftWall(), TColor(0xC0C0FF));
        }
        chart.Render();
        sheet.Canvas()->Draw(0, k * h, &chart.Picture);
        // Called while the chart is still alive and unchanged since Render, because the checks
        // read its Picture, its axis positions and its canvas's projection.
        ExpectWallFills(chart, k);
    }
    // The checks above do not stop the test, so the sheet is written even when one fails and can
    // be used to see why.
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("chart-wall-fills.png"));
}
