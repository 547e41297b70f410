#pragma once
// The client's windows make their controls in code: each owned by its form, named, and
// placed on a parent, some at a given place.
#include "platform/ui/Controls.h"

template <class T>
T* MakeClientControl(TComponent* Owner, TWinControl* Parent, const char* Name) {
    auto* control = new T(Owner);
    control->SetName(Name);
    control->SetParent(Parent);
    return control;
}

template <class T>
T* MakeClientControl(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                     int Height) {
    auto* control = MakeClientControl<T>(Owner, Parent, Name);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}
