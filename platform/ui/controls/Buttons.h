#pragma once
// Push buttons: the plain button (default and cancel buttons, a modal result that
// closes its form, the pushed look that BM_SETSTATE sets, owner drawing when its window
// has the BS_OWNERDRAW style), the button with a glyph
// (layout, kinds with their own captions and results) and the speed button (a
// windowless button that can stay down, alone or in a group, flat until hovered).
#include "platform/ui/controls/ButtonGlyphs.h"
#include "platform/ui/Controls.h"

class TButton : public TCustomControl {
public:
    explicit TButton(TComponent* AOwner);

    // Enter on the form presses the default button; Escape presses the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    // Pressing the button sets its form's ModalResult (which ends a modal form).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // The pushed look, as BM_SETSTATE sets it.
    bool Pushed() const { return FPushed; }

    void Click() override;

protected:
    // BS_DEFPUSHBUTTON for a default button, else BS_PUSHBUTTON; a button that draws
    // itself adds BS_OWNERDRAW, and its window then asks for each drawing with a
    // DRAWITEMSTRUCT (ODS_SELECTED while pushed, ODS_FOCUS, ODS_DISABLED) that comes
    // back to the button as CN_DRAWITEM.
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    // Called when the button becomes (ADefault) or stops being the one Enter presses:
    // gives the window the default or plain push-button style (BM_SETSTYLE).
    virtual void SetButtonStyle(bool ADefault);
    void Paint() override;
    // The face inside the frame: the caption; a glyph button adds its picture.
    virtual void PaintFace(TCanvas* Canvas, TRect Face, bool Down);
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Whether the button is drawn as the one Enter would press: the default button
    // while no other button has the focus, or a focused button.
    bool ShowsAsDefault();

private:
    void SetPushed(bool Value);
    bool OwnerDrawn();

    bool FDefault = false, FCancel = false;
    bool FActive = false;  // the style last given by SetButtonStyle
    bool FPushed = false, FTracking = false, FSpaceDown = false;
    TModalResult FModalResult = mrNone;
};

enum TBitBtnKind : int { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// A button with a glyph beside its caption. A kind other than bkCustom brings its own
// caption, glyph, modal result and default or cancel role; bkClose closes the form.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(int Value) { FGlyph.SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    void Click() override;

protected:
    void PaintFace(TCanvas* Canvas, TRect Face, bool Down) override;

private:
    TButtonGlyph FGlyph;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1, FSpacing = 4;
};
