// The system's edit class "EDIT": one line of UTF-16 text with a selection, typed into,
// edited with the cursor keys, Delete and Backspace, and changed by the edit messages.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/Messages.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemControls.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Input.h"

namespace {

// What one edit window keeps between messages. Anchor and Caret are offsets in UTF-16 units from 0
// to the text's length; when they are equal nothing is selected.
struct TEditState {
    WideString Text;
    // Anchor stays put while Shift extends the selection and Caret moves, so either may be the
    // smaller; SelStart and SelEnd put them in order.
    int Anchor = 0, Caret = 0;  // the selection runs between them
    // Bounds what Replace and WM_SETTEXT let in. Setting a lower limit does not cut text already
    // there.
    int Limit = 0x7FFFFFFE;
    // Null means that painting and measuring fall back on DEFAULT_GUI_FONT.
    HFONT Font = nullptr;
    int SelStart() const { return std::min(Anchor, Caret); }
    int SelEnd() const { return std::max(Anchor, Caret); }
};

// A std::map keeps references to its entries valid while others come and go, so EditProc can hold
// one while a notification makes or destroys another edit.
std::map<HWND, TEditState>& Edits() {
    static std::map<HWND, TEditState> e;
    return e;
}

// The parent gets the id in the low word and the code in the high word, and has handled the
// message by the time this returns.
void Notify(HWND h, Word code) {
    HWND parent = GetParent(h);
    if (parent == nullptr) return;
    const auto id = static_cast<Word>(GetWindowLongPtr(h, GWL_ID));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(h));
}

// Negative and too large positions both become the end: with five characters, -1 and 9 give 5,
// while 3 stays 3.
int Clamp(const TEditState& e, LPARAM v) {
    return v < 0 ? static_cast<int>(e.Text.size()) : std::min(static_cast<int>(v), static_cast<int>(e.Text.size()));
}

// Puts Text in place of the selection, as far as the limit and the styles let it in;
// answers whether anything changed.
bool Replace(HWND h, TEditState& e, WideString text) {
    // ES_READONLY is not looked at here: Char and KeyDown check it before they call, while
    // EM_REPLACESEL changes a read-only edit too.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    if (style & ES_NUMBER) std::erase_if(text, [](char16_t c) { return c < u'0' || c > u'9'; });
    const int start = e.SelStart(), end = e.SelEnd();
    // The selected text is about to go, so its length counts as free: limit 10, 8 characters and 3
    // of them selected leave 10 - (8 - 3) = 5.
    const int room = e.Limit - (static_cast<int>(e.Text.size()) - (end - start));
    // Room is negative when the limit was set below the present length; then nothing is inserted,
    // but the selection is still removed.
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<size_t>(std::max(0, room)));
    // Empty text over a selection is a deletion and goes on; Delete and Backspace rely on that.
    if (text.empty() && start == end) return false;
    e.Text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), text);
    e.Anchor = e.Caret = start + static_cast<int>(text.size());
    return true;
}

// Call this after the text and selection are updated, since a parent may read them back while it
// handles EN_CHANGE.
void Changed(HWND h) {
    InvalidateRect(h, nullptr, TRUE);
    Notify(h, EN_CHANGE);
}

void Paint(HWND h, TEditState& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    TRect r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, e.Font != nullptr ? e.Font : GetStockObject(DEFAULT_GUI_FONT));
    // Without this the text's background would cover the highlight band drawn before it.
    SetBkMode(dc, TRANSPARENT);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    // The mask has one star for each UTF-16 unit, so selection offsets fit it as they fit the
    // text.
    WideString shown = (style & ES_PASSWORD) ? WideString(e.Text.size(), u'*') : e.Text;
    const int start = e.SelStart(), end = e.SelEnd();
    TSize before{}, selected{};
    // The two widths place the band: 20 before the selection and 15 within it give 21 to 36, as
    // the text starts at x 1.
    GetTextExtentPoint32W(dc, shown.c_str(), start, &before);
    GetTextExtentPoint32W(dc, shown.c_str() + start, end - start, &selected);
    if (end > start && GetFocus() == h) {
        TRect band = Rect(1 + before.cx, 1, 1 + before.cx + selected.cx, 1 + selected.cy);
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOutW(dc, 1, 1, 0, nullptr, shown.c_str(), static_cast<unsigned>(shown.size()), nullptr);
    SelectObject(dc, old);
    EndPaint(h, &ps);
}

// Answers true for a key dealt with here, even if it changed nothing; EditProc passes the others
// to DefWindowProcW.
bool KeyDown(HWND h, TEditState& e, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int n = static_cast<int>(e.Text.size());
    auto moveTo = [&](int pos) {
        e.Caret = std::clamp(pos, 0, n);
        if (!shift) e.Anchor = e.Caret;
        InvalidateRect(h, nullptr, TRUE);
    };
    switch (key) {
    // Without Shift a selection collapses to its edge instead of moving on: with 2 to 5 selected,
    // Left goes to 2 and Right to 5.
    case VK_LEFT: moveTo(!shift && e.Anchor != e.Caret ? e.SelStart() : e.Caret - 1); return true;
    case VK_RIGHT: moveTo(!shift && e.Anchor != e.Caret ? e.SelEnd() : e.Caret + 1); return true;
    case VK_HOME: moveTo(0); return true;
    case VK_END: moveTo(n); return true;
    case VK_DELETE:
        if (GetWindowLongPtr(h, GWL_STYLE) & ES_READONLY) return true;
        // With no selection, the next character is selected and then removed. At the end of the
        // text nothing gets selected, so Replace answers false and no EN_CHANGE goes out.
        if (e.Anchor == e.Caret) e.Caret = std::min(n, e.Caret + 1);
        if (Replace(h, e, WideString())) Changed(h);
        return true;
    default: return false;
    }
}

void Char(HWND h, TEditState& e, char16_t c) {
    if (GetWindowLongPtr(h, GWL_STYLE) & ES_READONLY) return;
    if (c == u'\b') {
        // Backspace selects the character before the caret in the same way; at position 0 it does
        // nothing.
        if (e.Anchor == e.Caret) e.Anchor = std::max(0, e.Caret - 1);
        if (Replace(h, e, WideString())) Changed(h);
        return;
    }
    if (c < u' ') return;  // other control characters type nothing
    if (Replace(h, e, WideString(1, c))) Changed(h);
}

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // This comes before the lookup below, which would make a new entry for a window that is going
    // away.
    if (m == WM_NCDESTROY) {
        Edits().erase(h);
        return DefWindowProcW(h, m, w, l);
    }
    // The first message a window gets creates its state with the defaults.
    TEditState& e = Edits()[h];
    switch (m) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
        if (cs != nullptr && cs->lpszName != nullptr) e.Text = cs->lpszName;
        return DefWindowProcW(h, m, w, l);
    }
    case WM_SETTEXT:
        e.Text = l != 0 ? WideString(reinterpret_cast<const char16_t*>(l)) : WideString();
        if (static_cast<int>(e.Text.size()) > e.Limit) e.Text.resize(static_cast<size_t>(e.Limit));
        e.Anchor = e.Caret = 0;
        Changed(h);
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char16_t*>(l);
        if (buf == nullptr || w == 0) return 0;
        // The caller's count includes the terminator: 4 for "hello" copies "hel" and answers 3.
        const size_t n = std::min(e.Text.size(), static_cast<size_t>(w) - 1);
        std::copy_n(e.Text.data(), n, buf);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e.Text.size());
    case EM_GETSEL:
        if (w != 0) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(e.SelStart());
        if (l != 0) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(e.SelEnd());
        // Each half holds 16 bits, so positions above 65535 come back whole only through the
        // pointers.
        return MAKELONG(static_cast<Word>(e.SelStart()), static_cast<Word>(e.SelEnd()));
    case EM_SETSEL:
        // A start of -1 takes the selection away, leaving the caret where it is; an end
        // of -1 is the end of the text.
        if (static_cast<LONG>(w) == -1) {
            e.Anchor = e.Caret;
        } else {
            // A start of 0 with an end of -1 thus selects everything.
            e.Anchor = Clamp(e, static_cast<LONG>(w));
            e.Caret = Clamp(e, static_cast<LONG>(l));
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_REPLACESEL:
        if (l != 0 && Replace(h, e, reinterpret_cast<const char16_t*>(l))) Changed(h);
        return 0;
    case EM_LIMITTEXT:
        e.Limit = w == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(w, 0x7FFFFFFE));
        return 0;
    case EM_GETLIMITTEXT: return e.Limit;
    case EM_CHARFROMPOS: {
        // The character whose left edge lies nearest the point (the text starts at x 1).
        const int x = GET_X_LPARAM(l) - 1;
        HDC dc = GetDC(h);
        HGDIOBJ old = SelectObject(dc, e.Font != nullptr ? e.Font : GetStockObject(DEFAULT_GUI_FONT));
        // Compares the width of each prefix with x, and a tie keeps the earlier position. With
        // characters 8 wide and x 13 the gaps are 13, 5 and 3, so the answer is 2.
        int best = 0, bestGap = std::abs(x);
        for (int i = 1; i <= static_cast<int>(e.Text.size()); ++i) {
            TSize before{};
            GetTextExtentPoint32W(dc, e.Text.c_str(), i, &before);
            if (std::abs(x - before.cx) < bestGap) {
                best = i;
                bestGap = std::abs(x - before.cx);
            }
        }
        SelectObject(dc, old);
        ReleaseDC(h, dc);
        return MAKELONG(static_cast<Word>(best), 0);
    }
    case WM_SETFONT:
        e.Font = reinterpret_cast<HFONT>(w);
        if (l != 0) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e.Font);
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR: Char(h, e, static_cast<char16_t>(w & 0xFFFF)); return 0;
    case WM_KEYDOWN:
        if (KeyDown(h, e, w)) return 0;
        break;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, m == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the whole window
    case WM_PAINT: Paint(h, e); return 0;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

WNDCLASS SystemEditClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = MakeWndProc(&EditProc);
    wc.lpszClassName = "EDIT";
    return wc;
}
