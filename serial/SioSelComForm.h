#pragma once
// The port selection dialog: lists the serial ports this machine has and lets the user
// pick one. Shown modally by the port component when it has no usable port; the caller
// owns the form, reads the choice after OK and frees it. Kept apart from SioSelCom.h so
// that the port probe, which the configurator calls everywhere, does not pull in forms.
#include "platform/ui/Forms.h"

class TLabel;
class TBevel;
class TComboBox;
class TBitBtn;

class TComSelectForm : public TForm {
public:
    explicit TComSelectForm(TComponent* AOwner);

    // Fills the list with the ports found among COM1..COM50 and selects the first.
    void FormCreate(TObject* Sender);
    // The chosen entry's text, such as "COM3"; empty when nothing is selected.
    String SelectedCom();
    // The number of the chosen port; EConvertError when nothing is selected.
    Integer SelectedComNum();

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TBevel* Bevel1 = nullptr;
    TComboBox* PortsComboBox = nullptr;
    TBitBtn* OkBtn = nullptr;
    TBitBtn* AbortBtn = nullptr;
};
