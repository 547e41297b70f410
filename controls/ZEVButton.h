#pragma once
// The library's push button: the platform button drawn by its owner in one of fourteen
// styles, with a glyph beside or above its caption, an optional drop-down menu, clicks
// repeated while it is held, and the visual style's look when themes are in use. The
// published button adds the drop-down menu's settings.
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVButtonFace.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGlyph.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/intfZEVBase.h"
#include "platform/ui/controls/Buttons.h"

class TPopupMenu;
class TZEVChangeLink;
class TZEVCustomImageList;
class TZEVTimer;

class TZEVCustomButton : public TButton, public IZEVThemes, public IZEVBackground {
public:
    explicit TZEVCustomButton(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    ~TZEVCustomButton() override;

    // The interfaces are offered without counting: the owner frees the button.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- visual styles ----
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return true; }
    bool CtlXP() const { return FCtlXP; }
    // The class supports styles, the library's switch is on, a theme is active and CtlXP.
    bool UseXP();
    virtual WideString GetXPThemedClassName();
    virtual void DoThemeChanged();
    HTHEME ThemeHandle() const { return FTheme; }
    // Explorer styles, ubsOfficeTransp and themed buttons show what lies behind them.
    bool IsTransparent();

    // ---- background offered to and taken from the parent ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    bool isTransparentSet() override { return IsTransparent(); }
    TPoint BackMapPoint(const TPoint& Point) override;
    HPALETTE BackBitmapPalette() override;
    void BackUpdate() override { Repaint(); }
    TControl* BackControl(Integer) override { return nullptr; }
    Integer BackControlCount() override { return 0; }

    // ---- look ----
    TZEVUserButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TZEVUserButtonStyle Value);
    // The obsolete style of older descriptions, as its ordinal.
    void SetStyle(TZEVNormalButtonStyle Value) { SetButtonStyle(static_cast<TZEVUserButtonStyle>(Value)); }
    TZEVButtonLayout* ButtonLayout() const { return FLayout.get(); }
    void SetButtonLayout(TZEVButtonLayout* Value) { FLayout->Assign(Value); }
    TZEVFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFx(TZEVFxCaption* Value) { FFontFX->Assign(Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool UseCaption() const { return FUseCaption; }
    void SetUseCaption(bool Value);
    bool HideHint() const { return FHideHint; }
    void SetHideHint(bool Value) { FHideHint = Value; }
    // The state last drawn.
    TZEVButtonState GetState() const { return FState; }
    bool MouseOver() const { return FMouseOver; }
    const String& About() const { return FAbout; }
    void SetAbout(const String& Value) { FAbout = Value; }

    // ---- glyph ----
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    // Drops the image list, then takes a copy of Value.
    void SetGlyph(TBitmap* Value);
    TZEVNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(TZEVNumGlyphs Value);
    TZEVGlyph* GlyphObject() const { return FGlyph.get(); }
    TZEVGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TZEVGlyphKind Value);
    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    Integer ListIndex() const { return FListIndex; }
    // Index 0 ImageIndex, 1 ListIndex; negative and unchanged values are ignored.
    void SetIndex(Integer Index, Integer Value);
    void SetImageIndex(Integer Value) { SetIndex(0, Value); }
    void SetListIndex(Integer Value) { SetIndex(1, Value); }

    // ---- drop-down menu ----
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDown(TPopupMenu* Value);
    void SetDropDownMenu(TPopupMenu* Value) { SetDropDown(Value); }
    Integer DropDownIndent() const { return FDropDownIndent; }
    void SetDropDownIndent(Integer Value) { FDropDownIndent = Value; }
    bool DropDownRight() const { return FDropDownRight; }
    void SetDropDownRight(bool Value) { FDropDownRight = Value; }
    bool DroppingDown() const { return FDroppingDown; }
    // Opens the menu under (or beside) the button, drawn pressed while it is open.
    void DropDown();

    // ---- repeated clicks ----
    bool RepeatedClick() const { return FRepeatedClick; }
    void SetRepeatedClick(bool Value) { FRepeatedClick = Value; }
    Word RepeatingDelay() const { return FRepeatingDelay; }
    void SetRepeatingDelay(Word Value) { FRepeatingDelay = Value; }
    Word RepeatingInterval() const { return FRepeatingInterval; }
    void SetRepeatingInterval(Word Value) { FRepeatingInterval = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
    bool Repeating() const { return FRepeatTimer != nullptr; }

    // Hiding forgets the mouse and stops the repetition.
    void SetVisible(bool Value) override;
    bool GetVisible() const { return Visible(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Click() override;

    // The change handler of glyph, layout, text effects and font.
    virtual void GetChange(TObject* Sender);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TNotifyEvent OnDropDown;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // The platform's default-button look: kept and drawn, no style message.
    void SetButtonStyle(bool ADefault) override;
    void WndProc(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    virtual void BoundsChange(TZEVBoundsChangeStates) {}
    virtual void DrawCaptionAndGlyph(TCanvas* Canvas, const TRect& R, unsigned TextFlags);
    virtual void DrawItem(const DRAWITEMSTRUCT& Item);
    virtual void DoRepeatedClick();

private:
    void OpenTheme();
    void CloseTheme();
    void RepaintLook();
    void FreeRepeatTimer();
    void RepeatTick(TObject* Sender);
    void ReloadFromImageList();
    void ReadObsoleteStyle(TReader* Reader);
    void ReadExtStyle(TReader* Reader);

    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TZEVGlyph> FGlyph;
    std::unique_ptr<TZEVButtonLayout> FLayout;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
    std::unique_ptr<TZEVFxCaption> FFontFX;
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    TPopupMenu* FDropDownMenu = nullptr;
    Integer FDropDownIndent = 0;
    bool FDropDownRight = false;
    bool FDroppingDown = false;
    bool FMultiLine = false;
    bool FRepeatedClick = false;
    Word FRepeatingDelay = 500;
    Word FRepeatingInterval = 100;
    TZEVButtonState FState = zev_button::bsUp;
    TZEVUserButtonStyle FButtonStyle = ubsWin40;
    TZEVTimer* FRepeatTimer = nullptr;
    bool FDefaultLook = false;
    bool FMouseOver = false;
    bool FHideHint = true;
    bool FUseCaption = true;
    bool FUseGlobalTimer = false;
    bool FCtlXP = true;
    TZEVGlyphKind FGlyphKind = gkCustom;
    HTHEME FTheme = nullptr;
    String FAbout;
};

class TZEVButton : public TZEVCustomButton {
public:
    explicit TZEVButton(TComponent* AOwner) : TZEVCustomButton(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
