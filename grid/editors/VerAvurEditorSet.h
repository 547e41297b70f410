#pragma once
// The grid's editors as one set: one special editor of each kind per grid, made with the
// grid, and the steps that open them over a cell and write their value back. A program
// calls RegisterGridEditors once before it makes grids; the accessors reach a grid's
// editors (to set a spin editor's limits or fill the combo's items before it opens).
#include "grid/VerAvurEditors.h"
#include "grid/editors/VerAvurGridEditors.h"
#include "grid/editors/VerAvurMarkupEditors.h"
#include "grid/editors/VerAvurRichEditor.h"

class TGridUniEdit;
class TGridUniCombo;

class TGridEditors : public TGridEditorSet {
public:
    explicit TGridEditors(TRedIzevozUvuv* Grid);
    ~TGridEditors() override;

    TInplaceEdit* CreatePlainEditor() override;
    TWinControl* ShowEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, const String& Text) override;
    void HideEditor(TEditorType AEditor, int ACol, int ARow) override;
    TCustomComboBox* ComboEditor() const override { return FCombo; }
    TDateTimePicker* DatePickerEditor() const override { return FDatePicker; }
    TWinControl* RichEditor() const override;
    bool OpenMarkupControl(const String& CtrlType, const String& CtrlID, const String& Value, const String& Mask,
                           const TRect& R, int ACol, int ARow) override;
    bool CloseMarkupControl(const String& CtrlType, String& Text) override;

    TRedIzevozUvuv* Grid() const { return FGrid; }
    TGridSpin* Spin() const { return FSpin; }
    TGridCombo* Combo() const { return FCombo; }
    TGridEditBtn* EditBtn() const { return FEditBtn; }
    TGridUnitEditBtn* UnitEditBtn() const { return FUnitEditBtn; }
    TGridCheckBox* CheckBox() const { return FCheckBox; }
    TGridDatePicker* DatePicker() const { return FDatePicker; }
    TGridButton* Button() const { return FButton; }
    // The rich-text editor, the wide edit and combo, and the markup controls' editors.
    TDidUzazIvev* RichEdit() const { return FRichEdit; }
    TGridUniEdit* UniEdit() const { return FUniEdit; }
    TGridUniCombo* UniCombo() const { return FUniCombo; }
    TControlEdit* ControlEdit() const { return FControlEdit; }
    TControlCombo* ControlCombo() const { return FControlCombo; }

private:
    TRedIzevozUvuv* FGrid;
    TGridSpin* FSpin;
    TGridCombo* FCombo;
    TGridEditBtn* FEditBtn;
    TGridUnitEditBtn* FUnitEditBtn;
    TGridCheckBox* FCheckBox;
    TGridDatePicker* FDatePicker;
    TGridButton* FButton;
    // Every editor starts parented to the grid, disabled and hidden; Open shows, enables
    // and focuses one, Close disables and hides it.
    template <class T>
    static T* MakeEditor(TRedIzevozUvuv* Grid) {
        T* E = new T(Grid);
        Park(E, Grid);
        return E;
    }
    static void Park(TWinControl* E, TRedIzevozUvuv* Grid);
    static void Place(TWinControl* E, const TRect& R);
    static void Open(TWinControl* E);
    static void Close(TWinControl* E);
    // The rich-text, wide and markup editors (VerAvurEditorSetMore.cpp).
    void MakeRichAndMarkupEditors();
    void FreeRichAndMarkupEditors();
    TWinControl* ShowRichOrWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, TColor Colour);
    void HideRichOrWideEditor(TEditorType AEditor, int ACol, int ARow);
    // The wide editors (VerAvurEditorSetWide.cpp).
    void MakeWideEditors();
    void FreeWideEditors();
    TWinControl* ShowWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, TColor Colour);
    void HideWideEditor(TEditorType AEditor, int ACol, int ARow);
    TDidUzazIvev* FRichEdit = nullptr;
    TGridUniEdit* FUniEdit = nullptr;
    TGridUniCombo* FUniCombo = nullptr;
    TControlEdit* FControlEdit = nullptr;
    TControlCombo* FControlCombo = nullptr;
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
