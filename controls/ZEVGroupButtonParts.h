#pragma once
// What the buttons a button group makes (its radio buttons and its check boxes) share:
// how one joins its group and how it hands keys on to it.
#include "controls/ZEVButtonGroup.h"

namespace GroupButton {

// Makes Button one of Group's buttons: registered with it, hidden until the group places
// it, without the parent's hints, see-through, replicated with the group, enabled as the
// group is, and on the group.
void Join(TZEVButtonControl* Button, TZEVCustomButtonGroup* Group);
// A key message the button has handled goes on to the group as well.
void PassOn(TZEVCustomButtonGroup* Group, const TMessage& Message);
// Whether the character message is a Backspace or a Space the group takes no changes from.
bool Refused(TZEVCustomButtonGroup* Group, const TMessage& Message);

}  // namespace GroupButton
