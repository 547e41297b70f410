// A mirrored layout: a mapping that turns the x axis round one to one, as a control laid
// out right to left paints. Shapes land as the mirror image of their plain drawing to
// the pixel; pictures and text take the mirrored place and keep their orientation.
#include <gtest/gtest.h>

#include <functional>

#include "GfxTestSupport.h"

namespace {

// Scenes are drawn in these bounds on both surfaces, and MW is also the width the layout is
// mirrored about.
constexpr int MW = 64, MH = 40;

// Logical x becomes Width - x: a rectangle [L, R) covers the pixels [Width - R, Width - L).
void MirrorLayout(HDC DC, int Width) {
    // The mode has to come first, since the extents are ignored in MM_TEXT. With extents of 1 to
    // -1 and the origin at Width, a logical x lands at Width - x: for a width of 64, 3 goes to 61.
    SetMapMode(DC, MM_ANISOTROPIC);
    SetWindowExtEx(DC, 1, 1, nullptr);
    SetViewportExtEx(DC, -1, 1, nullptr);
    SetViewportOrgEx(DC, Width, 0, nullptr);
}

// The same function runs on the plain and on the mirrored context with the same logical
// coordinates; only the mapping differs.
struct MirrorScene {
    const char* Name;
    std::function<void(HDC)> Draw;
};

// Finds the smallest box around all pixels that are not white, right and bottom excluded. It
// starts inside out, so a blank surface returns Left 64 and Right 0, which callers can tell by
// Left not being less than Right.
TRect MirrorInkBox(const TestSurface& S) {
    TRect box{MW, MH, 0, 0};
    for (int y = 0; y < MH; ++y)
        for (int x = 0; x < MW; ++x)
            if (!S.IsWhite(x, y)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                         std::max(box.Bottom, y + 1)};
    return box;
}

void MirrorPen(HDC DC, int Width, COLORREF Color) { SelectTemp(DC, CreatePen(PS_SOLID, Width, Color)); }

}  // namespace

class MirroredShape : public ::testing::TestWithParam<MirrorScene> {};

TEST_P(MirroredShape, LandsAsTheMirrorImageOfItsPlainDrawing) {
    TestSurface plain(MW, MH), mirrored(MW, MH);
    GetParam().Draw(plain.DC);
    MirrorLayout(mirrored.DC, MW);
    GetParam().Draw(mirrored.DC);
    // A scene that draws nothing would match its mirror image trivially.
    ASSERT_GT(plain.CountNot(), 0) << GetParam().Name;
    for (int y = 0; y < MH; ++y)
        for (int x = 0; x < MW; ++x)
            ASSERT_EQ(mirrored.At(x, y), plain.At(MW - 1 - x, y))
                << GetParam().Name << " at " << x << "," << y << "\n" << plain.Picture() << "\n" << mirrored.Picture();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MirroredShape,
    ::testing::Values(
        MirrorScene{"FillRect",
              [](HDC DC) {
                  // Covers columns 3 to 19, so the mirrored fill covers [64 - 20, 64 - 3) = [44,
                  // 61).
                  TRect r{3, 4, 20, 30};
                  FillRect(DC, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
              }},
        MirrorScene{"Rectangle with an outline",
              [](HDC DC) {
                  MirrorPen(DC, 1, RGB(255, 0, 0));
                  SelectObject(DC, GetStockObject(GRAY_BRUSH));
                  Rectangle(DC, 5, 2, 31, 17);
              }},
        // Lines along a rectangle's inner edges stay on the mirrored rectangle's inner edges.
        MirrorScene{"lines along the inner edges",
              [](HDC DC) {
                  MirrorPen(DC, 1, RGB(0, 0, 255));
                  MoveToEx(DC, 10, 5, nullptr);
                  // As a bare point, x 10 maps to 54, but the mirror image of pixel column 10 is
                  // 63 - 10 = 53. Lines have to land on that column, or they would slip off the
                  // edge of the mirrored rectangle.
                  LineTo(DC, 10, 25);  // left edge of [10, 30)
                  MoveToEx(DC, 29, 5, nullptr);
                  LineTo(DC, 29, 25);  // right edge
                  MoveToEx(DC, 10, 25, nullptr);
                  LineTo(DC, 30, 25);  // along the bottom, its last point left out
              }},
        MirrorScene{"thick lines with round and flat ends",
              [](HDC DC) {
                  for (int Width : {2, 3, 4}) {
                      // Gives 34, 48 and 62 for the widths 2, 3 and 4, so the three sets stand
                      // side by side. The width is also added to the colours, which tells them
                      // apart in a mismatch.
                      const int X = 6 + 14 * Width;
                      MirrorPen(DC, Width, RGB(0, 0, 200 + Width));
                      MoveToEx(DC, X, 3, nullptr);
                      LineTo(DC, X, 26);
                      LineTo(DC, X - 9, 30);
                      LOGBRUSH Brush{BS_SOLID, RGB(200 + Width, 0, 0), 0};
                      // Flat ends stop at the end points, while the pen before it has round ones,
                      // so both kinds of line end are mirrored. An even width has no middle pixel,
                      // which makes the side it leans to visible here.
                      SelectTemp(DC, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, Width, &Brush, 0, nullptr));
                      MoveToEx(DC, X - 9, 34 + Width, nullptr);
                      LineTo(DC, X + 2, 34 + Width);
                  }
              }},
        MirrorScene{"a polyline and dots",
              [](HDC DC) {
                  MirrorPen(DC, 1, RGB(0, 128, 0));
                  const TPoint p[] = {{2, 2}, {40, 2}, {40, 20}, {7, 33}};
                  Polyline(DC, p, 4);
                  SetPixel(DC, 50, 30, RGB(10, 20, 30));
                  // The corner pixel must land in the last column, 63; mapped as a bare point it
                  // would fall on 64, outside the surface.
                  SetPixel(DC, 0, 0, RGB(10, 20, 30));
              }},
        MirrorScene{"a clip rectangle",
              [](HDC DC) {
                  // The clip [4, 12) becomes [52, 60), and filling the whole surface makes its
                  // exact edges visible.
                  IntersectClipRect(DC, 4, 0, 12, MH);
                  TRect r{0, 0, MW, MH};
                  FillRect(DC, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
              }}),
    [](const auto& Info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a clip
        // rectangle" becomes "a_clip_rectangle".
        std::string n = Info.param.Name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

struct MirrorPicture {
    const char* Name;
    std::function<void(HDC)> Draw;
    // Text and a control's glyph keep their place inside the box they are drawn in, which
    // is mirrored: their ink may stand this far from the exact mirror of the plain ink.
    int Slack;
};

class MirroredPicture : public ::testing::TestWithParam<MirrorPicture> {};

// What reads one way (a picture, text, a control's glyph) is not turned round: it moves
// to the mirrored place unchanged.
TEST_P(MirroredPicture, TakesTheMirroredPlaceTheRightWayRound) {
    TestSurface plain(MW, MH), mirrored(MW, MH);
    GetParam().Draw(plain.DC);
    MirrorLayout(mirrored.DC, MW);
    GetParam().Draw(mirrored.DC);
    const TRect A = MirrorInkBox(plain), B = MirrorInkBox(mirrored);
    // Fails for a blank drawing, whose box comes back inside out.
    ASSERT_LT(A.Left, A.Right) << GetParam().Name;
    // The ink's right end becomes its left end: a picture in columns [4, 13) is expected to start
    // at 64 - 13 = 51. Slack loosens this position only; size, rows and pixels must still match
    // exactly.
    EXPECT_NEAR(B.Left, MW - A.Right, GetParam().Slack) << GetParam().Name << "\n"
                                                        << plain.Picture() << "\n" << mirrored.Picture();
    EXPECT_EQ(B.Width(), A.Width()) << GetParam().Name;
    EXPECT_EQ(B.Top, A.Top) << GetParam().Name;
    EXPECT_EQ(B.Bottom, A.Bottom) << GetParam().Name;
    // Compares by moving, not by reflecting. For the picture above the shift is 51 - 4 = 47, so
    // column 4 of the plain drawing must equal column 51 of the mirrored one.
    const int Shift = B.Left - A.Left;
    for (int y = A.Top; y < A.Bottom; ++y)
        for (int x = A.Left; x < A.Right; ++x)
            ASSERT_EQ(mirrored.At(x + Shift, y), plain.At(x, y)) << GetParam().Name << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MirroredPicture,
    ::testing::Values(
        MirrorPicture{"BitBlt of a picture with a marked corner",
              [](HDC DC) {
                  TestSurface source(9, 7, 0xFF000000u);
                  // Different colours in two opposite corners show a picture turned round in
                  // either direction, which a plain black block would hide.
                  source.Pixels.At(0, 0) = 0xFFFF0000u;
                  source.Pixels.At(8, 6) = 0xFF00FF00u;
                  BitBlt(DC, 4, 3, 9, 7, source.DC, 0, 0, SRCCOPY);
              },
              0},
        MirrorPicture{"StretchBlt",
              [](HDC DC) {
                  TestSurface source(4, 4, 0xFF000000u);
                  // Doubled in size, this pixel becomes a 2 x 2 block at the left side, above the
                  // middle, so a flip either way would move it.
                  source.Pixels.At(0, 1) = 0xFF0000FFu;
                  StretchBlt(DC, 20, 10, 8, 8, source.DC, 0, 0, 4, 4, SRCCOPY);
              },
              0},
        MirrorPicture{"TextOut",
              [](HDC DC) {
                  SetBkMode(DC, TRANSPARENT);
                  TextOut(DC, 3, 4, "Rq", 2);
              },
              0},
        MirrorPicture{"TextOut anchored at its right end",
              [](HDC DC) {
                  SetBkMode(DC, TRANSPARENT);
                  // The text now ends at x 40, which maps to 24, so on the mirrored layout it has
                  // to start there and still read from left to right.
                  SetTextAlign(DC, TA_RIGHT);
                  TextOut(DC, 40, 4, "Rq", 2);
              },
              0},
        MirrorPicture{"DrawText left-aligned in a rectangle",
              [](HDC DC) {
                  SetBkMode(DC, TRANSPARENT);
                  // The box [2, 50) becomes [14, 62), and text standing at its left side ends up
                  // at its right side.
                  TRect r{2, 2, 50, 30};
                  DrawText(DC, "Fk", 2, &r, DT_SINGLELINE);
              },
              1},
        MirrorPicture{"a check box",
              [](HDC DC) {
                  TRect r{4, 4, 17, 17};
                  DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
              },
              1}),
    [](const auto& Info) {
        std::string n = Info.param.Name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(MirroredLayout, MeasuringTextGivesTheSameRectangleAsOnThePlainLayout) {
    TestSurface plain(MW, MH), mirrored(MW, MH);
    MirrorLayout(mirrored.DC, MW);
    for (unsigned Format : {unsigned(DT_SINGLELINE), unsigned(DT_WORDBREAK), unsigned(DT_RIGHT | DT_SINGLELINE)}) {
        // DrawText reads the rectangle and writes the result into it, so each context gets its own
        // copy, fresh for each format.
        TRect A{2, 2, 40, 30}, B = A;
        DrawText(plain.DC, "Fk words wrap", -1, &A, Format | DT_CALCRECT);
        DrawText(mirrored.DC, "Fk words wrap", -1, &B, Format | DT_CALCRECT);
        EXPECT_EQ(B, A) << Format;
        EXPECT_GT(A.Width(), 0);
    }
    // DT_CALCRECT only measures, so the surface must still be blank.
    EXPECT_EQ(mirrored.CountNot(), 0);
}
