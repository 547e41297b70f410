/*
 * Declares three layers: the edit, the arrow pair and the single arrow button. A click on an arrow
 * arrives in the pair's ButtonClick, which raises OnUpClick or OnDownClick; the edit has these
 * call its virtual UpClick and DownClick, which step the value. The edit creates the pair, and the
 * pair creates both arrows, each in its constructor, so the pointers between them are set from
 * then on. Direction, flatness and transparency are kept in the edit and handed down to the pair.
 */
#pragma once
// The grid's spin editor: a one-line masked edit holding an integer, a float, a date or
// a time as text, with a pair of small arrow buttons glued to its right edge that step
// the value (and repeat while held). The grid's spin cell editor derives from it.
#include "grid/editors/SpinText.h"
#include "grid/editors/SpinTypes.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/SpeedButtons.h"

class TRuzSpinButton;
struct TThemeAPI;

// An arrow button that clicks once on release and, while held, 400 ms after the press
// and then every 100 ms.
class TRidUzaraRizerEduroz : public TSpeedButton {
public:
    explicit TRidUzaraRizerEduroz(TComponent* AOwner);

    TTimeBtnState TimeBtnState() const { return FTimeBtnState; }
    // Replaces the whole set, so a caller changing one flag has to start from TimeBtnState() to
    // keep the other.
    void SetTimeBtnState(TTimeBtnState Value) { FTimeBtnState = Value; }
    TButtonDirection ButtonDirection() const { return FButtonDirection; }
    void SetButtonDirection(TButtonDirection Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    bool MouseInside() const { return FMouseInside; }
    // The repeat timer (null until the first press).
    TTimer* RepeatTimer() const { return FRepeatTimer; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    // Whether the button paints through the visual styles.
    virtual bool PaintsThemed();
    // The visual-style binding the themed look draws through.
    virtual const TThemeAPI& Themes();

    bool FIsWinXP = false;
    // Follows the mouse enter and leave messages and picks the highlighted state in themed
    // painting.
    bool FMouseInside = false;

private:
    void TimerExpired(TObject* Sender);
    // Repaints the parent pair rather than this arrow alone.
    void InvalidatePair();

    TTimer* FRepeatTimer = nullptr;
    // tbAllowTimer makes a press start the repeat timer; tbFocusRect marks the arrow that the
    // space key clicks, and the pair moves it from one arrow to the other.
    TTimeBtnState FTimeBtnState;
    TButtonDirection FButtonDirection = bdUp;
};

// The pair of arrow buttons. FocusControl gets the focus when an arrow is pressed.
class TRuzSpinButton : public TWinControl {
public:
    explicit TRuzSpinButton(TComponent* AOwner);

    TSpinDirection Direction() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TBitmap* UpGlyph() const { return FUpButton->Glyph(); }
    // Null or an empty bitmap brings back the default glyph and sets the glyph count to 1; any
    // other bitmap leaves the count as it was.
    void SetUpGlyph(TBitmap* Value);
    TBitmap* DownGlyph() const { return FDownButton->Glyph(); }
    void SetDownGlyph(TBitmap* Value);
    int UpNumGlyphs() const { return FUpButton->NumGlyphs(); }
    void SetUpNumGlyphs(int Value) { FUpButton->SetNumGlyphs(Value); }
    int DownNumGlyphs() const { return FDownButton->NumGlyphs(); }
    void SetDownNumGlyphs(int Value) { FDownButton->SetNumGlyphs(Value); }
    TWinControl* FocusControl() const { return FFocusControl; }
    // Only the pointer is kept, so the control has to outlive the pair or be cleared here first.
    void SetFocusControl(TWinControl* Value) { FFocusControl = Value; }
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    // Moves the keyboard mark to one of the two buttons.
    void SetFocusBtn(TRidUzaraRizerEduroz* Btn);
    TRidUzaraRizerEduroz* FocusedButton() const { return FFocusedButton; }
    TRidUzaraRizerEduroz* UpButton() const { return FUpButton; }
    TRidUzaraRizerEduroz* DownButton() const { return FDownButton; }
    // Transparent arrows paint no face: the pair's background, in its colour, shows
    // between their edges.
    void SetArrowsTransparent(bool Value);
    // May end up wider than asked: at least 15 when vertical and 20 when horizontal.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Raised with the pair as Sender, not the arrow; it may stay unset. Repeats while an arrow is
    // held and key presses raise it as well.
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    // The stand-alone spin edit's pair makes its own buttons and loads its own glyphs.
    using TButtonMaker = TRidUzaraRizerEduroz* (*)(TComponent* Owner);
    // Maker is called twice during construction with the pair as owner. The resource names are
    // kept as pointers and read again when a default glyph is restored, so they have to live as
    // long as the pair; string literals do.
    TRuzSpinButton(TComponent* AOwner, const char* UpResource, const char* DownResource, TButtonMaker Maker);

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // Reports no children: the arrows are built by the constructor, so listing them for saving
    // would produce them twice on loading.
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}

private:
    void Build(TButtonMaker Maker);
    // Lays out both arrows and raises W to the minimum for the direction; the caller has to apply
    // the changed size to the pair.
    void AdjustSize(int& W, int& H);
    void ButtonClick(TObject* Sender);
    void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LoadDefaultGlyph(TRidUzaraRizerEduroz* Btn, const char* Resource);

    TRidUzaraRizerEduroz* FUpButton = nullptr;
    TRidUzaraRizerEduroz* FDownButton = nullptr;
    // Points to one of the two arrows from construction on, so the space key can use it without a
    // null test.
    TRidUzaraRizerEduroz* FFocusedButton = nullptr;
    TWinControl* FFocusControl = nullptr;
    TSpinDirection FDirection = spVertical;
    bool FIsWinXP = false;
    const char* FUpResource;
    const char* FDownResource;
};

// Holds one value at a time, read as the kind in FSpinType, with separate limits and increments
// for integers and floats. Value, FloatValue, DateValue and TimeValue each parse the same text, so
// asking for a kind other than the current one gives whatever the text yields as that kind.
class TRuzSpinEdit : public TCustomMaskEdit {
public:
    explicit TRuzSpinEdit(TComponent* AOwner);

    TRuzSpinType SpinType() const { return FSpinType; }
    void SetSpinType(TRuzSpinType Value);
    Integer Value() { return GetValue(); }
    void SetValue(Integer Value);
    double FloatValue() { return GetFloatValue(); }
    void SetFloatValue(double Value);
    TDateTime DateValue() { return GetDateValue(); }
    void SetDateValue(TDateTime Value);
    TDateTime TimeValue() { return GetTimeValue(); }
    void SetTimeValue(TDateTime Value);
    Integer MinValue() const { return FMinValue; }
    // Setting a limit does not touch the text; it counts from the next value that is set or
    // stepped.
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
    Integer Precision() const { return FPrecision; }
    // Rewrites the text at once for a float; for other kinds the number is only stored until the
    // editor becomes a float one.
    void SetPrecision(Integer Value);
    bool EditorEnabled() const { return FEditorEnabled; }
    // Off refuses typing, Backspace and Delete, while the arrows keep stepping; setting an integer
    // then also selects the whole text.
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    TSpinDirection Direction() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TEditAlign EditAlign() const { return FEditAlign; }
    void SetEditAign(TEditAlign Value);
    bool ReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    bool ExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
    // On, the keypad's decimal key types the locale's separator instead of a point; the point on
    // the main keys is left alone.
    void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
    bool SpinFlat() const { return FSpinFlat; }
    void SetSpinFlat(bool Value);
    bool SpinTransparent() const { return FSpinTransparent; }
    void SetSpinTransparent(bool Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    TRuzSpinButton* Button() const { return FButton; }

    Integer GetValue();
    double GetFloatValue();
    TDateTime GetDateValue();
    TDateTime GetTimeValue();
    Integer CheckValue(Integer NewValue);
    double CheckFloatValue(double NewValue);
    TDateTime CheckDateValue(TDateTime NewValue);
    int GetMinHeight();

    // Judges a typed character against the current kind, text, caret and selection. An override
    // decides for KeyPress which characters reach the base edit.
    virtual bool IsValidChar(char& Key);
    // The buttons and the up key both come through here, so an override catches either source.
    virtual void UpClick(TObject* Sender);
    virtual void DownClick(TObject* Sender);

protected:
    void Loaded() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;
    void GetChildren(const std::function<void(TComponent*)>&, TComponent*) override {}
    // Needs a window and does nothing without one; call it again whenever the client size or the
    // button's width changes.
    void SetEditRect();

private:
    void Step(bool Up);
    void ClampOnExit();

    TRuzSpinButton* FButton = nullptr;
    TRuzSpinType FSpinType = sptNormal;
    // The stored date and time carry values set during loading over to Loaded. Later reads parse
    // the text, so these fields can lag behind what the user has typed.
    TDateTime FDateValue = 0;
    TDateTime FTimeValue = 0;
    Integer FMinValue = 0, FMaxValue = 100;
    double FMinFloatValue = 0.0, FMaxFloatValue = 100.0;
    TDateTime FMinDateValue = 0, FMaxDateValue = 0;
    Integer FIncrement = 1;
    // With 0, the default, a float step writes the same value back, so a float editor needs an
    // increment to move.
    double FIncrementFloat = 0.0;
    // Number of decimals for floats; 0 leaves the decimals free rather than allowing none.
    Integer FPrecision = 0;
    bool FEditorEnabled = true;
    TSpinDirection FDirection = spVertical;
    TEditAlign FEditAlign = eaLeft;
    bool FReturnIsTab = false;
    bool FExcelStyleDecimalSeparator = false;
    bool FSpinFlat = false;
    bool FSpinTransparent = false;
    bool FIsWinXP = false;
};

// The spin editor with the platform's edit mask published.
class TVorUzazUdozOdev : public TRuzSpinEdit {
public:
    using TRuzSpinEdit::TRuzSpinEdit;
};
