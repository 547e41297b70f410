#pragma once
// The date and time picker: the date (short or long format) or the time in a sunken
// box, one field of it (day, month, year, hours...) selected and changed with the
// arrow keys or typed digits; in the combo style a button drops a month calendar
// down; an optional check box says whether a value is set at all.
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

class TMonthCalendarPopup;

enum TDateTimeKind : int { dtkDate, dtkTime };
enum TDTDateFormat : int { dfShort, dfLong };
enum TDTDateMode : int { dmComboBox, dmUpDown };

class TDateTimePicker : public TCustomControl {
public:
    explicit TDateTimePicker(TComponent* AOwner);
    ~TDateTimePicker() override;

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value);
    // The day part, and the time part.
    TDateTime Date() const;
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    TDateTime MinDate() const { return FMinDate; }
    void SetMinDate(TDateTime Value) { FMinDate = Value; }
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime Value) { FMaxDate = Value; }
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value);
    TDTDateFormat DateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat Value);
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode Value);
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

    // The text shown, in the format of Kind and DateFormat.
    String Text() const;
    // The calendar while it is dropped down; null otherwise.
    TMonthCalendarPopup* Calendar() const { return FCalendar.get(); }
    bool DroppedDown() const { return FCalendar != nullptr; }
    void DropDown();
    void CloseUp();
    // Where the drop-down button and the check box are (client coordinates).
    TRect ButtonRect();
    TRect CheckBoxRect();
    // The field selected for the keys (0 first); its span in Text().
    int SelectedField() const { return FField; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    struct TField {
        char Kind;      // 'd', 'm', 'y', 'h', 'n', 's'; 0 for a literal
        String Format;  // the format letters ("dd", "yyyy") or the literal text
        int Start = 0;  // in the shown text
        int Length = 0;
    };
    String FormatText() const;
    std::vector<TField> Fields() const;
    int EditableFieldCount() const;
    const TField* FieldAt(int Index) const;
    void StepField(int Delta);
    void TypeDigit(int Digit);
    void Changed(TDateTime Value);
    TRect TextRect();
    int FieldAtX(int X);

    TDateTime FDateTime = 0;
    TDateTime FMinDate = 0, FMaxDate = 0;  // 0: no limit
    TDateTimeKind FKind = dtkDate;
    TDTDateFormat FDateFormat = dfShort;
    TDTDateMode FDateMode = dmComboBox;
    bool FShowCheckbox = false, FChecked = true;
    int FField = 0;
    String FTyped;
    std::unique_ptr<TMonthCalendarPopup> FCalendar;
    std::function<bool(MSG&)> FPreviousFilter;
};
