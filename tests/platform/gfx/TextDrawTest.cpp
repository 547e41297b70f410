#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/FontFaces.h"
#include "platform/gfx/TextDraw.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/gfx/TextRunCache.h"
#include "tests/platform/gfx/TextTestHelpers.h"

namespace {

constexpr std::uint32_t kBk = 0x00FF00;  // an opaque background no glyph pixel can have

struct Canvas {
    TPixelSurface S{240, 160};
    TTextTarget T;
    Canvas() { T.Surface = &S; }
    TPoint Out(HFONT f, int x, int y, const String& text, unsigned align = TA_LEFT | TA_TOP) {
        return TextRunOut(T, f, x, y, align, 0, nullptr, text.data(), static_cast<int>(text.size()));
    }
};

}  // namespace

TEST(TextMeasure, ExtentsAddTheCharacterExtraAndFitCountsWholeCharacters) {
    auto font = MakeFont("MS Sans Serif", -11);
    const String text = "Таймаут данных";
    const int n = static_cast<int>(text.size());
    TSize plain = TextExtent(font.get(), text);
    EXPECT_EQ(plain.cy, GetFontTextMetrics(font.get()).tmHeight);
    EXPECT_EQ(TextExtent(font.get(), text, 2).cx, plain.cx + 2 * n);

    std::vector<int> dx(n);
    int fit = -1;
    TSize ex = TextExtentEx(font.get(), text.data(), n, plain.cx, &fit, dx.data());
    EXPECT_EQ(ex, plain);
    EXPECT_EQ(fit, n);
    EXPECT_EQ(dx.back(), plain.cx);
    TextExtentEx(font.get(), text.data(), n, dx[4] + dx[5] - dx[4] - 1, &fit, nullptr);
    EXPECT_EQ(fit, 5);  // the sixth character ends one pixel too far
    TextExtentEx(font.get(), text.data(), n, 0, &fit, nullptr);
    EXPECT_EQ(fit, 0);

    int widths[256];
    ASSERT_TRUE(CharWidths(font.get(), 0, 255, widths));
    int sum = 0;
    for (char c : text) sum += widths[static_cast<Byte>(c)];
    EXPECT_EQ(sum, plain.cx);
    EXPECT_FALSE(CharWidths(font.get(), 10, 300, widths));
}

TEST(TextDraw, CyrillicDrawsGlyphsAsWideAsItsMeasuredWidth) {
    auto font = MakeFont("MS Sans Serif", -11);
    const String word = "Таймаут", dots = ".......";
    Canvas a, b;
    TPoint end = a.Out(font.get(), 10, 10, word);
    b.Out(font.get(), 10, 10, dots);
    const int width = TextExtent(font.get(), word).cx;
    EXPECT_EQ(end, Point(10 + width, 10));
    EXPECT_GT(Ink(a.S), 2 * Ink(b.S));
    TRect ink = InkBox(a.S);
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 10 + width);
    EXPECT_GT(ink.Width(), width - 4);  // spans the word, not a box per character

    // The opaque cell is exactly the measured extent.
    Canvas c;
    c.T.Opaque = true;
    c.T.BkColor = kBk;
    c.Out(font.get(), 10, 10, word);
    EXPECT_EQ(ColorBox(c.S, kBk), Rect(10, 10, 10 + width, 10 + GetFontTextMetrics(font.get()).tmHeight));

    // Each letter differs from the replacement glyph a byte without character draws.
    Canvas box;
    box.Out(font.get(), 10, 10, String(1, '\x98'));
    for (char ch : String("Таймут")) {
        Canvas one;
        one.Out(font.get(), 10, 10, String(1, ch));
        EXPECT_NE(one.S.Pixels, box.S.Pixels) << static_cast<int>(static_cast<Byte>(ch));
    }
}

struct AlignCase {
    unsigned align;
    int boxLeft;  // in widths: 0 left, -2 right, -1 centre (halves)
    int boxTop;   // 0 top, 1 baseline, 2 bottom
    int nextDx;   // the returned point moves by this many widths
};
class TextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlign, ReferencePointPlacesTheCell) {
    const AlignCase& c = GetParam();
    auto font = MakeFont("Arial", -16);
    TEXTMETRIC tm = GetFontTextMetrics(font.get());
    const String text = "Проба";
    const int w = TextExtent(font.get(), text).cx;
    Canvas k;
    k.T.Opaque = true;
    k.T.BkColor = kBk;
    TPoint next = k.Out(font.get(), 120, 80, text, c.align);
    int left = 120 + (c.boxLeft == 0 ? 0 : c.boxLeft == -2 ? -w : -w / 2);
    int top = 80 - (c.boxTop == 0 ? 0 : c.boxTop == 1 ? tm.tmAscent : tm.tmHeight);
    EXPECT_EQ(ColorBox(k.S, kBk), Rect(left, top, left + w, top + tm.tmHeight));
    EXPECT_EQ(next, Point(120 + c.nextDx * w, 80));
}
INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{TA_LEFT | TA_TOP, 0, 0, 1},
                                           AlignCase{TA_RIGHT | TA_TOP, -2, 0, -1},
                                           AlignCase{TA_CENTER | TA_BASELINE, -1, 1, 0},
                                           AlignCase{TA_LEFT | TA_BOTTOM | TA_UPDATECP, 0, 2, 1},
                                           AlignCase{TA_RIGHT | TA_BASELINE, -2, 1, -1}));

// Text kept to the left of its point with no background of its own is drawn before
// its width is known: it lands where the same text ending at that far end lands, and
// the point after it is past its last advance, shown or clipped away, with the
// character extra or with advances given.
TEST(TextDraw, ALeftRunLandsAsTheRightRunEndingWhereItEnds) {
    auto font = MakeFont("Arial", -16);
    const String text = "Канал 12";
    const int n = static_cast<int>(text.size());
    const std::vector<int> dx(static_cast<size_t>(n), 11);
    struct Case {
        const int* Dx;
        int CharExtra;
        int Width;
    };
    for (const Case& c : {Case{nullptr, 0, TextExtent(font.get(), text).cx},
                          Case{nullptr, 3, TextExtent(font.get(), text).cx + 3 * n}, Case{dx.data(), 3, 11 * n}}) {
        Canvas left, right;
        left.T.CharExtra = right.T.CharExtra = c.CharExtra;
        const TPoint afterLeft = TextRunOut(left.T, font.get(), 20, 30, TA_LEFT | TA_TOP, 0, nullptr, text.data(), n, c.Dx);
        const TPoint afterRight =
            TextRunOut(right.T, font.get(), 20 + c.Width, 30, TA_RIGHT | TA_TOP, 0, nullptr, text.data(), n, c.Dx);
        EXPECT_EQ(left.S.Pixels, right.S.Pixels) << c.CharExtra;
        EXPECT_NE(InkBox(left.S), TRect{});
        EXPECT_EQ(afterLeft, Point(20 + c.Width, 30));
        EXPECT_EQ(afterRight, Point(20, 30));
        const std::vector<TRect> none;
        Canvas hidden;
        hidden.T.Clip = &none;
        hidden.T.CharExtra = c.CharExtra;
        EXPECT_EQ(TextRunOut(hidden.T, font.get(), 20, 30, TA_LEFT, 0, nullptr, text.data(), n, c.Dx), Point(20 + c.Width, 30));
    }
}

TEST(TextDraw, EscapementNineHundredRunsUpwardsInTheTurnedBox) {
    auto flat = MakeFont("Arial", -16), up = MakeFont("Arial", -16, 900);
    const String text = "W......";
    const int w = TextExtent(flat.get(), text).cx, h = GetFontTextMetrics(flat.get()).tmHeight;
    EXPECT_EQ(RotatedTextBounds(up.get(), text.data(), 7), Rect(0, -w, h, 0));
    EXPECT_EQ(RotatedTextBounds(flat.get(), text.data(), 7), Rect(0, 0, w, h));

    Canvas k;
    k.T.Opaque = true;
    k.T.BkColor = kBk;
    TPoint next = k.Out(up.get(), 50, 120, text);
    EXPECT_EQ(ColorBox(k.S, kBk), Rect(50, 120 - w, 50 + h, 120));
    EXPECT_EQ(next, Point(50, 120 - w));
    // The heavy "W" comes first, so the ink is at the bottom of the box.
    Canvas ink;
    ink.Out(up.get(), 50, 120, text);
    EXPECT_GT(Ink(ink.S, Rect(50, 120 - w / 3, 50 + h, 120)), 3 * Ink(ink.S, Rect(50, 120 - w, 50 + h, 120 - 2 * w / 3)));
}

TEST(TextDraw, ClipListAndClippedRectangleBoundTheInk) {
    auto font = MakeFont("Arial", -20);
    const String text = "Измерение";
    Canvas whole;
    whole.Out(font.get(), 5, 5, text);
    const TRect full = InkBox(whole.S);

    std::vector<TRect> clip{Rect(0, 0, 40, 160), Rect(60, 0, 80, 160)};
    Canvas k;
    k.T.Clip = &clip;
    k.Out(font.get(), 5, 5, text);
    for (int y = 0; y < k.S.Height; ++y)
        for (int x = 0; x < k.S.Width; ++x)
            if ((x >= 40 && x < 60) || x >= 80) ASSERT_EQ(k.S.At(x, y), kWhite) << x << "," << y;
            else ASSERT_EQ(k.S.At(x, y), whole.S.At(x, y));

    std::vector<TRect> none;
    Canvas hidden;
    hidden.T.Clip = &none;
    hidden.Out(font.get(), 5, 5, text);
    EXPECT_EQ(InkBox(hidden.S), TRect{});

    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the glyphs inside it.
    Canvas eto, cut;
    TRect r = Rect(0, 0, full.Left + full.Width() / 2, 100);
    eto.T.BkColor = kBk;
    TextRunOut(eto.T, font.get(), 5, 5, TA_LEFT, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(), 9);
    EXPECT_EQ(InkBox(eto.S), r);
    EXPECT_EQ(eto.S.At(r.Right - 1, 99), 0xFF000000u | kBk);
    TextRunOut(cut.T, font.get(), 5, 5, TA_LEFT, ETO_CLIPPED, &r, text.data(), 9);
    EXPECT_EQ(InkBox(cut.S), Rect(full.Left, full.Top, r.Right, full.Bottom));
}

TEST(TextDraw, UnderlineAndStrikeOutSpanTheRun) {
    const String text = "ab  cd";
    auto plain = MakeFont("Arial", -16);
    auto lined = MakeFont("Arial", -16, 0, FW_NORMAL, true, true);
    const int w = TextExtent(plain.get(), text).cx;
    Canvas a, b;
    a.Out(plain.get(), 10, 10, text);
    b.Out(lined.get(), 10, 10, text);
    const TFontInstance& fi = lined->Instance();
    int under = 10 + fi.Ascent + fi.UnderlineOffset, strike = 10 + fi.Ascent - fi.StrikeOutOffset;
    for (int x = 10; x < 10 + w; ++x) {
        EXPECT_EQ(b.S.At(x, under), 0xFF000000u) << x;
        EXPECT_EQ(b.S.At(x, strike), 0xFF000000u) << x;
    }
    EXPECT_EQ(a.S.At(10 + w / 2, under), kWhite);  // the gap between the words is empty without them
    EXPECT_EQ(b.S.At(10 + w, under), kWhite);
}

TEST(TextDraw, QualityChoosesAntiAliasedOrHardEdgedGlyphs) {
    auto smooth = MakeFont("Arial", -15);
    auto hard = MakeFont("Arial", -15, 0, FW_NORMAL, false, false, NONANTIALIASED_QUALITY);
    auto greys = [](const TPixelSurface& s) {
        int n = 0;
        for (auto p : s.Pixels) n += p != 0xFFFFFFFFu && p != 0xFF000000u;
        return n;
    };
    Canvas a, b;
    a.Out(smooth.get(), 5, 5, "Шрифт Wave");
    b.Out(hard.get(), 5, 5, "Шрифт Wave");
    EXPECT_GT(greys(a.S), 20);
    EXPECT_EQ(greys(b.S), 0);
    EXPECT_GT(Ink(b.S), 0);
}

struct SmoothingCase {
    const char* Face;
    Byte Quality;
    bool Smoothed;
};
class FaceSmoothing : public ::testing::TestWithParam<SmoothingCase> {};

// The faces that were bitmap fonts draw hard-edged, hinted glyphs unless anti-aliasing
// is asked for; the others are smoothed unless it is refused.
TEST_P(FaceSmoothing, BitmapEraFacesAreHardEdgedAtTheQualitiesThatLeaveItToTheFont) {
    const SmoothingCase& c = GetParam();
    auto font = MakeFont(c.Face, -11, 0, FW_NORMAL, false, false, c.Quality);
    Canvas k;
    k.Out(font.get(), 5, 5, "Шрифт Wave 0,5");
    int greys = 0;
    for (auto p : k.S.Pixels) greys += p != 0xFFFFFFFFu && p != 0xFF000000u;
    EXPECT_GT(Ink(k.S), 20);
    if (c.Smoothed)
        EXPECT_GT(greys, 20);
    else
        EXPECT_EQ(greys, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceSmoothing,
    ::testing::Values(SmoothingCase{"MS Sans Serif", DEFAULT_QUALITY, false}, SmoothingCase{"System", DEFAULT_QUALITY, false},
                      SmoothingCase{"MS Sans Serif", PROOF_QUALITY, false},
                      SmoothingCase{"MS Sans Serif", ANTIALIASED_QUALITY, true},
                      SmoothingCase{"MS Sans Serif", CLEARTYPE_QUALITY, true}, SmoothingCase{"Arial", DEFAULT_QUALITY, true},
                      SmoothingCase{"Tahoma", NONANTIALIASED_QUALITY, false}));

TEST(TextDraw, SpacingArrayPlacesEachCharacter) {
    auto font = MakeFont("Arial", -14);
    const int dx[3] = {30, 30, 30};
    Canvas k;
    k.T.Opaque = true;
    k.T.BkColor = kBk;
    k.T.CharExtra = 7;  // the array replaces widths and extra alike
    TPoint next = TextRunOut(k.T, font.get(), 0, 0, TA_LEFT, 0, nullptr, "iii", 3, dx);
    EXPECT_EQ(next.X, 90);
    EXPECT_EQ(ColorBox(k.S, kBk).Width(), 90);
    Canvas one, three;
    TextRunOut(one.T, font.get(), 0, 0, TA_LEFT, 0, nullptr, "i", 1, dx);
    TextRunOut(three.T, font.get(), 0, 0, TA_LEFT, 0, nullptr, "iii", 3, dx);
    TRect i0 = InkBox(one.S), all = InkBox(three.S);
    EXPECT_EQ(all.Left, i0.Left);
    EXPECT_EQ(all.Right, i0.Right + 60);
}

// Each glyph pixel is the text colour over what lay there by its coverage (read from the
// same text in white on black), rounded to nearest and opaque; an uncovered pixel and
// anything outside the clip keep what they had, alpha and all. Large glyphs give long
// uncovered runs and fully covered ones; the clip's edges cut glyphs through; what lies
// under the text is a plain background, the same colour without alpha, and other colours.
TEST(TextDraw, GlyphPixelsBlendByCoverageOverAnyPixelAndStopAtTheClip) {
    auto font = MakeFont("Tahoma", -44, 0, FW_BOLD);
    const String text = "ШЖ@Wm";
    const int w = 240, h = 64;
    Canvas mask;
    std::fill(mask.S.Pixels.begin(), mask.S.Pixels.end(), 0xFF000000u);
    mask.T.TextColor = 0xFFFFFF;
    mask.Out(font.get(), 4, 6, text);
    auto blended = [](std::uint32_t Under, std::uint32_t Ink, unsigned Cov) {
        std::uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            const unsigned s = (Ink >> shift) & 0xFF, d = (Under >> shift) & 0xFF;
            out |= ((s * Cov + d * (255 - Cov) + 127) / 255) << shift;
        }
        return out;
    };
    struct TCase {
        const char* Name;
        std::uint32_t (*Under)(int x, int y);
        std::vector<TRect> Clip;
    };
    const std::uint32_t ink = 0x204080;
    const TCase cases[] = {
        {"plain", [](int, int) { return 0xFFF0F0F0u; }, {Rect(0, 0, w, h)}},
        {"without alpha", [](int, int) { return 0x00FFFFFFu; }, {Rect(0, 0, w, h)}},
        {"mixed", [](int x, int y) { return (x / 5 + y / 7) % 3 == 0 ? 0x00FFFFFFu : (x / 5) % 2 ? 0xFF336699u : 0xFFFFFFFFu; },
         {Rect(0, 0, w, h)}},
        {"clipped", [](int, int) { return 0xFFFFFFFFu; }, {Rect(0, 10, 37, 30), Rect(61, 20, 130, 41), Rect(150, 0, 175, h)}},
    };
    for (const TCase& c : cases) {
        Canvas s;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.S.At(x, y) = c.Under(x, y);
        const TPixelSurface under = s.S;
        s.T.Clip = &c.Clip;
        s.T.TextColor = ink;
        s.Out(font.get(), 4, 6, text);
        int partial = 0, full = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = std::any_of(c.Clip.begin(), c.Clip.end(), [&](const TRect& r) { return PtInRect(r, {x, y}); });
                const unsigned cov = inside ? mask.S.At(x, y) & 0xFF : 0;
                partial += cov > 0 && cov < 255;
                full += cov == 255;
                const std::uint32_t want = cov == 0 ? under.At(x, y) : blended(under.At(x, y), ink, cov);
                ASSERT_EQ(s.S.At(x, y), want) << c.Name << " " << x << "," << y;
            }
        EXPECT_GT(partial, 20) << c.Name;
        EXPECT_GT(full, 20) << c.Name;
    }
}

// A run drawn again over the same plain pixel comes from its kept picture: every pixel the
// same as blending its glyphs one by one, whatever lies under it - one plain pixel with
// alpha or without, a plain cell with a stray pixel drawn into it before the text, other
// colours, level bands of colour (a gradient's), the run's own opaque background - with
// its underline and strike-out lines, and wherever the clip cuts it. Each case draws the run four times (the first
// blends and keeps the run's shape, the second makes the picture, the rest copy it) in two
// colours, on a fresh copy of what lay under it each time.
TEST(TextDraw, RunsDrawnAgainFromTheirPictureMatchGlyphBlending) {
    struct TUseCache {
        explicit TUseCache(bool On) { TextRunsFromCache() = On; }
        ~TUseCache() { TextRunsFromCache() = true; }
    };
    auto small = MakeFont("Tahoma", -11);
    auto large = MakeFont("Tahoma", -30, 0, FW_BOLD);
    auto lined = MakeFont("Tahoma", -13, 0, FW_NORMAL, true, true);
    const String text = "Параметр Wj 40001, [0x1F] ф";
    const int w = 240, h = 160;
    struct TCase {
        const char* Name;
        std::uint32_t (*Under)(int x, int y);
        std::vector<TRect> Clip;  // empty: the whole surface
    };
    const TCase cases[] = {
        {"plain", [](int, int) { return 0xFFFFFFFFu; }, {}},
        {"plain without alpha", [](int, int) { return 0x00F0F0F0u; }, {}},
        {"stray pixel", [](int x, int y) { return x == 47 && y == 14 ? 0xFF000000u : 0xFFFFFFFFu; }, {}},
        {"one column of another colour",
         [](int x, int) { return x == 60 ? 0xFFFFFFFEu : 0xFFFFFFFFu; }, {}},
        {"mixed", [](int x, int y) { return (x / 3 + y / 4) % 2 ? 0xFF336699u : 0xFFFFFFFFu; }, {}},
        {"clipped", [](int, int) { return 0xFFEEDDCCu; }, {Rect(0, 0, 53, 15), Rect(0, 15, 37, 90), Rect(61, 15, 130, 90)}},
        {"level bands", [](int, int y) { return 0xFF000000u | (0xC0C0C0u + static_cast<std::uint32_t>(y / 3) * 0x010203u); }, {}},
        {"level bands clipped", [](int, int y) { return y % 5 < 2 ? 0xFFD4D0C8u : 0x00FFFFFFu; },
         {Rect(0, 0, 53, 9), Rect(0, 9, 37, 90), Rect(61, 12, 130, 90)}},
        {"bands with a stray pixel", [](int x, int y) { return x == 47 && y == 14 ? 0xFFD4D0C9u : y % 2 ? 0xFFD4D0C8u : 0xFFFFFFFFu; },
         {}},
    };
    for (const TCase& c : cases) {
        TPixelSurface under(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) under.At(x, y) = c.Under(x, y);
        for (std::uint32_t ink : {0x000000u, 0x204080u}) {
            for (HFONT f : {small.get(), large.get(), lined.get()}) {
                auto draw = [&](bool cached, TPoint* end) {
                    TUseCache use(cached);
                    Canvas s;
                    s.S = under;
                    if (!c.Clip.empty()) s.T.Clip = &c.Clip;
                    s.T.TextColor = ink;
                    *end = s.Out(f, 3, 6, text);
                    s.Out(f, w - 3, 6 + 40, text, TA_RIGHT | TA_TOP);
                    // with a background of its own, filled under the text first
                    s.T.Opaque = true;
                    s.T.BkColor = 0xC0FFC0;
                    s.Out(f, 20, 6 + 80, text, TA_LEFT | TA_TOP);
                    return s.S;
                };
                TPoint wantEnd;
                const TPixelSurface want = draw(false, &wantEnd);
                for (int n = 0; n < 4; ++n) {
                    TPoint end;
                    const TPixelSurface got = draw(true, &end);
                    EXPECT_EQ(end, wantEnd) << c.Name << " draw " << n;
                    int changed = 0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            changed += want.At(x, y) != under.At(x, y);
                            ASSERT_EQ(got.At(x, y), want.At(x, y)) << c.Name << " draw " << n << " at " << x << "," << y;
                        }
                    EXPECT_GT(changed, 100) << c.Name;
                }
            }
        }
    }
    EXPECT_GT(TTextRunCache::OfThread().Pixels(), 0u);
}

// Runs are kept by their characters, not by the bytes that hold them: a run of bytes and
// a wide run held in the same bytes ("AB" and the one character 0x4241) each draw as
// themselves, whichever was kept first.
TEST(TextDraw, ByteRunsAndWideRunsInTheSameBytesAreKeptApart) {
    auto font = MakeFont("Tahoma", -13);
    const String bytes = "AB";
    const std::u16string wide = u"\x4241";
    auto draw = [&](bool Wide) {
        Canvas s;
        s.S.Resize(60, 30, 0xFFFFFFFFu);
        TPoint end;
        for (int n = 0; n < 3; ++n)
            end = Wide ? TextRunOut(s.T, font.get(), 2, 4, TA_LEFT | TA_TOP, 0, nullptr, wide.data(), 1)
                       : s.Out(font.get(), 2, 4, bytes);
        return std::pair{s.S.Pixels, end};
    };
    TextRunsFromCache() = false;
    const auto wantBytes = draw(false), wantWide = draw(true);
    TextRunsFromCache() = true;
    ASSERT_NE(wantBytes, wantWide);
    for (bool wideFirst : {false, true}) {
        TTextRunCache::OfThread().Clear();
        EXPECT_EQ(draw(wideFirst), wideFirst ? wantWide : wantBytes);
        EXPECT_EQ(draw(!wideFirst), wideFirst ? wantBytes : wantWide);
    }
}
