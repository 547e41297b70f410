#pragma once
// What the application object and the test driver need of forms and controls. The
// control framework's form and control classes implement these; nothing in the
// window core knows more about them.
#include "platform/rtl/Component.h"
#include "platform/win/WinTypes.h"

// A form: a component that owns its controls and has a top-level window.
class IFormWindow {
public:
    virtual ~IFormWindow() = default;
    // The form itself, as the owner of its controls (found by name through it).
    virtual TComponent* FormComponent() = 0;
    // Its window, made when first asked for.
    virtual HWND FormHandle() = 0;
    // Application.Run shows the main form through this.
    virtual void ShowMainForm() = 0;
    // Called once the form's constructors have all run (its OnCreate fires here).
    virtual void AfterConstruction() {}
};

// Where the test driver aims input meant for a control: the window that receives it
// (the control's own, or for a windowless control the windowed parent that carries
// it) and the control's rectangle in that window's client coordinates.
class IInputTarget {
public:
    virtual ~IInputTarget() = default;
    virtual HWND InputWindow() = 0;
    virtual TRect InputBounds() = 0;
};
