#include "app/Work.h"

#include "app/Main.h"

TMBTCPIPArgs MBTCPIPArgs;
TFrameLinks FrameLinks;
TMain_Form* Main_Form = nullptr;

void ApplyReply() {
    if (Main_Form) Main_Form->ApplyReply();
}

void TransactionFailed(const String& Text) {
    if (Main_Form) Main_Form->TransactionFailed(Text);
}
