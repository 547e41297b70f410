// A metafile canvas is a canvas on a recording device context: whatever is drawn on it,
// through the canvas, a plain TCanvas pointer or the drawing functions on its handle,
// plays back as it was drawn directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// One size for the direct bitmap, the metafile and the rectangle it is played into, so playback
// runs one to one and pixels can be compared without any scaling between them.
constexpr int W = 200, H = 150;

using TScene = std::function<void(TCanvas*)>;

// Both bitmaps must start from the same pixels, because scenes that XOR, invert, blend or
// flood-fill depend on what is already there. White is also what the test counts as not drawn.
void White(TBitmap& B) {
    B.SetSize(W, H);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(Rect(0, 0, W, H));
}

// A small picture with a gradient, for the copies.
TBitmap& Picture() {
    // Made on the first call and kept until the process ends, so the direct drawing and the
    // recorded one copy from the very same pixels.
    static TBitmap* b = [] {
        auto* p = new TBitmap;
        TCodecImage image;
        image.Pixels = Gradient(24, 16);
        image.BitsPerPixel = 24;
        p->LoadFromImage(image);
        return p;
    }();
    return *b;
}

// The name also becomes the test's name and part of the snapshot file name, so it has to be unique
// and made of letters and digits only.
struct SceneCase {
    const char* name;
    TScene draw;
};

// GoogleTest finds this by argument lookup and prints the scene's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class MetafileCanvasScenes : public ::testing::TestWithParam<SceneCase> {};

}  // namespace

// Runs the scene twice, once on a bitmap and once into a metafile, sends the metafile through its
// file form and plays it onto a second white bitmap. The two bitmaps must then match pixel for
// pixel, so a command that is lost or changed in recording, writing, reading or playing counts as
// a difference.
TEST_P(MetafileCanvasScenes, PlayBackAsDrawnDirectly) {
    const SceneCase& c = GetParam();
    TBitmap direct;
    White(direct);
    c.draw(direct.Canvas());

    TMetafile recorded;
    // With the size preset, the picture is the full 200 x 150. Left unset, it would shrink to what
    // was drawn, and stretching it over the whole bitmap would scale and move the scene.
    recorded.SetWidth(W);
    recorded.SetHeight(H);
    {
        // The metafile receives the recording when its canvas is destroyed, so the inner scope has
        // to close before the metafile is saved.
        TMetafileCanvas canvas(&recorded, nullptr);
        TCanvas* plain = &canvas;   // drawn as any canvas is drawn
        c.draw(plain);
    }
    // Through a file and back.
    TMemoryStream file;
    recorded.SaveToStream(&file);
    file.SetPosition(0);
    TMetafile loaded;
    loaded.LoadFromStream(&file);

    TBitmap played;
    White(played);
    played.Canvas()->StretchDraw(Rect(0, 0, W, H), &loaded);

    const auto& a = direct.Surface().Pixels;
    const auto& b = played.Surface().Pixels;
    ASSERT_EQ(a.size(), b.size());
    // Only the low 24 bits are compared, which leaves the alpha byte out of both counts.
    int drawn = 0, differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        drawn += (a[i] & 0xFFFFFF) != 0xFFFFFF;
        differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    }
    // Two blank bitmaps would also agree, so the scene must colour more than 500 of the 30000
    // pixels before a match means anything.
    EXPECT_GT(drawn, 500) << "the scene draws";
    EXPECT_EQ(differ, 0) << "pixels that differ";
    SaveSnapshot(played.Surface(), std::string("metafile-") + c.name);
    // The played picture is saved on each run, the direct one only on a mismatch, to be laid
    // beside it.
    if (differ != 0) SaveSnapshot(direct.Surface(), std::string("metafile-") + c.name + "-direct");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MetafileCanvasScenes,
    ::testing::Values(
        SceneCase{"CanvasShapes",
                  [](TCanvas* C) {
                      C->Pen()->SetColor(clNavy);
                      C->Pen()->SetWidth(3);
                      C->Brush()->SetColor(clYellow);
                      C->Rectangle(5, 5, 60, 40);
                      C->Ellipse(70, 5, 130, 45);
                      C->Pen()->SetWidth(1);
                      C->Pen()->SetStyle(psDash);
                      C->Brush()->SetStyle(bsDiagCross);
                      C->RoundRect(140, 5, 195, 45, 12, 10);
                      C->Pen()->SetStyle(psSolid);
                      C->Brush()->SetStyle(bsSolid);
                      C->Brush()->SetColor(clAqua);
                      C->Pie(5, 50, 60, 100, 60, 75, 30, 50);
                      C->Chord(70, 50, 130, 100, 130, 75, 70, 60);
                      C->Arc(140, 50, 195, 100, 195, 75, 140, 75);
                      C->Polygon(std::vector<TPoint>{{10, 110}, {50, 145}, {5, 140}});
                      C->Polyline(std::vector<TPoint>{{60, 110}, {90, 145}, {110, 110}});
                      C->PolyBezier({{120, 145}, {130, 100}, {170, 150}, {190, 110}});
                      C->MoveTo(2, 148);
                      C->LineTo(198, 102);
                      C->Brush()->SetColor(clLime);
                      C->FillRect(Rect(150, 120, 170, 130));
                      C->FrameRect(Rect(172, 120, 192, 140));
                      C->SetPixels(100, 100, clRed);
                  }},
        SceneCase{"HandleCalls",
                  [](TCanvas* C) {
                      HDC dc = C->Handle();
                      HPEN pen = CreatePen(PS_DOT, 1, RGB(200, 0, 0));
                      // The earlier pen is kept so that it can be selected again before the two
                      // pens made here are deleted; a pen must not be deleted while a device
                      // context holds it.
                      HGDIOBJ old = SelectObject(dc, pen);
                      // While the background mode is opaque, the gaps of a dotted pen are filled
                      // with the background colour, so this blue is part of how the line looks.
                      SetBkColor(dc, RGB(0, 0, 255));
                      MoveToEx(dc, 5, 5, nullptr);
                      LineTo(dc, 150, 20);
                      LOGBRUSH lb{BS_SOLID, RGB(0, 128, 0), 0};
                      HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 7, &lb, 0, nullptr);
                      SelectObject(dc, wide);
                      MoveToEx(dc, 10, 40, nullptr);
                      TPoint to[2] = {{100, 60}, {180, 30}};
                      // PolylineTo starts at the current position (10, 40) and draws through both
                      // points, so the recording has to carry the position set by the move before
                      // it.
                      PolylineTo(dc, to, 2);
                      SelectObject(dc, old);
                      DeleteObject(pen);
                      DeleteObject(wide);
                      // The raster operation applies to the outline and the fill of the polygon
                      // alike and combines them with the pixels below. It is put back to
                      // R2_COPYPEN afterwards, so the arc is drawn plainly.
                      SetROP2(dc, R2_XORPEN);
                      TPoint tri[3] = {{20, 70}, {120, 140}, {10, 140}};
                      Polygon(dc, tri, 3);
                      SetROP2(dc, R2_COPYPEN);
                      // The arc runs from the right end of its box to the left end. Clockwise it
                      // passes through the bottom and gives the lower half; in the default
                      // direction the same call would give the upper half.
                      SetArcDirection(dc, AD_CLOCKWISE);
                      Arc(dc, 120, 70, 190, 140, 190, 105, 120, 105);
                      SetDCBrushColor(dc, RGB(255, 128, 0));
                      HBRUSH dcBrush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
                      TRect r = Rect(150, 120, 190, 145);
                      FillRect(dc, &r, dcBrush);
                      // Inversion works on the pixels just filled: (255, 128, 0) becomes (0, 127,
                      // 255). PatBlt with DSTINVERT likewise uses only the destination and no
                      // brush.
                      InvertRect(dc, &r);
                      PatBlt(dc, 60, 60, 30, 10, DSTINVERT);
                  }},
        SceneCase{"Text",
                  [](TCanvas* C) {
                      C->Font()->SetName("Arial");
                      C->Font()->SetHeight(-15);
                      C->Font()->SetColor(clMaroon);
                      C->Brush()->SetColor(clYellow);
                      C->TextOut(4, 2, "Opaque text");
                      C->Brush()->SetStyle(bsClear);
                      C->TextOut(110, 2, "Clear");
                      HDC dc = C->Handle();
                      TRect box = Rect(4, 24, 120, 80);
                      DrawText(dc, "A longer text that wraps inside its box", -1, &box, DT_WORDBREAK | DT_CENTER);
                      TRect line = Rect(124, 24, 196, 44);
                      DrawText(dc, "&Prefix", -1, &line, DT_SINGLELINE | DT_VCENTER);
                      SetTextCharacterExtra(dc, 3);
                      TextOut(dc, 4, 84, "Spaced", 6);
                      // The extra spacing stays in the device context until changed, and would
                      // widen the texts that follow.
                      SetTextCharacterExtra(dc, 0);
                      SetTextAlign(dc, TA_CENTER | TA_BASELINE);
                      TextOut(dc, 150, 100, "Centre", 6);
                      // With TA_UPDATECP, TextOut ignores its own x and y, writes at the current
                      // position and moves it on by the text's width. "One" starts at (4, 110) and
                      // "Two" follows directly after it.
                      SetTextAlign(dc, TA_UPDATECP);
                      MoveToEx(dc, 4, 110, nullptr);
                      TextOut(dc, 0, 0, "One", 3);
                      TextOut(dc, 0, 0, "Two", 3);
                      SetTextAlign(dc, TA_LEFT | TA_TOP);
                      SetBkMode(dc, OPAQUE);
                      SetBkColor(dc, RGB(0, 255, 255));
                      TRect clip = Rect(110, 120, 160, 135);
                      int dx[4] = {12, 12, 12, 12};
                      // The explicit advances carry the four letters from 112 to 112 + 4 * 12 =
                      // 160, the right side of the box. The text starts at y 118, two rows above
                      // the box, so ETO_CLIPPED has something to cut off, and ETO_OPAQUE fills the
                      // box with the background colour.
                      ExtTextOut(dc, 112, 118, ETO_OPAQUE | ETO_CLIPPED, &clip, "Clip", 4, dx);
                      // Orientation counts in tenths of a degree: 900 turns the text by 90
                      // degrees, so it runs upwards from (180, 145).
                      C->Font()->SetOrientation(900);
                      C->Brush()->SetStyle(bsClear);
                      C->TextOut(180, 145, "Up");
                  }},
        SceneCase{"Pictures",
                  [](TCanvas* C) {
                      C->Draw(4, 4, &Picture());
                      C->StretchDraw(Rect(32, 4, 90, 40), &Picture());
                      HDC dc = C->Handle();
                      HDC src = Picture().Canvas()->Handle();
                      BitBlt(dc, 100, 4, 24, 16, src, 0, 0, SRCINVERT);
                      // The negative width makes the copy reach left from x 160 to about 130.
                      StretchBlt(dc, 160, 40, -30, 20, src, 0, 0, 24, 16, SRCCOPY);   // mirrored
                      // The colour of the picture's top left pixel is the transparent one, so
                      // pixels of that colour leave the ground showing.
                      TransparentBlt(dc, 100, 30, 24, 16, src, 0, 0, 24, 16, Picture().Canvas()->Pixels(0, 0));
                      BLENDFUNCTION half;
                      half.SourceConstantAlpha = 128;
                      AlphaBlend(dc, 4, 50, 48, 32, src, 0, 0, 24, 16, half);
                      TRIVERTEX v[2];
                      // Vertex colours have 16 bits a channel, so 0xFF00 is full strength for an
                      // 8-bit 255. The channels left unnamed stay as the struct sets them up.
                      v[0].x = 60, v[0].y = 50, v[0].Red = 0xFF00;
                      v[1].x = 120, v[1].y = 80, v[1].Blue = 0xFF00;
                      GRADIENT_RECT gr{0, 1};
                      GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
                      TRIVERTEX t[3];
                      t[0].x = 130, t[0].y = 90, t[0].Green = 0xFF00;
                      t[1].x = 190, t[1].y = 140, t[1].Red = 0xFF00;
                      t[2].x = 130, t[2].y = 145, t[2].Blue = 0xFF00;
                      GRADIENT_TRIANGLE gt{0, 1, 2};
                      GradientFill(dc, t, 3, &gt, 1, GRADIENT_FILL_TRIANGLE);
                      TPixelSurface tile(4, 4, 0xFFFF0000u);
                      tile.At(1, 1) = tile.At(2, 2) = 0xFF0000FFu;
                      C->Brush()->SetPattern(&tile);
                      C->FillRect(Rect(4, 90, 60, 140));
                      // The tile is local to this scene while the canvas lives on after it, so the
                      // brush lets go of the pattern here.
                      C->Brush()->SetPattern(nullptr);
                      TPixelSurface straight(8, 8, 0x800000FFu);
                      BlendStraightAlpha(dc, Rect(70, 100, 110, 140), straight);
                  }},
        SceneCase{"ClipsAndRegions",
                  [](TCanvas* C) {
                      HDC dc = C->Handle();
                      C->Brush()->SetColor(clBlue);
                      IntersectClipRect(dc, 10, 10, 90, 70);
                      // The clip is now [10, 90) x [10, 70) with a 20 x 20 hole in its middle. The
                      // ellipse is larger than that, so both the outer edges and the hole cut into
                      // it.
                      ExcludeClipRect(dc, 30, 30, 50, 50);
                      C->Ellipse(0, 0, 100, 80);
                      SelectClipRgn(dc, nullptr);
                      HRGN round = CreateEllipticRgn(100, 10, 190, 80);
                      // Selecting a clip region copies it, which is why the same region can still
                      // be framed further down and has to be deleted at the end.
                      SelectClipRgn(dc, round);
                      C->Brush()->SetStyle(bsCross);
                      C->Rectangle(95, 5, 195, 85);
                      SelectClipRgn(dc, nullptr);
                      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
                      HRGN box = CreateRectRgn(10, 90, 60, 140);
                      FillRgn(dc, box, red);
                      FrameRgn(dc, round, red, 3, 2);
                      InvertRgn(dc, box);
                      // Saves the clip and the raster operation together. Without the restore
                      // below, the green rectangle from x 130 to 190 would fall outside the clip
                      // [70, 120) and vanish.
                      SaveDC(dc);
                      IntersectClipRect(dc, 70, 90, 120, 140);
                      SetROP2(dc, R2_NOTXORPEN);
                      // This region ends at x 60 and the clip starts at 70, so nothing may appear.
                      // The wide fill after it shows only between 70 and 120.
                      PaintRgn(dc, box);
                      TRect wide = Rect(60, 95, 190, 130);
                      FillRect(dc, &wide, red);
                      RestoreDC(dc, -1);
                      C->Brush()->SetStyle(bsSolid);
                      C->Brush()->SetColor(clGreen);
                      C->FillRect(Rect(130, 135, 190, 145));
                      DeleteObject(red);
                      DeleteObject(box);
                      DeleteObject(round);
                  }},
        SceneCase{"Paths",
                  [](TCanvas* C) {
                      C->Brush()->SetColor(clFuchsia);
                      C->Pen()->SetWidth(2);
                      HDC dc = C->Handle();   // with the canvas's brush and pen in it
                      // Up to EndPath the calls only collect outlines and paint nothing.
                      // StrokeAndFillPath then uses the path up, so the clip further down needs a
                      // path of its own.
                      BeginPath(dc);
                      MoveToEx(dc, 10, 10, nullptr);
                      LineTo(dc, 90, 20);
                      LineTo(dc, 40, 70);
                      CloseFigure(dc);
                      Ellipse(dc, 100, 10, 180, 70);
                      EndPath(dc);
                      StrokeAndFillPath(dc);
                      BeginPath(dc);
                      Rectangle(dc, 20, 80, 180, 140);
                      EndPath(dc);
                      // The path becomes the clip, so the ellipse, which spans the full width,
                      // shows only inside the rectangle from (20, 80) to (180, 140).
                      SelectClipPath(dc, RGN_COPY);
                      C->Brush()->SetColor(clTeal);
                      C->Ellipse(0, 70, 200, 150);
                  }},
        SceneCase{"FramesAndFills",
                  [](TCanvas* C) {
                      HDC dc = C->Handle();
                      TRect edge = Rect(5, 5, 60, 40);
                      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
                      TRect sunk = Rect(70, 5, 130, 40);
                      DrawEdge(dc, &sunk, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
                      TRect check = Rect(140, 5, 153, 18);
                      DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
                      TRect focus = Rect(10, 50, 90, 70);
                      DrawFocusRect(dc, &focus);
                      C->Pen()->SetColor(clBlack);
                      C->Brush()->SetStyle(bsClear);
                      C->Rectangle(100, 60, 190, 140);
                      C->Brush()->SetStyle(bsSolid);
                      C->Brush()->SetColor(clYellow);
                      // The fill spreads from (140, 100) until it meets black, so it relies on the
                      // closed outline drawn just before, and on the clear brush having left the
                      // inside unpainted.
                      C->FloodFill(140, 100, clBlack, fsBorder);
                  }},
        SceneCase{"ScaledMapping",
                  [](TCanvas* C) {
                      HDC dc = C->Handle();
                      // The mode comes first because the extents are ignored in MM_TEXT. 100 x 100
                      // logical units then cover 200 x 150 pixels, x doubled and y times 1.5: the
                      // rectangle's left and right sides, 5 and 45, land at 10 and 90.
                      SetMapMode(dc, MM_ANISOTROPIC);
                      SetWindowExtEx(dc, 100, 100, nullptr);
                      SetViewportExtEx(dc, 200, 150, nullptr);
                      C->Pen()->SetWidth(2);
                      C->Brush()->SetColor(clSilver);
                      C->Rectangle(5, 5, 45, 45);
                      C->Ellipse(50, 5, 95, 45);
                      C->Font()->SetName("Arial");
                      C->Font()->SetHeight(-10);
                      C->Brush()->SetStyle(bsClear);
                      C->TextOut(5, 60, "Scaled");
                      SetMapMode(dc, MM_TEXT);
                  }}),
    [](const ::testing::TestParamInfo<SceneCase>& Info) { return std::string(Info.param.name); });

TEST(MetafileCanvas, ItsHandleIsARecordingDeviceContext) {
    TMetafile metafile;
    {
        TMetafileCanvas canvas(&metafile, nullptr);
        HDC dc = canvas.Handle();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
        TRect r = Rect(10, 10, 60, 30);
        EXPECT_NE(DrawText(dc, "x", 1, &r, DT_SINGLELINE), 0);
    }
    EXPECT_FALSE(metafile.Empty());
    // Nothing preset: the picture is as large as what was drawn.
    EXPECT_GT(metafile.Width(), 0);
    // The text box spans x 10 to 60, and a single letter in it can be no wider than those 50
    // units. A larger width would mean that the metafile was measured by something other than its
    // drawing.
    EXPECT_LE(metafile.Width(), 50);
}
