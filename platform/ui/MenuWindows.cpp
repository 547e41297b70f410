/*
 * Runs a menu while it is open. A TMenuSession puts its Filter in front of the application's
 * message filter and keeps a stack of TMenuPopupWindow levels, deepest last. Keys act on the
 * deepest level through Key and Char, the mouse reaches a window through PopupProc and Dispatch,
 * and both can lead to Pick, which opens a sub-menu as a new level or calls Finish. Finish closes
 * the levels, puts the old filter back and reports through OnFinish. Since Pick can end the
 * session and free the levels, a caller must check FFinished or touch no level afterwards.
 */
#include "platform/ui/MenuWindows.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/Application.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr const char* PopupClass = "#32768";
constexpr int Border = 3;          // raised frame and one pixel of menu colour
constexpr int CheckColumn = 18;    // left of the captions: check marks and radio dots
constexpr int ArrowColumn = 16;    // right of the captions: the sub-menu arrow
constexpr int SeparatorHeight = 9;
constexpr int ShortCutGap = 24;    // between the longest caption and the shortcut texts

TMenuSession*& CurrentSession() {
    static TMenuSession* s = nullptr;
    return s;
}

int ItemHeight() { return std::max(GetSystemMetrics(SM_CYMENU) - 1, 17); }

// The test for acting on an item. The highlight is looser: Step and the mouse also land on
// disabled items.
bool Selectable(const TMenuItem* Item) { return Item->Visible() && !Item->IsLine() && Item->Enabled(); }

void FillColor(HDC DC, const TRect& R, int SysColor) {
    HBRUSH b = CreateSolidBrush(GetSysColor(SysColor));
    FillRect(DC, &R, b);
    DeleteObject(b);
}

LRESULT PopupProc(HWND h, UINT m, WPARAM w, LPARAM l);

void RegisterPopupClass() {
    static bool done = false;
    if (done) return;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS | CS_DROPSHADOW;
    wc.lpfnWndProc = MakeWndProc(&PopupProc);
    wc.lpszClassName = PopupClass;
    RegisterClass(&wc);
    done = true;
}

}  // namespace

// ---- drawing helpers -----------------------------------------------------------------------

HFONT MenuFont(bool Bold) {
    // Each font is made on first use and kept in its static for later calls, so a caller must not
    // delete the handle it gets.
    static HFONT normal = nullptr, bold = nullptr;
    HFONT& f = Bold ? bold : normal;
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

int MenuTextWidth(const String& Text) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, MenuFont(false));
    TRect r(0, 0, 0, 0);
    DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    DeleteDC(dc);
    return r.Width();
}

void DrawMenuCaption(HDC DC, const String& Caption, TRect R, unsigned Flags, bool Enabled, bool Selected) {
    // Without this the text would paint a background box over the highlight bar, and the second
    // greyed pass over the first.
    SetBkMode(DC, TRANSPARENT);
    if (Enabled) {
        SetTextColor(DC, GetSysColor(Selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &R, Flags);
        return;
    }
    // The classic greyed look: a white copy one pixel down and right under the shadow.
    if (!Selected) {
        TRect lit = R;
        OffsetRect(&lit, 1, 1);
        SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &lit, Flags);
    }
    SetTextColor(DC, GetSysColor(COLOR_GRAYTEXT));
    DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &R, Flags);
}

// ---- a popup level -------------------------------------------------------------------------

TMenuPopupWindow::TMenuPopupWindow(TMenuSession& Session, TMenuItem* Parent, TPoint ScreenAt)
    : FSession(Session), FParent(Parent) {
    RegisterPopupClass();
    // Measure has to come first: the window's size is taken from FWidth and the last entry of
    // FTops.
    Measure();
    const int height = FTops.back() + Border;
    // Keep the popup on the screen: flip it left or up when it would run off.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = ScreenAt.X, y = ScreenAt.Y;
    // On a 1024 by 768 screen, a 200 by 300 popup asked for at (900, 600) opens at (824, 300):
    // pushed left until it fits, and up so that its bottom is at the asked point. One too large
    // for the room starts at 0.
    if (x + FWidth > sw) x = std::max(0, sw - FWidth);
    if (y + height > sh) y = std::max(0, y - height);
    FHandle = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, PopupClass, "", WS_POPUP, x, y,
                             FWidth, height, nullptr, nullptr, nullptr, this);
    // Messages sent while the window was being created found no object here and went to
    // DefWindowProc; from now on PopupProc passes them to Dispatch.
    SetWindowLongPtr(FHandle, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

TMenuPopupWindow::~TMenuPopupWindow() {
    if (IsWindow(FHandle)) {
        // Cuts the link first, so that messages sent during DestroyWindow don't reach an object
        // that is being destroyed.
        SetWindowLongPtr(FHandle, GWL_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

void TMenuPopupWindow::Measure() {
    int captions = 0, shortcuts = 0;
    int y = Border;
    FTops.clear();
    for (int i = 0; i < FParent->Count(); ++i) {
        TMenuItem* item = FParent->Items(i);
        // A hidden item gets an entry too, so that FTops keeps the indexes of FParent's items; as
        // y does not move on, its height is 0.
        FTops.push_back(y);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            y += SeparatorHeight;
            continue;
        }
        y += ItemHeight();
        captions = std::max(captions, MenuTextWidth(item->Caption()));
        if (item->ShortCut() != scNone) shortcuts = std::max(shortcuts, MenuTextWidth(ShortCutToText(item->ShortCut())));
    }
    // Closes the last item's rectangle, as ItemRect reads the entry after the item's own. With
    // rows of 18, a caption, a hidden item and a separator give 3, 21, 21, 30, and the window is
    // 33 high.
    FTops.push_back(y);
    // With captions up to 60 wide and shortcuts up to 40, the shortcuts start at 3 + 18 + 60 + 24
    // = 105 and the window is 105 + 40 + 16 + 3 = 164 wide.
    FShortCutX = Border + CheckColumn + captions + ShortCutGap;
    FWidth = FShortCutX + shortcuts + ArrowColumn + Border;
    FWidth = std::max(FWidth, 80);
}

TRect TMenuPopupWindow::ItemRect(int Index) const {
    return TRect(Border, FTops[static_cast<size_t>(Index)], FWidth - Border, FTops[static_cast<size_t>(Index) + 1]);
}

// Separators and disabled items are found as well; hidden ones have no height and are passed over.
// Callers decide what may be done with the item.
int TMenuPopupWindow::ItemAt(TPoint Client) const {
    for (int i = 0; i < FParent->Count(); ++i) {
        TRect r = ItemRect(i);
        if (r.Height() > 0 && PtInRect(r, Client)) return i;
    }
    return -1;
}

// Marks just the old and the new row for repainting; Paint then reads FSelected. An Index of -1
// clears the highlight.
void TMenuPopupWindow::Select(int Index) {
    if (Index == FSelected) return;
    if (FSelected >= 0) {
        TRect r = ItemRect(FSelected);
        InvalidateRect(FHandle, &r, FALSE);
    }
    FSelected = Index;
    if (FSelected >= 0) {
        TRect r = ItemRect(FSelected);
        InvalidateRect(FHandle, &r, FALSE);
    }
}

void TMenuPopupWindow::Step(int Direction) {
    const int n = FParent->Count();
    if (n == 0) return;
    int i = FSelected;
    // At most n tries, so a list of nothing but hidden items and separators ends with the
    // highlight unchanged.
    for (int tries = 0; tries < n; ++tries) {
        // Wraps at both ends, n being added to keep the remainder from going negative: with 4
        // items, up from 0 gives (0 - 1 + 4) % 4 = 3. With nothing highlighted, down starts at the
        // first item and up at the last.
        i = i < 0 ? (Direction > 0 ? 0 : n - 1) : (i + Direction + n) % n;
        TMenuItem* item = FParent->Items(i);
        if (item->Visible() && !item->IsLine()) {
            Select(i);
            return;
        }
    }
}

void TMenuPopupWindow::Paint(HDC DC) {
    TRect client;
    GetClientRect(FHandle, &client);
    FillColor(DC, client, COLOR_MENU);
    TRect frame = client;
    DrawEdge(DC, &frame, EDGE_RAISED, BF_RECT);
    for (int i = 0; i < FParent->Count(); ++i) {
        TMenuItem* item = FParent->Items(i);
        TRect r = ItemRect(i);
        if (!item->Visible() || r.Height() == 0) continue;
        if (item->IsLine()) {
            TRect line(r.Left + 1, r.Top + SeparatorHeight / 2 - 1, r.Right - 1, r.Top + SeparatorHeight / 2 + 1);
            DrawEdge(DC, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool selected = i == FSelected;
        if (selected) FillColor(DC, r, COLOR_HIGHLIGHT);
        HGDIOBJ old = SelectObject(DC, MenuFont(item->Default()));
        if (item->Checked()) {
            TRect mark(r.Left + 2, r.Top + (r.Height() - 13) / 2, r.Left + 15, r.Top + (r.Height() - 13) / 2 + 13);
            const COLORREF ink = GetSysColor(!item->Enabled() ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            HBRUSH b = CreateSolidBrush(ink);
            HPEN p = CreatePen(PS_SOLID, 1, ink);
            HGDIOBJ ob = SelectObject(DC, b), op = SelectObject(DC, p);
            const int cx = (mark.Left + mark.Right) / 2, cy = (mark.Top + mark.Bottom) / 2;
            if (item->RadioItem()) {
                Ellipse(DC, cx - 3, cy - 3, cx + 3, cy + 3);
            } else {
                // A tick: two short strokes, three pixels thick.
                for (int t = 0; t < 3; ++t) {
                    MoveToEx(DC, cx - 3, cy - 1 + t, nullptr);
                    LineTo(DC, cx - 1, cy + 1 + t);
                    LineTo(DC, cx + 4, cy - 4 + t);
                }
            }
            // The old brush and pen go back first, because GDI objects must not be deleted while a
            // DC still has them selected.
            SelectObject(DC, ob);
            SelectObject(DC, op);
            DeleteObject(b);
            DeleteObject(p);
        }
        TRect text(r.Left + CheckColumn, r.Top, FShortCutX, r.Bottom);
        DrawMenuCaption(DC, item->Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, item->Enabled(), selected);
        if (item->ShortCut() != scNone && item->Count() == 0) {
            TRect sc(FShortCutX, r.Top, r.Right - ArrowColumn, r.Bottom);
            String s = ShortCutToText(item->ShortCut());
            DrawMenuCaption(DC, s, sc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, item->Enabled(), selected);
        }
        SelectObject(DC, old);
        if (item->Count() > 0) {
            // The sub-menu arrow: a small solid triangle pointing right.
            const COLORREF ink = GetSysColor(!item->Enabled() ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            HBRUSH b = CreateSolidBrush(ink);
            HPEN p = CreatePen(PS_SOLID, 1, ink);
            HGDIOBJ ob = SelectObject(DC, b), op = SelectObject(DC, p);
            const int ax = r.Right - ArrowColumn / 2 - 2, ay = (r.Top + r.Bottom) / 2;
            const TPoint tri[] = {{ax, ay - 3}, {ax + 3, ay}, {ax, ay + 3}};
            Polygon(DC, tri, 3);
            SelectObject(DC, ob);
            SelectObject(DC, op);
            DeleteObject(b);
            DeleteObject(p);
        }
    }
}

namespace {
LRESULT PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<TMenuPopupWindow*>(GetWindowLongPtr(h, GWL_USERDATA));
    if (self == nullptr) return DefWindowProc(h, m, w, l);
    return self->Dispatch(m, w, l);
}
}  // namespace

LRESULT TMenuPopupWindow::Dispatch(UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(FHandle, &ps);
        if (dc != nullptr) Paint(dc);
        EndPaint(FHandle, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so the background counts as erased and does
        // not flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        int i = ItemAt(LParamToPoint(lParam));
        // Off the items the highlight stays. A move within the highlighted row is ignored too,
        // which keeps its open sub-menu from being closed and opened again.
        if (i >= 0 && i != FSelected) {
            TMenuItem* item = FParent->Items(i);
            if (!item->IsLine()) {
                Select(i);
                // Hovering over an item with sub-items opens them; over another item
                // closes deeper levels.
                for (size_t lv = 0; lv < FSession.Levels(); ++lv)
                    if (&FSession.Level(lv) == this) {
                        FSession.CloseFrom(lv + 1);
                        break;
                    }
                if (item->Count() > 0 && item->Enabled()) FSession.Pick(*this, i);
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        int i = ItemAt(LParamToPoint(lParam));
        // May finish the session and with it destroy this very object, so no member may be used
        // after the call.
        if (i >= 0) FSession.Pick(*this, i);
        return 0;
    }
    default:
        return DefWindowProc(FHandle, Msg, wParam, lParam);
    }
}

// ---- the session -----------------------------------------------------------------------------

TMenuSession::TMenuSession(TMenu* Menu, IMenuBarSite* Bar) : FMenu(Menu), FBar(Bar) {
    // Ending the open session first makes it put back the filter it had replaced; the one saved
    // below is then not the filter of a session that is over.
    if (CurrentSession() != nullptr) CurrentSession()->Finish(nullptr);
    CurrentSession() = this;
    // While the menu is open it sees the input first, as the menu's own message loop
    // would: keys go to the menu, a press elsewhere closes it.
    FApplication = Application;
    FPreviousFilter = FApplication->PreTranslateMessage;
    FApplication->PreTranslateMessage = [this](MSG& m) {
        if (Filter(m)) return true;
        return FPreviousFilter ? FPreviousFilter(m) : false;
    };
}

TMenuSession::~TMenuSession() {
    if (!FFinished) Finish(nullptr);
}

TMenuSession* TMenuSession::Current() { return CurrentSession(); }

bool TMenuSession::IsMenuWindow(HWND h) const {
    for (const auto& lv : FLevels)
        if (lv->Handle() == h) return true;
    return false;
}

bool TMenuSession::IsBarPress(const MSG& Msg) const {
    return FBar != nullptr && Msg.hwnd == FBar->BarWindow() &&
           (Msg.message == WM_NCLBUTTONDOWN || Msg.message == WM_NCLBUTTONDBLCLK) && Msg.wParam == HTMENU;
}

void TMenuSession::Open(TMenuItem* Parent, TPoint ScreenAt) {
    // The item's own OnClick runs as its sub-menu opens, so that it can set up the
    // sub-items; the menu's window hears WM_INITMENUPOPUP.
    if (Parent->OnClick) Parent->OnClick(Parent);
    // The handler may have ended the session. A level added now would stay open, as Finish closes
    // the levels only once.
    if (FFinished) return;
    if (FMenu != nullptr && FMenu->WindowHandle() != nullptr)
        SendMessage(FMenu->WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Parent),
                    MAKELPARAM(static_cast<Word>(std::max(Parent->MenuIndex(), 0)), 0));
    // Counted only after the handlers, which may add or hide sub-items. With none visible no level
    // is added, so callers look at FLevels afterwards instead of assuming a new one.
    if (Parent->VisibleCount() == 0) return;
    FLevels.push_back(std::make_unique<TMenuPopupWindow>(*this, Parent, ScreenAt));
}

void TMenuSession::OpenTop(int Index, bool SelectFirst) {
    CloseFrom(0);
    FTopIndex = Index;
    if (FBar == nullptr) return;
    FBar->ShowOpen(Index);
    if (Index < 0) return;
    TMenuItem* top = FMenu->Items()->Items(Index);
    if (top->Count() > 0 && top->Enabled()) {
        Open(top, FBar->DropPoint(Index));
        if (SelectFirst && !FLevels.empty()) FLevels.back()->Step(1);
    }
}

// Pops from the deepest level up, freeing its window each time; 0 closes all, and a Level not
// below the number open closes none.
void TMenuSession::CloseFrom(size_t Level) {
    while (FLevels.size() > Level) FLevels.pop_back();
}

void TMenuSession::Finish(TMenuItem* Chosen) {
    if (FFinished) return;
    // Set before anything else, so that a call back into Finish from closing the windows, the bar
    // or OnFinish returns at once and OnFinish hears of one end only.
    FFinished = true;
    FChosen = Chosen;
    CloseFrom(0);
    if (FBar != nullptr) FBar->ShowOpen(-1);
    // An application on its way out (its forms going with it) is left alone.
    if (FApplication != nullptr && !FApplication->ComponentState().contains(csDestroying))
        FApplication->PreTranslateMessage = FPreviousFilter;
    if (CurrentSession() == this) CurrentSession() = nullptr;
    if (OnFinish) OnFinish(Chosen);
}

void TMenuSession::Pick(TMenuPopupWindow& Level, int Index) {
    TMenuItem* item = Level.Parent()->Items(Index);
    if (!Selectable(item)) return;
    Level.Select(Index);
    if (item->Count() > 0) {
        size_t lv = 0;
        while (lv < FLevels.size() && FLevels[lv].get() != &Level) ++lv;
        if (lv + 1 < FLevels.size() && FLevels[lv + 1]->Parent() == item) return;  // already open
        CloseFrom(lv + 1);
        TRect r = Level.ItemRect(Index);
        // Higher by the frame, so that the first sub-item lines up with this one: for a row top at
        // 39 the window starts at 36 and its first row at 39.
        TPoint at{r.Right, r.Top - Border};
        ClientToScreen(Level.Handle(), &at);
        Open(item, at);
        return;
    }
    Finish(item);
}

bool TMenuSession::Filter(MSG& Msg) {
    if (FFinished) return false;
    switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys the menu does not move by become characters for its hot keys.
        if (!Key(static_cast<Word>(Msg.wParam))) TranslateMessage(&Msg);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        return Char(static_cast<char>(Msg.wParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
        // These go on to their windows: a popup picks on the button's release, and the bar handles
        // its own press.
        if (IsMenuWindow(Msg.hwnd) || IsBarPress(Msg)) return false;
        Finish(nullptr);  // a press outside the menu closes it and goes nowhere else
        return true;
    default:
        return false;
    }
}

bool TMenuSession::Key(Word VirtKey) {
    TMenuPopupWindow* deepest = FLevels.empty() ? nullptr : FLevels.back().get();
    switch (VirtKey) {
    case VK_ESCAPE:
        // Escape goes back one step at a time: a sub-menu closes to its parent level, a lone popup
        // ends, a bar's drop-down closes with the session still running, and a bar with nothing
        // open ends.
        if (FLevels.size() > 1 || (FLevels.size() == 1 && FBar == nullptr)) {
            if (FLevels.size() == 1) Finish(nullptr);
            else CloseFrom(FLevels.size() - 1);
        } else if (FLevels.size() == 1) {
            CloseFrom(0);  // the bar stays selected
        } else {
            Finish(nullptr);
        }
        return true;
    case VK_MENU:
    case VK_F10:
        Finish(nullptr);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (deepest != nullptr) deepest->Step(VirtKey == VK_DOWN ? 1 : -1);
        else if (FBar != nullptr && VirtKey == VK_DOWN && FTopIndex >= 0) OpenTop(FTopIndex, true);
        return true;
    case VK_RIGHT:
        if (deepest != nullptr && deepest->Selected() >= 0 && deepest->Parent()->Items(deepest->Selected())->Count() > 0) {
            Pick(*deepest, deepest->Selected());
            if (FLevels.back().get() != deepest) FLevels.back()->Step(1);
        } else if (FBar != nullptr) {
            // The arguments are evaluated before OpenTop closes the levels: the next menu gets its
            // first item highlighted just when one was open already.
            OpenTop(FBar->NextTop(FTopIndex, 1), !FLevels.empty() || deepest != nullptr);
        }
        return true;
    case VK_LEFT:
        if (FLevels.size() > 1) CloseFrom(FLevels.size() - 1);
        else if (FBar != nullptr) OpenTop(FBar->NextTop(FTopIndex, -1), deepest != nullptr);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        if (deepest != nullptr && deepest->Selected() >= 0) {
            TMenuPopupWindow* level = deepest;
            Pick(*level, level->Selected());
            // FFinished is tested first because Finish empties FLevels and back() needs an entry.
            // A different last level means that Pick opened a sub-menu, which then starts on its
            // first item.
            if (!FFinished && FLevels.back().get() != level) FLevels.back()->Step(1);
        } else if (FBar != nullptr && FTopIndex >= 0) {
            TMenuItem* top = FMenu->Items()->Items(FTopIndex);
            if (top->Count() > 0) OpenTop(FTopIndex, true);
            else if (Selectable(top)) Finish(top);
        }
        return true;
    default:
        return false;
    }
}

bool TMenuSession::Char(char C) {
    TMenuItem* parent = nullptr;
    TMenuPopupWindow* deepest = FLevels.empty() ? nullptr : FLevels.back().get();
    if (deepest != nullptr) parent = deepest->Parent();
    else if (FBar != nullptr) parent = FMenu->Items();
    if (parent == nullptr) return true;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // The first visible match wins, even a disabled one: Pick then does nothing and the
        // character is still used up, as every path here returns true.
        if (!item->Visible() || !HotkeyMatches(GetHotkey(item->Caption()), C)) continue;
        if (deepest != nullptr) {
            Pick(*deepest, i);
            if (!FFinished && FLevels.back().get() != deepest) FLevels.back()->Step(1);
        } else {
            OpenTop(i, true);
            if (item->Count() == 0 && Selectable(item)) Finish(item);
        }
        return true;
    }
    return true;
}

void RunChosenItem(TMenu*, TMenuItem* Item) {
    // Null is a cancelled menu and runs nothing.
    if (Item != nullptr) Item->Click();
}
