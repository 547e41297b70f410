#pragma once
// The number input dialog: asks for one value, in one of four modes, for the parameter
// grid's date-time cells and for the polling client. The caller sets the mode, where the
// value lives and the prompt, shows the dialog modally, and finds the value changed
// when it ended with OK.
#include "platform/ui/Forms.h"

class TDateTimePicker;
class TLabel;
class TVivIdovEdit;
class TZEVButton;

// What the dialog asks for.
enum TNumInputMode : Byte {
    NumInputWord = 0,      // a small unsigned integer (0..10000) in a 16-bit number
    NumInputCardinal = 1,  // an unsigned 32-bit number
    NumInputDateTime = 2,  // a date and a time of day
    NumInputSingle = 3,    // a float
};

class TNumInput_Form : public TForm {
public:
    explicit TNumInput_Form(TComponent* AOwner);
    ~TNumInput_Form() override;

    // ---- components ----
    TLabel* Info_Label = nullptr;  // the caller's prompt
    TVivIdovEdit* Val_VivIdovEdit = nullptr;
    TDateTimePicker* DateEdit_DateTimePicker = nullptr;  // shown for dates only
    TZEVButton* OK_ZEVButton = nullptr;
    TZEVButton* Cancel_ZEVButton = nullptr;

    // ---- set by the caller ----
    Byte Mode = NumInputWord;
    // Where the value of the mode lives; OK writes it back there.
    Word* WordValue = nullptr;          // mode 0
    Cardinal* CardinalValue = nullptr;  // mode 1
    TDateTime* DateTimeValue = nullptr; // mode 2: days since 1899-12-30 plus the time of day
    Single* SingleValue = nullptr;      // mode 3

    void FormShow(TObject* Sender);
    void OK_ZEVButtonClick(TObject* Sender);

private:
    // The value edit alone, or right of the date picker.
    void PlaceValueEdit(bool BesideDate);
};

// The number input dialog once it is built.
extern TNumInput_Form* NumInput_Form;
