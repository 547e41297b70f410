// Solid wide lines in copy mode are painted as row spans straight into the surface; every
// pixel must be the one the region stroke paints, whatever the direction, length, cap,
// clip or layout.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/gfx/Raster.h"

namespace {

constexpr int SW = 40, SH = 32;

// Turns the span painting on or off for one drawing, and back on after it.
struct SpanStroke {
    explicit SpanStroke(bool On) { raster::WideLinesAsSpans() = On; }
    ~SpanStroke() { raster::WideLinesAsSpans() = true; }
};

enum class Clip { None, Box, TwoBoxes, Mirrored };
const char* ClipName(Clip c) {
    switch (c) {
    case Clip::None: return "no clip";
    case Clip::Box: return "clip box";
    case Clip::TwoBoxes: return "two-box clip";
    case Clip::Mirrored: return "mirrored";
    }
    return "";
}

struct Pen {
    const char* Name;
    bool Extended;
    DWORD Cap;
};
const Pen kPens[] = {{"plain", false, 0},
                     {"round", true, PS_ENDCAP_ROUND},
                     {"square", true, PS_ENDCAP_SQUARE},
                     {"flat", true, PS_ENDCAP_FLAT}};

void Prepare(HDC DC, Clip c, const Pen& p, int Width, COLORREF Color) {
    if (p.Extended) {
        LOGBRUSH lb;
        lb.lbColor = Color;
        SelectTemp(DC, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | p.Cap | PS_JOIN_ROUND, DWORD(Width), &lb, 0, nullptr));
    } else {
        SelectTemp(DC, CreatePen(PS_SOLID, Width, Color));
    }
    switch (c) {
    case Clip::None: break;
    case Clip::Box: IntersectClipRect(DC, 5, 4, 31, 27); break;
    case Clip::TwoBoxes: {
        HRGN a = CreateRectRgn(3, 2, 17, 30), b = CreateRectRgn(22, 9, 37, 20);
        CombineRgn(a, a, b, RGN_OR);
        SelectClipRgn(DC, a);
        DeleteObject(a);
        DeleteObject(b);
        break;
    }
    case Clip::Mirrored:
        SetMapMode(DC, MM_ANISOTROPIC);
        SetWindowExtEx(DC, 1, 1, nullptr);
        SetViewportExtEx(DC, -1, 1, nullptr);
        SetViewportOrgEx(DC, SW, 0, nullptr);
        break;
    }
}

// The surface as text, one character per pixel by colour, for failure messages.
std::string Colours(const TestSurface& S) {
    std::string s;
    for (int y = 0; y < SH; ++y) {
        for (int x = 0; x < SW; ++x) {
            const std::uint32_t p = S.At(x, y);
            s += p == 0xFFFFFF ? '.' : p == 0xFF0000 ? 'r' : p == 0x00FF00 ? 'g' : '#';
        }
        s += '\n';
    }
    return s;
}

// Strokes Line closed, as a polygon's outline is stroked, both ways, and expects the same
// pixels.
void ExpectSameClosed(const std::vector<TPoint>& Line, Clip c, const Pen& p, int Width) {
    auto draw = [&](bool spans, TestSurface& s) {
        Prepare(s.DC, c, p, Width, RGB(255, 0, 0));
        SelectObject(s.DC, GetStockObject(NULL_BRUSH));
        SpanStroke mode(spans);
        Polygon(s.DC, Line.data(), int(Line.size()));
    };
    TestSurface spans(SW, SH), regions(SW, SH);
    draw(true, spans);
    draw(false, regions);
    EXPECT_EQ(Colours(spans), Colours(regions));
}

// Draws Lines both ways on a surface with a line across it already, and expects the
// same pixels.
void ExpectSameBothWays(const std::vector<std::vector<TPoint>>& Lines, Clip c, const Pen& p, int Width) {
    auto draw = [&](bool spans, TestSurface& s) {
        HPEN under = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(s.DC, under);
        MoveToEx(s.DC, 0, SH / 2, nullptr);
        LineTo(s.DC, SW, SH / 3);
        SelectObject(s.DC, old);
        DeleteObject(under);
        SaveDC(s.DC);
        Prepare(s.DC, c, p, Width, RGB(255, 0, 0));
        SpanStroke mode(spans);
        for (const auto& l : Lines) Polyline(s.DC, l.data(), int(l.size()));
        RestoreDC(s.DC, -1);
    };
    TestSurface spans(SW, SH), regions(SW, SH);
    draw(true, spans);
    draw(false, regions);
    EXPECT_EQ(Colours(spans), Colours(regions));
}

int RedPixels(const std::vector<std::vector<TPoint>>& Lines, Clip c, const Pen& p, int Width) {
    TestSurface s(SW, SH);
    Prepare(s.DC, c, p, Width, RGB(255, 0, 0));
    for (const auto& l : Lines) Polyline(s.DC, l.data(), int(l.size()));
    return SW * SH - s.CountNot(0xFF0000);
}

}  // namespace

TEST(WideLineSpans, DrawTheRegionStrokesPixels) {
    const struct {
        const char* Name;
        std::vector<std::vector<TPoint>> Lines;
    } shapes[] = {
        {"horizontal", {{{4, 10}, {30, 10}}, {{33, 20}, {6, 20}}}},
        {"vertical", {{{10, 3}, {10, 28}}, {{25, 29}, {25, 5}}}},
        {"diagonal", {{{3, 3}, {27, 27}}, {{34, 4}, {8, 30}}, {{30, 28}, {12, 10}}}},
        {"shallow", {{{2, 8}, {36, 13}}, {{37, 25}, {3, 22}}}},
        {"steep", {{{12, 2}, {16, 29}}, {{30, 30}, {27, 3}}}},
        {"zero length", {{{9, 9}, {9, 9}}, {{20, 15}, {20, 15}, {21, 15}}}},
        {"one pixel steps", {{{5, 5}, {6, 5}, {6, 6}, {7, 7}, {7, 8}, {9, 8}}}},
        {"past the surface", {{{-10, -6}, {50, 40}}, {{-5, 16}, {45, 16}}, {{20, -9}, {20, 41}}, {{38, 1}, {44, 30}}}},
        {"outside", {{{-20, -20}, {-4, -9}}, {{60, 5}, {70, 30}}}},
        {"turning", {{{4, 28}, {12, 4}, {20, 28}, {28, 4}, {36, 28}}, {{5, 14}, {35, 15}, {5, 16}}}},
        {"dense columns", {{{10, 5}, {10, 25}, {11, 7}, {11, 22}, {12, 12}, {12, 27}, {13, 3}, {14, 18}}}},
        // Several upright segments one after another in a column, up and down, then a
        // step or a level run to the next column; some reach past the surface.
        {"column runs",
         {{{5, 6}, {5, 20}, {5, 9}, {5, 14}, {6, 12}, {6, 3}, {6, 28}, {6, 15}, {7, 15}, {7, 2}, {7, 2}, {9, 2},
           {9, 30}, {9, -5}, {9, 8}, {24, 8}, {24, 20}, {24, 11}, {25, 11}, {25, 13}, {26, 12}, {26, 12}},
          {{30, 40}, {30, 25}, {30, 31}, {31, 31}, {31, 29}, {31, 36}, {33, 30}, {33, 18}, {33, 24}}}},
    };
    for (const auto& shape : shapes)
        for (Clip c : {Clip::None, Clip::Box, Clip::TwoBoxes, Clip::Mirrored})
            for (const Pen& p : kPens)
                for (int w = 2; w <= 6; ++w) {
                    SCOPED_TRACE(std::string(shape.Name) + ", " + ClipName(c) + ", " + p.Name + " pen, width " +
                                 std::to_string(w));
                    ExpectSameBothWays(shape.Lines, c, p, w);
                }
    // The lines do show: the comparison is not of two empty pictures.
    EXPECT_GT(RedPixels(shapes[2].Lines, Clip::None, kPens[0], 3), 150);
    EXPECT_GT(RedPixels(shapes[7].Lines, Clip::TwoBoxes, kPens[3], 4), 100);
    EXPECT_EQ(RedPixels(shapes[8].Lines, Clip::None, kPens[0], 6), 0);
}

// Lines between any pixels, near and past the edges, at every width the span painting
// takes, closed figures included.
TEST(WideLineSpans, RandomLinesMatchTheRegionStroke) {
    std::mt19937 random(111);
    std::uniform_int_distribution<int> x(-8, SW + 8), y(-8, SH + 8), count(2, 6);
    for (int round = 0; round < 120; ++round) {
        std::vector<TPoint> line(static_cast<size_t>(count(random)));
        for (TPoint& p : line) p = {x(random), y(random)};

        const Clip c = Clip(round % 4);
        const Pen& p = kPens[(round / 4) % 4];
        const int w = 2 + round % 7;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + ClipName(c) + ", " + p.Name + " pen, width " +
                     std::to_string(w));
        ExpectSameBothWays({line}, c, p, w);
        ExpectSameClosed(line, c, p, w);
    }
}

// Lines as a dense series makes them: runs up and down a column, a step of a pixel or
// two to the next column, now and then a level stretch; open and closed.
TEST(WideLineSpans, ColumnRunsMatchTheRegionStroke) {
    std::mt19937 random(9104);
    std::uniform_int_distribution<int> y(-6, SH + 6), start(-6, SW - 4), turn(0, 9);
    for (int round = 0; round < 96; ++round) {
        std::vector<TPoint> line{{start(random), y(random)}};
        for (int i = 0; i < 14; ++i) {
            const TPoint last = line.back();
            const int t = turn(random);
            line.push_back(t < 5   ? TPoint{last.X, y(random)}
                           : t < 8 ? TPoint{last.X + (t == 7 ? 2 : 1), t == 5 ? last.Y + 1 : y(random)}
                           : t < 9 ? TPoint{last.X + 2, last.Y}
                                   : last);
        }
        const Clip c = Clip(round % 4);
        const Pen& p = kPens[(round / 4) % 4];
        const int w = 2 + (round / 16) % 6;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + ClipName(c) + ", " + p.Name + " pen, width " +
                     std::to_string(w));
        ExpectSameBothWays({line}, c, p, w);
        ExpectSameClosed(line, c, p, w);
    }
}

// The span painting takes solid copy-mode pens of 2 to 8 pixels and leaves every other
// line to the region stroke.
TEST(WideLineSpans, TakesOnlySolidCopyPens) {
    TestSurface s(SW, SH);
    const std::vector<TPoint> line{{2, 2}, {30, 20}};
    const TRect limit{0, 0, SW, SH};
    const raster::TInk copy = raster::SolidInk(0xFF0000), inverting = raster::SolidInk(0xFF0000, R2_NOT);
    raster::TInk hatched = copy;
    hatched.Type = raster::TInk::Hatched;
    const struct {
        int Width;
        const raster::TInk& Ink;
        bool Taken;
    } cases[] = {{2, copy, true},       {8, copy, true},      {1, copy, false},
                 {9, copy, false},      {3, inverting, false}, {3, hatched, false}};
    SelectTemp(s.DC, CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        EXPECT_EQ(raster::StrokeWideSolid(s.DC, line, false, c.Width, c.Ink, limit), c.Taken);
    }
    SpanStroke off(false);
    EXPECT_FALSE(raster::StrokeWideSolid(s.DC, line, false, 3, copy, limit));
}
