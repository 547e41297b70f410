// The series pointer: its sizes, margins, canvas preparation and the thirteen shapes in
// 2-D and 3-D with shadow, see-through and gradient fill.
#include <array>

#include "charts/DiaPointer.h"
#include "platform/rtl/TypInfo.h"

namespace {

const TTypeInfo* PointerStyleTypeInfo() {
    return EnumTypeInfo("TSeriesPointerStyle",
                        {"psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross", "psDiagCross", "psStar",
                         "psDiamond", "psSmallDot", "psNothing", "psLeftTriangle", "psRightTriangle", "psHexagon"});
}

// Shared by both size setters; zero is refused as well as negative values.
void CheckPointerSize(Integer Value) {
    if (Value <= 0) throw ChartException("Pointer size must be greater than zero");
}

// The polygon of a pointer style, or none (count 0) for the styles that are not one.
struct TPointerPolygon {
    // Six is the number of corners of the hexagon, the largest shape. Only the first Count entries
    // are meaningful.
    std::array<TPoint, 6> P;
    Integer Count = 0;
};

// Y grows downwards, so T is the upper edge. A psTriangle at (50, 40) with H and V of 4 has the
// corners (46, 44), (54, 44) and (50, 36). The corners must follow the outline in order, or the
// sides of the polygon would cross.
TPointerPolygon PointerPolygon(TSeriesPointerStyle Style, Integer X, Integer Y, Integer H, Integer V) {
    const Integer L = X - H, R = X + H, T = Y - V, B = Y + V;
    switch (Style) {
    case psTriangle: return {{{{L, B}, {R, B}, {X, T}}}, 3};
    case psDownTriangle: return {{{{L, T}, {R, T}, {X, B}}}, 3};
    case psLeftTriangle: return {{{{L, Y}, {R, T}, {R, B}}}, 3};
    case psRightTriangle: return {{{{R, Y}, {L, T}, {L, B}}}, 3};
    case psDiamond: return {{{{L, Y}, {X, T}, {R, Y}, {X, B}}}, 4};
    case psHexagon:
        return {{{{X, T}, {R, Y - V / 2}, {R, Y + V / 2}, {X, B}, {L, Y + V / 2}, {L, Y - V / 2}}}, 6};
    default: return {};
    }
}

TPoint ProjectedAt(TCanvas3D* Canvas, TPoint P, Integer Z) { return Canvas->Calculate3DPosition(P.X, P.Y, Z); }

} // namespace

// ---- pointer

TSeriesPointer::TSeriesPointer(TSeriesHooks* ASeries)
    : TDiaCustomShapeBrushPen(ASeries != nullptr ? ASeries->ParentChart() : nullptr), FSeries(ASeries) {
    FGradient = std::make_unique<TDiaGradient>(ChangeCallback());
    FShadow = std::make_unique<TDiaShadow>(ChangeCallback());
    // Keeps the shadow's own colour and gives it a size, so that a shadow that starts hidden is
    // ready to be shown.
    FShadow->InitValues(FShadow->Color(), 3);
    FShadow->InitVisible(false);
}

TSeriesPointer::~TSeriesPointer() = default;

// The sizes are copied straight to the fields, without the check the setters make. The base class
// runs for other sources too, which leave the pointer's own fields alone.
void TSeriesPointer::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TSeriesPointer*>(Source)) {
        FDark3D = source->FDark3D;
        FDraw3D = source->FDraw3D;
        FGradient->Assign(source->FGradient.get());
        FHorizSize = source->FHorizSize;
        FInflateMargins = source->FInflateMargins;
        FShadow->Assign(source->FShadow.get());
        FStyle = source->FStyle;
        FTransparency = source->FTransparency;
        FVertSize = source->FVertSize;
    }
    TDiaCustomShapeBrushPen::Assign(Source);
}

void TSeriesPointer::SetHorizSize(Integer Value) {
    // Checked before the change, so a refused value leaves the old size in place.
    CheckPointerSize(Value);
    Change(FHorizSize, Value);
}

void TSeriesPointer::SetVertSize(Integer Value) {
    CheckPointerSize(Value);
    Change(FVertSize, Value);
}

// A bad value throws in the first call, before either size has changed.
void TSeriesPointer::SetSize(Integer Value) {
    SetHorizSize(Value);
    SetVertSize(Value);
}

// Left and Right come in with the margins found so far and are only ever raised. With FHorizSize
// at 4, a margin of 2 becomes 5 and one of 8 stays 8. A hidden pointer asks for no room.
void TSeriesPointer::CalcHorizMargins(Integer& Left, Integer& Right) const {
    if (!Visible() || !FInflateMargins) return;
    Left = std::max(Left, FHorizSize + 1);
    Right = std::max(Right, FHorizSize + 1);
}

void TSeriesPointer::CalcVerticalMargins(Integer& Top, Integer& Bottom) const {
    if (!Visible() || !FInflateMargins) return;
    // The extra pixel covers the centre line: the shape reaches FVertSize pixels to either side of
    // it.
    Top = std::max(Top, FVertSize + 1);
    Bottom = std::max(Bottom, FVertSize + 1);
}

// Uses the pointer's own colour; call PrepareCanvas directly to give the colour of a single point.
// One of the two has to run before Draw, which does not set up the pen and brush itself.
void TSeriesPointer::Prepare() {
    if (ParentChart() != nullptr) PrepareCanvas(ParentChart()->Canvas(), GetColor());
}

void TSeriesPointer::PrepareCanvas(TCanvas3D* Canvas, TColor Colour) {
    // A pen colour of clDefault means the colour passed in, so the outline follows the point until
    // a colour is chosen. A hidden pen still has to be cleared on the canvas, or the previous one
    // would be used.
    if (Pen()->Visible())
        Canvas->AssignVisiblePenColor(Pen(), Pen()->Color() == clDefault ? Colour : Pen()->Color());
    else
        Canvas->Pen()->SetStyle(psClear);
    TColor colour = Brush()->Color();
    // Without a colour of its own, a solid brush takes the point's colour, while a patterned one
    // takes its BackColor.
    if (colour == clDefault) colour = Brush()->Style() != bsSolid ? Brush()->BackColor() : Colour;
    Canvas->AssignBrush(Brush(), colour, Colour);
}

void TSeriesPointer::Draw(Integer X, Integer Y, TColor Colour, TSeriesPointerStyle AStyle) {
    TCustomDiaPanel* chart = ParentChart();
    if (chart == nullptr) return;
    DrawPointer(chart->Canvas(), chart->View3D(), X, Y, FHorizSize, FVertSize, Colour, AStyle);
}

// Takes the canvas and sizes as arguments, so a pointer can be drawn in sizes other than its own.
// The shadow comes before the blending starts and is not made see-through with the shape; the
// gradient comes last, over the filled shape.
void TSeriesPointer::DrawPointer(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer AHorizSize,
                                 Integer AVertSize, TColor Colour, TSeriesPointerStyle AStyle) {
    if (AStyle == psNothing) return;
    const Integer H = AHorizSize, V = AVertSize;
    DrawShadow(Canvas, Is3D, X, Y, H, V, AStyle);

    TDiaBlend* blend = nullptr;
    if (FTransparency != 0) {
        // The extra pixel on the right and bottom takes in the last column and row, which the
        // shapes paint as well.
        TRect r{X - H, Y - V, X + H + 1, Y + V + 1};
        if (Is3D) {
            // In an orthogonal view the cube's depth shows to the right and upwards, so the
            // blended area has to grow that way. With Z from 0 to 10 it gets 10 more pixels on
            // both sides.
            if (AStyle == psRectangle && FDraw3D && Canvas->IsOrthogonal) {
                const Integer depth = GetEndZ() - GetStartZ();
                r.Right += depth;
                r.Top -= depth;
            }
            const TPoint a = ProjectedAt(Canvas, {r.Left, r.Top}, GetStartZ());
            const TPoint b = ProjectedAt(Canvas, {r.Right, r.Bottom}, GetStartZ());
            r = {a.X, a.Y, b.X, b.Y};
        }
        blend = Canvas->BeginBlending(r, FTransparency);
    }
    DrawShape(Canvas, Is3D, X, Y, H, V, Colour, AStyle);
    DrawGradient(Canvas, Is3D, X, Y, H, V, Colour, AStyle);
    // Closes the block opened above. A return added between the two would leave the blending open.
    if (blend != nullptr) Canvas->EndBlending(blend);
}

void TSeriesPointer::DrawShadow(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V,
                                TSeriesPointerStyle AStyle) {
    if (!FShadow->Visible() || FShadow->Size() == 0) return;
    // The other styles get no shadow.
    if (AStyle != psRectangle && AStyle != psCircle && AStyle != psHexagon) return;
    // PrepareCanvas has set these for the shape, and drawing the shadow may change them. They are
    // put back at the end, because DrawShape relies on them.
    const TColor brushColor = Canvas->Brush()->Color();
    const TBrushStyle brushStyle = Canvas->Brush()->Style();
    const TPenStyle penStyle = Canvas->Pen()->Style();
    const Integer z = Is3D ? GetStartZ() : 0;
    const TRect r{X - H, Y - V, X + H, Y + V};
    if (AStyle == psRectangle) {
        FShadow->Draw(Canvas, r, 0, z);
    } else if (AStyle == psCircle) {
        FShadow->DrawEllipse(Canvas, r, z);
    } else {
        TPointerPolygon poly = PointerPolygon(AStyle, X, Y, H, V);
        // This form of the shadow's Draw takes no Z, so the corners are projected here. The
        // rectangle and the ellipse pass z instead.
        if (Is3D)
            for (Integer t = 0; t < poly.Count; ++t) poly.P[size_t(t)] = ProjectedAt(Canvas, poly.P[size_t(t)], z);
        // The polygon calls take the index of the last corner, so 5 for the hexagon's six.
        FShadow->Draw(Canvas, poly.P.data(), poly.Count - 1);
    }
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Pen()->SetStyle(penStyle);
}

void TSeriesPointer::DrawShape(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V,
                               TColor Colour, TSeriesPointerStyle AStyle) {
    const Integer L = X - H, R = X + H, T = Y - V, B = Y + V;
    const Integer z = GetStartZ();
    // The end of a line is not painted itself, hence the 1 added to R and B: with X 50 and H 4 the
    // line covers 46 to 54, even on both sides of the centre.
    auto cross = [&] {
        if (Is3D) {
            Canvas->HorizLine3D(L, R + 1, Y, z);
            Canvas->VertLine3D(X, T, B + 1, z);
        } else {
            Canvas->DoHorizLine(L, R + 1, Y);
            Canvas->DoVertLine(X, T, B + 1);
        }
    };
    auto diagonals = [&] {
        if (Is3D) {
            Canvas->LineWithZ(L, T, R + 1, B + 1, z);
            // This diagonal runs upwards, so its extra pixel is at T - 1.
            Canvas->LineWithZ(L, B, R + 1, T - 1, z);
        } else {
            Canvas->Line(L, T, R + 1, B + 1);
            Canvas->Line(L, B, R + 1, T - 1);
        }
    };
    switch (AStyle) {
    case psRectangle:
        if (!Is3D) Canvas->Rectangle(L, T, R + 1, B + 1);
        else if (FDraw3D) Canvas->Cube(L, R, T, B, z, GetEndZ(), FDark3D);
        else Canvas->RectangleWithZ(TRect{L, T, R + 1, B + 1}, z);
        break;
    case psCircle:
        // The sphere takes H as its radius, so V has no effect in that case.
        if (!Is3D) Canvas->Ellipse(L, T, R, B);
        else if (FDraw3D && Canvas->SupportsFullRotation()) Canvas->Sphere(X, Y, GetMiddleZ(), H);
        else Canvas->EllipseWithZ(L, T, R, B, z);
        break;
    case psTriangle:
    case psDownTriangle:
        // Solid triangles are drawn as pyramids. Swapping T and B turns the same call upside down
        // for psDownTriangle.
        if (Is3D && FDraw3D) {
            if (AStyle == psTriangle) Canvas->Pyramid(true, L, T, R, B, z, GetEndZ(), FDark3D);
            else Canvas->Pyramid(true, L, B, R, T, z, GetEndZ(), FDark3D);
            break;
        }
        // Without depth, both triangles are plain polygons like the styles below.
        [[fallthrough]];
    case psDiamond:
    case psLeftTriangle:
    case psRightTriangle:
    case psHexagon: {
        const TPointerPolygon poly = PointerPolygon(AStyle, X, Y, H, V);
        if (Is3D) Canvas->PolygonWithZ(poly.P.data(), poly.Count - 1, z);
        else Canvas->Polygon(poly.P.data(), poly.Count - 1);
        break;
    }
    case psCross: cross(); break;
    case psDiagCross: diagonals(); break;
    case psStar:
        cross();
        diagonals();
        break;
    case psSmallDot:
        // One pixel in the brush colour; H and V play no part.
        if (Is3D) Canvas->SetPixel3D(X, Y, GetMiddleZ(), Canvas->Brush()->Color());
        else Canvas->SetPixel(X, Y, Canvas->Brush()->Color());
        break;
    case psNothing: break;
    }
    (void)Colour;
}

// Fills the shape that DrawShape has just drawn. A diamond, and a rectangle in a view that is not
// orthogonal, are filled by their corners; the others fill a rectangle clipped to the shape's
// outline.
void TSeriesPointer::DrawGradient(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V,
                                  TColor Colour, TSeriesPointerStyle AStyle) {
    if (!FGradient->Visible()) return;
    const bool threePoints = AStyle == psTriangle || (AStyle == psDownTriangle && !FDraw3D) ||
                             AStyle == psLeftTriangle || AStyle == psRightTriangle;
    // Crosses, stars and dots have no area to fill.
    if (AStyle != psRectangle && AStyle != psCircle && AStyle != psHexagon && AStyle != psDiamond && !threePoints)
        return;
    // Unless the colours are to be kept, the gradient ends in the point's colour, so each call
    // overwrites its end colour.
    if (!FKeepGradientColors) {
        // The point's colour, quietly: the chart is being drawn already.
        TNotifyEvent saved = std::move(FGradient->OnChange);
        // Moving a handler out does not guarantee that it is left empty, so it is cleared
        // explicitly.
        FGradient->OnChange = nullptr;
        FGradient->SetEndColor(Colour);
        // Must be put back, or later changes to the gradient would no longer reach the chart.
        FGradient->OnChange = std::move(saved);
    }
    const Integer z = GetStartZ();
    TRect r{X - H, Y - V, X + H, Y + V};
    // Drawn in by the pen width so the fill does not paint over the outline: with a pen of 1, a
    // span from 46 to 54 becomes 47 to 53.
    if (Pen()->Visible()) InflateRect(&r, -Pen()->Width(), -Pen()->Width());

    if (AStyle == psDiamond) {
        const TPointerPolygon poly = PointerPolygon(AStyle, X, Y, H, V);
        // Copies only the corners in use, four of the six, since the array's full length would add
        // stray points.
        TPointArray points(poly.P.begin(), poly.P.begin() + poly.Count);
        FGradient->Draw(Canvas, points, z, Is3D);
        return;
    }
    // Outside an orthogonal view the face need not stay an upright rectangle on the screen, so all
    // four corners are handed over instead of two.
    if (Is3D && AStyle == psRectangle && !Canvas->IsOrthogonal) {
        TFourPoints corners{TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom},
                            TPoint{r.Left, r.Bottom}};
        FGradient->Draw(Canvas, corners, z);
        return;
    }
    if (Is3D) {
        const TPoint a = ProjectedAt(Canvas, {r.Left, r.Top}, z);
        const TPoint b = ProjectedAt(Canvas, {r.Right, r.Bottom}, z);
        r = {a.X, a.Y, b.X, b.Y};
    }
    // Each branch sets exactly one clip, which UnClipRectangle removes after the fill. The cases
    // that return earlier do so before any clip is set.
    if (AStyle == psRectangle) {
        Canvas->ClipRectangle(r);
    } else if (AStyle == psCircle) {
        Canvas->ClipEllipse(r, false);
    } else {
        TPointerPolygon poly = PointerPolygon(AStyle, X, Y, H, V);
        if (Is3D)
            for (Integer t = 0; t < poly.Count; ++t) poly.P[size_t(t)] = ProjectedAt(Canvas, poly.P[size_t(t)], z);
        Canvas->ClipPolygon(poly.P.data(), poly.Count - 1, poly.Count, false);
    }
    FGradient->Draw(Canvas, r);
    Canvas->UnClipRectangle();
}

const TPropList& TSeriesPointer::PublishedProperties() const {
    using P = TSeriesPointer;
    // Sizes read from a stream pass through the setters, so a zero there raises the same exception
    // as in code.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Object("Brush", &P::Brush, &P::SetBrush)
                                      .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
                                      .Boolean("Draw3D", &P::Draw3D, &P::SetDraw3D, true)
                                      .Object("Gradient", &P::Gradient, &P::SetGradient)
                                      .Integer("HorizSize", &P::HorizSize, &P::SetHorizSize, 4)
                                      .Boolean("InflateMargins", &P::InflateMargins, &P::SetInflateMargins, true)
                                      .Object("Pen", &P::Pen, &P::SetPen)
                                      .Object("Shadow", &P::Shadow, &P::SetShadow)
                                      .Ordinal("Style", PointerStyleTypeInfo(), &P::Style, &P::SetStyle)
                                      .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
                                      .Integer("VertSize", &P::VertSize, &P::SetVertSize, 4)
                                      // Whether a new pointer shows depends on its series'
                                      // type (a line hides it, a point series shows it).
                                      .Boolean("Visible", &P::Visible, &P::SetVisible)
                                      .List();
    return list;
}

// ---- marks symbol

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomDiaPanel* AOwner) : TDiaCustomShape(AOwner) {
    InitShadow(Shadow());
    // Hidden until asked for, in line with the default named for Visible below.
    FVisible = false;
    FTransparent = false;
}

const TPropList& TSeriesMarksSymbol::PublishedProperties() const {
    using P = TSeriesMarksSymbol;
    // Color and Transparent are left out: DrawItem sets both anew for each mark it draws, so a
    // stored value would have no effect there.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Ordinal("Bevel", EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}), &P::Bevel,
                     &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle",
                     EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"}),
                     &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Visible", &P::Visible, &P::SetVisible, false)
            .List();
    return list;
}
