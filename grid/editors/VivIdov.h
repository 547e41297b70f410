#pragma once
// The stand-alone spin edit the program's windows place for numbers, hexadecimal
// numbers, times and dates: the grid's spin editor's layout with a caption label beside
// it, a flat and a transparent look, page and digit ("smart") steps, configurable hour
// and minute steps, month-first dates and a sign toggled by the minus key.
#include "grid/editors/RuzSpin.h"
#include "platform/ui/controls/Labels.h"

namespace VivIdov {

// Where the caption label sits. The control library's edits have a position type of the
// same name, so this one is named through the edit (TVivIdovEdit::TLabelPosition); its
// values are plain names, as they differ from the library's.
enum TLabelPosition : int {
    lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, lpLeftCenterLeft,
    lpLeftBottomLeft, lpTopCenter, lpBottomCenter
};

// The arrow button of this edit: themed on platform 5.1 or later while a visual theme
// is active, through the edit's own visual-style binding.
class TRidUzaraRizerEduroz : public ::TRidUzaraRizerEduroz {
public:
    explicit TRidUzaraRizerEduroz(TComponent* AOwner);

protected:
    bool PaintsThemed() override;
    const TThemeAPI& Themes() override;
};

}  // namespace VivIdov

using VivIdov::lpLeftTop, VivIdov::lpLeftCenter, VivIdov::lpLeftBottom, VivIdov::lpTopLeft, VivIdov::lpBottomLeft,
    VivIdov::lpLeftTopLeft, VivIdov::lpLeftCenterLeft, VivIdov::lpLeftBottomLeft, VivIdov::lpTopCenter,
    VivIdov::lpBottomCenter;

// The arrow pair of the edit, with its own buttons and glyphs.
class TVivIdovButton : public TRuzSpinButton {
public:
    explicit TVivIdovButton(TComponent* AOwner);
};

class TVivIdovEdit : public TCustomMaskEdit {
public:
    using TLabelPosition = VivIdov::TLabelPosition;

    explicit TVivIdovEdit(TComponent* AOwner);
    ~TVivIdovEdit() override;

    // ---- values ----
    TVivIdovType SpinType() const { return FSpinType; }
    void SetSpinType(TVivIdovType Value);
    Integer Value() { return GetValue(); }
    void SetValue(Integer Value);
    double FloatValue() { return GetFloatValue(); }
    void SetFloatValue(double Value);
    TDateTime TimeValue() { return GetTimeValue(); }
    void SetTimeValue(TDateTime Value);
    TDateTime DateValue() { return GetDateValue(); }
    void SetDateValue(TDateTime Value);
    Integer HexValue() { return GetHexValue(); }
    void SetHexValue(Integer Value);
    Integer GetValue();
    double GetFloatValue();
    TDateTime GetTimeValue();
    TDateTime GetDateValue();
    Integer GetHexValue();
    Integer CheckValue(Integer NewValue);
    double CheckFloatValue(double NewValue);
    TDateTime CheckDateValue(TDateTime NewValue);

    // ---- limits and steps ----
    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value) { FMinValue = Value; }
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value) { FMaxValue = Value; }
    double MinFloatValue() const { return FMinFloatValue; }
    void SetMinFloatValue(double Value) { FMinFloatValue = Value; }
    double MaxFloatValue() const { return FMaxFloatValue; }
    void SetMaxFloatValue(double Value) { FMaxFloatValue = Value; }
    TDateTime MinDateValue() const { return FMinDateValue; }
    void SetMinDateValue(TDateTime Value) { FMinDateValue = Value; }
    TDateTime MaxDateValue() const { return FMaxDateValue; }
    void SetMaxDateValue(TDateTime Value) { FMaxDateValue = Value; }
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value) { FIncrement = Value; }
    double IncrementFloat() const { return FIncrementFloat; }
    void SetIncrementFloat(double Value) { FIncrementFloat = Value; }
    Integer IncrementPage() const { return FIncrementPage; }
    void SetIncrementPage(Integer Value) { FIncrementPage = Value; }
    double IncrementFloatPage() const { return FIncrementFloatPage; }
    void SetIncrementFloatPage(double Value) { FIncrementFloatPage = Value; }
    bool IncrementSmart() const { return FIncrementSmart; }
    void SetIncrementSmart(bool Value) { FIncrementSmart = Value; }
    Integer IncrementHours() const { return FIncrementHours; }
    void SetIncrementHours(Integer Value) { FIncrementHours = Value; }
    Integer IncrementMinutes() const { return FIncrementMinutes; }
    void SetIncrementMinutes(Integer Value) { FIncrementMinutes = Value; }
    Integer Precision() const { return FPrecision; }
    void SetPrecision(Integer Value);
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    bool Signed() const { return FSigned; }
    void SetSigned(bool Value) { FSigned = Value; }

    // ---- behaviour and looks ----
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    bool ReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    bool AutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    TSpinDirection Direction() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TEditAlign EditAlign() const { return FEditAlign; }
    void SetEditAign(TEditAlign Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TColor FlatLineColor() const { return FFlatLineColor; }
    void SetFlatLineColor(TColor Value);
    bool SpinFlat() const { return FSpinFlat; }
    void SetSpinFlat(bool Value);
    bool SpinTransparent() const { return FSpinTransparent; }
    void SetSpinTransparent(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TVivIdovButton* Button() const { return FButton; }

    // ---- the label ----
    String GetLabelCaption();
    void SetLabelCaption(const String& Value);
    String LabelCaption() { return GetLabelCaption(); }
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    Integer LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(Integer Value);
    bool LabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value);
    TFont* LabelFont() { return &FLabelFont; }
    void SetLabelFont(TFont* Value) { FLabelFont.Assign(Value); }
    bool LabelAlwaysEnabled() const { return FLabelAlwaysEnabled; }
    void SetLabelAlwaysEnabled(bool Value);
    // The caption label (null until a caption is set).
    TLabel* EditLabel() const { return FLabel; }

    // Enabled and Visible carry the label with them.
    bool GetEnabledEx() const { return Enabled(); }
    void SetEnabledEx(bool Value);
    void SetEnabled(bool Value) override { SetEnabledEx(Value); }
    bool GetVisible() const { return Visible(); }
    void SetVisible(bool Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    int GetMinHeight();
    virtual bool IsValidChar(char& Key);
    virtual void UpClick(TObject* Sender);
    virtual void DownClick(TObject* Sender);

protected:
    void Loaded() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}

    void IncSmart();
    void DecSmart();
    void UpdateLabel();
    void CreateLabel();
    void SetEditRect();
    void SetFlatRect(bool FlatLook);

private:
    void Step(bool Up);
    void SmartStep(int Dir);
    void PlainStep(int Dir);
    void ClampOnExit();
    bool CharMessage(TMessage& Message);
    void EraseThroughParent(TMessage& Message);
    bool MonthFirst() const;

    TVivIdovButton* FButton = nullptr;
    TLabel* FLabel = nullptr;
    TFont FLabelFont;
    TVivIdovType FSpinType = sptNormal;
    TDateTime FDateValue = 0;
    TDateTime FTimeValue = 0;
    Integer FHexValue = 0;
    Integer FMinValue = 0, FMaxValue = 0;
    double FMinFloatValue = 0.0, FMaxFloatValue = 0.0;
    TDateTime FMinDateValue = 0, FMaxDateValue = 0;
    Integer FIncrement = 1;
    double FIncrementFloat = 0.1;
    Integer FIncrementPage = 10;
    double FIncrementFloatPage = 1.0;
    bool FIncrementSmart = false;
    Integer FIncrementHours = 1;
    Integer FIncrementMinutes = 1;
    Integer FPrecision = 0;
    bool FShowSeconds = true;
    bool FSigned = false;
    bool FEditorEnabled = true;
    bool FReturnIsTab = false;
    bool FAutoFocus = false;
    TSpinDirection FDirection = spVertical;
    TEditAlign FEditAlign = eaLeft;
    bool FFlat = false;
    TColor FFlatLineColor = clBlack;
    bool FSpinFlat = false;
    bool FSpinTransparent = false;
    bool FTransparent = false;
    TColor FNormalColor = clWindow;  // the colour before the flat look was switched on
    bool FMonthFirst = false;
    TLabelPosition FLabelPosition = lpLeftTop;
    Integer FLabelMargin = 4;
    bool FLabelTransparent = false;
    bool FLabelAlwaysEnabled = false;
};

namespace VivIdov {
// The spin edit with the platform's edit mask published.
class TVorUzazUdozOdev : public TVivIdovEdit {
public:
    using TVivIdovEdit::TVivIdovEdit;
};
}  // namespace VivIdov
