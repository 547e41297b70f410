#pragma once
// A push button that attaches itself beside another windowed control (an edit, a memo)
// and follows that control's place, size, visibility and enabled state; moving or sizing
// the button moves the control with it. Without a control it is a plain small button.
#include "controls/ZEVButton.h"

enum TZEVDockPosition : Byte { dpBottom, dpLeft, dpRight, dpTop };

class TZEVDockButton : public TZEVCustomButton {
public:
    explicit TZEVDockButton(TComponent* AOwner);
    ~TZEVDockButton() override;

    TWinControl* Control() const { return FControl; }
    // Raises the dock error, and keeps no control, when another dock component is
    // attached to Value; the button itself is ignored.
    void SetControl(TWinControl* Value);
    bool Docked() const { return FDocked; }
    void SetDocked(bool Value);
    TZEVDockPosition Position() const { return FPosition; }
    void SetPosition(TZEVDockPosition Value);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    // The button takes the control's height (left, right) or width (bottom, top).
    bool AdjustDockedSize() const { return FAdjustDockedSize; }
    void SetAdjustDockedSize(bool Value);
    // Moving or sizing the button moves the control.
    bool ReflectOwnChanges() const { return FReflectOwnChanges; }
    void SetReflectOwnChanges(bool Value);
    bool Hooked() const { return FHooked; }
    const TPropList& PublishedProperties() const override;

protected:
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void BoundsChange(TZEVBoundsChangeStates State) override;

private:
    bool DockedToControl() const { return FDocked && FControl != nullptr; }
    void Dock();
    void Hook();
    void Unhook();
    void ControlWndProc(TMessage& Message);
    // The button beside the control, and the control beside the button.
    void PlaceButton();
    void PlaceControl();

    TWinControl* FControl = nullptr;
    bool FDocked = true;
    TZEVDockPosition FPosition = dpRight;
    Integer FMargin = 1;
    bool FAdjustDockedSize = true;
    bool FReflectOwnChanges = true;
    TWndMethod FSavedProc;
    bool FHooked = false;
    bool FAdjusting = false;
    bool FUnhooking = false;
};
