/*
 * Draws and edits a date or time as a line of text split into fields by the current format string.
 * Fields() turns the format into pieces with their place in the shown text, and painting,
 * clicking, stepping and typing all work from that split, with FField counting the editable pieces
 * only. Arrow keys, digits and days picked in the calendar end in Changed, which applies the
 * limits and fires OnChange; the setters go through SetDateTime, which fires nothing. In date kind
 * a popup calendar can open, and while FCalendar is set a message filter on the application routes
 * keys and presses to it until CloseUp restores the earlier filter.
 */
#include "platform/ui/controls/DateTimePickers.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/win/Input.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/win/VirtualKeys.h"

namespace {
constexpr int ButtonWidth = 17;
constexpr int CheckSize = 13;

// Folds a format letter to its lower-case kind; 0 marks literal text, which is shown but cannot be
// selected or edited.
char FieldKind(char c) {
    switch (c) {
    case 'd': case 'D': return 'd';
    case 'm': case 'M': return 'm';
    case 'y': case 'Y': return 'y';
    case 'h': case 'H': return 'h';
    case 'n': case 'N': return 'n';
    case 's': case 'S': return 's';
    default: return 0;
    }
}
}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csOpaque, csCaptureMouse, csClickEvents, csDoubleClicks});
    SetBounds(Left(), Top(), 186, 21);
    SetColor(clWindow);
    SetTabStop(true);
    const TDateTime now = Now();
    FDateTime = now;
}

// Closing here also takes the message filter, which captures this object, off the application.
TDateTimePicker::~TDateTimePicker() { CloseUp(); }

// The whole part of the value is the day and the fraction the time of day: 45000.75 splits into
// 45000 and 0.75, which is 18:00.
TDateTime TDateTimePicker::Date() const { return std::floor(FDateTime); }
TDateTime TDateTimePicker::Time() const { return FDateTime - std::floor(FDateTime); }

// Pulls a value outside the limits to the nearer one, where Changed refuses it. A limit of 0 means
// no limit, and the comparison includes the time of day: with a maximum of 45000, a value of
// 45000.5 becomes 45000.
void TDateTimePicker::SetDateTime(TDateTime Value) {
    if (FMinDate != 0 && Value < FMinDate) Value = FMinDate;
    if (FMaxDate != 0 && Value > FMaxDate) Value = FMaxDate;
    if (Value == FDateTime) return;
    FDateTime = Value;
    if (FCalendar) FCalendar->SetDate(Value);
    Invalidate();
}

// Replaces the day and keeps the time of day; SetTime does the reverse. The limits then apply to
// the combined value.
void TDateTimePicker::SetDate(TDateTime Value) { SetDateTime(std::floor(Value) + Time()); }
void TDateTimePicker::SetTime(TDateTime Value) { SetDateTime(Date() + (Value - std::floor(Value))); }

void TDateTimePicker::SetKind(TDateTimeKind Value) {
    FKind = Value;
    // The new format may have fewer fields or another order, so the selection goes back to the
    // first one.
    FField = 0;
    Invalidate();
}
void TDateTimePicker::SetDateFormat(TDTDateFormat Value) {
    FDateFormat = Value;
    FField = 0;
    Invalidate();
}
void TDateTimePicker::SetDateMode(TDTDateMode Value) {
    FDateMode = Value;
    Invalidate();
}
void TDateTimePicker::SetShowCheckbox(bool Value) {
    FShowCheckbox = Value;
    Invalidate();
}
void TDateTimePicker::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    Invalidate();
}

String TDateTimePicker::FormatText() const {
    if (FKind == dtkTime) return LongTimeFormat;
    return FDateFormat == dfLong ? LongDateFormat : ShortDateFormat;
}

// Cuts the format into runs of one letter kind, quoted literals and other text, and formats each
// run by itself to learn its width. Start and Length therefore count characters of the displayed
// text, not of the format: for d/m/yyyy on 5 March 2024 the year starts at 4 and is 4 long.
std::vector<TDateTimePicker::TField> TDateTimePicker::Fields() const {
    std::vector<TField> fields;
    const String f = FormatText();
    int pos = 0;
    for (size_t i = 0; i < f.size();) {
        TField field;
        field.Kind = FieldKind(f[i]);
        size_t j = i;
        if (field.Kind != 0) {
            while (j < f.size() && FieldKind(f[j]) == field.Kind) ++j;
        } else if (f[i] == '"' || f[i] == '\'') {
            // A quoted literal runs through its closing quote, or to the end of the format when
            // there is none, so letters inside it never become fields.
            size_t close = f.find(f[i], i + 1);
            j = close == String::npos ? f.size() : close + 1;
        } else {
            while (j < f.size() && FieldKind(f[j]) == 0 && f[j] != '"' && f[j] != '\'') ++j;
        }
        field.Format = f.substr(i, j - i);
        // "m" right after an hour means minutes.
        if (field.Kind == 'm' && !fields.empty()) {
            // Looks back past literals to the nearest editable field. In h:mm:ss that is the hour,
            // so mm becomes minutes; in d/mm it is the day, and mm stays the month.
            for (auto it = fields.rbegin(); it != fields.rend(); ++it)
                if (it->Kind != 0) {
                    if (it->Kind == 'h') field.Kind = 'n';
                    break;
                }
        }
        // A run formatted alone has lost the hour before it, and mm would come out as the month,
        // so minutes are asked for explicitly as n or nn.
        String shown = FormatDateTime(field.Kind == 'n' ? String("nn").substr(0, field.Format.size() > 1 ? 2 : 1)
                                                        : field.Format,
                                      FDateTime);
        field.Start = pos;
        field.Length = static_cast<int>(shown.size());
        pos += field.Length;
        fields.push_back(field);
        i = j;
    }
    return fields;
}

String TDateTimePicker::Text() const { return FormatDateTime(FormatText(), FDateTime); }

int TDateTimePicker::EditableFieldCount() const {
    int n = 0;
    for (const TField& f : Fields())
        if (f.Kind != 0) ++n;
    return n;
}

// Index counts editable fields only; null when there is no such field. The pointer leads into a
// per-thread cache that the next call refills, for whichever picker makes it, so use it before
// calling again and don't store it.
const TDateTimePicker::TField* TDateTimePicker::FieldAt(int Index) const {
    static thread_local std::vector<TField> cache;
    cache = Fields();
    int n = 0;
    for (const TField& f : cache)
        if (f.Kind != 0 && n++ == Index) return &f;
    return nullptr;
}

// The path for changes made by the user. An unchanged value or one outside the limits is dropped
// without an event, leaving the old date in place.
void TDateTimePicker::Changed(TDateTime Value) {
    if (Value == FDateTime) return;
    if (FMinDate != 0 && Value < FMinDate) return;
    if (FMaxDate != 0 && Value > FMaxDate) return;
    FDateTime = Value;
    // Editing the value of a picker with a check box also ticks it.
    if (FShowCheckbox) FChecked = true;
    if (FCalendar) FCalendar->SetDate(Value);
    Invalidate();
    if (OnChange) OnChange(this);
}

// Changes one field without carrying into its neighbours: a minute stepped up from 59 becomes 0
// and the hour stays.
void TDateTimePicker::StepField(int Delta) {
    const TField* f = FieldAt(FField);
    if (f == nullptr) return;
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    // Adding the span before the second remainder keeps the result in range for negative steps.
    // For months, 12 + 1 gives 1, and 1 - 1 gives 0 + 11 = 11 past the low end, which is 12.
    auto wrap = [](int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
    switch (f->Kind) {
    case 'd': d = static_cast<Word>(wrap(d + Delta, 1, DaysInAMonth(y, m))); break;
    case 'm': m = static_cast<Word>(wrap(m + Delta, 1, 12)); break;
    // The year stops at its ends instead of wrapping.
    case 'y': y = static_cast<Word>(std::clamp(y + Delta, 1, 9999)); break;
    case 'h': h = static_cast<Word>(wrap(h + Delta, 0, 23)); break;
    case 'n': n = static_cast<Word>(wrap(n + Delta, 0, 59)); break;
    case 's': s = static_cast<Word>(wrap(s + Delta, 0, 59)); break;
    }
    // A new month or year can be shorter than the old day needs: 31 January stepped to February
    // becomes the 28th or 29th. This has to come before EncodeDate, which needs a valid day.
    d = std::min<Word>(d, DaysInAMonth(y, m));
    Changed(EncodeDate(y, m, d) + EncodeTime(h, n, s, ms));
}

// Collects digits in FTyped and applies the number so far after each one, so typing 31 for the day
// sets 3 first and then 31. A full field, four digits for a year and two for the rest, clears the
// buffer and selects the next field.
void TDateTimePicker::TypeDigit(int Digit) {
    const TField* f = FieldAt(FField);
    if (f == nullptr) return;
    FTyped += static_cast<char>('0' + Digit);
    const int value = std::atoi(FTyped.c_str());
    const size_t width = f->Kind == 'y' ? 4 : 2;
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    switch (f->Kind) {
    // A leading 0 is no valid day or month yet, so it waits in the buffer: 0 then 5 gives 5.
    case 'd': if (value >= 1) d = static_cast<Word>(std::min(value, 31)); break;
    case 'm': if (value >= 1) m = static_cast<Word>(std::min(value, 12)); break;
    // A partial year such as 20 would be taken as the year 20, so nothing changes until the fourth
    // digit.
    case 'y': if (FTyped.size() == width) y = static_cast<Word>(std::max(value, 1)); break;
    case 'h': h = static_cast<Word>(std::min(value, 23)); break;
    case 'n': n = static_cast<Word>(std::min(value, 59)); break;
    case 's': s = static_cast<Word>(std::min(value, 59)); break;
    }
    d = std::min<Word>(d, DaysInAMonth(y, m));
    Changed(EncodeDate(y, m, d) + EncodeTime(h, n, s, ms));
    if (FTyped.size() >= width) {
        FTyped.clear();
        // The last field stays selected, and further digits start it afresh.
        if (FField + 1 < EditableFieldCount()) ++FField;
        Invalidate();
    }
}

// Painting, MouseDown and the message filter share this rectangle, so the drawn button and the one
// that reacts stay the same.
TRect TDateTimePicker::ButtonRect() {
    TRect c = ClientRect();
    InflateRect(&c, -2, -2);
    return TRect(c.Right - ButtonWidth, c.Top, c.Right, c.Bottom);
}

TRect TDateTimePicker::CheckBoxRect() {
    if (!FShowCheckbox) return TRect();
    const int top = (Height() - CheckSize) / 2;
    return TRect(4, top, 4 + CheckSize, top + CheckSize);
}

TRect TDateTimePicker::TextRect() {
    TRect c = ClientRect();
    InflateRect(&c, -2, -2);
    // With a check box the text starts at 2 + 13 + 6 = 21, four pixels past the box's right edge
    // at 17; without one it starts at 4.
    c.Left += FShowCheckbox ? CheckSize + 6 : 2;
    if (FDateMode == dmComboBox && FKind == dtkDate) c.Right = ButtonRect().Left;
    return c;
}

// Returns the first editable field whose right edge, plus 2 pixels, lies beyond X. A separator
// thus belongs to the field after it, and a point past the end picks the last field. With no
// editable field the result is -1.
int TDateTimePicker::FieldAtX(int X) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font()->Handle());
    const String text = Text();
    const int left = TextRect().Left;
    int index = 0, found = -1;
    for (const TField& f : Fields()) {
        if (f.Kind == 0) continue;
        TSize a, b;
        // Measures the text from its beginning up to the field's end, in the control's font, to
        // match where Paint puts it.
        GetTextExtentPoint32(dc, text.c_str(), f.Start, &a);
        GetTextExtentPoint32(dc, text.c_str(), f.Start + f.Length, &b);
        if (X < left + b.cx + 2 && found < 0) found = index;
        (void)a;
        ++index;
    }
    DeleteDC(dc);
    return found < 0 ? index - 1 : found;
}

void TDateTimePicker::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    TRect r = ClientRect();
    c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    if (FShowCheckbox) {
        TRect box = CheckBoxRect();
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (FChecked ? DFCS_CHECKED : 0u) | DFCS_FLAT);
    }
    if (FDateMode == dmComboBox && FKind == dtkDate) {
        TRect b = ButtonRect();
        DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (DroppedDown() ? DFCS_PUSHED | DFCS_FLAT : 0u) |
                                                  (Enabled() ? 0u : DFCS_INACTIVE));
    }
    c->SetFont(Font());
    dc = c->Handle();  // with the font selected
    SetBkMode(dc, TRANSPARENT);
    const String text = Text();
    TRect t = TextRect();
    // An unticked check box greys the text as disabling does, and also suppresses the field
    // highlight.
    const bool grey = !Enabled() || (FShowCheckbox && !FChecked);
    SetTextColor(dc, ColorToRGB(grey ? clGrayText : Font()->Color()));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The selected field stands out while the picker has the focus.
    if (Focused() && !grey && !DroppedDown()) {
        if (const TField* f = FieldAt(FField)) {
            TSize a, b;
            GetTextExtentPoint32(dc, text.c_str(), f->Start, &a);
            GetTextExtentPoint32(dc, text.c_str(), f->Start + f->Length, &b);
            // The highlight covers the span between the widths of the text before and through the
            // field; the field is then drawn again over it in the highlight colour.
            TRect sel(t.Left + a.cx, t.Top + 1, t.Left + b.cx, t.Bottom - 1);
            c->Brush()->SetColor(clHighlight);
            c->FillRect(sel);
            SetTextColor(dc, ColorToRGB(clHighlightText));
            const String part = text.substr(static_cast<size_t>(f->Start), static_cast<size_t>(f->Length));
            DrawText(dc, part.c_str(), static_cast<int>(part.size()), &sel, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
}

void TDateTimePicker::DropDown() {
    if (FCalendar || FKind != dtkDate) return;
    // Runs before the calendar is made, so a date set by the handler is the one it opens on.
    if (OnDropDown) OnDropDown(this);
    const TPoint at = ClientToScreen(TPoint{0, Height()});
    FCalendar = std::make_unique<TMonthCalendarPopup>(FDateTime, at, [this](TDateTime day) {
        // The calendar supplies the day only; the time of day is kept.
        Changed(std::floor(day) + Time());
        CloseUp();
    });
    // While the calendar is down it has the keys, and a press elsewhere closes it.
    TApplication* app = Application;
    // Kept both for passing on messages this filter doesn't take and for restoring in CloseUp. A
    // filter installed on top of this one has to be removed before the calendar closes.
    FPreviousFilter = app->PreTranslateMessage;
    app->PreTranslateMessage = [this](MSG& m) {
        if (FCalendar) {
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                const Word key = static_cast<Word>(m.wParam);
                // Alt+Up arrives as WM_SYSKEYDOWN, which is why both key messages are checked
                // above; a negative key state means Alt is held.
                if (key == VK_ESCAPE || key == VK_F4 || (key == VK_UP && GetKeyState(VK_MENU) < 0)) {
                    CloseUp();
                    return true;
                }
                if (FCalendar->Key(key)) return true;
            }
            if ((m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) &&
                m.hwnd != FCalendar->Handle()) {
                const bool onButton = m.hwnd == Handle() && PtInRect(ButtonRect(), LParamToPoint(m.lParam));
                CloseUp();
                // Passing on a press on the button would let MouseDown open the calendar again at
                // once. Presses elsewhere return false and go on to their target.
                return onButton;  // a press on our own button only closes
            }
        }
        return FPreviousFilter ? FPreviousFilter(m) : false;
    };
    Invalidate();
}

// Does nothing when no calendar is open, so it can be called repeatedly. The calendar is gone and
// the filter restored before OnCloseUp runs, and a picker being destroyed fires no event.
void TDateTimePicker::CloseUp() {
    if (!FCalendar) return;
    FCalendar.reset();
    if (TApplication* app = Application) app->PreTranslateMessage = FPreviousFilter;
    FPreviousFilter = nullptr;
    Invalidate();
    if (OnCloseUp && !ComponentState().contains(csDestroying)) OnCloseUp(this);
}

void TDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first; if it sets Key to 0, the switch below falls to its default
    // and nothing more happens.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_F4:
        DropDown();
        break;
    case VK_DOWN:
        if (Shift.contains(ssAlt)) DropDown();
        else StepField(-1);
        break;
    case VK_UP: StepField(1); break;
    case VK_LEFT:
    case VK_RIGHT: {
        const int n = EditableFieldCount();
        // Moves round the ends. Left adds n - 1 instead of subtracting 1, so the remainder never
        // turns negative: with three fields, 0 goes to (0 + 2) % 3 = 2.
        if (n > 0) FField = (FField + (Key == VK_RIGHT ? 1 : n - 1)) % n;
        FTyped.clear();
        Invalidate();
        break;
    }
    case VK_HOME: FField = 0; Invalidate(); break;
    case VK_END: FField = std::max(0, EditableFieldCount() - 1); Invalidate(); break;
    case VK_SPACE:
        if (FShowCheckbox) {
            SetChecked(!FChecked);
            // SetChecked fires nothing itself, so a toggle by the user reports the change here and
            // in MouseDown.
            if (OnChange) OnChange(this);
        }
        break;
    default: return;
    }
    // Marks the key as used; keys not handled above leave through the default case with Key
    // intact.
    Key = 0;
}

void TDateTimePicker::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key >= '0' && Key <= '9') {
        TypeDigit(Key - '0');
        Key = 0;
    } else if (Key == DateSeparator || Key == TimeSeparator) {
        // A separator ends the field early: 5 and then the separator sets the day to 5 and moves
        // on. An incomplete year is discarded.
        FTyped.clear();
        if (FField + 1 < EditableFieldCount()) ++FField;
        Invalidate();
        Key = 0;
    }
}

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    const TPoint p{X, Y};
    if (FShowCheckbox && PtInRect(CheckBoxRect(), p)) {
        SetChecked(!FChecked);
        if (OnChange) OnChange(this);
        return;
    }
    if (FDateMode == dmComboBox && FKind == dtkDate && PtInRect(ButtonRect(), p)) {
        if (DroppedDown()) CloseUp();
        else DropDown();
        return;
    }
    // Turns the -1 for a format without editable fields into 0, keeping FField a usable index.
    FField = std::max(0, FieldAtX(X));
    FTyped.clear();
    Invalidate();
}

void TDateTimePicker::WndProc(TMessage& Message) {
    // Asks the dialog handling for arrows and characters, which would otherwise move the focus
    // between controls instead of reaching KeyDown and KeyPress.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        // A half-typed number must not join digits typed after the focus returns.
        FTyped.clear();
        Invalidate();
        break;
    case WM_SETFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
        // The field highlight depends on the focus, and the colours and text widths on the enabled
        // state and font, so each of these needs a repaint.
        Invalidate();
        break;
    }
}
