#pragma once
// The polling client's window: the instruments it polls, their table, charts and archives.
#include "platform/ui/Forms.h"

class TZUVClient_Form : public TForm {
public:
    explicit TZUVClient_Form(TComponent* AOwner);
    ~TZUVClient_Form() override;
};

extern TZUVClient_Form* ZUVClient_Form;
