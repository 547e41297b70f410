#pragma once
// The editors of the form controls in a cell's markup: TControlEdit edits "EDIT",
// "PASSWORD" and "MASK" controls, TControlCombo "COMBO" controls. Enter ends the edit
// and gives the grid the focus; Tab ends it and moves on to the cell's next control (or,
// with Navigation.AdvanceAuto, to the next cell).
#include "grid/editors/RUZCombo.h"
#include "platform/ui/controls/MaskEdit.h"

class TRedIzevozUvuv;

class TControlEdit : public TMaskEdit {
public:
    explicit TControlEdit(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }
    String ControlID;  // the control being edited

protected:
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TControlCombo : public TRUZComboBox {
public:
    explicit TControlCombo(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }
    String ControlID;

protected:
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

namespace MarkupEditorKeys {
// Enter and Tab in a markup control's editor: Key becomes no key, Control's exit step
// writes the value back, and the grid takes the focus (Enter) or moves on (Tab). False
// for every other key.
bool EndKey(TRedIzevozUvuv* Grid, TWinControl* Control, const String& ControlID, char& Key);
}  // namespace MarkupEditorKeys
