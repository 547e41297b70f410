/*
 * Tests fonts from the property object down to single glyphs. A TFont has its properties set, then
 * its handle is read back through GetFontObject and the LOGFONT compared field by field. Later
 * tests take handles straight from MakeFont and put them through face mapping, text metrics and
 * text extents, and the last ones compare glyph coverage from the font instance behind a handle.
 * The parameterised suites share one pattern: a case struct holds the input and the expected
 * result, and one test body runs for each row of the table.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontFaces.h"
#include "platform/gfx/TextMeasure.h"
#include "tests/platform/gfx/TextTestHelpers.h"

struct FontSizeCase {
    int size, height;  // setting either gives the other
};
class FontSizeRule : public ::testing::TestWithParam<FontSizeCase> {};

// Height is size * 96 / 72 rounded to the nearest pixel, with the sign flipped. Size 8 gives
// 10.67, so -11, and back again -11 gives 8.25, so 8. A negative size goes with a positive height,
// as in -12 and 16.
TEST_P(FontSizeRule, SizeAndHeightConvertAt96PixelsPerInch) {
    // Two fonts, so that each direction starts from defaults and can't pass on a value left by the
    // other.
    TFont a, b;
    a.SetSize(GetParam().size);
    EXPECT_EQ(a.Height(), GetParam().height);
    b.SetHeight(GetParam().height);
    EXPECT_EQ(b.Size(), GetParam().size);
}
INSTANTIATE_TEST_SUITE_P(Cases, FontSizeRule,
                         ::testing::Values(FontSizeCase{8, -11}, FontSizeCase{10, -13}, FontSizeCase{12, -16},
                                           FontSizeCase{-12, 16}, FontSizeCase{-9, 12}));

TEST(Font, DefaultsAreTheScreenFont) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color(), 0x80000008u);
    EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
    EXPECT_TRUE(f.Style().empty());
}

TEST(Font, HandleDescribesEveryPropertyAndChangesSignalOnce) {
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &f);
        ++changes;
    };
    // The seven setters below each change a value, so the counter must end at exactly 7.
    f.SetName("Arial");
    f.SetSize(10);
    f.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    f.SetOrientation(900);
    f.SetQuality(fqNonAntialiased);
    f.SetPitch(fpFixed);
    f.SetCharset(RUSSIAN_CHARSET);
    EXPECT_EQ(changes, 7);
    f.SetSize(10);  // unchanged values signal nothing
    // An empty name is ignored rather than stored: no signal comes, and the handle read below
    // still says Arial.
    f.SetName("");
    EXPECT_EQ(changes, 7);

    LOGFONT lf;
    ASSERT_EQ(GetFontObject(f.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // Size 10 is 13.33 pixels, rounded to 13; the minus sign asks for character height without
    // internal leading.
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
    // Orientation is in tenths of a degree, so 900 is a quarter turn. Both LOGFONT angles must
    // carry it.
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfQuality, NONANTIALIASED_QUALITY);
    // The low two bits hold the pitch and the high bits the family, so the mask leaves the family
    // out of the comparison.
    EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);

    // The colour is not part of the handle; the name is.
    HFONT before = f.Handle();
    f.SetColor(0x0000FF);
    EXPECT_EQ(f.Handle(), before);
    EXPECT_EQ(changes, 8);
    f.SetName("Courier New");
    ASSERT_EQ(GetFontObject(f.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
}

TEST(Font, AdoptsAHandleAndAssignCopiesEverything) {
    TFont f;
    // The arguments after the face height are width, escapement, orientation, weight, then the
    // italic, underline and strikeout flags. Only italic is set, which gives the two styles
    // expected below.
    f.SetHandle(CreateFont(20, 0, 450, 450, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman"));
    EXPECT_EQ(f.Name(), "Times New Roman");
    EXPECT_EQ(f.Height(), 20);
    // A positive height is a cell height and turns into a negative size: 20 * 72 / 96 is 15, so
    // -15.
    EXPECT_EQ(f.Size(), -15);
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(f.Orientation(), 450);

    TFont g;
    g.SetColor(0x123456);
    // Counting starts after the handle is set, so only Assign can raise it. Name, height, style
    // and colour all differ between f and g, yet the whole copy must signal once.
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    f.Assign(&g);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Color(), 0x123456u);
    EXPECT_TRUE(f.Style().empty());
}

// Painting assigns a control's font to its canvas again and again: a font that
// describes the same face keeps its handle; any change to the face makes a new one.
TEST(Font, AssignKeepsTheHandleOfTheSameDescriptionOnly) {
    TFont canvasFont, controlFont;
    controlFont.SetColor(clRed);
    // The handle is fetched before the assignment, so there is one to keep when only the colour
    // differs.
    HFONT kept = canvasFont.Handle();
    int changes = 0;
    canvasFont.OnChange = [&](TObject*) { ++changes; };
    canvasFont.Assign(&controlFont);
    EXPECT_EQ(canvasFont.Handle(), kept);
    EXPECT_EQ(canvasFont.Color(), static_cast<Cardinal>(clRed));
    // The handle stays, but the new colour still has to be signalled.
    EXPECT_EQ(changes, 1);
    controlFont.SetStyle({fsBold});
    canvasFont.Assign(&controlFont);
    LOGFONT lf;
    GetFontObject(canvasFont.Handle(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

TEST(FontObject, GetObjectReadsTheDescriptionBack) {
    LOGFONT in;
    in.lfHeight = -14;
    in.lfEscapement = 300;
    in.lfWeight = FW_SEMIBOLD;
    in.lfQuality = ANTIALIASED_QUALITY;
    // All LF_FACESIZE characters are filled, so reading the name as a C string would run past the
    // array. The name that comes back must give up its last character to the terminator, hence
    // LF_FACESIZE - 1 below.
    std::memset(in.lfFaceName, 'A', LF_FACESIZE);  // no terminator: cut, not overrun
    TFontHandle font(CreateFontIndirect(&in));
    LOGFONT out;
    // With a null buffer the call only reports how many bytes the description needs.
    EXPECT_EQ(GetFontObject(font.get(), 0, nullptr), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(GetFontObject(font.get(), sizeof out, &out), static_cast<int>(sizeof out));
    EXPECT_EQ(out.lfHeight, -14);
    EXPECT_EQ(out.lfEscapement, 300);
    EXPECT_EQ(out.lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(out.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(std::strlen(out.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
    EXPECT_EQ(GetFontObject(nullptr, sizeof out, &out), 0);
    EXPECT_EQ(GetFontObject(font.get(), 8, &out), 8);  // a short buffer gets what fits
}

// Family and trueType are independent: MS Sans Serif and Tahoma both map to ffSans, but only
// Tahoma reports TrueType.
struct FaceCase {
    const char* name;
    TFaceFamily family;
    bool trueType;
};
class FaceNames : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceNames, MapToTheInstalledFamilyAndReportTrueTypeAsTheOriginalDid) {
    const FaceCase& c = GetParam();
    TFaceMapping m = MapFaceName(c.name, DEFAULT_PITCH);
    EXPECT_EQ(m.Family, c.family);
    auto font = MakeFont(c.name, -11);
    TEXTMETRIC tm = GetFontTextMetrics(font.get());
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.trueType);
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.family == ffMono);  // set means variable
}
INSTANTIATE_TEST_SUITE_P(Cases, FaceNames,
                         ::testing::Values(FaceCase{"MS Sans Serif", ffSans, false}, FaceCase{"Tahoma", ffSans, true},
                                           FaceCase{"arial", ffSans, true}, FaceCase{"Verdana", ffSans, true},
                                           FaceCase{"Times New Roman", ffSerif, true},
                                           FaceCase{"MS Serif", ffSerif, false},
                                           FaceCase{"Courier New", ffMono, true}, FaceCase{"Courier", ffMono, false},
                                           FaceCase{"System", ffSans, false},
                                           FaceCase{"No Such Face", ffSans, true}));

// When the name is not known, the pitch and family bits decide. Fixed pitch or FF_MODERN alone is
// enough for the monospaced family, FF_ROMAN leads to the serif one, and an empty name is handled
// like an unknown one.
TEST(FontFaces, UnknownNamesFollowPitchAndFamily) {
    EXPECT_EQ(MapFaceName("Nowhere", FIXED_PITCH).Family, ffMono);
    EXPECT_EQ(MapFaceName("Nowhere", FF_MODERN).Family, ffMono);
    EXPECT_EQ(MapFaceName("Nowhere", FF_ROMAN | VARIABLE_PITCH).Family, ffSerif);
    EXPECT_EQ(MapFaceName("", FF_SWISS).Family, ffSans);
}

TEST(FontFaces, SansNamesShareOneFaceAndCourierIsMonospaced) {
    auto sans = MakeFont("MS Sans Serif", -11), tahoma = MakeFont("Tahoma", -11), arial = MakeFont("Arial", -11);
    // The sample mixes Cyrillic, Latin, a space and digits, so equal widths mean more than one
    // agreeing alphabet.
    const String sample = "Таймаут Wq 123";
    int w = TextExtent(sans.get(), sample).cx;
    EXPECT_EQ(TextExtent(tahoma.get(), sample).cx, w);
    EXPECT_EQ(TextExtent(arial.get(), sample).cx, w);
    EXPECT_EQ(&tahoma->Instance(), &arial->Instance());  // one realisation, one glyph cache
    // The bitmap-era name measures the same but draws hard-edged glyphs of its own.
    EXPECT_NE(&sans->Instance(), &arial->Instance());

    auto courier = MakeFont("Courier New", -13);
    EXPECT_EQ(TextExtent(courier.get(), "iiii").cx, TextExtent(courier.get(), "WWWW").cx);
    EXPECT_EQ(TextExtent(courier.get(), "ЖЖЖЖ").cx, TextExtent(courier.get(), "iiii").cx);
    // A counter-check: in a proportional face the same two strings must differ, or the equal
    // widths above would prove nothing.
    EXPECT_LT(TextExtent(arial.get(), "iiii").cx, TextExtent(arial.get(), "WWWW").cx);
}

struct MetricCase {
    const char* face;
    int height;
    int weight;
};
class FontMetrics : public ::testing::TestWithParam<MetricCase> {};

// The sign of the height picks the rule. For Arial at -16, the cell height minus internal leading
// must be 16; for Arial at 14, the cell height itself must be 14.
TEST_P(FontMetrics, HeightIsAscentPlusDescentAndTheCellHoldsTheEm) {
    const MetricCase& c = GetParam();
    auto font = MakeFont(c.face, c.height, 0, c.weight);
    TEXTMETRIC tm = GetFontTextMetrics(font.get());
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmDescent, 0);
    if (c.height < 0)
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    else
        EXPECT_EQ(tm.tmHeight, c.height);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmCharSet, RUSSIAN_CHARSET);
}
INSTANTIATE_TEST_SUITE_P(Cases, FontMetrics,
                         ::testing::Values(MetricCase{"MS Sans Serif", -11, FW_NORMAL},
                                           MetricCase{"Arial", -16, FW_BOLD}, MetricCase{"Arial", 14, FW_NORMAL},
                                           MetricCase{"Times New Roman", -24, FW_NORMAL},
                                           MetricCase{"Courier New", 20, FW_BOLD}));

// Size 8 turns into height -11, so both routes must end in equal metrics. A 13-pixel cell around
// an 11-pixel em leaves 2 pixels of internal leading.
TEST(FontMetrics, SizeEightAndHeightMinusElevenAreTheSameFont) {
    TFont bySize;
    bySize.SetName("Arial");
    bySize.SetSize(8);
    auto byHeight = MakeFont("Arial", -11);
    TEXTMETRIC a = GetFontTextMetrics(bySize.Handle()), b = GetFontTextMetrics(byHeight.get());
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    // The default screen font keeps the 13-pixel cell layouts were made for.
    EXPECT_EQ(a.tmHeight, 13);
}

// Bytes 0xC0 to 0xFF run from А to я in Unicode order, so both ends are checked. Ё and ё lie
// outside that run and need entries of their own. Byte 0x98 has no character, which is reported as
// code 0.
TEST(FontFaces, EveryWindows1251ByteHasItsCharacter) {
    EXPECT_EQ(Cp1251ToUnicode('A'), U'A');
    EXPECT_EQ(Cp1251ToUnicode(0xC0), U'А');
    EXPECT_EQ(Cp1251ToUnicode(0xFF), U'я');
    EXPECT_EQ(Cp1251ToUnicode(0xA8), U'Ё');
    EXPECT_EQ(Cp1251ToUnicode(0xB8), U'ё');
    EXPECT_EQ(Cp1251ToUnicode(0xB9), U'№');
    EXPECT_EQ(Cp1251ToUnicode(0x88), U'€');
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\0');
}

TEST(FontFaces, MissingGlyphsComeFromTheFallbackOrTheReplacementGlyph) {
    auto font = MakeFont("Arial", -16);
    const TFontInstance& fi = font->Instance();
    // These references are held across later lookups in the same instance, so loading another
    // glyph must not move or drop the earlier ones.
    const TGlyph& none = fi.UnicodeGlyph(0x10FFFD);  // in no face: the replacement glyph
    const TGlyph& unmapped = fi.CharGlyph(0x98);     // a byte with no character
    // A missing character must take up room and show ink, so it can't vanish from the text.
    EXPECT_GT(none.Advance, 0);
    EXPECT_FALSE(none.Coverage.empty());
    EXPECT_EQ(unmapped.Coverage, none.Coverage);
    const TGlyph& snowman = fi.UnicodeGlyph(0x2603);  // only the fallback face has it
    EXPECT_FALSE(snowman.Coverage.empty());
    EXPECT_NE(snowman.Coverage, none.Coverage);
    // Д is byte 0xC4 in Windows-1251, which is negative where char is signed; the cast turns it
    // into 196 before the lookup.
    const TGlyph& de = fi.CharGlyph(static_cast<Byte>('Д'));
    EXPECT_NE(de.Coverage, none.Coverage);
}

// Hinted hard-edged, a bold face's stems snap to the regular face's single pixel at text
// sizes: such bold is the regular glyph struck twice, one pixel apart, a pixel wider.
// Smoothed bold keeps the bold face's own glyphs.
struct BoldCase {
    const char* face;
    int height;
    Byte quality;
    bool struck;
};
class BoldGlyphs : public ::testing::TestWithParam<BoldCase> {};

TEST_P(BoldGlyphs, HardEdgedBoldIsTheRegularGlyphStruckTwice) {
    const BoldCase& c = GetParam();
    auto regular = MakeFont(c.face, c.height, 0, FW_NORMAL, false, false, c.quality);
    auto bold = MakeFont(c.face, c.height, 0, FW_BOLD, false, false, c.quality);
    EXPECT_GT(GetFontTextMetrics(bold.get()).tmAveCharWidth, GetFontTextMetrics(regular.get()).tmAveCharWidth);
    for (Byte ch : {Byte('H'), Byte(0xCD) /* Н */, Byte(0xEE) /* о */, Byte('W')}) {
        // Cast to int so a failure shows the byte's number rather than a raw character.
        SCOPED_TRACE(int(ch));
        const TGlyph& r = regular->Instance().CharGlyph(ch);
        const TGlyph& b = bold->Instance().CharGlyph(ch);
        // Reads outside the glyph count as blank. The struck comparison below depends on this at
        // both edges, where it looks one column left of the regular glyph or one column past its
        // right side.
        auto at = [](const TGlyph& g, int x, int y) {
            return x < 0 || x >= g.Width || y < 0 || y >= g.Height ? 0 : g.Coverage[size_t(y) * g.Width + x];
        };
        // Ink is the number of pixels covered at least half, that is, above 127 of 255.
        int regularInk = 0, boldInk = 0;
        for (int y = 0; y < r.Height; ++y)
            for (int x = 0; x < r.Width; ++x) regularInk += at(r, x, y) > 127;
        for (int y = 0; y < b.Height; ++y)
            for (int x = 0; x < b.Width; ++x) boldInk += at(b, x, y) > 127;
        if (!c.struck) {
            EXPECT_NE(b.Coverage, r.Coverage);  // the bold face's own glyph
            continue;
        }
        EXPECT_EQ(b.Advance, r.Advance + 1);
        // These two stop the test at once, since comparing pixels makes sense only when the boxes
        // line up.
        ASSERT_EQ(b.Width, r.Width + 1);
        ASSERT_EQ(b.Height, r.Height);
        EXPECT_EQ(b.Left, r.Left);
        EXPECT_EQ(b.Top, r.Top);
        // Each bold pixel is the darker of the regular pixel and its left neighbour. A stem in
        // column 3 alone must fill columns 3 and 4, and the extra last column holds only the
        // shifted copy.
        for (int y = 0; y < b.Height; ++y)
            for (int x = 0; x < b.Width; ++x)
                ASSERT_EQ(at(b, x, y), std::max(at(r, x, y), at(r, x - 1, y))) << x << "," << y;
        // Vertical stems double but horizontal strokes grow by just one pixel, so the bound is
        // half as much again: 15 regular pixels need at least 23 bold ones.
        EXPECT_GT(boldInk, regularInk * 3 / 2);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, BoldGlyphs,
                         ::testing::Values(BoldCase{"MS Sans Serif", -11, DEFAULT_QUALITY, true},
                                           BoldCase{"Tahoma", -11, NONANTIALIASED_QUALITY, true},
                                           BoldCase{"Arial", -16, ANTIALIASED_QUALITY, false}));
