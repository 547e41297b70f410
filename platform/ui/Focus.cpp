// Keyboard focus of windowed controls: tab stops and tab order, whether a control can
// take the focus, and moving the focus to the next control.
#include <cstdint>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    if (FHandle != nullptr) {
        LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
        SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP}));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
    if (FParent == nullptr) return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (FParent == nullptr) return;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    const int count = static_cast<int>(list.size());
    if (Value < 0 || Value > count) Value = count;
    list.insert(list.begin() + Value, this);
}

bool TWinControl::CanFocus() {
    TCustomForm* form = GetParentForm();
    if (form == nullptr) return FVisible && FEnabled;
    if (!form->Visible() || !form->Enabled()) return false;
    for (TControl* c = this; c != nullptr && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() { return FHandle != nullptr && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(); form != nullptr && form != this) {
        form->FocusControl(this);
        return;
    }
    ::SetFocus(Handle());
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    int start = found != list.end() ? static_cast<int>(found - list.begin()) : (GoForward ? count - 1 : 0);
    int i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c != CurControl && c->CanFocus() && (c->TabStop() || !CheckTabStop) && (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next != nullptr) next->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// WM_NEXTDLGCTL, answered as a dialog answers it wherever it is sent on a form: with
// the low word of LParam set, WParam is the window to focus; otherwise the focus moves
// from the focused control to the next tab stop of the form (the previous one when
// WParam is not 0).
void TWinControl::NextDialogControl(TMessage& Message) {
    Message.Result = 0;
    if (LOWORD(static_cast<std::uintptr_t>(Message.LParam)) != 0) {
        HWND target = reinterpret_cast<HWND>(Message.WParam);
        if (TWinControl* c = FindControl(target); c != nullptr) {
            if (c->CanFocus()) c->SetFocus();
        } else if (IsWindow(target)) {
            ::SetFocus(target);
        }
        return;
    }
    TWinControl* root = GetParentForm();
    if (root == nullptr) root = this;
    TWinControl* current = FindControl(::GetFocus());
    if (current != nullptr && !root->ContainsControl(current)) current = nullptr;
    root->SelectNext(current, Message.WParam == 0, true);
}
