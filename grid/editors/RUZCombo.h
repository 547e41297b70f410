#pragma once
// A combo box that draws itself flat: a thin frame that turns three-dimensional while
// the mouse is over it or it has the focus (with FocusBorder), and a drop-down button of
// its own. The grid's combo cell editor derives from it.
#include "platform/ui/controls/ComboBox.h"

class TRUZCustomCombo : public TCustomComboBox {
public:
    explicit TRUZCustomCombo(TComponent* AOwner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Etched() const { return FEtched; }
    void SetEtched(bool Value);
    bool FocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value) { FFocusBorder = Value; }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int DropWidth() const { return FDropWidth; }
    void SetDropWidth(int Value);
    bool AutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    String Version() { return GetVersion(); }
    void SetVersion(const String&) {}
    String GetVersion();
    virtual Integer GetVersionNr();
    bool MouseInside() const { return FMouseInControl; }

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

    bool FFlat = true;
    bool FEtched = false;
    bool FFocusBorder = false;
    int FButtonWidth;
    int FDropWidth = 0;
    bool FAutoFocus = false;
    bool FMouseInControl = false;
    TColor FOldColor = clWindow;
    bool FOldParentColor = false;
};

// The flat frame drawn into a combo's window DC: a ring of the parent's colour (button
// face without a parent) twice, then one of the combo's colour; Raised, a sunken edge,
// one ring of button face and the inner one.
void DrawFlatComboFrame(HDC DC, TWinControl* Combo, bool Raised);

class TRUZComboBox : public TRUZCustomCombo {
public:
    using TRUZCustomCombo::TRUZCustomCombo;
};
