#include "app/client/ZUVClientPollSettings.h"

#include "platform/ui/controls/CheckListBox.h"

TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form = nullptr;

TZUVClient_PollSettings_Form::TZUVClient_PollSettings_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZUVClient_PollSettings_Form");
    SetCaption("Настройки опроса");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 640, 480);
    ZUVDevsList_CheckListBox = new TCheckListBox(this);
    ZUVDevsList_CheckListBox->SetName("ZUVDevsList_CheckListBox");
    ZUVDevsList_CheckListBox->SetParent(this);
    ZUVDevsList_CheckListBox->SetBounds(300, 24, 320, 400);
    if (ZUVClient_PollSettings_Form == nullptr) ZUVClient_PollSettings_Form = this;
}

TZUVClient_PollSettings_Form::~TZUVClient_PollSettings_Form() {
    if (ZUVClient_PollSettings_Form == this) ZUVClient_PollSettings_Form = nullptr;
}

void TZUVClient_PollSettings_Form::ShowDeviceNames(const TZUVClientSettings& Block) {
    const std::vector<String> names = BuildClientDeviceNames(Block, true);
    ZUVDevsList_CheckListBox->Clear();
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        const int entry = ZUVDevsList_CheckListBox->Items()->Add(names[i]);
        ZUVDevsList_CheckListBox->SetChecked(entry, Block.Devices[i].Polled != 0);
    }
}

void TZUVClient_PollSettings_Form::ShowPollSettingsValues() {
    if (ZUVClientSettings.DaysPerFile < 1) ZUVClientSettings.DaysPerFile = 1;
    if (ZUVClientSettings.DaysPerFile > 30) ZUVClientSettings.DaysPerFile = 30;
    if (ZUVClientSettings.PollPeriod < 1) ZUVClientSettings.PollPeriod = 1;
}
