#pragma once
// The walls that frame the plotting area (back, left, bottom, right) and the titles
// above and below it.
#include <memory>

#include "charts/ChartLegend.h"

class TCustomChart;

// No colour: a wall takes its own default.
constexpr TColor clWallNone = TColor(0x20000000);

class TCustomChartWall : public TDiaCustomShape {
public:
    explicit TCustomChartWall(TCustomChart* AChart);
    void Assign(TPersistent* Source) override;

    // Side faces of a thick wall are darkened unless the brush is clear or a bitmap.
    bool ApplyDark3D() const;
    // The vertical extent of the wall from StartPosition and EndPosition.
    void CalcPositions(Integer& Top, Integer& Bottom) const;
    // The chart's walls are shown, this one is visible and not left out.
    bool ShouldDraw() const;
    void InitColor(TColor Value) {
        SetColor(Value);
        FDefaultColor = Value;
    }
    bool IsColorStored() const { return Color() != FDefaultColor; }
    bool IsTransparentStored() const { return FTransparent != FDefaultTransparent; }
    bool IsVisibleStored() const { return Visible() != FDefaultVisible; }
    const TPropList& PublishedProperties() const override;

    // The wall has a gradient and shows it.
    bool HasGradient() const;
    // The picture's graphic with its filters applied; null when it has none.
    TGraphic* PictureGraphic();
    // Begins a side wall on the plane at X down to Y2: blending when the wall is
    // translucent (the blend to end, else null) and the gradient fill, after which the
    // wall's own drawing only outlines it. Nothing for a see-through wall.
    TDiaBlend* TryDrawWall(Integer X, Integer Y2);
    // Filters of a picture without a graphic act on what lay behind; then the blend ends.
    void DoEndBlending(TDiaBlend* Blend);

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value) { Change(FAutoHide, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Change(FDark3D, Value); }
    Integer EndPosition() const { return FEndPosition; }
    void SetEndPosition(Integer Value) { Change(FEndPosition, Value); }
    Integer StartPosition() const { return FStartPosition; }
    void SetStartPosition(Integer Value) { Change(FStartPosition, Value); }
    Integer Size() const { return FSize; }
    void SetSize(Integer Value) { Change(FSize, Value); }

protected:
    TCustomChart* FChart;
    bool FDefaultVisible = true;

private:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    TColor FDefaultColor = clWallNone;
    bool FAutoHide = false;
    bool FDark3D = true;
    Integer FEndPosition = 100;
    Integer FStartPosition = 0;
    Integer FSize = 0;
};

class TChartWall : public TCustomChartWall {
public:
    using TCustomChartWall::TCustomChartWall;
};

class TChartBackWall : public TChartWall {
public:
    explicit TChartBackWall(TCustomChart* AChart);
    const TPropList& PublishedProperties() const override;
};

class TChartLeftWall : public TChartWall {
public:
    explicit TChartLeftWall(TCustomChart* AChart);
    const TPropList& PublishedProperties() const override;
};

class TChartBottomWall : public TChartWall {
public:
    explicit TChartBottomWall(TCustomChart* AChart);
    const TPropList& PublishedProperties() const override;
};

class TChartRightWall : public TChartWall {
public:
    explicit TChartRightWall(TCustomChart* AChart);
    const TPropList& PublishedProperties() const override;
};

// The chart's four walls.
class TChartWalls : public TPersistent {
public:
    explicit TChartWalls(TCustomChart* AChart);
    ~TChartWalls() override;
    void Assign(TPersistent* Source) override;

    TChartBackWall* Back() const { return FBack.get(); }
    TChartBottomWall* Bottom() const { return FBottom.get(); }
    TChartLeftWall* Left() const { return FLeft.get(); }
    TChartRightWall* Right() const { return FRight.get(); }
    void SetBack(TChartBackWall* Value) { FBack->Assign(Value); }
    void SetBottom(TChartBottomWall* Value) { FBottom->Assign(Value); }
    void SetLeft(TChartLeftWall* Value) { FLeft->Assign(Value); }
    void SetRight(TChartRightWall* Value) { FRight->Assign(Value); }
    // The chart's View3DWalls.
    bool Visible() const;
    void SetVisible(bool Value);
    // The thickness of all four walls.
    void SetSize(Integer Value);

private:
    TCustomChart* FChart;
    std::unique_ptr<TChartBackWall> FBack;
    std::unique_ptr<TChartBottomWall> FBottom;
    std::unique_ptr<TChartLeftWall> FLeft;
    std::unique_ptr<TChartRightWall> FRight;
};

// A title above the plotting area; its lines take their room from the chart.
class TChartTitle : public TDiaCustomShapePosition {
public:
    explicit TChartTitle(TCustomChart* AChart);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // Draws the lines and moves the plotting area's edge past them.
    void DrawTitle();
    bool Clicked(Integer X, Integer Y) const;

    bool AdjustFrame() const { return FAdjustFrame; }
    void SetAdjustFrame(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStringList* Text() const { return FText.get(); }
    void SetText(TStrings* Lines);
    Integer VertMargin() const { return FVertMargin; }
    void SetVertMargin(Integer Value);
    // The first line, or "".
    String Caption() const;
    // The lines become Value alone (none for "").
    void SetCaption(const String& Value);
    void Clear() { SetCaption(""); }
    bool OnTop() const { return FOnTop; }

protected:
    TCustomChart* FChart;
    bool FOnTop = true;

private:
    bool FAdjustFrame = true;
    TAlignment FAlignment = taCenter;
    std::unique_ptr<TStringList> FText;
    Integer FVertMargin = 5;
};

// A title below the plotting area: red italic by default.
class TChartFootTitle : public TChartTitle {
public:
    explicit TChartFootTitle(TCustomChart* AChart);
};
