/*
 * Shows a popup month of six weeks and reports the picked day through FOnPick. The window
 * procedure finds the object through the window's user data and passes messages to Dispatch, which
 * paints or turns a click into a page change or a pick. Keys arrive by calls to Key, because the
 * popup does not take activation. FDate is the marked day, while FYear and FMonth name the page
 * shown; the arrows move the page alone, SetDate moves both. Painting and hit testing use the same
 * rectangle methods, so a change of layout reaches both.
 */
#include "platform/ui/controls/MonthCalendar.h"

#include <cmath>
#include <cstring>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Painting.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr const char* CalendarClass = "SysMonthCal32";
constexpr int Margin = 6, CellW = 24, CellH = 16, TitleH = 24, NamesH = 18, FooterH = 20;
const char* const DayNames[7] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
const char* const MonthNames[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Each of the two fonts is made on first use and then shared by all popups, so callers select it
// but must not delete it.
HFONT CalendarFont(bool Bold) {
    static HFONT fonts[2] = {nullptr, nullptr};
    HFONT& f = fonts[Bold ? 1 : 0];
    if (f == nullptr) {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = RUSSIAN_CHARSET;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        f = CreateFontIndirect(&lf);
    }
    return f;
}

void Fill(HDC dc, const TRect& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// DT_NOPREFIX draws an ampersand as it stands, and DT_VCENTER works only together with
// DT_SINGLELINE.
void Text(HDC dc, const String& s, TRect r, COLORREF c, unsigned flags = DT_CENTER) {
    SetTextColor(dc, c);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, flags | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CalendarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The pointer is null while CreateWindowEx is still running and again once the destructor has
    // cleared it; messages at those times get the default handling.
    auto* self = reinterpret_cast<TMonthCalendarPopup*>(GetWindowLongPtr(h, GWL_USERDATA));
    return self != nullptr ? self->Dispatch(m, w, l) : DefWindowProc(h, m, w, l);
}

// Drops the time of day, so two values can be compared as whole days.
int Days(TDateTime d) { return static_cast<int>(std::floor(d)); }

}  // namespace

// The extra 2 is the one-pixel border on each side, as the rectangles below are client
// coordinates. The sums give 182 by 172.
TSize TMonthCalendarPopup::Size() {
    return {2 * Margin + 7 * CellW + 2, Margin + TitleH + NamesH + 6 * CellH + FooterH + Margin + 2};
}

TMonthCalendarPopup::TMonthCalendarPopup(TDateTime Date, TPoint ScreenAt, std::function<void(TDateTime)> OnPick)
    : FDate(std::floor(Date)), FOnPick(std::move(OnPick)) {
    // The static initializer registers the window class once, with the first popup, however many
    // follow.
    static bool registered = [] {
        WNDCLASS wc;
        wc.style = CS_SAVEBITS | CS_DROPSHADOW;
        wc.lpfnWndProc = MakeWndProc(&CalendarProc);
        wc.lpszClassName = CalendarClass;
        RegisterClass(&wc);
        return true;
    }();
    (void)registered;
    Word d;
    DecodeDate(FDate, FYear, FMonth, d);
    const TSize s = Size();
    FHandle = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, CalendarClass, "",
                             WS_POPUP | WS_BORDER, ScreenAt.X, ScreenAt.Y, s.cx, s.cy, nullptr, nullptr, nullptr,
                             nullptr);
    // The window is created without WS_VISIBLE and shown only after the pointer is stored, so the
    // first paint already reaches Dispatch.
    SetWindowLongPtr(FHandle, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

TMonthCalendarPopup::~TMonthCalendarPopup() {
    if (IsWindow(FHandle)) {
        // Cleared before DestroyWindow, whose messages would otherwise be dispatched to an object
        // being destroyed. IsWindow covers a window that has already gone.
        SetWindowLongPtr(FHandle, GWL_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

// Leaves FDate alone, so the marked day can lie outside the page. The next arrow key counts from
// FDate and brings its month back.
void TMonthCalendarPopup::ShowMonth(Word Year, Word Month) {
    FYear = Year;
    FMonth = Month;
    InvalidateRect(FHandle, nullptr, FALSE);
}

void TMonthCalendarPopup::SetDate(TDateTime Value) {
    FDate = std::floor(Value);
    Word d;
    DecodeDate(FDate, FYear, FMonth, d);
    InvalidateRect(FHandle, nullptr, FALSE);
}

// A month starting on Wednesday (4) goes back (4 + 5) % 7 = 2 days, one starting on Sunday (1)
// goes back 6. At most 7 days before and 31 in the month make 38, so the whole month fits into the
// 42 cells.
TDateTime TMonthCalendarPopup::FirstShownDay() const {
    TDateTime first = EncodeDate(FYear, FMonth, 1);
    // DayOfWeek counts from Sunday; the weeks here start on Monday. A month that starts
    // on a Monday still shows a week of the month before, as the classic calendar does.
    int back = (DayOfWeek(first) + 5) % 7;
    if (back == 0) back = 7;
    return first - back;
}

// Index 9 is column 2 of row 1, which gives x = 6 + 2 * 24 = 54 and y = 48 + 16 = 64. A day off
// the page gets an empty rectangle.
TRect TMonthCalendarPopup::DayRect(TDateTime Day) const {
    const int index = Days(Day) - Days(FirstShownDay());
    if (index < 0 || index >= 42) return TRect();
    const int x = Margin + (index % 7) * CellW, y = Margin + TitleH + NamesH + (index / 7) * CellH;
    return TRect(x, y, x + CellW, y + CellH);
}

TRect TMonthCalendarPopup::PrevArrowRect() const { return TRect(Margin, Margin + 3, Margin + 18, Margin + 3 + 16); }

TRect TMonthCalendarPopup::NextArrowRect() const {
    const int right = Margin + 7 * CellW;
    return TRect(right - 18, Margin + 3, right, Margin + 3 + 16);
}

TRect TMonthCalendarPopup::TodayRect() const {
    const int top = Margin + TitleH + NamesH + 6 * CellH;
    return TRect(Margin, top, Margin + 7 * CellW, top + FooterH);
}

void TMonthCalendarPopup::Paint(HDC DC) {
    TRect client;
    GetClientRect(FHandle, &client);
    Fill(DC, client, GetSysColor(COLOR_WINDOW));
    SetBkMode(DC, TRANSPARENT);

    // Title: month and year on the caption colour, arrows at both ends.
    TRect title(Margin, Margin, Margin + 7 * CellW, Margin + TitleH - 2);
    Fill(DC, title, GetSysColor(COLOR_ACTIVECAPTION));
    // The font found in the DC is kept here and selected again at the end, since the DC belongs to
    // the caller.
    HGDIOBJ old = SelectObject(DC, CalendarFont(true));
    Text(DC, String(MonthNames[FMonth - 1]) + " " + std::to_string(FYear), title, GetSysColor(COLOR_CAPTIONTEXT));
    TRect prev = PrevArrowRect(), next = NextArrowRect();
    // Drawn after the title, whose fill would cover the arrows.
    DrawFrameControl(DC, &prev, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(DC, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);

    // Day names over a rule.
    SelectObject(DC, CalendarFont(false));
    const int namesTop = Margin + TitleH;
    for (int c = 0; c < 7; ++c) {
        TRect r(Margin + c * CellW, namesTop, Margin + (c + 1) * CellW, namesTop + NamesH - 2);
        Text(DC, DayNames[c], r, GetSysColor(COLOR_ACTIVECAPTION));
    }
    TRect rule(Margin, namesTop + NamesH - 2, Margin + 7 * CellW, namesTop + NamesH - 1);
    Fill(DC, rule, GetSysColor(COLOR_BTNSHADOW));

    // The six weeks.
    const TDateTime first = FirstShownDay(), today = std::floor(::Date());
    for (int i = 0; i < 42; ++i) {
        const TDateTime day = first + i;
        Word y, m, d;
        DecodeDate(day, y, m, d);
        TRect r = DayRect(day);
        // Comparing the month alone is enough: 42 days cannot reach the same month of another
        // year.
        COLORREF ink = GetSysColor(m == FMonth ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (Days(day) == Days(FDate)) {
            // The fill has to come before the number, and the ring round today after it, or the
            // fill would hide them.
            Fill(DC, r, GetSysColor(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        Text(DC, std::to_string(d), r, ink);
        if (Days(day) == Days(today)) {
            HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);  // red ring round today
            // Rectangle also fills its inside with the current brush; the null brush keeps the
            // number visible.
            HGDIOBJ op = SelectObject(DC, pen), ob = SelectObject(DC, GetStockObject(NULL_BRUSH));
            Rectangle(DC, r.Left, r.Top, r.Right, r.Bottom);
            // The pen must be out of the DC before it is deleted.
            SelectObject(DC, op);
            SelectObject(DC, ob);
            DeleteObject(pen);
        }
    }

    // Today's line.
    SelectObject(DC, CalendarFont(true));
    Text(DC, "Сегодня: " + FormatDateTime(ShortDateFormat, today), TodayRect(), GetSysColor(COLOR_WINDOWTEXT));
    SelectObject(DC, old);
}

// The areas are tested in turn and the first hit ends the search. Arrows carry over the year: back
// from January 2024 shows December 2023. A click on the today line reports today without changing
// FDate, and a click elsewhere does nothing.
void TMonthCalendarPopup::Click(TPoint At) {
    if (PtInRect(PrevArrowRect(), At)) {
        ShowMonth(FMonth == 1 ? FYear - 1 : FYear, FMonth == 1 ? 12 : FMonth - 1);
        return;
    }
    if (PtInRect(NextArrowRect(), At)) {
        ShowMonth(FMonth == 12 ? FYear + 1 : FYear, FMonth == 12 ? 1 : FMonth + 1);
        return;
    }
    if (PtInRect(TodayRect(), At)) {
        if (FOnPick) FOnPick(std::floor(::Date()));
        return;
    }
    const TDateTime first = FirstShownDay();
    for (int i = 0; i < 42; ++i)
        if (PtInRect(DayRect(first + i), At)) {
            FDate = first + i;
            if (FOnPick) FOnPick(FDate);
            return;
        }
}

// The result tells the caller whether the key was used. Movement keys change the marked day
// without calling FOnPick; only Enter reports it, and Enter counts as used even when no callback
// is set.
bool TMonthCalendarPopup::Key(Word VirtKey) {
    switch (VirtKey) {
    case VK_LEFT: SetDate(FDate - 1); return true;
    case VK_RIGHT: SetDate(FDate + 1); return true;
    case VK_UP: SetDate(FDate - 7); return true;
    case VK_DOWN: SetDate(FDate + 7); return true;
    case VK_PRIOR: SetDate(IncMonth(FDate, -1)); return true;
    case VK_NEXT: SetDate(IncMonth(FDate, 1)); return true;
    case VK_RETURN:
        if (FOnPick) FOnPick(FDate);
        return true;
    default: return false;
    }
}

LRESULT TMonthCalendarPopup::Dispatch(UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(FHandle, &ps);
        if (dc != nullptr) Paint(dc);
        EndPaint(FHandle, &ps);
        return 0;
    }
    // Claims the background as erased, because Paint fills the whole client area; erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    // Clicking the popup leaves the activation where it was, in line with WS_EX_NOACTIVATE.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        Click(LParamToPoint(lParam));
        return 0;
    default: return DefWindowProc(FHandle, Msg, wParam, lParam);
    }
}
