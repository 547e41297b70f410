// The extended chart panel: zoom settings, the rubber band, the streamed print margins
// and legacy zoom properties, the background with its shadow and back image.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// A panel that can also write the legacy zoom switch, as old form streams hold it.
class TLegacyPanel : public TTestPanel {
public:
    using TTestPanel::TTestPanel;
    // It must be set before streaming, since it is handed to the filer as the flag that says
    // whether there is anything to write.
    bool WriteLegacy = false;

protected:
    void DefineProperties(TFiler* Filer) override {
        TTestPanel::DefineProperties(Filer);
        // The read callback is null, so this class only writes the old property; the value that
        // comes back is taken in by the base class, whose definitions run first. False is written
        // because zooming is allowed by default and true would prove nothing.
        Filer->DefineProperty("AllowZoom", nullptr, [](TWriter* Writer) { Writer->WriteBoolean(false); },
                              WriteLegacy);
    }
};

// One component is written to memory and read back into another. The raw bytes are returned as
// well, so a test can search them for property names and tell a value that was left out from one
// that was written with its default.
String StreamedPanel(TComponent* From, TComponent* Into) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteRootComponent(From);
    // The length is passed explicitly because the binary stream may hold zero bytes, at which a
    // plain C string would end.
    const String bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // Writing leaves the position at the end, so the reader would find nothing without this.
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadRootComponent(Into);
    return bytes;
}

std::vector<std::uint32_t> AllPanelPixels(TBitmap& B) {
    // The pixels are gathered row by row without their top byte, so two pictures compare equal
    // when their colours do, whatever that byte holds.
    std::vector<std::uint32_t> all;
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x) all.push_back(B.Surface().At(x, y) & 0xFFFFFF);
    return all;
}

// A COLORREF keeps red in the lowest byte, so in the expectations below 0x0000FF is red, 0xFF0000
// is blue and 0x00FFFF is yellow.
COLORREF PanelPixelAt(TBitmap& B, int X, int Y) { return PixelToColorRef(B.Surface().At(X, Y)); }

// A picture W x H in one colour.
std::unique_ptr<TBitmap> PlainPanelPicture(int W, int H, TColor Colour) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(Colour);
    b->Canvas()->FillRect(TRect{0, 0, W, H});
    return b;
}

}  // namespace

TEST(DiaPanelExtended, StartsWithZoomAndPanningAllowed) {
    TTestPanel panel(nullptr);
    EXPECT_EQ(panel.AllowPanning(), pmBoth);
    TDiaZoom* zoom = panel.Zoom();
    EXPECT_TRUE(zoom->Allow());
    EXPECT_TRUE(panel.AllowZoom());
    EXPECT_FALSE(zoom->Animated());
    EXPECT_EQ(zoom->AnimatedSteps(), 8);
    EXPECT_EQ(zoom->Direction(), tzdBoth);
    EXPECT_EQ(zoom->MinimumPixels(), 16);
    EXPECT_EQ(zoom->MouseButton(), mbLeft);
    EXPECT_FALSE(zoom->UpLeftZooms());
    // This has to come before the two brush checks, because asking for the brush creates it.
    EXPECT_FALSE(zoom->HasBrush());
    EXPECT_EQ(zoom->Brush()->Color(), clWhite);
    EXPECT_EQ(zoom->Brush()->Style(), bsClear);
    EXPECT_EQ(zoom->Pen()->Color(), clWhite);
    EXPECT_FALSE(panel.HasGradient());
    EXPECT_FALSE(panel.HasBackImage());
    EXPECT_FALSE(panel.Zoomed);
}

TEST(DiaPanelExtended, PrintMarginsStreamOnlyWhenTheyDifferFromFifteen) {
    TTestPanel plain(nullptr), plainBack(nullptr);
    EXPECT_EQ(StreamedPanel(&plain, &plainBack).find("PrintMargins"), String::npos);

    TTestPanel written(nullptr), read(nullptr);
    // Two sides keep the default of 15, so a single differing side is enough to have the whole
    // rectangle written.
    written.SetPrintMargins({15, 31, 15, 31});
    EXPECT_NE(StreamedPanel(&written, &read).find("PrintMargins"), String::npos);
    EXPECT_EQ(read.GetPrintMargins(), (TRect{15, 31, 15, 31}));
}

TEST(DiaPanelExtended, LegacyAllowZoomIsReadIntoTheZoomSettings) {
    // The reading panel leaves its own legacy switch off, which has no effect on reading. The
    // panel's AllowZoom and the zoom object's Allow must then agree.
    TLegacyPanel written(nullptr), read(nullptr);
    written.WriteLegacy = true;
    StreamedPanel(&written, &read);
    EXPECT_FALSE(read.Zoom()->Allow());
    EXPECT_FALSE(read.AllowZoom());
}

TEST(DiaPanelExtended, ZoomAssignKeepsMinimumPixelsAndUpLeftZooms) {
    TDiaZoom source, target;
    source.SetAllow(false);
    source.SetAnimated(true);
    source.SetAnimatedSteps(3);
    source.SetDirection(tzdVertical);
    source.SetMouseButton(mbRight);
    source.SetMinimumPixels(40);
    source.SetUpLeftZooms(true);
    source.Pen()->SetColor(clRed);
    // This gives the target a brush, while the source's brush is never asked for and so does not
    // exist. Assign then has to remove one, not merely copy nothing.
    target.Brush()->SetColor(clBlue);
    target.SetMinimumPixels(5);

    target.Assign(&source);
    EXPECT_FALSE(target.Allow());
    EXPECT_TRUE(target.Animated());
    EXPECT_EQ(target.AnimatedSteps(), 3);
    EXPECT_EQ(target.Direction(), tzdVertical);
    EXPECT_EQ(target.MouseButton(), mbRight);
    EXPECT_EQ(target.Pen()->Color(), clRed);
    EXPECT_FALSE(target.HasBrush()) << "a source without a brush frees ours";
    // The source holds 40 and true for these two settings. The target keeps its own 5 and false,
    // as Assign does not carry them over.
    EXPECT_EQ(target.MinimumPixels(), 5);
    EXPECT_FALSE(target.UpLeftZooms());

    TZoomPanning other;
    target.Assign(&other);   // ignored
    EXPECT_FALSE(target.Allow());
}

TEST(DiaPanelExtended, CheckPutsTheUpperLeftCornerFirst) {
    struct Case {
        Integer x0, y0, x1, y1, ex0, ey0, ex1, ey1;
    };
    // The axes are ordered independently: the first case swaps only X, the second only Y, and a
    // single point stays as it is.
    for (const Case& c : {Case{50, 5, 10, 9, 10, 5, 50, 9}, Case{1, 30, 4, 20, 1, 20, 4, 30},
                          Case{7, 7, 7, 7, 7, 7, 7, 7}}) {
        TZoomPanning p;
        p.Activate(c.x0, c.y0);
        EXPECT_TRUE(p.Active);
        // Activate puts the moving corner on the starting one, so a band begins with no extent
        // until the mouse moves.
        EXPECT_EQ(p.X1, c.x0);
        p.X1 = c.x1;
        p.Y1 = c.y1;
        p.Check();
        EXPECT_EQ((std::array<Integer, 4>{p.X0, p.Y0, p.X1, p.Y1}), (std::array<Integer, 4>{c.ex0, c.ey0, c.ex1, c.ey1}));
    }
}

TEST(DiaPanelExtended, DrawingTheRubberBandTwiceRestoresEveryPixel) {
    for (bool withBrush : {false, true}) {
        TTestPanel panel(nullptr);
        panel.Content = [](TTestPanel* p, const TRect& R) {
            p->PanelPaint(R);
            FillRedSquare(p, R);
        };
        TBitmap target;
        target.SetSize(400, 250);
        panel.Draw(target.Canvas(), {0, 0, 400, 250});
        // DrawZoomRectangle paints on the panel's own canvas. Pointing that at the bitmap, after
        // the panel has been drawn there, lets the band be read back pixel by pixel.
        panel.Canvas()->SetCanvas(target.Canvas());
        // The call is made for its side effect alone: the first access creates the brush, so the
        // second round draws the band with one present.
        if (withBrush) panel.Zoom()->Brush();
        const auto before = AllPanelPixels(target);

        panel.Zoom()->Activate(5, 5);
        panel.Zoom()->X1 = 120;
        panel.Zoom()->Y1 = 80;
        panel.DrawZoomRectangle();
        EXPECT_NE(AllPanelPixels(target), before) << "the band shows";
        EXPECT_NE(PanelPixelAt(target, 5, 40), PanelPixelAt(target, 6, 40)) << "on its left edge only";
        // The second drawing can undo the first only if the band is combined reversibly with the
        // pixels below it. A band painted in a plain colour would fail here.
        panel.DrawZoomRectangle();
        EXPECT_EQ(AllPanelPixels(target), before) << "drawn again at the same place, it is gone";
    }
}

TEST(DiaPanelExtended, CentredBackImageLiesInTheMiddleOfTheRectangle) {
    TTestPanel panel(nullptr);
    panel.SetColor(clWhite);
    auto picture = PlainPanelPicture(100, 60, clLime);
    panel.SetBackImageMode(pbmCenter);
    panel.BackImage()->SetGraphic(picture.get());
    ASSERT_TRUE(panel.HasBackImage());
    // The odd sizes test the rounding: (301 - 100) div 2 = 100 and (201 - 60) div 2 = 70. The
    // picture therefore covers X 100 to 199 and Y 70 to 129, and the checks sit on both sides of
    // those edges.
    panel.Content = [](TTestPanel* p, const TRect&) { p->DrawBitmap({0, 0, 301, 201}, 0); };
    TBitmap target;
    target.SetSize(400, 250);
    panel.Draw(target.Canvas(), {0, 0, 400, 250});
    EXPECT_EQ(PanelPixelAt(target, 100, 70), 0x00FF00u);
    EXPECT_EQ(PanelPixelAt(target, 199, 129), 0x00FF00u);
    EXPECT_EQ(PanelPixelAt(target, 99, 70), 0xFFFFFFu);
    EXPECT_EQ(PanelPixelAt(target, 100, 69), 0xFFFFFFu);
    EXPECT_EQ(PanelPixelAt(target, 200, 129), 0xFFFFFFu);
}

namespace {
struct BackImageCase {
    const char* name;
    TDiaBackImageMode mode;
    std::vector<std::pair<TPoint, COLORREF>> expected;   // pixels of a 100 x 80 rectangle at (10, 10)
};
class DiaPanelBackImage : public ::testing::TestWithParam<BackImageCase> {};
}  // namespace

// A 40 x 30 picture, lime with a red top-left quarter, placed in each mode.
TEST_P(DiaPanelBackImage, PlacesThePictureByItsMode) {
    TTestPanel panel(nullptr);
    panel.SetColor(clWhite);
    auto picture = PlainPanelPicture(40, 30, clLime);
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(TRect{0, 0, 20, 15});
    panel.BackImage()->SetGraphic(picture.get());
    panel.BackImage()->SetMode(GetParam().mode);
    // Only the custom mode uses these offsets. They are set for every mode, so the stretch and
    // tile cases also show that they are ignored there.
    panel.BackImage()->SetLeft(5);
    panel.BackImage()->SetTop(7);
    panel.Content = [](TTestPanel* p, const TRect&) { p->DrawBitmap({10, 10, 110, 90}, 0); };
    TBitmap target;
    target.SetSize(400, 250);
    // Black marks what the drawing leaves alone, since neither the picture nor the white panel
    // contains it. Drawing without the buffer keeps that black visible outside the rectangle.
    target.Canvas()->Brush()->SetColor(clBlack);
    target.Canvas()->FillRect(TRect{0, 0, 400, 250});
    panel.SetBufferedDisplay(false);
    panel.Draw(target.Canvas(), {0, 0, 400, 250});
    for (const auto& [at, colour] : GetParam().expected)
        EXPECT_EQ(PanelPixelAt(target, at.X, at.Y), colour) << "at " << at.X << ", " << at.Y;
}

// Stretching 40 x 30 to 100 x 80 makes the red quarter 50 x 40, so it ends at (59, 49). Tiles
// start at X 10, 50, 90 and Y 10, 40, 70, and (109, 89) is 19 across and 19 down in the last one,
// below the red. The custom picture starts at (10 + 5, 10 + 7) and ends at (54, 46), with the
// panel's white around it.
INSTANTIATE_TEST_SUITE_P(
    Modes, DiaPanelBackImage,
    ::testing::Values(
        BackImageCase{"Stretch", pbmStretch, {{{10, 10}, 0x0000FF}, {{59, 49}, 0x0000FF}, {{61, 51}, 0x00FF00},
                                              {{109, 89}, 0x00FF00}, {{110, 90}, 0x000000}}},
        BackImageCase{"Tile", pbmTile, {{{10, 10}, 0x0000FF}, {{50, 10}, 0x0000FF}, {{90, 70}, 0x0000FF},
                                        {{109, 89}, 0x00FF00}, {{110, 70}, 0x000000}, {{10, 90}, 0x000000}}},
        BackImageCase{"Custom", pbmCustom, {{{15, 17}, 0x0000FF}, {{54, 46}, 0x00FF00}, {{14, 17}, 0xFFFFFF},
                                            {{55, 46}, 0xFFFFFF}, {{109, 89}, 0xFFFFFF}, {{110, 89}, 0x000000}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiaPanelExtended, BackImageSettersAndRemoval) {
    TPanelLog log;
    TTestPanel panel(nullptr, &log);
    // Clearing an image that was never there still asks for one repaint and creates no image.
    panel.SetBackImage(nullptr);
    EXPECT_EQ(log, (TPanelLog{"invalidate"}));
    EXPECT_FALSE(panel.HasBackImage());
    panel.SetBackImageTransp(true);
    EXPECT_FALSE(panel.BackImageTransp()) << "no graphic: ignored";
    // The setting is kept although it reads as false: once a graphic is present below, the same
    // property reads true without being set again.
    panel.SetBackImageInside(true);
    EXPECT_FALSE(panel.BackImageInside()) << "inside, but nothing to show";

    log.clear();
    auto picture = PlainPanelPicture(4, 4, clRed);
    panel.BackImage()->SetGraphic(picture.get());
    EXPECT_TRUE(panel.BackImageInside());
    panel.SetBackImageTransp(true);
    EXPECT_TRUE(panel.BackImageTransp());
    panel.BackImage()->SetTop(3);
    EXPECT_FALSE(log.empty()) << "changes of the image repaint the panel";

    TTestPanel copy(nullptr);
    copy.Assign(&panel);
    ASSERT_TRUE(copy.HasBackImage());
    EXPECT_EQ(copy.BackImage()->Top(), 3);
    TTestPanel bare(nullptr);
    // The copy holds an image from the previous Assign, so this checks removal and not just an
    // absence.
    copy.Assign(&bare);
    EXPECT_FALSE(copy.HasBackImage()) << "a source without a back image removes ours";
}

TEST(DiaPanelExtended, ShadowLeavesTheParentColourWhereThePanelMovedAside) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetColor(clYellow);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    panel->SetColor(clBlue);
    panel->SetBevelOuter(bvNone);
    // A hard shadow has one flat colour, so single pixels can be compared exactly.
    panel->Shadow()->SetSmooth(false);
    panel->Shadow()->SetColor(clBlack);
    // A horizontal size of 4 takes 8 columns from the panel, so its last one is 391. Column 393
    // lies in the shadow and 397 beyond it. With a vertical size of 0 the top row stays with the
    // panel.
    panel->Shadow()->SetHorizSize(4);
    panel->Shadow()->SetVertSize(0);
    panel->Content = [](TTestPanel* p, const TRect& R) { p->PanelPaint(R); };
    TBitmap target;
    target.SetSize(400, 250);
    panel->Draw(target.Canvas(), {0, 0, 400, 250});
    EXPECT_EQ(PanelPixelAt(target, 391, 100), 0xFF0000u) << "the panel, 8 pixels narrower";
    EXPECT_EQ(PanelPixelAt(target, 200, 0), 0xFF0000u) << "its top unchanged";
    EXPECT_EQ(PanelPixelAt(target, 393, 100), 0x000000u) << "the shadow beside it";
    EXPECT_EQ(PanelPixelAt(target, 397, 100), 0x00FFFFu) << "the parent's colour past the shadow";
}

TEST(DiaPanelExtended, UndoZoomTellsRepaintsAndClearsZoomed) {
    TPanelLog log;
    TTestPanel panel(nullptr, &log);
    // The flag is set by hand, so no real zoom is needed. The log then fixes the order: the event
    // comes before the repaint.
    panel.Zoomed = true;
    panel.OnUndoZoom = [&](TObject*) { log.push_back("undo"); };
    panel.UndoZoom();
    EXPECT_EQ(log, (TPanelLog{"undo", "invalidate"}));
    EXPECT_FALSE(panel.Zoomed);
}

// Panels for a person to look at: bevels, a rounded frame, a shadow, a gradient and the
// back-image modes.
TEST(DiaPanelExtended, Snapshot) {
    const int w = 200, h = 130;
    TBitmap sheet;
    sheet.SetSize(4 * w, 2 * h);
    sheet.Canvas()->Brush()->SetColor(clWhite);
    sheet.Canvas()->FillRect(TRect{0, 0, 4 * w, 2 * h});
    auto picture = PlainPanelPicture(40, 30, clTeal);
    picture->Canvas()->Brush()->SetColor(clYellow);
    picture->Canvas()->FillRect(TRect{0, 0, 20, 15});
    // The position in this list is the tile's number in the checks at the end, so a setup inserted
    // in the middle shifts all of those indices.
    std::vector<std::function<void(TTestPanel&)>> setups = {
        [](TTestPanel&) {},
        [](TTestPanel& p) {
            p.SetBevelOuter(bvLowered);
            p.SetBevelInner(bvRaised);
            p.SetBevelWidth(2);
        },
        [](TTestPanel& p) {
            p.SetBorderRound(16);
            p.Border()->SetVisible(true);
            p.Border()->SetWidth(2);
        },
        [](TTestPanel& p) {
            p.Shadow()->SetSize(5);
            p.Shadow()->SetSmooth(false);
            p.Shadow()->SetColor(clGray);
        },
        [](TTestPanel& p) {
            p.Gradient()->SetVisible(true);
            p.Gradient()->SetStartColor(clNavy);
            p.Gradient()->SetEndColor(clAqua);
        },
    };
    for (TDiaBackImageMode mode : {pbmStretch, pbmTile, pbmCenter}) {
        // The mode is captured by value because the loop variable is gone when the setup runs. The
        // picture is captured by reference and outlives the list's use.
        setups.push_back([&, mode](TTestPanel& p) {
            p.BackImage()->SetGraphic(picture.get());
            p.BackImage()->SetMode(mode);
        });
    }
    // The bitmaps are held through pointers, so each stays at its address while the vector grows,
    // and they are kept for the pixel checks after the sheet has been saved.
    std::vector<std::unique_ptr<TBitmap>> tiles;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        TTestPanel panel(nullptr);
        panel.SetBounds(0, 0, w, h);
        setups[i](panel);
        panel.Content = [](TTestPanel* p, const TRect& R) { p->PanelPaint(R); };
        TBitmap& tile = *tiles.emplace_back(std::make_unique<TBitmap>());
        // A tile is 10 pixels smaller than its cell each way, which leaves a 5 pixel white gap
        // around it on the sheet.
        tile.SetSize(w - 10, h - 10);
        tile.Canvas()->Brush()->SetColor(clWhite);
        tile.Canvas()->FillRect(TRect{0, 0, w - 10, h - 10});
        panel.Draw(tile.Canvas(), {0, 0, w - 10, h - 10});
        sheet.Canvas()->Draw(static_cast<int>(i % 4) * w + 5, static_cast<int>(i / 4) * h + 5, &tile);
    }
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("chart-panels.png"));

    // Each setting shows: every tile differs from the plain panel, and where a setting
    // paints its own colours, they are where it puts them.
    const auto at = [&](std::size_t I, int X, int Y) { return PixelToColorRef(tiles[I]->Surface().At(X, Y)); };
    // The default panel colour may be a system colour, so ColorToRGB resolves it to the value the
    // pixels hold.
    const COLORREF face = ColorToRGB(TTestPanel(nullptr).Color()), teal = ColorToRGB(clTeal),
                   yellow = ColorToRGB(clYellow), white = RGB(255, 255, 255);
    const int tw = w - 10, th = h - 10;
    EXPECT_EQ(at(0, tw / 2, th / 2), face) << "the plain panel";
    // Both loops stop at the first differing pixel, as one is enough to show that the setting had
    // an effect.
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        bool differs = false;
        for (int y = 0; y < th && !differs; ++y)
            for (int x = 0; x < tw && !differs; ++x) differs = at(i, x, y) != at(0, x, y);
        EXPECT_TRUE(differs) << "setting " << i << " shows";
        EXPECT_EQ(PixelToColorRef(sheet.Surface().At(int(i % 4) * w + 5 + tw / 2, int(i / 4) * h + 5 + th / 2)),
                  at(i, tw / 2, th / 2))
            << "setting " << i << " on the sheet";
    }
    EXPECT_EQ(at(1, tw / 2, th / 2), face) << "bevels keep the face";
    EXPECT_EQ(at(2, 0, 0), white) << "the rounded frame leaves its corner";
    EXPECT_EQ(at(2, tw / 2, th / 2), face);
    // Navy is (0, 0, 128) and aqua (0, 255, 255). Any mix has no red and at least 0x80 blue, and
    // green strictly between the ends shows that it is neither of the two.
    const COLORREF middle = at(4, tw / 2, th / 2);
    EXPECT_TRUE(GetRValue(middle) == 0 && GetBValue(middle) >= 0x80 && GetGValue(middle) > 0 && GetGValue(middle) < 0xFF)
        << "between navy and aqua: " << middle;
    // Stretched over 190 x 120, the yellow quarter is 95 x 60, so (47, 30) falls inside it and
    // (142, 90) outside.
    EXPECT_EQ(at(5, tw / 4, th / 4), yellow) << "stretched: the picture's yellow quarter over the top left";
    EXPECT_EQ(at(5, tw * 3 / 4, th * 3 / 4), teal);
    EXPECT_EQ(at(6, 10, 10), yellow) << "tiled";
    EXPECT_EQ(at(6, 30, 10), teal);
    // With tiles of 40 x 30 this point is at (10, 10) in the second copy across and down, inside
    // its yellow 20 x 15 quarter.
    EXPECT_EQ(at(6, 50, 40), yellow) << "tiled: the next copy";
    // The centred picture starts at (75, 45), so its yellow part reaches (94, 59) and holds the
    // point (85, 53).
    EXPECT_EQ(at(7, tw / 2 - 10, th / 2 - 7), yellow) << "centred";
    EXPECT_EQ(at(7, tw / 2 + 10, th / 2 + 7), teal);
    EXPECT_EQ(at(7, 10, 10), face) << "centred: the face around it";
}

TEST(DiaPanelExtended, PublishedSettingsComeBackFromAStream) {
    TTestPanel written(nullptr), read(nullptr);
    written.SetView3D(false);
    written.SetMargin(0, 7);
    written.SetMarginUnits(muPixels);
    written.SetBevelOuter(bvLowered);
    written.Shadow()->SetHorizSize(3);
    written.View3DOptions()->SetElevation(300);
    written.SetAllowPanning(pmNone);
    written.Zoom()->SetMinimumPixels(30);
    written.Zoom()->SetKeyShift(TShiftState{ssShift, ssCtrl});
    written.Zoom()->Pen()->SetColor(clRed);
    written.Gradient()->SetVisible(true);
    written.Gradient()->SetStartColor(clNavy);
    // The odd little size makes the picture recognisable: a width of 3 after reading shows that
    // the graphic itself went through the stream, not only its mode.
    auto picture = PlainPanelPicture(3, 2, clLime);
    written.BackImage()->SetGraphic(picture.get());
    written.SetBackImageMode(pbmTile);
    StreamedPanel(&written, &read);

    EXPECT_FALSE(read.View3D());
    EXPECT_EQ(read.MarginLeft(), 7);
    EXPECT_EQ(read.MarginUnits(), muPixels);
    EXPECT_EQ(read.BevelOuter(), bvLowered);
    EXPECT_EQ(read.Shadow()->HorizSize(), 3);
    EXPECT_EQ(read.View3DOptions()->Elevation(), 300);
    EXPECT_EQ(read.AllowPanning(), pmNone);
    EXPECT_EQ(read.Zoom()->MinimumPixels(), 30);
    EXPECT_EQ(read.Zoom()->KeyShift(), (TShiftState{ssShift, ssCtrl}));
    EXPECT_EQ(read.Zoom()->Pen()->Color(), clRed);
    // Asked before the gradient is touched, because the accessor makes one on demand and would
    // hide a gradient that never arrived.
    ASSERT_TRUE(read.HasGradient());
    EXPECT_TRUE(read.Gradient()->Visible());
    EXPECT_EQ(read.Gradient()->StartColor(), clNavy);
    ASSERT_TRUE(read.HasBackImage());
    EXPECT_EQ(read.BackImage()->Mode(), pbmTile);
    EXPECT_EQ(read.BackImage()->Width(), 3);

    TTestPanel plain(nullptr), plainBack(nullptr);
    const String bytes = StreamedPanel(&plain, &plainBack);
    EXPECT_EQ(bytes.find("Gradient"), String::npos);
    EXPECT_EQ(bytes.find("BackImage"), String::npos);
    // Gradient and back image are optional parts created on first use. Streaming has to look at
    // them without creating them, or each saved panel would gain both.
    EXPECT_FALSE(plain.HasGradient()) << "writing makes no gradient";
    EXPECT_FALSE(plain.HasBackImage());
}
