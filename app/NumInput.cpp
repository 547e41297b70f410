// The number input dialog: the value edit prepared by mode when the dialog shows, and
// the value written back on OK.
#include "app/NumInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "controls/ZEVButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/Labels.h"

// Asks the user for one number or date-time and stores it through a pointer the caller provides.
// Mode selects one case in FormShow, which loads and limits the controls, and the matching case in
// OK_ZEVButtonClick, which writes the result back, so a new mode needs both. The same controls
// serve each showing, so Mode and the pointer for it must be set before the dialog shows. With a
// null pointer nothing is loaded and nothing is written.
TNumInput_Form* NumInput_Form = nullptr;

namespace {

constexpr Integer NumInputWordMax = 10000;
// 2^32 - 1, which a double holds exactly, so a value clamped to it still fits a Cardinal after
// rounding.
constexpr double NumInputCardinalMax = 4294967295.0;
// The float edit's designed step; the unsigned mode steps by whole numbers.
constexpr double NumInputFloatStep = 0.1;

// Layout of the dialog's client area.
constexpr int NumInputWidth = 320;
// The rows must fit this height: the prompt ends at 38, the edit spans 44 to 65 and the buttons 80
// to 105, leaving 11 below.
constexpr int NumInputHeight = 116;
constexpr int NumInputMargin = 12;
constexpr int NumInputPromptHeight = 30;
constexpr int NumInputEditTop = 44;
constexpr int NumInputEditHeight = 21;
constexpr int NumInputDateWidth = 120;
constexpr int NumInputValueWidth = 140;
constexpr int NumInputTimeWidth = 100;
constexpr int NumInputButtonTop = 80;
constexpr int NumInputButtonWidth = 75;
constexpr int NumInputButtonHeight = 25;
constexpr int NumInputButtonGap = 6;

}  // namespace

TNumInput_Form::TNumInput_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("NumInput_Form");
    SetCaption("Укажите значение");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetAutoScroll(false);
    SetClientWidth(NumInputWidth);
    SetClientHeight(NumInputHeight);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };

    BeginLoading();
    Info_Label = new TLabel(this);
    Info_Label->SetName("Info_Label");
    Info_Label->SetAutoSize(false);
    Info_Label->SetWordWrap(true);
    DateEdit_DateTimePicker = new TDateTimePicker(this);
    DateEdit_DateTimePicker->SetName("DateEdit_DateTimePicker");
    DateEdit_DateTimePicker->SetKind(dtkDate);
    DateEdit_DateTimePicker->SetDateMode(dmComboBox);
    DateEdit_DateTimePicker->SetDateFormat(dfShort);
    DateEdit_DateTimePicker->SetVisible(false);
    Val_VivIdovEdit = new TVivIdovEdit(this);
    Val_VivIdovEdit->SetName("Val_VivIdovEdit");
    Val_VivIdovEdit->SetIncrementFloat(NumInputFloatStep);
    OK_ZEVButton = new TZEVButton(this);
    OK_ZEVButton->SetName("OK_ZEVButton");
    OK_ZEVButton->SetCaption("OK");
    OK_ZEVButton->SetModalResult(mrOk);
    OK_ZEVButton->SetDefault(true);
    OK_ZEVButton->OnClick = [this](TObject* Sender) { OK_ZEVButtonClick(Sender); };
    // Cancel gets no OnClick handler: it only ends the dialog with mrCancel, so the caller's value
    // stays as it was.
    Cancel_ZEVButton = new TZEVButton(this);
    Cancel_ZEVButton->SetName("Cancel_ZEVButton");
    Cancel_ZEVButton->SetCaption("Отмена");
    Cancel_ZEVButton->SetModalResult(mrCancel);
    Cancel_ZEVButton->SetCancel(true);
    EndLoading();

    const int contentWidth = NumInputWidth - 2 * NumInputMargin;
    Info_Label->SetParent(this);
    Info_Label->SetBounds(NumInputMargin, 8, contentWidth, NumInputPromptHeight);
    DateEdit_DateTimePicker->SetParent(this);
    DateEdit_DateTimePicker->SetBounds(NumInputMargin, NumInputEditTop, NumInputDateWidth, NumInputEditHeight);
    Val_VivIdovEdit->SetParent(this);
    PlaceValueEdit(false);
    // The buttons are laid out from the right edge: Cancel starts at 320 - 12 - 75 = 233 and OK at
    // 233 - 6 - 75 = 152.
    const int cancelLeft = NumInputWidth - NumInputMargin - NumInputButtonWidth;
    OK_ZEVButton->SetParent(this);
    OK_ZEVButton->SetBounds(cancelLeft - NumInputButtonGap - NumInputButtonWidth, NumInputButtonTop,
                            NumInputButtonWidth, NumInputButtonHeight);
    Cancel_ZEVButton->SetParent(this);
    Cancel_ZEVButton->SetBounds(cancelLeft, NumInputButtonTop, NumInputButtonWidth, NumInputButtonHeight);
    // The first dialog built becomes the global one; a later instance leaves it alone.
    if (!NumInput_Form) NumInput_Form = this;
}

// The handlers capture this, so they are dropped before the base class is torn down. The global
// pointer is cleared only by the instance it points to.
TNumInput_Form::~TNumInput_Form() {
    OnShow = nullptr;
    OK_ZEVButton->OnClick = nullptr;
    if (NumInput_Form == this) NumInput_Form = nullptr;
}

// Beside the date the edit starts at 12 + 120 + 8 = 140 and ends at 240, inside the 308 that the
// margin allows; alone it spans 12 to 152.
void TNumInput_Form::PlaceValueEdit(bool BesideDate) {
    if (BesideDate)
        Val_VivIdovEdit->SetBounds(NumInputMargin + NumInputDateWidth + 8, NumInputEditTop, NumInputTimeWidth,
                                   NumInputEditHeight);
    else
        Val_VivIdovEdit->SetBounds(NumInputMargin, NumInputEditTop, NumInputValueWidth, NumInputEditHeight);
}

void TNumInput_Form::FormShow(TObject*) {
    TVivIdovEdit* spin = Val_VivIdovEdit;
    // An earlier showing may have been for a date, so the picker is hidden again and only the
    // date-time case brings it back.
    DateEdit_DateTimePicker->SetVisible(false);
    PlaceValueEdit(Mode == NumInputDateTime);
    // Only the unsigned 32-bit mode limits the float value.
    spin->SetMinFloatValue(0);
    spin->SetMaxFloatValue(0);
    switch (Mode) {
    case NumInputWord:
        spin->SetSpinType(sptNormal);
        spin->SetMinValue(0);
        spin->SetMaxValue(NumInputWordMax);
        spin->SetSigned(false);
        if (WordValue) spin->SetValue(*WordValue);
        break;
    case NumInputCardinal:
        spin->SetSpinType(sptFloat);
        spin->SetMinValue(0);
        spin->SetMaxValue(static_cast<Integer>(0xFFFFFFFFu));  // all ones: the unsigned maximum
        // The float edit keeps to the same range, so no step leaves what 32 bits hold.
        spin->SetMinFloatValue(0);
        spin->SetMaxFloatValue(NumInputCardinalMax);
        spin->SetSigned(false);
        // This whole step stays in the edit after the dialog closes, which is why the float mode
        // sets its own step again.
        spin->SetIncrementFloat(1.0);
        if (CardinalValue) spin->SetFloatValue(*CardinalValue);
        break;
    case NumInputDateTime:
        // Both controls get the full date-time; on OK the picker supplies the day and this edit
        // the time of day.
        if (DateTimeValue) spin->SetTimeValue(*DateTimeValue);
        spin->SetSpinType(sptTime);
        DateEdit_DateTimePicker->SetVisible(true);
        if (DateTimeValue) DateEdit_DateTimePicker->SetDateTime(*DateTimeValue);
        break;
    case NumInputSingle:
        spin->SetSpinType(sptFloat);
        spin->SetMinValue(0);
        spin->SetMaxValue(0);
        spin->SetSigned(false);
        spin->SetIncrementFloat(NumInputFloatStep);
        if (SingleValue) spin->SetFloatValue(*SingleValue);
        break;
    // Mode is a plain Byte, so it can hold a number outside the four modes; nothing is loaded
    // then.
    default:
        break;
    }
    // Typing starts in the first field of the value.
    TWinControl* first = Mode == NumInputDateTime ? static_cast<TWinControl*>(DateEdit_DateTimePicker) : spin;
    if (first->CanFocus()) SetActiveControl(first);
}

void TNumInput_Form::OK_ZEVButtonClick(TObject*) {
    TVivIdovEdit* spin = Val_VivIdovEdit;
    switch (Mode) {
    case NumInputWord:
        // A typed number beyond the range is taken as the range's end, as leaving the edit does.
        if (WordValue) *WordValue = static_cast<Word>(spin->CheckValue(spin->GetValue()));
        break;
    case NumInputCardinal:
        // Clamping comes before the conversion, because a double outside the Cardinal range has no
        // defined result: 5000000000 becomes 4294967295 and -3 becomes 0.
        if (CardinalValue)
            *CardinalValue = static_cast<Cardinal>(Round(std::clamp(spin->GetFloatValue(), 0.0, NumInputCardinalMax)));
        break;
    case NumInputDateTime:
        if (DateTimeValue) {
            // Only the fraction of the time and the whole days of the date are kept: a picker at
            // 45000.25 and a time of 0.75 give 45000.75.
            const TDateTime time = spin->GetTimeValue();
            *DateTimeValue = std::trunc(DateEdit_DateTimePicker->DateTime()) + (time - std::trunc(time));
        }
        break;
    case NumInputSingle:
        // A double beyond the float range is cut to its end before narrowing, so 1e39 is stored as
        // FLT_MAX.
        if (SingleValue)
            *SingleValue = static_cast<Single>(std::clamp(spin->GetFloatValue(), -double{FLT_MAX}, double{FLT_MAX}));
        break;
    default:
        break;
    }
}
