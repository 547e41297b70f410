// Text beyond Windows-1251: the byte codes of the "Symbol" face, the wide (UTF-16) text
// functions that take the narrow ones' flags, and text put in a path as outlines.
#include <gtest/gtest.h>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/TextOut.h"
#include "tests/platform/gfx/GfxTestSupport.h"
#include "tests/platform/gfx/TextTestHelpers.h"

namespace {

// Draws the same picture by two routes, the byte code in the Symbol face and the Unicode character
// in Arial, and compares the pixels.
TEST(SymbolFace, ByteB7IsTheSolidBullet) {
    // Both fonts need the same height, or the bullets could not match pixel for pixel.
    TFontHandle symbol = MakeFont("Symbol", -32), arial = MakeFont("Arial", -32);
    TestSurface coded(60, 50), unicode(60, 50);
    SelectObject(coded.DC, symbol.get());
    SelectObject(unicode.DC, arial.get());
    ExtTextOut(coded.DC, 5, 5, 0, nullptr, "\xB7", 1, nullptr);
    const char16_t bullet[] = u"\u2022";
    ExtTextOutW(unicode.DC, 5, 5, 0, nullptr, bullet, 1, nullptr);
    // Two blank surfaces would also be equal, so first make sure that a bullet was drawn at all.
    EXPECT_GT(unicode.CountNot(), 20);
    EXPECT_EQ(coded.Pixels.Pixels, unicode.Pixels.Pixels) << coded.Picture();

    // Its letters are Greek, and it says it is a symbol font.
    TestSurface alpha(60, 50), latin(60, 50);
    // The same byte "a" goes through both faces. Different pixels show that Symbol maps its
    // letters by its own table instead of borrowing Arial's.
    SelectObject(alpha.DC, symbol.get());
    SelectObject(latin.DC, arial.get());
    ExtTextOut(alpha.DC, 5, 5, 0, nullptr, "a", 1, nullptr);
    ExtTextOut(latin.DC, 5, 5, 0, nullptr, "a", 1, nullptr);
    EXPECT_NE(alpha.Pixels.Pixels, latin.Pixels.Pixels);
    TEXTMETRIC tm;
    GetTextMetrics(alpha.DC, &tm);
    EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
}

struct WideCase {
    unsigned Format;
};
class WideText : public ::testing::TestWithParam<WideCase> {};

// Runs each flag set through the narrow and the wide call with the same font, rectangle and
// margin, then compares all they give back.
TEST_P(WideText, MeasuresAndDrawsAsTheNarrowCallOnTheSameCharacters) {
    const unsigned format = GetParam().Format;
    TFontHandle font = MakeFont("Tahoma", -15);
    TestSurface narrow(120, 60), wide(120, 60);
    SelectObject(narrow.DC, font.get());
    SelectObject(wide.DC, font.get());
    // The narrow string holds one byte for each character, so lengths counted in bytes and in
    // UTF-16 units agree and uiLengthDrawn can be compared directly.
    String bytes = "Привет мир";
    WideString text = u"Привет мир";
    TRect rn = Rect(4, 4, 70, 56), rw = rn;
    // Each call needs its own parameters, as uiLengthDrawn is written back into them.
    DRAWTEXTPARAMS pn, pw;
    pn.iLeftMargin = pw.iLeftMargin = 3;
    int hn = DrawTextEx(narrow.DC, bytes.c_str(), -1, &rn, format, &pn);
    int hw = DrawTextExW(wide.DC, text.c_str(), -1, &rw, format, &pw);
    EXPECT_EQ(hw, hn);
    EXPECT_EQ(rw, rn);
    EXPECT_EQ(pw.uiLengthDrawn, pn.uiLengthDrawn);
    EXPECT_EQ(wide.Pixels.Pixels, narrow.Pixels.Pixels) << wide.Picture();
}

// The DT_CALCRECT set only measures, so there the rectangle and height carry the comparison; the
// others also draw.
INSTANTIATE_TEST_SUITE_P(Flags, WideText,
                         ::testing::Values(WideCase{DT_SINGLELINE | DT_CENTER | DT_VCENTER},
                                           WideCase{DT_WORDBREAK | DT_NOPREFIX},
                                           WideCase{DT_CALCRECT | DT_WORDBREAK},
                                           WideCase{DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX}));

TEST(WideTextCalls, ExtentAndOutputMatchTheNarrowCallsAndReachBeyondTheCodePage) {
    TFontHandle font = MakeFont("Arial", -16);
    TestSurface narrow(100, 30), wide(100, 30);
    SelectObject(narrow.DC, font.get());
    SelectObject(wide.DC, font.get());
    TSize sn, sw;
    // A count of 6 fits both strings, since each character is one byte here and one UTF-16 unit in
    // the call below.
    ASSERT_TRUE(GetTextExtentPoint32(narrow.DC, "Ярен-М", 6, &sn));
    ASSERT_TRUE(GetTextExtentPoint32W(wide.DC, u"Ярен-М", 6, &sw));
    EXPECT_EQ(sw, sn);
    TRect clip = Rect(0, 0, 40, 30);
    ExtTextOut(narrow.DC, 2, 2, ETO_CLIPPED, &clip, "Ярен-М", 6, nullptr);
    ExtTextOutW(wide.DC, 2, 2, ETO_CLIPPED, &clip, u"Ярен-М", 6, nullptr);
    EXPECT_EQ(wide.Pixels.Pixels, narrow.Pixels.Pixels);

    // A character Windows-1251 has no code for still draws as itself.
    TestSurface omega(30, 30), question(30, 30);
    // The question mark is the usual substitute when a character has no code in a code page.
    // Output unlike it shows that the omega did not pass through such a conversion.
    SelectObject(omega.DC, font.get());
    SelectObject(question.DC, font.get());
    ExtTextOutW(omega.DC, 2, 2, 0, nullptr, u"\u03A9", 1, nullptr);
    ExtTextOut(question.DC, 2, 2, 0, nullptr, "?", 1, nullptr);
    EXPECT_GT(omega.CountNot(), 10);
    EXPECT_NE(omega.Pixels.Pixels, question.Pixels.Pixels);
}

TEST(TextPaths, TextInAPathIsItsOutlineAndStrokesAsARing) {
    TFontHandle font = MakeFont("Arial", -120);
    TestSurface s(120, 140);
    SelectObject(s.DC, font.get());
    // Opaque mode would normally paint a box behind the text. The four crossings counted below
    // show that the path holds only the letter's edges.
    SetBkMode(s.DC, OPAQUE);
    ASSERT_TRUE(BeginPath(s.DC));
    TextOut(s.DC, 10, 0, "O", 1);
    ASSERT_TRUE(EndPath(s.DC));
    EXPECT_EQ(s.CountNot(), 0);  // recorded, not drawn

    // The pen matters only from here on: the path stores shapes, and StrokePath uses the pen
    // selected when it is called.
    SelectTemp(s.DC, CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
    ASSERT_TRUE(StrokePath(s.DC));
    TRect ink = InkBox(s.Pixels);
    ASSERT_GT(ink.Width(), 40) << s.Picture();
    const int cx = (ink.Left + ink.Right) / 2, cy = (ink.Top + ink.Bottom) / 2;
    EXPECT_TRUE(s.IsWhite(cx, cy)) << s.Picture();  // the hole of the O
    int crossings = 0;  // along the middle row: outer edge, inner edge, inner edge, outer edge
    // Counts steps from a white pixel to an inked one, so an edge counts once however thick its
    // stroke is. A solid letter would give 2, one for each side of the ring.
    for (int x = 1; x < s.Pixels.Width; ++x) crossings += s.IsWhite(x - 1, cy) && !s.IsWhite(x, cy);
    EXPECT_EQ(crossings, 4);
}

TEST(TextPaths, AWidenedLineFillsThePensWidth) {
    TestSurface s(100, 40);
    // The pen must be selected before WidenPath, which takes the width of the new outline from it;
    // FillPath then paints that outline with the brush.
    SelectTemp(s.DC, CreatePen(PS_SOLID, 5, RGB(0, 0, 0)));
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    BeginPath(s.DC);
    MoveToEx(s.DC, 10, 20, nullptr);
    LineTo(s.DC, 90, 20);
    EndPath(s.DC);
    ASSERT_TRUE(WidenPath(s.DC));
    ASSERT_TRUE(FillPath(s.DC));
    int rows = 0, top = -1;
    // Column 50 lies halfway along the line, far from the caps. Five rows starting at 18 are rows
    // 18 to 22, centred on the line at 20.
    for (int y = 0; y < s.Pixels.Height; ++y)
        if (!s.IsWhite(50, y)) {
            ++rows;
            if (top < 0) top = y;
        }
    EXPECT_EQ(rows, 5) << s.Picture();
    EXPECT_EQ(top, 18);
    EXPECT_FALSE(s.IsWhite(8, 20));   // the round cap reaches past the end points
    // The cap reaches half the pen's width, about 2.5 pixels, past the end at 10: it covers column
    // 8 but not column 5.
    EXPECT_TRUE(s.IsWhite(5, 20));

    // Widened, the outline of a square is a band: its inside stays clear.
    TestSurface frame(60, 60);
    SelectTemp(frame.DC, CreatePen(PS_SOLID, 4, RGB(0, 0, 0)));
    SelectObject(frame.DC, GetStockObject(BLACK_BRUSH));
    BeginPath(frame.DC);
    Rectangle(frame.DC, 10, 10, 50, 50);
    EndPath(frame.DC);
    ASSERT_TRUE(WidenPath(frame.DC));
    ASSERT_TRUE(FillPath(frame.DC));
    // The pen is 4 wide, so the band reaches about 2 pixels to either side of the edge at 10,
    // while the centre at 30 is 20 pixels from every edge.
    EXPECT_FALSE(frame.IsWhite(10, 30));
    EXPECT_TRUE(frame.IsWhite(30, 30)) << frame.Picture();
    // FillPath used up the path, so widening again needs a new BeginPath and EndPath first.
    EXPECT_FALSE(WidenPath(frame.DC));  // no path left to widen
}

}  // namespace
