// Drawing bar series: the bar rectangle of a point, its shadow, translucency, the
// thirteen shapes in 2-D and 3-D, gradient, bevel and tick lines, the pens and brushes,
// the legend symbol and the marks above (or beside) the bars.
#include "charts/SeriesBar.h"

#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/ScopeExit.h"

// ---- pens and brushes

void TCustomBarSeries::PrepareBarPen(Integer ValueIndex) {
    TCanvas3D* canvas = FParentChart->Canvas();
    // With DarkPen above 0 the outline takes the point's own colour, darkened by 255 - DarkPen: 55
    // passes 200 to ApplyDark, and 255 or more passes 0. The min keeps the difference from going
    // negative, which would wrap in the Byte cast (300 would give 211). A ValueIndex of -1 names
    // no point, so there is no colour to look up and the pen is used as set.
    if (FDarkPen <= 0 || ValueIndex == -1) canvas->AssignVisiblePen(BarPen());
    else canvas->AssignVisiblePenColor(BarPen(), ApplyDark(ValueColor(ValueIndex), Byte(255 - std::min(FDarkPen, 255))));
}

// Both DrawBar methods call this before their first shape, because BarRectangle and the canvas
// solids paint with whatever pen and brush the canvas holds. Color comes from BarColor, which is
// the shadow's colour during the shadow pass.
void TCustomBarSeries::SetPenBrushBar(TColor Color, Integer ValueIndex) {
    PrepareBarPen(ValueIndex);
    TColor back = BarBrush()->Color();
    // The brush's own colour serves as the background behind its pattern; clDefault is resolved to
    // the chart's colour here, as PrepareLegendCanvas does, so that bars and legend symbols match.
    if (back == clDefault) back = FParentChart->Color();
    FParentChart->SetBrushCanvas(Color, BarBrush(), back);
}

void TCustomBarSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    PrepareBarPen(ValueIndex);
    BrushStyle = BarBrush()->Style();
    BackColor = BarBrush()->Color() == clDefault ? FParentChart->Color() : BarBrush()->Color();
}

void TCustomBarSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    // A brush with a graphic is put on the canvas before the base draws, keeping the brush colour
    // the canvas already has.
    if (BarBrush()->HasGraphic()) chart->Canvas()->AssignBrush(BarBrush(), chart->Canvas()->Brush()->Color());
    TChartSeries::DrawLegendShape(ValueIndex, Rect);
}

// The colour parameter is not read: the fill is the canvas brush, so SetPenBrushBar must have run
// first. The special cases apply to a solid brush only; with another brush style the rectangle is
// drawn directly.
void TCustomBarSeries::BarRectangle(TColor, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    TCanvas3D* canvas = FParentChart->Canvas();
    if (canvas->Brush()->Style() == bsSolid) {
        // The thin-bar cases borrow the fill colour for the pen, since otherwise the outline
        // colour alone would show. A hidden pen is turned solid, or the line would not appear.
        auto penInBrushColour = [canvas] {
            canvas->Pen()->SetColor(canvas->Brush()->Color());
            if (canvas->Pen()->Style() == psClear) canvas->Pen()->SetStyle(psSolid);
        };
        const Integer penWidth = canvas->Pen()->Width();
        // A bar without extent, such as a value equal to its origin, has no area to fill, so a
        // line keeps it visible.
        if (Right == Left || Bottom == Top) {
            penInBrushColour();
            canvas->Line(Left, Top, Right, Bottom);
        } else if (std::abs(Right - Left) < penWidth || std::abs(Bottom - Top) < penWidth) {
            // With a pen 3 wide and a bar 2 high the outline would cover the whole inside. It is
            // therefore drawn in the fill colour and the fill itself is switched off.
            penInBrushColour();
            canvas->Brush()->SetStyle(bsClear);
        }
    }
    canvas->Rectangle(Left, Top, Right, Bottom);
}

// ---- one bar

TRect TCustomBarSeries::CalcBarBounds(Integer) { throw EInvalidOperation("Abstract Error"); }

void TCustomBarSeries::DrawBar(Integer, Integer, Integer) { throw EInvalidOperation("Abstract Error"); }

// Sets BarColor and CurrentBarRect for the point, which the shadow, the shapes, the bevel and the
// tick lines read afterwards; DrawBar relies on both. The shadow goes first so that the bar paints
// over it. A point whose colour is clNone gets neither bar nor shadow.
void TCustomBarSeries::DrawValue(Integer ValueIndex) {
    if (Chart() == nullptr) return;
    BarColor = ValueColor(ValueIndex);
    if (BarColor == clNone) return;
    CurrentBarRect = CalcBarBounds(ValueIndex);
    if (FShadow->Visible() && FShadow->Size() != 0) DrawShadowOf(ValueIndex);
    DrawBarBlended(ValueIndex, FTransparency);
}

// The transparency is a parameter because the same path draws the bar with FTransparency and its
// shadow with the shadow's own value. With 0 no blending is started.
void TCustomBarSeries::DrawBarBlended(Integer ValueIndex, TDiaTransparency Blend) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    const TRect R = CurrentBarRect;
    TDiaBlend* blend = nullptr;
    if (Blend > 0) {
        TRect area = OrientRectangle(R);
        if (chart->View3D()) {
            // In 3-D the bar covers more of the screen than its front face. The blended area is
            // therefore the union of the projected front and back rectangles, each first widened
            // by the outline, so that the depth sides blend too.
            const Integer w = VisiblePenWidth();
            InflateRect(&area, w, w);
            TRect back = OrientRectangle(canvas->RectFromRectZ(area, EndZ()));
            const TRect front = OrientRectangle(canvas->RectFromRectZ(area, StartZ()));
            UnionRect(area, front, back);
        }
        blend = canvas->BeginBlending(area, Blend);
    }
    // Blending has to be closed after the bar is drawn, and also when DrawBar throws; the guard is
    // thus set up before the call.
    TScopeExit endBlending([&] { if (blend != nullptr) canvas->EndBlending(blend); });
    // The two ends are passed sorted, since a value below the origin gives a Top greater than
    // Bottom: Top 260 and Bottom 200 arrive as StartPos 200 and EndPos 260. DrawTickLines needs
    // this order for its range test.
    if (YMandatory()) DrawBar(ValueIndex, std::min(R.Top, R.Bottom), std::max(R.Top, R.Bottom));
    else DrawBar(ValueIndex, std::min(R.Left, R.Right), std::max(R.Left, R.Right));
}

// Works in two ways: a smooth shadow of a rectangular style is drawn by FShadow itself, while the
// others are made by drawing the bar a second time, shifted and in the shadow's colour.
void TCustomBarSeries::DrawShadowOf(Integer ValueIndex) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    const TColor penColour = BarPen()->Color();
    const TColor barColour = BarColor;
    const TRect R = CurrentBarRect;
    const Integer h = FShadow->HorizSize(), v = FShadow->VertSize();
    TRect shifted = R;
    if (YMandatory()) {
        shifted.Left += h;
        shifted.Right += h;
        // Across the bar both edges move, but along it only one does, so the shadow stays on the
        // bar's origin. With sizes 3 and 3, an upright bar with Top 100 and Bottom 300 gets Top
        // 103 and keeps Bottom 300, while Left and Right both grow by 3.
        if (R.Top < R.Bottom) shifted.Top += v;
        else shifted.Bottom -= v;
    } else {
        shifted.Top += v;
        shifted.Bottom += v;
        if (R.Right >= R.Left) shifted.Right += h;
        else shifted.Right -= h;
    }
    const TBarStyle style = GetBarStyle(ValueIndex);
    const bool flat = style == bsRectangle || style == bsRectGradient || style == bsBevel;
    // DrawValue draws the real bar right after the shadow from these same members, and BarPen is
    // the user's own pen. Without putting them back the bar would appear in the shadow's place and
    // colour.
    auto restore = [&] {
        CurrentBarRect = R;
        BarColor = barColour;
        BarPen()->SetColor(penColour);
    };
    // Only the rectangular styles can use the smooth shadow, as it is built from a rectangle or
    // its four corners; a cone or an arrow needs its own outline repeated.
    if (FShadow->Smooth() && flat) {
        const TRect box = OrientRectangle(R);
        if (!chart->View3D()) {
            FShadow->Draw(canvas, box);
        } else if (chart->View3DOptions()->Orthogonal()) {
            FShadow->Draw(canvas, box, 0, EndZ());
        } else {
            // Outside the orthogonal view the rectangle is no longer upright on the screen, so its
            // four corners are projected one by one onto the back plane.
            TFourPoints corners{};
            canvas->FourPointsFromRect(box, EndZ(), corners);
            FShadow->Draw(canvas, corners.data(), 3);
        }
        // Nothing has been changed up to here, so this path needs no restoring.
        return;
    }
    BarColor = FShadow->Color();
    BarPen()->SetColor(FShadow->Color());
    CurrentBarRect = shifted;
    // The guard also restores when drawing throws; otherwise the pen would keep the shadow's
    // colour.
    TScopeExit restoreOnExit([&] { restore(); });
    DrawBarBlended(ValueIndex, FShadow->Transparency());
}

// ---- shapes

void TCustomBarSeries::DrawSlantCube(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    const Integer sides = DiaNumCylinderSides;
    // The number of sides is a global that the bsCilinder bars use too, so it is set for this one
    // call and put back even if the call throws.
    DiaNumCylinderSides = 4;
    TScopeExit restoreCylinderSides([&] { DiaNumCylinderSides = sides; });
    FParentChart->Canvas()->Cylinder(Vertical, Left, Top, Right, Bottom, StartZ(), EndZ(), Dark3D());
}

// Takes the sides from CurrentBarRect and the ends from the arguments, with S the smaller Y and so
// the upper end. The body is drawn first, then gradient or bevel over it, then the tick lines, as
// each would be hidden by the step before it if the order were turned round.
void TBarSeries::DrawBar(Integer ValueIndex, Integer StartPos, Integer EndPos) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    SetPenBrushBar(BarColor, ValueIndex);
    const TBarStyle style = GetBarStyle(ValueIndex);
    const Integer left = CurrentBarRect.Left, right = CurrentBarRect.Right, c = (left + right) / 2;
    const Integer S = StartPos, E = EndPos;
    const bool is3D = chart->View3D();
    const Integer z0 = StartZ(), z1 = EndZ(), zm = MiddleZ();
    auto triangle = [&](Integer Base, Integer Tip) {
        // The flat form of pyramids and cones. The 2 is the last index of the three points, not
        // their number; the diamond passes 3 for its four points likewise.
        const TPoint t[] = {{left, Base}, {c, Tip}, {right, Base}};
        canvas->Polygon(t, 2);
    };
    auto arrow = [&](Integer From, Integer To) {
        const Integer w = right - left;
        canvas->Arrow(true, TPoint{c, From}, TPoint{c, To}, w, w / 2, zm);
    };
    switch (style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
        // Gradient and bevel bars start as a plain box; their difference is painted on top after
        // the switch.
        if (is3D) canvas->Cube(left, right, S, E, z0, z1, Dark3D());
        else BarRectangle(BarColor, left, S, right, E);
        break;
    case bsPyramid:
        if (is3D) canvas->Pyramid(true, left, S, right, E, z0, z1, Dark3D());
        else triangle(E, S);
        break;
    case bsInvPyramid:
        // The inverted shapes reuse the upright ones with S and E exchanged, which puts the base
        // at the upper end.
        if (is3D) canvas->Pyramid(true, left, E, right, S, z0, z1, Dark3D());
        else triangle(S, E);
        break;
    case bsCilinder:
        if (is3D) canvas->Cylinder(true, left, S, right, E, z0, z1, Dark3D());
        else BarRectangle(BarColor, left, S, right, E);
        break;
    case bsEllipse:
        if (is3D) canvas->EllipseWithZ(left, S, right, E, zm);
        else canvas->Ellipse(left, S, right, E);
        break;
    case bsArrow: arrow(E, S); break;
    case bsCone:
        // ConePercent takes effect in 3-D only; the flat cone is a full triangle with a pointed
        // tip.
        if (is3D) canvas->Cone(true, left, S, right, E, z0, z1, Dark3D(), ConePercent);
        else triangle(E, S);
        break;
    case bsSlantCube:
        if (is3D) {
            DrawSlantCube(true, left, S, right, E);
        } else {
            BarRectangle(BarColor, left, S, right, E);
            canvas->DoVertLine(c, S, E);
        }
        break;
    case bsDiamond: {
        // The side corners lie halfway between the ends: S 100 and E 200 put them at 150.
        const TPoint d[] = {{c, S}, {right, (S + E) / 2}, {c, E}, {left, (S + E) / 2}};
        if (is3D) canvas->PolygonWithZ(d, 3, zm);
        else canvas->Polygon(d, 3);
        break;
    }
    case bsInvArrow: arrow(S, E); break;
    case bsInvCone:
        if (is3D) canvas->Cone(true, left, E, right, S, z0, z1, Dark3D(), ConePercent);
        else triangle(S, E);
        break;
    }
    if (style == bsRectGradient) BarGradient(ValueIndex, TRect{left, S, right, E});
    else if (style == bsBevel) DrawBevel();
    DrawTickLines(S, E, style);
}

// The upright DrawBar turned on its side: S is the left end and E the right one. Since X grows to
// the right while Y grows downwards, the plain shapes have their tip at E here and at S there, so
// the arguments of triangle and arrow are exchanged between the two methods.
void THorizBarSeries::DrawBar(Integer ValueIndex, Integer StartPos, Integer EndPos) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    SetPenBrushBar(BarColor, ValueIndex);
    const TBarStyle style = GetBarStyle(ValueIndex);
    const Integer top = CurrentBarRect.Top, bottom = CurrentBarRect.Bottom, c = (top + bottom) / 2;
    const Integer S = StartPos, E = EndPos;
    const bool is3D = chart->View3D();
    const Integer z0 = StartZ(), z1 = EndZ(), zm = MiddleZ();
    // Lying solids point to the right: their far end (the tip) at Right.
    auto triangle = [&](Integer Base, Integer Tip) {
        const TPoint t[] = {{Base, top}, {Tip, c}, {Base, bottom}};
        canvas->Polygon(t, 2);
    };
    auto arrow = [&](Integer From, Integer To) {
        const Integer w = bottom - top;
        canvas->Arrow(true, TPoint{From, c}, TPoint{To, c}, w, w / 2, zm);
    };
    switch (style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
        if (is3D) canvas->Cube(S, E, top, bottom, z0, z1, Dark3D());
        else BarRectangle(BarColor, S, top, E, bottom);
        break;
    case bsPyramid:
        if (is3D) canvas->Pyramid(false, S, top, E, bottom, z0, z1, Dark3D());
        else triangle(S, E);
        break;
    case bsInvPyramid:
        if (is3D) canvas->Pyramid(false, E, top, S, bottom, z0, z1, Dark3D());
        else triangle(E, S);
        break;
    case bsCilinder:
        if (is3D) canvas->Cylinder(false, S, top, E, bottom, z0, z1, Dark3D());
        else BarRectangle(BarColor, S, top, E, bottom);
        break;
    case bsEllipse:
        if (is3D) canvas->EllipseWithZ(S, top, E, bottom, zm);
        else canvas->Ellipse(S, top, E, bottom);
        break;
    case bsArrow: arrow(S, E); break;
    case bsCone:
        if (is3D) canvas->Cone(false, S, top, E, bottom, z0, z1, Dark3D(), ConePercent);
        else triangle(S, E);
        break;
    case bsSlantCube:
        if (is3D) {
            DrawSlantCube(false, S, top, E, bottom);
        } else {
            BarRectangle(BarColor, S, top, E, bottom);
            canvas->DoHorizLine(S, E, c);
        }
        break;
    case bsDiamond: {
        const TPoint d[] = {{S, c}, {(S + E) / 2, top}, {E, c}, {(S + E) / 2, bottom}};
        if (is3D) canvas->PolygonWithZ(d, 3, zm);
        else canvas->Polygon(d, 3);
        break;
    }
    case bsInvArrow: arrow(E, S); break;
    case bsInvCone:
        if (is3D) canvas->Cone(false, E, top, S, bottom, z0, z1, Dark3D(), ConePercent);
        else triangle(E, S);
        break;
    }
    if (style == bsRectGradient) BarGradient(ValueIndex, TRect{S, top, E, bottom});
    else if (style == bsBevel) DrawBevel();
    DrawTickLines(S, E, style);
}

// ---- gradient, bevel and tick lines

TColor TCustomBarSeries::CalcGradientColor(Integer ValueIndex) {
    // Without Relative the gradient runs to the full bar colour, or to the shadow's colour while a
    // shadow is being drawn.
    if (!FGradient->Relative()) return BarColor;
    TChartValueList* list = MandatoryValueList();
    // The scale starts at YOrigin when the bars stand on it, otherwise at the lowest value of the
    // list.
    const double low = FUseYOrigin ? FYOrigin : list->MinValue();
    const double high = list->MaxValue();
    // Every bar as high as the lowest: each one is the largest there is, in full colour.
    double f = 1;
    // The bar's share of the range. With origin 0, highest value 200 and value 50, f is 0.25, so a
    // red part going from 0 to 200 ends at 50. Values below the origin are clamped to 0 and end in
    // the start colour. Equal bounds would divide by zero, hence the test.
    if (high != low) f = std::clamp((list->Value(ValueIndex) - low) / (high - low), 0.0, 1.0);
    // ColorToRGB turns system colours into real ones first, because their raw numbers cannot be
    // split into red, green and blue.
    const TRGB s = RGBValue(TColor(ColorToRGB(FGradient->StartColor())));
    const TRGB e = RGBValue(TColor(ColorToRGB(BarColor)));
    auto mix = [f](Byte From, Byte To) { return Byte(From + RoundInt((Integer(To) - Integer(From)) * f)); };
    return TColor(RGB(mix(s.Red, e.Red), mix(s.Green, e.Green), mix(s.Blue, e.Blue)));
}

void TCustomBarSeries::BarGradient(Integer ValueIndex, const TRect& R) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    // A copy takes the bar's end colour: the published gradient keeps the user's.
    TBarSeriesGradient gradient;
    gradient.Assign(FGradient.get());
    gradient.SetEndColor(CalcGradientColor(ValueIndex));
    const bool pen = BarPen()->Visible();
    const Integer w = pen ? BarPen()->Width() : 0;
    TRect r = R;
    // Three ways to fill the front face, each leaving the outline free when the pen is visible.
    // Outside the orthogonal view the face may be skewed, so its corners are passed singly, in
    // order round the rectangle.
    if (chart->View3D() && !chart->View3DOptions()->Orthogonal()) {
        if (pen) InflateRect(&r, -w, -w);
        const TFourPoints corners{TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom},
                                  TPoint{r.Left, r.Bottom}};
        gradient.Draw(canvas, corners, StartZ());
    } else if (chart->View3D()) {
        // The 3-D face reaches one pixel further right and down than the flat one: with Left 10,
        // Right 50 and a pen of 1 it spans 11 to 50 here, but 11 to 49 in 2-D.
        if (pen) r = TRect{r.Left + 1, r.Top + 1, r.Right + 1 - w, r.Bottom + 1 - w};
        gradient.Draw(canvas, canvas->CalcRect3D(r, StartZ()));
    } else {
        if (pen) r = TRect{r.Left + 1, r.Top + 1, r.Right - w, r.Bottom - w};
        gradient.Draw(canvas, r);
    }
}

void TCustomBarSeries::DrawBevel() {
    TCustomAxisPanel* chart = Chart();
    const bool is3D = chart->View3D();
    // The frame is drawn on a plain rectangle, which cannot follow a skewed face, so such views
    // get no bevel.
    if (is3D && !chart->View3DOptions()->Orthogonal()) return;
    TCanvas3D* canvas = chart->Canvas();
    // Bars below their origin have Top and Bottom exchanged; shrinking by the pen width works only
    // on an ordered rectangle.
    TRect r = OrientRectangle(CurrentBarRect);
    if (BarPen()->Visible()) {
        const Integer w = BarPen()->Width();
        InflateRect(&r, -w, -w);
        if (is3D) {
            ++r.Right;
            ++r.Bottom;
        }
    }
    if (is3D) r = canvas->CalcRect3D(r, StartZ());
    // The light and dark edges derive from BarColor, so they follow the colour of the point, or of
    // the shadow while that is drawn.
    canvas->Frame3D(r, ApplyBright(BarColor, DarkerColorQuantity), ApplyDark(BarColor, DarkColorQuantity), FBevelSize);
}

void TCustomBarSeries::DrawTickLines(Integer StartPos, Integer EndPos, TBarStyle Style) {
    if (!FTickLines->Visible()) return;
    TChartAxis* axis = ValueAxis();
    if (axis == nullptr) return;
    // Replaces the bar's pen on the canvas, which is why the tick lines come last in DrawBar.
    FParentChart->Canvas()->AssignVisiblePen(FTickLines.get());
    // Ticks exactly on an end are left out, as the bar's edge is there already: a bar from 50 to
    // 120 with ticks at 50, 100 and 150 gets one line, at 100.
    for (Integer pos : axis->TickPositions)
        if (pos > StartPos && pos < EndPos) DrawTickLine(pos, Style);
}

// Draws on the rectangular styles and on bsArrow; for the remaining shapes it does nothing, as
// their width changes along the bar or their surface is not a flat front.
void TBarSeries::DrawTickLine(Integer Pos, TBarStyle Style) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    const TRect& r = CurrentBarRect;
    if (Style == bsRectangle || Style == bsRectGradient || Style == bsBevel) {
        canvas->HorizLine3D(r.Left, r.Right, Pos, StartZ());
        if (!chart->View3D()) return;
        // The depth runs right on the screen when the right side faces the viewer.
        const Integer dx = canvas->Calculate3DPosition(r.Right, Pos, EndZ()).X -
                           canvas->Calculate3DPosition(r.Right, Pos, StartZ()).X;
        // Continues the line over the side that can be seen. If the right edge is at 100 in front
        // and at 112 behind, dx is 12 and the right side gets it; a negative dx means the left
        // side, and 0 shows neither.
        if (dx > 0) canvas->ZLine3D(r.Right, Pos, StartZ(), EndZ());
        else if (dx < 0) canvas->ZLine3D(r.Left, Pos, StartZ(), EndZ());
    } else if (Style == bsArrow) {
        // A quarter is left free on each side, so the line covers the half width that DrawBar
        // passes to Arrow: a bar 40 wide gets a line of 20.
        const Integer w = r.Right - r.Left;
        canvas->HorizLine3D(r.Left + w / 4, r.Right - w / 4, Pos, MiddleZ());
    }
}

// The same as for upright bars with the axes exchanged: lines run down the front face and continue
// over the bottom or the top, whichever the depth direction shows.
void THorizBarSeries::DrawTickLine(Integer Pos, TBarStyle Style) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    const TRect& r = CurrentBarRect;
    if (Style == bsRectangle || Style == bsRectGradient || Style == bsBevel) {
        canvas->VertLine3D(Pos, r.Top, r.Bottom, StartZ());
        if (!chart->View3D()) return;
        // The depth runs down on the screen when the bottom side faces the viewer.
        const Integer dy = canvas->Calculate3DPosition(Pos, r.Bottom, EndZ()).Y -
                           canvas->Calculate3DPosition(Pos, r.Bottom, StartZ()).Y;
        if (dy > 0) canvas->ZLine3D(Pos, r.Bottom, StartZ(), EndZ());
        else if (dy < 0) canvas->ZLine3D(Pos, r.Top, StartZ(), EndZ());
    } else if (Style == bsArrow) {
        const Integer h = r.Bottom - r.Top;
        canvas->VertLine3D(Pos, r.Top + h / 4, r.Bottom - h / 4, MiddleZ());
    }
}

// ---- bar rectangles

TRect TBarSeries::CalcBarBounds(Integer ValueIndex) {
    TRect r;
    // CalcXPos gives the bar's left edge, not its middle; DrawMark depends on this as well.
    r.Left = CalcXPos(ValueIndex);
    const bool pen = BarPen()->Visible();
    const Integer p = pen ? std::max<Integer>(1, BarPen()->Width()) : 0;
    // Bars with a width of their own end a fixed distance from their left edge. At 100 percent
    // neighbours should touch, so the right edge is taken from the next bar's position; adding
    // BarPixels to each could leave gaps or overlaps from rounding.
    if (BarWidthPercent() != 100 || CustomBarSize() != 0 || MultiBar() == mbSelfStack) {
        r.Right = r.Left + BarPixels + 1;
    } else if (GetHorizAxis() != nullptr && GetHorizAxis()->Inverted()) {
        // On an inverted axis the neighbour to the right is the previous point. The bar with no
        // such neighbour falls back on BarPixels.
        r.Right = ValueIndex > 0 ? CalcXPos(ValueIndex - 1) : r.Left + BarPixels + p;
    } else {
        // Half the outline is taken off: with the next bar at 140, a pen of 1 gives 141 and a pen
        // of 3 gives 140.
        r.Right = ValueIndex < Count() - 1 ? CalcXPos(ValueIndex + 1) + 1 - p / 2 : r.Left + BarPixels + 1 - p / 2;
    }
    // Top is the value's end and Bottom the origin, whichever is higher on the screen, so Top
    // exceeds Bottom for a bar hanging below its origin. Callers must sort them where order
    // matters.
    r.Top = CalcYPos(ValueIndex);
    r.Bottom = GetOriginPos(ValueIndex);
    if (!pen) {
        // Without an outline the rectangle grows by one pixel at its lower and right edges; which
        // member is the lower edge depends on the bar's direction.
        if (r.Top > r.Bottom) ++r.Top;
        else ++r.Bottom;
        ++r.Right;
    }
    return r;
}

TRect THorizBarSeries::CalcBarBounds(Integer ValueIndex) {
    TRect r;
    r.Top = CalcYPos(ValueIndex);
    const bool pen = BarPen()->Visible();
    const Integer w = pen ? BarPen()->Width() : 0;
    if (BarWidthPercent() != 100 || CustomBarSize() != 0 || MultiBar() == mbSelfStack) {
        r.Bottom = r.Top + BarPixels - 1;
    } else if (GetVertAxis() != nullptr && GetVertAxis()->Inverted()) {
        // Categories run up the axis, so the bar below is the previous point, and the next one
        // only when the axis is inverted. This is the reverse of the upright bars.
        r.Bottom = ValueIndex < Count() - 1 ? CalcYPos(ValueIndex + 1) : r.Top + BarPixels - w;
    } else {
        r.Bottom = ValueIndex > 0 ? CalcYPos(ValueIndex - 1) : r.Top + BarPixels - w;
    }
    r.Left = GetOriginPos(ValueIndex);
    r.Right = CalcXPos(ValueIndex);
    if (!pen) {
        // Left is the origin and Right the value's end, so Left is the greater for a bar running
        // to the left. That bar, and one of no length, grows by a pixel at both ends: 200 and 200
        // become 201 and 199.
        if (r.Left >= r.Right) {
            ++r.Left;
            --r.Right;
        } else {
            ++r.Right;
        }
        ++r.Bottom;
    }
    return r;
}

// ---- marks

void TBarSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    const Integer d = Marks()->Callout()->Distance();
    Integer L = Marks()->Callout()->Length() + d;
    // The origin lying above the arrow's start means a bar that hangs down, so its mark goes
    // below. With length 8, distance 2 and a box 15 high, L is 10 and moves the mark up; here it
    // becomes -25 and moves it down, past the box's own height.
    if (GetOriginPos(ValueIndex) < Position->ArrowStart.Y) {
        Position->ArrowStart.Y += d;
        L = -L - Position->BoxHeight;
    } else {
        Position->ArrowStart.Y -= d;
    }
    // The positions start from the bar's left edge, so half a bar brings box and arrow to its
    // middle.
    const Integer half = BarPixels / 2;
    Position->BoxTopLeft.X += half;
    Position->BoxTopLeft.Y -= L;
    Position->ArrowEnd.X += half;
    Position->ArrowEnd.Y -= L;
    Position->ArrowStart.X += half;
    // Has to follow the shifts above and precede the drawing, since it works on the final place of
    // the mark.
    if (AutoMarkPosition()) Marks()->AntiOverlap(FirstValueIndex(), ValueIndex, Position);
    TCustomBarSeries::DrawMark(ValueIndex, Text, Position);
}

void THorizBarSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    const Integer d = Marks()->Callout()->Distance();
    Integer L = Marks()->Callout()->Length() + d;
    const bool left = Position->ArrowStart.X < GetOriginPos(ValueIndex);
    // For a bar running left the box must clear its own width too. With L 10 and a box 40 wide, L
    // becomes -50; the half width added below then moves the box by -30, against +30 for a bar
    // running right.
    if (left) L = -L - Position->BoxWidth;
    const Integer half = BarPixels / 2;
    Position->BoxTopLeft.X += L + Position->BoxWidth / 2;
    Position->BoxTopLeft.Y += half + Position->BoxHeight / 2;
    Position->ArrowEnd.X += L;
    Position->ArrowEnd.Y += half;
    Position->ArrowStart.Y += half;
    Position->ArrowStart.X += left ? -d : d;
    if (AutoMarkPosition()) Marks()->AntiOverlap(FirstValueIndex(), ValueIndex, Position);
    TCustomBarSeries::DrawMark(ValueIndex, Text, Position);
}
