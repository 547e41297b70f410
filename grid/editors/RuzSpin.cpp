/*
 * Keeps a spin editor's value as the text in the edit: the getters parse that text, and the
 * setters format a value back into it, limiting numbers and dates on the way. Arrow buttons and
 * the up and down keys meet in Step, which reads the value, changes it by one increment of the
 * current kind and writes it back. Typed characters have to pass IsValidChar, and leaving the
 * control runs ClampOnExit. Dates and times set during loading are only stored, and Loaded turns
 * them into text. The text rectangle depends on the button's width, so it is set again after
 * window creation and after a resize.
 */
#include "grid/editors/RuzSpin.h"

#include "grid/editors/EditSideButton.h"

#include <algorithm>
#include <climits>

#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Whether Text holds Ch anywhere outside the selection [Start, Start + Length).
bool HoldsOutsideSelection(const String& Text, char Ch, int Start, int Length) {
    // A match inside the selection does not count, because the typed character replaces it: with
    // "-5" fully selected, a new minus is still allowed.
    for (size_t i = 0; i < Text.size(); ++i)
        if (Text[i] == Ch && (static_cast<int>(i) < Start || static_cast<int>(i) >= Start + Length)) return true;
    return false;
}

// An integer step that stays inside the 32-bit range instead of overflowing.
Integer AddClamped(Integer A, Int64 B) {
    // The sum is formed in 64 bits first: 2147483647 + 1 gives 2147483648, which is cut back to
    // 2147483647.
    return static_cast<Integer>(std::clamp<Int64>(static_cast<Int64>(A) + B, INT_MIN, INT_MAX));
}

}  // namespace

// ---- construction and layout -----------------------------------------------------------------

TRuzSpinEdit::TRuzSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    FButton = new TRuzSpinButton(this);
    EditSideButton::Attach(*this, FButton, 15, 17);
    // Goes through the virtual UpClick, so a derived editor's override sees button clicks too.
    // Sender is then the arrow pair, while the arrow keys pass the edit itself.
    FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
    FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
}

void TRuzSpinEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    // The alignment is applied only through the creation parameters, hence the RecreateWnd in
    // SetEditAign.
    SpinText::EditParams(Params, FEditAlign);
}

void TRuzSpinEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // The text rectangle belongs to the window, so a recreated window needs it set anew.
    SetEditRect();
}

void TRuzSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    const int margin = BorderStyle() == bsNone ? 1 : 0;
    // Keeps the text clear of the arrows. With a border, a client area of 100 by 20 and a button
    // 15 wide, the right edge is 100 - 15 - 0 - 2 = 83 and the bottom 21; without a border the
    // margin of 1 moves the right edge to 82.
    TRect loc(margin, margin, ClientWidth() - FButton->Width() - margin - 2, ClientHeight() + 1);
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&loc));
}

int TRuzSpinEdit::GetMinHeight() { return SpinText::MinEditHeight(Font(), BorderStyle() == bsSingle); }

void TRuzSpinEdit::SetDirection(TSpinDirection Value) {
    if (Value == FDirection) return;
    FDirection = Value;
    SpinText::TurnArrows(*this, FButton, Value);
}

void TRuzSpinEdit::SetEditAign(TEditAlign Value) {
    if (Value == FEditAlign) return;
    FEditAlign = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TRuzSpinEdit::SetSpinFlat(bool Value) {
    FSpinFlat = Value;
    SpinText::SetArrowsFlat(FButton, Value);
}

void TRuzSpinEdit::SetSpinTransparent(bool Value) {
    if (Value == FSpinTransparent) return;
    FSpinTransparent = Value;
    SpinText::SetArrowsTransparent(*this, FButton, Value);
}

void TRuzSpinEdit::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    FButton->SetIsWinXP(Value);
}

// ---- values ------------------------------------------------------------------------------

Integer TRuzSpinEdit::GetValue() { return SpinText::ReadInt(Text(), FMinValue); }

// Text that is no number reads as the float limit, never as the integer one.
double TRuzSpinEdit::GetFloatValue() { return SpinText::ReadFloat(Text(), FMinFloatValue); }

TDateTime TRuzSpinEdit::GetDateValue() {
    bool parsed;
    return SpinText::ReadDate(Text(), FMinDateValue, parsed);
}

TDateTime TRuzSpinEdit::GetTimeValue() {
    TDateTime t = 0;
    // Unreadable text counts as midnight; unlike dates, times have no lower limit to fall back on.
    return TryStrToTime(Text(), t) ? t : 0;
}

void TRuzSpinEdit::SetValue(Integer NewValue) {
    SetText(IntToStr(CheckValue(NewValue)));
    if (!FEditorEnabled) SelectAll();
}

void TRuzSpinEdit::SetFloatValue(double NewValue) {
    // Precision 2 shows 3.14159 as 3.14, while precision 0 does not fix the number of decimals at
    // all.
    const double c = CheckFloatValue(NewValue);
    // A negative precision is taken as none: the fixed form with no decimals.
    SetText(FPrecision == 0 ? FloatToStr(c) : FloatToStrF(c, ffFixed, 15, std::max(FPrecision, 0)));
}

void TRuzSpinEdit::SetTimeValue(TDateTime NewValue) {
    FTimeValue = NewValue;
    if (IsLoading()) return;
    SpinText::ReplaceKeepingCaret(*this, TimeToStr(NewValue));
}

void TRuzSpinEdit::SetDateValue(TDateTime NewValue) {
    // Kept as given at first, since the limits may not be loaded yet; Loaded later sends the date
    // through here again to be limited.
    FDateValue = NewValue;
    if (IsLoading()) return;
    FDateValue = CheckDateValue(NewValue);
    SpinText::ReplaceKeepingCaret(*this, DateToStr(FDateValue));
}

// Reads the current text as the new kind and writes it back, so a change of kind also reformats
// what is shown and, for numbers and dates, limits it.
void TRuzSpinEdit::SetSpinType(TRuzSpinType Value) {
    if (Value == sptHex) return;  // the grid's editor has no hexadecimal kind
    FSpinType = Value;
    switch (Value) {
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
    case sptHex: break;
    }
}

void TRuzSpinEdit::SetPrecision(Integer Value) {
    FPrecision = Value;
    if (FSpinType == sptFloat) SetFloatValue(GetFloatValue());
}

Integer TRuzSpinEdit::CheckValue(Integer NewValue) {
    return SpinText::Limited(NewValue, FMinValue, FMaxValue);
}

double TRuzSpinEdit::CheckFloatValue(double NewValue) {
    return SpinText::Limited(NewValue, FMinFloatValue, FMaxFloatValue);
}

TDateTime TRuzSpinEdit::CheckDateValue(TDateTime NewValue) {
    return SpinText::Limited(NewValue, FMinDateValue, FMaxDateValue);
}

void TRuzSpinEdit::Loaded() {
    TCustomMaskEdit::Loaded();
    // The stored date has to become text before SetSpinType runs, because that call reads the
    // value back from the text.
    if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
    if (FSpinType == sptTime) SetText(TimeToStr(FTimeValue));
    SetSpinType(FSpinType);
}

void TRuzSpinEdit::ClampOnExit() { SpinText::ClampOnExit(*this); }

// ---- steps -------------------------------------------------------------------------------

void TRuzSpinEdit::UpClick(TObject*) { Step(true); }
void TRuzSpinEdit::DownClick(TObject*) { Step(false); }

// Does one step for both the buttons and the arrow keys. Only ReadOnly stops it: with
// FEditorEnabled off, typing is refused but stepping still works.
void TRuzSpinEdit::Step(bool Up) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const int dir = Up ? 1 : -1;
    switch (FSpinType) {
    case sptNormal:
        // The 64-bit product and AddClamped keep a large increment from wrapping to the other sign
        // before SetValue applies the limits.
        SetValue(AddClamped(GetValue(), static_cast<Int64>(dir) * FIncrement));
        break;
    case sptFloat:
        SetFloatValue(GetFloatValue() + dir * FIncrementFloat);
        break;
    case sptDate: {
        // Day, month, year order: the caret's part is stepped.
        SetDateValue(SpinText::StepDate(GetDateValue(), Text(), SelStart(), dir, false));
        break;
    }
    case sptTime: {
        const int p = SelStart();
        int s1, s2;
        SpinText::SeparatorPositions(Text(), TimeSeparator, s1, s2);
        // Times are fractions of a day, so the steps are an hour, a minute and a second. In
        // "10:20:30" a caret at 1 steps the hours, at 4 the minutes and at 7 the seconds.
        const double step = p < s1 ? 1.0 / 24 : p < s2 ? 1.0 / 1440 : 1.0 / 86400;
        if (Up) {
            SetTimeValue(GetTimeValue() + step);
        } else {
            // Below midnight the time wraps to the end of the day.
            double t = GetTimeValue() + 1.0 - step;
            // One hour below 10:00 is 0.41667 + 1 - 0.04167 = 1.375, brought back to 0.375, or
            // 09:00. From 00:00 the sum is 0.95833, already 23:00, and stays.
            if (t > 1.0) t -= 1.0;
            SetTimeValue(t);
        }
        break;
    }
    case sptHex:
        break;
    }
}

// ---- keys and messages -------------------------------------------------------------------

bool TRuzSpinEdit::IsValidChar(char& Key) {
    // A plain char may be signed; characters above 127 would then be negative and pass the test
    // for control keys below 32.
    const unsigned char k = static_cast<unsigned char>(Key);
    const String text = Text();
    const int p = SelStart(), selLength = SelLength();
    const bool numeric = FSpinType == sptNormal || FSpinType == sptFloat;
    // Lets a date or time separator through in a numeric editor when the locale uses the same
    // character as a number sign, such as '-' for both dates and minus.
    auto numberChar = [&] { return Key == DecimalSeparator || Key == ThousandSeparator || Key == '-' || Key == '+'; };

    // Starts from every character that some kind could use; the tests below only take characters
    // away.
    bool result = Key == DecimalSeparator || Key == ThousandSeparator || Key == DateSeparator ||
                  Key == TimeSeparator || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') ||
                  (k < 32 && k != 13);
    if (Key == TimeSeparator && FSpinType != sptTime && !(numeric && numberChar())) result = false;
    if (Key == DateSeparator && FSpinType != sptDate && !(numeric && numberChar())) result = false;
    // A minus fits only at the very start, and only if no other one remains outside the selection.
    if (Key == '-' && (p > 0 || HoldsOutsideSelection(text, '-', p, selLength))) result = false;
    // Backspace, Enter and Escape skip these tests, so a full set of decimals can still be
    // deleted.
    if (FSpinType == sptFloat && k != 8 && k != 13 && k != 27) {
        if (Key == ThousandSeparator) result = false;
        if (Key == DecimalSeparator && HoldsOutsideSelection(text, DecimalSeparator, p, selLength)) result = false;
        const size_t sep = text.find(DecimalSeparator);
        if (FPrecision > 0 && sep != String::npos && result && selLength == 0) {
            // With precision 2 and "3.14", q is 2: at caret 4 a digit is refused since the length
            // 4 reaches 2 + 2, but at caret 1 it joins the whole part. A selection lifts the check
            // because typing replaces it.
            const int q = static_cast<int>(sep) + 1;
            // No more decimals than the precision.
            if (p >= q && static_cast<int>(text.size()) >= q + FPrecision) result = false;
        }
    }
    if (FSpinType == sptTime && Key == TimeSeparator && std::count(text.begin(), text.end(), TimeSeparator) >= 2)
        result = false;
    // Without typing, printable characters and Backspace are refused, but other control characters
    // such as Ctrl+C still pass.
    if (!FEditorEnabled && result && (k >= 32 || k == 8)) result = false;
    return result;
}

void TRuzSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_RETURN && FReturnIsTab) {
        Key = VK_TAB;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
    // Delete produces no character message, so IsValidChar cannot stop it and it has to be dropped
    // here.
    if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TRuzSpinEdit::KeyPress(char& Key) {
    if (SpinText::KeepKey(IsValidChar(Key), Key)) TCustomMaskEdit::KeyPress(Key);
}

void TRuzSpinEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // The arrows step at the window's level: no OnKeyDown for them.
        if (Message.WParam == VK_UP || Message.WParam == VK_DOWN) {
            if (Message.WParam == VK_UP) UpClick(this);
            else DownClick(this);
            Message.Result = 0;
            return;
        }
        break;
    case WM_CHAR:
        // The keypad's decimal key (its scan code has bit 22 of the key data) types the
        // locale's separator.
        if (Message.WParam == '.' && FExcelStyleDecimalSeparator && (Message.LParam & (1 << 22)) != 0)
            Message.WParam = static_cast<unsigned char>(DecimalSeparator);
        break;
    case WM_CUT:
    case WM_PASTE:
    case CM_ENTER:
        if (!SpinText::Admit(*this, FEditorEnabled, Message)) return;
        break;
    case CM_EXIT:
        TCustomMaskEdit::WndProc(Message);
        // Runs after the inherited exit handling, so it works on the text that handling leaves
        // behind.
        ClampOnExit();
        return;
    case WM_SIZE: {
        TCustomMaskEdit::WndProc(Message);
        EditSideButton::FitAfterResize(*this, FButton, GetMinHeight());
        // Has to follow the button's fitting, because the rectangle is computed from the button's
        // width and the new client size.
        SetEditRect();
        return;
    }
    default:
        break;
    }
    TCustomMaskEdit::WndProc(Message);
}
