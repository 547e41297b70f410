/*
 * Runs a tabbed container: the control holds a list of sheets, shows one of them and draws the tab
 * row itself. Sheet and control point at each other, and InsertPage and RemovePage keep both sides
 * in step. Mouse and keyboard choices go through ChangeTo, which raises the events, while code
 * calls SetActivePage without them. Tab positions are not stored but measured from captions and
 * font when needed, so a change to a tab has to end in TabsChanged, which places the pages again
 * and repaints.
 */
#include "platform/ui/controls/PageControl.h"

#include "platform/ui/controls/ButtonGlyphs.h"

#include <algorithm>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"

namespace {
constexpr int TabPad = 6;     // left and right of a tab's caption
constexpr int Raise = 2;      // how far the active tab stands out
constexpr int PageMargin = 4; // between the frame's outside and the pages
}  // namespace

// ---- tab sheet ----------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(TControlStyleSet{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetVisible(false);
    SetAlign(alNone);
}

// Keeps a dangling pointer out of the control's list. When the control dies first, its destructor
// has already cleared FPageControl.
TTabSheet::~TTabSheet() {
    if (FPageControl != nullptr) FPageControl->RemovePage(this);
}

// FPageControl is not assigned here: RemovePage clears it and InsertPage sets it. The parent comes
// before InsertPage, which sizes the sheet and may show it at once.
void TTabSheet::SetPageControl(TPageControl* Value) {
    if (FPageControl == Value) return;
    if (FPageControl != nullptr) FPageControl->RemovePage(this);
    SetParent(Value);
    if (Value != nullptr) Value->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    if (FPageControl != nullptr) FPageControl->TabsChanged();
}

int TTabSheet::PageIndex() const {
    if (FPageControl == nullptr) return -1;
    auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// The sheet is taken out before the clamp, so Value is its final place. With A, B, C, moving A to
// 2 gives B, C, A, and so does a Value of 9.
void TTabSheet::SetPageIndex(int Value) {
    if (FPageControl == nullptr) return;
    auto& pages = FPageControl->FPages;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    pages.insert(pages.begin() + std::clamp(Value, 0, static_cast<int>(pages.size())), this);
    FPageControl->TabsChanged();
}

// With sheets A, B, C and B's tab hidden, C has page index 2 but tab index 1.
int TTabSheet::TabIndex() const {
    if (FPageControl == nullptr || !FTabVisible) return -1;
    std::vector<TTabSheet*> tabs = FPageControl->VisibleTabs();
    return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

// The control draws the tab, so it must hear of a new caption or enabled state; a caption also
// shifts the tabs after it.
void TTabSheet::WndProc(TMessage& Message) {
    TWinControl::WndProc(Message);
    if (FPageControl != nullptr && (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_ENABLEDCHANGED))
        FPageControl->TabsChanged();
}

// ---- page control ----------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // Its pages are windows inside it: it draws around them (WS_CLIPCHILDREN).
    SetControlStyle(TControlStyleSet{csAcceptsControls, csDoubleClicks, csOpaque});
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
}

// The sheets are let go, not deleted. Otherwise their destructors would call RemovePage on a
// control that is gone.
TPageControl::~TPageControl() {
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) return nullptr;
    return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    Page->FPageControl = this;
    PlacePages();
    if (FActivePage == nullptr) SetActivePage(Page);
    TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    // Looked up while Page is still in the list, since the search starts from its place. If C
    // leaves A, B, C, the search wraps to A; a lone page finds itself, which becomes null below.
    TTabSheet* next = Page == FActivePage ? FindNextPage(Page, true, false) : FActivePage;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    if (next == Page) next = nullptr;
    if (Page == FActivePage) {
        // Cleared first so that SetActivePage makes no call on the leaving sheet, which may be in
        // its destructor.
        FActivePage = nullptr;
        SetActivePage(next);
    }
    TabsChanged();
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
    std::vector<TTabSheet*> tabs;
    for (TTabSheet* p : FPages)
        if (p->FTabVisible) tabs.push_back(p);
    return tabs;
}

// Zero when no tab is shown, which gives the frame the full height. Otherwise a text height of 13
// gives 19.
int TPageControl::TabHeight() {
    if (VisibleTabs().empty()) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font()->Handle());
    TSize s;
    GetTextExtentPoint32(dc, "Wq", 2, &s);
    DeleteDC(dc);
    return s.cy + 6;
}

// Widths are added up from the first tab. Captions 30 and 40 wide give tabs from x = 2 to 44 and
// from 44 to 96.
TRect TPageControl::TabRect(int TabIndex) {
    std::vector<TTabSheet*> tabs = VisibleTabs();
    if (TabIndex < 0 || TabIndex >= static_cast<int>(tabs.size())) return TRect();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font()->Handle());
    int x = Raise;
    TRect r;
    for (int i = 0; i <= TabIndex; ++i) {
        const String text = tabs[static_cast<size_t>(i)]->Caption();
        TRect m(0, 0, 0, 0);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &m, DT_SINGLELINE | DT_CALCRECT);
        const int w = m.Width() + 2 * TabPad;
        r = TRect(x, Raise, x + w, Raise + TabHeight());
        x += w;
    }
    DeleteDC(dc);
    return r;
}

int TPageControl::IndexOfTabAt(int X, int Y) {
    const int n = static_cast<int>(VisibleTabs().size());
    for (int i = 0; i < n; ++i) {
        TRect r = TabRect(i);
        // The active tab stands out, so its hit area grows too: if the tab from 2 to 44 is active,
        // x = 45 still belongs to it.
        if (i == TabIndex()) InflateRect(&r, Raise, Raise);
        if (PtInRect(r, TPoint{X, Y})) return i;
    }
    return -1;
}

TRect TPageControl::DisplayRect() {
    const int top = VisibleTabs().empty() ? 0 : Raise + TabHeight();
    // The max calls keep a tiny control from giving a negative size. At 289 by 193 with tabs 19
    // high, the pages get 4, 25 to 285, 189.
    return TRect(PageMargin, top + PageMargin, std::max(PageMargin, Width() - PageMargin),
                 std::max(top + PageMargin, Height() - PageMargin));
}

void TPageControl::PlacePages() {
    const TRect r = DisplayRect();
    for (TTabSheet* p : FPages) p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::TabsChanged() {
    PlacePages();
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page != nullptr && Page->FPageControl != this) return;
    if (Page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    // The new page is shown before the old one is hidden, so the area is not left bare in between.
    if (Page != nullptr) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    if (old != nullptr) old->SetVisible(false);
    Invalidate();
}

void TPageControl::SetActivePageIndex(int Value) { SetActivePage(Pages(Value)); }

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    const int n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // For a sheet not in the list, the first step then lands on the first page going forward and
    // on the last going back.
    int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    for (int tries = 0; tries < n; ++tries) {
        // Going back adds n - 1 so that the remainder stays non-negative: of 3 pages, 0 leads to
        // 2. The last try is CurPage itself, returned when no other page qualifies.
        i = (i + (GoForward ? 1 : n - 1)) % n;
        TTabSheet* p = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || (p->FTabVisible && p->Enabled())) return p;
    }
    return nullptr;
}

bool TPageControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

void TPageControl::ChangeTo(TTabSheet* Page) {
    // CanChange is asked last, so OnChanging is not raised when there is nothing to change to.
    if (Page == nullptr || Page == FActivePage || !CanChange()) return;
    SetActivePage(Page);
    Change();
}

void TPageControl::SelectNextPage(bool GoForward) { ChangeTo(FindNextPage(FActivePage, GoForward, true)); }

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int tab = IndexOfTabAt(X, Y);
    if (tab < 0) return;
    if (CanFocus()) SetFocus();
    TTabSheet* page = VisibleTabs()[static_cast<size_t>(tab)];
    // A click on a disabled tab still takes the focus but leaves the page as it is.
    if (page->Enabled()) ChangeTo(page);
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_RIGHT || Key == VK_LEFT) {
        SelectNextPage(Key == VK_RIGHT);
        Key = 0;
    }
}

void TPageControl::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) < 0) && Enabled()) {
        // GetKeyState is negative while a key is down, so Ctrl+Tab goes forward and Ctrl+Shift+Tab
        // back.
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        // Asks dialog key handling to leave the arrow keys to this control; KeyDown depends on
        // them.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case CM_FONTCHANGED:
        TabsChanged();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    }
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    std::vector<TTabSheet*> tabs = VisibleTabs();
    const int top = tabs.empty() ? 0 : Raise + TabHeight();
    TRect frame(0, top, Width(), Height());
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);

    c->SetFont(Font());
    dc = c->Handle();  // with the font selected
    SetBkMode(dc, TRANSPARENT);
    const int active = TabIndex();
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        TRect r = TabRect(i);
        const bool isActive = i == active;
        // A tab at 44, 2 to 96, 21 becomes 42, 0 to 98, 22. The frame starts at row 21, so the
        // fill below wipes its line there and opens the tab to the page.
        if (isActive) {
            InflateRect(&r, Raise, 0);
            r.Top -= Raise;
            r.Bottom += 1;  // joins the frame below
        }
        // A tab: highlight on the left and top (with clipped corners), shadow on the right.
        c->Brush()->SetColor(Color());
        c->FillRect(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom));
        c->Pen()->SetColor(clBtnHighlight);
        const TPoint left[] = {{r.Left, r.Bottom - (isActive ? 0 : 1)}, {r.Left, r.Top + 2}, {r.Left + 2, r.Top}, {r.Right - 2, r.Top}};
        c->Polyline(left, 4);
        c->Pen()->SetColor(cl3DDkShadow);
        const TPoint right[] = {{r.Right - 2, r.Top + 1}, {r.Right - 1, r.Top + 2}, {r.Right - 1, r.Bottom}};
        c->Polyline(right, 3);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(r.Right - 2, r.Top + 2);
        c->LineTo(r.Right - 2, r.Bottom);
        const String text = tabs[static_cast<size_t>(i)]->Caption();
        TRect t = r;
        if (!isActive) t.Top += 1;
        DrawCaptionText(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, tabs[static_cast<size_t>(i)]->Enabled(),
                        static_cast<TColor>(Font()->Color()));
        if (isActive && Focused()) {
            TRect f = r;
            InflateRect(&f, -3, -3);
            c->DrawFocusRect(f);
        }
    }
}
