// The four walls: their defaults, extent along their span and whether they are drawn.
#include "charts/ChartWalls.h"
#include "charts/Chart.h"
#include <cmath>

TCustomChartWall::TCustomChartWall(TCustomChart* AChart) : TDiaCustomShape(AChart), FChart(AChart) {
    InitColor(clWallNone);
}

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

void TCustomChartWall::CalcPositions(Integer& Top, Integer& Bottom) const {
    const TRect& r = FChart->ChartRect;
    Bottom = r.Bottom + FChart->CalcWallSize(FChart->BottomAxis());
    if (FEndPosition != 100) Bottom -= Integer(std::lround((100 - FEndPosition) * (Bottom - r.Top) * 0.01));
    Top = r.Top;
    if (FStartPosition != 0) Top += Integer(std::lround(FStartPosition * (r.Bottom - r.Top) * 0.01));
}

bool TCustomChartWall::ShouldDraw() const { return FChart->View3DWalls() && Visible() && !FAutoHide; }

TChartBackWall::TChartBackWall(TCustomChart* AChart) : TChartWall(AChart) {
    InitColor(clSilver);
    FDefaultTransparent = FTransparent = true;
    Shadow()->InitVisible(false);
    Shadow()->SetColor(clGray);
}

TChartLeftWall::TChartLeftWall(TCustomChart* AChart) : TChartWall(AChart) { InitColor(TColor(0x80FFFF)); }

TChartBottomWall::TChartBottomWall(TCustomChart* AChart) : TChartWall(AChart) { InitColor(clWhite); }

TChartRightWall::TChartRightWall(TCustomChart* AChart) : TChartWall(AChart) {
    InitColor(clSilver);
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
    FBack->Assign(s->FBack.get());
    FBottom->Assign(s->FBottom.get());
    FLeft->Assign(s->FLeft.get());
    FRight->Assign(s->FRight.get());
}

bool TChartWalls::Visible() const { return FChart->View3DWalls(); }
void TChartWalls::SetVisible(bool Value) { FChart->SetView3DWalls(Value); }

void TChartWalls::SetSize(Integer Value) {
    FBack->SetSize(Value);
    FBottom->SetSize(Value);
    FLeft->SetSize(Value);
    FRight->SetSize(Value);
}
