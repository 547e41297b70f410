#pragma once
// The client's poll settings dialog: a copy of the client settings block, applied by OK.
#include "app/client/Zuvclient_work.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListBox.h"

class TCheckListBox;
class TColorDialog;
class TLabel;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TVivIdovEdit;
class TZEVButton;
class TZEVDockButton;
class TZEVRadioGroup;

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

    // ---- the dialog's controls and what the user does with them ----
    TZEVRadioGroup* ZUVClientMode_ZEVRadioGroup = nullptr;
    TZEVRadioGroup* ZUVClientConnMode_ZEVRadioGroup = nullptr;
    TZEVRadioGroup* MBTCPIP_RTU_ZEVRadioGroup = nullptr;
    TVivIdovEdit* PollPeriod_VivIdovEdit = nullptr;  // hours:minutes:seconds
    TVivIdovEdit* DaysPerFile_VivIdovEdit = nullptr;
    TLabel* MeasNumPerFile_Label = nullptr;
    TMemo* MeasNumPerFile_Memo = nullptr;
    TMemo* ArcPathName_Memo = nullptr;
    TZEVDockButton* SelectDir_ZEVDockButton = nullptr;
    TPopupMenu* ZUVDevsList_PopupMenu = nullptr;
    TMenuItem* SetColor_MenuItem = nullptr;
    TMenuItem* SetDesc_MenuItem = nullptr;
    TMenuItem* SetIP_MenuItem = nullptr;
    TZEVButton* ZUVNetScan_ZEVButton = nullptr;
    TZEVButton* OK_ZEVButton = nullptr;
    TZEVButton* Cancel_ZEVButton = nullptr;
    TColorDialog* DeviceColour_ColorDialog = nullptr;

    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void PollPeriod_VivIdovEditChange(TObject* Sender);
    void DaysPerFile_VivIdovEditChange(TObject* Sender);
    void SelectDir_ZEVDockButtonClick(TObject* Sender);
    void ZUVDevsList_CheckListBoxDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void ZUVDevsList_CheckListBoxClickCheck(TObject* Sender);
    void ZUVDevsList_CheckListBoxDblClick(TObject* Sender);
    void SetColor_MenuItemClick(TObject* Sender);
    void SetDesc_MenuItemClick(TObject* Sender);
    void SetIP_MenuItemClick(TObject* Sender);
    void ZUVClientMode_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void ZUVClientConnMode_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void MBTCPIP_RTU_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void ZUVNetScan_ZEVButtonClick(TObject* Sender);
    void OK_ZEVButtonClick(TObject* Sender);
    void Cancel_ZEVButtonClick(TObject* Sender);

    // Each asks the user about list entry Index (address Index + 2) and stores the
    // answer in the block; true when the user confirmed.
    bool PickDeviceColour(Integer Index);
    bool EditDeviceDescription(Integer Index);
    bool EditDeviceAddress(Integer Index);
    // The names of the list and the mode groups follow the block.
    void RebuildDeviceNames();

private:
    void CreateControls();
    // Runs a popup command on the entry the menu opened over.
    void RunPopupCommand(bool (TZUVClient_PollSettings_Form::*Ask)(Integer));
    // The entry whose tick changed to Ticked: asks for what a polled device needs.
    void TickDevice(Integer Index, bool Ticked);
    Integer FPopupEntry = -1;       // the entry under the mouse when the popup menu opened
    bool FShowingValues = false;    // the edits are being set from the block
};

extern TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form;
