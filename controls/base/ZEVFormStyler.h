#pragma once
// A component that paints its owner form's title bar itself: a colour gradient in the
// caption colours, its own caption font with a 3-D effect, or an owner-drawn bar. Where
// the system draws gradient captions itself, or the window manager owns the title bar,
// it paints nothing; without fsUseFormCaption it keeps the caption text to itself and
// the form reports a single blank as its text.
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVFormFill.h"
#include "platform/ui/ControlTypes.h"

class TBitmap;
class TCanvas;
class TFont;

enum TZEVFormStyleOption : Byte {
    fsAdjustRect, fsUseDefaultFont, fsUseFontColor, fsInactiveGradient, fsDrawCaptionEvent, fsUseFormCaption,
    fsCheckSystemGradient
};
using TZEVFormStyleOptions = TSet<TZEVFormStyleOption>;

class TZEVFormStyler : public TZEVWndProcComponent {
public:
    explicit TZEVFormStyler(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    ~TZEVFormStyler() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The caption text the styler draws (the form's own text with fsUseFormCaption).
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    // Gradient steps, 2..236; others are ignored.
    TZEVColorCount Colors() const { return FColors; }
    void SetColors(TZEVColorCount Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    TZEVPaintMode PaintMode() const { return FPaintMode; }
    void SetPaintMode(TZEVPaintMode Value);
    TZEVFormStyleOptions Options() const { return FOptions; }
    void SetOptions(TZEVFormStyleOptions Value);
    // Whether the system draws gradient captions itself.
    bool SystemGradient() const { return FSystemGradient; }

    void Init() override;
    void RestoreState() override;
    void WndProc(TMessage& Message) override;
    void EnabledChanged() override;
    void GetChange(TObject* Sender) override;
    // Makes the form repaint its title bar (through WM_NCACTIVATE).
    void NCPaint();
    // Paints the title bar now, the icon area kept as it is.
    void ForceNCPaint();

    TZEVPaintEvent OnPaint;
    TZEVPaintEvent OnCaptionPaint;

protected:
    void PaintTitleBar(bool SaveIcon);

private:
    void PaintCaptionText(const TRect& Text);

    TAlignment FAlignment = taLeftJustify;
    TZEVColorCount FColors = 32;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    TZEVPaintMode FPaintMode = pcControl;
    TZEVFormStyleOptions FOptions{fsAdjustRect, fsUseDefaultFont, fsUseFormCaption, fsCheckSystemGradient};
    String FCaption;
    bool FActive = false;
    bool FSmallCaption = false;
    bool FBusy = false;
    std::unique_ptr<TBitmap> FIconBitmap;
    std::unique_ptr<TCanvas> FCanvas;
    bool FSystemGradient = false;
};
