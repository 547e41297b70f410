#pragma once
// Shared by both spin edits: the locale's separators, the parts of a stepped text, the
// minimum height of a one-line edit, the date and time arithmetic of a step, the limits
// of a value and the styles of the edit's window.
#include "grid/editors/SpinTypes.h"
#include "platform/ui/controls/StdEdit.h"

class TRuzSpinButton;

namespace SpinText {
// 1-based positions of the first Sep in Text and of the next one after it (0: none).
void SeparatorPositions(const String& Text, char Sep, int& S1, int& S2);
// The date one year on (or back), the day cut to the month's length.
TDateTime AddYears(TDateTime Date, int Years);
// Text height of the screen's default font and of Font, the smaller one.
void FontHeights(TFont* Font, int& Default, int& Own);
// The least height of a one-line spin edit in Font: its text, a quarter of the smaller
// text height as margin, and the border's lines when it has one.
int MinEditHeight(TFont* Font, bool Bordered);

// The window styles of a spin edit: several lines (so that the text rectangle can keep
// clear of the arrows), children clipped, and the text aligned as Align says.
void EditParams(TCreateParams& Params, TEditAlign Align);

// The whole number Text shows, Fallback for text that is no whole number.
Integer ReadInt(const String& Text, Integer Fallback);
// The number Text shows, Fallback for text that is no number.
double ReadFloat(const String& Text, double Fallback);
// The date Text shows: now for an empty text or "0", Fallback for text that is no date.
// Parsed tells whether the date was read from the text.
TDateTime ReadDate(const String& Text, TDateTime Fallback, bool& Parsed);
// Date stepped by Dir in the part of Text (a date in the locale's order) the caret at
// Caret stands in: days, months or years. MonthFirst: the month is the first part.
TDateTime StepDate(TDateTime Date, const String& Text, int Caret, int Dir, bool MonthFirst);

// What a spin edit does before its edit handles Message: cutting and pasting are refused
// (false) while its text may not be changed; on entering, AutoSelect selects the whole
// text unless a click is placing the caret in a text that may be edited.
bool Admit(TCustomEdit& Edit, bool EditorEnabled, const TMessage& Message);

// A typed key the edit refuses (not Valid) becomes 0, with a beep. Tells whether a key
// is left for the edit.
bool KeepKey(bool Valid, char& Key);

// The arrows (Arrows) of the spin edit Edit. A change that moves them lays Edit out
// again: a width nudge makes it place them anew.
void Relayout(TControl& Edit);
void TurnArrows(TControl& Edit, TRuzSpinButton* Arrows, TSpinDirection Direction);
void SetArrowsFlat(TRuzSpinButton* Arrows, bool Flat);
void SetArrowsTransparent(TControl& Edit, TRuzSpinButton* Arrows, bool Transparent);

// Writes Text into Edit with the caret where it was.
void ReplaceKeepingCaret(TCustomEdit& Edit, const String& Text);

// Value held to [Min, Max]; equal limits mean no limits.
template <class T>
T Limited(T Value, T Min, T Max) {
    if (Min == Max) return Value;
    if (Value < Min) return Min;
    if (Value > Max) return Max;
    return Value;
}

// On leaving the edit, a value outside its limits is written again, held to them. The
// time setter does not clamp: an out-of-range time is only written again. Hexadecimal
// text is the caller's.
template <class TEdit>
void ClampOnExit(TEdit& Edit) {
    switch (Edit.SpinType()) {
    case sptNormal:
        if (Edit.CheckValue(Edit.GetValue()) != Edit.GetValue()) Edit.SetValue(Edit.GetValue());
        break;
    case sptFloat:
        if (Edit.CheckFloatValue(Edit.GetFloatValue()) != Edit.GetFloatValue()) Edit.SetFloatValue(Edit.GetFloatValue());
        break;
    case sptDate:
        if (Edit.CheckDateValue(Edit.GetDateValue()) != Edit.GetDateValue()) Edit.SetDateValue(Edit.GetDateValue());
        break;
    case sptTime:
        if (Edit.CheckDateValue(Edit.GetTimeValue()) != Edit.GetTimeValue()) Edit.SetTimeValue(Edit.GetTimeValue());
        break;
    case sptHex:
        break;
    }
}
}  // namespace SpinText
