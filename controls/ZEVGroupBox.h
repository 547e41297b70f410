#pragma once
// A container with a frame and a caption set into the frame on any side, in twelve
// positions; the caption is turned on the left and right sides. The button groups build
// on it and use its caption band.
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVCustomPanel.h"
#include "platform/gfx/Font.h"

enum TZEVGroupCaptionAlign : Byte {
    gcaTopLeft, gcaTopCenter, gcaTopRight, gcaLeftBottom, gcaLeftCenter, gcaLeftTop,
    gcaBottomLeft, gcaBottomCenter, gcaBottomRight, gcaRightTop, gcaRightCenter, gcaRightBottom
};

class TZEVCustomGroupBox : public TZEVCustomParentPanel {
public:
    explicit TZEVCustomGroupBox(TComponent* AOwner);
    ~TZEVCustomGroupBox() override;

    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TZEVGroupCaptionAlign Alignment() const { return FAlignment; }
    void SetAlignment(TZEVGroupCaptionAlign Value);
    // How far the caption band stands from the corner it is anchored at.
    Integer CaptionOffset() const { return FCaptionOffset; }
    void SetCaptionOffset(Integer Value);
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* Value) { FCaptionFont->Assign(Value); }
    // The caption font follows the control's Font.
    bool CaptionParentFont() const { return FCaptionParentFont; }
    void SetCaptionParentFont(bool Value);
    TZEV3DCaption* CaptionFont3D() const { return FCaptionFont3D.get(); }
    void SetCaptionFont3D(TZEV3DCaption* Value) { FCaptionFont3D->Assign(Value); }
    // With visual styles the caption takes the theme's text colour.
    bool CtlXPCaptionColor() const { return FCtlXPCaptionColor; }
    void SetCtlXPCaptionColor(bool Value);
    // The height of the caption band (one line of the caption font).
    Integer GetCaptionHeight() const { return FCaptionHeight; }
    // The caption band and the frame rectangle for the current caption.
    void CaptionGeometry(TRect& Band, TRect& Frame);

    bool ControlSupportsXP() override { return true; }
    WideString GetXPMainThemeClass() override { return u"Button"; }
    void GetChange(TObject* Sender) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    bool TopSide() const { return FAlignment <= gcaTopRight; }
    bool LeftSide() const { return FAlignment >= gcaLeftBottom && FAlignment <= gcaLeftTop; }
    bool BottomSide() const { return FAlignment >= gcaBottomLeft && FAlignment <= gcaBottomRight; }
    void SetCaptionHeight();
    void PaintFrame(const TRect& Frame);

    bool FShowAccelChar = true;
    TZEVGroupCaptionAlign FAlignment = gcaTopLeft;
    Integer FCaptionOffset = 8;
    std::unique_ptr<TFont> FCaptionFont;
    bool FCaptionParentFont = true;
    std::unique_ptr<TZEV3DCaption> FCaptionFont3D;
    bool FCtlXPCaptionColor = true;
    Integer FCaptionHeight = 0;
    std::unique_ptr<TZEVFxCaption> FDrawCaption;
};

class TZEVGroupBox : public TZEVCustomGroupBox {
public:
    explicit TZEVGroupBox(TComponent* AOwner) : TZEVCustomGroupBox(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
