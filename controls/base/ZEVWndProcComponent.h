#pragma once
// A component that sees the messages of the form (or control) owning it before the form
// does, by putting its own procedure in front of the owner's WindowProc. It hooks when
// loaded or enabled and gives the owner its previous procedure back when disabled,
// removed or freed. With HandleApp it also watches the application window.
#include <memory>

#include "controls/base/Zevbase.h"
#include "platform/ui/Controls.h"

class TZEVWndProcComponent : public TZEVCustomComponent {
public:
    explicit TZEVWndProcComponent(TComponent* AOwner);
    ~TZEVWndProcComponent() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool DesignEnabled() const { return FDesignEnabled; }
    void SetDesignEnabled(bool Value);
    bool HandleMDI() const { return FHandleMDI; }
    void SetHandleMDI(bool Value) { FHandleMDI = Value; }
    bool HandleApp() const { return FHandleApp; }
    // Changes only while the component is being loaded.
    void SetHandleApp(bool Value);
    // 0 an ordinary owner, 1 an MDI child form, 2 an MDI parent form.
    int FormKind() const { return FFormKind; }

    // Installs the hook; false when the owner is no control with a window, or one is in place.
    bool NewWndProc();
    void RestoreWndProc();
    // Hands a message to the owner's previous procedure.
    void CallPrevWndProc(TMessage& Message);
    bool ExistWndProcOld() const { return FHook != nullptr; }
    // Forgets the hook without touching the owner, then switches off.
    void SilentRemove();
    TCustomForm* GetOwnerForm() const;
    HWND GetOwnerHandle() const;
    // The owner has a window and is neither loading nor going away.
    bool ValidOwner() const;

    // A message of the application window; true when it was handled.
    virtual bool AppWndProc(TMessage& Message);
    virtual void Init();
    virtual void RestoreState();
    virtual void WndProc(TMessage& Message);
    virtual void DesignEnabledChanged();
    virtual void EnabledChanged() {}

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

public:
    // What the procedure in front of the owner's shares with the component.
    struct THook;

private:
    std::shared_ptr<THook> FHook;  // shared with the procedure put in front of the owner's
    bool FEnabled = true;
    bool FDesignEnabled = false;
    bool FHandleMDI = false;
    bool FHandleApp = false;
    int FFormKind = 0;
    int FAppHookId = 0;
    bool FSilent = false;
};
