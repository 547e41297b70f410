/*
 * Holds the settings of a mouse-aiming component and turns its style into a target rectangle on
 * the screen. SetControl and Notification together keep the chosen control's pointer valid: the
 * first asks to be told of the control's freeing, the second clears the pointer when that happens.
 * GetTargetRect looks the target up afresh on each call, so a moved or resized control is
 * followed.
 */
#include "controls/ZEVMouseBaseCtrl.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/controls/Buttons.h"

TZEVMouseBaseCtrl::TZEVMouseBaseCtrl(TComponent* AOwner) : TZEVWndProcComponent(AOwner) {}

// The control is stored by its name and found again when the form is read.
const TPropList& TZEVMouseBaseCtrl::PublishedProperties() const {
    using P = TZEVMouseBaseCtrl;
    static const TPropList list =
        TPublisher<P>(TZEVWndProcComponent::PublishedProperties())
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Boolean("AutoActive", &P::AutoActive, &P::SetAutoActive, false)
            .Object("Control", &P::Control, &P::SetControl)
            .Ordinal("Style", EnumTypeInfo("TZEVMousePosStyle", {"mpDefaultButton", "mpControl", "mpClientArea"}),
                     &P::Style, &P::SetStyle, mpDefaultButton)
            .List();
    return list;
}

void TZEVMouseBaseCtrl::SetControl(TControl* Value) {
    if (Value == FControl) return;
    FControl = Value;
    // Without this request the freeing of a control owned elsewhere might go unheard. A former
    // control's request may stay in force, as Notification compares with FControl before it clears
    // anything.
    if (Value != nullptr) Value->FreeNotification(this);
}

void TZEVMouseBaseCtrl::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVWndProcComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FControl) FControl = nullptr;
}

namespace {
TRect ScreenBoundsOf(TControl* Control) {
    // An origin of (100, 200) and a size of 75 by 25 give {100, 200, 175, 225}.
    const TPoint origin = Control->ClientOrigin();
    return {origin.X, origin.Y, origin.X + Control->Width(), origin.Y + Control->Height()};
}
} // namespace

// Rect is written only when the result is true.
bool TZEVMouseBaseCtrl::GetTargetRect(TRect& Rect) {
    switch (FStyle) {
    case mpDefaultButton: {
        TComponent* owner = Owner();
        if (owner == nullptr) return false;
        // Only components of the same owner are searched, and the first default button in their
        // order wins.
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            auto* button = dynamic_cast<TButton*>(owner->Components(i));
            if (button != nullptr && button->Default()) {
                Rect = ScreenBoundsOf(button);
                return true;
            }
        }
        return false;
    }
    case mpControl:
        if (FControl == nullptr) return false;
        Rect = ScreenBoundsOf(FControl);
        return true;
    case mpClientArea: {
        auto* owner = dynamic_cast<TControl*>(Owner());
        // Covers both a missing owner and one that is not a control.
        if (owner == nullptr) return false;
        const TRect client = owner->ClientRect();
        const TPoint topLeft = owner->ClientToScreen({client.Left, client.Top});
        const TPoint bottomRight = owner->ClientToScreen({client.Right, client.Bottom});
        Rect = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
        return true;
    }
    }
    return false;
}
