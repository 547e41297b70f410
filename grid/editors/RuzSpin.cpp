#include "grid/editors/RuzSpin.h"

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

// ---- shared helpers --------------------------------------------------------------------------

namespace SpinText {

void SeparatorPositions(const String& Text, char Sep, int& S1, int& S2) {
    S1 = S2 = 0;
    const size_t first = Text.find(Sep);
    if (first == String::npos) return;
    S1 = static_cast<int>(first) + 1;
    const size_t next = Text.find(Sep, first + 1);
    if (next != String::npos) S2 = static_cast<int>(next) + 1;
}

TDateTime AddYears(TDateTime Date, int Years) {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    const int year = std::clamp(static_cast<int>(y) + Years, 1, 9999);
    // 29 February into a common year becomes the 28th rather than an error.
    const Word day = std::min(d, DaysInAMonth(static_cast<Word>(year), m));
    return EncodeDate(static_cast<Word>(year), m, day);
}

void FontHeights(TFont* Font, int& Default, int& Own) {
    HDC dc = GetDC(nullptr);
    TEXTMETRIC system{}, metrics{};
    GetTextMetrics(dc, &system);
    HGDIOBJ saved = SelectObject(dc, Font->Handle());
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, saved);
    ReleaseDC(nullptr, dc);
    Default = system.tmHeight;
    Own = metrics.tmHeight;
}

int MinEditHeight(TFont* Font, bool Bordered) {
    int h0 = 0, h1 = 0;
    FontHeights(Font, h0, h1);
    int result = h1 + std::min(h0, h1) / 4 + 2;
    if (Bordered) result += GetSystemMetrics(SM_CYBORDER) * 4;
    return result;
}

}  // namespace SpinText

namespace {

// Whether Text holds Ch anywhere outside the selection [Start, Start + Length).
bool HoldsOutsideSelection(const String& Text, char Ch, int Start, int Length) {
    for (size_t i = 0; i < Text.size(); ++i)
        if (Text[i] == Ch && (static_cast<int>(i) < Start || static_cast<int>(i) >= Start + Length)) return true;
    return false;
}

// An integer step that stays inside the 32-bit range instead of overflowing.
Integer AddClamped(Integer A, Int64 B) {
    return static_cast<Integer>(std::clamp<Int64>(static_cast<Int64>(A) + B, INT_MIN, INT_MAX));
}

}  // namespace

// ---- construction and layout -----------------------------------------------------------------

TRuzSpinEdit::TRuzSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    FButton = new TRuzSpinButton(this);
    FButton->SetBounds(0, 0, 15, 17);
    FButton->SetVisible(true);
    FButton->SetParent(this);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
    FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
    SetText("0");
    TControlStyleSet style = ControlStyle();
    SetControlStyle(style.exclude(csSetCaption));
}

void TRuzSpinEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style |= DWORD(ES_MULTILINE) | DWORD(WS_CLIPCHILDREN);
    Params.Style &= ~static_cast<DWORD>(ES_LEFT | ES_RIGHT | ES_CENTER);
    if (FEditAlign == eaRight) Params.Style |= ES_RIGHT;
    if (FEditAlign == eaCenter) Params.Style |= ES_CENTER;
}

void TRuzSpinEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    SetEditRect();
}

void TRuzSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    const int margin = BorderStyle() == bsNone ? 1 : 0;
    TRect loc(margin, margin, ClientWidth() - FButton->Width() - margin - 2, ClientHeight() + 1);
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&loc));
}

int TRuzSpinEdit::GetMinHeight() { return SpinText::MinEditHeight(Font(), BorderStyle() == bsSingle); }

void TRuzSpinEdit::Relayout() {
    SetWidth(Width() + 1);
    SetWidth(Width() - 1);
}

void TRuzSpinEdit::SetDirection(TSpinDirection Value) {
    if (Value == FDirection) return;
    FDirection = Value;
    FButton->SetDirection(Value);
    Relayout();
}

void TRuzSpinEdit::SetEditAign(TEditAlign Value) {
    if (Value == FEditAlign) return;
    FEditAlign = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TRuzSpinEdit::SetSpinFlat(bool Value) {
    FSpinFlat = Value;
    FButton->UpButton()->SetFlat(Value);
    FButton->DownButton()->SetFlat(Value);
}

void TRuzSpinEdit::SetSpinTransparent(bool Value) {
    if (Value == FSpinTransparent) return;
    FSpinTransparent = Value;
    FButton->SetArrowsTransparent(Value);
    Relayout();
}

void TRuzSpinEdit::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    FButton->SetIsWinXP(Value);
}

// ---- values ------------------------------------------------------------------------------

Integer TRuzSpinEdit::GetValue() {
    Integer v = 0;
    return TryStrToInt(Text(), v) ? v : FMinValue;
}

double TRuzSpinEdit::GetFloatValue() {
    Extended v = 0;
    // Text that is no number reads as the float limit, never as the integer one.
    return TryStrToFloat(Text(), v) ? static_cast<double>(v) : FMinFloatValue;
}

TDateTime TRuzSpinEdit::GetDateValue() {
    const String text = Text();
    if (text.empty() || text == "0") return Now();
    TDateTime d = 0;
    return TryStrToDate(text, d) ? d : FMinDateValue;
}

TDateTime TRuzSpinEdit::GetTimeValue() {
    TDateTime t = 0;
    return TryStrToTime(Text(), t) ? t : 0;
}

void TRuzSpinEdit::SetValue(Integer NewValue) {
    SetText(IntToStr(CheckValue(NewValue)));
    if (!FEditorEnabled) SelectAll();
}

void TRuzSpinEdit::SetFloatValue(double NewValue) {
    const double c = CheckFloatValue(NewValue);
    // A negative precision is taken as none: the fixed form with no decimals.
    SetText(FPrecision == 0 ? FloatToStr(c) : FloatToStrF(c, ffFixed, 15, std::max(FPrecision, 0)));
}

void TRuzSpinEdit::SetTimeValue(TDateTime NewValue) {
    FTimeValue = NewValue;
    if (IsLoading()) return;
    const int caret = SelStart();
    SetText(TimeToStr(NewValue));
    SetSelStart(caret);
}

void TRuzSpinEdit::SetDateValue(TDateTime NewValue) {
    FDateValue = NewValue;
    if (IsLoading()) return;
    FDateValue = CheckDateValue(NewValue);
    const int caret = SelStart();
    SetText(DateToStr(FDateValue));
    SetSelStart(caret);
}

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
    if (FMinValue == FMaxValue) return NewValue;
    if (NewValue < FMinValue) return FMinValue;
    if (NewValue > FMaxValue) return FMaxValue;
    return NewValue;
}

double TRuzSpinEdit::CheckFloatValue(double NewValue) {
    if (FMinFloatValue == FMaxFloatValue) return NewValue;
    if (NewValue < FMinFloatValue) return FMinFloatValue;
    if (NewValue > FMaxFloatValue) return FMaxFloatValue;
    return NewValue;
}

TDateTime TRuzSpinEdit::CheckDateValue(TDateTime NewValue) {
    if (FMinDateValue == FMaxDateValue) return NewValue;
    if (NewValue < FMinDateValue) return FMinDateValue;
    if (NewValue > FMaxDateValue) return FMaxDateValue;
    return NewValue;
}

void TRuzSpinEdit::Loaded() {
    TCustomMaskEdit::Loaded();
    if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
    if (FSpinType == sptTime) SetText(TimeToStr(FTimeValue));
    SetSpinType(FSpinType);
}

void TRuzSpinEdit::ClampOnExit() {
    switch (FSpinType) {
    case sptNormal:
        if (CheckValue(GetValue()) != GetValue()) SetValue(GetValue());
        break;
    case sptFloat:
        if (CheckFloatValue(GetFloatValue()) != GetFloatValue()) SetFloatValue(GetFloatValue());
        break;
    case sptDate:
        if (CheckDateValue(GetDateValue()) != GetDateValue()) SetDateValue(GetDateValue());
        break;
    case sptTime:
        // The time setter does not clamp: an out-of-range time is only written again.
        if (CheckDateValue(GetTimeValue()) != GetTimeValue()) SetTimeValue(GetTimeValue());
        break;
    case sptHex:
        break;
    }
}

// ---- steps -------------------------------------------------------------------------------

void TRuzSpinEdit::UpClick(TObject*) { Step(true); }
void TRuzSpinEdit::DownClick(TObject*) { Step(false); }

void TRuzSpinEdit::Step(bool Up) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const int dir = Up ? 1 : -1;
    switch (FSpinType) {
    case sptNormal:
        SetValue(AddClamped(GetValue(), static_cast<Int64>(dir) * FIncrement));
        break;
    case sptFloat:
        SetFloatValue(GetFloatValue() + dir * FIncrementFloat);
        break;
    case sptDate: {
        // Day, month, year order: the caret's part is stepped.
        const int p = SelStart();
        int s1, s2;
        SpinText::SeparatorPositions(Text(), DateSeparator, s1, s2);
        TDateTime d = GetDateValue();
        if (p < s1) d += dir;
        else if (p < s2) d = IncMonth(d, dir);
        else d = SpinText::AddYears(d, dir);
        SetDateValue(d);
        break;
    }
    case sptTime: {
        const int p = SelStart();
        int s1, s2;
        SpinText::SeparatorPositions(Text(), TimeSeparator, s1, s2);
        const double step = p < s1 ? 1.0 / 24 : p < s2 ? 1.0 / 1440 : 1.0 / 86400;
        if (Up) {
            SetTimeValue(GetTimeValue() + step);
        } else {
            // Below midnight the time wraps to the end of the day.
            double t = GetTimeValue() + 1.0 - step;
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
    const unsigned char k = static_cast<unsigned char>(Key);
    const String text = Text();
    const int p = SelStart(), selLength = SelLength();
    const bool numeric = FSpinType == sptNormal || FSpinType == sptFloat;
    auto numberChar = [&] { return Key == DecimalSeparator || Key == ThousandSeparator || Key == '-' || Key == '+'; };

    bool result = Key == DecimalSeparator || Key == ThousandSeparator || Key == DateSeparator ||
                  Key == TimeSeparator || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') ||
                  (k < 32 && k != 13);
    if (Key == TimeSeparator && FSpinType != sptTime && !(numeric && numberChar())) result = false;
    if (Key == DateSeparator && FSpinType != sptDate && !(numeric && numberChar())) result = false;
    if (Key == '-' && (p > 0 || HoldsOutsideSelection(text, '-', p, selLength))) result = false;
    if (FSpinType == sptFloat && k != 8 && k != 13 && k != 27) {
        if (Key == ThousandSeparator) result = false;
        if (Key == DecimalSeparator && HoldsOutsideSelection(text, DecimalSeparator, p, selLength)) result = false;
        const size_t sep = text.find(DecimalSeparator);
        if (FPrecision > 0 && sep != String::npos && result && selLength == 0) {
            const int q = static_cast<int>(sep) + 1;
            // No more decimals than the precision.
            if (p >= q && static_cast<int>(text.size()) >= q + FPrecision) result = false;
        }
    }
    if (FSpinType == sptTime && Key == TimeSeparator && std::count(text.begin(), text.end(), TimeSeparator) >= 2)
        result = false;
    if (!FEditorEnabled && result && (k >= 32 || k == 8)) result = false;
    return result;
}

void TRuzSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_RETURN && FReturnIsTab) {
        Key = VK_TAB;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
    if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TRuzSpinEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    if (Key != 0) TCustomMaskEdit::KeyPress(Key);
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
        if (!FEditorEnabled || ReadOnly()) return;
        break;
    case CM_ENTER:
        if (AutoSelect() && (!ControlState().contains(csLButtonDown) || !FEditorEnabled)) SelectAll();
        break;
    case CM_EXIT:
        TCustomMaskEdit::WndProc(Message);
        ClampOnExit();
        return;
    case WM_SIZE: {
        TCustomMaskEdit::WndProc(Message);
        const int minHeight = GetMinHeight();
        if (Height() < minHeight) {
            SetHeight(minHeight);
        } else if (FButton != nullptr) {
            const int w = FButton->Width();
            if (NewStyleControls && Ctl3D()) {
                const int extra = BorderStyle() == bsNone ? 4 : 0;
                FButton->SetBounds(Width() - w - 5 + extra, 0, w, Height() - 5 + extra);
            } else {
                FButton->SetBounds(Width() - w, 1, w, Height() - 3);
            }
        }
        SetEditRect();
        return;
    }
    default:
        break;
    }
    TCustomMaskEdit::WndProc(Message);
}
