#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "GfxTestSupport.h"
#include "tests/platform/gfx/TextTestHelpers.h"
#include "platform/gfx/CodecPng.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr std::uint32_t kBkPixel = 0x00FF00;  // a background no glyph pixel can have

// A white surface with a canvas drawing on it.
struct TextCanvas {
    TestSurface S;
    TCanvas C;
    TextCanvas(int w = 240, int h = 120) : S(w, h) { C.SetHandle(S.DC); }
    ~TextCanvas() { C.SetHandle(nullptr); }
};

}  // namespace

TEST(CanvasText, CyrillicDrawsGlyphsAsWideAsTextWidth) {
    TextCanvas word, dots;
    EXPECT_EQ(word.C.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(word.C.Font()->Size(), 8);
    EXPECT_EQ(word.C.Font()->Height(), -11);
    word.C.Brush()->SetStyle(bsClear);
    dots.C.Brush()->SetStyle(bsClear);

    const String text = "Таймаут";
    word.C.TextOut(10, 10, text);
    dots.C.TextOut(10, 10, ".......");
    const int width = word.C.TextWidth(text);
    EXPECT_GT(Ink(word.S.Pixels), 2 * Ink(dots.S.Pixels));
    TRect ink = InkBox(word.S.Pixels);
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 10 + width);
    EXPECT_GT(ink.Width(), width - 4);
    EXPECT_EQ(word.C.PenPos(), Point(10 + width, 10));

    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(word.C.Handle(), &tm));
    EXPECT_EQ(word.C.TextHeight(text), tm.tmHeight);
    EXPECT_EQ(word.C.TextExtent(text), (TSize{width, tm.tmHeight}));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);  // a bitmap face on the original platform
}

TEST(CanvasText, FontChangesReachTheNextText) {
    TextCanvas k;
    k.C.Brush()->SetStyle(bsClear);
    const int small = k.C.TextHeight("Wg");
    k.C.TextOut(0, 0, "Wg");  // selects the first handle, which the changes below replace
    k.C.Font()->SetSize(16);
    EXPECT_GT(k.C.TextHeight("Wg"), small * 3 / 2);
    k.C.Font()->SetColor(clRed);
    k.C.Font()->SetStyle({fsBold});
    k.C.TextOut(0, 40, "Wg");
    EXPECT_EQ(ColorBox(k.S.Pixels, 0xFF0000).Top >= 40, true);
    EXPECT_FALSE(IsRectEmpty(ColorBox(k.S.Pixels, 0xFF0000)));

    TFont other;
    other.SetName("Courier New");
    k.C.SetFont(&other);
    char face[LF_FACESIZE];
    EXPECT_EQ(GetTextFace(k.C.Handle(), sizeof face, face), 11);
    EXPECT_STREQ(face, "Courier New");
    EXPECT_EQ(k.C.TextWidth("iiii"), k.C.TextWidth("WWWW"));
}

TEST(CanvasText, DrawTextCalcRectIsTheRectangleDrawingFills) {
    TextCanvas k(200, 200);
    k.C.Brush()->SetStyle(bsClear);
    const String text = "Ошибка измерительной цепи датчика";
    TRect calc = Rect(20, 10, 120, 10);
    int h = DrawText(k.C.Handle(), text.c_str(), -1, &calc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(calc.Left, 20);
    EXPECT_EQ(calc.Top, 10);
    EXPECT_LE(calc.Right, 120);
    EXPECT_EQ(calc.Height(), h);
    EXPECT_GE(h, 3 * k.C.TextHeight("W"));  // broken into lines

    TRect draw = Rect(20, 10, 120, 190);
    EXPECT_EQ(DrawText(k.C.Handle(), text.c_str(), -1, &draw, DT_WORDBREAK), h);
    TRect ink = InkBox(k.S.Pixels);
    TRect inside;
    IntersectRect(inside, ink, calc);
    EXPECT_EQ(inside, ink) << k.S.Picture();
    EXPECT_GT(ink.Bottom, calc.Bottom - k.C.TextHeight("W"));  // the last line is drawn
}

TEST(CanvasText, DrawTextCalcRectKeepsTheLeftAndTopOfABackwardsRectangle) {
    TextCanvas k;
    const String text = "Сеть";
    const int width = k.C.TextWidth(text), height = k.C.TextHeight(text);
    // Right and bottom before left and top: measuring starts at the left and top given.
    const TRect cases[] = {Rect(8, 0, 0, 13), Rect(8, 5, 0, 0), Rect(8, 0, 8, 0)};
    for (TRect calc : cases) {
        const TRect given = calc;
        SCOPED_TRACE(std::to_string(given.Left) + "," + std::to_string(given.Top));
        DrawText(k.C.Handle(), text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(calc, Rect(given.Left, given.Top, given.Left + width, given.Top + height));
    }
}

// Drawn into a rectangle turned inside out (a header section narrower than its margins),
// the text shows nothing, whatever its alignment.
TEST(CanvasText, DrawTextIntoABackwardsRectangleShowsNothing) {
    for (unsigned align : {unsigned(DT_LEFT), unsigned(DT_RIGHT), unsigned(DT_CENTER | DT_END_ELLIPSIS)}) {
        TextCanvas k;
        k.C.Brush()->SetStyle(bsClear);
        TRect r = Rect(82, 10, 78, 30);
        DrawText(k.C.Handle(), "IP", -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        EXPECT_EQ(Ink(k.S.Pixels), 0) << "alignment " << align;
    }
}

TEST(CanvasText, TextFollowsTheWindowOriginAndTheClipRegion) {
    const String text = "Измерение температуры";
    TextCanvas plain;
    plain.C.Brush()->SetStyle(bsClear);
    plain.C.TextOut(10, 10, text);
    const TRect full = InkBox(plain.S.Pixels);

    TextCanvas moved;
    moved.C.Brush()->SetStyle(bsClear);
    SetWindowOrgEx(moved.C.Handle(), -30, -20, nullptr);
    moved.C.TextOut(10, 10, text);
    TRect shifted = full;
    OffsetRect(&shifted, 30, 20);
    EXPECT_EQ(InkBox(moved.S.Pixels), shifted);

    // Two strips of a clip region: ink only inside them, and some in each.
    TextCanvas clipped;
    clipped.C.Brush()->SetStyle(bsClear);
    HRGN a = CreateRectRgn(0, 0, 40, 120), b = CreateRectRgn(60, 0, 90, 120);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(clipped.C.Handle(), a);
    DeleteObject(a);
    DeleteObject(b);
    clipped.C.TextOut(10, 10, text);
    EXPECT_EQ(Ink(clipped.S.Pixels, Rect(40, 0, 60, 120)), 0);
    EXPECT_EQ(Ink(clipped.S.Pixels, Rect(90, 0, 240, 120)), 0);
    EXPECT_EQ(Ink(clipped.S.Pixels, Rect(0, 0, 40, 120)), Ink(plain.S.Pixels, Rect(0, 0, 40, 120)));
    EXPECT_GT(Ink(clipped.S.Pixels, Rect(60, 0, 90, 120)), 0);

    // TextRect keeps the text and its filled background inside its rectangle.
    TextCanvas rect;
    rect.C.Brush()->SetColor(TColor(0x00FF00));
    rect.C.TextRect(Rect(12, 8, 50, 20), 10, 10, text);
    EXPECT_EQ(InkBox(rect.S.Pixels), Rect(12, 8, 50, 20));
}

TEST(CanvasText, OpaqueModeFillsTheCellAndTransparentModeDoesNot) {
    const String text = " Проба ";
    TextCanvas opaque, transparent;
    opaque.C.Brush()->SetColor(TColor(0x00FF00));  // solid: background mode opaque
    opaque.C.TextOut(30, 20, text);
    const TSize cell = opaque.C.TextExtent(text);
    EXPECT_EQ(ColorBox(opaque.S.Pixels, kBkPixel), Bounds(30, 20, cell.cx, cell.cy));

    transparent.C.Brush()->SetColor(TColor(0x00FF00));
    transparent.C.Brush()->SetStyle(bsClear);
    transparent.C.TextOut(30, 20, text);
    EXPECT_TRUE(IsRectEmpty(ColorBox(transparent.S.Pixels, kBkPixel)));
    EXPECT_FALSE(IsRectEmpty(InkBox(transparent.S.Pixels)));

    // ETO_OPAQUE fills its rectangle whatever the mode; ETO_CLIPPED keeps the text in it.
    HDC dc = transparent.C.Handle();
    SetBkColor(dc, RGB(0, 0, 255));
    TRect r = Rect(100, 60, 140, 80);
    ExtTextOut(dc, 90, 62, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(), unsigned(text.size()), nullptr);
    TRect blue = ColorBox(transparent.S.Pixels, 0x0000FF);
    EXPECT_EQ(blue, r);
    EXPECT_EQ(Ink(transparent.S.Pixels, Rect(0, 60, 100, 120)), 0);
}

TEST(CanvasText, AlignmentPlacesTheTextAndUpdateCpAdvancesThePosition) {
    TextCanvas k;
    HDC dc = k.C.Handle();
    k.C.Brush()->SetColor(TColor(0x00FF00));
    TEXTMETRIC tm;
    GetTextMetrics(k.C.Handle(), &tm);
    const int wAb = k.C.TextWidth(" ab"), wCd = k.C.TextWidth("cd ");

    SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc, 5, 40, nullptr);
    TextOut(dc, 200, 100, " ab", 3);  // the point given is ignored
    TextOut(dc, 200, 100, "cd ", 3);
    TPoint cp;
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp, Point(5 + wAb + wCd, 40));
    EXPECT_EQ(ColorBox(k.S.Pixels, kBkPixel), Rect(5, 40 - tm.tmAscent, 5 + wAb + wCd, 40 - tm.tmAscent + tm.tmHeight));

    // Character spacing widens the run by the extra after each character.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextCharacterExtra(dc, 3);
    EXPECT_EQ(k.C.TextWidth(" ab"), wAb + 9);
    int dx[3] = {0, 0, 0}, fit = 0;
    TSize size;
    ASSERT_TRUE(GetTextExtentExPoint(dc, " ab", 3, wAb + 4, &fit, dx, &size));
    EXPECT_EQ(size.cx, wAb + 9);
    EXPECT_EQ(dx[2], wAb + 9);
    EXPECT_EQ(fit, 2);
    int widths[2];
    ASSERT_TRUE(GetCharWidth(dc, 'a', 'b', widths));
    EXPECT_EQ(widths[0] + widths[1] + k.C.TextWidth(" ") - 3, wAb);  // widths carry no extra
}

TEST(CanvasText, UnderAMetricMappingFontsAndExtentsAreInLogicalUnits) {
    TextCanvas k(300, 200);
    HDC dc = k.C.Handle();
    k.C.Brush()->SetColor(TColor(0x00FF00));
    SetMapMode(dc, MM_LOMETRIC);
    SetViewportOrgEx(dc, 0, 200, nullptr);  // y runs upwards from the bottom edge
    k.C.Font()->SetHeight(-50);              // 5 mm: about 19 pixels
    TEXTMETRIC tm;
    GetTextMetrics(k.C.Handle(), &tm);
    EXPECT_NEAR(tm.tmHeight, 57, 6);  // the cell of a 5 mm font, in tenths of a millimetre
    const String text = "Канал";
    TSize logical = k.C.TextExtent(text);
    k.C.TextOut(100, 300, text);  // 10 mm right, 30 mm up
    TRect cell = ColorBox(k.S.Pixels, kBkPixel);
    EXPECT_EQ(cell.TopLeft(), Point(38, 200 - 113));
    EXPECT_NEAR(cell.Width(), logical.cx * 96 / 254, 1);
    EXPECT_NEAR(cell.Height(), logical.cy * 96 / 254, 1);
}

TEST(CanvasText, ModifiedStringStaysWithinItsFourSpareBytes) {
    TextCanvas k;
    const char source[] = "Калибровка датчика температуры";
    const int n = int(std::strlen(source));
    std::vector<char> buffer(n + 4 + 8, '#');  // four spare bytes, then a guard
    std::memcpy(buffer.data(), source, n + 1);
    TRect r = Rect(0, 0, 80, 20);
    DrawTextEx(k.C.Handle(), buffer.data(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    const String shown(buffer.data());
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_LT(shown.size(), size_t(n));
    EXPECT_LE(k.C.TextWidth(shown), 80);
    for (int i = n + 4; i < n + 12; ++i) EXPECT_EQ(buffer[i], '#');

    // A read-only text is drawn the same and left alone.
    TRect again = Rect(0, 40, 80, 60);
    DrawText(k.C.Handle(), source, -1, &again, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(String(source), "Калибровка датчика температуры");
}

TEST(CanvasText, StockAndSelectedFontsDescribeThemselves) {
    TestSurface s(10, 10);
    char face[LF_FACESIZE];
    GetTextFace(s.DC, sizeof face, face);
    EXPECT_STREQ(face, "System");  // what a new device context starts with
    LOGFONT lf;
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(GetObject(GetStockObject(ANSI_FIXED_FONT), 0, nullptr), int(sizeof(LOGFONT)));
}

TEST(CanvasText, SnapshotOfTextOnACanvas) {
    TextCanvas k(320, 200);
    k.C.Brush()->SetColor(clBtnFace);
    k.C.FillRect(Rect(0, 0, 320, 200));
    k.C.TextOut(8, 6, "Конфигуратор КВР - ЗУВ - Ярен-М");
    k.C.Font()->SetName("Arial");
    k.C.Font()->SetSize(12);
    k.C.Font()->SetStyle({fsBold, fsUnderline});
    k.C.Font()->SetColor(clNavy);
    k.C.Brush()->SetStyle(bsClear);
    k.C.TextOut(8, 24, "Таймаут данных");
    k.C.Font()->SetStyle({fsItalic, fsStrikeOut});
    k.C.Font()->SetColor(clMaroon);
    k.C.TextOut(8, 48, "Ошибка CRC 0x1F");
    k.C.Font()->SetName("Courier New");
    k.C.Font()->SetStyle({});
    k.C.Font()->SetSize(10);
    k.C.Font()->SetColor(clBlack);
    k.C.Brush()->SetColor(clWhite);
    k.C.TextRect(Rect(8, 72, 200, 90), 10, 73, "COM1 9600 8N1 ок");
    k.C.Font()->SetName("MS Sans Serif");
    k.C.Font()->SetSize(8);
    k.C.Brush()->SetStyle(bsClear);
    TRect wrap = Rect(8, 96, 150, 196);
    k.C.Rectangle(wrap);
    InflateRect(&wrap, -2, -2);
    DrawText(k.C.Handle(), "&Файл: перенос длинной строки по словам в прямоугольнике", -1, &wrap,
             DT_WORDBREAK | DT_CENTER);
    k.C.Font()->SetName("Arial");
    k.C.Font()->SetOrientation(900);
    k.C.TextOut(180, 190, "Вверх по оси");
    SaveSurfaceToPNG(k.S.Pixels, SnapshotPath("gfx-canvas-text.png"));
    // Each line in its colour on its own row, the underline as long as its text; the
    // opaque cell white behind its text; the wrapped text on several rows inside its
    // frame; the turned text upright, rising from where it starts.
    const auto box = [&](TRect Area, const std::function<bool(std::uint32_t)>& Test) {
        TRect r{Area.Right, Area.Bottom, Area.Left, Area.Top};
        int n = 0;
        for (int y = Area.Top; y < Area.Bottom; ++y)
            for (int x = Area.Left; x < Area.Right; ++x)
                if (Test(k.S.At(x, y) & 0xFFFFFF)) {
                    ++n;
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
                }
        return n > 0 ? r : TRect{};
    };
    const auto dark = [](std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };
    const TRect title = box(Rect(0, 0, 320, 22), dark);
    EXPECT_GT(title.Width(), 150);
    const TRect navy = box(Rect(0, 22, 320, 46), [](std::uint32_t p) { return p == 0x000080; });
    EXPECT_GT(navy.Width(), 80);
    EXPECT_GE(navy.Top, 24);
    // The underline: a full row of navy under the letters.
    int underline = 0;
    for (int y = navy.Top; y < navy.Bottom; ++y) {
        int run = 0;
        for (int x = navy.Left; x < navy.Right; ++x) run += k.S.At(x, y) == k.S.At(navy.Left, y) && (k.S.At(x, y) & 0xFFFFFF) == 0x000080;
        underline = std::max(underline, run);
    }
    EXPECT_GE(underline, navy.Width() - 2);
    const TRect maroon = box(Rect(0, 46, 320, 72), [](std::uint32_t p) { return p == 0x800000; });
    EXPECT_GT(maroon.Width(), 80);
    EXPECT_EQ(box(Rect(0, 0, 320, 200), [](std::uint32_t p) { return p == 0x800000; }), maroon) << "maroon only there";
    EXPECT_EQ(k.S.At(190, 80) & 0xFFFFFF, 0xFFFFFFu) << "the opaque cell";
    EXPECT_TRUE(dark(k.S.At(8, 150))) << "the frame";
    const TRect wrapped = box(Rect(11, 99, 147, 193), dark);
    EXPECT_GT(wrapped.Height(), 2 * 13) << "three rows or more";
    const TRect turned = box(Rect(160, 60, 320, 195), dark);
    EXPECT_GT(turned.Height(), 2 * turned.Width());
    EXPECT_LE(turned.Bottom, 191);
}

// Each pixel of a text is the text colour over what lay there, by the glyph's coverage
// (read from the same text in white on black), rounded to nearest: on a plain
// background, across stripes of other colours and where a second text crosses the first.
TEST(CanvasText, EachPixelBlendsTheTextColourOverWhatLayThereByItsCoverage) {
    const int w = 120, h = 24;
    auto draw = [&](TCanvas& C, TColor Color, int X) {
        C.Font()->SetName("Tahoma");
        C.Font()->SetHeight(-15);
        C.Font()->SetColor(Color);
        C.Brush()->SetStyle(bsClear);
        C.TextOut(X, 3, "Wg Жж@ 5%");
    };
    TestSurface mask(w, h, 0xFF000000u);
    {
        TCanvas C;
        C.SetHandle(mask.DC);
        draw(C, clWhite, 4);
        C.SetHandle(nullptr);
    }
    auto expected = [](std::uint32_t Under, std::uint32_t Ink, unsigned Cov) {
        std::uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const unsigned s = (Ink >> shift) & 0xFF, d = (Under >> shift) & 0xFF;
            out |= ((s * Cov + d * (255 - Cov) + 127) / 255) << shift;
        }
        return out;
    };
    const std::uint32_t stripes[3] = {0xFFFFFF, 0x336699, 0xC0C0C0};
    struct TCase {
        const char* Name;
        bool Striped;
    };
    for (const TCase& c : {TCase{"plain", false}, TCase{"striped", true}}) {
        TestSurface s(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.Pixels.At(x, y) = 0xFF000000u | (c.Striped ? stripes[(x / 3) % 3] : 0xE0E0E0u);
        const TPixelSurface under = s.Pixels;
        const std::uint32_t ink = 0x204080;  // pixel order: 0xRRGGBB
        TCanvas C;
        C.SetHandle(s.DC);
        draw(C, TColor(0x804020), 4);  // COLORREF order
        C.SetHandle(nullptr);
        int partial = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned cov = mask.At(x, y) & 0xFF;
                partial += cov > 0 && cov < 255;
                ASSERT_EQ(s.At(x, y), expected(under.At(x, y) & 0xFFFFFF, ink, cov)) << c.Name << " " << x << "," << y;
            }
        EXPECT_GT(partial, 20) << c.Name;  // anti-aliased: the edges are part-covered
    }
    // A second text over the first, one pixel on: its pixels blend over the first's.
    TestSurface once(w, h), twice(w, h);
    TCanvas C;
    C.SetHandle(once.DC);
    draw(C, clBlack, 4);
    C.SetHandle(twice.DC);
    draw(C, clBlack, 4);
    draw(C, TColor(0x0000C0), 5);
    C.SetHandle(nullptr);
    TestSurface shifted(w, h, 0xFF000000u);
    C.SetHandle(shifted.DC);
    draw(C, clWhite, 5);
    C.SetHandle(nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(twice.At(x, y), expected(once.At(x, y), 0xC00000, shifted.At(x, y) & 0xFF)) << x << "," << y;
}
