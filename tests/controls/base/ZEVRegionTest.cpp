// Shaped windows: the shapes' outlines and regions, the window region with its shadow,
// user polygons and stored region data, and the borders that follow the shapes.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/ZEVRegion.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using Regions = ControlLibraryTest;

// Regions are GDI objects and must go back through DeleteObject, not delete. Wrap only regions the
// test owns, such as results of the ZEVCreate functions; those returned by BuiltRegion or
// GetWindowRgnHandle stay with their holder.
struct RgnDeleter {
    void operator()(TRegionObject* R) const { DeleteObject(R); }
};
using Rgn = std::unique_ptr<TRegionObject, RgnDeleter>;

// Expected regions are built from plain points with the ALTERNATE fill rule, independently of the
// library code under test.
Rgn PolygonOf(const std::vector<TPoint>& Points) {
    return Rgn(CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), ALTERNATE));
}

// CombineRgn writes into a region that must already exist, hence the empty rectangle as target.
// The result is independent of the source, so moving the copy leaves the source in place.
Rgn Copy(HRGN Source) {
    Rgn copy(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(copy.get(), Source, nullptr, RGN_COPY);
    return copy;
}

// Neither input is changed; both stay with the caller.
Rgn Union(HRGN A, HRGN B) {
    Rgn out(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(out.get(), A, B, RGN_OR);
    return out;
}

// Every point of a region read back through its data.
std::vector<TPoint> PointsOf(TZEVPointList* List) {
    std::vector<TPoint> points;
    for (Integer i = 0; i < List->Count(); ++i) points.push_back(List->GetPoint(i));
    return points;
}

// Writing leaves the stream at its end, so it is rewound first. The loop ends on the stream's own
// position, which means the reader must stand exactly behind a property once it has read it.
void ReadAllProperties(TMemoryStream& Stream, TPersistent* Into) {
    Stream.SetPosition(0);
    TReader reader(&Stream);
    while (Stream.Position() < Stream.Size()) reader.ReadProperty(Into);
}

// Each shape is checked twice: its outline as exact points, then its region by sample pixels
// inside and outside. The outside samples lie in the cut corners and notches, so a region that
// merely filled the box would fail.
TEST_F(Regions, PolygonShapesHaveTheirPointsAndPixels) {
    struct Case {
        const char* name;
        std::vector<TPoint> (*points)(const TRect&);
        HRGN (*build)(const TRect&);
        std::vector<TPoint> expected, inside, outside;
    };
    const Case cases[] = {
        {"star", ZEVStarPoints, ZEVCreateStarRgn,
         {{50, 0}, {65, 38}, {100, 38}, {70, 60}, {85, 100}, {50, 75}, {15, 100}, {30, 60}, {0, 38}, {35, 38}},
         {{50, 50}, {50, 10}, {90, 40}, {20, 90}},
         {{10, 10}, {90, 10}, {50, 95}, {95, 95}}},
        {"octagon", ZEVOctagonPoints, ZEVCreateOctagonRgn,
         {{66, 0}, {33, 0}, {0, 33}, {0, 66}, {33, 100}, {66, 100}, {100, 66}, {100, 33}},
         {{50, 50}, {3, 50}, {50, 97}, {80, 20}},
         {{2, 2}, {97, 97}, {97, 2}, {2, 97}}},
        {"diamond", ZEVDiamondPoints, ZEVCreateDiamondRgn,
         {{50, 0}, {0, 50}, {50, 100}, {100, 50}},
         {{50, 50}, {50, 5}, {95, 50}, {10, 50}},
         {{10, 10}, {90, 90}, {10, 90}, {90, 10}}},
    };
    // A box of 100 makes the points read as percentages. For the diamond a pixel is inside when
    // its distances from the centre add up to less than 50: (95, 50) gives 45 and is in, (10, 10)
    // gives 80 and is out.
    const TRect box{0, 0, 100, 100};
    for (const Case& c : cases) {
        EXPECT_EQ(c.points(box), c.expected) << c.name;
        // The build functions return a new region that the caller has to delete, so it is wrapped
        // at once.
        Rgn shape(c.build(box));
        for (const TPoint& p : c.inside) EXPECT_TRUE(PtInRegion(shape.get(), p.X, p.Y)) << c.name << " " << p.X << "," << p.Y;
        for (const TPoint& p : c.outside) EXPECT_FALSE(PtInRegion(shape.get(), p.X, p.Y)) << c.name << " " << p.X << "," << p.Y;
    }
}

TEST_F(Regions, NoseRectangleIsTheBodyWithATriangle) {
    Rgn nose(ZEVCreateNoseRectRgn({0, 0, 100, 60}, 10, epLeftTop));
    // A nose of 10 takes 10 from the left and from the top, which leaves the body at (10, 10). The
    // triangle runs from the tip at (0, 0) to its base on the body's left edge, from y = 15 to y =
    // 29.
    Rgn body(CreateRectRgn(10, 10, 100, 60));
    Rgn triangle = PolygonOf({{0, 0}, {10, 15}, {10, 29}});
    Rgn expected = Union(body.get(), triangle.get());
    EXPECT_TRUE(EqualRgn(nose.get(), expected.get()));

    // Every position keeps the nose's tip in its own corner of the rectangle.
    const TRect r{0, 0, 100, 60};
    struct Corner { TZEVExtPos pos; TPoint tip; };
    // Two positions share each corner. The tips use the rectangle's own right and bottom
    // coordinates, 100 and 60, not the last pixel inside them.
    const Corner corners[] = {{epLeftTop, {0, 0}},       {epTopLeft, {0, 0}},        {epTopRight, {100, 0}},
                              {epRightTop, {100, 0}},     {epRightBottom, {100, 60}}, {epBottomRight, {100, 60}},
                              {epBottomLeft, {0, 60}},    {epLeftBottom, {0, 60}}};
    for (const Corner& c : corners) EXPECT_EQ(ZEVNoseGeometry(r, 10, c.pos, 5).Tip, c.tip) << int(c.pos);
}

TEST_F(Regions, BubbleTrailGrowsByEvenSteps) {
    const TRect r{0, 0, 120, 100};
    for (TZEVExtPos pos : {epLeftTop, epTopRight, epRightBottom, epBottomLeft}) {
        const std::vector<TRect> circles = ZEVThinkBubbleCircles(r, 20, 4, pos);
        std::vector<int> diameters;
        for (const TRect& c : circles) diameters.push_back(c.Width());
        // An extension of 20 with a bubble setting of 4 gives seven circles, each 2 wider than the
        // one before. The first is empty, so the setting is not the number of circles returned.
        EXPECT_EQ(diameters, (std::vector<int>{0, 2, 4, 6, 8, 10, 12})) << int(pos);
        Rgn bubble(ZEVCreateThinkBubbleRgn(r, 20, 4, pos));
        for (const TRect& c : circles)
            if (c.Width() >= 4) {
                EXPECT_TRUE(PtInRegion(bubble.get(), (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
            }
        // The body is the rectangle that remains after the trail has taken its 20; its middle has
        // to belong to the same region as the circles.
        const TRect body = ZEVShrinkForExt(r, 20, pos);
        EXPECT_TRUE(PtInRegion(bubble.get(), (body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2));
    }
    // No bubbles leave the body alone rather than dividing by their count.
    EXPECT_TRUE(ZEVThinkBubbleCircles(r, 20, 0, epLeftTop).empty());
    Rgn plain(ZEVCreateThinkBubbleRgn(r, 20, 0, epLeftTop));
    EXPECT_TRUE(PtInRegion(plain.get(), 60, 60));
}

TEST_F(Regions, SolidShadowWidensTheWindowAndIsPaintedBesideTheShape) {
    auto* form = app.CreateForm<TForm>();
    // Without a border the client area covers the whole window, so the region built from
    // ClientRect also fits the window region, whose coordinates start at the window's corner.
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 100, 80);
    form->Show();
    TZEVRegion region;
    region.SetRegionShape(rsElliptic);
    region.Shadow()->SetStyle(hssSolid);
    region.Shadow()->SetColor(clRed);
    region.SetOwner(form);
    region.CreateRegion(form->ClientRect());

    // The test sets no depth, so the default of 6 applies: the shape gets 100 - 6 = 94 by 80 - 6 =
    // 74, and the shadow is the same ellipse moved by (6, 6).
    Rgn shape(CreateEllipticRgn(0, 0, 94, 74));
    EXPECT_TRUE(EqualRgn(region.BuiltRegion(), shape.get()));
    region.SetRegion();
    // Moves a copy, because the unmoved shape is still needed for the union and for the pixel
    // checks.
    Rgn moved = Copy(shape.get());
    OffsetRgn(moved.get(), 6, 6);
    // The window has to cover shape and shadow together, otherwise the shadow would be clipped
    // away.
    Rgn window = Union(shape.get(), moved.get());
    ASSERT_NE(GetWindowRgnHandle(form->Handle()), nullptr);
    EXPECT_TRUE(EqualRgn(GetWindowRgnHandle(form->Handle()), window.get()));

    auto b = WhiteBitmap(100, 80);
    TRect r{0, 0, 100, 80};
    // The rectangle is passed by reference and comes back reduced to the part that belongs to the
    // shape.
    region.DrawShadow(b->Canvas(), r);
    EXPECT_EQ(r, (TRect{0, 0, 94, 74}));
    int shadowPixels = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            // Only the part of the moved ellipse that the shape does not cover may be painted; the
            // shape itself stays white for whoever draws the face.
            const bool inShadow = PtInRegion(moved.get(), x, y) && !PtInRegion(shape.get(), x, y);
            shadowPixels += inShadow;
            ASSERT_EQ(PixelAt(*b, x, y), inShadow ? COLORREF(clRed) : COLORREF(clWhite)) << x << "," << y;
        }
    // Makes sure that the comparison above really met a shadow and did not pass on an all-white
    // picture.
    EXPECT_GT(shadowPixels, 100);

    // Switched off: the window is the shape alone and nothing is painted.
    region.SetShadowOff(true);
    // The region has to be applied again for the switch to reach the window. The shape stays 94 x
    // 74: turning the shadow off does not give its space back, as r2 shows.
    region.SetRegion();
    EXPECT_TRUE(EqualRgn(GetWindowRgnHandle(form->Handle()), shape.get()));
    auto clean = WhiteBitmap(100, 80);
    TRect r2{0, 0, 100, 80};
    region.DrawShadow(clean->Canvas(), r2);
    EXPECT_EQ(r2, (TRect{0, 0, 94, 74}));
    EXPECT_EQ(PixelAt(*clean, 97, 60), COLORREF(clWhite));

    // Freeing gives the window its rectangle back.
    region.FreeRegion();
    EXPECT_EQ(GetWindowRgnHandle(form->Handle()), nullptr);
    EXPECT_EQ(region.RegionInUse(), nullptr);
}

TEST_F(Regions, UserPolygonKeepsItsPointsAndBuildsItsRegion) {
    TZEVRegion region;
    const std::vector<TPoint> triangle{{0, 0}, {60, 10}, {20, 50}};
    region.SetUserPolygonRgn(triangle);
    EXPECT_EQ(PointsOf(region.Points()), triangle);
    region.SetRegionShape(rsPointList);
    // The region equals the polygon in its own coordinates, so the rectangle passed here does not
    // scale or move the points. No owner is set, since building needs no window.
    region.CreateRegion({0, 0, 100, 100});
    Rgn expected = PolygonOf(triangle);
    ASSERT_NE(region.BuiltRegion(), nullptr);
    EXPECT_TRUE(EqualRgn(region.BuiltRegion(), expected.get()));

    // Without points a point list builds no region and applies none.
    TZEVRegion empty;
    empty.SetRegionShape(rsPointList);
    empty.CreateRegion({0, 0, 100, 100});
    EXPECT_EQ(empty.BuiltRegion(), nullptr);
    empty.SetRegion();
    EXPECT_EQ(empty.RegionInUse(), nullptr);
}

TEST_F(Regions, PointListIsStreamedAndRebuildsTheShape) {
    TZEVRegion region;
    region.SetRegionShape(rsPointList);
    for (const TPoint& p : std::vector<TPoint>{{5, 5}, {80, 10}, {70, 70}, {10, 60}}) region.Points()->AddPoint(p);
    TMemoryStream s;
    // The temporary writer is gone at the end of this statement, so it has finished with the
    // stream before the reading starts.
    TWriter(&s).WriteProperties(&region);

    TZEVRegion back;
    ReadAllProperties(s, &back);
    EXPECT_EQ(back.Shape(), rsPointList);
    EXPECT_EQ(PointsOf(back.Points()), PointsOf(region.Points()));
    // Both regions are built anew from their points, which shows that the streamed points are
    // enough to restore the shape.
    back.CreateRegion({0, 0, 100, 100});
    region.CreateRegion({0, 0, 100, 100});
    ASSERT_NE(back.BuiltRegion(), nullptr);
    EXPECT_TRUE(EqualRgn(back.BuiltRegion(), region.BuiltRegion()));
}

TEST_F(Regions, MaskDataAndBorderImagesAreStreamed) {
    Rgn star(ZEVCreateStarRgn({0, 0, 40, 40}));
    TZEVRegionMask mask;
    // GetRegionData without a buffer returns the size needed. The order matters: GetMem takes no
    // argument and relies on the size set here, and the block must exist before the region's data
    // is copied into it.
    mask.SetRegionDataSize(static_cast<Integer>(GetRegionData(star.get(), 0, nullptr)));
    mask.GetMem();
    ASSERT_TRUE(mask.GetRegionData(star.get()));
    auto red = WhiteBitmap(8, 8, clRed);
    mask.SetBorderBmp(0, red.get());
    mask.SetCompressed(true);
    TMemoryStream s;
    TWriter(&s).WriteProperties(&mask);

    TZEVRegionMask back;
    ReadAllProperties(s, &back);
    // The size is that of the unpacked data, although the mask was written compressed.
    EXPECT_EQ(back.RegionDataSize(), mask.RegionDataSize());
    EXPECT_TRUE(back.Compressed());
    ASSERT_NE(back.BorderBmp(), nullptr);
    EXPECT_EQ(PixelAt(*back.BorderBmp(), 3, 3), COLORREF(clRed));
    EXPECT_EQ(back.BorderUpBmp(), nullptr);  // an empty image is not written

    // The stored data is the shape of a bitmap region.
    TZEVRegion region;
    // The mask has been through the stream, so an exact match with the star proves the stored
    // bytes. The 40 x 40 star is not stretched to the 100 x 100 rectangle.
    region.SetMask(&back);
    region.SetRegionShape(rsBitmap);
    region.CreateRegion({0, 0, 100, 100});
    ASSERT_NE(region.BuiltRegion(), nullptr);
    EXPECT_TRUE(EqualRgn(region.BuiltRegion(), star.get()));
}

TEST_F(Regions, MaskSizeBeyondItsDataIsADamagedStream) {
    Rgn box(CreateRectRgn(0, 0, 10, 10));
    TZEVRegionMask mask;
    mask.SetRegionDataSize(static_cast<Integer>(GetRegionData(box.get(), 0, nullptr)));
    mask.GetMem();
    mask.GetRegionData(box.get());
    // The size is raised only after the block was filled, so the stream claims 1 << 30 bytes for
    // the data of one small rectangle. Reading it has to end in EReadError.
    mask.SetRegionDataSize(1 << 30);  // claims far more than the block written
    TMemoryStream s;
    TWriter(&s).WriteProperties(&mask);
    TZEVRegionMask back;
    EXPECT_THROW(ReadAllProperties(s, &back), EReadError);
}

TEST_F(Regions, ChangesAreToldOnlyWhereTheyMatter) {
    TZEVRegion region;
    int changes = 0;
    region.OnChange = [&](TObject*) { ++changes; };
    region.SetRegionShape(rsStar);
    EXPECT_EQ(changes, 1);
    // The value is stored but not announced, since it cannot alter what a star looks like. It
    // takes effect once a rounded shape is chosen.
    region.SetRoundX(35);  // a star has no corners
    EXPECT_EQ(region.RoundX(), 35);
    EXPECT_EQ(changes, 1);
    region.SetRegionShape(rsRoundRect);
    region.SetRoundY(8);
    // One for the star, one for the round rectangle and one for RoundY, which does matter now.
    EXPECT_EQ(changes, 3);
    region.Border()->SetStyle(rbRaised);
    region.Shadow()->SetStyle(hssSolid);
    // Border and shadow are objects of their own, yet their changes arrive through the region's
    // OnChange.
    EXPECT_EQ(changes, 5);
}

// One point has no edge to draw. The three styles cover the single line, a bevel and a psb border,
// and even the pixel at (20, 20) has to stay white.
TEST_F(Regions, SinglePointFrameDrawsNothing) {
    TZEVRegion region;
    region.SetRegionShape(rsPointList);
    region.Points()->AddPoint(20, 20);
    for (TZEVRegionBorderStyle style : {rbSingle, rbRaised, rbLoweredpsb}) {
        region.Border()->SetStyle(style);
        auto b = WhiteBitmap(40, 40);
        region.PaintRegionShape(b->Canvas(), {0, 0, 40, 40});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*b, x, y), COLORREF(clWhite)) << x << "," << y;
    }
}

TEST_F(Regions, RectangleBordersByStyle) {
    struct Case {
        TZEVRegionBorderStyle style;
        TColor top, left, bottom, right;
        TPoint bottomAt, rightAt;
    };
    // The bevel's lines run on the rectangle's right and bottom coordinates; the closed
    // outline of rbSingle lies inside them.
    const Case cases[] = {
        {rbSingle, clRed, clRed, clRed, clRed, {30, 39}, {49, 25}},
        {rbRaised, clLime, clLime, clBlue, clBlue, {30, 40}, {50, 25}},
        {rbLowered, clBlue, clBlue, clLime, clLime, {30, 40}, {50, 25}},
    };
    TSnapshotSheet sheet(3, 1, 60, 50);
    int cell = 0;
    for (const Case& c : cases) {
        auto b = WhiteBitmap(60, 50);
        // With a clear brush the frame cannot fill the inside, which the pixel at (30, 25) checks.
        b->Canvas()->Brush()->SetStyle(bsClear);
        ZEVFrameRectRgn(b->Canvas(), {10, 10, 50, 40}, clLime, clBlue, clRed, c.style);
        EXPECT_EQ(PixelAt(*b, 30, 10), COLORREF(c.top)) << int(c.style);
        EXPECT_EQ(PixelAt(*b, 10, 25), COLORREF(c.left)) << int(c.style);
        EXPECT_EQ(PixelAt(*b, c.bottomAt.X, c.bottomAt.Y), COLORREF(c.bottom)) << int(c.style);
        EXPECT_EQ(PixelAt(*b, c.rightAt.X, c.rightAt.Y), COLORREF(c.right)) << int(c.style);
        EXPECT_EQ(PixelAt(*b, 30, 25), COLORREF(clWhite)) << int(c.style);
        const TRect to = sheet.Cell(cell++);
        sheet.Canvas()->CopyRect(to, b->Canvas(), {0, 0, 60, 50});
    }
    sheet.Save("region-rectangle-borders.png");
}

TEST_F(Regions, NoseFrameLeavesTheCanvasClipAsItWas) {
    TZEVRegion region;
    region.SetRegionShape(rsNoseRect);
    auto b = WhiteBitmap(100, 60);
    region.PaintRegionShape(b->Canvas(), {0, 0, 100, 60});
    // The body's line stops at the nose: the gap is around the base on the left edge.
    EXPECT_EQ(PixelAt(*b, 10, 22), COLORREF(clWhite));
    // x = 10 is the body's left edge. The point at y = 45 is well below the nose, so the line must
    // be there, while y = 22 falls within the base.
    EXPECT_NE(PixelAt(*b, 10, 45), COLORREF(clWhite));
    // What is painted afterwards reaches the gap too.
    b->Canvas()->Brush()->SetColor(clLime);
    // If the clip that spares the nose's base were still in force, this fill would leave the gap
    // white.
    b->Canvas()->FillRect({0, 0, 100, 60});
    EXPECT_EQ(PixelAt(*b, 10, 22), COLORREF(clLime));
    EXPECT_EQ(PixelAt(*b, 50, 30), COLORREF(clLime));
}

// Every shape with a few border styles, filled inside its own region, for a person to look at.
TEST_F(Regions, ShapesSnapshot) {
    const TZEVRegionShape shapes[] = {rsRect,     rsRoundRect, rsNoseRect,   rsRoundNoseRect,    rsElliptic,
                                      rsStar,     rsRoundShield, rsSharpShield, rsDiamond,         rsOctagon,
                                      rsComb,     rsHalfRound, rsThinkBubble, rsRoundThinkBubble, rsEllipticThinkBubble,
                                      rsPointList};
    const TZEVRegionBorderStyle styles[] = {rbSingle, rbRaised, rbSingleLowered, rbRaisedpsb};
    const int columns = static_cast<int>(std::size(shapes));
    TSnapshotSheet sheet(columns, 4, 110, 90);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < columns; ++col) {
            TZEVRegion region;
            region.SetRegionShape(shapes[col]);
            // A point list has no outline of its own; without points it would build no region and
            // the cell would stay empty.
            if (shapes[col] == rsPointList)
                region.SetUserPolygonRgn({{10, 10}, {90, 20}, {60, 80}, {15, 60}});
            region.Border()->SetStyle(styles[row]);
            region.Border()->SetSingleColor(clNavy);
            if (row == 1) {
                region.Shadow()->SetStyle(hssSolid);
                region.Shadow()->SetDepth(4);
            }
            auto b = WhiteBitmap(110, 90);
            // Leaves a margin of 10 around the shape in its 110 x 90 cell. The centre is (55, 45),
            // and (108, 88) lies outside even when a shadow is drawn.
            const TRect r{10, 10, 100, 80};
            region.CreateRegion(r);
            // The handle still belongs to the region object, so it is used here without being
            // deleted.
            if (HRGN shape = region.BuiltRegion()) {
                b->Canvas()->Brush()->SetColor(clBtnFace);
                // The fill comes before PaintRegionShape so that the border ends up on top of it.
                FillRgn(b->Canvas()->Handle(), shape, b->Canvas()->Brush()->Handle());
            }
            region.PaintRegionShape(b->Canvas(), r);
            sheet.Canvas()->CopyRect(sheet.Cell(row * columns + col), b->Canvas(), {0, 0, 110, 90});
            // Each shape is filled in the middle and not at the far corner; the single
            // border is navy, and the shadow row has its grey shadow.
            SCOPED_TRACE("shape " + std::to_string(col) + ", row " + std::to_string(row));
            // clBtnFace is a system colour index, so it must be turned into a real colour before
            // it is compared with a pixel.
            EXPECT_EQ(PixelAt(*b, 55, 45), COLORREF(ColorToRGB(clBtnFace)));
            EXPECT_EQ(PixelAt(*b, 108, 88), COLORREF(clWhite));
            int navy = 0, grey = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 110; ++x) {
                    // Counting pixels keeps the check independent of where each shape's border
                    // runs; the limit of 40 only asks that a border or shadow is clearly there.
                    navy += PixelAt(*b, x, y) == COLORREF(clNavy);
                    grey += PixelAt(*b, x, y) == COLORREF(clGray);
                }
            if (row == 0) {
                EXPECT_GT(navy, 40);
            }
            if (row == 1) {
                EXPECT_GT(grey, 40);
            }
        }
    sheet.Save("region-shapes.png");
}

// The face of a shaped form: its colour, then the region's shadow and border.
class TShapedFace : public TCustomControl {
public:
    TShapedFace(TComponent* Owner, TZEVRegion* Region) : TCustomControl(Owner), FRegion(Region) {}

protected:
    // The whole client area is painted without regard to the shape, because the window region cuts
    // away what lies outside it.
    void Paint() override {
        Canvas()->Brush()->SetColor(clSkyBlue);
        Canvas()->FillRect(ClientRect());
        FRegion->PaintRegionShape(Canvas(), ClientRect());
    }

private:
    // Borrowed, not owned: the region has to live as long as the face may still be painted.
    TZEVRegion* FRegion;
};

TEST_F(Regions, ShapedFormSnapshot) {
    auto* form = app.CreateForm<TForm>();
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 160, 150);
    TZEVRegion region;
    region.SetRegionShape(rsStar);
    region.Shadow()->SetStyle(hssTracing);
    region.Shadow()->SetColor(clNavy);
    region.Border()->SetStyle(rbSingleRaised);
    region.SetOwner(form);
    auto* face = new TShapedFace(form, &region);
    face->SetParent(form);
    // The face fills the form, so the star is cut out of the face as well.
    face->SetAlign(alClient);
    form->Show();
    region.CreateRegion(form->ClientRect());
    // Applying needs the owner set above and the region just built; CreateRegion alone does not
    // change the window.
    region.SetRegion();
    // Clicks outside the star go past the window.
    EXPECT_NE(WindowFromPoint(form->ClientToScreen({2, 2})), form->Handle());
    // The face covers the form and may be the window found here, so the check only asks that some
    // window is hit in the middle of the star.
    EXPECT_NE(WindowFromPoint(form->ClientToScreen({80, 75})), nullptr);
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("region-shaped-form.png")));
}

} // namespace
