#include "app/WaitMsg.h"

#include "app/Adjustment.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/SystemMenu.h"

TWaitMsg_Form* WaitMsg_Form = nullptr;

namespace {

constexpr int WaitBoxWidth = 305;
constexpr int WaitBoxHeight = 117;
constexpr int WaitTextHeight = 16;  // pixels
constexpr int WaitButtonWidth = 75;
constexpr int WaitButtonHeight = 25;
constexpr int WaitButtonMargin = 10;

}  // namespace

TWaitMsg_Form::TWaitMsg_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("WaitMsg_Form");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    // A fixed box: the callers make the text as wide as the whole box, frame included,
    // which must not bring up scroll bars.
    SetAutoScroll(false);
    SetClientWidth(WaitBoxWidth);
    SetClientHeight(WaitBoxHeight);
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };

    BeginLoading();
    Msg_Label = new TLabel(this);
    Msg_Label->SetName("Msg_Label");
    Msg_Label->SetAutoSize(false);
    Msg_Label->SetAlignment(taCenter);
    Msg_Label->SetLayout(tlCenter);
    Msg_Label->SetWordWrap(true);
    Msg_Label->Font()->SetHeight(-WaitTextHeight);
    Ok_Button = new TButton(this);
    Ok_Button->SetName("Ok_Button");
    Ok_Button->SetCaption("OK");
    Ok_Button->OnClick = [this](TObject* Sender) { Ok_ButtonClick(Sender); };
    EndLoading();

    const int buttonTop = WaitBoxHeight - WaitButtonMargin - WaitButtonHeight;
    Msg_Label->SetParent(this);
    Msg_Label->SetBounds(0, 0, WaitBoxWidth, buttonTop - WaitButtonMargin / 2);
    Ok_Button->SetParent(this);
    Ok_Button->SetBounds((WaitBoxWidth - WaitButtonWidth) / 2, buttonTop, WaitButtonWidth, WaitButtonHeight);

    // Without Close in its system menu the box's frame offers no close button, and
    // Alt+F4 does nothing.
    DeleteMenu(GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    if (!WaitMsg_Form) WaitMsg_Form = this;
}

TWaitMsg_Form::~TWaitMsg_Form() {
    OnCloseQuery = nullptr;
    Ok_Button->OnClick = nullptr;
    if (WaitMsg_Form == this) WaitMsg_Form = nullptr;
}

void TWaitMsg_Form::FormCloseQuery(TObject*, bool& CanClose) { CanClose = false; }

// The calibration procedure whose result the box shows ends: its window takes input again.
void TWaitMsg_Form::Ok_ButtonClick(TObject*) {
    Ok_Button->SetVisible(false);
    if (Adjustment_Form) Adjustment_Form->EndBusy();
    Hide();
}
