// The system's combo box class "COMBOBOX": a list of UTF-16 items with their data and
// a current item, and a selection field: the system's edit as a child window (drop-down
// and simple styles) or the combo's own text (drop-down list styles). Dropped down, the
// list shows as a popup window below the combo that holds the mouse, as every dropped
// list does (DroppedLists.h): the row under the pointer is highlighted, the release over
// a row chooses it, its bar and the wheel scroll it, a press outside closes it, and its
// keys act on the highlighted row. With the list closed, the moving keys step through the
// items, and F4, Alt+Up and Alt+Down drop the list.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/DroppedLists.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemControls.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/UnicodeWindows.h"

namespace {

struct TItem {
    WideString Text;
    LPARAM Data = 0;
};

// The state of one combo window. Current and Highlighted are indices into Items or -1, so whatever
// adds or removes items has to shift them too.
struct TComboState {
    std::vector<TItem> Items;
    int Current = -1;
    WideString Text;          // the selection field's text without an edit child
    HWND Edit = nullptr;
    HWND Popup = nullptr;     // the dropped list
    int First = 0;            // the first item the dropped list shows
    int Highlighted = -1;     // the item the dropped list highlights: the current one, or the pointer's
    bool Dropped = false;
    bool Quiet = false;       // the combo itself sets the edit's text: no CBN_EDITCHANGE
    int ItemHeight = 16, FieldHeight = 18, DroppedWidth = 0;
    HFONT Font = nullptr;
};

// Keyed by window. A std::map does not move its elements, so a TComboState reference stays good
// while other combos come and go, until WM_NCDESTROY erases its own entry.
std::map<HWND, TComboState>& Combos() {
    static std::map<HWND, TComboState> c;
    return c;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }

// An owner-drawn combo holds strings only with CBS_HASSTRINGS. Without them, the value passed when
// an item is added becomes its Data and its Text stays empty.
bool HasStrings(HWND h) {
    const DWORD s = StyleOf(h);
    return !(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS);
}

// The parent gets WM_COMMAND with the control id in the low word, the code in the high word and
// the combo's handle in LPARAM. It is sent, not posted, so the parent's handler has run by the
// time this returns.
void Notify(HWND h, int code) {
    HWND parent = GetParent(h);
    if (parent == nullptr) return;
    const auto id = static_cast<Word>(GetWindowLongPtr(h, GWL_ID));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<Word>(code)), reinterpret_cast<LPARAM>(h));
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

void PlaceEdit(HWND h, const TComboState& c) {
    if (c.Edit == nullptr) return;
    TRect r;
    GetClientRect(h, &r);
    // The edit leaves the button's width free at the right; the max keeps its width from going
    // negative in a combo narrower than the button.
    MoveWindow(c.Edit, 0, 0, std::max(0, r.Width() - ButtonWidth()), r.Height(), TRUE);
}

WideString FieldText(const TComboState& c) {
    if (c.Edit == nullptr) return c.Text;
    const int n = GetWindowTextLengthW(c.Edit);
    // Room for the text and its terminating zero; the resize then cuts the string to the number of
    // characters really copied.
    WideString text(static_cast<size_t>(n) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(c.Edit, text.data(), n + 1)));
    return text;
}

void SetFieldText(HWND h, TComboState& c, const WideString& text) {
    if (c.Edit == nullptr) {
        c.Text = text;
        InvalidateRect(h, nullptr, TRUE);
        return;
    }
    // An EN_CHANGE that arrives while the text is being set is dropped by WM_COMMAND, so a text
    // set here does not reach the parent as typing.
    c.Quiet = true;
    SetWindowTextW(c.Edit, text.c_str());
    c.Quiet = false;
}

// The item Current becomes the current one (-1: none), its text the field's; the
// dropped list highlights it.
void Select(HWND h, TComboState& c, int index) {
    // The index is not checked here: it must be -1 or a valid item. The parent is not told either;
    // ComboSelect adds that for a choice made by the user.
    c.Current = index;
    c.Highlighted = index;
    SetFieldText(h, c, index >= 0 ? c.Items[static_cast<size_t>(index)].Text : WideString());
}

// Upper and lower case count as equal. Without exact, wanted need only be the beginning of the
// item: "ap" matches "Apple", and an empty wanted matches every item.
bool Matches(const WideString& item, const WideString& wanted, bool exact) {
    const WideString a = WideUpperCase(item), b = WideUpperCase(wanted);
    return exact ? a == b : a.compare(0, b.size(), b) == 0;
}

// The first item after Start (wrapping round; -1 starts at the top) that matches.
LRESULT Find(const TComboState& c, WPARAM start, const char16_t* wanted, bool exact) {
    const int n = static_cast<int>(c.Items.size());
    if (wanted == nullptr || n == 0) return CB_ERR;
    // With 5 items and start 2 the search runs 3, 4, 0, 1, 2, so the start item itself is tried
    // last. A start that is negative or past the end begins at item 0.
    const int from = static_cast<LONG>(start) < 0 || static_cast<LONG>(start) >= n ? 0 : static_cast<int>(start) + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        if (Matches(c.Items[static_cast<size_t>(i)].Text, wanted, exact)) return i;
    }
    return CB_ERR;
}

// A negative index means that the place is free to choose: the end, or the sorted place under
// CBS_SORT. An index given by the caller is taken as it is, without sorting.
LRESULT Insert(HWND h, TComboState& c, int index, LPARAM l) {
    TItem item;
    if (HasStrings(h))
        item.Text = l != 0 ? WideString(reinterpret_cast<const char16_t*>(l)) : WideString();
    else
        item.Data = l;
    const int n = static_cast<int>(c.Items.size());
    if (index < 0) {
        index = n;
        if ((StyleOf(h) & CBS_SORT) && HasStrings(h)) {
            const WideString key = WideUpperCase(item.Text);
            // The place is before the first item with a greater key, so equal texts keep the order
            // in which they were added: "b" put into "a", "B", "c" gets index 2.
            index = static_cast<int>(std::find_if(c.Items.begin(), c.Items.end(),
                                                  [&](const TItem& i) { return WideUpperCase(i.Text) > key; }) -
                                     c.Items.begin());
        }
    }
    if (index > n) return CB_ERR;
    c.Items.insert(c.Items.begin() + index, item);
    // The same items stay current and highlighted: an insertion at 1 turns a Current of 1 into 2.
    // A value of -1 is below every index and so stays -1.
    if (c.Current >= index) ++c.Current;
    if (c.Highlighted >= index) ++c.Highlighted;
    return index;
}

bool Valid(const TComboState& c, WPARAM i) { return i < c.Items.size(); }

void Paint(HWND h, TComboState& c) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    TRect r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    // With an edit child the text is the child's to draw, so only the background and the button
    // are painted here.
    if (c.Edit == nullptr) {
        HGDIOBJ old = SelectObject(dc, c.Font != nullptr ? c.Font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        ExtTextOutW(dc, 2, 2, 0, nullptr, c.Text.c_str(), static_cast<unsigned>(c.Text.size()), nullptr);
        SelectObject(dc, old);
    }
    // The low two bits of the style hold the combo's kind; a simple combo has no button.
    if ((StyleOf(h) & 3) != CBS_SIMPLE) {
        TRect button = Rect(r.Right - ButtonWidth(), r.Top, r.Right, r.Bottom);
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (c.Dropped ? unsigned{DFCS_PUSHED} : 0u));
    }
    EndPaint(h, &ps);
}

// ---- the dropped list ----

// The rows the dropped list shows at most; the items past them scroll under its bar.
constexpr int PopupRows = 8;

// The bit of a key message's data that tells Alt is held.
constexpr std::uintptr_t KeyDataAltDown = std::uintptr_t{1} << 29;

// ShowPopup stores the combo's handle only after CreateWindowExW returns, so for messages sent
// during creation this is null and PopupProc leaves them to the default procedure.
HWND ComboOfPopup(HWND popup) { return reinterpret_cast<HWND>(GetWindowLongPtr(popup, GWLP_USERDATA)); }

int ItemCount(const TComboState& c) { return static_cast<int>(c.Items.size()); }
// Never below 1, so an empty list still opens one row high: 0 items give 1, 5 give 5 and 20 give
// 8.
int ShownRows(const TComboState& c) { return std::clamp(ItemCount(c), 1, PopupRows); }

// The dropped list shows its items from First on, its bar with it.
void ScrollPopupTo(TComboState& c, int first) {
    // The last page stays full: with 20 items and 8 rows First goes no further than 12. First is
    // set even while no popup exists.
    c.First = std::clamp(first, 0, std::max(0, ItemCount(c) - ShownRows(c)));
    if (c.Popup == nullptr) return;
    SetScrollPos(c.Popup, SB_VERT, c.First, TRUE);
    InvalidateRect(c.Popup, nullptr, TRUE);
}

// The dropped list scrolls as little as it takes to show the item Index.
void ShowInPopup(TComboState& c, int index) {
    // With First 0 and 8 rows, index 10 scrolls to 10 - 8 + 1 = 3, which makes it the bottom row.
    // An index of -1 lies before First and scrolls to the top.
    if (index < c.First) ScrollPopupTo(c, index);
    else if (index >= c.First + ShownRows(c)) ScrollPopupTo(c, index - ShownRows(c) + 1);
}

void ShowPopup(HWND h, TComboState& c) {
    if (c.Popup != nullptr) return;
    TRect r;
    GetWindowRect(h, &r);
    const int rows = ShownRows(c);
    // DroppedWidth is a minimum: the list is never narrower than the combo itself.
    const int width = std::max(c.DroppedWidth, static_cast<int>(r.Width()));
    // The two extra pixels allow for the border above and below the rows: 5 items of height 16
    // make a window 82 high.
    c.Popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", nullptr, WS_POPUP | WS_BORDER, r.Left,
                              r.Bottom, width, rows * c.ItemHeight + 2, h, nullptr, nullptr, nullptr);
    if (c.Popup == nullptr) return;
    SetWindowLongPtr(c.Popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    // A bar beside the rows once the items do not fit them.
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes nMax. With 20 items it runs from 0 to 19, and a page of 8 leaves 12 as
    // the last position, the same limit that ScrollPopupTo sets.
    si.nMax = ItemCount(c) - 1;
    si.nPage = static_cast<UINT>(rows);
    SetScrollInfo(c.Popup, SB_VERT, &si, FALSE);
    // The list highlights the current item; below an edit, the item its text names.
    c.First = 0;
    c.Highlighted = c.Current;
    if (c.Edit != nullptr) {
        const WideString text = FieldText(c);
        // The whole text has to match, apart from case. Only the highlight follows it; Current
        // stays as it was until the user chooses a row.
        const LRESULT named = Find(c, static_cast<WPARAM>(-1), text.c_str(), true);
        c.Highlighted = named == CB_ERR ? -1 : static_cast<int>(named);
    }
    ShowInPopup(c, c.Highlighted);
    // Shown without being activated, so the focus stays with the combo or its edit; losing it
    // would close the list again through WM_KILLFOCUS.
    ShowWindow(c.Popup, SW_SHOWNA);
    SetCapture(c.Popup);
}

void HidePopup(TComboState& c) {
    if (c.Popup == nullptr) return;
    // Popup is cleared before the capture is released and the window destroyed, so messages set
    // off by either find the list already gone, and a nested call returns at once.
    const HWND p = c.Popup;
    c.Popup = nullptr;
    if (GetCapture() == p) ReleaseCapture();
    DestroyWindow(p);
}

void ComboSelect(HWND h, TComboState& c, int index);

// The dropped list's rows and its closing, for the mouse and key handling it shares.
class TPopupRows : public IDroppedList {
public:
    // Made on the stack for a single message. It holds a reference to the combo's state, so it
    // must not outlive the entry in Combos().
    TPopupRows(HWND Combo, TComboState& State, HWND Popup) : FCombo(Combo), FState(State), FPopup(Popup) {}

    int RowAt(TPoint ClientPoint) override {
        if (FState.ItemHeight <= 0) return -1;
        // With First 3 and rows 16 high, a Y of 40 falls in row 3 + 2 = 5. A point below the last
        // item gives -1.
        const int i = FState.First + ClientPoint.Y / FState.ItemHeight;
        return i < ItemCount(FState) ? i : -1;
    }
    int HighlightedRow() override { return FState.Highlighted; }
    int RowCount() override { return ItemCount(FState); }
    int PageRows() override { return ShownRows(FState); }
    void HighlightRow(int Row) override {
        // This comes before the test for an unchanged row, so a highlighted row that was scrolled
        // out of sight is brought back into view.
        ShowInPopup(FState, Row);
        if (Row == FState.Highlighted) return;
        FState.Highlighted = Row;
        InvalidateRect(FPopup, nullptr, TRUE);
    }
    // A negative Row closes the list without a choice. The choice comes first, so the parent hears
    // CBN_SELCHANGE before CBN_CLOSEUP, and the closing goes through CB_SHOWDROPDOWN, which keeps
    // Dropped, the popup and the notification in step.
    void CloseList(int Row) override {
        // The current item chosen again, its text in the field, is no change.
        if (Row >= 0 && (Row != FState.Current || FieldText(FState) != FState.Items[static_cast<size_t>(Row)].Text))
            ComboSelect(FCombo, FState, Row);
        SendMessageW(FCombo, CB_SHOWDROPDOWN, FALSE, 0);
    }

private:
    HWND FCombo;
    TComboState& FState;
    HWND FPopup;
};

LRESULT PopupProc(HWND p, UINT m, WPARAM w, LPARAM l) {
    const HWND h = ComboOfPopup(p);
    auto found = Combos().find(h);
    // find is used rather than operator[], so a message to a popup whose combo has no entry does
    // not create one.
    if (h == nullptr || found == Combos().end()) return DefWindowProcW(p, m, w, l);
    TComboState& c = found->second;
    TMessage barMessage{m, w, l};
    // The scroll bar is asked before the row handling, so a mouse message that belongs to the bar
    // is not taken for a press on a row or outside the list.
    if (HandleScrollBarMessage(p, barMessage)) return barMessage.Result;
    TPopupRows rows(h, c, p);
    if (HandleDroppedListMouse(p, TMessage{m, w, l}, rows)) return 0;
    switch (m) {
    // A click on the list leaves the active window as it is.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_VSCROLL: {
        // The new position may run past either end here; ScrollPopupTo clamps it. Codes that move
        // nothing, such as SB_ENDSCROLL, leave through the default case.
        int first = c.First;
        switch (LOWORD(w)) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= ShownRows(c); break;
        case SB_PAGEDOWN: first += ShownRows(c); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: first = static_cast<SHORT>(HIWORD(w)); break;
        default: return 0;
        }
        ScrollPopupTo(c, first);
        return 0;
    }
    // WM_PAINT fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(p, &ps);
        TRect r;
        GetClientRect(p, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ old = SelectObject(dc, c.Font != nullptr ? c.Font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        // Drawing starts at First and stops at the first row whose top lies below the client area,
        // so a long list costs no more than the rows in view.
        for (int i = c.First; i < ItemCount(c) && (i - c.First) * c.ItemHeight < r.Height(); ++i) {
            const bool highlighted = i == c.Highlighted;
            const int top = (i - c.First) * c.ItemHeight;
            TRect row = Rect(0, top, r.Width(), top + c.ItemHeight);
            if (highlighted) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            const WideString& text = c.Items[static_cast<size_t>(i)].Text;
            ExtTextOutW(dc, 2, row.Top, 0, nullptr, text.c_str(), static_cast<unsigned>(text.size()), nullptr);
        }
        SelectObject(dc, old);
        EndPaint(p, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(p, m, w, l);
}

LRESULT ComboProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Handled before the lookup below, because operator[] would create an entry for a window that
    // is going away. The popup is destroyed while the entry still exists, then the entry is
    // erased.
    if (m == WM_NCDESTROY) {
        auto found = Combos().find(h);
        if (found != Combos().end()) HidePopup(found->second);
        Combos().erase(h);
        return DefWindowProcW(h, m, w, l);
    }
    // The first message that reaches a new combo creates its entry with the default values, so the
    // state is there before WM_CREATE.
    TComboState& c = Combos()[h];
    switch (m) {
    case WM_CREATE: {
        const DWORD kind = StyleOf(h) & 3;
        if (kind == CBS_SIMPLE || kind == CBS_DROPDOWN) {
            c.Edit = CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, h,
                                     reinterpret_cast<HMENU>(static_cast<std::intptr_t>(ComboEditId)), nullptr, nullptr);
            PlaceEdit(h, c);
        }
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
        if (cs != nullptr && cs->lpszName != nullptr) SetFieldText(h, c, cs->lpszName);
        return 0;
    }
    case WM_SIZE: PlaceEdit(h, c); return 0;
    case WM_COMMAND:
        // Each change in the edit is passed on as both codes, one after the other, unless the
        // combo made the change itself.
        if (c.Edit != nullptr && reinterpret_cast<HWND>(l) == c.Edit && HIWORD(w) == EN_CHANGE && !c.Quiet) {
            Notify(h, CBN_EDITUPDATE);
            Notify(h, CBN_EDITCHANGE);
        }
        return 0;
    case WM_SETTEXT:
        SetFieldText(h, c, l != 0 ? WideString(reinterpret_cast<const char16_t*>(l)) : WideString());
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char16_t*>(l);
        if (buf == nullptr || w == 0) return 0;
        const WideString text = FieldText(c);
        // The size in w includes the terminating zero: with a w of 5, "Hello" is cut to "Hell" and
        // 4 is returned.
        const size_t n = std::min(text.size(), static_cast<size_t>(w) - 1);
        std::copy_n(text.data(), n, buf);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(FieldText(c).size());
    case CB_ADDSTRING: return Insert(h, c, -1, l);
    // A negative index is passed on as the item count, not as -1, so the item goes to the end even
    // in a CBS_SORT combo; the -1 of CB_ADDSTRING is what lets Insert sort.
    case CB_INSERTSTRING: return Insert(h, c, static_cast<LONG>(w) < 0 ? static_cast<int>(c.Items.size()) : static_cast<int>(w), l);
    case CB_DELETESTRING:
        if (!Valid(c, w)) return CB_ERR;
        c.Items.erase(c.Items.begin() + static_cast<std::ptrdiff_t>(w));
        // Removing item 2 turns a Current of 4 into 3. Removing the current item leaves none
        // current, but the text in the selection field stays.
        if (c.Current == static_cast<int>(w)) c.Current = -1;
        else if (c.Current > static_cast<int>(w)) --c.Current;
        if (c.Highlighted == static_cast<int>(w)) c.Highlighted = -1;
        else if (c.Highlighted > static_cast<int>(w)) --c.Highlighted;
        return static_cast<LRESULT>(c.Items.size());
    case CB_RESETCONTENT:
        c.Items.clear();
        Select(h, c, -1);
        return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(c.Items.size());
    case CB_GETCURSEL: return c.Current;
    case CB_SETCURSEL:
        // An index of -1 arrives as a huge unsigned value and so counts as invalid: it clears the
        // selection and the field, and the answer is CB_ERR even when clearing was what the caller
        // wanted.
        if (!Valid(c, w)) {
            Select(h, c, -1);
            return CB_ERR;
        }
        Select(h, c, static_cast<int>(w));
        return c.Current;
    case CB_GETLBTEXTLEN: return Valid(c, w) ? static_cast<LRESULT>(c.Items[w].Text.size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (!Valid(c, w)) return CB_ERR;
        if (!HasStrings(h)) {
            if (l != 0) *reinterpret_cast<LPARAM*>(l) = c.Items[w].Data;
            return sizeof(LPARAM);
        }
        const WideString& text = c.Items[w].Text;
        // The terminating zero is copied too, so the caller's buffer needs room for one character
        // more than CB_GETLBTEXTLEN answers.
        if (l != 0) std::copy_n(text.c_str(), text.size() + 1, reinterpret_cast<char16_t*>(l));
        return static_cast<LRESULT>(text.size());
    }
    case CB_FINDSTRING: return Find(c, w, reinterpret_cast<const char16_t*>(l), false);
    case CB_FINDSTRINGEXACT: return Find(c, w, reinterpret_cast<const char16_t*>(l), true);
    case CB_SELECTSTRING: {
        const LRESULT i = Find(c, w, reinterpret_cast<const char16_t*>(l), false);
        if (i != CB_ERR) Select(h, c, static_cast<int>(i));
        return i;
    }
    // An item whose data is -1 gives the same answer as an invalid index.
    case CB_GETITEMDATA: return Valid(c, w) ? c.Items[w].Data : CB_ERR;
    case CB_SETITEMDATA:
        if (!Valid(c, w)) return CB_ERR;
        c.Items[w].Data = l;
        return 0;
    // A w of -1 sets the height of the selection field; any other value sets the one height that
    // all rows share, whatever item it names. Heights from 1 to 255 are accepted.
    case CB_SETITEMHEIGHT:
        if (l <= 0 || l > 255) return CB_ERR;
        (static_cast<LONG>(w) == -1 ? c.FieldHeight : c.ItemHeight) = static_cast<int>(l);
        return 0;
    case CB_GETITEMHEIGHT: return static_cast<LONG>(w) == -1 ? c.FieldHeight : c.ItemHeight;
    case CB_SHOWDROPDOWN:
        if ((w != 0) != c.Dropped) {
            // Dropped changes before the popup is shown or hidden and before the parent is told,
            // so a repeated request for the same state, even from inside the notification, does
            // nothing.
            c.Dropped = w != 0;
            if (c.Dropped) ShowPopup(h, c);
            else HidePopup(c);
            Notify(h, c.Dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
            InvalidateRect(h, nullptr, TRUE);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.Dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
        c.DroppedWidth = static_cast<int>(w);
        return c.DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
        TRect r;
        GetClientRect(h, &r);
        return std::max(c.DroppedWidth, static_cast<int>(r.Width()));
    }
    case CB_GETEDITSEL: return c.Edit != nullptr ? SendMessageW(c.Edit, EM_GETSEL, w, l) : CB_ERR;
    case CB_SETEDITSEL:
        if (c.Edit == nullptr) return CB_ERR;
        // Start and end are the signed low and high words of l. A high word of 0xFFFF becomes -1,
        // which EM_SETSEL takes as the end of the text, so 0xFFFF0000 selects everything.
        SendMessageW(c.Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(l)))),
                     static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(l))));
        return TRUE;
    case CB_LIMITTEXT:
        if (c.Edit != nullptr) SendMessageW(c.Edit, EM_LIMITTEXT, w, 0);
        return TRUE;
    case WM_SETFONT:
        // Only the handle is kept and it is not deleted here, so the font has to live as long as
        // the combo draws with it.
        c.Font = reinterpret_cast<HFONT>(w);
        if (c.Edit != nullptr) SendMessageW(c.Edit, WM_SETFONT, w, l);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c.Font);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const auto key = static_cast<Word>(w);
        const bool alt = (static_cast<std::uintptr_t>(l) & KeyDataAltDown) != 0;
        // An open list gets the key first; a key it does not use goes to the default procedure and
        // never steps through the items.
        if (c.Popup != nullptr) {
            TPopupRows rows(h, c, c.Popup);
            if (HandleDroppedListKey(key, alt, rows)) return 0;
            break;
        }
        // Tested before Alt is ruled out below, because Alt+Up and Alt+Down open the list while
        // other Alt keys are left to the default procedure.
        if (DroppedListToggleKey(key, alt)) {
            SendMessageW(h, CB_SHOWDROPDOWN, TRUE, 0);
            return 0;
        }
        if (alt) break;
        const std::optional<int> next = DroppedListKeyRow(key, c.Current, ItemCount(c), ShownRows(c));
        if (!next) break;
        // A key that leads to the current row, such as Down on the last item, is used up without a
        // CBN_SELCHANGE.
        if (*next >= 0 && *next != c.Current) ComboSelect(h, c, *next);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(c.Edit != nullptr ? c.Edit : h);
        // The button, or anywhere on a list without an edit, drops the list or closes it.
        TRect r;
        GetClientRect(h, &r);
        const int x = GET_X_LPARAM(l);
        if ((StyleOf(h) & 3) != CBS_SIMPLE && (c.Edit == nullptr || x >= r.Right - ButtonWidth()))
            SendMessageW(h, CB_SHOWDROPDOWN, !c.Dropped, 0);
        return 0;
    }
    case WM_KILLFOCUS:
        // w is the window that gains the focus. When WM_SETFOCUS hands the focus on to the combo's
        // own edit, the combo has not been left and the list stays open.
        if (c.Dropped && reinterpret_cast<HWND>(w) != c.Edit) SendMessageW(h, CB_SHOWDROPDOWN, FALSE, 0);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel scrolls the dropped list; the current item stays.
        if (c.Popup == nullptr) break;
        ScrollPopupTo(c, c.First + DroppedListWheelRows(TMessage{m, w, l}, ShownRows(c)));
        return 0;
    case WM_SETFOCUS:
        // The edit takes the focus with all its text selected.
        if (c.Edit != nullptr) {
            SetFocus(c.Edit);
            SendMessageW(c.Edit, EM_SETSEL, 0, -1);
        }
        return 0;
    // Asks a dialog to leave characters and arrow keys to the combo instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h, c); return 0;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

// The user chose an item: it becomes the current one and the parent hears of it.
void ComboSelect(HWND h, TComboState& c, int index) {
    Select(h, c, index);
    if (c.Popup != nullptr) {
        ShowInPopup(c, c.Current);
        InvalidateRect(c.Popup, nullptr, TRUE);
    }
    // Sent last, when the state is complete: a handler that asks for CB_GETCURSEL gets the new
    // item, and c is not touched after the handler has run.
    Notify(h, CBN_SELCHANGE);
}

}  // namespace

// ShowPopup creates its window by this class name, so the class has to be registered before a
// combo drops its list.
WNDCLASS SystemComboListClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = MakeWndProc(&PopupProc);
    wc.lpszClassName = "ComboLBox";
    return wc;
}

WNDCLASS SystemComboBoxClass() {
    WNDCLASS wc;
    // With CS_DBLCLKS the second press of a quick pair arrives as WM_LBUTTONDBLCLK, which
    // ComboProc leaves to the default procedure.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = MakeWndProc(&ComboProc);
    wc.lpszClassName = "COMBOBOX";
    return wc;
}
