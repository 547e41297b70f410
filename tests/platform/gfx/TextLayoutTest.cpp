/*
 * Checks how text is broken into lines, placed and painted for the DT_ format flags. LayoutText
 * returns the result as data (lines, pieces, underlines, positions), which the tests read
 * directly, while DrawTextOnTarget paints into a small canvas whose pixels are read back. Expected
 * sizes are taken from the same font through TextExtent and GetFontTextMetrics rather than written
 * as fixed pixel counts, so the checks are mostly relations between measuring, laying out and
 * drawing. The last test runs two drawing paths side by side and demands equal pixels, rectangles
 * and listener logs.
 */
#include <gtest/gtest.h>

#include "platform/gfx/FontFaces.h"
#include "platform/gfx/TextDraw.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/CodePages.h"
#include "tests/platform/gfx/TextTestHelpers.h"

namespace {

// Differs from both the white surface and the black text, so ColorBox can find the filled
// background by it. No alpha is needed, because ColorBox compares the low 24 bits.
constexpr std::uint32_t kLayoutBk = 0x00FF00;

// The target points at the canvas's own surface, so a copied canvas would still draw on the
// original; declare one in place for each drawing. An untouched surface reads as white, which
// InkBox takes as "no ink".
struct LayoutCanvas {
    TPixelSurface S{300, 200};
    TTextTarget T;
    LayoutCanvas() { T.Surface = &S; }
};

// A line can hold several pieces, for example around an expanded tab, so its text is only known
// after joining them in order.
String LineText(const TTextLine& L) {
    String s;
    for (const TTextPiece& p : L.Pieces) s += p.Text;
    return s;
}

// Keeps the text of each line and drops positions, so a whole layout can be compared with a list
// of strings.
std::vector<String> Lines(const TTextLayout& L) {
    std::vector<String> out;
    for (const TTextLine& line : L.Lines) out.push_back(LineText(line));
    return out;
}

}  // namespace

// Ties the three uses of one paragraph together: the measured rectangle, the lines laid out in it
// and the area painted must all agree.
TEST(DrawText, CalcRectIsWhatDrawingFillsAndLinesBreakAtSpaces) {
    auto font = MakeFont("MS Sans Serif", -11);
    const String text = "Значение температуры успешно прописано в прибор";
    // The width of 100 is the wrapping limit, and the height starts at zero, so any height found
    // afterwards comes from the measuring call.
    TRect calc = Rect(10, 10, 110, 10);
    LayoutCanvas measure;
    int height = DrawTextOnTarget(measure.T, font.get(), text, calc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(InkBox(measure.S), TRect{});  // measuring draws nothing
    const int lineHeight = GetFontTextMetrics(font.get()).tmHeight;
    EXPECT_EQ(height, calc.Height());
    EXPECT_GT(calc.Height(), lineHeight);
    // With no remainder the height is a whole number of lines; with the check above it, that means
    // at least two.
    EXPECT_EQ(calc.Height() % lineHeight, 0);
    EXPECT_LE(calc.Width(), 100);

    // The layout is made again in the measured rectangle, which may be narrower than 100, and must
    // still take the whole text.
    TTextLayout layout = LayoutText(font.get(), text, calc, DT_WORDBREAK);
    String joined;
    for (const String& line : Lines(layout)) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        EXPECT_LE(TextExtent(font.get(), line).cx, 100);
        // One space is put back for each break. The joined text equals the original only if a
        // break swallows exactly its one space and loses no letter.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);

    // Drawing in the calculated rectangle fills exactly it.
    LayoutCanvas draw;
    // An opaque background makes the covered area visible, including parts of a line where no
    // glyph leaves ink.
    draw.T.Opaque = true;
    draw.T.BkColor = kLayoutBk;
    TRect r = calc;
    EXPECT_EQ(DrawTextOnTarget(draw.T, font.get(), text, r, DT_WORDBREAK), height);
    // Right and Bottom of the box are one past the last matching pixel, as in calc, so the edges
    // can be compared without adjustment.
    TRect filled = ColorBox(draw.S, kLayoutBk);
    EXPECT_EQ(filled.Left, calc.Left);
    EXPECT_EQ(filled.Top, calc.Top);
    EXPECT_EQ(filled.Bottom, calc.Bottom);
    EXPECT_EQ(filled.Right, calc.Right);
}

// The middle word is wider than the 60 pixels available. Plain word breaking leaves it whole on
// its own line, while DT_EDITCONTROL cuts it between characters.
TEST(DrawText, WordsWiderThanTheLineOverflowOrBreakInAnEditControl) {
    auto font = MakeFont("Arial", -13);
    const String text = "ab Длинноесловобезпробелов cd";
    const TRect r = Rect(0, 0, 60, 200);
    auto plain = Lines(LayoutText(font.get(), text, r, DT_WORDBREAK));
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1], "Длинноесловобезпробелов");
    // Measuring writes to its rectangle, so it gets a copy and r stays 60 wide for the edit layout
    // below.
    TRect calc = r;
    LayoutCanvas k;
    DrawTextOnTarget(k.T, font.get(), text, calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), TextExtent(font.get(), plain[1]).cx);  // widened for the word

    auto edit = Lines(LayoutText(font.get(), text, r, DT_WORDBREAK | DT_EDITCONTROL));
    // More than three lines means the long word itself was divided, since "ab", the word and "cd"
    // alone would make three.
    ASSERT_GT(edit.size(), 3u);
    String joined;
    for (const String& line : edit) {
        EXPECT_LE(TextExtent(font.get(), line).cx, 60);
        // Joined without a separator: a cut inside the word has no space to restore, and the two
        // real spaces fall at line breaks and vanish.
        joined += line;
    }
    EXPECT_EQ(joined, "abДлинноесловобезпробеловcd");
}

TEST(DrawText, LineBreaksOfEveryKindEndOneLineAndSingleLineIgnoresThem) {
    auto font = MakeFont("Arial", -13);
    const TRect r = Rect(0, 0, 200, 200);
    // Format 0 has no word breaking, so only the break characters divide the text. The pairs \r\n
    // and \n\r each count as one break, as do \n and \r alone, giving five lines from four breaks.
    EXPECT_EQ(Lines(LayoutText(font.get(), "a\r\nb\nc\rd\n\re", r, 0)),
              (std::vector<String>{"a", "b", "c", "d", "e"}));
    // Two breaks in a row leave an empty line between them, but a break at the very end opens no
    // further line.
    EXPECT_EQ(Lines(LayoutText(font.get(), "a\r\n\r\nb\r\n", r, 0)), (std::vector<String>{"a", "", "b"}));
    // Empty text still yields one line, so code that reads Lines[0] has something to read.
    EXPECT_EQ(LayoutText(font.get(), "", r, 0).Lines.size(), 1u);
    EXPECT_EQ(LayoutText(font.get(), "a\r\nb", r, DT_SINGLELINE).Lines.size(), 1u);
}

// Covers the "&" mark first in the layout data, then on the pixels.
TEST(DrawText, AcceleratorUnderlinesItsCharacterUnlessNoPrefix) {
    auto font = MakeFont("MS Sans Serif", -11);
    const TRect r = Rect(10, 10, 200, 40);
    TTextLayout withPrefix = LayoutText(font.get(), "&Файл", r, 0);
    ASSERT_EQ(Lines(withPrefix), std::vector<String>{"Файл"});
    const int fWidth = TextExtent(font.get(), "Ф").cx;
    ASSERT_EQ(withPrefix.Lines[0].Underlines.size(), 1u);
    // X is 0 although the rectangle starts at 10, so underline positions count from the start of
    // the line and not from the surface.
    EXPECT_EQ(withPrefix.Lines[0].Underlines[0].X, 0);
    EXPECT_EQ(withPrefix.Lines[0].Underlines[0].Width, fWidth);

    TTextLayout noPrefix = LayoutText(font.get(), "&Файл", r, DT_NOPREFIX);
    EXPECT_EQ(Lines(noPrefix), std::vector<String>{"&Файл"});
    EXPECT_TRUE(noPrefix.Lines[0].Underlines.empty());
    // A doubled "&" stands for one literal character, and a lone one at the end of the text is
    // dropped.
    EXPECT_EQ(Lines(LayoutText(font.get(), "A&&B&", r, 0)), std::vector<String>{"A&B"});
    // DT_HIDEPREFIX still removes the mark from the text, unlike DT_NOPREFIX, but leaves no
    // underline behind.
    TTextLayout hidden = LayoutText(font.get(), "&Файл", r, DT_HIDEPREFIX);
    EXPECT_EQ(Lines(hidden), std::vector<String>{"Файл"});
    EXPECT_TRUE(hidden.Lines[0].Underlines.empty());

    // On the pixels: a full underline under "Ф", none under "айл".
    const TFontInstance& fi = font->Instance();
    // The underline row: the rectangle's top at 10, down by the ascent to the baseline, then by
    // the font's underline offset.
    const int y = 10 + fi.Ascent + fi.UnderlineOffset;
    LayoutCanvas a, b;
    TRect ra = r, rb = r;
    DrawTextOnTarget(a.T, font.get(), "&Файл", ra, 0);
    DrawTextOnTarget(b.T, font.get(), "&Файл", rb, DT_NOPREFIX);
    for (int x = 10; x < 10 + fWidth; ++x) EXPECT_EQ(a.S.At(x, y), 0xFF000000u) << x;
    // Up to two black pixels are let through, since a glyph may itself touch this row; a real
    // underline would blacken the whole stretch.
    int under = 0;
    for (int x = 10 + fWidth; x < 10 + TextExtent(font.get(), "Файл").cx; ++x) under += a.S.At(x, y) == 0xFF000000u;
    EXPECT_LT(under, 3);
    EXPECT_NE(b.S.At(10, y), 0xFF000000u);
}

// The cut must be the longest one that fits: the text shown stays within the width, and one
// character more would exceed it.
TEST(DrawText, EndEllipsisEndsATooLongLineInsideTheRectangle) {
    auto font = MakeFont("MS Sans Serif", -11);
    const String text = "Ошибка при работе с устройством";
    TRect r = Rect(5, 5, 95, 30);
    const unsigned flags = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    TTextLayout layout = LayoutText(font.get(), text, r, flags);
    String shown = Lines(layout)[0];
    // At least one character stands before the three dots, which also keeps the size() - 3 below
    // from wrapping around.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(text.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    EXPECT_LE(layout.Lines[0].Width, r.Width());
    // ... and one more character would not have fitted.
    EXPECT_GT(TextExtent(font.get(), text.substr(0, shown.size() - 2) + "...").cx, r.Width());

    LayoutCanvas k;
    String modified;
    // The shortened text comes back through the last argument, since text itself is const; it must
    // be the same string the layout gave.
    DrawTextOnTarget(k.T, font.get(), text, r, flags, nullptr, &modified);
    EXPECT_EQ(modified, shown);
    TRect ink = InkBox(k.S);
    EXPECT_GE(ink.Left, r.Left);
    EXPECT_LE(ink.Right, r.Right);

    // A text that fits is left alone.
    EXPECT_EQ(Lines(LayoutText(font.get(), "Да", r, flags))[0], "Да");
    EXPECT_EQ(LayoutText(font.get(), "Да", r, flags).Modified, "Да");
}

TEST(DrawText, PathEllipsisKeepsTheFileName) {
    auto font = MakeFont("Arial", -13);
    const String path = "C:\\Program Files\\Configurator\\Archive\\log.txt";
    // The width is measured from a sample result, so it leaves room for the dots, the file name
    // and a few leading characters whatever the font's widths are.
    TRect r = Rect(0, 0, TextExtent(font.get(), "C:\\Prog...\\log.txt").cx + 2, 20);
    TTextLayout layout = LayoutText(font.get(), path, r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    String shown = Lines(layout)[0];
    EXPECT_LE(layout.Lines[0].Width, r.Width());
    // The tail "...\\log.txt" has 11 characters and the head "C:\\P" has 4, so 15 is the shortest
    // result in which the two checks below do not overlap.
    ASSERT_GT(shown.size(), 14u);
    EXPECT_EQ(shown.substr(shown.size() - 11), "...\\log.txt");
    EXPECT_EQ(shown.substr(0, 4), "C:\\P");
    EXPECT_EQ(layout.Modified, shown);

    // Without a backslash the middle goes.
    TTextLayout middle = LayoutText(font.get(), "abcdefghijklmnopqrstuvwxyz", Rect(0, 0, 80, 20),
                                    DT_SINGLELINE | DT_PATH_ELLIPSIS);
    String m = Lines(middle)[0];
    // Both ends of the alphabet survive with the dots somewhere between them, unlike an end
    // ellipsis, which would lose the "z".
    EXPECT_EQ(m.front(), 'a');
    EXPECT_EQ(m.back(), 'z');
    EXPECT_NE(m.find("..."), String::npos);
}

TEST(DrawText, EditControlDropsPartlyVisibleLinesAndMarksTheCut) {
    auto font = MakeFont("Arial", -13);
    const int lh = GetFontTextMetrics(font.get()).tmHeight;
    const String text = "one two three four five six seven";
    // Two and a half lines high, so a third line would be only half visible, and just wide enough
    // for "three" to stand on a line.
    TRect r = Rect(0, 0, TextExtent(font.get(), "three").cx + 1, 2 * lh + lh / 2);
    // Without DT_EDITCONTROL the layout keeps lines that run past the bottom edge.
    EXPECT_GT(LayoutText(font.get(), text, r, DT_WORDBREAK).Lines.size(), 2u);
    DRAWTEXTPARAMS params;
    TTextLayout edit = LayoutText(font.get(), text, r, DT_WORDBREAK | DT_EDITCONTROL, &params);
    EXPECT_EQ(edit.Lines.size(), 2u);
    TTextLayout marked = LayoutText(font.get(), text, r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    ASSERT_EQ(marked.Lines.size(), 2u);
    String last = LineText(marked.Lines[1]);
    // The dots go on the last line that is kept, because text was dropped after it.
    EXPECT_EQ(last.substr(last.size() - 3), "...");
    EXPECT_LE(marked.Lines[1].Width, r.Width());
    // LengthDrawn stops at the text that was kept, so a caller can tell how much of the string did
    // not fit.
    EXPECT_LT(edit.LengthDrawn, text.size());
}

// x and y are indices into the tables of expected positions in the test below, not coordinates.
struct PlaceCase {
    unsigned flags;
    int x;  // 0 left, 1 centre, 2 right
    int y;  // 0 top, 1 centre, 2 bottom
};
class DrawTextPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DrawTextPlacement, AlignmentFlagsPlaceTheLine) {
    const PlaceCase& c = GetParam();
    auto font = MakeFont("Arial", -13);
    const int lh = GetFontTextMetrics(font.get()).tmHeight, w = TextExtent(font.get(), "Ярен").cx;
    const TRect r = Rect(10, 20, 110, 80);
    TTextLayout layout = LayoutText(font.get(), "Ярен", r, c.flags);
    ASSERT_EQ(layout.Lines.size(), 1u);
    const int xs[] = {10, 10 + (100 - w) / 2, 110 - w}, ys[] = {20, 20 + (60 - lh) / 2, 80 - lh};
    EXPECT_EQ(layout.Lines[0].X, xs[c.x]);
    EXPECT_EQ(layout.Lines[0].Y, ys[c.y]);
    EXPECT_EQ(layout.Result, ys[c.y] + lh - 20);  // centred and bottom lines report their bottom
}
// The horizontal flags work without DT_SINGLELINE; the vertical ones are paired with it except in
// the last case, which stays at the top.
INSTANTIATE_TEST_SUITE_P(Cases, DrawTextPlacement,
                         ::testing::Values(PlaceCase{DT_LEFT, 0, 0}, PlaceCase{DT_CENTER, 1, 0},
                                           PlaceCase{DT_RIGHT, 2, 0},
                                           PlaceCase{DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1, 1},
                                           PlaceCase{DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 2, 2},
                                           PlaceCase{DT_VCENTER, 0, 0}));  // only a single line centres

TEST(DrawText, TabsExpandToStopsOfAverageCharacterWidths) {
    auto font = MakeFont("Arial", -13);
    const int ave = GetFontTextMetrics(font.get()).tmAveCharWidth;
    const TRect r = Rect(0, 0, 400, 40);
    // Gives the position of the text after the tab, or -1 when the line was not divided into
    // exactly two pieces.
    auto secondPiece = [&](unsigned flags, const DRAWTEXTPARAMS* p = nullptr) {
        TTextLayout l = LayoutText(font.get(), "a\tb", r, flags, p);
        return l.Lines[0].Pieces.size() == 2 ? l.Lines[0].Pieces[1].X : -1;
    };
    EXPECT_EQ(secondPiece(DT_EXPANDTABS), 8 * ave);
    // With DT_TABSTOP, the second byte of the flags carries the tab length in characters, hence
    // the shift by 8.
    EXPECT_EQ(secondPiece(DT_EXPANDTABS | DT_TABSTOP | (4 << 8)), 4 * ave);
    DRAWTEXTPARAMS params;
    params.iTabLength = 2;
    params.iLeftMargin = 7;
    // The tab length from the parameters applies without DT_TABSTOP. The margin of 7 does not show
    // here, as a piece's X counts from its line; the next check finds it in the line's X.
    EXPECT_EQ(secondPiece(DT_EXPANDTABS, &params), 2 * ave);
    EXPECT_EQ(LayoutText(font.get(), "a\tb", r, DT_EXPANDTABS, &params).Lines[0].X, 7);
    EXPECT_EQ(secondPiece(0), -1);  // without expansion the tab is a character of the run
}

TEST(DrawText, ClippingUnlessNoClipAndInternalMeasuresWithTheSystemFont) {
    auto font = MakeFont("Arial", -20);
    // Only 30 pixels wide, so the text at this size runs well past the right edge and clipping has
    // something to cut.
    TRect r = Rect(20, 20, 50, 60);
    LayoutCanvas clipped, free;
    TRect r1 = r, r2 = r;
    DrawTextOnTarget(clipped.T, font.get(), "Широкий текст", r1, DT_SINGLELINE);
    DrawTextOnTarget(free.T, font.get(), "Широкий текст", r2, DT_SINGLELINE | DT_NOCLIP);
    TRect a = InkBox(clipped.S), b = InkBox(free.S);
    EXPECT_LE(a.Right, r.Right);
    EXPECT_GT(b.Right, r.Right + 50);

    // The font passed in is set aside for the system font, and the layout reports the one it used
    // in Font, which drawing and measuring have to agree on.
    TTextLayout internal = LayoutText(font.get(), "x", r, DT_INTERNAL);
    EXPECT_EQ(internal.Font, StockSystemFont());
    EXPECT_EQ(internal.LineHeight, GetFontTextMetrics(StockSystemFont()).tmHeight);
    EXPECT_EQ(internal.LineHeight, 16);
}

// What a recording device context hears of drawn text, written out in order.
class TRunLog : public TTextRunListener {
public:
    // One string for each call, in call order, so comparing two logs also compares the sequence of
    // runs and fills.
    std::vector<String> Entries;
    void TextRun(HFONT, int X, int Y, unsigned Align, unsigned Options, const TRect* Rect, const char* Text, int Count,
                 int CharExtra) override {
        // A null rectangle is logged as "none", which keeps it distinct from an empty rectangle of
        // zeros.
        String rect = Rect != nullptr ? std::to_string(Rect->Left) + "," + std::to_string(Rect->Top) + "," +
                                            std::to_string(Rect->Right) + "," + std::to_string(Rect->Bottom)
                                      : "none";
        // The run's length comes from Count, not from a terminator, since a run may be a part of a
        // longer string.
        Entries.push_back("run " + std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(Align) + " " +
                          std::to_string(Options) + " " + rect + " " + String(Text, static_cast<size_t>(Count)) +
                          " " + std::to_string(CharExtra));
    }
    void TextFill(const TRect& R, std::uint32_t Color) override {
        Entries.push_back("fill " + std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(Color));
    }
};

// A plain single line, and a paragraph that fits on one line, are drawn without
// building the general layout: every flag they take must give what the general layout
// (taken whenever DrawTextEx parameters come along) gives - the pixels, the height, the
// measured rectangle and what a recording hears - for narrow and wide text alike.
TEST(DrawText, APlainLineIsDrawnAsTheGeneralLayoutDrawsIt) {
    auto font = MakeFont("MS Sans Serif", -11);
    // Each text strains something a shortcut could get wrong: no text, a tab, an "&" mark, too
    // much width, a line break, trailing spaces and a trailing carriage return.
    const String texts[] = {"", "Порт COM1", "Tab\there", "Нет & да", "A much longer caption than fits in",
                            "Две\nстроки", "Хвост   ", "Да\r"};
    const unsigned formats[] = {DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX | DT_VCENTER,
                                DT_WORDBREAK | DT_CENTER | DT_BOTTOM,
                                DT_WORDBREAK | DT_RIGHT | DT_CALCRECT | DT_NOPREFIX,
                                DT_EDITCONTROL | DT_END_ELLIPSIS | DT_WORDBREAK | DT_NOPREFIX,
                                DT_VCENTER | DT_NOPREFIX,
                                DT_SINGLELINE,
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                                DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX,
                                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP,
                                DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING,
                                DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_WORDBREAK | DT_INTERNAL,
                                DT_SINGLELINE | DT_CALCRECT,
                                DT_SINGLELINE | DT_CALCRECT | DT_VCENTER | DT_NOPREFIX};
    // 8 texts, 13 formats, 2 boxes and 2 character widths make 416 rounds. The second box is 30 by
    // 8, lower than one line of this font, so overflow and clipping are covered too.
    for (const String& text : texts)
        for (unsigned format : formats)
            for (TRect box : {Rect(20, 10, 150, 40), Rect(30, 50, 60, 58)})
                for (bool wide : {false, true}) {
                    // Fresh canvases and logs in each round keep earlier output from hiding or
                    // causing a difference.
                    LayoutCanvas plain, general;
                    TRunLog plainLog, generalLog;
                    plain.T.Listener = &plainLog;
                    general.T.Listener = &generalLog;
                    // The text colour and extra spacing are set to unusual values on both sides,
                    // so a path that ignored either would show in the pixels.
                    plain.T.TextColor = general.T.TextColor = 0x102030;
                    plain.T.CharExtra = general.T.CharExtra = 1;
                    TRect r1 = box, r2 = box;
                    // Left at its defaults: passing its address is what selects the general
                    // layout, and it should not alter the result.
                    DRAWTEXTPARAMS none;
                    int h1 = 0, h2 = 0;
                    if (wide) {
                        const WideString w = AnsiToWide(text);
                        h1 = DrawTextOnTarget(plain.T, font.get(), w, r1, format);
                        h2 = DrawTextOnTarget(general.T, font.get(), w, r2, format, &none);
                    } else {
                        h1 = DrawTextOnTarget(plain.T, font.get(), text, r1, format);
                        h2 = DrawTextOnTarget(general.T, font.get(), text, r2, format, &none);
                    }
                    SCOPED_TRACE(text + " format " + std::to_string(format) + (wide ? " wide" : ""));
                    EXPECT_EQ(h1, h2);
                    EXPECT_EQ(r1, r2);
                    // Compared inside EXPECT_TRUE, so a failure does not print pixel data; the
                    // trace above names the text and format instead.
                    EXPECT_TRUE(plain.S.Pixels == general.S.Pixels);
                    EXPECT_EQ(plainLog.Entries, generalLog.Entries);
                }
}
