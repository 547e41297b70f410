#include <algorithm>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/Application.h"
#include "platform/win/Input.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuWindows.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"

namespace {
constexpr int ItemPad = 6;  // left and right of a caption on the bar
// Posted to the bar's runner window when a session ends with an item chosen (WParam:
// its command), so that the item runs after the menu is gone and outside the menu's
// own handlers.
constexpr UINT WM_RUNMENUITEM = WM_APP + 0x31;
}

// ---- keys for the bars --------------------------------------------------------------------------

namespace {

std::vector<TMenuBar*>& Bars() {
    static std::vector<TMenuBar*> bars;
    return bars;
}

// The bar of the form a window belongs to; null when it has none.
TMenuBar* BarFor(HWND Window) {
    HWND top = GetAncestor(Window, GA_ROOT);
    for (TMenuBar* bar : Bars())
        if (HWND w = bar->BarWindow(); w != nullptr && GetAncestor(w, GA_ROOT) == top && IsWindowVisible(w)) return bar;
    return nullptr;
}

bool gAltAlone = false;  // Alt went down and nothing else since

// The keys a form's menu answers, seen before the controls get them: shortcuts of
// items, F10 and Alt alone for the bar; Alt with a hot key opens a top item unless a
// control of the form takes the key as its own accelerator.
struct TMenuKeyHook {
    std::function<bool(MSG&)> Previous;

    bool operator()(MSG& m) const {
        const bool key = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        if (key && m.wParam != VK_MENU) {
            gAltAlone = false;
            if (TMenuBar* bar = BarFor(m.hwnd); bar != nullptr && !bar->Active()) {
                const Word vk = static_cast<Word>(m.wParam);
                const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
                const bool alt = (m.lParam & (LPARAM{1} << 29)) != 0;
                if (vk == VK_F10 && !shift && !ctrl && !alt) {
                    bar->SelectBar();
                    return true;
                }
                TShortCut sc = static_cast<TShortCut>(vk | (shift ? scShift : 0) | (ctrl ? scCtrl : 0) | (alt ? scAlt : 0));
                if (TMenuItem* item = bar->Menu()->FindShortCut(sc)) {
                    item->Click();
                    return true;
                }
            }
        } else if (key) {
            gAltAlone = true;
        } else if (m.message == WM_SYSKEYUP && m.wParam == VK_MENU && gAltAlone) {
            gAltAlone = false;
            if (TMenuBar* bar = BarFor(m.hwnd); bar != nullptr && !bar->Active()) {
                bar->SelectBar();
                return true;
            }
        } else if (m.message == WM_SYSCHAR) {
            if (Previous && Previous(m)) return true;
            TMenuBar* bar = BarFor(m.hwnd);
            return bar != nullptr && !bar->Active() && bar->OpenByKey(static_cast<char>(m.wParam));
        }
        return Previous ? Previous(m) : false;
    }
};

void HookKeys() {
    TApplication* app = Application;
    if (app->PreTranslateMessage.target<TMenuKeyHook>() != nullptr) return;
    TMenuKeyHook hook;
    hook.Previous = app->PreTranslateMessage;
    app->PreTranslateMessage = hook;
}

}  // namespace

// ---- the bar ------------------------------------------------------------------------------------

namespace {
// How far the frame and caption of a top-level window of these styles reach in from
// each side (Left, Top, Right, Bottom): the bar lies right inside them.
TRect FrameInsets(DWORD Style, DWORD ExStyle) {
    TRect r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, Style & ~DWORD{WS_HSCROLL | WS_VSCROLL}, FALSE,
                       ExStyle & ~DWORD{WS_EX_CLIENTEDGE | WS_EX_STATICEDGE}, TRUE);
    return {-r.Left, -r.Top, r.Right, r.Bottom};
}

// The inside of a window's frame and caption, in its window coordinates.
TRect InsideFrame(HWND Window) {
    TRect w;
    GetWindowRect(Window, &w);
    const TRect in = FrameInsets(static_cast<DWORD>(GetWindowLongPtr(Window, GWL_STYLE)),
                                 static_cast<DWORD>(GetWindowLongPtr(Window, GWL_EXSTYLE)));
    return {in.Left, in.Top, w.Width() - in.Right, w.Height() - in.Bottom};
}
}  // namespace

TMenuBar::TMenuBar(TComponent* AOwner, TMainMenu* Menu, TCustomForm* Form)
    : TComponent(AOwner), FMenu(Menu), FForm(Form) {
    FRunner = AllocateHWnd([this](TMessage& m) {
        if (m.Msg == WM_RUNMENUITEM)
            RunChosenItem(FMenu, FMenu->FindItem(static_cast<Word>(m.WParam)));
        else
            m.Result = DefWindowProc(FRunner, m.Msg, m.WParam, m.LParam);
    });
    Bars().push_back(this);
    HookKeys();
}

TMenuBar::~TMenuBar() {
    Bars().erase(std::remove(Bars().begin(), Bars().end(), this), Bars().end());
    if (FSession) FSession->Finish(nullptr);
    FSession.reset();
    if (FForm != nullptr) FForm->SetMenuBar(nullptr);
    DeallocateHWnd(FRunner);
}

std::vector<int> TMenuBar::VisibleItems() const {
    std::vector<int> v;
    TMenuItem* root = FMenu->Items();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Visible()) v.push_back(i);
    return v;
}

// The top items' places: side by side from the left, a new line of the menu's height
// for an item that would run past the bar's right end.
const std::vector<TRect>& TMenuBar::Layout(int Width) const {
    if (Width == FLayoutWidth) return FLayout;
    TMenuItem* root = FMenu->Items();
    const int line = GetSystemMetrics(SM_CYMENU);
    std::vector<TRect>& places = FLayout;
    places.assign(static_cast<size_t>(root->Count()), TRect());
    FLayoutWidth = Width;
    int x = 0, y = 0;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible()) continue;
        const int w = MenuTextWidth(item->Caption()) + 2 * ItemPad;
        if (x > 0 && x + w > Width) {
            x = 0;
            y += line;
        }
        places[static_cast<size_t>(i)] = TRect(x, y, x + w, y + line);
        x += w;
    }
    return places;
}

int TMenuBar::HeightFor(int Width) const {
    int bottom = GetSystemMetrics(SM_CYMENU);
    for (const TRect& r : Layout(Width)) bottom = std::max(bottom, r.Bottom);
    return bottom;
}

int TMenuBar::HeightInWindow(int WindowWidth, DWORD Style, DWORD ExStyle) const {
    const TRect in = FrameInsets(Style, ExStyle);
    return HeightFor(WindowWidth - in.Left - in.Right);
}

TRect TMenuBar::BarRect() const {
    if (FForm == nullptr || !FForm->HandleAllocated()) return TRect();
    const TRect inside = InsideFrame(FForm->Handle());
    return TRect(inside.Left, inside.Top, inside.Right, inside.Top + HeightFor(inside.Width()));
}

int TMenuBar::CurrentWidth() const {
    return FForm != nullptr && FForm->HandleAllocated() ? InsideFrame(FForm->Handle()).Width() : 0;
}

TRect TMenuBar::ItemRect(int Index) const {
    TMenuItem* root = FMenu->Items();
    if (Index < 0 || Index >= root->Count() || !root->Items(Index)->Visible()) return TRect();
    return Layout(CurrentWidth())[static_cast<size_t>(Index)];
}

int TMenuBar::ItemAt(int X, int Y) const {
    for (int i : VisibleItems())
        if (PtInRect(ItemRect(i), TPoint{X, Y})) return i;
    return -1;
}

HWND TMenuBar::BarWindow() { return FForm != nullptr && FForm->HandleAllocated() ? FForm->Handle() : nullptr; }

HWND TMenuBar::InputWindow() { return BarWindow(); }

TRect TMenuBar::InputBounds() {
    HWND h = BarWindow();
    if (h == nullptr) return TRect();
    // Window coordinates to client coordinates: the client area's place in the window.
    TRect bar = BarRect(), window;
    GetWindowRect(h, &window);
    TPoint client{0, 0};
    ClientToScreen(h, &client);
    OffsetRect(&bar, window.Left - client.X, window.Top - client.Y);
    return bar;
}

TPoint TMenuBar::ToBar(TPoint Screen) const {
    TRect window;
    GetWindowRect(FForm->Handle(), &window);
    const TRect bar = BarRect();
    return {Screen.X - window.Left - bar.Left, Screen.Y - window.Top - bar.Top};
}

void TMenuBar::ShowOpen(int Index) {
    if (FOpen == Index) return;
    FOpen = Index;
    Redraw();
}

TPoint TMenuBar::DropPoint(int Index) {
    HWND h = BarWindow();
    if (h == nullptr) return {};
    TRect window, r = ItemRect(Index);
    GetWindowRect(h, &window);
    const TRect bar = BarRect();
    return {window.Left + bar.Left + r.Left, window.Top + bar.Top + r.Bottom};
}

int TMenuBar::NextTop(int From, int Direction) {
    std::vector<int> v = VisibleItems();
    if (v.empty()) return -1;
    auto it = std::find(v.begin(), v.end(), From);
    if (it == v.end()) return Direction > 0 ? v.front() : v.back();
    int i = static_cast<int>(it - v.begin());
    return v[static_cast<size_t>((i + Direction + static_cast<int>(v.size())) % static_cast<int>(v.size()))];
}

void TMenuBar::StartSession() {
    if (FSession && !FSession->Finished()) return;
    FSession = std::make_unique<TMenuSession>(FMenu, this);
    FSession->OnFinish = [this](TMenuItem* chosen) {
        FOpen = -1;
        Redraw();
        if (chosen != nullptr) PostMessage(FRunner, WM_RUNMENUITEM, chosen->Command(), 0);
    };
}

void TMenuBar::Open(int Index, bool SelectFirst) {
    if (Index < 0) return;
    StartSession();
    FSession->OpenTop(Index, SelectFirst);
    TMenuItem* top = FMenu->Items()->Items(Index);
    if (top->Count() == 0 && top->Enabled() && !SelectFirst) FSession->Finish(top);
}

bool TMenuBar::OpenByKey(char Typed) {
    std::vector<int> v = VisibleItems();
    for (int i : v)
        if (HotkeyMatches(GetHotkey(FMenu->Items()->Items(i)->Caption()), Typed)) {
            Open(i, true);
            TMenuItem* top = FMenu->Items()->Items(i);
            if (top->Count() == 0 && top->Enabled() && Active()) FSession->Finish(top);
            return true;
        }
    return false;
}

void TMenuBar::SelectBar() {
    std::vector<int> v = VisibleItems();
    if (v.empty()) return;
    StartSession();
    FSession->OpenTop(v.front(), false);
    // With no drop-down yet, the first item is only highlighted until Down or Enter.
    FSession->CloseFrom(0);
}

bool TMenuBar::Active() const { return FSession && !FSession->Finished(); }

void TMenuBar::Changed() {
    const int width = CurrentWidth();
    const int before = FLayoutWidth == width ? HeightFor(width) : -1;
    FLayoutWidth = -1;
    HWND h = BarWindow();
    if (h == nullptr) return;
    // A bar that gains or loses a line moves the client area; otherwise it is only drawn.
    if (HeightFor(width) != before)
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        Redraw();
}

void TMenuBar::Redraw() {
    HWND h = BarWindow();
    if (h == nullptr || !IsWindowVisible(h)) return;
    HDC dc = GetWindowDC(h);
    if (dc == nullptr) return;
    Paint(dc, BarRect());
    ReleaseDC(h, dc);
}

void TMenuBar::Paint(HDC DC, const TRect& Bar) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(DC, &Bar, face);
    DeleteObject(face);
    HGDIOBJ old = SelectObject(DC, MenuFont(false));
    for (int i : VisibleItems()) {
        TMenuItem* item = FMenu->Items()->Items(i);
        TRect r = ItemRect(i);
        OffsetRect(&r, Bar.Left, Bar.Top);
        const bool open = i == FOpen;
        if (open) {
            // The open item looks pressed in; a highlighted one (keyboard) looks raised.
            TRect e = r;
            const bool dropped = FSession && FSession->Levels() > 0;
            DrawEdge(DC, &e, dropped ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        TRect t = r;
        if (open && FSession && FSession->Levels() > 0) OffsetRect(&t, 1, 1);
        DrawMenuCaption(DC, item->Caption(), t, DT_SINGLELINE | DT_VCENTER | DT_CENTER, item->Enabled(), false);
    }
    SelectObject(DC, old);
}

void TMenuBar::MouseDown(TPoint Screen) {
    const TPoint p = ToBar(Screen);
    const int i = ItemAt(p.X, p.Y);
    if (i < 0) return;
    if (Active() && FSession->OpenTopIndex() == i && FSession->Levels() > 0) {
        FSession->Finish(nullptr);  // a second press on the open item closes it
        return;
    }
    Open(i, false);
}

void TMenuBar::MouseMove(TPoint Screen) {
    // While a menu is dropped, moving along the bar opens the item under the pointer.
    if (!Active() || FSession->Levels() == 0) return;
    const TPoint p = ToBar(Screen);
    const int i = ItemAt(p.X, p.Y);
    if (i >= 0 && i != FSession->OpenTopIndex()) Open(i, false);
}

bool TMenuBar::HandleFormMessage(TMessage& Message) {
    if (FForm == nullptr) return false;
    switch (Message.Msg) {
    case WM_NCHITTEST: {
        TRect bar = BarRect(), window;
        GetWindowRect(FForm->Handle(), &window);
        OffsetRect(&bar, window.Left, window.Top);
        if (!PtInRect(bar, LParamToPoint(Message.LParam))) return false;
        Message.Result = HTMENU;
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (Message.WParam != HTMENU) return false;
        MouseDown(LParamToPoint(Message.LParam));
        Message.Result = 0;
        return true;
    case WM_NCMOUSEMOVE:
        if (Message.WParam != HTMENU) return false;
        MouseMove(LParamToPoint(Message.LParam));
        Message.Result = 0;
        return true;
    default:
        return false;
    }
}

// ---- the main menu -------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {
    // A form takes the first main menu made on it.
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner); form != nullptr && form->MenuBar() == nullptr) AttachTo(form);
}

TMainMenu::~TMainMenu() {
    // The bar, owned by this menu, is freed with the other owned components.
    FBar = nullptr;
}

void TMainMenu::AttachTo(TCustomForm* Form) {
    // The bar belongs to the menu (so it goes with it) and stands in the form's frame.
    delete FBar;
    FBar = nullptr;
    SetWindowHandle(nullptr);
    if (Form == nullptr) return;
    if (Form->MenuBar() != nullptr) Form->MenuBar()->Menu()->AttachTo(nullptr);
    FBar = new TMenuBar(this, this, Form);
    Form->SetMenuBar(FBar);
    if (Form->HandleAllocated()) SetWindowHandle(Form->Handle());
}

void TMainMenu::MenuChanged(TMenuItem*) {
    if (FBar != nullptr) FBar->Changed();
}

void TMainMenu::Loaded() { TMenu::Loaded(); }

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBar) FBar = nullptr;
}
