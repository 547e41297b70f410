#pragma once
// The root of the control library: its private control messages, the change protocol
// of owned sub-objects (TZEVObject) and of non-visual components (TZEVCustomComponent),
// and small routines for names, owners and docking errors.
#include <functional>

#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"
#include "platform/win/Messages.h"

class TControl;
class TCustomForm;
class TWinControl;

// Messages the library's controls send each other, in the class library's control range.
// Both parameters are 0 and the result is unused, except for CM_ZEVDOCKQUERY, whose
// result is the dock component already attached to the control (or 0).
enum : UINT {
    CM_TRANSPARENTCHANGED = 0xB0CD,     // a control's Transparent changed
    CM_ZEVBACKCHANGED = 0xB0CE,         // the background under a container's children changed
    CM_ZEVAFTERENTER = 0xB0CF,          // posted on WM_SETFOCUS: the focus change is done
    CM_ZEVAFTEREXIT = 0xB0D0,           // posted on WM_KILLFOCUS
    CM_ZEVBEVELCHANGED = 0xB0D1,        // a control's bevel changed
    CM_ZEVDOCKQUERY = 0xB0D2,           // which dock component is attached to a control
    CM_ZEVSCROLLBOXSCROLLEVENT = 0xB0D4,  // a scroll box scrolled its children
    CM_ZEVTHEMECHANGED = 0xB0D6,        // the visual-style switch changed
    CM_ZEVBOUNDLABELCHANGE = 0xB0D9,    // a bound label changed its size or place
};

// The design-time description every library component carries; it does nothing.
using TZEVAboutVar = String;

// An owned sub-object (bevel, caption, fill, buffer) that tells its owner of changes.
// The update flag is not a counter: nested brackets end at the first EndUpdate.
class TZEVObject : public TPersistent {
public:
    TZEVObject() = default;

    virtual void GetChange(TObject* Sender);
    // Fires OnChange unless an update is under way.
    virtual void Change();
    // The summary shown as the object's collapsed value in a property editor.
    virtual String GetSetStr();
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate(bool DoChange);
    bool Updating() const { return FUpdating; }

    TNotifyEvent OnChange;

private:
    bool FUpdating = false;
};

// The base of the library's non-visual components: the same change protocol, and a
// per-component visual-style switch.
class TZEVCustomComponent : public TComponent {
public:
    explicit TZEVCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

    virtual void DoThemeChange() {}
    virtual void GetChange(TObject* Sender);
    virtual void Change();
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate(bool DoChange);
    bool Updating() const { return FUpdating; }

    bool CtlXP() const { return FCtlXP; }
    void SetCtlXP(bool Value);
    // Styles are drawn when the application's switch is on, the visual-style library is
    // there and this component's own switch is on.
    bool UseXP() const;
    const TZEVAboutVar& About() const { return FAbout; }
    void SetAbout(const TZEVAboutVar& Value) { FAbout = Value; }

    TNotifyEvent OnChange;

private:
    bool FUpdating = false;
    bool FCtlXP = true;
    TZEVAboutVar FAbout;
};

// The library's owned collection (the face controller's states derive from it).
class TZEVCollection : public TOwnedCollection {
public:
    using TOwnedCollection::TOwnedCollection;
};

// Raised when a component that must be alone on its form is not.
class ZEVEOneInstError : public Exception {
public:
    // Kind 0: an invalid owner or a second one on a form; kind 1: a second one in the program.
    ZEVEOneInstError(const String& ClassName, int Kind);
    String ClassName() const override { return "ZEVEOneInstError"; }
};

// A component class, as the routines below test for it: true for a component of the
// class or of a class derived from it.
using TZEVComponentClass = std::function<bool(const TComponent* Component)>;
template <class T>
TZEVComponentClass ZEVClassOf() {
    return [](const TComponent* c) { return dynamic_cast<const T*>(c) != nullptr; };
}

// True (owner or count not acceptable) for a missing owner, an owner that is neither a
// form nor (with AllowDataModule) a data module, or an owner that owns more than one
// component of the class; false for a missing class.
bool ZEVCheckForSameClass(TComponent* Owner, const TZEVComponentClass& Class, bool AllowDataModule);
// "ZEVButton1", "ZEVButton2"...: the first name no component of Owner carries.
String ZEVUniqueName(const String& Base, TComponent* Owner);
// Raises the error of a second dock component on one control.
[[noreturn]] void ZEVRaiseDockError(TComponent* Attached, TComponent* Control);
// Makes a windowed control create its window.
void ZEVCreateHandle(TControl* Control);
// Switches the visual styles of the form's components, or of the control's children,
// that have the switch.
void ZEVSetCtlXP(TCustomForm* Form, bool Value);
void ZEVSetCtlXP(TWinControl* Control, bool Value);
