#pragma once
// How an area is filled: a gradient of colour steps (TZEVGradient), a fill by brush,
// brush bitmap, placed bitmap or gradient (TZEVShapeFill and the fill object that
// paints it), and a drop shadow's settings (TZEVShadow). Owned by controls, which repaint
// on the change every setter signals.
#include <memory>

#include "controls/base/Zevbase.h"
#include "controls/base/Zevutils.h"

class TBitmap;
class TBrush;
class TCanvas;

using TZEVColorCount = Byte;   // 2..236
using TZEVShadowDepth = Byte;  // 0..40

class TZEVGradient : public TZEVObject {
public:
    TZEVGradient();
    ~TZEVGradient() override;
    // Color, EndColor, ColorCount, Style, PaletteRealize, TwoColors (the colour list is
    // the defined property below).
    const TPropList& PublishedProperties() const override;

    // Copies the settings and the colour list, with one change.
    void Assign(TPersistent* Source) override;
    // The steps are rebuilt before the owner hears of the change.
    void Change() override;
    String GetSetStr() override;
    // "ColorList": the multi-colour entries, written only when there are any.
    void DefineProperties(TFiler* Filer) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Store(FColor, Value); }
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value) { Store(FEndColor, Value); }
    // A count outside 2..236 is ignored.
    TZEVColorCount ColorCount() const { return FColorCount; }
    void SetColorCount(TZEVColorCount Value);
    TZEVGradientStyle Style() const { return FStyle; }
    void SetStyle(TZEVGradientStyle Value) { Store(FStyle, Value); }
    bool PaletteRealize() const { return FPaletteRealize; }
    void SetPaletteRealize(bool Value) { Store(FPaletteRealize, Value); }
    // False: the colours of Colors() are painted one after the other.
    bool TwoColors() const { return FTwoColors; }
    void SetTwoColors(bool Value) { Store(FTwoColors, Value); }
    const TZEVColorList& Colors() const { return FColors; }
    void SetColors(const TZEVColorList& Value);

    // The colours actually painted.
    const TZEVColorList& Steps() const { return FSteps; }
    void PaintGradient(TCanvas* Canvas, const TRect& R);
    // Selects and realises the palette on the canvas when PaletteRealize is set.
    void SetRealPalette(TCanvas* Canvas);
    HPALETTE GetPalette() const { return FPalette; }
    void InitPalette();
    void DestroyPalette();

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    TColor FColor = static_cast<TColor>(0xFF0000);
    TColor FEndColor = clBlack;
    TZEVColorCount FColorCount = 16;
    TZEVGradientStyle FStyle = gstVertical;
    bool FPaletteRealize = false;
    bool FTwoColors = true;
    TZEVColorList FColors;
    TZEVColorList FSteps;
    HPALETTE FPalette = nullptr;
};

class TZEVShapeFill : public TZEVObject {
public:
    TZEVShapeFill();
    ~TZEVShapeFill() override;
    // Style, Bitmap, Gradient, TileMode.
    const TPropList& PublishedProperties() const override;

    void Assign(TPersistent* Source) override;
    String GetSetStr() override;

    TZEVFillStyle Style() const { return FStyle; }
    void SetStyle(TZEVFillStyle Value) { Store(FStyle, Value); }
    TBitmap* Bitmap() const { return FBitmap.get(); }
    // Copied into the owned bitmap (and gradient, and list bitmap).
    void SetBitmap(TBitmap* Value);
    TZEVGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TZEVGradient* Value);
    TZEVTileMode TileMode() const { return FTileMode; }
    void SetTileMode(TZEVTileMode Value) { Store(FTileMode, Value); }
    // The picture sfBitmapList paints, filled from an image list by the owner.
    TBitmap* ListBitmap() const { return FListBitmap.get(); }
    void SetListBitmap(TBitmap* Value);

    // The bitmap sfBitmap or sfBitmapList paints; null for the other styles.
    TBitmap* GetBitmap() const;
    bool GetEmpty() const;
    // Whether the fill depends on the area's size, so that a resize must repaint it all.
    bool GetMustRedraw() const;
    HPALETTE GetPalette() const;

protected:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }
    // Sets the style without a change notice (the fill object starts empty).
    void InitStyle(TZEVFillStyle Value) { FStyle = Value; }

private:
    TZEVFillStyle FStyle = sfBrush;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TZEVGradient> FGradient;
    TZEVTileMode FTileMode = tmTile;
    std::unique_ptr<TBitmap> FListBitmap;
};

enum TZEVFillOption : Byte { foFillInner, foQuickDraw, foGrUseBitmap };
using TZEVFillOptions = TSet<TZEVFillOption>;

class TZEVFillObject : public TZEVShapeFill {
public:
    TZEVFillObject();
    ~TZEVFillObject() override;
    // The shape fill's (Style starting at sfNone), Brush, Alignment, OffsetX, OffsetY, Options.
    const TPropList& PublishedProperties() const override;

    void Assign(TPersistent* Source) override;

    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value);
    // The placement of the bitmap under tmNone; only there does a change signal.
    TZEVAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TZEVAlignment Value) { StorePlacement(FAlignment, Value); }
    Integer OffsetX() const { return FOffsetX; }
    void SetOffsetX(Integer Value) { StorePlacement(FOffsetX, Value); }
    Integer OffsetY() const { return FOffsetY; }
    void SetOffsetY(Integer Value) { StorePlacement(FOffsetY, Value); }
    TZEVFillOptions Options() const { return FOptions; }
    void SetOptions(TZEVFillOptions Value) { Store(FOptions, Value); }

    // Paints R by the style, BackColor behind what a bitmap leaves; false when nothing
    // was painted.
    bool FillCanvas(TCanvas* Canvas, const TRect& R, TColor BackColor);
    // FillCanvas kept inside R (moved by ClipOffset: its low 16 bits to the right, its
    // high 16 bits down).
    bool ClipFill(TCanvas* Canvas, const TRect& R, Integer ClipOffset, TColor BackColor);
    // Whether the fill leaves parts of the area unpainted.
    bool GetTransparent() const;

private:
    template <class T>
    void StorePlacement(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        if ((Style() == sfBitmap || Style() == sfBitmapList) && TileMode() == tmNone) Change();
    }
    bool FillWithBitmap(TCanvas* Canvas, const TRect& R, TColor BackColor);

    std::unique_ptr<TBrush> FBrush;
    TZEVAlignment FAlignment = agTopLeft;
    Integer FOffsetX = 0;
    Integer FOffsetY = 0;
    TZEVFillOptions FOptions{foFillInner, foGrUseBitmap};
};

class TZEVShadow : public TZEVObject {
public:
    TZEVShadow() = default;

    void Assign(TPersistent* Source) override;
    String GetSetStr() override;
    const TPropList& PublishedProperties() const override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Store(FColor, Value); }
    // A depth above 40 is ignored.
    TZEVShadowDepth Depth() const { return FDepth; }
    void SetDepth(TZEVShadowDepth Value);
    TZEVShadowStyle Style() const { return FStyle; }
    void SetStyle(TZEVShadowStyle Value) { Store(FStyle, Value); }

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    TColor FColor = clBtnShadow;
    TZEVShadowDepth FDepth = 6;
    TZEVShadowStyle FStyle = hssSolid;
};
