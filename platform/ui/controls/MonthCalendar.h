#pragma once
// The month calendar the date picker drops down: a title with the month and year and
// arrows to the months before and after, the day names from Monday, six weeks of days
// (those of the neighbouring months greyed), the chosen day highlighted, today ringed,
// and a "today" line that chooses today. A popup window of its own.
#include <functional>

#include "platform/gfx/DeviceContext.h"
#include "platform/win/WinTypes.h"

class TMonthCalendarPopup {
public:
    // Opens at a screen point showing the month of Date; OnPick hears the day chosen
    // (the popup is closed by its owner then).
    TMonthCalendarPopup(TDateTime Date, TPoint ScreenAt, std::function<void(TDateTime)> OnPick);
    ~TMonthCalendarPopup();
    TMonthCalendarPopup(const TMonthCalendarPopup&) = delete;
    TMonthCalendarPopup& operator=(const TMonthCalendarPopup&) = delete;

    HWND Handle() const { return FHandle; }
    // The day highlighted, and the month shown.
    TDateTime Date() const { return FDate; }
    Word ShownYear() const { return FYear; }
    Word ShownMonth() const { return FMonth; }
    void ShowMonth(Word Year, Word Month);
    // Moves the highlight (the month shown follows it).
    void SetDate(TDateTime Value);
    // Where a day of the shown six weeks lies (client coordinates); empty when it is
    // not shown.
    TRect DayRect(TDateTime Day) const;
    TRect PrevArrowRect() const;
    TRect NextArrowRect() const;
    TRect TodayRect() const;
    // Keys while dropped: arrows move by a day or a week, Page Up/Down by a month,
    // Enter chooses; false for a key the calendar does not take.
    bool Key(Word VirtKey);

    static TSize Size();
    LRESULT Dispatch(UINT Msg, WPARAM wParam, LPARAM lParam);

private:
    TDateTime FirstShownDay() const;
    void Paint(HDC DC);
    void Click(TPoint At);

    HWND FHandle = nullptr;
    TDateTime FDate;
    Word FYear = 0, FMonth = 0;
    std::function<void(TDateTime)> FOnPick;
};
