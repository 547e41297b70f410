/*
 * Tests how the chart canvas writes text: its size under zoom, its turning, and the extras of a
 * chart font, namely shadow, outline, gradient and picture. Size and angle are checked by
 * recording the drawing into a metafile and reading back the font and position of each text. The
 * extras are checked on a bitmap, by finding the box of the pixels of a given colour and comparing
 * it with plain text at the same point. AssignFont has to come before TextOut, and the canvas goes
 * on using that font object, so the tests keep it alive while they draw. The last test paints a
 * sample of the effects, saves it and checks it by colour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "charts/canvas/DiaFont.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/TextOut.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// Each text a recording drew: where, and in which font.
struct TDrawnText {
    TPoint At;
    LOGFONT Font;
};
// Replays the recording's font handling: a create record files the font under its index, a select
// record makes it the current one, and a text record is stored with whatever font is current then.
// The order of the records is therefore essential.
std::vector<TDrawnText> RecordedTexts(const TMetafile& Metafile) {
    std::map<std::uint32_t, LOGFONT> made;
    LOGFONT current;
    std::vector<TDrawnText> texts;
    for (const TEmfRecord& record : Metafile.Document().Records) {
        const TEmfCommand c = DecodeEmfCommand(record);
        if (c.Type == EMR_EXTCREATEFONTINDIRECTW) made[c.Index] = c.Font;
        else if (c.Type == EMR_SELECTOBJECT && made.count(c.Index) != 0) current = made[c.Index];
        else if (c.Type == EMR_EXTTEXTOUTW) texts.push_back({c.Points.at(0), current});
    }
    return texts;
}

// A 3-D chart canvas recording into a metafile, zoomed and orthogonal.
struct TRecordingCanvas {
    // The recording must exist before InitWindow, which gets it as the surface to draw on. With
    // buffering off the text arrives there as text records, the kind RecordedTexts looks for.
    explicit TRecordingCanvas(double Zoom) {
        recording.emplace(&metafile, nullptr);
        options.SetZoom(Zoom);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(&*recording, &options, clWhite, true, {0, 0, 200, 100});
        canvas.Projection(0, {0, 0, 200, 100}, {0, 0, 200, 100});
        canvas.ResetState();
    }
    // Ends the recording and answers what it holds.
    std::vector<TDrawnText> Texts() {
        // The canvas lets go of the recording first, then the recording is destroyed, which is
        // what completes the metafile; reading it earlier would find it unfinished. Nothing can be
        // drawn after this, so a test works out its projected points beforehand.
        canvas.SetCanvas(nullptr);
        recording.reset();
        return RecordedTexts(metafile);
    }
    // Declared ahead of recording and so destroyed after it, because the recording writes into the
    // metafile when it ends.
    TMetafile metafile;
    std::optional<TMetafileCanvas> recording;
    TView3DOptions options{nullptr};
    TDiaCanvas3D canvas;
};

struct ZoomCase {
    double Zoom;
    // Negative, as it is the height of the characters in pixels without the leading. At 96 pixels
    // per inch 8 points are 8 * 96 / 72 = 10.67, so -11; a zoom of 50 makes 4 points, 5.33, so -5;
    // a zoom of 5 would make 0.4 points and is raised to 1 point, 1.33, so -1.
    Integer Height;   // of the font the text is drawn with
};
class TextOut3DZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(TextOut3DZoom, ScalesTheFontWithTheZoomToAtLeastOnePoint) {
    TRecordingCanvas r(GetParam().Zoom);
    EXPECT_EQ(r.canvas.Font()->Size(), 8);
    const TPoint expected = r.canvas.Calculate3DPosition(50, 60, 10);
    r.canvas.TextOut3D(50, 60, 10, "Axis");
    // The zoomed size is used for the one text and not left behind; otherwise a second text would
    // be scaled twice.
    EXPECT_EQ(r.canvas.Font()->Size(), 8) << "the canvas font stays";
    const std::vector<TDrawnText> texts = r.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.lfHeight, GetParam().Height);
    EXPECT_EQ(texts[0].At, expected);
}

INSTANTIATE_TEST_SUITE_P(Zooms, TextOut3DZoom,
                         ::testing::Values(ZoomCase{100, -11}, ZoomCase{50, -5}, ZoomCase{5, -1},
                                           ZoomCase{200, -21}));

struct TurnCase {
    double Angle;
    // In tenths of a degree, counter-clockwise. 450 degrees lose one turn and give 900, 720 end at
    // a full turn of 3600 and not at 0, and 37.25 degrees, or 372.5 tenths, come out as 372.
    Integer Escapement;
};
class RotatedLabel : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotatedLabel, TurnsByTheAngleWithinOneTurn) {
    TRecordingCanvas r(100);
    r.canvas.RotateLabel(40, 50, "Humidity", GetParam().Angle);
    // The label leaves the brush clear, so code that fills something after it has to set its brush
    // again.
    EXPECT_EQ(r.canvas.Brush()->Style(), bsClear);
    const std::vector<TDrawnText> texts = r.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.lfEscapement, GetParam().Escapement);
    EXPECT_EQ(texts[0].Font.lfQuality, DiaFontAntiAlias);
    EXPECT_EQ(texts[0].At, (TPoint{40, 50}));
}

INSTANTIATE_TEST_SUITE_P(Angles, RotatedLabel,
                         ::testing::Values(TurnCase{90, 900}, TurnCase{450, 900}, TurnCase{720, 3600},
                                           TurnCase{37.25, 372}));

TEST(RotatedLabel3D, ScalesWithTheZoomAtTheProjectedPoint) {
    TRecordingCanvas r(50);
    const TPoint expected = r.canvas.Calculate3DPosition(40, 50, 20);
    // The depth of 20 and the zoom of 50 both move the point, and the text is halved to 4 points,
    // hence the same height of -5 as in the zoom cases above.
    r.canvas.RotateLabel3D(40, 50, 20, "Temperature", 90);
    const std::vector<TDrawnText> texts = r.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Font.lfHeight, -5);
    EXPECT_EQ(texts[0].At, expected);
}

// The box of the pixels that pass a test, empty when none does.
template <typename Test>
TRect Ink(TPaintedCanvas<>& P, Test Passes) {
    // Starts inside out, so the first pixel that passes sets all four edges. If none passes, Right
    // stays -1, which the tests use to ask whether a colour is absent.
    TRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < P.Painted().Height(); ++y)
        for (int x = 0; x < P.Painted().Width(); ++x)
            if (Passes(P.At(x, y)))
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box;
}

// A hard-edged font, so that every pixel is the text's colour or the background.
void HardEdged(TDiaFont& Font, Integer Size) {
    Font.SetSize(Size);
    Font.SetQuality(fqNonAntialiased);
}

TEST(FontShadow, ToTheUpperLeftStaysAtThePointAndMovesTheTextAway) {
    TDiaFont font;
    HardEdged(font, 20);
    font.SetColor(Cardinal(clBlue));
    TPaintedCanvas<> plain(200, 80);
    plain.canvas.AssignFont(&font);
    plain.canvas.TextOut(30, 20, "Hk");
    // The box of the plain text, in which everything but white is glyph, is the reference for both
    // shadow directions below.
    const TRect glyphs = Ink(plain, [](COLORREF C) { return C != 0xFFFFFF; });

    font.Shadow()->SetColor(clRed);
    font.Shadow()->SetHorizSize(-2);
    font.Shadow()->SetVertSize(-2);
    TPaintedCanvas<> shadowed(200, 80);
    shadowed.canvas.AssignFont(&font);
    shadowed.canvas.TextOut(30, 20, "Hk");
    const TRect red = Ink(shadowed, [](COLORREF C) { return C == RGB(255, 0, 0); });
    const TRect blue = Ink(shadowed, [](COLORREF C) { return C == RGB(0, 0, 255); });
    // With sizes of -2 the shadow takes the place where the plain text was and the text moves 2
    // right and 2 down, so nothing is drawn left of or above the given point.
    EXPECT_EQ(red.TopLeft(), glyphs.TopLeft());
    EXPECT_EQ(blue.TopLeft(), (TPoint{glyphs.Left + 2, glyphs.Top + 2}));

    // The canvas is not given the font again: it reads the shadow from the assigned font at each
    // TextOut. With positive sizes the text stays at its point and the shadow moves, here by 3 and
    // 1.
    font.Shadow()->SetHorizSize(3);
    font.Shadow()->SetVertSize(1);
    shadowed.Fill(clWhite);
    shadowed.canvas.TextOut(30, 20, "Hk");
    EXPECT_EQ(Ink(shadowed, [](COLORREF C) { return C == RGB(0, 0, 255); }).TopLeft(), glyphs.TopLeft());
    EXPECT_EQ(Ink(shadowed, [](COLORREF C) { return C == RGB(255, 0, 0); }).TopLeft(),
              (TPoint{glyphs.Left + 3, glyphs.Top + 1}));
}

TEST(FontShadow, ATranslucentShadowMixesWithTheBackground) {
    TDiaFont font;
    HardEdged(font, 20);
    font.Shadow()->SetColor(clBlack);
    font.Shadow()->SetSize(3);
    font.Shadow()->SetTransparency(50);
    TPaintedCanvas<> p(200, 80, true);
    p.Fill(TColor(RGB(200, 200, 200)));
    p.canvas.AssignFont(&font);
    // Keeps the text's own background from being painted, so that the shadow mixes with the grey
    // fill.
    p.canvas.SetBackMode(cbmTransparent);
    p.canvas.TextOut(30, 20, "Hk");
    // Half of black over (200, 200, 200) is (100, 100, 100). Because the font is hard-edged, that
    // colour cannot come from a smoothed edge of the text.
    EXPECT_TRUE(Ink(p, [](COLORREF C) { return C == RGB(100, 100, 100); }).Right > 0);
    EXPECT_TRUE(Ink(p, [](COLORREF C) { return C == RGB(0, 0, 0); }).Right > 0) << "the text itself";
}

TEST(FontShadow, WidensAndHeightensTheTextByItsSizes) {
    TPaintedCanvas<> p(100, 40);
    TDiaFont font;
    p.canvas.AssignFont(&font);
    const Integer width = p.canvas.TextWidth(String("Chart")), height = p.canvas.TextHeight(String("Chart"));
    const Integer wideWidth = p.canvas.TextWidth(WideString(u"Chart"));
    // The size counts without its sign: a shadow of 3 to the left widens the text by 3 just as one
    // to the right does. A hidden shadow, further down, adds nothing.
    font.Shadow()->SetHorizSize(-3);
    font.Shadow()->SetVertSize(2);
    EXPECT_EQ(p.canvas.TextWidth(String("Chart")), width + 3);
    EXPECT_EQ(p.canvas.TextHeight(String("Chart")), height + 2);
    EXPECT_EQ(p.canvas.TextWidth(WideString(u"Chart")), wideWidth + 3);
    font.Shadow()->SetVisible(false);
    EXPECT_EQ(p.canvas.TextWidth(String("Chart")), width);
}

// A 48-point "I": a plain bar, so the glyph's pixels are easy to tell.
struct TBar {
    TRect Box;      // the glyph's pixels
    int Row;        // a row across its middle
};
// Draws the reference for the tests below, so it has to be called while Font is still plain; with
// a gradient or outline set, the box would no longer be that of the bare glyph.
TBar PlainBar(TDiaFont& Font) {
    TPaintedCanvas<> p(120, 100);
    p.canvas.AssignFont(&Font);
    p.canvas.TextOut(20, 5, "I");
    const TRect box = Ink(p, [](COLORREF C) { return C != 0xFFFFFF; });
    return {box, (box.Top + box.Bottom) / 2};
}

TEST(FontGradient, FillsTheGlyphsAndNothingElse) {
    TDiaFont font;
    HardEdged(font, 48);
    font.SetColor(Cardinal(clLime));
    const TBar bar = PlainBar(font);
    // The checks below read the column at Left + 2 and the columns between the edges, so the bar
    // needs some width.
    ASSERT_GE(bar.Box.Width(), 4);
    font.Gradient()->SetVisible(true);
    font.Gradient()->SetStartColor(clRed);
    font.Gradient()->SetEndColor(clBlue);
    TPaintedCanvas<> p(120, 100);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(20, 5, "I");
    const TRect painted = Ink(p, [](COLORREF C) { return C != 0xFFFFFF; });
    // The font colour is lime and the gradient runs from red to blue, neither of which has green.
    // One pixel with green in it would therefore show that the plain colour came through.
    EXPECT_EQ(Ink(p, [](COLORREF C) { return C != 0xFFFFFF && Green(C) != 0; }).Right, -1)
        << "only gradient colours";
    // A pixel of leeway on each side, since the gradient's edge need not round exactly as the
    // plain text does.
    EXPECT_NEAR(painted.Left, bar.Box.Left, 1);
    EXPECT_NEAR(painted.Right, bar.Box.Right, 1);
    EXPECT_NEAR(painted.Top, bar.Box.Top, 1);
    EXPECT_NEAR(painted.Bottom, bar.Box.Bottom, 1);
    for (int x = bar.Box.Left + 1; x < bar.Box.Right - 1; ++x) EXPECT_FALSE(p.White(x, bar.Row)) << x;
    // The end colour is at the top and the start colour at the bottom: blue outweighs red near the
    // upper edge and the reverse holds near the lower one.
    EXPECT_GT(Blue(p.At(bar.Box.Left + 2, painted.Top + 1)), Red(p.At(bar.Box.Left + 2, painted.Top + 1)));
    EXPECT_GT(Red(p.At(bar.Box.Left + 2, painted.Bottom - 2)), Blue(p.At(bar.Box.Left + 2, painted.Bottom - 2)));
}

TEST(FontGradient, AsAnOutlineOnlyRunsAlongTheGlyphsEdges) {
    TDiaFont font;
    HardEdged(font, 48);
    font.SetColor(Cardinal(clLime));
    const TBar bar = PlainBar(font);
    // The stroke is 2 wide and runs along both edges, covering about a pixel of the bar on each
    // side; a narrower bar might have no unpainted middle to check.
    ASSERT_GE(bar.Box.Width(), 5);
    font.OutLine()->SetVisible(true);
    // Lime again, so that a stroke in the pen's own colour would show up by its green.
    font.OutLine()->SetColor(clLime);
    font.OutLine()->SetWidth(2);
    font.Gradient()->SetVisible(true);
    font.Gradient()->SetOutline(true);
    font.Gradient()->SetStartColor(clRed);
    font.Gradient()->SetEndColor(clBlue);
    TPaintedCanvas<> p(120, 100);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(20, 5, "I");
    EXPECT_EQ(Ink(p, [](COLORREF C) { return C != 0xFFFFFF && Green(C) != 0; }).Right, -1)
        << "no fill and no stroke of the pen's own colour";
    EXPECT_FALSE(p.White(bar.Box.Left, bar.Row));
    EXPECT_FALSE(p.White(bar.Box.Right - 1, bar.Row));
    const int middle = (bar.Box.Left + bar.Box.Right) / 2;
    EXPECT_TRUE(p.White(middle, bar.Row)) << "inside the glyph, away from its edges";
    // Right is one past the last pixel, so Left - 3 and Right + 2 are both three pixels outside
    // the bar, beyond the reach of the stroke.
    EXPECT_TRUE(p.White(bar.Box.Left - 3, bar.Row));
    EXPECT_TRUE(p.White(bar.Box.Right + 2, bar.Row));
}

TEST(FontOutline, StrokesAndFillsTheGlyphs) {
    TDiaFont font;
    HardEdged(font, 48);
    font.SetColor(Cardinal(clYellow));
    const TBar bar = PlainBar(font);
    font.OutLine()->SetVisible(true);
    font.OutLine()->SetColor(clBlue);
    font.OutLine()->SetWidth(2);
    TPaintedCanvas<> p(120, 100);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(20, 5, "I");
    EXPECT_EQ(p.At(bar.Box.Left, bar.Row), RGB(0, 0, 255));
    EXPECT_EQ(p.At((bar.Box.Left + bar.Box.Right) / 2, bar.Row), RGB(255, 255, 0));

    // The colour reaches the canvas when the font is assigned, so AssignFont is called again after
    // this change. With no colour the glyph's inside is left as it was and the stroke remains.
    font.SetColor(Cardinal(clNone));   // only the outline
    p.Fill(clWhite);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(20, 5, "I");
    EXPECT_EQ(p.At(bar.Box.Left, bar.Row), RGB(0, 0, 255));
    EXPECT_TRUE(p.White((bar.Box.Left + bar.Box.Right) / 2, bar.Row));
}

TEST(FontPicture, FillsTheGlyphsWithThePicture) {
    TDiaFont font;
    HardEdged(font, 48);
    font.SetColor(Cardinal(clLime));
    const TBar bar = PlainBar(font);
    TBitmap stripes;
    stripes.SetSize(8, 8);
    // One plain colour, so the expected pixel does not depend on which part of the picture falls
    // on the middle of the bar.
    stripes.Canvas()->Brush()->SetColor(clMaroon);
    stripes.Canvas()->FillRect({0, 0, 8, 8});
    font.Picture()->SetGraphic(&stripes);
    TPaintedCanvas<> p(120, 100);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(20, 5, "I");
    EXPECT_EQ(p.At((bar.Box.Left + bar.Box.Right) / 2, bar.Row), RGB(128, 0, 0));
    EXPECT_TRUE(p.White(bar.Box.Left - 2, bar.Row));
    EXPECT_TRUE(p.White(bar.Box.Right + 1, bar.Row));
}

TEST(DiaFont, AssignTakesTheSourcesExtrasOrDropsOnesItLacks) {
    TDiaFont source, target;
    // The target has a shadow and an outline that the source never got. After Assign they must be
    // gone, not merely keep their old settings, so that the target draws as the source does.
    target.Shadow()->SetSize(4);
    target.OutLine()->SetVisible(true);
    source.Gradient()->SetVisible(true);
    source.Gradient()->SetOutline(true);
    source.SetInterCharSize(2);
    source.SetSize(14);
    target.Assign(&source);
    EXPECT_FALSE(target.HasShadow());
    EXPECT_FALSE(target.HasOutLine());
    ASSERT_TRUE(target.HasGradient());
    EXPECT_TRUE(target.Gradient()->Visible());
    EXPECT_TRUE(target.Gradient()->Outline());
    EXPECT_EQ(target.InterCharSize(), 2);
    EXPECT_EQ(target.Size(), 14);

    // Now the source has a shadow as well, and the second Assign has to create one in the target,
    // which lost its own in the first.
    source.Shadow()->SetColor(clRed);
    source.Shadow()->SetHorizSize(-2);
    target.Assign(&source);
    ASSERT_TRUE(target.HasShadow());
    EXPECT_EQ(target.Shadow()->Color(), clRed);
    EXPECT_EQ(target.Shadow()->HorizSize(), -2);
}

TEST(DiaFont, StartsAsTheDefaultChartFontAndTellsItsOwnerOfChanges) {
    int changes = 0;
    // The handler counts the change messages. Setting up the font sends none, which matters to an
    // owner that is itself still being built.
    TDiaFont font([&](TObject*) { ++changes; });
    EXPECT_EQ(font.Name(), GetDefaultFontName);
    EXPECT_EQ(font.Size(), GetDefaultFontSize);
    EXPECT_EQ(TColor(font.Color()), clBlack);
    EXPECT_EQ(changes, 0);
    // One call, two messages: it sets the horizontal and the vertical size, and each reports its
    // change. With one each for the gradient, the outline and the spacing that makes 5.
    font.Shadow()->SetSize(2);
    font.Gradient()->SetVisible(true);
    font.OutLine()->SetWidth(3);
    font.SetInterCharSize(1);
    EXPECT_EQ(changes, 5) << "both shadow sizes, the gradient, the outline and the spacing";
}

TEST(AssignFont, ScalesByTheFontZoomAndSetsTheSpacing) {
    TPaintedCanvas<> p(100, 40);
    TView3DOptions options(nullptr);
    // The font zoom is an option of its own beside the view's zoom and works here in a flat
    // drawing: 12 points at 50 % are 6. The spacing of 3 is passed on unscaled.
    options.SetFontZoom(50);
    p.canvas.InitWindow(p.Target.Canvas(), &options, clWhite, false, {0, 0, 100, 40});
    TDiaFont font;
    font.SetSize(12);
    font.SetColor(Cardinal(clRed));
    font.SetInterCharSize(3);
    p.canvas.AssignFont(&font);
    EXPECT_EQ(p.canvas.Font()->Size(), 6);
    EXPECT_EQ(TColor(p.canvas.Font()->Color()), clRed);
    EXPECT_EQ(GetTextCharacterExtra(p.canvas.Handle()), 3);
    EXPECT_EQ(p.canvas.CurrentFont(), &font);
    EXPECT_EQ(font.Canvas(), &p.canvas);
    EXPECT_EQ(font.Size(), 12) << "the chart font itself is not scaled";

    // Takes effect at the next AssignFont, where black replaces the font's red.
    p.canvas.SetMonochrome(true);
    p.canvas.AssignFont(&font);
    EXPECT_EQ(TColor(p.canvas.Font()->Color()), clBlack);
}

TEST(TextSnapshot, ShadowOutlineAndGradientText) {
    TPaintedCanvas<> p(420, 200, true);
    p.Fill(TColor(RGB(240, 244, 250)));
    TDiaFont font;
    font.SetSize(26);
    font.SetStyle(TFontStyles{fsBold});
    font.SetColor(Cardinal(clNavy));
    font.Shadow()->SetColor(clGray);
    font.Shadow()->SetSize(3);
    font.Shadow()->SetTransparency(40);
    p.canvas.AssignFont(&font);
    p.canvas.TextOut(10, 10, "Shadow");

    TDiaFont outlined;
    outlined.SetSize(26);
    outlined.SetStyle(TFontStyles{fsBold});
    outlined.SetColor(Cardinal(clYellow));
    outlined.OutLine()->SetVisible(true);
    outlined.OutLine()->SetColor(clMaroon);
    outlined.OutLine()->SetWidth(2);
    p.canvas.AssignFont(&outlined);
    p.canvas.TextOut(210, 10, "Outline");

    TDiaFont filled;
    filled.SetSize(30);
    filled.SetStyle(TFontStyles{fsBold});
    filled.Gradient()->SetVisible(true);
    filled.Gradient()->SetStartColor(clRed);
    filled.Gradient()->SetEndColor(clBlue);
    p.canvas.AssignFont(&filled);
    p.canvas.TextOut(10, 70, "Gradient");
    // The font is changed after it was assigned; as the canvas draws from the same object, the
    // second word gets the outline and the new direction without another AssignFont.
    filled.OutLine()->SetVisible(true);
    filled.OutLine()->SetWidth(3);
    filled.Gradient()->SetOutline(true);
    filled.Gradient()->SetDirection(gdLeftRight);
    p.canvas.TextOut(210, 70, "Edges");

    p.canvas.AssignFont(&font);
    // Hidden before measuring, or its size of 3 would be added to the width that the turned label
    // is compared with.
    font.Shadow()->SetVisible(false);
    const Integer turnedWidth = p.canvas.TextWidth(String("Turned"));
    p.canvas.RotateLabel(380, 190, "Turned", 90);
    // Saved before the checks, so the picture exists even when a failed assertion ends the test
    // early.
    SaveSurfaceToPNG(p.Painted().Surface(), SnapshotPath("chart-text.png"));

    // The pixels of Area that Test takes: how many, their box and their mean place.
    struct Ink {
        int Count = 0;
        TRect Box{0, 0, 0, 0};
        double X = 0, Y = 0;
    };
    auto inkOf = [&](const TRect& Area, const std::function<bool(COLORREF)>& Test) {
        Ink ink;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x) {
                if (!Test(p.At(x, y))) continue;
                // The first pixel sets the box outright, as the zero box it starts with would
                // otherwise pull the left and top edges to 0.
                ink.Box = ink.Count == 0 ? TRect{x, y, x + 1, y + 1}
                                         : TRect{std::min(ink.Box.Left, x), std::min(ink.Box.Top, y),
                                                 std::max(ink.Box.Right, x + 1), std::max(ink.Box.Bottom, y + 1)};
                ink.X += x;
                ink.Y += y;
                ++ink.Count;
            }
        // With no pixels the mean stays 0 and would say nothing, which is why the checks below
        // assert the count before comparing places.
        if (ink.Count > 0) {
            ink.X /= ink.Count;
            ink.Y /= ink.Count;
        }
        return ink;
    };
    auto navy = [](COLORREF c) { return Red(c) < 0x30 && Green(c) < 0x30 && Blue(c) > 0x60 && Blue(c) < 0xA0; };
    // The background (240, 244, 250) is nearly grey too and is kept out by the limit on red, 0xE0
    // or 224. Navy text fails on the distance between blue and green, 128.
    auto grey = [](COLORREF c) {
        return Red(c) < 0xE0 && std::abs(Red(c) - Green(c)) < 12 && std::abs(Blue(c) - Green(c)) < 16;
    };
    auto yellow = [](COLORREF c) { return Red(c) > 0xD0 && Green(c) > 0xD0 && Blue(c) < 0x40; };
    auto maroon = [](COLORREF c) { return Red(c) > 0x60 && Red(c) < 0xA0 && Green(c) < 0x30 && Blue(c) < 0x30; };
    auto red = [](COLORREF c) { return Red(c) > 0xC0 && Green(c) < 0x40 && Blue(c) < 0x60; };
    auto blue = [](COLORREF c) { return Blue(c) > 0xC0 && Green(c) < 0x40 && Red(c) < 0x60; };
    // Each word is searched in its own area, because the colours return: navy is in the first word
    // and in the turned label, red and blue are in both gradient words.
    const TRect shadowText{10, 10, 200, 70}, outlineText{210, 10, 370, 70};
    const TRect gradientText{10, 70, 200, 130}, edgesText{210, 70, 370, 130}, turned{370, 0, 420, 200};

    const Ink shadowInk = inkOf(shadowText, navy), shade = inkOf(shadowText, grey);
    ASSERT_GT(shadowInk.Count, 0) << "navy text";
    ASSERT_GT(shade.Count, 0) << "its grey shadow";
    EXPECT_GT(shade.X, shadowInk.X) << "the shadow lies right of the text";
    EXPECT_GT(shade.Y, shadowInk.Y) << "and below it";

    const Ink fill = inkOf(outlineText, yellow), edge = inkOf(outlineText, maroon);
    ASSERT_GT(fill.Count, 0) << "yellow letters";
    ASSERT_GT(edge.Count, 0) << "maroon outlines";
    // The stroke is centred on the edge of the letters, so it reaches at least as far out as the
    // fill on either side.
    EXPECT_LE(edge.Box.Left, fill.Box.Left) << "the outline goes round the letters";
    EXPECT_GE(edge.Box.Right, fill.Box.Right);

    // Gradients run from their start colour at the bottom (top-bottom) or the right
    // (left-right) to their end colour at the other side.
    const Ink lowRed = inkOf(gradientText, red), highBlue = inkOf(gradientText, blue);
    ASSERT_GT(lowRed.Count, 0) << "red in the gradient letters";
    ASSERT_GT(highBlue.Count, 0) << "blue in the gradient letters";
    EXPECT_GT(lowRed.Y, highBlue.Y) << "red low, blue high";
    const Ink rightRed = inkOf(edgesText, red), leftBlue = inkOf(edgesText, blue);
    ASSERT_GT(rightRed.Count, 0) << "red on the outlined letters";
    ASSERT_GT(leftBlue.Count, 0) << "blue on the outlined letters";
    EXPECT_GT(rightRed.X, leftBlue.X) << "red on the right, blue on the left";

    const Ink up = inkOf(turned, navy);
    ASSERT_GT(up.Count, 0) << "the turned label";
    // Upright text is much taller than wide. It starts at row 190 and runs up from there, so the
    // bottom edge, which is one past the last row, is 191 at most.
    EXPECT_GT(up.Box.Height(), 2 * up.Box.Width()) << "runs upwards";
    EXPECT_LE(up.Box.Bottom, 191) << "from its point";
    // The measured width includes the blank space beside the outer letters, which leaves no ink,
    // so a fifth of the width is allowed as difference.
    EXPECT_NEAR(up.Box.Height(), turnedWidth, turnedWidth / 5) << "as long as the text";
}

} // namespace
