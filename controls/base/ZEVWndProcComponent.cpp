#include "controls/base/ZEVWndProcComponent.h"

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

// What sits in front of the owner's procedure. When the component lets go while another
// hook sits in front of this one, the procedure stays in the chain and only passes the
// messages on, so neither hook is left pointing at a freed component.
struct TZEVWndProcComponent::THook {
    TZEVWndProcComponent* Component = nullptr;  // null once the component let go
    TWndMethod Previous;
};

namespace {
struct THookProc {
    std::shared_ptr<TZEVWndProcComponent::THook> Hook;
    void operator()(TMessage& Message) const {
        auto hook = Hook;  // the procedure itself may be replaced while the message runs
        if (hook->Component != nullptr)
            hook->Component->WndProc(Message);
        else if (hook->Previous)
            hook->Previous(Message);
    }
};
} // namespace

TZEVWndProcComponent::TZEVWndProcComponent(TComponent* AOwner) : TZEVCustomComponent(AOwner) {
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
        if (form->FormStyle() == fsMDIChild) FFormKind = 1;
        if (form->FormStyle() == fsMDIForm) FFormKind = 2;
    }
}

TZEVWndProcComponent::~TZEVWndProcComponent() { RestoreWndProc(); }

void TZEVWndProcComponent::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    if (!ComponentState().contains(csDesigning)) {
        if (Value)
            Init();
        else
            RestoreState();
    }
    EnabledChanged();
}

void TZEVWndProcComponent::SetDesignEnabled(bool Value) {
    if (Value == FDesignEnabled) return;
    FDesignEnabled = Value;
    if (!ComponentState().contains(csDesigning)) return;
    if (Value) Init();
    DesignEnabledChanged();
}

void TZEVWndProcComponent::SetHandleApp(bool Value) {
    if (ComponentState().contains(csLoading) || ComponentState().contains(csDesigning)) FHandleApp = Value;
}

void TZEVWndProcComponent::DesignEnabledChanged() {
    if (ComponentState().contains(csDesigning) && !FDesignEnabled) RestoreWndProc();
}

void TZEVWndProcComponent::Loaded() {
    TZEVCustomComponent::Loaded();
    if (!ComponentState().contains(csDesigning) || FDesignEnabled) Init();
}

void TZEVWndProcComponent::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomComponent::Notification(AComponent, Operation);
    if (AComponent == this && Operation == opRemove) RestoreWndProc();
}

void TZEVWndProcComponent::Init() {
    if (FEnabled && !FHook) NewWndProc();
}

void TZEVWndProcComponent::RestoreState() { RestoreWndProc(); }

TCustomForm* TZEVWndProcComponent::GetOwnerForm() const { return dynamic_cast<TCustomForm*>(Owner()); }

// This platform has no MDI client windows: an MDI parent is watched at its own window.
HWND TZEVWndProcComponent::GetOwnerHandle() const {
    auto* control = dynamic_cast<TWinControl*>(Owner());
    if (control == nullptr) return nullptr;
    try {
        return control->Handle();
    } catch (const Exception&) {
        return nullptr;
    }
}

bool TZEVWndProcComponent::ValidOwner() const {
    auto* control = dynamic_cast<TWinControl*>(Owner());
    return control != nullptr && control->HandleAllocated() && !control->ComponentState().contains(csLoading) &&
           !control->ComponentState().contains(csDestroying);
}

bool TZEVWndProcComponent::NewWndProc() {
    auto* control = dynamic_cast<TControl*>(Owner());
    if (control == nullptr || FHook) return false;
    if (ComponentState().contains(csDesigning) && !FDesignEnabled) return false;
    if (GetOwnerHandle() == nullptr) return false;
    try {
        if (FHandleApp) FAppHookId = Application->HookMainWindow([this](TMessage& Message) { return AppWndProc(Message); });
        auto hook = std::make_shared<THook>();
        hook->Component = this;
        hook->Previous = control->WindowProc;
        control->WindowProc = THookProc{hook};
        FHook = hook;
        return true;
    } catch (...) {
        if (FAppHookId != 0) Application->UnhookMainWindow(FAppHookId);
        FAppHookId = 0;
        FHook.reset();
        return false;
    }
}

void TZEVWndProcComponent::RestoreWndProc() {
    if (FHook) {
        TComponent* owner = Owner();
        // An owner going away is not touched: its procedure goes with it.
        if (!FSilent && owner != nullptr && !owner->ComponentState().contains(csDestroying))
            if (auto* control = dynamic_cast<TControl*>(owner)) {
                const auto* front = control->WindowProc.target<THookProc>();
                if (front != nullptr && front->Hook == FHook) control->WindowProc = FHook->Previous;
            }
        FHook->Component = nullptr;
        FHook.reset();
    }
    if (FAppHookId != 0) {
        Application->UnhookMainWindow(FAppHookId);
        FAppHookId = 0;
    }
    FSilent = false;
}

void TZEVWndProcComponent::CallPrevWndProc(TMessage& Message) {
    auto hook = FHook;
    if (hook && hook->Previous) hook->Previous(Message);
}

void TZEVWndProcComponent::SilentRemove() {
    FSilent = true;
    RestoreWndProc();
    SetEnabled(false);
}

bool TZEVWndProcComponent::AppWndProc(TMessage&) { return true; }

void TZEVWndProcComponent::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_DESTROY:
        // An MDI child's window goes away for good: the hook goes first, and the message
        // still reaches the child's own procedure.
        if (FFormKind == 1 && FHook) {
            const TWndMethod previous = FHook->Previous;
            RestoreWndProc();
            if (previous) previous(Message);
            return;
        }
        CallPrevWndProc(Message);
        return;
    case CM_RECREATEWND:
        CallPrevWndProc(Message);
        Init();  // a new window of the owner is hooked again
        return;
    default:
        CallPrevWndProc(Message);
    }
}
