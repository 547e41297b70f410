/*
 * Gives a control its label and works out where that label goes from the control's own bounds.
 * Nothing is remembered between calls, so Place has to run again after either of the two moves or
 * changes size.
 */
#include "controls/ZEVBoundLabelPlace.h"

namespace BoundLabel {

TZEVBoundLabel* Create(TWinControl* Control) {
    auto* label = new TZEVBoundLabel(Control);
    label->FreeNotification(Control);
    label->SetFocusControl(Control);
    if (Control->Parent() != nullptr) label->SetParent(Control->Parent());
    return label;
}

void Place(TZEVBoundLabel* Label, TControl* Control, TLabelPosition Position, int Spacing, bool Sync) {
    int x = Control->Left(), y = Control->Top(), w = Label->Width(), h = Label->Height();
    switch (Position) {
    case lpAbove: y = Control->Top() - h - Spacing; break;
    case lpBelow: y = Control->Top() + Control->Height() + Spacing; break;
    case lpLeft: x = Control->Left() - w - Spacing; break;
    case lpRight: x = Control->Left() + Control->Width() + Spacing; break;
    }
    // Sync changes only the dimension that the offset above did not use, so x and y stay right. A
    // label 13 high, 3 above a control whose top is 40, gets y = 24.
    if (Sync) {
        if (Position == lpAbove || Position == lpBelow) w = Control->Width();
        else h = Control->Height();
    }
    Label->SetBounds(x, y, w, h);
}

void StopAutoSize(TZEVBoundLabel* Label, bool Sync) {
    if (Sync && Label != nullptr && Label->AutoSize()) Label->SetAutoSize(false);
}

void FollowParent(TZEVBoundLabel* Label, TWinControl* Parent) {
    if (Label == nullptr) return;
    Label->SetParent(Parent);
    Label->SetVisible(true);
}

}  // namespace BoundLabel
