#pragma once
// The address input dialog: a device's IPv4 address or host name, and its TCP port. The
// caller fills the texts and the host mode, shows the dialog modally, and reads them
// back when it ended with OK.
#include "platform/ui/Forms.h"

class TMaskEdit;
class TVivIdovEdit;
class TZEVButton;
class TZEVEdit;
class TZEVRadioButton;

class TIpInput_Form : public TForm {
public:
    explicit TIpInput_Form(TComponent* AOwner);
    ~TIpInput_Form() override;

    // ---- components ----
    TZEVRadioButton* IPMode_ZEVRadioButton = nullptr;
    TZEVRadioButton* DomenMode_ZEVRadioButton = nullptr;
    TMaskEdit* DevIP_MaskEdit = nullptr;
    TZEVEdit* DomenName_ZEVEdit = nullptr;
    TVivIdovEdit* DevPort_VivIdovEdit = nullptr;
    TZEVButton* OK_ZEVButton = nullptr;
    TZEVButton* Cancel_ZEVButton = nullptr;

    // ---- filled by the caller, changed by the dialog ----
    String DevIP;        // dotted, each field three digits ("192.168.000.254")
    String DevPort;      // a whole number
    String DomenName;
    Byte DomenMode = 0;  // 0 the IP address, 1 the host name

    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void IPMode_ZEVRadioButtonClick(TObject* Sender);
    void DomenMode_ZEVRadioButtonClick(TObject* Sender);
    void DomenName_ZEVEditChange(TObject* Sender);
    void DevPort_VivIdovEditChange(TObject* Sender);
    void DevIP_MaskEditChange(TObject* Sender);

private:
    // Stores the host mode and checks and enables the controls of that mode.
    void SetDomenMode(Byte Mode);
};

// The address input dialog once it is built.
extern TIpInput_Form* IpInput_Form;
