#pragma once
// The symbol drawn at each point of point-like series (squares, circles, triangles,
// crosses, stars, diamonds, dots, hexagons) in 2-D or 3-D, the callout that joins a mark
// box to its point, and the colour square inside a mark box.
#include <memory>

#include "charts/DiaEngine.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaShadow.h"
#include "charts/canvas/DiaShape.h"

enum TSeriesPointerStyle : int {
    psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot,
    psNothing, psLeftTriangle, psRightTriangle, psHexagon
};
enum TArrowHeadStyle : int { ahNone, ahLine, ahSolid };

class TSeriesPointer : public TDiaCustomShapeBrushPen {
public:
    // On the series' chart when a series is given.
    explicit TSeriesPointer(TSeriesHooks* ASeries);
    ~TSeriesPointer() override;

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // Sizes must be 1 or more.
    Integer HorizSize() const { return FHorizSize; }
    void SetHorizSize(Integer Value);
    Integer VertSize() const { return FVertSize; }
    void SetVertSize(Integer Value);
    void SetSize(Integer Value);
    Integer GetSize() const { return std::max(FHorizSize, FVertSize); }
    // Without a repaint, for series types setting themselves up.
    void ChangeHorizSize(Integer Value) { FHorizSize = Value; }
    void ChangeVertSize(Integer Value) { FVertSize = Value; }
    void ChangeStyle(TSeriesPointerStyle Value) { FStyle = Value; }
    void Change3D(bool Value) { FDraw3D = Value; }

    TSeriesPointerStyle Style() const { return FStyle; }
    void SetStyle(TSeriesPointerStyle Value) { Change(FStyle, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Change(FDark3D, Value); }
    bool Draw3D() const { return FDraw3D; }
    void SetDraw3D(bool Value) { Change(FDraw3D, Value); }
    bool InflateMargins() const { return FInflateMargins; }
    void SetInflateMargins(bool Value) { Change(FInflateMargins, Value); }
    TDiaTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TDiaTransparency Value) { Change(FTransparency, Value); }
    TDiaGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TDiaGradient* Value) { FGradient->Assign(Value); }
    TDiaShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    TColor GetColor() const { return Brush()->Color(); }
    void SetColor(TColor Value) { Brush()->SetColor(Value); }
    TSeriesHooks* Series() const { return FSeries; }

    // Widen the series' margins so that pointers at its edges show whole.
    void CalcHorizMargins(Integer& Left, Integer& Right) const;
    void CalcVerticalMargins(Integer& Top, Integer& Bottom) const;
    Integer GetStartZ() const { return FSeries != nullptr ? FSeries->StartZ() : 0; }
    Integer GetMiddleZ() const { return FSeries != nullptr ? FSeries->MiddleZ() : 0; }
    Integer GetEndZ() const { return FSeries != nullptr ? FSeries->EndZ() : 0; }

    // The chart's canvas takes the pointer's pen and brush for the pointer's colour.
    void Prepare();
    // Pen and brush of the pointer on Canvas; clDefault colours become Colour.
    void PrepareCanvas(TCanvas3D* Canvas, TColor Colour);
    void Draw(TPoint P) { Draw(P.X, P.Y); }
    void Draw(Integer X, Integer Y) { Draw(X, Y, GetColor(), FStyle); }
    void Draw(Integer X, Integer Y, TColor Colour, TSeriesPointerStyle AStyle);
    // The pointer centred at (X, Y), reaching HorizSize and VertSize pixels to each side.
    void DrawPointer(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer AHorizSize, Integer AVertSize,
                     TColor Colour, TSeriesPointerStyle AStyle);

protected:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    // The gradient keeps its own end colour instead of taking the point's.
    bool FKeepGradientColors = false;
    bool FDraw3D = true;
    bool FInflateMargins = true;
    TSeriesPointerStyle FStyle = psRectangle;

private:
    void DrawShape(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V, TColor Colour,
                   TSeriesPointerStyle AStyle);
    void DrawShadow(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V,
                    TSeriesPointerStyle AStyle);
    void DrawGradient(TCanvas3D* Canvas, bool Is3D, Integer X, Integer Y, Integer H, Integer V, TColor Colour,
                      TSeriesPointerStyle AStyle);

    TSeriesHooks* FSeries;
    bool FSizeEditable = true;
    bool FDark3D = true;
    std::unique_ptr<TDiaGradient> FGradient;
    Integer FHorizSize = 4;
    std::unique_ptr<TDiaShadow> FShadow;
    TDiaTransparency FTransparency = 0;
    Integer FVertSize = 4;
};

// A pointer with an arrow, joining a point to what it labels.
class TCallout : public TSeriesPointer {
public:
    explicit TCallout(TSeriesHooks* ASeries);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TChartPen* Arrow() const { return FArrow.get(); }
    void SetArrow(TChartPen* Value) { FArrow->Assign(Value); }
    TArrowHeadStyle ArrowHead() const { return FArrowHead; }
    void SetArrowHead(TArrowHeadStyle Value) { Change(FArrowHead, Value); }
    Integer ArrowHeadSize() const { return FArrowHeadSize; }
    void SetArrowHeadSize(Integer Value) { Change(FArrowHeadSize, Value); }
    Integer Distance() const { return FDistance; }
    void SetDistance(Integer Value) { Change(FDistance, Value); }

    // The arrow From..To (through Bend when UseBend) at depth Z in the point's colour,
    // and without a head the pointer at From.
    void Draw(TColor Colour, TPoint From, bool UseBend, Integer Z, TPoint To, TPoint Bend);

private:
    std::unique_ptr<TWhitePen> FArrow;
    TArrowHeadStyle FArrowHead = ahNone;
    Integer FArrowHeadSize = 8;
    Integer FDistance = 0;
};

struct TSeriesMarkPosition;

// The callout of a series' marks: hidden, white arrow, the box Length pixels above.
class TMarksCallout : public TCallout {
public:
    explicit TMarksCallout(TSeriesHooks* ASeries);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    Integer Length() const { return FLength; }
    void SetLength(Integer Value);
    // Lifts the box and the arrow's end by Length + Distance, the arrow's start by Distance.
    void ApplyArrowLength(TSeriesMarkPosition* Position);

private:
    bool LengthStored() const { return FLength != FDefaultLength; }
    Integer FLength = 8;
    Integer FDefaultLength = 8;
};

// The colour square drawn inside a mark box.
class TSeriesMarksSymbol : public TDiaCustomShape {
public:
    explicit TSeriesMarksSymbol(TCustomDiaPanel* AOwner);
    const TPropList& PublishedProperties() const override;
    bool ShouldDraw() const { return Visible() && !Transparent(); }

protected:
    void InitShadow(TDiaShadow* AShadow) override { AShadow->InitValues(clBlack, 1); }
};
