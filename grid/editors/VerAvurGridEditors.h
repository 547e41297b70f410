#pragma once
// The grid's special editors: each wraps a control for one family of editor types, keeps
// its grid, ends the edit on its own keys (validating the ones that accept the text) and
// on loss of focus, and hands the key that ended the edit back to the grid.
#include "grid/editors/RUZCombo.h"
#include "grid/editors/RuzEdit.h"
#include "grid/editors/RuzSpin.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/DateTimePickers.h"

class TRedIzevozUvuv;

class TGridSpin : public TRuzSpinEdit {
public:
    explicit TGridSpin(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }
    void UpClick(TObject* Sender) override;
    void DownClick(TObject* Sender) override;

protected:
    // Fires the grid's spin event of the spin type for the current cell.
    virtual void DoClick(bool UpDown);
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridCombo : public TRUZComboBox {
public:
    explicit TGridCombo(TComponent* AOwner);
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

class TGridEditBtn : public TRuzEditBtn {
public:
    explicit TGridEditBtn(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }
    // The button: the grid's OnEllipsClick gets the text and may change it.
    void ExtClick(TObject* Sender);

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridUnitEditBtn : public TRuzUnitEditBtn {
public:
    explicit TGridUnitEditBtn(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridCheckBox : public TCheckBox {
public:
    explicit TGridCheckBox(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

class TGridDatePicker : public TDateTimePicker {
public:
    explicit TGridDatePicker(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    void HideSunkenBorder();
    TRedIzevozUvuv* FGrid;
};

class TGridButton : public TButton {
public:
    explicit TGridButton(TComponent* AOwner);
    TRedIzevozUvuv* Grid() const { return FGrid; }

protected:
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;

private:
    TRedIzevozUvuv* FGrid;
};

namespace GridEditorKeys {
// The shared ending of a special edit on Key: a validating key stores and validates
// Text (false: refused, the edit stays open and Text holds the cell's text); then Tab
// with goTabs moves on, any other key ends the edit through the grid.
bool EndEdit(TRedIzevozUvuv* Grid, Word Key, TShiftState Shift, bool Validating, String& Text);
// The ending once the text is settled: Tab with goTabs moves on, any other key ends the
// edit through the grid.
void MoveOn(TRedIzevozUvuv* Grid, Word Key, TShiftState Shift);
// The answer to the special-key query: Enter and Tab reach the editor, Tab only while the
// grid moves on with it.
void WantKeys(TRedIzevozUvuv* Grid, TMessage& Message);
// Answers the special-key query: Inherited (the editor's own handler) first, then
// WantKeys. Tells whether Message was that query.
template <class TInherited>
bool AnswerKeyQuery(TRedIzevozUvuv* Grid, TMessage& Message, TInherited&& Inherited) {
    if (Message.Msg != WM_GETDLGCODE) return false;
    Inherited();
    WantKeys(Grid, Message);
    return true;
}
// Whether Message is the character of a Tab or an Enter, which an editor swallows: the
// key has already ended the edit.
bool SwallowsTabOrEnter(TMessage& Message);
}  // namespace GridEditorKeys
