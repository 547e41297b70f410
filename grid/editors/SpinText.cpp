/*
 * Stateless helpers that read a spin edit's text as numbers and dates, step a date by the part
 * under the caret, and style or lay out the edit and its arrows. StepDate finds the part through
 * SeparatorPositions and leaves year steps to AddYears, while MinEditHeight measures through
 * FontHeights. Text that does not parse gives the caller's fallback instead of an exception.
 * TurnArrows and SetArrowsTransparent end with Relayout; SetArrowsFlat does not.
 */
#include "grid/editors/SpinText.h"

#include <algorithm>

#include "grid/editors/RuzSpin.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/SystemInfo.h"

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
    // Years outside 1 to 9999 cannot be encoded, so stepping back from year 1 stays in year 1.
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
    // With a font 16 high and a default of 13 this is 16 + 3 + 2 = 21, the quarter being rounded
    // down; one-pixel border lines add 4 more.
    int result = h1 + std::min(h0, h1) / 4 + 2;
    if (Bordered) result += GetSystemMetrics(SM_CYBORDER) * 4;
    return result;
}

void EditParams(TCreateParams& Params, TEditAlign Align) {
    Params.Style |= DWORD(ES_MULTILINE) | DWORD(WS_CLIPCHILDREN);
    // ES_LEFT is 0, so left alignment is simply the absence of the other two bits.
    Params.Style &= ~static_cast<DWORD>(ES_LEFT | ES_RIGHT | ES_CENTER);
    if (Align == eaRight) Params.Style |= ES_RIGHT;
    if (Align == eaCenter) Params.Style |= ES_CENTER;
}

Integer ReadInt(const String& Text, Integer Fallback) {
    Integer v = 0;
    return TryStrToInt(Text, v) ? v : Fallback;
}

double ReadFloat(const String& Text, double Fallback) {
    Extended v = 0;
    return TryStrToFloat(Text, v) ? static_cast<double>(v) : Fallback;
}

TDateTime ReadDate(const String& Text, TDateTime Fallback, bool& Parsed) {
    Parsed = false;
    // Parsed stays false here, so the caller can tell the current time from a date that was typed.
    if (Text.empty() || Text == "0") return Now();
    TDateTime d = 0;
    if (!TryStrToDate(Text, d)) return Fallback;
    Parsed = true;
    return d;
}

TDateTime StepDate(TDateTime Date, const String& Text, int Caret, int Dir, bool MonthFirst) {
    int s1, s2;
    SeparatorPositions(Text, DateSeparator, s1, s2);
    // The caret counts the characters before it. In "12.05.2024" the separators are at 3 and 6, so
    // carets 0 to 2 are in the first part, 3 to 5 in the second and the rest step the year. Text
    // without separators also steps the year.
    const bool firstPart = Caret < s1, secondPart = !firstPart && Caret < s2;
    const bool dayPart = MonthFirst ? secondPart : firstPart;
    const bool monthPart = MonthFirst ? firstPart : secondPart;
    if (dayPart) return Date + Dir;
    if (monthPart) return IncMonth(Date, Dir);
    return AddYears(Date, Dir);
}

bool Admit(TCustomEdit& Edit, bool EditorEnabled, const TMessage& Message) {
    switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
        return EditorEnabled && !Edit.ReadOnly();
    case CM_ENTER:
        if (Edit.AutoSelect() && (!Edit.ControlState().contains(csLButtonDown) || !EditorEnabled)) Edit.SelectAll();
        return true;
    default:
        return true;
    }
}

bool KeepKey(bool Valid, char& Key) {
    if (!Valid) {
        Key = 0;
        MessageBeep(0);
    }
    return Key != 0;
}

void Relayout(TControl& Edit) {
    Edit.SetWidth(Edit.Width() + 1);
    Edit.SetWidth(Edit.Width() - 1);
}

void TurnArrows(TControl& Edit, TRuzSpinButton* Arrows, TSpinDirection Direction) {
    Arrows->SetDirection(Direction);
    Relayout(Edit);
}

void SetArrowsFlat(TRuzSpinButton* Arrows, bool Flat) {
    Arrows->UpButton()->SetFlat(Flat);
    Arrows->DownButton()->SetFlat(Flat);
}

void SetArrowsTransparent(TControl& Edit, TRuzSpinButton* Arrows, bool Transparent) {
    Arrows->SetArrowsTransparent(Transparent);
    Relayout(Edit);
}

void ReplaceKeepingCaret(TCustomEdit& Edit, const String& Text) {
    // Read first, because setting the text moves the caret.
    const int caret = Edit.SelStart();
    Edit.SetText(Text);
    Edit.SetSelStart(caret);
}

}  // namespace SpinText
