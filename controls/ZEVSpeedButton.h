#pragma once
// The library's windowless buttons. TZEVBaseGraphicButton is their engine: a state
// machine over the button states driven by the mouse, the accelerator key, a drop-down
// menu, grouping of latching buttons and two timers (the hover watchdog and the click
// repetition), with a glyph and caption laid out by the glyph object.
// TZEVCustomSpeedButton adds the fourteen face styles, the visual style's faces, a split
// drop-down part and the standard glyph kinds; TZEVSpeedButton publishes it.
#include <array>
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGlyph.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "platform/gfx/Themes.h"

class TPopupMenu;
class TZEVTimer;

class TZEVBaseGraphicButton : public TZEVBaseControl {
public:
    explicit TZEVBaseGraphicButton(TComponent* AOwner);
    ~TZEVBaseGraphicButton() override;

    TZEVButtonState State() const { return FState; }
    bool GetMouseOver() const { return FState == bsMouseOver; }
    bool GetDroppedState() const { return FState == bsDropDownOpen; }

    // ---- glyph, layout, caption ----
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    // Drops the image list (unless loading), then takes a copy of Value.
    void SetGlyph(TBitmap* Value);
    TZEVNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(TZEVNumGlyphs Value);
    TZEVGlyph* GlyphObject() const { return FGlyph.get(); }
    TZEVButtonLayout* ButtonLayout() const { return FLayout.get(); }
    void SetButtonLayout(TZEVButtonLayout* Value) { FLayout->Assign(Value); }
    TZEVFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFX(TZEVFxCaption* Value) { FFontFX->Assign(Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool UseCaption() const { return FUseCaption; }
    void SetUseCaption(bool Value);
    // The caption drawn: empty without UseCaption.
    String GetCaption();
    bool HideHint() const { return FHideHint; }
    void SetHideHint(bool Value) { FHideHint = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool isTransparentSet() override { return FTransparent; }

    // ---- hot tracking ----
    bool AllowMouseOver() const { return FAllowMouseOver; }
    void SetAllowMouseOver(bool Value) { FAllowMouseOver = Value; }
    TColor EnterColor() const { return FEnterColor; }
    void SetEnterColor(TColor Value);
    bool EnterColorChange() const { return FEnterColorChange; }
    void SetEnterColorChange(bool Value);
    bool AllowTransparency() const { return FAllowTransparency; }
    void SetAllowTransparency(bool Value) { FAllowTransparency = Value; }

    // ---- repeated clicks ----
    bool RepeatedClick() const { return FRepeatedClick; }
    void SetRepeatedClick(bool Value) { FRepeatedClick = Value; }
    Word RepeatingDelay() const { return FRepeatingDelay; }
    void SetRepeatingDelay(Word Value) { FRepeatingDelay = Value; }
    Word RepeatingInterval() const { return FRepeatingInterval; }
    void SetRepeatingInterval(Word Value) { FRepeatingInterval = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }

    // ---- drop-down menu and its split part ----
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool DropDownCombo() const { return FDropDownCombo; }
    void SetDropDownCombo(bool Value);
    Integer DropDownComboWidth() const { return FDropDownComboWidth; }
    void SetDropDownComboWidth(Integer Value);
    Integer DropDownIndent() const { return FDropDownIndent; }
    void SetDropDownIndent(Integer Value);
    bool DropDownRight() const { return FDropDownRight; }
    void SetDropDownRight(bool Value);
    // The menu is set and the button has its split part.
    bool IsSplit() const { return FSplit; }
    // Opens the menu; the state is bsDropDownOpen while it is open, bsMouseOver after.
    void DropDown();

    // ---- grouping ----
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool Pressed() const { return FPressed; }
    void SetPressed(bool Value);

    void Click() override;
    void Invalidate() override { TControl::Invalidate(); }
    void GetChange(TObject* Sender) override;

    TNotifyEvent OnDropDown;

protected:
    // ---- what a kind of button decides ----
    virtual bool IsCustom() { return ImageList() != nullptr; }
    virtual bool IsHotOptionsetMode() { return false; }
    virtual bool IsHotState() { return FGlyph->Style() == gsExplorer; }
    virtual bool RepaintOnMouse() { return false; }
    virtual bool RestoreBack() { return false; }
    virtual bool ActionChangeable() { return true; }
    // The image-faced button repaints on every state change.
    virtual bool IsImageFaced() { return false; }
    virtual void DoRepeatedClick();
    virtual void DrawGlyphAndText(TCanvas* Canvas, const TRect& R);
    virtual bool ShapeButtonColorChange() { return false; }
    // Shaped buttons answer whether the point hits their shape.
    virtual bool VerifyTransparency(int X, int Y);
    virtual void VerifyMouseOver(TObject* Sender);
    // The rectangle glyph and caption need.
    virtual TRect GetNeededSizeRect();

    void StateChange(TZEVButtonState New, bool Force = false);
    void ActivateTimer(int Index, Word Interval, const TNotifyEvent& Handler);
    void DeActivateTimer(int Index);
    void EndRepeatedClick() { DeActivateTimer(1); }
    void ExecuteRepeatedClick(TObject* Sender);
    // Tells the other buttons of the group on the parent that this one is pressed.
    void InformOptionSet();
    void FontChange(TObject* Sender);
    bool HasIML() { return !IMLEmpty(); }
    // The face is drawn in the state; the show-disabled flag off keeps the text enabled.
    bool ShowDisabled() const { return FShowDisabled; }
    void SetShowDisabled(bool Value) { FShowDisabled = Value; }
    TZEVButtonState PreviousState() const { return FPrevState; }
    // The state itself, without repainting or timers.
    void SetStateField(TZEVButtonState Value) { FState = Value; }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseEnter() override;
    void MouseExit() override;
    bool CheckOptimized() override;
    void GetIMLChange(TObject* Sender) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void WndProc(TMessage& Message) override;

private:
    bool Inside(int X, int Y, bool Strict);
    bool CursorOverButton();
    void ButtonPressed(TMessage& Message);
    void DialogChar(TMessage& Message);
    void EnabledChanged();
    void TextChanged();
    void UpdateSplit();
    void PaintOrInvalidate();

    TZEVButtonState FState = zev_button::bsUp;
    TZEVButtonState FPrevState = zev_button::bsUp;
    std::unique_ptr<TZEVGlyph> FGlyph;
    std::unique_ptr<TZEVButtonLayout> FLayout;
    std::unique_ptr<TZEVFxCaption> FFontFX;
    bool FRepeatedClick = false;
    Word FRepeatingDelay = 500;
    Word FRepeatingInterval = 100;
    TPopupMenu* FDropDownMenu = nullptr;
    Integer FDropDownIndent = 0;
    bool FDropDownRight = false;
    bool FDropDownCombo = false;
    Integer FDropDownComboWidth = 12;
    bool FSplit = false;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FPressed = false;
    bool FAllowMouseOver = false;
    TColor FEnterColor = static_cast<TColor>(0x80000009);
    bool FEnterColorChange = false;
    bool FAllowTransparency = true;
    bool FPressedOffsetOn = false;
    Byte FPressedOffset = 0;
    bool FMousePressed = false;
    bool FShowDisabled = true;
    bool FTransparent = false;
    bool FHideHint = true;
    bool FUseCaption = true;
    bool FMultiLine = false;
    bool FUseGlobalTimer = false;
    // 0: the hover watchdog, 1: the click repetition.
    std::array<TZEVTimer*, 2> FTimers{};
    int FOneShotHot = 0;
};

class TZEVCustomSpeedButton : public TZEVBaseGraphicButton {
public:
    explicit TZEVCustomSpeedButton(TComponent* AOwner);
    ~TZEVCustomSpeedButton() override;

    bool ControlSupportsXP() override { return true; }
    // Visual styles: the class supports them, the library's switch is on, a theme is
    // active and CtlXP.
    bool UsingXP();
    virtual WideString GetXPThemedClassName();
    void DoThemeChanged() override;
    HTHEME ThemeHandle() const { return FTheme; }

    TZEVUserButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TZEVUserButtonStyle Value);
    TZEVGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TZEVGlyphKind Value);
    // Whether the glyph draws its unpressed states uncoloured (the explorer look).
    bool GetUnColorMain() const { return GlyphObject()->Style() == gsExplorer; }
    void SetUnColorMain(bool Value) { GlyphObject()->SetStyle(Value ? gsExplorer : gsStandard); }
    void DoStateChange(TZEVButtonState State, bool Force) { StateChange(State, Force); }
    void SetParent(TWinControl* AParent) override;

protected:
    bool IsCustom() override;
    bool IsHotOptionsetMode() override;
    bool IsHotState() override;
    bool RepaintOnMouse() override;
    bool ActionChangeable() override { return FGlyphKind == gkCustom; }
    void GetIMLChange(TObject* Sender) override;
    void DefineProperties(TFiler* Filer) override;
    void Paint() override;
    // The standard glyph of GlyphKind, fetched when the glyph is still empty.
    void RequestDefaultGlyph();

private:
    void OpenTheme();
    void CloseTheme();
    void ReadExtStyle(TReader* Reader);
    void PaintSplitFaces(TCanvas* C, const TRect& Main, const TRect& Split, Word Flags, bool Hot);

    TZEVGlyphKind FGlyphKind = gkCustom;
    bool FDesignFrame = true;
    HTHEME FTheme = nullptr;
    TZEVUserButtonStyle FButtonStyle = ubsWin40;
};

class TZEVSpeedButton : public TZEVCustomSpeedButton {
public:
    explicit TZEVSpeedButton(TComponent* AOwner) : TZEVCustomSpeedButton(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
