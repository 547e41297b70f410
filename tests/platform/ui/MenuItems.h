#pragma once
// Builds a menu in a test: an item with a caption, owned by Owner, added to Parent.
#include "platform/ui/Menus.h"

inline TMenuItem* Item(TComponent* Owner, const String& Caption, TMenuItem* Parent) {
    auto* i = new TMenuItem(Owner);
    i->SetCaption(Caption);
    Parent->Add(i);
    return i;
}
