// The stand-alone spin edit: its values, steps, keys and character filter.
#include "grid/editors/VivIdov.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>

#include "grid/editors/SpinText.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

// An integer step that stays inside the 32-bit range instead of overflowing.
Integer AddSaturated(Integer A, Int64 B) {
    return static_cast<Integer>(std::clamp<Int64>(static_cast<Int64>(A) + B, INT_MIN, INT_MAX));
}

// A time as whole milliseconds, so that comparisons of steps are exact.
Int64 TimeMs(TDateTime T) { return static_cast<Int64>(std::llround(T * 86400000.0)); }

}  // namespace

// ---- reading values ----------------------------------------------------------------------

Integer TVivIdovEdit::GetValue() { return SpinText::ReadInt(Text(), FMinValue); }

// Text that is no number reads as the float limit, never as the integer one.
double TVivIdovEdit::GetFloatValue() { return SpinText::ReadFloat(Text(), FMinFloatValue); }

TDateTime TVivIdovEdit::GetTimeValue() {
    String text = Text();
    if (!FShowSeconds) text += String(1, TimeSeparator) + "00";
    TDateTime t = 0;
    if (!TryStrToTime(text, t)) return 0;
    return t + std::trunc(FTimeValue);  // the stored value's whole days are kept
}

TDateTime TVivIdovEdit::GetDateValue() {
    bool parsed;
    const TDateTime d = SpinText::ReadDate(Text(), FMinDateValue, parsed);
    return parsed ? d + (FDateValue - std::trunc(FDateValue)) : d;  // the stored time of day is kept
}

Integer TVivIdovEdit::GetHexValue() {
    const String text = Text();
    auto digit = [](char c) {
        int d = std::toupper(static_cast<unsigned char>(c)) - '0';
        return d > 10 ? d - 7 : d;
    };
    // Unsigned arithmetic: a long text wraps instead of overflowing.
    Cardinal value = 0;
    size_t i = 2;
    for (; i + 1 < text.size(); i += 2)
        value = value * 256 + static_cast<Cardinal>(digit(text[i]) * 16 + digit(text[i + 1]));
    if (i < text.size()) value = value * 16 + static_cast<Cardinal>(digit(text[i]));
    return static_cast<Integer>(value);
}

// ---- writing values ----------------------------------------------------------------------

// A value written back while the user types (a window that clamps or tidies what was
// typed) leaves the caret where the typing is.
void TVivIdovEdit::SetValue(Integer NewValue) {
    SpinText::ReplaceKeepingCaret(*this, IntToStr(CheckValue(NewValue)));
    if (!FEditorEnabled && AutoSelect()) SelectAll();
}

void TVivIdovEdit::SetFloatValue(double NewValue) {
    const double c = CheckFloatValue(NewValue);
    if (FPrecision < 0) SpinText::ReplaceKeepingCaret(*this, FloatToStrF(c, ffGeneral, 4, 4));
    else if (FPrecision == 0) SpinText::ReplaceKeepingCaret(*this, FloatToStr(c));
    else SpinText::ReplaceKeepingCaret(*this, FloatToStrF(c, ffFixed, 15, FPrecision));
}

void TVivIdovEdit::SetTimeValue(TDateTime NewValue) {
    FTimeValue = NewValue;
    if (IsLoading()) return;
    SpinText::ReplaceKeepingCaret(*this, FormatDateTime(FShowSeconds ? "h:nn:ss" : "h:nn", NewValue));
}

void TVivIdovEdit::SetDateValue(TDateTime NewValue) {
    FDateValue = NewValue;
    if (IsLoading()) return;
    FDateValue = CheckDateValue(NewValue);
    SpinText::ReplaceKeepingCaret(*this, DateToStr(FDateValue));
}

void TVivIdovEdit::SetHexValue(Integer NewValue) {
    FHexValue = NewValue;
    if (IsLoading()) return;
    SetText("0x" + IntToHex(NewValue, 1));
}

void TVivIdovEdit::SetSpinType(TVivIdovType Value) {
    FSpinType = Value;
    if (IsLoading()) return;
    switch (Value) {
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
    case sptHex: SetHexValue(GetHexValue()); break;
    }
}

void TVivIdovEdit::SetPrecision(Integer Value) {
    FPrecision = Value;
    if (FSpinType == sptFloat) SetFloatValue(GetFloatValue());
}

void TVivIdovEdit::SetShowSeconds(bool Value) {
    if (FSpinType != sptTime) return;
    // The time is read with the old layout, so a typed time survives the switch.
    const TDateTime t = IsLoading() ? FTimeValue : GetTimeValue();
    FShowSeconds = Value;
    SetTimeValue(t);
}

Integer TVivIdovEdit::CheckValue(Integer NewValue) {
    if (IsLoading() || (FMinValue == 0 && FMaxValue == 0)) return NewValue;
    if (NewValue < FMinValue) return FMinValue;
    if (NewValue > FMaxValue) return FMaxValue;
    return NewValue;
}

double TVivIdovEdit::CheckFloatValue(double NewValue) {
    return IsLoading() ? NewValue : SpinText::Limited(NewValue, FMinFloatValue, FMaxFloatValue);
}

TDateTime TVivIdovEdit::CheckDateValue(TDateTime NewValue) {
    return IsLoading() ? NewValue : SpinText::Limited(NewValue, FMinDateValue, FMaxDateValue);
}

void TVivIdovEdit::ClampOnExit() {
    if (FSpinType == sptHex) SetHexValue(CheckValue(GetHexValue()));
    else SpinText::ClampOnExit(*this);
}

// ---- steps -------------------------------------------------------------------------------

bool TVivIdovEdit::MonthFirst() const {
    const String format = UpperCase(ShortDateFormat);
    const size_t m = format.find('M'), d = format.find('D');
    return m != String::npos && (d == String::npos || m < d);
}

void TVivIdovEdit::UpClick(TObject*) { Step(true); }
void TVivIdovEdit::DownClick(TObject*) { Step(false); }

void TVivIdovEdit::Step(bool Up) {
    const int selStart = SelStart(), selLength = SelLength();
    const String before = Text();
    FMonthFirst = MonthFirst();
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const int dir = Up ? 1 : -1;
    switch (FSpinType) {
    case sptNormal:
    case sptFloat:
        if (FIncrementSmart) SmartStep(dir);
        else PlainStep(dir);
        break;
    case sptDate:
        SetDateValue(SpinText::StepDate(GetDateValue(), before, selStart, dir, FMonthFirst));
        break;
    case sptTime: {
        const int p = selStart;
        int s1, s2;
        SpinText::SeparatorPositions(before, TimeSeparator, s1, s2);
        // Steps are date-time arithmetic, so a step of a day or more is just a step.
        double step;
        if (p < s1) step = FIncrementHours != 0 ? FIncrementHours / 24.0 : FIncrementMinutes / 1440.0;
        else if (p >= s2 && FShowSeconds) step = 1.0 / 86400;
        else step = FIncrementMinutes / 1440.0;
        const TDateTime t = GetTimeValue();
        if (Up) SetTimeValue(t + step);
        else if (TimeMs(t) >= TimeMs(step)) SetTimeValue(t - step);  // times never go below zero
        break;
    }
    case sptHex:
        SetHexValue(AddSaturated(GetHexValue(), static_cast<Int64>(dir) * FIncrement));
        break;
    }
    if (Text() != before) SetModified(true);
    SetSelStart(selStart);
    SetSelLength(selLength);
}

void TVivIdovEdit::PlainStep(int Dir) {
    if (FSpinType == sptNormal) SetValue(AddSaturated(GetValue(), static_cast<Int64>(Dir) * FIncrement));
    else SetFloatValue(GetFloatValue() + Dir * FIncrementFloat);
}

void TVivIdovEdit::IncSmart() { SmartStep(1); }
void TVivIdovEdit::DecSmart() { SmartStep(-1); }

// The digit just left of the caret changes by one: after the "2" of 123,45 the tens,
// after the "4" the tenths.
void TVivIdovEdit::SmartStep(int Dir) {
    const String text = Text();
    const int len = static_cast<int>(text.size());
    const int p = SelStart();
    const int a = len - p;
    const size_t sep = text.find(DecimalSeparator);
    const int q = sep == String::npos ? 0 : static_cast<int>(sep) + 1;
    const int b = q == 0 ? -1 : len - q;
    if (p == 0 || (text.find('-') != String::npos && p == 1)) {
        PlainStep(Dir);
    } else if (a < b) {
        if (FSpinType != sptFloat) return;
        double step = 1;
        for (int i = 0; i < b - a; ++i) step /= 10;
        SetFloatValue(GetFloatValue() + Dir * step);
    } else {
        // Past eighteen digits the step stays at 10^18; the value saturates anyway.
        Int64 step = 1;
        for (int i = 0; i < std::min(a - b - 1, 18); ++i) step *= 10;
        if (FSpinType == sptNormal) SetValue(AddSaturated(GetValue(), Dir * step));
        else SetFloatValue(GetFloatValue() + Dir * static_cast<double>(step));
    }
}

// ---- keys --------------------------------------------------------------------------------

void TVivIdovEdit::KeyDown(Word& Key, TShiftState Shift) {
    const int selStart = SelStart(), selLength = SelLength();
    const String before = Text();
    const bool smart = FIncrementSmart && selLength == 0 && (FSpinType == sptNormal || FSpinType == sptFloat);
    switch (Key) {
    case VK_RETURN:
        if (FReturnIsTab) {
            Key = VK_TAB;
            PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int dir = Key == VK_PRIOR ? 1 : -1;
        if (smart) SmartStep(dir);
        else if (FSpinType == sptNormal) SetValue(AddSaturated(GetValue(), static_cast<Int64>(dir) * FIncrementPage));
        else if (FSpinType == sptFloat) SetFloatValue(GetFloatValue() + dir * FIncrementFloatPage);
        break;
    }
    case VK_UP:
        if (smart) IncSmart();
        else UpClick(this);
        break;
    case VK_DOWN:
        if (smart) DecSmart();
        else DownClick(this);
        break;
    case VK_DELETE:
        if (!FEditorEnabled || (FSpinType == sptHex && selStart < 2)) Key = 0;
        break;
    default:
        break;
    }
    const bool stepKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    if (Key == VK_RETURN || Key == VK_DELETE || stepKey) {
        SetSelStart(selStart);
        SetSelLength(selLength);
        if (Text() != before) SetModified(true);
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
    // The step keys have done their work; the one-line text has no lines to move between.
    if (stepKey) Key = 0;
}

void TVivIdovEdit::KeyPress(char& Key) {
    if (SpinText::KeepKey(IsValidChar(Key), Key)) TCustomMaskEdit::KeyPress(Key);
}

// The character message before the key press: plus and minus never reach the text (the
// minus toggles the sign when Signed), Enter fires OnKeyPress and goes no further.
// Answers whether the character was used up here.
bool TVivIdovEdit::CharMessage(TMessage& Message) {
    const char ch = static_cast<char>(Message.WParam);
    if (ch == '+') return true;
    if (ch == '-' && !(FSpinType == sptDate && DateSeparator == '-')) {
        if (!FSigned) return true;
        const int selStart = SelStart(), selLength = SelLength();
        String text = Text();
        int caret = selStart;
        if (!text.empty() && text[0] == '-') {
            text.erase(0, 1);
            caret = std::max(caret - 1, 0);
        } else {
            text.insert(0, 1, '-');
            ++caret;
        }
        SetText(text);
        SetSelStart(caret);
        SetSelLength(selLength);
        return true;
    }
    if (ch == '\r') {
        char key = '\r';
        if (OnKeyPress) OnKeyPress(this, key);
        return true;
    }
    // Ctrl+Enter types a line feed: it steps (on its key) and never breaks the line.
    if (ch == '\n') return true;
    return false;
}

bool TVivIdovEdit::IsValidChar(char& Key) {
    const unsigned char k = static_cast<unsigned char>(Key);
    const String text = Text();
    const int p = SelStart(), selLength = SelLength();
    bool result = Key == DecimalSeparator || Key == ThousandSeparator || Key == DateSeparator ||
                  Key == TimeSeparator || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') ||
                  (k < 32 && k != 13);
    if (Key == ThousandSeparator || Key == TimeSeparator || Key == DateSeparator) result = false;
    // A decimal separator means nothing in a whole number, a time or a date.
    if (Key == DecimalSeparator && FSpinType != sptFloat) result = false;
    if (FSpinType == sptFloat && k != 8 && k != 13 && k != 27) {
        const size_t sep = text.find(DecimalSeparator);
        if (Key == DecimalSeparator && (sep != String::npos || FPrecision == 0)) result = false;
        if (FPrecision > 0 && sep != String::npos && selLength == 0) {
            const int q = static_cast<int>(sep) + 1;
            if (p >= q && static_cast<int>(text.size()) >= q + FPrecision) result = false;
        }
    }
    if (FSpinType == sptHex) {
        const bool hexDigit = (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'F') || (Key >= 'a' && Key <= 'f');
        result = (hexDigit || (k < 32 && k != 13)) && p >= 2;
        if (k == 8 && p == 2 && selLength == 0) result = false;  // the "0x" stays
    }
    if (!FEditorEnabled && result && (k >= 32 || k == 8)) result = false;
    return result;
}
