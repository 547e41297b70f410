#pragma once
// The wait box: a small tool window above all others that asks the user to wait while a
// procedure talks to the instrument, then shows its result with an OK button. The user
// cannot close it except through that button.
#include "platform/ui/Forms.h"

class TButton;
class TLabel;

class TWaitMsg_Form : public TForm {
public:
    explicit TWaitMsg_Form(TComponent* AOwner);
    ~TWaitMsg_Form() override;

    // ---- components ----
    TLabel* Msg_Label = nullptr;  // the callers set its text and its width
    TButton* Ok_Button = nullptr;  // the callers show it with a result

    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Ok_ButtonClick(TObject* Sender);
};

// The wait box once it is built.
extern TWaitMsg_Form* WaitMsg_Form;
