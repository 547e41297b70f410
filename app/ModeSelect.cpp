#include "app/ModeSelect.h"

#include "app/InstrumentModels.h"
#include "app/Main.h"
#include "app/PortSettings.h"
#include "controls/ZEVButton.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/CaptionRoom.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMenu.h"

TModeSelect_Form* ModeSelect_Form = nullptr;

TModeSelect_Form::TModeSelect_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ModeSelect_Form");
    SetCaption("Режим конфигуратора");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(240);
    SetClientHeight(270);
    ConfMode_RadioGroup = new TRadioGroup(this);
    ConfMode_RadioGroup->SetName("ConfMode_RadioGroup");
    ConfMode_RadioGroup->SetParent(this);
    ConfMode_RadioGroup->SetBounds(8, 8, 224, 214);
    Ok_ZEVButton = new TZEVButton(this);
    Ok_ZEVButton->SetName("Ok_ZEVButton");
    Ok_ZEVButton->SetParent(this);
    Ok_ZEVButton->SetBounds(82, 232, 76, 28);
    Ok_ZEVButton->SetCaption("OK");
    Ok_ZEVButton->OnClick = [this](TObject* Sender) { Ok_ZEVButtonClick(Sender); };
    WidenForCaption(*this);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    if (ModeSelect_Form == nullptr) ModeSelect_Form = this;

    ConfMode_RadioGroup->SetCaption("Режим");
    if (Main_Form != nullptr) {
        ConfMode_RadioGroup->Items()->Assign(Main_Form->ModelList.get());
        ConfMode_RadioGroup->Items()->Delete(UnofferedModel);
    }
    ConfMode_RadioGroup->SetItemIndex(0);
    if (Main_Form != nullptr) Main_Form->SetConfiguratorMode(ModelKvrRS);
    DeleteMenu(GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    if (Main_Form != nullptr) Main_Form->Sender_Timer->SetEnabled(true);
    if (PortSettings_Form != nullptr) PortSettings_Form->Show();
}

TModeSelect_Form::~TModeSelect_Form() {
    if (ModeSelect_Form == this) ModeSelect_Form = nullptr;
}

void TModeSelect_Form::FormShow(TObject*) {
    if (Ok_ZEVButton->CanFocus()) Ok_ZEVButton->SetFocus();
}

void TModeSelect_Form::ApplySelectedEntry() {
    const int entry = ConfMode_RadioGroup->ItemIndex();
    if (Main_Form != nullptr && entry >= 0) Main_Form->SetConfiguratorMode(ModelOfMenuItem(entry));
}

// Its system menu has no Close, so a frame that honours that shows no close button; a
// window manager that shows one all the same (and takes Alt+F4 for it) closes the
// dialog as OK does, rather than leave a button that does nothing.
void TModeSelect_Form::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_CLOSE) {
        Close();
        return;
    }
    TForm::WndProc(Message);
}

// Closing applies the entry chosen, so OK and every other way of closing do the same.
void TModeSelect_Form::Ok_ZEVButtonClick(TObject*) { Close(); }

void TModeSelect_Form::FormClose(TObject*, TCloseAction&) { ApplySelectedEntry(); }
