#pragma once
// The font chart elements publish: the platform font with a shadow, an outline pen, a
// gradient or a picture inside the glyphs, and extra space between characters. The
// canvas draws text with them once the font is applied (TDiaCanvas::AssignFont).
#include <memory>

#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaPicture.h"
#include "charts/canvas/DiaShadow.h"

class TDiaFont : public TFont {
public:
    // Black, in the default chart font; ChangeEvent is the owner's change notification.
    explicit TDiaFont(TNotifyEvent ChangeEvent = nullptr);
    ~TDiaFont() override;

    // From another chart font its shadow, outline, gradient, picture and spacing come
    // over (one the source lacks goes), then the platform font's values.
    void Assign(TPersistent* Source) override;

    // The extras are made on first access; the Has... tests look without making one.
    TDiaFontGradient* Gradient();
    void SetGradient(TDiaFontGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    TChartHiddenPen* OutLine();
    void SetOutLine(TChartHiddenPen* Value);
    bool HasOutLine() const { return FOutLine != nullptr; }
    TDiaPicture* Picture();
    void SetPicture(TDiaPicture* Value);
    bool HasPicture() const { return FPicture != nullptr; }
    TDiaShadow* Shadow();
    void SetShadow(TDiaShadow* Value);
    bool HasShadow() const { return FShadow != nullptr; }
    // Pixels between characters.
    Integer InterCharSize() const { return FInterCharSize; }
    void SetInterCharSize(Integer Value);

    // The canvas the font was last applied to; not owned.
    TDiaCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TDiaCanvas* Value) { FCanvas = Value; }

    const TPropList& PublishedProperties() const override;

private:
    void NotifyOwner();

    std::unique_ptr<TDiaFontGradient> FGradient;
    Integer FInterCharSize = 0;
    std::unique_ptr<TChartHiddenPen> FOutLine;
    std::unique_ptr<TDiaPicture> FPicture;
    std::unique_ptr<TDiaShadow> FShadow;
    TDiaCanvas* FCanvas = nullptr;
    TColor FDefaultColor = clBlack;
    TFontStyles FDefaultStyle;
};
