#pragma once
// The grid's wide cell editors: a Unicode edit that ends the edit on Tab, Enter, Escape,
// Up and Down, validating the wide text on all but Escape; and a Unicode combo box that
// ends it with the keys of the grid's combo editor, without validation.
#include "grid/editors/RuzUni.h"
#include "grid/editors/RuzUniCombo.h"

class TRedIzevozUvuv;

class TGridUniEdit : public TRuzUniEdit {
public:
    explicit TGridUniEdit(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridUniCombo : public TRUZUniComboBox {
public:
    explicit TGridUniCombo(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }
    // Widens the dropped list to its widest item.
    void SizeDropDownWidth();
    TNotifyEvent OnReturnKey;

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    void DoChange();
    void PlaceCaretAtClick();

private:
    TRedIzevozUvuv* FGrid;
    bool FLookupComplete = true;
};
