// HTML text: tags, fonts saved and restored, the shared stacks, measuring, entities,
// errors and the picture placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "charts/canvas/Diahtml.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// A chart canvas that logs each text it draws: the text, where, and whether bold.
class THtmlLoggingCanvas : public TDiaCanvas3D {
public:
    // Logs first and then draws through the base class, so tests can check the calls and the
    // pixels of the same run.
    void TextOut(Integer X, Integer Y, const String& Text) override {
        // Gives entries such as "b@17,5 bold". The style is read at the moment of the call, which
        // shows the font in force for this piece of text and not the one left at the end.
        Log.push_back(Text + "@" + std::to_string(X) + "," + std::to_string(Y) +
                      (Font()->Style().contains(fsBold) ? " bold" : ""));
        TDiaCanvas3D::TextOut(X, Y, Text);
    }
    std::vector<std::string> Log;
};

// Empty stacks and a plain 8-point font before each case.
struct THtmlCase {
    THtmlCase() : painted(300, 120) {
        // The stacks are shared by all calls and tests. Entries left by an earlier test would
        // otherwise be closed by a </> in this one and change its font.
        HtmlTagStack()->Clear();
        HtmlFontStack()->Clear();
        // The sizes expected in the tests start from this 8: <BIG> gives 10 and SIZE=+3 gives 11.
        Font()->SetSize(8);
        Font()->SetStyle({});
    }
    TFont* Font() { return painted.canvas.Font(); }
    TPaintedCanvas<THtmlLoggingCanvas> painted;
};

// Pictures come from the hooks: "dot.bmp" is a 12 x 7 bitmap of blue, other sources
// fail to download.
void HookDotPicture() {
    // The extension is compared with its dot and in capitals, although the sources are written as
    // "dot.bmp". Both hooks are global, so a test that sets them has to put them back to nullptr
    // before it ends.
    GraphicFileExtension = [](const String& Ext) -> TGraphic* { return Ext == ".BMP" ? new TBitmap : nullptr; };
    // Returns 0 for success and another number for failure. The bitmap is written to the stream as
    // a file would be, so the picture is really loaded from it.
    GraphicDownload = [](const String& Source, TMemoryStream* Stream) -> Integer {
        if (Source != "dot.bmp") return 1;
        TBitmap b;
        b.SetSize(12, 7);
        b.Canvas()->Brush()->SetColor(clBlue);
        b.Canvas()->FillRect(TRect{0, 0, 12, 7});
        b.SaveToStream(Stream);
        return 0;
    };
}

} // namespace

TEST(Diahtml, StyleTagsAndTheSharedTagStack) {
    THtmlCase c;
    TDiaCanvas* canvas = &c.painted.canvas;
    // Widths are measured, not written as numbers, because they depend on the font. The bold width
    // is taken separately below, since "c" starts after a bold "b".
    const Integer wa = canvas->TextWidth(String("a"));
    HtmlTextOut(canvas, 10, 5, "a<B>b</B>c");
    c.Font()->SetStyle({fsBold});
    const Integer wb = canvas->TextWidth(String("b"));
    c.Font()->SetStyle({});
    const std::vector<std::string> expected = {"a@10,5", "b@" + std::to_string(10 + wa) + ",5 bold",
                                               "c@" + std::to_string(10 + wa + wb) + ",5"};
    EXPECT_EQ(c.painted.canvas.Log, expected);
    // The named </B> ends bold, as the plain "c" shows, but its "<B>" entry remains. A bare </>
    // takes the entry off, as in the <B>x</> row of the next test.
    ASSERT_EQ(HtmlTagStack()->Count(), 1);
    EXPECT_EQ(HtmlTagStack()->Strings(0), "<B>") << "the tag stays for the next call";
}

TEST(Diahtml, TagsChangeTheFontAndTheClosingTagUndoes) {
    const struct {
        const char* Text;
        int Size;
        bool Bold;
        // In these rows BIG, SMALL, the headings and FONT save the old font on the font stack,
        // while B and STRONG only push a tag. In <BIG><B>x</> the closing tag therefore undoes
        // bold alone: the size stays 10 and one saved font remains.
        int Tags, Fonts;   // what stays on the stacks
    } cases[] = {
        {"<BIG>x</>", 8, false, 0, 0},       // the font comes back from the font stack
        {"<B>x</>", 8, false, 0, 0},         // bold goes through the tag stack
        {"<BIG><B>x</>", 10, false, 0, 1},   // the last tag saved no font: the tag stack pops
        {"<H1>x", 48, false, 0, 1},
        {"<H6>x", 8, false, 0, 1},
        {"<BIG>x", 10, false, 0, 1},
        {"<SMALL>x", 6, false, 0, 1},
        {"<FONT SIZE=+3>x", 11, false, 0, 1},
        {"<FONT size=12 weight=BOLD, ITALIC>x", 12, true, 0, 1},
        {"<FONT SIZE=20>x</FONT>", 8, false, 0, 0},
        {"<STRONG>x", 8, true, 1, 0},
    };
    for (const auto& k : cases) {
        // A new case for each row empties the stacks and sets size 8 again, so rows cannot affect
        // each other.
        THtmlCase c;
        HtmlTextOut(&c.painted.canvas, 0, 0, k.Text);
        // Read after the call has returned: a tag that was not closed leaves its change on the
        // canvas font.
        EXPECT_EQ(c.Font()->Size(), k.Size) << k.Text;
        EXPECT_EQ(c.Font()->Style().contains(fsBold), k.Bold) << k.Text;
        EXPECT_EQ(HtmlTagStack()->Count(), k.Tags) << k.Text;
        EXPECT_EQ(HtmlFontStack()->Count(), k.Fonts) << k.Text;
    }
}

TEST(Diahtml, FontAttributes) {
    THtmlCase c;
    c.Font()->SetStyle({fsBold, fsItalic});
    const Cardinal before = c.Font()->Color();
    HtmlTextOut(&c.painted.canvas, 0, 0, "<FONT COLOR=#102030 NAME=\"Courier New\">x");
    // HTML writes red, green, blue, while TColor keeps blue in the highest byte, so #102030 turns
    // into 0x302010.
    EXPECT_EQ(c.Font()->Color(), TColor(0x302010));
    EXPECT_EQ(c.Font()->Name(), "Courier New");
    ASSERT_EQ(HtmlFontStack()->Count(), 1);
    // The saved font is itself text in the form of a FONT tag. Only the part with the styles is
    // searched for, as the rest depends on the font in use.
    EXPECT_NE(HtmlFontStack()->Strings(0).find(" weight=BOLD, ITALIC>"), String::npos) << HtmlFontStack()->Strings(0);
    // Closing in a second call works because the saved font waits on the shared stack.
    HtmlTextOut(&c.painted.canvas, 0, 0, "</FONT>");
    EXPECT_EQ(c.Font()->Style(), (TFontStyles{fsBold, fsItalic})) << "both styles come back";
    EXPECT_EQ(c.Font()->Color(), before) << "a system colour comes back too";

    // Covers names with and without the cl prefix, in either case, and a plain number: 255 fills
    // the lowest byte, which is red.
    for (auto [text, color] : {std::pair{"<FONT COLOR=red>", 0x0000FF}, {"<FONT color=Lime>", 0x00FF00},
                               {"<FONT COLOR=clNavy>", 0x800000}, {"<FONT COLOR=255>", 0x0000FF}}) {
        HtmlTextOut(&c.painted.canvas, 0, 0, text);
        EXPECT_EQ(c.Font()->Color(), color) << text;
    }
}

TEST(Diahtml, Errors) {
    const struct {
        const char* Text;
        const char* Message;
        // Tells which of the two exception types is expected. Each handler checks it, so a right
        // message in the wrong type still fails.
        bool Parser;
    } cases[] = {
        {"ab<B", "Missing > at B", true},
        {"<FONT X=1>", "Unknown field in FONT: X", false},
        {"<FONT WEIGHT=HEAVY>", "Unknown field in FONT WEIGHT=HEAVY", false},
    };
    for (const auto& k : cases) {
        THtmlCase c;
        try {
            HtmlTextOut(&c.painted.canvas, 0, 0, k.Text);
            // Without this line a text that raises nothing would pass unnoticed.
            ADD_FAILURE() << k.Text << " raised nothing";
        } catch (const HtmlParserException& e) {
            EXPECT_TRUE(k.Parser) << k.Text;
            EXPECT_EQ(e.Message(), k.Message);
        } catch (const Exception& e) {
            EXPECT_FALSE(k.Parser) << k.Text;
            EXPECT_EQ(e.Message(), k.Message);
        }
    }
}

TEST(Diahtml, ExtentOfLinesAndEntities) {
    THtmlCase c;
    TDiaCanvas* canvas = &c.painted.canvas;
    // A size whose font is 13 pixels high.
    int size = 4;
    while (size < 30 && canvas->FontHeight() != 13) c.Font()->SetSize(++size);
    // The extents below are written with this height, so the test stops here if no size up to 30
    // gives it.
    ASSERT_EQ(canvas->FontHeight(), 13);
    const Integer wide = canvas->TextWidth(String("abcdef"));
    // The width is that of the widest line, whether it comes last or, as in the next check, first.
    // The height stays 13 although there are two lines.
    EXPECT_EQ(HtmlTextExtent(canvas, "ab<BR>abcdef"), (TSize{wide, 13}));
    EXPECT_EQ(HtmlTextExtent(canvas, "abcdef<P>ab"), (TSize{wide, 13}));
    // Had the line not ended, "ab" would follow on the same line and the width would exceed that
    // of "abcdef".
    EXPECT_EQ(HtmlTextExtent(canvas, "abcdef\r\n</B>ab"), (TSize{wide, 13})) << "a text ending the line";
    EXPECT_EQ(HtmlTextExtent(canvas, "ab\r\nab").cx, canvas->TextWidth(String("ab\r\nab"))) << "only at its end";
    EXPECT_EQ(HtmlTextExtent(canvas, "</>ab").cx, canvas->TextWidth(String("ab"))) << "nothing to close, nothing drawn";
    EXPECT_TRUE(c.painted.canvas.Log.empty()) << "measuring draws no text";

    HtmlTextOut(canvas, 0, 0, "&amp;lt;&gt;&quot;<X>");
    ASSERT_EQ(c.painted.canvas.Log.size(), 2u);
    // Entities are replaced once only: &amp;lt; becomes &lt; and is not turned into < by a second
    // pass.
    EXPECT_EQ(c.painted.canvas.Log[0], "&lt;>\"@0,0");
    // The position is cut off because it depends on the width of the text before it.
    EXPECT_EQ(c.painted.canvas.Log[1].substr(0, 4), "<X>@") << "an unknown tag is text";
}

TEST(Diahtml, PictureWithoutHooksDrawsThePlaceholder) {
    THtmlCase c;
    // Grey differs from both the red and the white of the placeholder, so its edges can be told
    // from the background.
    c.painted.Fill(clGray);
    HtmlTextOut(&c.painted.canvas, 30, 20, "<IMG SRC=\"a.png\">");
    const struct {
        int X, Y;
        // Starting at 30,20, the red top edge runs to column 69, which makes it 40 wide. The
        // centre at 50,40 is red too, the inside beside it is white, and the points just outside
        // stay grey.
        COLORREF Color;
    } pixels[] = {{30, 20, 0x0000FF}, {50, 40, 0x0000FF}, {40, 50, 0xFFFFFF}, {69, 20, 0x0000FF},
                  {70, 60, 0x808080}, {29, 20, 0x808080}};
    for (const auto& p : pixels) EXPECT_EQ(c.painted.At(p.X, p.Y), p.Color) << p.X << "," << p.Y;
    const Integer w = c.painted.canvas.TextWidth(String("ab"));
    EXPECT_EQ(HtmlTextExtent(&c.painted.canvas, "<IMG SRC=a.png>ab").cx, w) << "X does not move";
    EXPECT_EQ(HtmlTextExtent(&c.painted.canvas, "<IMG WIDTH=10>ab").cx, w) << "no source, nothing";
}

TEST(Diahtml, PictureFromTheHooks) {
    THtmlCase c;
    HookDotPicture();
    const Integer w = c.painted.canvas.TextWidth(String("ab"));
    // The text moves on by the picture's own 12 pixels, or by WIDTH where the tag gives one. A
    // failed download moves it by nothing.
    EXPECT_EQ(HtmlTextExtent(&c.painted.canvas, "<IMG SRC=dot.bmp>ab").cx, 12 + w);
    EXPECT_EQ(HtmlTextExtent(&c.painted.canvas, "<IMG SRC=dot.bmp WIDTH=20>ab").cx, 20 + w);
    EXPECT_EQ(HtmlTextExtent(&c.painted.canvas, "<IMG SRC=gone.bmp>ab").cx, w) << "a failed download";
    // The hooks outlive this test, and the placeholder test relies on them being unset.
    GraphicFileExtension = nullptr;
    GraphicDownload = nullptr;
}

// Measuring moves past rules and pictures as drawing does, but leaves every pixel of the
// canvas as it was: a missing picture's placeholder, a picture that loads, a rule and plain
// text alike.
TEST(Diahtml, MeasuringDrawsNothing) {
    THtmlCase c;
    HookDotPicture();
    TDiaCanvas* canvas = &c.painted.canvas;
    const Integer ab = canvas->TextWidth(String("ab")), abc = canvas->TextWidth(String("abc"));
    const Integer high = canvas->FontHeight();
    const struct {
        const char* Text;
        // The height is one line of text in every row: neither the picture's 7 or 9 pixels nor the
        // rule adds to it. The missing picture does not count its WIDTH=30 either.
        TSize Extent;
    } cases[] = {
        {"<IMG SRC=\"missing.png\" WIDTH=30 HEIGHT=20>ab", {ab, high}},
        {"<IMG SRC=gone.bmp>ab", {ab, high}},
        {"<IMG SRC=dot.bmp>ab", {12 + ab, high}},
        {"<IMG SRC=dot.bmp WIDTH=20 HEIGHT=9>ab", {20 + ab, high}},
        {"ab<HR>abc", {abc, high}},
        {"plain ab", {canvas->TextWidth(String("plain ab")), high}},
    };
    for (const auto& k : cases) {
        c.painted.Fill(clTeal);
        // Colours chosen to be recognised afterwards, so measuring that changed the pen or brush
        // and did not restore it would be noticed.
        canvas->Pen()->SetColor(clGreen);
        canvas->Brush()->SetColor(clYellow);
        EXPECT_EQ(HtmlTextExtent(canvas, k.Text), k.Extent) << k.Text;
        // Counts over the whole bitmap, so a failure shows how much was painted. 0x808000 is the
        // teal fill as At returns it.
        int changed = 0;
        for (int y = 0; y < c.painted.Painted().Height(); ++y)
            for (int x = 0; x < c.painted.Painted().Width(); ++x) changed += c.painted.At(x, y) != 0x808000;
        EXPECT_EQ(changed, 0) << k.Text << ": pixels painted while measuring";
        EXPECT_EQ(canvas->Pen()->Color(), clGreen) << k.Text;
        EXPECT_EQ(canvas->Brush()->Color(), clYellow) << k.Text;
    }
    EXPECT_TRUE(c.painted.canvas.Log.empty());

    // Drawn, the picture lands where the text starts.
    HtmlTextOut(canvas, 30, 10, "<IMG SRC=dot.bmp>");
    // The 12 x 7 picture at 30,10 ends at column 41 and row 16, so 42,16 is the first pixel beyond
    // it and still teal. Blue is the highest byte here.
    EXPECT_EQ(c.painted.At(30, 10), 0xFF0000u);
    EXPECT_EQ(c.painted.At(41, 16), 0xFF0000u);
    EXPECT_EQ(c.painted.At(42, 16), 0x808000u);
    GraphicFileExtension = nullptr;
    GraphicDownload = nullptr;
}

// HTML samples for a person to look at.
TEST(Diahtml, Snapshot) {
    // Nine samples of 35 pixels from 5 end at 320, inside the height of 330. More samples need a
    // taller canvas.
    TPaintedCanvas<> painted(420, 330);
    painted.canvas.Font()->SetSize(10);
    HtmlTagStack()->Clear();
    HtmlFontStack()->Clear();
    const char* samples[] = {
        "Plain, <B>bold</B>, <I>italic</I>, <U>underlined</U> and <STRIKE>struck</STRIKE>",
        "<BIG>Big</> and <SMALL>small</>; H<SUB>2</SUB>O and x<SUPER>2</SUPER>",
        "<FONT COLOR=red SIZE=+4>Red and larger</FONT> <FONT COLOR=#008000 WEIGHT=BOLD, ITALIC>green</FONT>",
        "<H3>Heading three</>",
        "<PRE>fixed width</PRE> &lt;tag&gt; &amp; &quot;quoted&quot;",
        "Two lines<BR>joined by a break",
        "<CENTER>centred</CENTER>",
        "A rule:<HR>",
        "Picture <IMG SRC=\"missing.png\" WIDTH=30 HEIGHT=20> placeholder",
    };
    // Runs before measuring and again before drawing, so both start from the same font even if a
    // sample leaves a change behind.
    auto plainFont = [&] {
        painted.canvas.Font()->SetSize(10);
        painted.canvas.Font()->SetStyle({});
        painted.canvas.Font()->SetColor(clBlack);
    };
    std::vector<TSize> extents;
    int y = 5;
    for (const char* s : samples) {
        plainFont();
        extents.push_back(HtmlTextExtent(&painted.canvas, s));
        plainFont();
        HtmlTextOut(&painted.canvas, 5, y, s);
        y += 35;
    }
    // Saved ahead of the checks, so the picture is there to look at when one of them fails.
    SaveSurfaceToPNG(painted.Painted().Surface(), SnapshotPath("chart-html.png"));

    // Each sample's ink lies in its own band, and, unless centred or ruled across, no
    // further right than the width measured for it; only the third sample has green ink,
    // and red but for the missing picture's red frame.
    TBitmap& drawn = painted.Painted();
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        const int top = 5 + int(i) * 35;
        TRect ink{0, 0, 0, 0};
        int red = 0, green = 0;
        for (int py = top; py < top + 35; ++py)
            for (int px = 0; px < drawn.Width(); ++px) {
                const COLORREF c = painted.At(px, py);
                if (c == RGB(255, 255, 255)) continue;
                // The limits leave room for the softened edges of letters, while black and grey
                // ink counts as neither colour.
                red += Red(c) > 0xA0 && Green(c) < 0x60 && Blue(c) < 0x60;
                green += Green(c) > 0x60 && Red(c) < 0x40 && Blue(c) < 0x40;
                // A right edge of 0 means that no ink was found yet, since the first pixel sets it
                // to at least 1. Without this the box would always reach back to 0,0.
                if (ink.Right == 0) ink = {px, py, px + 1, py + 1};
                ink = {std::min(ink.Left, px), std::min(ink.Top, py), std::max(ink.Right, px + 1),
                       std::max(ink.Bottom, py + 1)};
            }
        ASSERT_GT(ink.Width(), 0) << samples[i];
        EXPECT_GE(ink.Left, 5) << samples[i];
        EXPECT_EQ(red > 0, i == 2 || i == 8) << samples[i] << ": red ink";
        EXPECT_EQ(green > 0, i == 2) << samples[i] << ": green ink";
        const std::string text = samples[i];
        if (text.find("CENTER") != std::string::npos || text.find("<HR>") != std::string::npos) continue;
        EXPECT_LE(ink.Right, 5 + extents[i].cx + 1) << samples[i];
        // The ink has to fill more than half of the measured width, which catches a measurement
        // that is far too large, as the check before catches one too small.
        EXPECT_GT(ink.Width() * 2, extents[i].cx) << samples[i] << ": the measured width is drawn";
    }
}
