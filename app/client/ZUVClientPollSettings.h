#pragma once
// The client's poll settings dialog: a copy of the client settings block, applied by OK.
#include "platform/ui/Forms.h"

class TZUVClient_PollSettings_Form : public TForm {
public:
    explicit TZUVClient_PollSettings_Form(TComponent* AOwner);
    ~TZUVClient_PollSettings_Form() override;
};

extern TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form;
