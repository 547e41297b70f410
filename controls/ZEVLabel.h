#pragma once
// The library's labels, windowless controls that draw one caption.
//   TZEVBaseLabel          alignment, auto size, multi-line, an accelerator that focuses
//                          a control, font smoothing and a caption that blinks on a timer;
//   TZEVCustomLabel        a bevel, a caption with effects and rotation, the gap of a
//                          status bar it stands in (TZEVLabel publishes it);
//   TZEVCustomSimpleLabel  a 3-D caption and a link that opens an address, a mail
//                          address or a program through the shell and shows itself
//                          visited (TZEVSimpleLabel publishes it);
//   TZEVBoundLabel         a simple label that belongs to another control, which keeps
//                          it placed beside itself.
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGraph.h"

class TZEVTimer;
class TReader;
struct TTypeInfo;

enum TZEVLabelOption : Byte { loPathEllipsis, loEndEllipsis, loEditControl };
using TZEVLabelOptions = TSet<TZEVLabelOption>;
const TTypeInfo* ZEVLabelOptionTypeInfo();
enum TZEVJumpModes : Byte { jmInternet, jmApplication, jmNone, jmCustom };
// Where a control's bound label sits beside it.
enum TLabelPosition : int { lpAbove, lpBelow, lpLeft, lpRight };

class TZEVBaseLabel : public TZEVBaseGraphicControl {
public:
    explicit TZEVBaseLabel(TComponent* AOwner);
    ~TZEVBaseLabel() override;

    // Index 0 AutoSize, 1 MultiLine, 2 ShowAccelChar, 3 Twinkle.
    bool GetBool(int Index) const;
    void SetBool(int Index, bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override { SetBool(0, Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { SetBool(1, Value); }
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value) { SetBool(2, Value); }
    bool Twinkle() const { return FTwinkle; }
    void SetTwinkle(bool Value) { SetBool(3, Value); }
    // Index 0 TwinkleVisible, 1 TwinkleInVisible (ms), taken at the next phase change.
    Integer GetInteger(int Index) const;
    void SetInteger(int Index, Integer Value);
    Integer TwinkleVisible() const { return FTwinkleVisible; }
    void SetTwinkleVisible(Integer Value) { SetInteger(0, Value); }
    Integer TwinkleInVisible() const { return FTwinkleInVisible; }
    void SetTwinkleInVisible(Integer Value) { SetInteger(1, Value); }
    // clNone: the caption is hidden in the invisible phase; else drawn in this colour.
    TColor TwinkleColor() const { return FTwinkleColor; }
    void SetTwinkleColor(TColor Value) { FTwinkleColor = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
    // True in the visible phase (always while not twinkling).
    bool TwinkleShown() const { return FTwinkleShown; }

    TZEVAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TZEVAlignment Value);
    TZEVLabelOptions Options() const { return FOptions; }
    void SetOptions(TZEVLabelOptions Value);
    bool FontSmoothing() const { return FFontSmoothing; }
    void SetAntialised(bool Value);
    void SetFontSmoothing(bool Value) { SetAntialised(Value); }
    TWinControl* GetControl() const { return FFocusControl; }
    void SetControl(TWinControl* Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value) { SetControl(Value); }

    // The font's quality follows FontSmoothing; true when the font had to change.
    bool CheckAntiAliasedState();
    static bool SystemFontSmoothingState();
    void SetErrorMessage(const String& Text, Integer Code);
    String GetLastErrorMessage() { return Caption(); }

    void GetChange(TObject* Sender) override;
    bool GetEmpty() override;

protected:
    virtual String GetLabelText() { return Caption(); }
    virtual void FontChange(TObject* Sender);
    virtual void CorrectBounds() {}
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    // The DT_ flags of the alignment, word break, tabs, options and accelerator.
    unsigned TextFlags(unsigned Flags) const;
    // The option and reading-order flags the caption is measured with.
    unsigned OptionFlags() const;
    // Whether to draw the caption now, and in which colour (clNone: the font's).
    bool TwinkleDraws(TColor& Colour) const;

private:
    void TwinkleTimer(TObject* Sender);
    void FreeTwinkleTimer();

    bool FShowAccelChar = true;
    bool FTwinkle = false;
    bool FMultiLine = false;
    TZEVAlignment FAlignment = agTopLeft;
    TZEVLabelOptions FOptions;
    TZEVTimer* FTwinkleTimer = nullptr;
    Integer FTwinkleVisible = 700;
    Integer FTwinkleInVisible = 700;
    TColor FTwinkleColor = clNone;
    bool FFontSmoothing = false;
    bool FUseGlobalTimer = false;
    TWinControl* FFocusControl = nullptr;
    bool FAutoSize = true;
    bool FTwinkleShown = true;
};

class TZEVCustomLabel : public TZEVBaseLabel {
public:
    explicit TZEVCustomLabel(TComponent* AOwner);
    ~TZEVCustomLabel() override;

    TZEVBevel* Bevel() const { return FBevel.get(); }
    void SetBevel(TZEVBevel* Value) { FBevel->Assign(Value); }
    TZEVFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFx(TZEVFxCaption* Value) { FFontFX->Assign(Value); }
    Integer GetBevelExtend() const { return FBevel->Extent(); }

    void GetChange(TObject* Sender) override;
    bool GetEmpty() override;

protected:
    void FontChange(TObject* Sender) override;
    void CorrectBounds() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    std::unique_ptr<TZEVBevel> FBevel;
    std::unique_ptr<TZEVFxCaption> FFontFX;
    bool FPainting = false;
};

class TZEVLabel : public TZEVCustomLabel {
public:
    explicit TZEVLabel(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
};

class TZEVCustomSimpleLabel : public TZEVBaseLabel {
public:
    explicit TZEVCustomSimpleLabel(TComponent* AOwner);
    ~TZEVCustomSimpleLabel() override;

    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    const String& Jump() const { return FJump; }
    void SetJump(const String& Value) { FJump = Value; }
    // Index 0 ActiveColor, 1 InActiveColor.
    void SetColor(int Index, TColor Value);
    using TControl::SetColor;
    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor Value) { SetColor(0, Value); }
    TColor InActiveColor() const { return FInActiveColor; }
    void SetInActiveColor(TColor Value) { SetColor(1, Value); }
    bool JumpUnderline() const { return FJumpUnderline; }
    void SetJumpUnderLine(bool Value);
    TZEVJumpModes JumpMode() const { return FJumpMode; }
    void SetJumpMode(TZEVJumpModes Value);
    // Clicks since the last reset; the reset shows the link unvisited again.
    Integer GetCounter() const { return FCounter; }
    void ResetCounter();
    // A click from code: counted and shown visited as a press of the mouse is.
    void Execute();
    bool IsLegacyJump() const { return FLegacyJump; }

    void Click() override;

protected:
    bool IsLinkMode() const { return FJumpMode != jmNone; }
    void CorrectBounds() override;
    void Paint() override;
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    void SetUnderline(bool On);

    std::unique_ptr<TZEV3DCaption> FFont3D;
    String FJump;
    TColor FActiveColor = static_cast<TColor>(0x800080);
    TColor FInActiveColor = static_cast<TColor>(0xFF0000);
    bool FLegacyJump = false;
    bool FJumpUnderline = true;
    TZEVJumpModes FJumpMode = jmNone;
    Integer FCounter = 0;
};

class TZEVSimpleLabel : public TZEVCustomSimpleLabel {
public:
    explicit TZEVSimpleLabel(TComponent* AOwner) : TZEVCustomSimpleLabel(AOwner) {}
    const TPropList& PublishedProperties() const override;
};

class TZEVBoundLabel : public TZEVCustomSimpleLabel {
public:
    explicit TZEVBoundLabel(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;

    void SetWidth(int Value);
    void SetHeight(int Value);
    // The focus control is stored only when it is not the owner.
    bool IsNotParent() const { return FocusControl() != static_cast<TComponent*>(Owner()); }

protected:
    void CorrectBounds() override;

private:
    void TellOwner();
};
