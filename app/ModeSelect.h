#pragma once
// The mode dialog: the user picks the instrument model by hand, when no instrument
// answered or none is wanted. Its construction at start-up selects the first model,
// starts the dispatcher and shows the connection window.
#include "platform/ui/Forms.h"

class TRadioGroup;
class TZEVButton;

class TModeSelect_Form : public TForm {
public:
    explicit TModeSelect_Form(TComponent* AOwner);
    ~TModeSelect_Form() override;

    TRadioGroup* ConfMode_RadioGroup = nullptr;
    TZEVButton* Ok_ZEVButton = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Ok_ZEVButtonClick(TObject* Sender);

protected:
    void WndProc(TMessage& Message) override;

private:
    // Entry i of the dialog stands for model i below 2 and for model i + 1 from 2 on.
    void ApplySelectedEntry();
};

extern TModeSelect_Form* ModeSelect_Form;
