#pragma once
// The grid's wide cell editor: a Unicode edit that ends the edit on Tab, Enter, Escape,
// Up and Down, validating the wide text on all but Escape.
#include "grid/editors/RuzUni.h"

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

// The wide combo editor is not made yet: the wide combo types open nothing.
class TGridUniCombo;
