#include "app/Work.h"

#include "app/Main.h"

TMBTCPIPArgs MBTCPIPArgs;
TFrameLinks FrameLinks;
TMain_Form* Main_Form = nullptr;

void DeliverReply() {
    if (Main_Form) Main_Form->ApplyReply();
}

void DeliverFailure(const String& Text) {
    if (Main_Form) Main_Form->TransactionFailed(Text);
}
