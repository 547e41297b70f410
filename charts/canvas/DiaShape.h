#pragma once
// The framed boxes of a chart (legend, titles, walls, marks, pointers): a fill brush, a
// frame pen and a visibility switch that repaint the panel they belong to, and the box
// itself with colour, font, bevel, outline style, shadow, gradient or picture fill and
// see-through, drawn upright or turned, at a depth. Also the base of the data exporters.
#include <functional>
#include <memory>

#include "charts/canvas/DiaFont.h"
#include "charts/canvas/DiaProcs.h"

enum TChartObjectShapeStyle : int { fosRectangle, fosRoundRectangle, fosEllipse };
enum TTextFormat : int { ttfNormal, ttfHtml };

class TDiaCustomShapeBrushPen : public TPersistent {
public:
    // Makes the element's brush, with the change notification to pass on.
    using TBrushMaker = std::function<TChartBrush*(TNotifyEvent ChangeEvent)>;

    // The parent may be null; MakeBrush null gives a plain chart brush.
    explicit TDiaCustomShapeBrushPen(TCustomDiaPanel* AParent = nullptr, const TBrushMaker& MakeBrush = nullptr);
    ~TDiaCustomShapeBrushPen() override;

    // From another element its brush, pen and visibility, without a repaint.
    void Assign(TPersistent* Source) override;
    virtual void SetParent(TCustomDiaPanel* Value) { FParent = Value; }
    TCustomDiaPanel* ParentChart() const { return FParent; }

    TChartBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TChartBrush* Value) { FBrush->Assign(Value); }
    TChartPen* Pen() const { return FPen.get(); }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    bool Visible() const { return FVisible; }
    // With a parent, repaints it only when the value changes.
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // Invalidates the parent, if any.
    void Repaint();
    void CanvasChanged(TObject* Sender);

protected:
    TNotifyEvent ChangeCallback() { return [this](TObject* Sender) { CanvasChanged(Sender); }; }

    TCustomDiaPanel* FParent = nullptr;
    bool FVisible = true;

private:
    std::unique_ptr<TChartBrush> FBrush;
    std::unique_ptr<TChartPen> FPen;
};

class TDiaCustomShape : public TDiaCustomShapeBrushPen {
public:
    explicit TDiaCustomShape(TCustomDiaPanel* AOwner, const TBrushMaker& MakeBrush = nullptr);
    ~TDiaCustomShape() override;

    // From another shape its look (colour, bevel, font, fills, outline, shadow, text
    // format, see-through), then brush, pen and visibility.
    void Assign(TPersistent* Source) override;

    // The box in ShapeBounds, upright and at depth 0.
    void Draw();
    void DrawRectRotated(const TRect& Rect, Integer Angle = 0, Integer Z = 0);
    // The box in Rect on Panel's canvas, turned by Angle degrees, at depth Z; nothing
    // when Transparent.
    void DrawRectRotated(TCustomDiaPanel* Panel, const TRect& Rect, Integer Angle, Integer Z);

    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut Value) { Change(FBevel, Value); }
    Integer BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer Value) { Change(FBevelWidth, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TDiaFont* Font() const { return FFont.get(); }
    void SetFont(TDiaFont* Value) { FFont->Assign(Value); }
    TChartPen* Frame() const { return Pen(); }
    void SetFrame(TChartPen* Value) { SetPen(Value); }
    // Made on first access.
    TDiaGradient* Gradient();
    void SetGradient(TDiaGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    // Made on first access.
    TBackImage* Picture();
    void SetPicture(TBackImage* Value);
    bool HasPicture() const { return FPicture != nullptr; }
    Integer RoundSize() const { return FRoundSize; }
    void SetRoundSize(Integer Value) { Change(FRoundSize, Value); }
    TDiaShadow* Shadow() const { return FShadow.get(); }
    // Null hides the shadow for good (it is freed); else the shadow copies Value.
    void SetShadow(TDiaShadow* Value);
    TColor ShadowColor() const { return FShadow ? FShadow->Color() : clBlack; }
    void SetShadowColor(TColor Value);
    Integer ShadowSize() const { return FShadow ? FShadow->Size() : 0; }
    void SetShadowSize(Integer Value);
    TChartObjectShapeStyle ShapeStyle() const { return FShapeStyle; }
    void SetShapeStyle(TChartObjectShapeStyle Value) { Change(FShapeStyle, Value); }
    TTextFormat TextFormat() const { return FTextFormat; }
    void SetTextFormat(TTextFormat Value) { Change(FTextFormat, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TDiaTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TDiaTransparency Value) { Change(FTransparency, Value); }

    // The box; width and height count both edges.
    TRect ShapeBounds;
    Integer GetWidth() const { return ShapeBounds.Right - ShapeBounds.Left + 1; }
    Integer GetHeight() const { return ShapeBounds.Bottom - ShapeBounds.Top + 1; }
    void SetWidth(Integer Value) { ShapeBounds.Right = ShapeBounds.Left + Value - 1; }
    void SetHeight(Integer Value) { ShapeBounds.Bottom = ShapeBounds.Top + Value - 1; }

protected:
    void DefineProperties(TFiler* Filer) override;
    // The gradient made on first access.
    virtual TDiaGradient* CreateGradient(TNotifyEvent ChangeEvent);
    // The shadow's defaults: black, 3 pixels. A subclass with other defaults calls its
    // own in its constructor.
    virtual void InitShadow(TDiaShadow* AShadow);

    // What Transparent is unless set; it is streamed only when it differs.
    bool FDefaultTransparent = false;
    bool FTransparent = false;

private:
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    // The outline of step "frame" in Rect, turned by Angle through Points.
    void DrawOutline(TCanvas3D* Canvas, const TRect& Rect, Integer Angle, const TFourPoints& Points, Integer Z);

    TBevelCut FBevel = TBevelCut::bvNone;  // qualified: the control library has a bvNone too
    Integer FBevelWidth = 2;
    TColor FColor = clWhite;
    std::unique_ptr<TDiaFont> FFont;
    std::unique_ptr<TDiaGradient> FGradient;
    std::unique_ptr<TBackImage> FPicture;
    Integer FRoundSize = 16;
    std::unique_ptr<TDiaShadow> FShadow;
    TChartObjectShapeStyle FShapeStyle = fosRectangle;
    TTextFormat FTextFormat = ttfNormal;
    TDiaTransparency FTransparency = 0;
};

// Publishes every property of a chart shape.
class TDiaShape : public TDiaCustomShape {
public:
    using TDiaCustomShape::TDiaCustomShape;
    const TPropList& PublishedProperties() const override;

private:
    bool TransparentStored() const { return FTransparent != FDefaultTransparent; }
};

// The four corners of R (left-top, right-top, right-bottom, left-bottom) turned by Angle
// degrees about its centre.
TFourPoints RectToFourPoints(const TRect& R, double Angle);

// The base of the data exporters: their text to the clipboard, a stream or a file.
class TDiaExportData : public TPersistent {
public:
    virtual String AsString() { return ""; }
    virtual void CopyToClipboard();
    // The text's bytes, without terminator or length.
    virtual void SaveToStream(TStream* AStream);
    // Creates (or replaces) the file; the platform's file errors pass on.
    virtual void SaveToFile(const String& FileName);
};
