#pragma once
// The flat look both flat combos keep (the narrow one and the Unicode one): its
// settings, whether the mouse is inside, the colours a disabled flat combo sets aside,
// and what each setting and state change does to the combo.
#include <functional>

#include "platform/ui/controls/ComboBox.h"

class TFlatComboState {
public:
    TFlatComboState();

    bool Flat() const { return FFlat; }
    bool Etched() const { return FEtched; }
    bool FocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value) { FFocusBorder = Value; }
    int ButtonWidth() const { return FButtonWidth; }
    int DropWidth() const { return FDropWidth; }
    bool AutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    bool MouseInside() const { return FMouseInControl; }

    // A flat combo has no three-dimensional border of its own.
    void SetFlat(TCustomComboBox& Combo, bool Value);
    void SetEtched(TCustomComboBox& Combo, bool Value);
    // Only widths from 14 to 32 are taken.
    void SetButtonWidth(TCustomComboBox& Combo, int Value);
    void SetDropWidth(TCustomComboBox& Combo, int Value);

    // Whether the frame is drawn raised: with FocusBorder, while the mouse is over the
    // combo or it has the focus (Focused); never while it is designed.
    bool Is3DBorderControl(TCustomComboBox& Combo, bool Focused) const;
    // Whether the button is drawn raised: while the mouse is over the combo or it has the
    // focus; while it is designed, whenever it is enabled.
    bool Is3DBorderButton(TCustomComboBox& Combo, bool Focused) const;

    // Before the combo handles Message: a flat combo being disabled takes its parent's
    // colour, and gets its own back when enabled again.
    void BeforeMessage(TCustomComboBox& Combo, const TMessage& Message);
    // After the combo handled Message: the mouse going in or out draws the borders again
    // (an AutoFocus combo then takes the focus), and a drop-down opening or closing
    // paints the button again.
    void AfterMessage(TCustomComboBox& Combo, const TMessage& Message, const std::function<void()>& DrawBorders);

    // Draws the borders of a flat combo into its window's DC: the frame (Frame) and, but
    // for a simple combo, the button's border (Button). A raised combo draws none.
    void DrawBorders(TCustomComboBox& Combo, const std::function<void(HDC)>& Frame,
                     const std::function<void(HDC)>& Button) const;
    // Draws the visual style's drop-down button of Combo into R on DC, pressed while a
    // mouse button is down. Answers false, drawing nothing, unless the combo is themed
    // (IsWinXP) and the style can draw.
    static bool DrawStyledButton(TCustomComboBox& Combo, bool IsWinXP, HDC DC, const TRect& R);

private:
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
