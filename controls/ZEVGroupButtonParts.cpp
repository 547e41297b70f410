/*
 * Sets up a button as a member of its group and handles the keys the two share: PassOn repeats a
 * message to the group, and Refused tells when a key must not change anything.
 */
#include "controls/ZEVGroupButtonParts.h"

#include "platform/win/VirtualKeys.h"

namespace GroupButton {

void Join(TZEVButtonControl* Button, TZEVCustomButtonGroup* Group) {
    Group->RegisterButton(Button);
    Button->SetVisible(false);
    Button->SetParentShowHint(false);
    Button->SetTransparent(true);
    TControlStyleSet style = Button->ControlStyle();
    style.include(csReplicatable);
    Button->SetControlStyle(style);
    Button->SetEnabled(Group->Enabled());
    Button->SetParent(Group);
}

void PassOn(TZEVCustomButtonGroup* Group, const TMessage& Message) {
    // Until the group has a window, the message is dropped.
    if (Group->HandleAllocated()) Group->Perform(Message.Msg, Message.WParam, Message.LParam);
}

bool Refused(TZEVCustomButtonGroup* Group, const TMessage& Message) {
    return (Message.WParam == VK_BACK || Message.WParam == VK_SPACE) && !Group->CanModify();
}

}  // namespace GroupButton
