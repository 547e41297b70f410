// Opening the grid's special editors over a cell and writing their values back.
#include "grid/editors/VerAvurEditorSet.h"

#include <cctype>
#include <cstdint>

#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "grid/editors/VerAvurPlainEdit.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

namespace GridEditorText {

// Opens an editing control over a grid cell, fills it from the cell's text and writes the result
// back when it closes. TGridEditors keeps one control of each kind and lends it from cell to cell:
// ShowEditor places, loads and focuses it, HideEditor stores its value and hides it. Several
// editor types share a control, so HideEditor has to be given the type ShowEditor was called with,
// or the value is read from the wrong one or in the wrong form. The text helpers turn free cell
// text into the numbers and units the controls take.
Integer LeadingInteger(const String& Text) {
    size_t I = 0;
    while (I < Text.size() && Text[I] == ' ') ++I;
    bool Negative = false;
    // One sign of either kind is consumed, but only a minus makes the value negative.
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) Negative = Text[I++] == '-';
    int Base = 10;
    // Both "$1F" and "0x1F" are read as base 16 and give 31.
    if (I < Text.size() && Text[I] == '$') {
        Base = 16;
        ++I;
    } else if (I + 1 < Text.size() && Text[I] == '0' && (Text[I + 1] == 'x' || Text[I + 1] == 'X')) {
        Base = 16;
        I += 2;
    }
    Int64 Value = 0;
    for (; I < Text.size(); ++I) {
        const int C = static_cast<unsigned char>(Text[I]);
        int Digit;
        if (std::isdigit(C)) Digit = C - '0';
        else if (Base == 16 && std::isxdigit(C)) Digit = std::tolower(C) - 'a' + 10;
        else break;
        Value = Value * Base + Digit;
        // Stopping here keeps the 64-bit value from overflowing however many digits follow. The
        // bound is one above the largest Integer because 2147483648 is still needed for the
        // smallest negative one.
        if (Value > Int64(INT32_MAX) + 1) break;
    }
    Value = Negative ? -Value : Value;
    // "-2147483648" comes through unchanged, while "2147483648" and "99999999999" both end as
    // 2147483647. A text without leading digits gives 0.
    return static_cast<Integer>(std::max<Int64>(std::min<Int64>(Value, INT32_MAX), -Int64(INT32_MAX) - 1));
}

// Cuts at the first character that cannot belong to a number, without checking that the front part
// is one: "12.5kg" gives "12.5" and "kg", "kg" gives an empty number. A blank stays with the unit,
// so joining the two parts again restores the text exactly.
void SplitNumberUnit(const String& Text, String& Number, String& Unit) {
    size_t I = 0;
    while (I < Text.size() && (std::isdigit(static_cast<unsigned char>(Text[I])) || Text[I] == ',' ||
                               Text[I] == '-' || Text[I] == '.'))
        ++I;
    Number = Text.substr(0, I);
    Unit = Text.substr(I);
}

}  // namespace GridEditorText

void TGridEditors::Park(TWinControl* E, TRedIzevozUvuv* Grid) {
    E->SetParent(Grid);
    E->SetEnabled(false);
    E->SetVisible(false);
}

// The control ends one pixel short of the cell on the right and below: a cell from 10 to 74 gets a
// width of 63.
void TGridEditors::Place(TWinControl* E, const TRect& R) {
    E->SetBounds(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
}

void TGridEditors::Open(TWinControl* E) {
    E->SetVisible(true);
    E->SetEnabled(true);
    // CanFocus is true only for a control that is visible and enabled, so this has to come last.
    if (E->CanFocus()) E->SetFocus();
}

void TGridEditors::Close(TWinControl* E) {
    E->SetEnabled(false);
    E->SetVisible(false);
}

namespace {
// The float text of a cell as a number: thousands separators go, the locale's decimal
// separator counts, and a text that is no number reads as far as it is one.
double LeadingFloat(const String& Text) {
    // Separators go first; only then is each remaining point turned into the locale's decimal
    // separator, so the two cannot be mixed up.
    String S = RemoveSeps(Text);
    for (char& C : S)
        if (C == '.') C = DecimalSeparator;
    // Characters are dropped from the end until the rest converts: "12.5kg" fails, "12.5k" fails,
    // "12.5" is taken. When nothing converts the result is 0.
    while (!S.empty()) {
        Extended V;
        if (TryStrToFloat(S, V)) return V;
        S.pop_back();
    }
    return 0.0;
}
}  // namespace

TGridEditors::TGridEditors(TRedIzevozUvuv* Grid) : FGrid(Grid) {
    FSpin = MakeEditor<TGridSpin>(Grid);
    FSpin->SetBorderStyle(bsNone);
    FSpin->SetIsWinXP(Grid->IsWinXP());
    FCombo = MakeEditor<TGridCombo>(Grid);
    FEditBtn = MakeEditor<TGridEditBtn>(Grid);
    FEditBtn->SetBorderStyle(bsNone);
    FEditBtn->SetIsWinXP(Grid->IsWinXP());
    FUnitEditBtn = MakeEditor<TGridUnitEditBtn>(Grid);
    FUnitEditBtn->SetBorderStyle(bsNone);
    FUnitEditBtn->SetIsWinXP(Grid->IsWinXP());
    FCheckBox = MakeEditor<TGridCheckBox>(Grid);
    FDatePicker = MakeEditor<TGridDatePicker>(Grid);
    FButton = MakeEditor<TGridButton>(Grid);
    MakeRichAndMarkupEditors();
}

TGridEditors::~TGridEditors() {
    // The controls belong to this set and are freed in the reverse order of their making.
    FreeRichAndMarkupEditors();
    delete FButton;
    delete FDatePicker;
    delete FCheckBox;
    delete FUnitEditBtn;
    delete FEditBtn;
    delete FCombo;
    delete FSpin;
}

TInplaceEdit* TGridEditors::CreatePlainEditor() { return new TDizEdeviruDore(FGrid); }

TWinControl* TGridEditors::ShowEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, const String& Text) {
    const int W = R.Right - R.Left - 1, H = R.Bottom - R.Top - 1;
    const TColor Colour = GridEditorLook(FGrid, ACol, FGrid->Row());
    const int Real = FGrid->RemapCol(ACol);
    switch (AEditor) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit:
        Place(FSpin, R);
        // The spin edit is made visible before it is loaded, and it takes the focus only after its
        // value is in.
        FSpin->SetVisible(true);
        FSpin->SetEnabled(true);
        FSpin->SetColor(Colour);
        FSpin->SetExcelStyleDecimalSeparator(FGrid->ExcelStyleDecimalSeparator());
        if (AEditor == edSpinEdit) {
            FSpin->SetSpinType(sptNormal);
            // The sign stays: "-12x" opens as -12.
            FSpin->SetValue(GridEditorText::LeadingInteger(Text));
        } else if (AEditor == edFloatSpinEdit) {
            FSpin->SetSpinType(sptFloat);
            FSpin->SetFloatValue(LeadingFloat(Text));
        } else if (AEditor == edTimeSpinEdit) {
            FSpin->SetSpinType(sptTime);
            FSpin->SetText(Text);
        } else {
            TDateTime D = 0;
            // An empty or unreadable date opens on the current one, and HideEditor then stores
            // that date even if the user changes nothing.
            if (Text.empty() || !TryStrToDate(Text, D)) D = Now();
            FSpin->SetDateValue(D);
            FSpin->SetSpinType(sptDate);
        }
        if (FSpin->CanFocus()) FSpin->SetFocus();
        return FSpin;
    case edComboEdit:
    case edComboList: {
        FCombo->SetBounds(R.Left, R.Top, 0, 0);
        FCombo->SetDroppedDown(false);
        FCombo->SetEnabled(true);
        if (AEditor == edComboList) {
            FCombo->SetStyle(csDropDownList);
            // The list opens on the cell's own text; if that is not among the items, on
            // ComboSelection, or on the first item when that is negative. An index past the end,
            // as in an empty list, becomes -1 and selects nothing.
            int I = FCombo->Items()->IndexOf(FGrid->Cells(Real, ARow));
            if (I < 0) I = FGrid->ComboSelection() < 0 ? 0 : FGrid->ComboSelection();
            FCombo->SetItemIndex(I < FCombo->Items()->Count() ? I : -1);
        } else {
            FCombo->SetStyle(csDropDown);
            FCombo->SetText(Text);
        }
        // A drop-down combo's height includes its open list: with items of 16, 8 of them shown and
        // H at 20, it is 16 * 9 + 20 = 164.
        FCombo->SetBounds(R.Left, R.Top, W, FCombo->ItemHeight() * (FCombo->DropDownCount() + 1) + H);
        FCombo->SetColor(Colour);
        FCombo->SetVisible(true);
        const TGridLook Look = FGrid->Look();
        const bool Flat = Look == glSoft || Look == glBrio || Look == glXP || Look == glListView;
        FCombo->SetFlat(Flat);
        FCombo->SetEtched(Flat);
        if (FGrid->Navigation()->AutoComboDropSize()) FCombo->SizeDropDownWidth();
        if (FCombo->CanFocus()) FCombo->SetFocus();
        // The list drops last, when size, style and focus are settled.
        FCombo->SetDroppedDown(FGrid->MouseActions()->DirectComboDrop());
        return FCombo;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
        Place(FEditBtn, R);
        FEditBtn->SetText(Text);
        FEditBtn->SetMaxLength(FGrid->GetEditLimit());
        FEditBtn->SetColor(Colour);
        Open(FEditBtn);
        return FEditBtn;
    case edUnitEditBtn: {
        Place(FUnitEditBtn, R);
        FUnitEditBtn->SetMaxLength(FGrid->GetEditLimit());
        String Number, Unit;
        // The number goes into the edit field and the unit into UnitID; HideEditor joins them
        // again in the same order.
        GridEditorText::SplitNumberUnit(Text, Number, Unit);
        FUnitEditBtn->SetText(Number);
        FUnitEditBtn->SetUnitID(Unit);
        FUnitEditBtn->SetColor(Colour);
        Open(FUnitEditBtn);
        return FUnitEditBtn;
    }
    case edCheckBox:
        Place(FCheckBox, R);
        FCheckBox->SetCaption(Text);
        FCheckBox->SetChecked(false);
        Open(FCheckBox);
        return FCheckBox;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: {
        TDateTime D = 0;
        const bool Time = AEditor == edTimeEdit;
        // The text is read as a time or as a date according to the editor type, and the current
        // moment stands in when it cannot be read.
        if (Text.empty() || !(Time ? TryStrToTime(Text, D) : TryStrToDate(Text, D))) D = Now();
        FDatePicker->SetKind(Time ? dtkTime : dtkDate);
        if (Time) FDatePicker->SetTime(D);
        else FDatePicker->SetDate(D);
        if (AEditor == edDateEditUpDown) FDatePicker->SetDateMode(dmUpDown);
        FDatePicker->SetBounds(R.Left, R.Top, W, std::max(H, 1));
        FDatePicker->SetColor(Colour);
        Open(FDatePicker);
        if (!Time && FGrid->MouseActions()->DirectDateDrop() && FDatePicker->HandleAllocated())
            SendMessage(FDatePicker->Handle(), WM_KEYDOWN, VK_F4, 0);
        return FDatePicker;
    }
    case edButton:
        // The button is one pixel larger on each side than the other editors: for a cell from 10
        // to 74 it starts at 9 and is 65 wide.
        FButton->SetBounds(R.Left - 1, R.Top - 1, W + 2, H + 2);
        FButton->SetCaption(Text);
        Open(FButton);
        return FButton;
    default: return ShowRichOrWideEditor(AEditor, ACol, ARow, R, Colour);
    }
}

void TGridEditors::HideEditor(TEditorType AEditor, int ACol, int ARow) {
    switch (AEditor) {
    case edSpinEdit:
    case edTimeSpinEdit:
        // The value is taken from the control before it is closed; plain and time spin edits both
        // store their text as it stands.
        FGrid->UpdateEditingCell(ACol, ARow, FSpin->Text());
        Close(FSpin);
        break;
    case edFloatSpinEdit:
        // Float and date spin edits hand over a value instead of a text.
        FGrid->SetFloats(ACol, ARow, FSpin->FloatValue());
        Close(FSpin);
        break;
    case edDateSpinEdit:
        FGrid->SetDates(ACol, ARow, FSpin->DateValue());
        Close(FSpin);
        break;
    case edComboEdit:
    case edComboList:
        FGrid->UpdateEditingCell(ACol, ARow, FCombo->Text());
        Close(FCombo);
        break;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
        FGrid->UpdateEditingCell(ACol, ARow, FEditBtn->Text());
        Close(FEditBtn);
        break;
    case edUnitEditBtn:
        FGrid->UpdateEditingCell(ACol, ARow, FUnitEditBtn->Text() + FUnitEditBtn->UnitID());
        Close(FUnitEditBtn);
        break;
    // The check box and the button are only hidden; no cell text is written for them here.
    case edCheckBox: Close(FCheckBox); break;
    case edButton: Close(FButton); break;
    case edDateEdit:
    case edDateEditUpDown:
        // A date picker whose own check mark is off means no date, so the cell is emptied.
        FGrid->UpdateEditingCell(ACol, ARow, FDatePicker->Checked() ? DateToStr(FDatePicker->Date()) : String());
        Close(FDatePicker);
        break;
    case edTimeEdit:
        FGrid->UpdateEditingCell(ACol, ARow, TimeToStr(FDatePicker->Time()));
        Close(FDatePicker);
        break;
    default: HideRichOrWideEditor(AEditor, ACol, ARow); break;
    }
}

void RegisterGridEditors() {
    // Each grid gets a set of its own through this factory, so registration has to come before a
    // grid asks for its editors.
    SetGridEditorSetFactory([](TRedIzevozUvuv* Grid) { return std::make_unique<TGridEditors>(Grid); });
}

// Gives null for a null grid, and also when the grid has no editor set or one of another class;
// the two functions below pass that null on, so their callers must test for it.
TGridEditors* GridEditors(TRedIzevozUvuv* Grid) { return Grid ? dynamic_cast<TGridEditors*>(Grid->EditorSet()) : nullptr; }

TGridSpin* GridSpinEditor(TRedIzevozUvuv* Grid) {
    TGridEditors* E = GridEditors(Grid);
    return E ? E->Spin() : nullptr;
}

TGridCombo* GridComboEditor(TRedIzevozUvuv* Grid) {
    TGridEditors* E = GridEditors(Grid);
    return E ? E->Combo() : nullptr;
}
