#pragma once
// The client's poll settings dialog: a copy of the client settings block, applied by OK.
#include "app/client/Zuvclient_work.h"
#include "platform/ui/Forms.h"

class TCheckListBox;

class TZUVClient_PollSettings_Form : public TForm {
public:
    explicit TZUVClient_PollSettings_Form(TComponent* AOwner);
    ~TZUVClient_PollSettings_Form() override;

    TCheckListBox* ZUVDevsList_CheckListBox = nullptr;  // one entry per address, ticked when polled

    // The block being edited; the client applies it.
    TZUVClientSettings ZUVClientSettings;

    // Lists every address of Block by name, ticked when it is polled.
    void ShowDeviceNames(const TZUVClientSettings& Block);
    // Brings the period and the file length into the limits the poll keeps.
    void ShowPollSettingsValues();
};

extern TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form;
