#pragma once
// A combo box that draws itself flat: a thin frame that turns three-dimensional while
// the mouse is over it or it has the focus (with FocusBorder), and a drop-down button of
// its own. The grid's combo cell editor derives from it.
#include "grid/editors/FlatComboState.h"
#include "platform/ui/controls/ComboBox.h"

class TRUZCustomCombo : public TCustomComboBox {
public:
    explicit TRUZCustomCombo(TComponent* AOwner);

    bool Flat() const { return FState.Flat(); }
    void SetFlat(bool Value) { FState.SetFlat(*this, Value); }
    bool Etched() const { return FState.Etched(); }
    void SetEtched(bool Value) { FState.SetEtched(*this, Value); }
    bool FocusBorder() const { return FState.FocusBorder(); }
    void SetFocusBorder(bool Value) { FState.SetFocusBorder(Value); }
    int ButtonWidth() const { return FState.ButtonWidth(); }
    void SetButtonWidth(int Value) { FState.SetButtonWidth(*this, Value); }
    int DropWidth() const { return FState.DropWidth(); }
    void SetDropWidth(int Value) { FState.SetDropWidth(*this, Value); }
    bool AutoFocus() const { return FState.AutoFocus(); }
    void SetAutoFocus(bool Value) { FState.SetAutoFocus(Value); }
    String Version() { return GetVersion(); }
    void SetVersion(const String&) {}
    String GetVersion();
    virtual Integer GetVersionNr();
    bool MouseInside() const { return FState.MouseInside(); }

    // The themed look, written by the owner (the grid copies its own theme state).
    bool IsWinXP = false;

protected:
    void WndProc(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    bool Is3DBorderControl();
    bool Is3DBorderButton();
    void DrawBorders();
    void DrawControlBorder(HDC DC);
    void DrawButtonBorder(HDC DC);

private:
    void DrawDropButton(HDC DC);

    TFlatComboState FState;
};

// The flat frame drawn into a combo's window DC: a ring of the parent's colour (button
// face without a parent) twice, then one of the combo's colour; Raised, a sunken edge,
// one ring of button face and the inner one.
void DrawFlatComboFrame(HDC DC, TWinControl* Combo, bool Raised);

class TRUZComboBox : public TRUZCustomCombo {
public:
    using TRUZCustomCombo::TRUZCustomCombo;
};
