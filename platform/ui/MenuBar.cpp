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

namespace {
constexpr int ItemPad = 6;  // left and right of a caption on the bar
// Posted to the bar when a session ends with an item chosen (WParam: its command), so
// that the item runs after the menu is gone and outside the menu's own handlers.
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
        if (bar->HandleAllocated() && GetAncestor(bar->Handle(), GA_ROOT) == top && bar->Visible()) return bar;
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

TMenuBar::TMenuBar(TComponent* AOwner, TMainMenu* Menu) : TCustomControl(AOwner), FMenu(Menu) {
    SetControlStyle(TControlStyleSet{csOpaque});
    SetAlign(alTop);
    SetHeight(GetSystemMetrics(SM_CYMENU));
    SetTabStop(false);
    Bars().push_back(this);
    HookKeys();
}

TMenuBar::~TMenuBar() {
    Bars().erase(std::remove(Bars().begin(), Bars().end(), this), Bars().end());
    if (FSession) FSession->Finish(nullptr);
}

std::vector<int> TMenuBar::VisibleItems() const {
    std::vector<int> v;
    TMenuItem* root = FMenu->Items();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Visible()) v.push_back(i);
    return v;
}

TRect TMenuBar::ItemRect(int Index) const {
    TMenuItem* root = FMenu->Items();
    if (Index < 0 || Index >= root->Count() || !root->Items(Index)->Visible()) return TRect();
    int x = 0;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible()) continue;
        const int w = MenuTextWidth(item->Caption()) + 2 * ItemPad;
        if (i == Index) return TRect(x, 0, x + w, Height());
        x += w;
    }
    return TRect();
}

int TMenuBar::ItemAt(int X, int Y) const {
    for (int i : VisibleItems())
        if (PtInRect(ItemRect(i), TPoint{X, Y})) return i;
    return -1;
}

HWND TMenuBar::BarWindow() { return Handle(); }

void TMenuBar::ShowOpen(int Index) {
    if (FOpen == Index) return;
    FOpen = Index;
    Invalidate();
    Update();
}

TPoint TMenuBar::DropPoint(int Index) {
    TRect r = ItemRect(Index);
    return ClientToScreen(TPoint{r.Left, r.Bottom});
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
        Invalidate();
        if (chosen != nullptr) PostMessage(Handle(), WM_RUNMENUITEM, chosen->Command(), 0);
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

void TMenuBar::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetColor(clMenu);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    HGDIOBJ old = SelectObject(dc, MenuFont(false));
    for (int i : VisibleItems()) {
        TMenuItem* item = FMenu->Items()->Items(i);
        TRect r = ItemRect(i);
        const bool open = i == FOpen;
        if (open) {
            // The open item looks pressed in; a highlighted one (keyboard) looks raised.
            TRect e = r;
            const bool dropped = FSession && FSession->Levels() > 0;
            DrawEdge(dc, &e, dropped ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        TRect t = r;
        if (open && FSession && FSession->Levels() > 0) OffsetRect(&t, 1, 1);
        DrawMenuCaption(dc, item->Caption(), t, DT_SINGLELINE | DT_VCENTER | DT_CENTER, item->Enabled(), false);
    }
    SelectObject(dc, old);
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int i = ItemAt(X, Y);
    if (i < 0) return;
    if (Active() && FSession->OpenTopIndex() == i && FSession->Levels() > 0) {
        FSession->Finish(nullptr);  // a second press on the open item closes it
        return;
    }
    Open(i, false);
}

void TMenuBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // While a menu is dropped, moving along the bar opens the item under the pointer.
    if (!Active() || FSession->Levels() == 0) return;
    const int i = ItemAt(X, Y);
    if (i >= 0 && i != FSession->OpenTopIndex()) Open(i, false);
}

void TMenuBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_RUNMENUITEM) {
        RunChosenItem(FMenu, FMenu->FindItem(static_cast<Word>(Message.WParam)));
        return;
    }
    TCustomControl::WndProc(Message);
    if (Message.Msg == WM_SIZE) Invalidate();
}

// ---- the main menu -------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {
    // A form takes the first main menu made on it.
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
        for (int i = 0; i < form->ControlCount(); ++i)
            if (dynamic_cast<TMenuBar*>(form->Controls(i)) != nullptr) return;
        AttachTo(form);
    }
}

TMainMenu::~TMainMenu() {
    // The bar, owned by this menu, is freed with the other owned components.
    FBar = nullptr;
}

void TMainMenu::AttachTo(TCustomForm* Form) {
    // The bar belongs to the menu (so it goes with it) and stands on the form.
    delete FBar;
    FBar = nullptr;
    SetWindowHandle(nullptr);
    if (Form == nullptr) return;
    FBar = new TMenuBar(this, this);
    FBar->SetParent(Form);
    FBar->SendToBack();  // the first of the top-aligned controls
    if (Form->HandleAllocated()) SetWindowHandle(Form->Handle());
}

void TMainMenu::MenuChanged(TMenuItem*) {
    if (FBar != nullptr) FBar->Invalidate();
}

void TMainMenu::Loaded() { TMenu::Loaded(); }

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBar) FBar = nullptr;
}
