#pragma once
// Puts a control of class T on a parent at a place, with a caption, owned by the
// parent's form (or the parent itself when it is on none).
#include "platform/ui/Controls.h"

template <class T>
T* Put(TWinControl* Parent, TRect R, const String& Caption = "") {
    TComponent* owner = Parent->GetParentForm() != nullptr ? static_cast<TComponent*>(Parent->GetParentForm()) : Parent;
    auto* c = new T(owner);
    c->SetParent(Parent);
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    if (!Caption.empty()) c->SetCaption(Caption);
    return c;
}
