#include "app/client/ZUVClientPollSettings.h"

TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form = nullptr;

TZUVClient_PollSettings_Form::TZUVClient_PollSettings_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZUVClient_PollSettings_Form");
    SetCaption("Настройки опроса");
    SetPosition(poScreenCenter);
    if (ZUVClient_PollSettings_Form == nullptr) ZUVClient_PollSettings_Form = this;
}

TZUVClient_PollSettings_Form::~TZUVClient_PollSettings_Form() {
    if (ZUVClient_PollSettings_Form == this) ZUVClient_PollSettings_Form = nullptr;
}
