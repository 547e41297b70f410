/*
 * Carries the change notices of sub-objects and non-visual components, and holds free routines for
 * owner checks, names, docking errors and style switching. A notice enters through GetChange,
 * passes to Change and reaches OnChange only when no update is under way. Switching styles over a
 * form or a control asks its direct components or children for the themes interface through
 * ZEVSupports and calls SetCtlXP on those that have it.
 */
#include "controls/base/Zevbase.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/intfZEVBase.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Forms.h"

// ---- TZEVObject ----

void TZEVObject::GetChange(TObject*) { Change(); }

void TZEVObject::Change() {
    // A change during an update is dropped, not remembered, so whoever ends the update must pass
    // true to EndUpdate for OnChange to fire.
    if (!FUpdating && OnChange) OnChange(this);
}

String TZEVObject::GetSetStr() { return String(); }

void TZEVObject::EndUpdate(bool DoChange) {
    // The flag is cleared first because Change stays silent while it is set.
    FUpdating = false;
    if (DoChange) Change();
}

// ---- TZEVCustomComponent ----

void TZEVCustomComponent::GetChange(TObject*) { Change(); }

void TZEVCustomComponent::Change() {
    if (!FUpdating && OnChange) OnChange(this);
}

void TZEVCustomComponent::EndUpdate(bool DoChange) {
    FUpdating = false;
    if (DoChange) Change();
}

void TZEVCustomComponent::SetCtlXP(bool Value) {
    if (Value == FCtlXP) return;
    FCtlXP = Value;
    DoThemeChange();
}

bool TZEVCustomComponent::UseXP() const { return ZEVApplication->UseXPThemes() && XPThemesAvailable && FCtlXP; }

// ---- errors and routines ----

ZEVEOneInstError::ZEVEOneInstError(const String& ClassName, int Kind)
    : Exception(Kind == 0 ? ClassName + ":\r" + "Invalid owner (<>TForm) or second instance on a form"
                          : ClassName + ":\r" + "Already one " + ClassName + " control in this project!") {}

bool ZEVCheckForSameClass(TComponent* Owner, const TZEVComponentClass& Class, bool AllowDataModule) {
    const bool formOwner = dynamic_cast<TCustomForm*>(Owner) != nullptr;
    const bool moduleOwner = AllowDataModule && dynamic_cast<TDataModule*>(Owner) != nullptr;
    if (!formOwner && !moduleOwner) return true;
    if (!Class) return false;
    int count = 0;
    for (int i = 0; i < Owner->ComponentCount(); ++i)
        if (Class(Owner->Components(i))) ++count;
    // One match is accepted, so a component that its owner already lists does not count as its own
    // rival; the second one makes the answer true.
    return count > 1;
}

String ZEVUniqueName(const String& Base, TComponent* Owner) {
    // Only one leading T is dropped: "TZEVButton" gives the stem "ZEVButton" and, if that name is
    // free or there is no owner, "ZEVButton1".
    const String stem = !Base.empty() && (Base[0] == 'T' || Base[0] == 't') ? Base.substr(1) : Base;
    for (Int64 n = 1;; ++n) {
        const String name = stem + IntToStr(n);
        if (Owner == nullptr || Owner->FindComponent(name) == nullptr) return name;
    }
}

void ZEVRaiseDockError(TComponent* Attached, TComponent* Control) {
    const String attached = Attached != nullptr ? Attached->Name() : String();
    const String control = Control != nullptr ? Control->Name() : String();
    throw Exception("Component " + attached + ":\r" + "A TZEVDockLabel- or" +
                    " Button component was already attached to the component: " + control + "\r" +
                    "Only one ZEVDockXXXX per control is allowed.");
}

void ZEVCreateHandle(TControl* Control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(Control)) windowed->HandleNeeded();
}

namespace {
void SetThemesOf(TObject* Object, bool Value) {
    IZEVThemes* themes = nullptr;
    if (ZEVSupports(Object, themes)) themes->SetCtlXP(Value);
}
} // namespace

void ZEVSetCtlXP(TCustomForm* Form, bool Value) {
    if (Form == nullptr) return;
    for (int i = 0; i < Form->ComponentCount(); ++i) SetThemesOf(Form->Components(i), Value);
}

void ZEVSetCtlXP(TWinControl* Control, bool Value) {
    if (Control == nullptr) return;
    for (int i = 0; i < Control->ControlCount(); ++i) SetThemesOf(Control->Controls(i), Value);
}

// ---- interfaces ----

bool ZEVSupports(TObject* Object, const TGUID& IID, void** Intf) {
    *Intf = nullptr;
    // The cast goes across from the object to its interface side; a null object or one without
    // interfaces gives null and so the answer false.
    auto* unknown = dynamic_cast<IInterface*>(Object);
    return unknown != nullptr && unknown->QueryInterface(IID, Intf) == S_OK && *Intf != nullptr;
}
