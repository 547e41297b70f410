// The chart's walls and titles in the drawing cycle: the walls rectangle, wall sizes,
// the four walls before (and, in rotated views, after) the series, and titles and legend.
#include "charts/Chart.h"
#include <cmath>
#include <utility>

#include "charts/DiaEngine.h"
#include "charts/canvas/DiaBlend.h"
#include "charts/canvas/DiaCanvasProcs.h"

// Fits the chart rectangle to the depth of the 3D view, then paints walls, titles and legend
// around the series. CalcWallsRect has to run first, since the drawing methods read ChartRect.
// DrawWalls and DrawTitlesAndLegend share the visibility tests that decide whether a wall goes
// behind the series or in front, so a postponed wall is picked up by the later call. Both skip the
// walls when the active series need no axes. The walls share one pattern: set pen and brush, start
// blending, draw a flat plane or a box, add the picture, end blending.
bool TCustomChart::ActiveSeriesUseAxis() const {
    bool anyActive = false;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (!s->Active()) continue;
        anyActive = true;
        if (s->UseAxis()) return true;
    }
    // With no active series the answer is true, so an empty chart still gets its walls; it is
    // false only when active series exist and none uses axes.
    return !anyActive;
}

Integer TCustomChart::CalcWallSize(TChartAxis* Axis) {
    if (!View3D() || !View3DWalls()) return 0;
    // The back wall is the fallback: an axis that is not the left, bottom or right one, such as
    // the top axis, gets the back wall's size.
    TCustomChartWall* wall = BackWall();
    if (Axis == LeftAxis()) wall = LeftWall();
    else if (Axis == BottomAxis()) wall = BottomWall();
    else if (Axis == RightAxis()) wall = RightWall();
    return wall->Visible() ? wall->Size() : 0;
}

void TCustomChart::CalcWallsRect() {
    CalcSize3DWalls();
    // Only an orthogonal view takes its depth out of the rectangle. A rectangle set by the user is
    // left as it is.
    if (!View3D() || !View3DOptions()->Orthogonal() || CustomChartRect) return;
    const Integer S = ActiveSeriesUseAxis() ? BackWall()->Size() : 0;
    // Up to 90 degrees the room for the depth is taken from the right, above that from the left.
    // With Width3D 20, a back wall of 5 and a visible right wall of 3, Right moves in by 25 and
    // then by 4, 29 in all.
    if (View3DOptions()->OrthoAngle() <= 90) {
        ChartRect.Right -= std::abs(Width3D) + S;
        if (RightWall()->Visible()) ChartRect.Right -= RightWall()->Size() + 1;
    } else {
        ChartRect.Left += std::abs(Width3D) + S;
        if (LeftWall()->Visible()) ChartRect.Left += LeftWall()->Size() + 1;
    }
    ChartRect.Top += std::abs(Height3D) + S;
    // Width, height and centre values derived from ChartRect are stale once its edges have moved,
    // so they are computed again here.
    ReCalcWidthHeight();
}

// Must run before a wall is drawn, as the canvas keeps the pen and brush of whatever was drawn
// last. A transparent wall gets a clear brush and so shows just its outline.
void TCustomChart::PrepareWallCanvas(TCustomChartWall* Wall) {
    TCanvas3D* canvas = Canvas();
    canvas->AssignVisiblePen(Wall->Pen());
    if (Wall->Transparent()) canvas->Brush()->SetStyle(bsClear);
    else SetBrushCanvas(Wall->Color(), Wall->Brush(), Wall->Brush()->Color());
}

// Projects three corners of the upright plane at X (top front, bottom front, bottom back) and lets
// DiaCull judge from their order on screen which way the plane faces. A canvas with full rotation
// skips the test and gets true.
bool TCustomChart::DrawWallFirst(Integer X) {
    TCanvas3D* canvas = Canvas();
    if (canvas->SupportsFullRotation()) return true;
    // The plane is tested down to the lower side of the bottom wall, not just to the chart's edge.
    const Integer bottom = ChartRect.Bottom + CalcWallSize(BottomAxis());
    const TPoint points[3] = {canvas->Calculate3DPosition(X, ChartRect.Top, 0),
                              canvas->Calculate3DPosition(X, bottom, 0),
                              canvas->Calculate3DPosition(X, bottom, BackWall()->Size() + Width3D)};
    return DiaCull(points);
}

// Shared by the left and right walls. X and Depth describe the flat plane used at size 0; BoxLeft,
// BoxRight and BoxDepth describe the box used for a thicker wall, so the callers decide to which
// side the thickness grows.
void TCustomChart::DrawSideWall(TCustomChartWall* Wall, Integer X, Integer Depth, Integer BoxLeft,
                                Integer BoxRight, Integer BoxDepth) {
    PrepareWallCanvas(Wall);
    Integer top = 0, bottom = 0;
    Wall->CalcPositions(top, bottom);
    TCanvas3D* canvas = Canvas();
    // The returned blend has to reach DoEndBlending after the picture is drawn, so that the
    // picture is blended along with the wall.
    TDiaBlend* blend = Wall->TryDrawWall(X, bottom);
    if (Wall->Size() <= 0) canvas->RectangleZ(X, top, bottom, 0, Depth);
    else canvas->Cube(BoxLeft, BoxRight, top, bottom, 0, BoxDepth, Wall->ApplyDark3D());
    if (TGraphic* graphic = Wall->PictureGraphic())
        canvas->StretchDraw(TRect{0, top, Width3D, bottom}, graphic, X, cpX);
    Wall->DoEndBlending(blend);
}

void TCustomChart::DrawLeftWall() {
    if (!View3D() || !View3DWalls()) return;
    const Integer x = ChartRect.Left;
    // The thickness grows outwards, away from the series: with Left at 50 and size 4 the box spans
    // 46 to 50.
    DrawSideWall(LeftWall(), x, Width3D, x - LeftWall()->Size(), x, Width3D);
}

void TCustomChart::DrawRightWall() {
    TChartRightWall* wall = RightWall();
    if (!wall->Visible() || !ActiveSeriesUseAxis() || !View3D() || !View3DWalls()) return;
    const Integer x = ChartRect.Right;
    // A visible back wall adds its thickness to the depth, so the right wall's box also covers the
    // end of the back wall and closes the corner.
    const Integer depth = Width3D + (BackWall()->Visible() ? BackWall()->Size() : 0);
    DrawSideWall(wall, x, Width3D + 1, x, x + wall->Size(), depth);
}

// Has two forms: a flat rectangle without View3D, and a plane or box at depth Width3D with it.
// Both keep the order shadow, gradient, outline, picture, so that each layer lies over the one
// before.
void TCustomChart::DrawBackWall() {
    TChartBackWall* wall = BackWall();
    PrepareWallCanvas(wall);
    Integer top = 0, bottom = 0;
    wall->CalcPositions(top, bottom);
    TRect r{ChartRect.Left, top, ChartRect.Right, bottom};
    TCanvas3D* canvas = Canvas();
    TDiaShadow* shadow = wall->Shadow();
    const bool shadowed = shadow->Visible() && shadow->Size() != 0;
    const bool gradient = !wall->Transparent() && wall->HasGradient();
    TDiaBlend* blend = nullptr;
    if (!View3D()) {
        ++r.Right;
        // The bottom edge is extended only if the wall reaches the full 100 percent; a wall that
        // ends earlier keeps its computed end.
        if (wall->EndPosition() == 100) ++r.Bottom;
        if (wall->Transparency() > 0)
            blend = canvas->BeginBlending(canvas->CalcRect3D(r, Width3D), wall->Transparency());
        if (shadowed) shadow->Draw(canvas, r);
        if (gradient) {
            wall->Gradient()->Draw(canvas, r);
            // The brush is cleared so that the rectangle below adds just the outline and does not
            // paint over the gradient.
            canvas->Brush()->SetStyle(bsClear);
        }
        canvas->AssignVisiblePen(wall->Pen());
        canvas->Rectangle(r);
    } else if (View3DWalls()) {
        // A thick back wall is widened by the left wall's size, so the two boxes meet at the
        // corner.
        if (wall->Size() > 0) r.Left -= CalcWallSize(LeftAxis());
        const bool orthogonal = View3DOptions()->Orthogonal();
        const TFourPoints corners{canvas->Calculate3DPosition(r.Left, r.Top, Width3D),
                                  canvas->Calculate3DPosition(r.Right, r.Top, Width3D),
                                  canvas->Calculate3DPosition(r.Right, r.Bottom, Width3D),
                                  canvas->Calculate3DPosition(r.Left, r.Bottom, Width3D)};
        // In an orthogonal view the wall stays a rectangle on screen. In other views it becomes a
        // four-sided shape, and the blend needs the rectangle that encloses its corners.
        const TRect projected = orthogonal ? canvas->CalcRect3D(r, Width3D) : RectFromPolygon(corners.data(), 4);
        if (wall->Transparency() > 0) blend = canvas->BeginBlending(projected, wall->Transparency());
        if (shadowed) {
            if (orthogonal) shadow->Draw(canvas, projected);
            else shadow->Draw(canvas, corners.data(), 3);
        }
        // The gradient has three routes: the projected rectangle in orthogonal views, a rectangle
        // placed at depth Width3D on canvases with full rotation, and the projected corners
        // otherwise. The full rotation canvas keeps its brush; the others clear it so that the
        // wall's face does not cover the gradient.
        if (gradient) {
            const bool fullRotation = canvas->SupportsFullRotation();
            if (orthogonal) wall->Gradient()->Draw(canvas, projected);
            else if (fullRotation) wall->Gradient()->Draw(canvas, RectToFourPoints(r, 0), Width3D);
            else wall->Gradient()->Draw(static_cast<TDiaCanvas*>(canvas), corners);
            if (!fullRotation) canvas->Brush()->SetStyle(bsClear);
        }
        canvas->AssignVisiblePen(wall->Pen());
        if (wall->Size() < 1) {
            canvas->RectangleWithZ(r, Width3D);
        } else {
            Integer z1 = Width3D + wall->Size();
            // The thickness must grow away from the front, whatever the sign of the depth: size 5
            // gives 25 for Width3D 20 and -25 for Width3D -20.
            if (Width3D < 0) z1 = Width3D - wall->Size();
            canvas->Cube(r, Width3D, z1, wall->ApplyDark3D());
        }
    } else {
        // In 3D with the walls turned off nothing is drawn, the pictures included. No blend has
        // been started at this point, so none is left open.
        return;
    }
    // The wall's own picture takes precedence; the chart's back image is used only when the wall
    // has none and the image belongs inside the walls.
    if (wall->PictureGraphic() != nullptr) {
        wall->Picture()->Draw(this, r, Width3D);
    } else if (HasBackImage() && BackImageInside()) {
        TRect inside = r;
        // Moved in by one pixel at the left and top, so the image does not cover the wall's line
        // there.
        if (wall->Pen()->Visible()) {
            ++inside.Left;
            ++inside.Top;
        }
        DrawBitmap(inside, Width3D);
    }
    wall->DoEndBlending(blend);
}

void TCustomChart::DrawBottomWall() {
    TChartBottomWall* wall = BottomWall();
    PrepareWallCanvas(wall);
    TCanvas3D* canvas = Canvas();
    const Integer b = ChartRect.Bottom + (canvas->SupportsFullRotation() ? 1 : 0);
    // StartPosition and EndPosition are percentages of the depth, measured from the front. With
    // Width3D 40, 25 and 75 give z0 = 10 and z1 = 40 - 10 = 30.
    const Integer z0 = Integer(std::lround(wall->StartPosition() * Width3D * 0.01));
    const Integer z1 = Width3D - Integer(std::lround((100 - wall->EndPosition()) * Width3D * 0.01));
    Integer l = ChartRect.Left;
    // If the left wall is to be drawn later, the bottom wall reaches out below it to fill the
    // corner.
    if (LeftWall()->Visible() && LeftWall()->AutoHide() && DrawLeftWallFirst()) l -= CalcWallSize(LeftAxis());
    const Integer r = ChartRect.Right;
    TDiaBlend* blend = nullptr;
    // A transparent wall skips blending and gradient, and blend stays null until the end.
    if (!wall->Transparent()) {
        const TFourPoints corners{canvas->Calculate3DPosition(l, b, z0), canvas->Calculate3DPosition(l, b, z1),
                                  canvas->Calculate3DPosition(r, b, z1), canvas->Calculate3DPosition(r, b, z0)};
        if (wall->Transparency() > 0)
            blend = canvas->BeginBlending(RectFromPolygon(corners.data(), 4), wall->Transparency());
        if (wall->HasGradient()) {
            wall->Gradient()->Draw(static_cast<TDiaCanvas*>(canvas), corners);
            // The gradient is already the fill, so the plane or box that follows should add only
            // its outline; the pen is set again because the gradient has used the same canvas.
            canvas->Brush()->SetStyle(bsClear);
            canvas->AssignVisiblePen(wall->Pen());
        }
    }
    if (wall->Size() < 1) canvas->RectangleY(l, b, r, z0, z1);
    else canvas->Cube(l, r, b, b + wall->Size(), z0, z1, wall->ApplyDark3D());
    if (TGraphic* graphic = wall->PictureGraphic()) canvas->StretchDraw(TRect{l, z0, r, z1}, graphic, b, cpY);
    wall->DoEndBlending(blend);
}

void TCustomChart::DrawWalls() {
    if (!ActiveSeriesUseAxis()) return;
    // The back wall is tested apart from this flag because it is the one wall that also has a 2D
    // form.
    const bool walls3D = View3D() && View3DWalls();
    // The postponing tests here are the counterpart of those in DrawTitlesAndLegend; change them
    // together, or a wall is drawn twice or not at all.
    if (walls3D && RightWall()->Visible() && !DrawRightWallAfter()) DrawRightWall();
    if (View3DWalls() && BackWall()->Visible() && !DrawBackWallAfter(Width3D)) DrawBackWall();
    if (!walls3D) return;
    if (LeftWall()->Visible() && !DrawLeftWallFirst()) DrawLeftWall();
    if (BottomWall()->Visible()) DrawBottomWall();
    // Only the axes the axes step draws (visible and used by a series) come early.
    if (DrawBackWallAfter(0)) {
        if (IsAxisVisible(TopAxis())) TopAxis()->Draw(true);
        if (IsAxisVisible(BottomAxis())) BottomAxis()->Draw(true);
    }
}

// Each title inside a canvas entity of its name, for canvases that export them.
void TCustomChart::DrawTitles(bool Custom) {
    const std::pair<TChartTitle*, const char*> titles[] = {
        {FTitle.get(), "title"}, {FSubTitle.get(), "subtitle"}, {FFoot.get(), "foot"}, {FSubFoot.get(), "subfoot"}};
    for (const auto& [title, entity] : titles) {
        // Called once with false, before the series, and once with true, after them, so each title
        // is drawn in exactly one of the two passes.
        if (title->CustomPosition() != Custom) continue;
        Canvas()->BeginEntity(entity);
        title->DrawTitle();
        Canvas()->EndEntity();
    }
}

// Runs twice in a drawing cycle. Titles and a legend with automatic positions come before the
// series; those with custom positions come after them and so lie on top.
void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
    TCanvas3D* canvas = Canvas();
    canvas->FrontPlaneBegin();
    const bool draw = FLegend->ShouldDraw();
    if (BeforeSeries) {
        if (FLegend->CustomPosition() || !draw) {
            DrawTitles(false);
        } else if (FLegend->GetVertical()) {
            FLegend->DrawLegend();
            DrawTitles(false);
        } else {
            DrawTitles(false);
            FLegend->DrawLegend();
        }
    } else {
        if (draw && FLegend->CustomPosition()) FLegend->DrawLegend();
        DrawTitles(true);
    }
    // The front plane is closed before the walls and axes below, which are drawn with depth.
    canvas->FrontPlaneEnd();
    if (BeforeSeries || !ActiveSeriesUseAxis() || !View3D()) return;
    // The side axes drawn again in front are those the axes step drew: an axis no
    // series uses stays undrawn.
    if (DrawRightWallAfter()) {
        if (RightWall()->ShouldDraw()) DrawRightWall();
        if (IsAxisVisible(RightAxis())) {
            // The flag belongs to the axis and outlives this call, so it is reset right after
            // drawing; otherwise the next regular draw would lack the back grid.
            RightAxis()->HideBackGrid = true;
            RightAxis()->Draw(false);
            RightAxis()->HideBackGrid = false;
        }
    }
    // Despite its name, a true result means that DrawWalls has left the left wall out and it is
    // drawn here, over the series.
    if (DrawLeftWallFirst()) {
        if (LeftWall()->ShouldDraw()) DrawLeftWall();
        if (IsAxisVisible(LeftAxis())) {
            LeftAxis()->HideBackGrid = true;
            LeftAxis()->Draw(false);
            LeftAxis()->HideBackGrid = false;
        }
    }
    if (DrawBackWallAfter(Width3D)) {
        // The top and bottom grids again on the back plane, without their depth lines.
        for (TChartAxis* axis : {TopAxis(), BottomAxis()}) {
            if (!IsAxisVisible(axis)) continue;
            axis->HideSideGrid = true;
            // Relies on the tick positions left by the earlier axis drawing; they are not computed
            // again here.
            axis->DrawGrids(Integer(axis->TickPositions.size()));
            axis->HideSideGrid = false;
        }
        if (BackWall()->ShouldDraw()) DrawBackWall();
    }
}
