// The four walls: their defaults, extent along their span and whether they are drawn.
#include "charts/ChartWalls.h"
#include "charts/Chart.h"
#include <cmath>

#include "charts/canvas/DiaBlend.h"

// Walls are shapes that hold a thickness, a start and end percentage and their own defaults,
// against which the header's Is...Stored tests compare. A side wall is drawn in two halves:
// TryDrawWall opens a blend and fills the gradient, the caller draws the wall, and DoEndBlending
// closes the blend it was given. TChartWalls owns one wall of each kind and passes copying and
// sizing on to them, while visibility as a whole stays with the chart.
TCustomChartWall::TCustomChartWall(TCustomChart* AChart) : TDiaCustomShape(AChart), FChart(AChart) {
    InitColor(clWallNone);
}

// The default colour and default visibility are not copied, so the wall goes on comparing with its
// own.
void TCustomChartWall::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomChartWall*>(Source)) {
        FAutoHide = s->FAutoHide;
        FDark3D = s->FDark3D;
        FEndPosition = s->FEndPosition;
        FSize = s->FSize;
        FStartPosition = s->FStartPosition;
    }
    TDiaCustomShape::Assign(Source);
}

bool TCustomChartWall::ApplyDark3D() const {
    return Brush()->Style() != bsClear && !Brush()->HasGraphic() && FDark3D;
}

// Both percentages count from the top, but only the end's span includes the bottom wall's size.
// With ChartRect from 100 to 300, a wall size of 10, start 10 and end 80, Top is 100 + 20 = 120
// and Bottom is 310 - 42 = 268.
void TCustomChartWall::CalcPositions(Integer& Top, Integer& Bottom) const {
    const TRect& r = FChart->ChartRect;
    Bottom = r.Bottom + FChart->CalcWallSize(FChart->BottomAxis());
    if (FEndPosition != 100) Bottom -= Integer(std::lround((100 - FEndPosition) * (Bottom - r.Top) * 0.01));
    Top = r.Top;
    if (FStartPosition != 0) Top += Integer(std::lround(FStartPosition * (r.Bottom - r.Top) * 0.01));
}

bool TCustomChartWall::HasGradient() const {
    // Gradient() is not const, hence the cast; it is reached only when the base reports a
    // gradient.
    return TDiaCustomShape::HasGradient() && const_cast<TCustomChartWall*>(this)->Gradient()->Visible();
}

TGraphic* TCustomChartWall::PictureGraphic() {
    if (!HasPicture() || Picture()->Graphic() == nullptr) return nullptr;
    return Picture()->Filtered();
}

TDiaBlend* TCustomChartWall::TryDrawWall(Integer X, Integer Y2) {
    // Null is also returned after a gradient fill without transparency, so it does not mean that
    // nothing was drawn.
    if (Transparent() || (Transparency() == 0 && !HasGradient())) return nullptr;
    Integer top = 0, bottom = 0;
    CalcPositions(top, bottom);
    TCanvas3D* canvas = FChart->Canvas();
    const Integer depth = FChart->Width3D;
    // The corners run round the face, top front, top back, bottom back, bottom front, so that its
    // outline does not cross itself. The lower edge is Y2, not the computed bottom.
    const TFourPoints corners{canvas->Calculate3DPosition(X, top, 0), canvas->Calculate3DPosition(X, top, depth),
                              canvas->Calculate3DPosition(X, Y2, depth), canvas->Calculate3DPosition(X, Y2, 0)};
    TDiaBlend* blend = nullptr;
    // The blend begins before the gradient is drawn, so that the fill is part of it.
    if (Transparency() > 0) blend = canvas->BeginBlending(RectFromPolygon(corners.data(), 4), Transparency());
    if (HasGradient()) {
        Gradient()->Draw(static_cast<TDiaCanvas*>(canvas), corners);
        // With a clear brush, the wall's own drawing does not cover the gradient.
        canvas->Brush()->SetStyle(bsClear);
        // The fill leaves the pen clear; the wall's outline follows.
        canvas->AssignVisiblePen(Pen());
    }
    return blend;
}

void TCustomChartWall::DoEndBlending(TDiaBlend* Blend) {
    if (Blend == nullptr) return;
    // This has to come before EndBlending, while the blend's background is still there to be
    // filtered.
    if (HasPicture() && Picture()->Graphic() == nullptr && Picture()->FiltersStored() &&
        Blend->Background() != nullptr)
        Picture()->Filters()->ApplyTo(Blend->Background());
    FChart->Canvas()->EndBlending(Blend);
}

bool TCustomChartWall::ShouldDraw() const { return FChart->View3DWalls() && Visible() && !FAutoHide; }

TChartBackWall::TChartBackWall(TCustomChart* AChart) : TChartWall(AChart) {
    InitColor(clSilver);
    // Value and default change together, so an untouched back wall does not count as having a
    // stored transparency.
    FDefaultTransparent = FTransparent = true;
    Shadow()->InitVisible(false);
    Shadow()->SetColor(clGray);
}

TChartLeftWall::TChartLeftWall(TCustomChart* AChart) : TChartWall(AChart) { InitColor(TColor(0x80FFFF)); }

TChartBottomWall::TChartBottomWall(TCustomChart* AChart) : TChartWall(AChart) { InitColor(clWhite); }

TChartRightWall::TChartRightWall(TCustomChart* AChart) : TChartWall(AChart) {
    InitColor(clSilver);
    // Hidden by default; FDefaultVisible has to agree, or IsVisibleStored would report every new
    // right wall as changed.
    SetVisible(false);
    FDefaultVisible = false;
}

TChartWalls::TChartWalls(TCustomChart* AChart)
    : FChart(AChart),
      FBack(std::make_unique<TChartBackWall>(AChart)),
      FBottom(std::make_unique<TChartBottomWall>(AChart)),
      FLeft(std::make_unique<TChartLeftWall>(AChart)),
      FRight(std::make_unique<TChartRightWall>(AChart)) {}

TChartWalls::~TChartWalls() = default;

void TChartWalls::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TChartWalls*>(Source);
    if (s == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Settings are copied into the existing walls, so pointers obtained from Back(), Left() and
    // the others stay valid.
    FBack->Assign(s->FBack.get());
    FBottom->Assign(s->FBottom.get());
    FLeft->Assign(s->FLeft.get());
    FRight->Assign(s->FRight.get());
}

bool TChartWalls::Visible() const { return FChart->View3DWalls(); }
// ShouldDraw reads the same chart setting, so this hides or shows the walls together without
// touching each one's own Visible.
void TChartWalls::SetVisible(bool Value) { FChart->SetView3DWalls(Value); }

// Each wall compares the size with its own, so only those that differ repaint.
void TChartWalls::SetSize(Integer Value) {
    FBack->SetSize(Value);
    FBottom->SetSize(Value);
    FLeft->SetSize(Value);
    FRight->SetSize(Value);
}
