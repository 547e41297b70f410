// Chart shapes: turned corners, sizes, visibility and repaints, drawing of the box with
// its frame and shadow, and the data exporter base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/DiaShape.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// A white 2-D panel of W x H whose content is Paint, drawn into Target.
void DrawShapePanel(TBitmap& Target, int W, int H, const std::function<void(TTestPanel*)>& Paint) {
    // The panel has no owner and dies when this function returns, so a shape on it must be built
    // inside Paint and cannot be kept for later checks.
    TTestPanel panel(nullptr);
    panel.SetBounds(0, 0, W, H);
    panel.SetView3D(false);
    panel.SetColor(clWhite);
    panel.SetBevelOuter(bvNone);
    // PanelPaint runs first because it lays down the white ground; a shape drawn before it would
    // be painted over. The lambda holds Paint by reference, which is enough as the panel does not
    // outlive this call.
    panel.Content = [&](TTestPanel* p, const TRect& R) {
        p->PanelPaint(R);
        Paint(p);
    };
    // The bitmap gets exactly the panel's size and the panel is drawn at 0,0, so a shape's
    // coordinates are also the pixel coordinates that the checks read.
    Target.SetSize(W, H);
    panel.Draw(Target.Canvas(), {0, 0, W, H});
}

// COLORREF keeps red in the lowest byte, so yellow reads 0x00FFFF, red 0x0000FF and blue 0xFF0000.
COLORREF ShapePixel(TBitmap& B, int X, int Y) { return PixelToColorRef(B.Surface().At(X, Y)); }

// The box of the pixel checks: yellow, black 1-pixel frame, hard black shadow of 3.
void SetUpYellowBox(TDiaShape& Shape) {
    // With a shadow of 3 the shadow's box is (23, 23) - (123, 63), so it shows as one strip right
    // of the box and one below it.
    Shape.ShapeBounds = {20, 20, 120, 60};
    Shape.SetColor(clYellow);
    Shape.Frame()->SetColor(clBlack);
    Shape.Frame()->SetWidth(1);
    // A hard shadow has one flat colour, which lets the checks compare exact values.
    Shape.Shadow()->SetSmooth(false);
    Shape.Shadow()->SetSize(3);
    Shape.Shadow()->SetColor(clBlack);
}

class TStringExport : public TDiaExportData {
public:
    // Only the text is supplied here; saving to a stream and to a file comes from the base class
    // and is built on this text.
    String AsString() override { return "a;b\r\n"; }
};

} // namespace

TEST(DiaShape, RectToFourPointsTurnsAboutTheCentre) {
    // Points come in the order top left, top right, bottom right, bottom left of the unturned box,
    // and a positive angle turns anticlockwise on the screen. About the centre (50, 25), the
    // offset (dx, dy) becomes (dy, -dx) at 90 degrees: corner (0, 0) has the offset (-50, -25),
    // which turns into (-25, 50) and gives (25, 75).
    const struct {
        TRect R;
        double Angle;
        TFourPoints Points;
    } cases[] = {
        {{0, 0, 100, 50}, 90, {TPoint{25, 75}, {25, -25}, {75, -25}, {75, 75}}},
        {{0, 0, 100, 50}, 0, {TPoint{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
        {{0, 0, 100, 50}, 180, {TPoint{100, 50}, {0, 50}, {0, 0}, {100, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(RectToFourPoints(c.R, c.Angle), c.Points) << c.Angle;
}

TEST(DiaShape, SizesCountBothEdges) {
    TDiaShape shape(nullptr);
    // Both edges belong to the shape, so a size is Right - Left + 1 and equal edges still give 1.
    // The setters keep the left and top edges: width 30 from 10 puts the right edge at 10 + 30 - 1
    // = 39, and height 5 from 0 puts the bottom at 4.
    shape.ShapeBounds = {10, 0, 10, 0};
    EXPECT_EQ(shape.GetWidth(), 1);
    EXPECT_EQ(shape.GetHeight(), 1);
    shape.SetWidth(30);
    shape.SetHeight(5);
    EXPECT_EQ(shape.ShapeBounds, (TRect{10, 0, 39, 4}));
}

TEST(DiaShape, DefaultsAndAssign) {
    TDiaShape shape(nullptr);
    EXPECT_EQ(shape.Color(), clWhite);
    EXPECT_EQ(shape.BevelWidth(), 2);
    EXPECT_EQ(shape.RoundSize(), 16);
    EXPECT_EQ(shape.ShadowColor(), clBlack);
    EXPECT_EQ(shape.ShadowSize(), 3);
    // The Has functions are asked because Gradient() makes a gradient when there is none, as the
    // first call on the other shape below does.
    EXPECT_FALSE(shape.HasGradient());
    EXPECT_FALSE(shape.HasPicture());

    TDiaShape other(nullptr);
    other.SetColor(clRed);
    other.SetShapeStyle(fosEllipse);
    other.Gradient()->SetVisible(true);
    other.SetShadowSize(7);
    other.SetTransparency(40);
    other.SetVisible(false);
    shape.Assign(&other);
    EXPECT_EQ(shape.Color(), clRed);
    EXPECT_EQ(shape.ShapeStyle(), fosEllipse);
    // An assertion, so that the test stops here rather than going on to Gradient(), which would
    // make a fresh one and hide that Assign had copied nothing.
    ASSERT_TRUE(shape.HasGradient());
    EXPECT_TRUE(shape.Gradient()->Visible());
    EXPECT_EQ(shape.ShadowSize(), 7);
    EXPECT_EQ(shape.Transparency(), 40);
    EXPECT_FALSE(shape.Visible());
    shape.SetGradient(nullptr);
    EXPECT_FALSE(shape.HasGradient()) << "null drops the gradient";
}

TEST(DiaShape, VisibilityRepaintsThePanelOnlyOnChange) {
    TPanelLog log;
    TTestPanel panel(nullptr, &log);
    // Declared after the panel, so the shape is destroyed first and its panel pointer stays valid
    // for its whole life.
    TDiaShape shape(&panel);
    // Drops whatever building the panel and the shape has logged, so that the counts below start
    // at 0.
    log.clear();
    shape.SetVisible(false);
    EXPECT_EQ(log.size(), 1u);
    shape.SetVisible(false);
    EXPECT_EQ(log.size(), 1u) << "no change, no repaint";
    shape.Show();
    EXPECT_TRUE(shape.Visible());
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    shape.SetColor(clRed);
    // The frame is an object of its own, so its change has to travel through the shape to reach
    // the panel's log.
    shape.Frame()->SetWidth(3);
    shape.SetRoundSize(4);
    EXPECT_EQ(log.size(), 3u) << "every change to the look repaints";

    TDiaShape orphan(nullptr);
    orphan.SetVisible(false);
    EXPECT_FALSE(orphan.Visible()) << "without a panel only the flag changes";
}

TEST(DiaShape, BoxWithFrameAndHardShadow) {
    TBitmap target;
    // The lambda holds this pointer by reference and reads it at each painting: null in the first
    // drawing, the ellipse in the second.
    TDiaShape* box = nullptr;
    auto paint = [&](TTestPanel* p) {
        TDiaShape shape(p);
        SetUpYellowBox(shape);
        // Only the style is taken over, so the ellipse is drawn with the same bounds, colours and
        // shadow as the rectangle.
        if (box != nullptr) shape.SetShapeStyle(box->ShapeStyle());
        shape.Draw();
    };
    DrawShapePanel(target, 200, 100, paint);
    // In order: the fill, the left frame, the right shadow strip and the bottom one, then two
    // points beside the box that stay white. (121, 21) lies above the shadow's start at y = 23,
    // and (22, 62) left of its start at x = 23, which shows that the shadow is shifted and not a
    // wider border.
    const struct {
        int X, Y;
        COLORREF Color;
    } rectangle[] = {{70, 40, 0x00FFFF}, {20, 40, 0}, {122, 40, 0}, {60, 62, 0}, {121, 21, 0xFFFFFF},
                     {22, 62, 0xFFFFFF}};
    for (const auto& c : rectangle) EXPECT_EQ(ShapePixel(target, c.X, c.Y), c.Color) << c.X << "," << c.Y;

    TDiaShape ellipse(nullptr);
    ellipse.SetShapeStyle(fosEllipse);
    box = &ellipse;
    DrawShapePanel(target, 200, 100, paint);
    // The ellipse has its centre at (70, 40) and half axes of 50 and 20. For (21, 21) that gives
    // (49/50)² + (19/20)² = 1.86, more than 1, so the point is inside the box but outside the
    // ellipse.
    EXPECT_EQ(ShapePixel(target, 21, 21), 0xFFFFFFu) << "outside the ellipse's corner";
    EXPECT_EQ(ShapePixel(target, 70, 40), 0x00FFFFu);
}

// An ellipse's gradient fills the whole box and its outline is drawn hollow over it; its
// bevel frames the box as a rectangle's does, into the corners outside the ellipse.
TEST(DiaShape, EllipseGradientAndBevelCoverTheWholeBox) {
    // Navy to aqua keeps red at 0 while blue runs from 0x80 to 0xFF, so each step of the gradient
    // passes, and the red outline and white paper fail.
    const auto isGradient = [](COLORREF C) {
        return C != RGB(255, 255, 255) && GetRValue(C) == 0 && GetBValue(C) >= 0x80;
    };
    TBitmap target;
    DrawShapePanel(target, 200, 100, [](TTestPanel* p) {
        TDiaShape shape(p);
        shape.ShapeBounds = {20, 20, 120, 60};
        shape.SetShapeStyle(fosEllipse);
        // Without this the shadow would cover the pixel just below the box, which is checked to be
        // white.
        shape.Shadow()->SetVisible(false);
        shape.Gradient()->SetVisible(true);
        shape.Gradient()->SetStartColor(clNavy);
        shape.Gradient()->SetEndColor(clAqua);
        shape.Frame()->SetColor(clRed);
        shape.Draw();
    });
    // The first five points lie inside the ellipse; the last five sit in the box's corners,
    // outside the ellipse, where only a fill of the whole box reaches.
    for (auto [x, y] : {std::pair{23, 40}, {117, 40}, {70, 22}, {70, 57}, {70, 40}, {21, 21}, {23, 23}, {118, 21},
                        {21, 58}, {118, 58}})
        EXPECT_TRUE(isGradient(ShapePixel(target, x, y))) << x << "," << y << ": " << ShapePixel(target, x, y);
    EXPECT_EQ(ShapePixel(target, 70, 20), 0x0000FFu) << "the ellipse's outline at the top";
    EXPECT_EQ(ShapePixel(target, 20, 40), 0x0000FFu) << "the ellipse's outline at the left";
    EXPECT_EQ(ShapePixel(target, 19, 40), 0xFFFFFFu) << "nothing outside the box";
    EXPECT_EQ(ShapePixel(target, 70, 60), 0xFFFFFFu) << "nothing below the box";

    // clBtnShadow is a system colour, so it must be resolved to RGB before it can equal a pixel.
    const COLORREF bevel = ColorToRGB(clBtnShadow);
    for (TChartObjectShapeStyle style : {fosEllipse, fosRectangle}) {
        DrawShapePanel(target, 200, 100, [style](TTestPanel* p) {
            TDiaShape shape(p);
            shape.ShapeBounds = {20, 20, 120, 60};
            shape.SetShapeStyle(style);
            shape.SetColor(clSilver);
            shape.Shadow()->SetVisible(false);
            // A lowered bevel is dark at the top and left, so the checked points keep to those two
            // sides.
            shape.SetBevel(bvLowered);
            shape.SetBevelWidth(3);
            shape.Draw();
        });
        EXPECT_EQ(ShapePixel(target, 70, 21), bevel) << "top bevel, style " << int(style);
        EXPECT_EQ(ShapePixel(target, 21, 40), bevel) << "left bevel, style " << int(style);
        EXPECT_EQ(ShapePixel(target, 70, 40), ColorToRGB(clSilver)) << "style " << int(style);
        // These points are near the box's corners, outside the ellipse. A bevel that followed the
        // ellipse would miss them, so the same list must hold for both styles.
        for (auto [x, y] : {std::pair{21, 21}, {22, 22}, {21, 57}, {116, 21}})
            EXPECT_EQ(ShapePixel(target, x, y), bevel) << x << "," << y << ", style " << int(style);
    }
}

// A box turned by 45 degrees casts the shadow of the upright box around its corners,
// shifted by the shadow's offsets: dark strips beside and below that box, and none along
// the turned edge itself.
TEST(DiaShape, TurnedBoxCastsTheShadowOfTheUprightBoxAroundIt) {
    // Smooth and hard shadows must cover the same places; only the tone differs, so both run
    // through one list of points.
    for (bool smooth : {false, true}) {
        TBitmap target;
        DrawShapePanel(target, 200, 160, [smooth](TTestPanel* p) {
            TDiaShape shape(p);
            SetUpYellowBox(shape);
            shape.Shadow()->SetSmooth(smooth);
            shape.Shadow()->SetSize(5);
            // Turned about (100, 80): corners (58, 94), (114, 38), (142, 66), (86, 122), in
            // the upright box (58, 38) - (142, 122).
            shape.DrawRectRotated({60, 60, 140, 100}, 45, 0);
        });
        const std::string name = smooth ? "smooth" : "hard";
        EXPECT_EQ(ShapePixel(target, 100, 80), 0x00FFFFu) << name;
        // The upright box's right and bottom strips.
        for (auto [x, y] : {std::pair{144, 115}, {144, 50}, {140, 124}, {70, 124}}) {
            // The shadow's box is the upright one moved by 5, (63, 43) - (147, 127), so it shows
            // right of x = 142 and below y = 122.
            const COLORREF c = ShapePixel(target, x, y);
            // A smooth shadow fades, so no exact value can be expected: any grey (red equal to
            // blue) darker than the paper will do.
            if (smooth) {
                EXPECT_TRUE(c != 0xFFFFFFu && GetRValue(c) == GetBValue(c)) << name << " " << x << "," << y;
            } else {
                EXPECT_EQ(c, 0u) << name << " " << x << "," << y;
            }
        }
        // Past the turned lower right edge (x + y = 208), inside the upright box.
        for (auto [x, y] : {std::pair{131, 83}, {117, 97}, {103, 111}, {122, 102}})
            EXPECT_EQ(ShapePixel(target, x, y), 0xFFFFFFu) << name << " " << x << "," << y;
        EXPECT_EQ(ShapePixel(target, 160, 60), 0xFFFFFFu) << name << " beyond the shadow";
    }
}

TEST(DiaShape, TransparentOrClearBrushDrawsNoShadow) {
    TBitmap target;
    DrawShapePanel(target, 200, 100, [](TTestPanel* p) {
        TDiaShape shape(p);
        SetUpYellowBox(shape);
        shape.SetTransparent(true);
        shape.Draw();
    });
    // The same points that are yellow or black in the opaque box, so fill, frame and shadow must
    // all be gone.
    for (auto [x, y] : {std::pair{70, 40}, {20, 40}, {122, 40}, {60, 62}})
        EXPECT_EQ(ShapePixel(target, x, y), 0xFFFFFFu) << x << "," << y;

    DrawShapePanel(target, 200, 100, [](TTestPanel* p) {
        TDiaShape shape(p);
        SetUpYellowBox(shape);
        shape.Brush()->SetStyle(bsClear);
        shape.Draw();
    });
    EXPECT_EQ(ShapePixel(target, 122, 40), 0xFFFFFFu) << "no shadow under a clear brush";
    EXPECT_EQ(ShapePixel(target, 20, 40), 0u) << "the frame still";
}

TEST(DiaShape, SeeThroughBoxMakesItsPictureFilters) {
    TBitmap target;
    // Copied out during painting, because the shape is gone when its lambda returns.
    bool hasPicture = false;
    DrawShapePanel(target, 200, 100, [&](TTestPanel* p) {
        TDiaShape shape(p);
        SetUpYellowBox(shape);
        shape.SetTransparency(50);
        shape.Draw();
        // Must follow Draw: by then the see-through drawing has given the shape a picture that was
        // never set here.
        hasPicture = shape.HasPicture();
    });
    EXPECT_TRUE(hasPicture);
    // Yellow over white leaves red at 255 in both, while blue mixes 0 and 255 to about 127.5; the
    // tolerance of 2 allows for rounding.
    const COLORREF mixed = ShapePixel(target, 70, 40);
    EXPECT_EQ(GetRValue(mixed), 255);
    EXPECT_NEAR(GetBValue(mixed), 128, 2) << "half of the white behind shows through";
}

TEST(DiaShape, PublishedTransparentOnlyWhenItDiffers) {
    TDiaShape shape(nullptr);
    const TPropInfo* transparent = GetPropInfo(&shape, "Transparent");
    ASSERT_NE(transparent, nullptr);
    // The default false is not written to a stream; only a value that differs is.
    EXPECT_FALSE(IsStoredProp(&shape, transparent));
    shape.SetTransparent(true);
    EXPECT_TRUE(IsStoredProp(&shape, transparent));
}

TEST(DiaShape, LegacyShadowPropertiesAreRead) {
    TMemoryStream stream;
    {
        // The block ends the writer before the stream is rewound, so anything it still buffers is
        // written out first.
        TWriter writer(&stream);
        writer.WritePropName("ShadowColor");
        // A colour may be stored by name or as a number, so the same property is written both
        // ways.
        writer.WriteIdent("clRed");
        writer.WritePropName("ShadowSize");
        writer.WriteInteger(6);
        writer.WritePropName("ShadowColor");
        writer.WriteInteger(0x123456);
    }
    stream.SetPosition(0);
    TDiaShape shape(nullptr);
    TReader reader(&stream);
    // One call reads one name with its value, so the calls must follow the order of writing.
    reader.ReadProperty(&shape);
    EXPECT_EQ(shape.ShadowColor(), clRed);
    reader.ReadProperty(&shape);
    EXPECT_EQ(shape.ShadowSize(), 6);
    reader.ReadProperty(&shape);
    EXPECT_EQ(shape.ShadowColor(), 0x123456);
}

TEST(DiaShape, ExportDataWritesItsText) {
    TStringExport data;
    TMemoryStream stream;
    data.SaveToStream(&stream);
    // The bytes are compared with the stream's full size, so a length prefix or a closing zero
    // would show up.
    EXPECT_EQ(String(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size())), "a;b\r\n");
    const String file = String(std::getenv("PROGRAM_DIR")) + "/export-data.txt";
    data.SaveToFile(file);
    TFileStream back(file, fmOpenRead);
    // Three characters plus CR and LF make 5 bytes: the line end reaches the file untranslated.
    EXPECT_EQ(back.Size(), 5);
}

// Shapes for a person to look at: three styles with bevels, shadows, gradient and picture
// fills, turned by 0, 45 and 90 degrees.
TEST(DiaShape, Snapshot) {
    // Teal with a yellow top left quarter. The test keeps ownership and hands the shapes a plain
    // pointer, so the bitmap must outlive the drawing.
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(40, 30);
    picture->Canvas()->Brush()->SetColor(clTeal);
    picture->Canvas()->FillRect(TRect{0, 0, 40, 30});
    picture->Canvas()->Brush()->SetColor(clYellow);
    picture->Canvas()->FillRect(TRect{0, 0, 20, 15});
    TBitmap sheet;
    DrawShapePanel(sheet, 660, 580, [&](TTestPanel* p) {
        const TChartObjectShapeStyle styles[] = {fosRectangle, fosRoundRectangle, fosEllipse};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                // A new shape for each cell, so that one row's bevel, gradient or picture does not
                // carry over to the next.
                TDiaShape shape(p);
                shape.SetShapeStyle(styles[col]);
                shape.SetColor(clSkyBlue);
                shape.Shadow()->SetSmooth(row != 1);
                shape.Shadow()->SetSize(4);
                shape.Shadow()->SetColor(clGray);
                if (row == 1) {
                    shape.SetBevel(col == 1 ? bvLowered : bvRaised);
                    shape.SetBevelWidth(3);
                    shape.SetColor(clSilver);
                }
                if (row == 2) {
                    shape.Gradient()->SetVisible(true);
                    shape.Gradient()->SetStartColor(clNavy);
                    shape.Gradient()->SetEndColor(clAqua);
                }
                if (row == 3) shape.Picture()->SetGraphic(picture.get());
                // The checks below repeat this layout formula, so the two must change together.
                const TRect r{20 + col * 110, 40 + row * 130, 120 + col * 110, 100 + row * 130};
                shape.DrawRectRotated(r, 0, 0);
                if (col == 0 && row < 3) {
                    // The same box turned by 45 and 90 degrees.
                    for (int turn = 1; turn <= 2; ++turn) {
                        // 330 is three columns of 110, which puts the turned boxes right of the
                        // last column: at x = 350 - 450 and 500 - 600.
                        const TRect t{r.Left + 330 + (turn - 1) * 150, r.Top, r.Right + 330 + (turn - 1) * 150,
                                      r.Bottom};
                        shape.DrawRectRotated(t, turn * 45, 0);
                    }
                }
            }
    });
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("chart-shapes.png"));

    // Each shape's middle shows its fill, turned or not, and its shadow darkens the paper
    // right of it; the box turned by 90 degrees stands upright.
    const auto fillOk = [](int Row, COLORREF C) {
        switch (Row) {
        case 0: return C == ColorToRGB(clSkyBlue);
        case 1: return C == ColorToRGB(clSilver);
        case 2: return C != RGB(255, 255, 255) && GetRValue(C) == 0 && GetBValue(C) >= 0x80;
        // Both colours pass because the yellow quarter's corner is the very middle of the picture.
        default: return C == ColorToRGB(clTeal) || C == ColorToRGB(clYellow);
        }
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            const TRect r{20 + col * 110, 40 + row * 130, 120 + col * 110, 100 + row * 130};
            const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
            const std::string name = "row " + std::to_string(row) + ", column " + std::to_string(col);
            EXPECT_TRUE(fillOk(row, ShapePixel(sheet, midX, midY))) << name << ": " << ShapePixel(sheet, midX, midY);
            // One pixel past the edge is within the shadow of 4; 7 pixels is past it, yet still
            // short of the next column, which starts 10 pixels on.
            const COLORREF shadow = ShapePixel(sheet, r.Right + 1, midY);
            EXPECT_TRUE(shadow != RGB(255, 255, 255) && GetRValue(shadow) == GetGValue(shadow)) << name << ": shadow";
            EXPECT_EQ(ShapePixel(sheet, r.Right + 7, midY), RGB(255, 255, 255)) << name << ": paper past it";
            if (col == 0 && row < 3)
                for (int turn = 1; turn <= 2; ++turn) {
                    // Turning about the centre leaves the middle in place, so the unturned box's
                    // middle serves for both angles.
                    const int x = midX + 330 + (turn - 1) * 150;
                    EXPECT_TRUE(fillOk(row, ShapePixel(sheet, x, midY))) << name << " turned " << turn * 45;
                }
        }
    // Centre of the first row's 90-degree box. Its 100 x 60 become 60 x 100, so it covers x = 520
    // - 580 and y = 20 - 120. The point (550, 25) is filled only when turned, and (505, 70) would
    // be filled only if it were not.
    const int upright = 70 + 330 + 150;
    EXPECT_EQ(ShapePixel(sheet, upright, 40 - 15), ColorToRGB(clSkyBlue)) << "turned by 90: above the box";
    EXPECT_EQ(ShapePixel(sheet, upright - 45, 70), RGB(255, 255, 255)) << "turned by 90: narrower";
}
