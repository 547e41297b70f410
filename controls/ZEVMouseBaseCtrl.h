#pragma once
// The settings of a component that aims the mouse at its form: which rectangle is the
// target (the form's default button, a chosen control or the form's client area) and
// whether it acts by itself when the form is first activated.
#include "controls/base/ZEVWndProcComponent.h"

enum TZEVMousePosStyle : Byte { mpDefaultButton, mpControl, mpClientArea };

class TZEVMouseBaseCtrl : public TZEVWndProcComponent {
public:
    explicit TZEVMouseBaseCtrl(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;

    bool AutoActive() const { return FAutoActive; }
    void SetAutoActive(bool Value) { FAutoActive = Value; }
    // The target of mpControl; the component hears of its freeing.
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    TZEVMousePosStyle Style() const { return FStyle; }
    void SetPosStyle(TZEVMousePosStyle Value) { FStyle = Value; }
    void SetStyle(TZEVMousePosStyle Value) { SetPosStyle(Value); }
    // Set once the automatic action on activation has happened.
    bool Activated() const { return FActivated; }
    void SetActivated(bool Value) { FActivated = Value; }
    bool HasControl() const { return FControl != nullptr; }

    // The target rectangle in screen coordinates; false when there is none.
    bool GetTargetRect(TRect& Rect);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FAutoActive = false;
    TControl* FControl = nullptr;
    TZEVMousePosStyle FStyle = mpDefaultButton;
    bool FActivated = false;
};
