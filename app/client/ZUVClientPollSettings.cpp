/*
 * Builds the poll settings dialog in code and fills its list of devices. The constructor sets up
 * the window, publishes the form through the global pointer and then creates the controls, wiring
 * their events to lambdas that capture the form. ShowDeviceNames can run only after that, and it
 * reads the settings block its caller passes rather than one kept here. List rows follow the order
 * of the block's devices, so a row number doubles as a device index.
 */
#include "app/client/ZUVClientPollSettings.h"

#include "app/client/ClientControls.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/Menus.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/Input.h"

// Holds the first form constructed while the pointer was null, and does not own it; null whenever
// no such form exists, so test it before use.
TZUVClient_PollSettings_Form* ZUVClient_PollSettings_Form = nullptr;

namespace {

// Makes a group of two choices at a fixed left edge and size, so only Top varies: at 66 pixels
// high, tops of 8, 80 and 152 leave 6 pixels between groups. The first choice is selected here,
// before the caller attaches OnChange, so this initial selection does not reach the form's
// handlers.
TZEVRadioGroup* MakePollSettingsGroup(TZUVClient_PollSettings_Form* Form, const char* Name, const char* Caption,
                                      const char* First, const char* Second, int Top) {
    auto* group = MakeClientControl<TZEVRadioGroup>(Form, Form, Name, 8, Top, 300, 66);
    group->SetCaption(Caption);
    TStringList items;
    items.Add(First);
    items.Add(Second);
    group->SetItems(&items);
    group->SetItemIndex(0);
    return group;
}

// Read-only memos show values that code puts there; the user cannot type into them.
TMemo* MakePollSettingsMemo(TZUVClient_PollSettings_Form* Form, const char* Name, int Left, int Top, int Width,
                            int Height) {
    auto* memo = MakeClientControl<TMemo>(Form, Form, Name, Left, Top, Width, Height);
    memo->SetReadOnly(true);
    return memo;
}

}  // namespace

TZUVClient_PollSettings_Form::TZUVClient_PollSettings_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZUVClient_PollSettings_Form");
    SetCaption("Настройки опроса");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetClientWidth(660);
    SetClientHeight(470);
    // A second form leaves the pointer with the first. The assignment precedes CreateControls, so
    // the pointer is already set while the controls are being made.
    if (ZUVClient_PollSettings_Form == nullptr) ZUVClient_PollSettings_Form = this;
    CreateControls();
}

TZUVClient_PollSettings_Form::~TZUVClient_PollSettings_Form() {
    // Only the registered form clears the pointer; destroying another instance must not unregister
    // the one still in use.
    if (ZUVClient_PollSettings_Form == this) ZUVClient_PollSettings_Form = nullptr;
}

void TZUVClient_PollSettings_Form::CreateControls() {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnHide = [this](TObject* Sender) { FormHide(Sender); };

    ZUVClientMode_ZEVRadioGroup = MakePollSettingsGroup(this, "ZUVClientMode_ZEVRadioGroup", "Режим Клиента",
                                                        "ЗУВ-03 / Ярен-М", "КВР-01", 8);
    ZUVClientConnMode_ZEVRadioGroup = MakePollSettingsGroup(this, "ZUVClientConnMode_ZEVRadioGroup", "Режим соединения",
                                                            "Последовательный порт", "TCP/IP Windows Sockets", 80);
    MBTCPIP_RTU_ZEVRadioGroup = MakePollSettingsGroup(this, "MBTCPIP_RTU_ZEVRadioGroup", "Формат протокола для TCP/IP",
                                                      "Modbus over TCP/IP", "Modbus RTU", 152);
    // The handlers are attached once all three groups exist, so none can run while a sibling
    // group's pointer is still unset.
    ZUVClientMode_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) { ZUVClientMode_ZEVRadioGroupChange(S, I); };
    ZUVClientConnMode_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) {
        ZUVClientConnMode_ZEVRadioGroupChange(S, I);
    };
    MBTCPIP_RTU_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) { MBTCPIP_RTU_ZEVRadioGroupChange(S, I); };

    // The period, the file length and what they make: each edit's caption sits above it.
    PollPeriod_VivIdovEdit = MakeClientControl<TVivIdovEdit>(this, this, "PollPeriod_VivIdovEdit", 8, 280, 90, 21);
    // The period is edited as a time with seconds because the poll counts it in seconds:
    // RotateArchiveFile divides 86400 by it. The edit row starts at 280 while the last group ends
    // at 218, which leaves 62 pixels for the captions above.
    PollPeriod_VivIdovEdit->SetSpinType(sptTime);
    PollPeriod_VivIdovEdit->SetShowSeconds(true);
    PollPeriod_VivIdovEdit->SetLabelCaption("Период опроса\r\n(ч:м:с)");
    PollPeriod_VivIdovEdit->SetLabelPosition(lpTopLeft);
    PollPeriod_VivIdovEdit->OnChange = [this](TObject* Sender) { PollPeriod_VivIdovEditChange(Sender); };
    DaysPerFile_VivIdovEdit = MakeClientControl<TVivIdovEdit>(this, this, "DaysPerFile_VivIdovEdit", 112, 280, 70, 21);
    DaysPerFile_VivIdovEdit->SetSpinType(sptNormal);
    // These are the same bounds RotateArchiveFile clamps the value to, so a number accepted here
    // is not altered there.
    DaysPerFile_VivIdovEdit->SetMinValue(1);
    DaysPerFile_VivIdovEdit->SetMaxValue(ClientMaxDaysPerFile);
    DaysPerFile_VivIdovEdit->SetLabelCaption("Количество\r\nсуток на один\r\nфайл");
    DaysPerFile_VivIdovEdit->SetLabelPosition(lpTopLeft);
    DaysPerFile_VivIdovEdit->OnChange = [this](TObject* Sender) { DaysPerFile_VivIdovEditChange(Sender); };
    MeasNumPerFile_Label = MakeClientControl<TLabel>(this, this, "MeasNumPerFile_Label", 200, 230, 108, 46);
    MeasNumPerFile_Label->SetCaption("Количество\rизм-ний на файл\r(20000 макс.)");
    // The count follows from the other two fields, hence a memo and not an edit. One day at a
    // period of 60 s gives 86400 / 60 = 1440 records a file; at 4 s it would give 21600, past the
    // 20000 the label states.
    MeasNumPerFile_Memo = MakePollSettingsMemo(this, "MeasNumPerFile_Memo", 200, 280, 80, 21);

    auto* folderLabel = MakeClientControl<TLabel>(this, this, "ArcPathName_Label", 8, 314, 300, 16);
    folderLabel->SetCaption("Рабочий каталог для сохранеия файлов архива");
    ArcPathName_Memo = MakePollSettingsMemo(this, "ArcPathName_Memo", 8, 332, 270, 48);
    SelectDir_ZEVDockButton = MakeClientControl<TZEVDockButton>(this, this, "SelectDir_ZEVDockButton", 280, 332, 28, 48);
    SelectDir_ZEVDockButton->SetCaption("...");
    SelectDir_ZEVDockButton->SetPosition(dpRight);
    // The memo's window first: made while the button hooks it, it would be hooked twice.
    ArcPathName_Memo->HandleNeeded();
    SelectDir_ZEVDockButton->SetControl(ArcPathName_Memo);
    SelectDir_ZEVDockButton->OnClick = [this](TObject* Sender) { SelectDir_ZEVDockButtonClick(Sender); };

    auto* listLabel = MakeClientControl<TLabel>(this, this, "ZUVDevsList_Label", 320, 8, 330, 16);
    listLabel->SetCaption("Список адресов");
    ZUVDevsList_CheckListBox = MakeClientControl<TCheckListBox>(this, this, "ZUVDevsList_CheckListBox", 320, 26, 332, 390);
    // Owner drawing hands each row to the handler below, and the fixed style gives all rows the
    // one height set next.
    ZUVDevsList_CheckListBox->SetStyle(lbOwnerDrawFixed);
    ZUVDevsList_CheckListBox->SetItemHeight(16);
    ZUVDevsList_CheckListBox->SetHint("Используйте контекстное меню\r\nдля изменения цвета параметра или\r\nего названия");
    ZUVDevsList_CheckListBox->SetShowHint(true);
    ZUVDevsList_CheckListBox->OnDrawItem = [this](TWinControl* C, int I, TRect R, TOwnerDrawState S) {
        ZUVDevsList_CheckListBoxDrawItem(C, I, R, S);
    };
    ZUVDevsList_CheckListBox->OnClickCheck = [this](TObject* Sender) { ZUVDevsList_CheckListBoxClickCheck(Sender); };
    ZUVDevsList_CheckListBox->OnDblClick = [this](TObject* Sender) { ZUVDevsList_CheckListBoxDblClick(Sender); };

    ZUVDevsList_PopupMenu = new TPopupMenu(this);
    ZUVDevsList_PopupMenu->SetName("ZUVDevsList_PopupMenu");
    // Creates an item, appends it to the popup menu and binds it to a member function. Handler is
    // captured by value because the parameter is gone by the time the item is clicked. Items
    // appear in the order of the calls below.
    auto item = [this](const char* Name, const char* Caption, void (TZUVClient_PollSettings_Form::*Handler)(TObject*)) {
        auto* menuItem = new TMenuItem(this);
        menuItem->SetName(Name);
        menuItem->SetCaption(Caption);
        menuItem->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        ZUVDevsList_PopupMenu->Items()->Add(menuItem);
        return menuItem;
    };
    SetColor_MenuItem = item("SetColor_MenuItem", "Изменить цвет", &TZUVClient_PollSettings_Form::SetColor_MenuItemClick);
    SetDesc_MenuItem = item("SetDesc_MenuItem", "Задать название", &TZUVClient_PollSettings_Form::SetDesc_MenuItemClick);
    SetIP_MenuItem = item("SetIP_MenuItem", "Установить IP-адрес", &TZUVClient_PollSettings_Form::SetIP_MenuItemClick);
    // Remembers which row the menu was opened over, since a right click need not change the
    // selection. GetCursorPos reports screen coordinates, so they are converted to the list's own
    // before the row is looked up.
    ZUVDevsList_PopupMenu->OnPopup = [this](TObject*) {
        TPoint cursor{};
        GetCursorPos(&cursor);
        const TPoint p = ZUVDevsList_CheckListBox->ScreenToClient(cursor);
        FPopupEntry = ZUVDevsList_CheckListBox->ItemAtPos(p, true);
    };
    ZUVDevsList_CheckListBox->SetPopupMenu(ZUVDevsList_PopupMenu);

    ZUVNetScan_ZEVButton = MakeClientControl<TZEVButton>(this, this, "ZUVNetScan_ZEVButton", 8, 400, 130, 60);
    ZUVNetScan_ZEVButton->SetCaption("Выполнить \r\nсканирование\r\nсети");
    ZUVNetScan_ZEVButton->OnClick = [this](TObject* Sender) { ZUVNetScan_ZEVButtonClick(Sender); };
    OK_ZEVButton = MakeClientControl<TZEVButton>(this, this, "OK_ZEVButton", 480, 430, 80, 28);
    OK_ZEVButton->SetCaption("OK");
    // Enter presses this button, and Esc presses the Cancel button below.
    OK_ZEVButton->SetDefault(true);
    OK_ZEVButton->OnClick = [this](TObject* Sender) { OK_ZEVButtonClick(Sender); };
    Cancel_ZEVButton = MakeClientControl<TZEVButton>(this, this, "Cancel_ZEVButton", 572, 430, 80, 28);
    Cancel_ZEVButton->SetCaption("Отмена");
    Cancel_ZEVButton->SetCancel(true);
    Cancel_ZEVButton->OnClick = [this](TObject* Sender) { Cancel_ZEVButtonClick(Sender); };

    DeviceColour_ColorDialog = new TColorDialog(this);
    DeviceColour_ColorDialog->SetName("DeviceColour_ColorDialog");
}

// Rebuilds the whole list from the block, one row per device, with names and check marks taken at
// the same index. Adding or skipping rows here would break that match.
void TZUVClient_PollSettings_Form::ShowDeviceNames(const TZUVClientSettings& Block) {
    const std::vector<String> names = BuildClientDeviceNames(Block, true);
    TCheckListBox* list = ZUVDevsList_CheckListBox;
    // The user's place in the list survives a rebuild.
    const int selected = list->ItemIndex();
    const int top = list->TopIndex();
    // Repainting is held back until EndUpdate, so the list does not flicker through the clear and
    // the refill.
    list->Items()->BeginUpdate();
    list->Clear();
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        const int entry = list->Items()->Add(names[i]);
        // Any nonzero Polled value shows as a check mark.
        list->SetChecked(entry, Block.Devices[i].Polled != 0);
    }
    list->Items()->EndUpdate();
    // An index of -1 means nothing was selected, so there is nothing to restore. The top row is
    // set last because selecting a row can scroll the list to it.
    if (selected >= 0) list->SetItemIndex(selected);
    list->SetTopIndex(top);
}
