#include "app/client/ZUVClient.h"

#include "app/Main.h"

TZUVClient_Form* ZUVClient_Form = nullptr;

TZUVClient_Form::TZUVClient_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZUVClient_Form");
    SetCaption("Клиент");
    SetPosition(poScreenCenter);
    if (ZUVClient_Form == nullptr) ZUVClient_Form = this;
    if (Main_Form != nullptr) Main_Form->ShowClientWindow = [this] { Show(); };
}

TZUVClient_Form::~TZUVClient_Form() {
    if (ZUVClient_Form == this) ZUVClient_Form = nullptr;
    if (Main_Form != nullptr) Main_Form->ShowClientWindow = nullptr;
}
