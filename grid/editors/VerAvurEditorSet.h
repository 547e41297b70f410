#pragma once
// The grid's editors as one set: one special editor of each kind per grid, made with the
// grid, and the steps that open them over a cell and write their value back. A program
// calls RegisterGridEditors once before it makes grids; the accessors reach a grid's
// editors (to set a spin editor's limits or fill the combo's items before it opens).
#include "grid/VerAvurEditors.h"
#include "grid/editors/VerAvurGridEditors.h"

class TGridEditors : public TGridEditorSet {
public:
    explicit TGridEditors(TRedIzevozUvuv* Grid);
    ~TGridEditors() override;

    TInplaceEdit* CreatePlainEditor() override;
    TWinControl* ShowEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, const String& Text) override;
    void HideEditor(TEditorType AEditor, int ACol, int ARow) override;
    TCustomComboBox* ComboEditor() const override { return FCombo; }
    TDateTimePicker* DatePickerEditor() const override { return FDatePicker; }

    TRedIzevozUvuv* Grid() const { return FGrid; }
    TGridSpin* Spin() const { return FSpin; }
    TGridCombo* Combo() const { return FCombo; }
    TGridEditBtn* EditBtn() const { return FEditBtn; }
    TGridUnitEditBtn* UnitEditBtn() const { return FUnitEditBtn; }
    TGridCheckBox* CheckBox() const { return FCheckBox; }
    TGridDatePicker* DatePicker() const { return FDatePicker; }
    TGridButton* Button() const { return FButton; }

private:
    TRedIzevozUvuv* FGrid;
    TGridSpin* FSpin;
    TGridCombo* FCombo;
    TGridEditBtn* FEditBtn;
    TGridUnitEditBtn* FUnitEditBtn;
    TGridCheckBox* FCheckBox;
    TGridDatePicker* FDatePicker;
    TGridButton* FButton;
};

void RegisterGridEditors();
// The grid's editor set, or null for a grid made before RegisterGridEditors.
TGridEditors* GridEditors(TRedIzevozUvuv* Grid);
TGridSpin* GridSpinEditor(TRedIzevozUvuv* Grid);
TGridCombo* GridComboEditor(TRedIzevozUvuv* Grid);

namespace GridEditorText {
// The integer at the start of Text: blanks skipped, a sign kept, "$" or "0x" for
// hexadecimal; reading stops at the first character that belongs to no number.
Integer LeadingInteger(const String& Text);
// Splits a number-and-unit text at the first character that cannot continue the number
// (digits, ",", "-", "."); the unit keeps its leading blank.
void SplitNumberUnit(const String& Text, String& Number, String& Unit);
}  // namespace GridEditorText
