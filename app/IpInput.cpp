// The address input dialog: the host mode, and the texts stored as the user changes them.
#include "app/IpInput.h"

#include <algorithm>

#include "app/SharedTexts.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVRadioButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/controls/MaskEdit.h"

// Points to the first dialog constructed and is cleared when that one is destroyed; a second
// dialog leaves it alone.
TIpInput_Form* IpInput_Form = nullptr;

namespace {

constexpr Integer DomenNameMaxLength = 32;
constexpr Integer PortMax = 65535;

// Layout of the dialog's client area.
constexpr int IpInputWidth = 300;
constexpr int IpInputHeight = 160;
constexpr int IpInputMargin = 12;
constexpr int IpInputIndent = 30;
constexpr int IpInputRowHeight = 21;
constexpr int IpInputButtonWidth = 75;
constexpr int IpInputButtonHeight = 25;
constexpr int IpInputButtonGap = 6;

}  // namespace

// Builds the dialog in code: the controls are created and set up while loading, then placed, then
// the address gets its mask and text. The form owns the controls and frees them. DevIP_MaskEdit
// gets no change handler here, because FormShow attaches it.
TIpInput_Form::TIpInput_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("IpInput_Form");
    SetCaption("Ввод адреса");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetAutoScroll(false);
    SetClientWidth(IpInputWidth);
    SetClientHeight(IpInputHeight);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnHide = [this](TObject* Sender) { FormHide(Sender); };

    BeginLoading();
    IPMode_ZEVRadioButton = new TZEVRadioButton(this);
    IPMode_ZEVRadioButton->SetName("IPMode_ZEVRadioButton");
    IPMode_ZEVRadioButton->SetCaption("IP-адрес устройства");
    IPMode_ZEVRadioButton->OnClick = [this](TObject* Sender) { IPMode_ZEVRadioButtonClick(Sender); };
    DevIP_MaskEdit = new TMaskEdit(this);
    DevIP_MaskEdit->SetName("DevIP_MaskEdit");
    DevPort_VivIdovEdit = new TVivIdovEdit(this);
    DevPort_VivIdovEdit->SetName("DevPort_VivIdovEdit");
    DevPort_VivIdovEdit->SetMinValue(1);
    DevPort_VivIdovEdit->SetMaxValue(PortMax);
    DevPort_VivIdovEdit->SetLabelCaption("Порт");
    DevPort_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    DevPort_VivIdovEdit->OnChange = [this](TObject* Sender) { DevPort_VivIdovEditChange(Sender); };
    DomenMode_ZEVRadioButton = new TZEVRadioButton(this);
    DomenMode_ZEVRadioButton->SetName("DomenMode_ZEVRadioButton");
    DomenMode_ZEVRadioButton->SetCaption("Доменное имя");
    DomenMode_ZEVRadioButton->OnClick = [this](TObject* Sender) { DomenMode_ZEVRadioButtonClick(Sender); };
    DomenName_ZEVEdit = new TZEVEdit(this);
    DomenName_ZEVEdit->SetName("DomenName_ZEVEdit");
    DomenName_ZEVEdit->OnChange = [this](TObject* Sender) { DomenName_ZEVEditChange(Sender); };
    OK_ZEVButton = new TZEVButton(this);
    OK_ZEVButton->SetName("OK_ZEVButton");
    OK_ZEVButton->SetCaption("OK");
    // The stored texts follow the edits at once, so Cancel does not bring back the former ones;
    // the modal result is what tells the two buttons apart.
    OK_ZEVButton->SetModalResult(mrOk);
    OK_ZEVButton->SetDefault(true);
    Cancel_ZEVButton = new TZEVButton(this);
    Cancel_ZEVButton->SetName("Cancel_ZEVButton");
    Cancel_ZEVButton->SetCaption("Отмена");
    Cancel_ZEVButton->SetModalResult(mrCancel);
    Cancel_ZEVButton->SetCancel(true);
    EndLoading();

    // Fields are indented under their radio buttons: 12 + 30 puts them at 42, which leaves the
    // name field a width of 300 - 12 - 42 = 246.
    const int fieldLeft = IpInputMargin + IpInputIndent;
    IPMode_ZEVRadioButton->SetParent(this);
    IPMode_ZEVRadioButton->SetBounds(IpInputMargin, 12, 170, 17);
    DevIP_MaskEdit->SetParent(this);
    DevIP_MaskEdit->SetBounds(fieldLeft, 34, 120, IpInputRowHeight);
    DevPort_VivIdovEdit->SetParent(this);
    DevPort_VivIdovEdit->SetBounds(IpInputWidth - IpInputMargin - 70, 34, 70, IpInputRowHeight);
    DomenMode_ZEVRadioButton->SetParent(this);
    DomenMode_ZEVRadioButton->SetBounds(IpInputMargin, 68, 170, 17);
    DomenName_ZEVEdit->SetParent(this);
    DomenName_ZEVEdit->SetBounds(fieldLeft, 90, IpInputWidth - IpInputMargin - fieldLeft, IpInputRowHeight);
    // The buttons are placed from the bottom right corner: top 160 - 12 - 25 = 123, Cancel at 300
    // - 12 - 75 = 213 and OK at 213 - 6 - 75 = 132.
    const int buttonTop = IpInputHeight - IpInputMargin - IpInputButtonHeight;
    const int cancelLeft = IpInputWidth - IpInputMargin - IpInputButtonWidth;
    OK_ZEVButton->SetParent(this);
    OK_ZEVButton->SetBounds(cancelLeft - IpInputButtonGap - IpInputButtonWidth, buttonTop, IpInputButtonWidth,
                            IpInputButtonHeight);
    Cancel_ZEVButton->SetParent(this);
    Cancel_ZEVButton->SetBounds(cancelLeft, buttonTop, IpInputButtonWidth, IpInputButtonHeight);

    // The mask goes in before the text, so that the text is fitted to it.
    DevIP_MaskEdit->SetEditMask(IPAddressEditMask);
    DevIP_MaskEdit->SetText(DevIP);
    DomenName_ZEVEdit->SetInteger(0, DomenNameMaxLength);
    if (!IpInput_Form) IpInput_Form = this;
}

TIpInput_Form::~TIpInput_Form() {
    // The form and its edits outlive this object's own members while the form frees its
    // components: nothing may call back into them meanwhile.
    OnShow = nullptr;
    OnHide = nullptr;
    DevIP_MaskEdit->OnChange = nullptr;
    DomenName_ZEVEdit->OnChange = nullptr;
    DevPort_VivIdovEdit->OnChange = nullptr;
    if (IpInput_Form == this) IpInput_Form = nullptr;
}

// Stores the mode and enables the field that belongs to it: 0 is the IP address, 1 the domain
// name. Another value would leave both buttons unchecked and both fields disabled. The port stays
// editable in either mode.
void TIpInput_Form::SetDomenMode(Byte Mode) {
    DomenMode = Mode;
    IPMode_ZEVRadioButton->SetChecked(Mode == 0);
    DevIP_MaskEdit->SetEnabled(Mode == 0);
    DomenMode_ZEVRadioButton->SetChecked(Mode == 1);
    DomenName_ZEVEdit->SetEnabled(Mode == 1);
}

void TIpInput_Form::FormShow(TObject*) {
    // The controls are loaded anew at each showing, so values set while the dialog was hidden
    // appear.
    SetDomenMode(DomenMode);
    // DevPort is kept as text and has to hold a number here.
    DevPort_VivIdovEdit->SetValue(StrToInt(DevPort));
    DevIP_MaskEdit->SetText(DevIP);
    DomenName_ZEVEdit->pSetText(DomenName);
    // Attached after the address is filled in; otherwise loading it could run the handler, which
    // stores the text with its blanks turned to zeros.
    DevIP_MaskEdit->OnChange = [this](TObject* Sender) { DevIP_MaskEditChange(Sender); };
}

// While the dialog is hidden, changes to the edit's text do not reach DevIP.
void TIpInput_Form::FormHide(TObject*) { DevIP_MaskEdit->OnChange = nullptr; }

void TIpInput_Form::IPMode_ZEVRadioButtonClick(TObject*) { SetDomenMode(0); }

void TIpInput_Form::DomenMode_ZEVRadioButtonClick(TObject*) { SetDomenMode(1); }

void TIpInput_Form::DomenName_ZEVEditChange(TObject*) { DomenName = DomenName_ZEVEdit->GetText(); }

void TIpInput_Form::DevPort_VivIdovEditChange(TObject*) { DevPort = IntToStr(DevPort_VivIdovEdit->GetValue()); }

// Unfilled places read as zeros, so a partly typed address still has four numbers.
void TIpInput_Form::DevIP_MaskEditChange(TObject*) {
    String text = DevIP_MaskEdit->Text();
    // Only the stored copy is changed, the edit keeps its blanks. A group left blank is stored as
    // 000.
    std::replace(text.begin(), text.end(), ' ', '0');
    DevIP = text;
}
