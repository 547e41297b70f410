// The connection settings window: its controls, their layout and events, and the
// settings put into them when the window is made.
#include "app/PortSettings.h"

#include "app/Main.h"
#include "app/SharedTexts.h"
#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVSpeedButton.h"
#include "controls/base/ZEVDrawEdge.h"
#include "grid/WinXP.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/win/Messages.h"

// Builds the connection window in code and takes it apart again. The constructor creates the
// controls, places them, copies the main window's settings into them and then binds the events, so
// that this first filling does not run the change handlers. The controls are owned by the form,
// and the members are plain pointers to them. The first window built registers itself in
// PortSettings_Form, and the destructor clears that pointer only if it still names the window
// going away. Without a Main_Form the window is still built and bound, but no settings or history
// are loaded.
TPortSettings_Form* PortSettings_Form = nullptr;

namespace {

// Limit for the host name shown in the field: of a stored name of 40 characters ShowSettings
// displays the first 32. The main window keeps the full name at that point, because the field's
// change event is not bound yet.
constexpr Integer PortSettingsHostLength = 32;
constexpr Integer PortSettingsPasswordLength = 6;

// The form is passed as the owner and frees the control with its other components, so no caller
// deletes the result. The control has no parent yet; Put supplies it later.
template <class T>
T* MakeNamed(TPortSettings_Form* Form, const char* Name) {
    T* control = new T(Form);
    control->SetName(Name);
    return control;
}

template <class T>
T* Put(T* Control, TWinControl* Parent, int Left, int Top, int Width, int Height) {
    // The bounds count from the parent's corner, not from the window's. A label put at 10, 26 in a
    // box that stands at 8, 64 therefore appears near 18, 90 of the form.
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// Gives a list its columns in the order passed. Rows are later taken apart by position with
// ItemPart, so the order here is part of the data format and not just of the look.
void SetListColumns(TZEVListBox* List, std::initializer_list<std::pair<const char*, int>> Columns) {
    THeaderSections* sections = List->GetHeaderSections();
    // Sections already present are dropped first, so the positions count from 0 whatever the list
    // held before.
    sections->Clear();
    for (const auto& [text, width] : Columns) {
        THeaderSection* s = sections->Add();
        s->SetText(text);
        s->SetWidth(width);
    }
}

TLabel* MakeLabel(TPortSettings_Form* Form, const char* Name, const char* Caption) {
    TLabel* label = MakeNamed<TLabel>(Form, Name);
    label->SetCaption(Caption);
    return label;
}

}  // namespace

// Runs in a fixed order: controls, layout, settings, events, and last the state that needs the
// main window. Without a main window it stops after the binding; the handlers that use Main_Form
// test for it themselves.
TPortSettings_Form::TPortSettings_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("PortSettings_Form");
    SetCaption("Установка параметров соединения");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetAutoScroll(false);
    // The size is fixed to match the coordinates in PlaceControls. The right-hand boxes end at 266
    // + 486 = 752 and the lowest at 202 + 260 = 462, which leaves a margin of 8 on both sides; a
    // control moved past that needs a larger client area.
    SetClientWidth(760);
    SetClientHeight(470);
    // A second window made while one is registered leaves the pointer alone.
    // ForgetConnectionControlLooks goes with both changes of the pointer, here and in the
    // destructor, so keep the pairs together.
    if (PortSettings_Form == nullptr) {
        PortSettings_Form = this;
        ForgetConnectionControlLooks();
    }
    MakeControls();
    PlaceControls();
    // The fields take the settings before their events are bound: the IP field's own
    // text must not replace the address read.
    if (Main_Form != nullptr) ShowSettings();
    // Must run even without a main window: the destructor puts FAddrHistoryOldProc back
    // unconditionally, and that member is filled in here. Skipping it would hand the history list
    // an empty window procedure.
    BindEvents();
    // Reads the edit at each call, so users of the link get the password as it stands at that
    // moment. The lambda holds this, which is why the destructor clears the link.
    FrameLinks.PasswordText = [this] { return Password_ZEVEdit->GetText(); };
    if (Main_Form == nullptr) return;

    NetList2ZUVClient_ZEVButton->SetCaption(String("Транслировать список в\r\n") + "Клиент");
    NetScanProgress_Pie->SetVisible(false);
    // Height 1 is the closed state of the drop-down. The animation adds or takes 20 at a time from
    // here, and a height below 3 tells it that closing is finished.
    AddrHistory_ZEVListBox->SetHeight(1);
    AddrHistory_ZEVListBox->SetVisible(false);
    AddrHistoryAni_Timer->SetInterval(1);
    // The timer rests until ShowAddrHistory starts it, and its own handler stops it once the list
    // is fully open or hidden.
    AddrHistoryAni_Timer->SetEnabled(false);
    // Both modes go through the same functions that the radio buttons' handlers call, so the
    // window starts in the state a user's choice would have produced.
    SetHostAddressMode(Main_Form->Domen_IP_Mode);
    SetConnectionMode(Main_Form->ConnMode);
    ReadAddressHistory();
}

TPortSettings_Form::~TPortSettings_Form() {
    // The controls outlive this object's members while the form frees its components:
    // nothing may call back into them meanwhile.
    OnShow = nullptr;
    OnClose = nullptr;
    OnCloseQuery = nullptr;
    DevIP_MaskEdit->OnChange = nullptr;
    DomenName_ZEVEdit->OnChange = nullptr;
    DomenName_ZEVEdit->OnExit = nullptr;
    Password_ZEVEdit->OnChange = nullptr;
    for (TVivIdovEdit* spin : {ModbusRTUTimeout_VivIdovEdit, KVR_NetAddr_VivIdovEdit, SerNum_VivIdovEdit,
                               DevPort_VivIdovEdit, WinsockTimeout_VivIdovEdit})
        spin->OnChange = nullptr;
    for (TComboBox* box : {CommPort_ComboBox, BoudRate_ComboBox, Parity_ComboBox}) box->OnChange = nullptr;
    MBTCPIP_ZEVCheckBox->OnChange = nullptr;
    // A tick arriving later would call AddrHistoryAni_TimerTimer on a window that is half gone.
    AddrHistoryAni_Timer->SetEnabled(false);
    // The hook installed by BindEvents calls a method of this object and uses its
    // FAddrHistoryOldProc member. That member dies before the base class frees the list, and a
    // list still receives messages while its window is destroyed, so the original procedure has to
    // be back in place by then.
    AddrHistory_ZEVListBox->ListBox()->WindowProc = FAddrHistoryOldProc;
    FrameLinks.PasswordText = nullptr;
    // Only the registered window clears the pointer; a second window that closes leaves the first
    // one registered.
    if (PortSettings_Form == this) {
        PortSettings_Form = nullptr;
        ForgetConnectionControlLooks();
    }
}

// Creates the controls and sets what does not depend on the main window. Parents and bounds follow
// in PlaceControls; the timer and WinXP1 get neither. The members are null until this has run, so
// it has to come before the other setup steps.
void TPortSettings_Form::MakeControls() {
    ConnMode_ZEVRadioGroup = MakeNamed<TZEVRadioGroup>(this, "ConnMode_ZEVRadioGroup");
    ConnMode_ZEVRadioGroup->SetCaption("Режим соединения конфигуратора");
    ConnMode_ZEVRadioGroup->SetColumns(3);
    // The position of an item is the connection mode: ConnMode_ZEVRadioGroupChange hands ItemIndex
    // to SetConnectionMode, 0 for the first line, 1 for the second, 2 for the third. Reordering
    // these lines would make a choice select another mode.
    ConnMode_ZEVRadioGroup->Items()->Add("Последовательный порт (Modbus RTU)");
    ConnMode_ZEVRadioGroup->Items()->Add("Modbus TCP/IP (стандартное соединение) ");
    ConnMode_ZEVRadioGroup->Items()->Add("UDP Search (поиск в локальной сети)");

    ComPortSets_ZEVGroupBox = MakeNamed<TZEVGroupBox>(this, "ComPortSets_ZEVGroupBox");
    ComPortSets_ZEVGroupBox->SetCaption("Параметры последовательного порта ПК");
    ComPortSets_ZEVDrawEdge = MakeNamed<TZEVDrawEdge>(this, "ComPortSets_ZEVDrawEdge");
    ComPortSets_ZEVDrawEdge->SetEdgeStyle(etRaised);
    ComPortSets_ZEVDrawEdge->SetFilled(true);
    ComPortSets_ZEVDrawEdge->SetStandardStyle(lsWindowBorder);
    CommPort_Label = MakeLabel(this, "CommPort_Label", "Порт");
    CommPort_ComboBox = MakeNamed<TComboBox>(this, "CommPort_ComboBox");
    BoudRate_Label = MakeLabel(this, "BoudRate_Label", "Скорость");
    BoudRate_ComboBox = MakeNamed<TComboBox>(this, "BoudRate_ComboBox");
    Parity_Label = MakeLabel(this, "Parity_Label", "Чётность");
    Parity_ComboBox = MakeNamed<TComboBox>(this, "Parity_ComboBox");
    // The user can pick an entry but not type one, so the item index is enough to describe the
    // choice and is all the main window stores.
    for (TComboBox* box : {CommPort_ComboBox, BoudRate_ComboBox, Parity_ComboBox}) box->SetStyle(csDropDownList);
    ModbusRTUTimeout_VivIdovEdit = MakeNamed<TVivIdovEdit>(this, "ModbusRTUTimeout_VivIdovEdit");
    ModbusRTUTimeout_VivIdovEdit->SetSpinType(sptFloat);
    // Two decimals match the stored unit of a hundredth of a second: 25 ticks are shown as 0.25.
    // One step of the spinner is 0.1, that is 10 ticks.
    ModbusRTUTimeout_VivIdovEdit->SetPrecision(2);
    ModbusRTUTimeout_VivIdovEdit->SetIncrementFloat(0.1);
    // The working range is not set here but in ModbusRTUTimeout_VivIdovEditChange, which clamps to
    // 10 to 300 ticks, or 0.10 to 3.00 seconds.
    ModbusRTUTimeout_VivIdovEdit->SetMinFloatValue(0);
    ModbusRTUTimeout_VivIdovEdit->SetMaxFloatValue(0);
    ModbusRTUTimeout_VivIdovEdit->SetLabelCaption("Таймаут соединения, с :\r\n(дополнительное время)");
    ModbusRTUTimeout_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    CommPortsFill_ZEVButton = MakeNamed<TZEVButton>(this, "CommPortsFill_ZEVButton");
    CommPortsFill_ZEVButton->SetCaption("Выполнить поиск доступных\r\nпоследовательных портов");

    NetSets_ZEVGroupBox = MakeNamed<TZEVGroupBox>(this, "NetSets_ZEVGroupBox");
    NetSets_ZEVGroupBox->SetCaption("Сетевые параметры прибора");
    KVR_NetAddr_VivIdovEdit = MakeNamed<TVivIdovEdit>(this, "KVR_NetAddr_VivIdovEdit");
    // 247 is the highest slave address Modbus allows and 0 is its broadcast address. The field
    // starts at 2, so address 1 cannot be chosen here either.
    KVR_NetAddr_VivIdovEdit->SetMinValue(2);
    KVR_NetAddr_VivIdovEdit->SetMaxValue(247);
    KVR_NetAddr_VivIdovEdit->SetLabelCaption("Сетевой адрес\r\n(Slave ID)");
    KVR_NetAddr_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    Password_Label = MakeLabel(this, "Password_Label", "Пароль для \r\nполного доступа");
    Password_ZEVEdit = MakeNamed<TZEVEdit>(this, "Password_ZEVEdit");
    Password_ZEVEdit->SetPasswordChar('*');
    SerNum_VivIdovEdit = MakeNamed<TVivIdovEdit>(this, "SerNum_VivIdovEdit");
    SerNum_VivIdovEdit->SetMinValue(1);
    // The main window keeps the serial number in a 16-bit Word, and 65535 is the largest value
    // that survives the cast in SerNum_VivIdovEditChange; 65536 would become 0.
    SerNum_VivIdovEdit->SetMaxValue(65535);
    SerNum_VivIdovEdit->SetLabelCaption("Серийный\r\nномер");
    SerNum_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    DefaultSettings_ZEVButton = MakeNamed<TZEVButton>(this, "DefaultSettings_ZEVButton");
    DefaultSettings_ZEVButton->SetCaption("Заводские сетевые\r\nпараметры прибора");
    ClosePortSettings_ZEVButton = MakeNamed<TZEVButton>(this, "ClosePortSettings_ZEVButton");
    ClosePortSettings_ZEVButton->SetCaption("Перейти в режим\r\n  конфигурации");

    TCPIPSets_ZEVGroupBox = MakeNamed<TZEVGroupBox>(this, "TCPIPSets_ZEVGroupBox");
    TCPIPSets_ZEVGroupBox->SetCaption("Параметры TCP/IP-соединения");
    IPMode_ZEVRadioButton = MakeNamed<TZEVRadioButton>(this, "IPMode_ZEVRadioButton");
    IPMode_ZEVRadioButton->SetCaption("IP-адрес устройства");
    DomenMode_ZEVRadioButton = MakeNamed<TZEVRadioButton>(this, "DomenMode_ZEVRadioButton");
    DomenMode_ZEVRadioButton->SetCaption("Доменное или Netbios имя");
    DevIP_MaskEdit = MakeNamed<TMaskEdit>(this, "DevIP_MaskEdit");
    DomenName_ZEVEdit = MakeNamed<TZEVEdit>(this, "DomenName_ZEVEdit");
    // The range of this field, 1 to 65535, and that of the timeout below, 1 to 60 seconds, are set
    // in ShowSettings, so they apply only when there is a main window.
    DevPort_VivIdovEdit = MakeNamed<TVivIdovEdit>(this, "DevPort_VivIdovEdit");
    DevPort_VivIdovEdit->SetLabelCaption("Порт");
    DevPort_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    WinsockTimeout_VivIdovEdit = MakeNamed<TVivIdovEdit>(this, "WinsockTimeout_VivIdovEdit");
    WinsockTimeout_VivIdovEdit->SetLabelCaption("Таймаут соединения, с:");
    WinsockTimeout_VivIdovEdit->SetLabelPosition(lpLeftCenter);
    // Checked means Modbus TCP framing and cleared means RTU frames sent over TCP. It mirrors
    // MBTCPIP_RTU, which is true for Modbus TCP, and is stored in the history as "1" or "0".
    MBTCPIP_ZEVCheckBox = MakeNamed<TZEVCheckBox>(this, "MBTCPIP_ZEVCheckBox");
    MBTCPIP_ZEVCheckBox->SetCaption("Формат: Modbus over TCP/IP / Modbus RTU");
    AddrHistory_ZEVSpeedButton = MakeNamed<TZEVSpeedButton>(this, "AddrHistory_ZEVSpeedButton");
    AddrHistory_ZEVSpeedButton->SetCaption("...");
    AddrHistory_ZEVSpeedButton->SetHint("История запросов");
    AddrHistory_ZEVSpeedButton->SetShowHint(true);
    AddrHistory_ZEVListBox = MakeNamed<TZEVListBox>(this, "AddrHistory_ZEVListBox");
    // The order is that of THistoryColumn, 0 for the instrument to 4 for the framing; a column
    // added in the middle needs the enum and both places that compose rows changed with it. The
    // widths add up to 345 in a list 360 wide.
    SetListColumns(AddrHistory_ZEVListBox, {{"Прибор", 90}, {"ID", 35}, {"Адрес", 120}, {"Порт", 50}, {"Формат", 50}});
    AddrHistoryAni_Timer = MakeNamed<TTimer>(this, "AddrHistoryAni_Timer");

    NetScan_ZEVGroupBox = MakeNamed<TZEVGroupBox>(this, "NetScan_ZEVGroupBox");
    NetScan_ZEVGroupBox->SetCaption("Сеть");
    Scan_ZEVButton = MakeNamed<TZEVButton>(this, "Scan_ZEVButton");
    Scan_ZEVButton->SetCaption("Сканировать");
    StopScan_ZEVButton = MakeNamed<TZEVButton>(this, "StopScan_ZEVButton");
    StopScan_ZEVButton->SetCaption("Остановить");
    StopScan_ZEVButton->SetEnabled(false);
    NetScanProgress_Pie = MakeNamed<TPie>(this, "NetScanProgress_Pie");
    NetList_ZEVListBox = MakeNamed<TZEVListBox>(this, "NetList_ZEVListBox");
    // NetList_ZEVListBoxClick reads these columns by bare numbers: 0 the slave address, 2 the IP
    // address, 3 the port, 4 the serial number. Change the two together.
    SetListColumns(NetList_ZEVListBox,
                   {{"ID", 50}, {"Прибор", 80}, {"IP", 0}, {"Порт", 0}, {"Серийный номер", 0}});
    NetList_ZEVListBox->SetHint("История запросов");
    NetList2ZUVClient_ZEVButton = MakeNamed<TZEVButton>(this, "NetList2ZUVClient_ZEVButton");
    WinXP1 = MakeNamed<TWinXP>(this, "WinXP1");
}

// Each group box gets its own parent before its contents are put into it. The left column spans 8
// to 258 and the right one starts at 266, so the boxes stand 8 apart.
void TPortSettings_Form::PlaceControls() {
    Put(ConnMode_ZEVRadioGroup, this, 8, 8, 744, 48);

    Put(ComPortSets_ZEVGroupBox, this, 8, 64, 250, 220);
    // First on the box: the labels paint over its filled middle.
    Put(ComPortSets_ZEVDrawEdge, ComPortSets_ZEVGroupBox, 6, 16, 238, 94);
    Put(CommPort_Label, ComPortSets_ZEVGroupBox, 10, 26, 70, 16);
    Put(CommPort_ComboBox, ComPortSets_ZEVGroupBox, 90, 22, 150, 21);
    Put(BoudRate_Label, ComPortSets_ZEVGroupBox, 10, 54, 70, 16);
    Put(BoudRate_ComboBox, ComPortSets_ZEVGroupBox, 90, 50, 150, 21);
    Put(Parity_Label, ComPortSets_ZEVGroupBox, 10, 82, 70, 16);
    Put(Parity_ComboBox, ComPortSets_ZEVGroupBox, 90, 78, 150, 21);
    Put(ModbusRTUTimeout_VivIdovEdit, ComPortSets_ZEVGroupBox, 170, 116, 70, 21);
    Put(CommPortsFill_ZEVButton, ComPortSets_ZEVGroupBox, 10, 160, 230, 40);

    Put(NetSets_ZEVGroupBox, this, 8, 292, 250, 170);
    // The slave address and the serial number have identical bounds, so one covers the other if
    // both are visible. UDP mode takes an instrument by serial number and the other modes by slave
    // address, as the click on the scan list shows.
    Put(KVR_NetAddr_VivIdovEdit, NetSets_ZEVGroupBox, 170, 22, 70, 21);
    Put(SerNum_VivIdovEdit, NetSets_ZEVGroupBox, 170, 22, 70, 21);
    Put(Password_Label, NetSets_ZEVGroupBox, 10, 52, 120, 30);
    Put(Password_ZEVEdit, NetSets_ZEVGroupBox, 170, 56, 70, 21);
    Put(DefaultSettings_ZEVButton, NetSets_ZEVGroupBox, 10, 92, 110, 40);
    Put(ClosePortSettings_ZEVButton, NetSets_ZEVGroupBox, 130, 92, 110, 40);

    Put(TCPIPSets_ZEVGroupBox, this, 266, 64, 486, 130);
    Put(IPMode_ZEVRadioButton, TCPIPSets_ZEVGroupBox, 10, 22, 170, 17);
    Put(DevIP_MaskEdit, TCPIPSets_ZEVGroupBox, 10, 42, 120, 21);
    Put(AddrHistory_ZEVSpeedButton, TCPIPSets_ZEVGroupBox, 132, 42, 21, 21);
    Put(DomenMode_ZEVRadioButton, TCPIPSets_ZEVGroupBox, 190, 22, 190, 17);
    Put(DomenName_ZEVEdit, TCPIPSets_ZEVGroupBox, 190, 42, 180, 21);
    Put(DevPort_VivIdovEdit, TCPIPSets_ZEVGroupBox, 410, 42, 66, 21);
    Put(WinsockTimeout_VivIdovEdit, TCPIPSets_ZEVGroupBox, 150, 74, 50, 21);
    Put(MBTCPIP_ZEVCheckBox, TCPIPSets_ZEVGroupBox, 10, 102, 300, 17);
    // The drop-down lies over the windows below the address field.
    Put(AddrHistory_ZEVListBox, this, 276, 130, 360, 1);

    Put(NetScan_ZEVGroupBox, this, 266, 202, 486, 260);
    Put(Scan_ZEVButton, NetScan_ZEVGroupBox, 10, 22, 100, 25);
    Put(StopScan_ZEVButton, NetScan_ZEVGroupBox, 118, 22, 100, 25);
    Put(NetScanProgress_Pie, NetScan_ZEVGroupBox, 226, 20, 28, 28);
    Put(NetList2ZUVClient_ZEVButton, NetScan_ZEVGroupBox, 296, 16, 180, 36);
    Put(NetList_ZEVListBox, NetScan_ZEVGroupBox, 10, 56, 466, 194);
    // Has to follow the other placements. The scan box gets its parent after the list and overlaps
    // its open area, so it could otherwise cover the drop-down.
    AddrHistory_ZEVListBox->BringToFront();
}

void TPortSettings_Form::BindEvents() {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    const TNotifyEvent combo = [this](TObject* Sender) { ComboBoxChange(Sender); };
    // The input controls share one pair of key handlers, so Enter connects from whichever has the
    // focus. Bind both halves together: the press resets the flag that the release then tests.
    const TKeyEvent keyUp = [this](TObject* Sender, Word& Key, TShiftState Shift) { ComboBoxKeyUp(Sender, Key, Shift); };
    const TKeyEvent keyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        ComboBoxKeyDown(Sender, Key, Shift);
    };
    for (TComboBox* box : {CommPort_ComboBox, BoudRate_ComboBox, Parity_ComboBox}) {
        box->OnChange = combo;
        box->OnKeyUp = keyUp;
        box->OnKeyDown = keyDown;
    }
    for (TVivIdovEdit* spin : {ModbusRTUTimeout_VivIdovEdit, KVR_NetAddr_VivIdovEdit, SerNum_VivIdovEdit,
                               DevPort_VivIdovEdit, WinsockTimeout_VivIdovEdit}) {
        spin->OnKeyUp = keyUp;
        spin->OnKeyDown = keyDown;
    }
    for (TZEVEdit* edit : {Password_ZEVEdit, DomenName_ZEVEdit}) {
        edit->OnKeyUp = keyUp;
        edit->OnKeyDown = keyDown;
    }
    DevIP_MaskEdit->OnKeyUp = keyUp;
    DevIP_MaskEdit->OnKeyDown = keyDown;
    // Keys go to the inner ListBox(), the same control that FormShow gives the focus to.
    for (TZEVListBox* list : {NetList_ZEVListBox, AddrHistory_ZEVListBox}) {
        list->ListBox()->OnKeyUp = keyUp;
        list->ListBox()->OnKeyDown = keyDown;
    }
    ConnMode_ZEVRadioGroup->OnKeyUp = keyUp;
    ConnMode_ZEVRadioGroup->OnKeyDown = keyDown;

    ModbusRTUTimeout_VivIdovEdit->OnChange = [this](TObject* S) { ModbusRTUTimeout_VivIdovEditChange(S); };
    KVR_NetAddr_VivIdovEdit->OnChange = [this](TObject* S) { KVR_NetAddr_VivIdovEditChange(S); };
    SerNum_VivIdovEdit->OnChange = [this](TObject* S) { SerNum_VivIdovEditChange(S); };
    DevPort_VivIdovEdit->OnChange = [this](TObject* S) { DevPort_VivIdovEditChange(S); };
    WinsockTimeout_VivIdovEdit->OnChange = [this](TObject* S) { WinsockTimeout_VivIdovEditChange(S); };
    Password_ZEVEdit->OnChange = [this](TObject* S) { Password_ZEVEditChange(S); };
    DomenName_ZEVEdit->OnChange = [this](TObject* S) { DomenName_ZEVEditChange(S); };
    DomenName_ZEVEdit->OnExit = [this](TObject* S) { DomenName_ZEVEditExit(S); };
    MBTCPIP_ZEVCheckBox->OnChange = [this](TObject* S) { MBTCPIP_ZEVCheckBoxChange(S); };
    ConnMode_ZEVRadioGroup->OnChange = [this](TObject* S, Integer I) { ConnMode_ZEVRadioGroupChange(S, I); };
    IPMode_ZEVRadioButton->OnClick = [this](TObject* S) { IPMode_ZEVRadioButtonClick(S); };
    DomenMode_ZEVRadioButton->OnClick = [this](TObject* S) { DomenMode_ZEVRadioButtonClick(S); };
    CommPortsFill_ZEVButton->OnClick = [this](TObject* S) { CommPortsFill_ZEVButtonClick(S); };
    DefaultSettings_ZEVButton->OnClick = [this](TObject* S) { DefaultSettings_ZEVButtonClick(S); };
    ClosePortSettings_ZEVButton->OnClick = [this](TObject* S) { ClosePortSettings_ZEVButtonClick(S); };
    Scan_ZEVButton->OnClick = [this](TObject* S) { Scan_ZEVButtonClick(S); };
    StopScan_ZEVButton->OnClick = [this](TObject* S) { StopScan_ZEVButtonClick(S); };
    NetList2ZUVClient_ZEVButton->OnClick = [this](TObject* S) { NetList2ZUVClient_ZEVButtonClick(S); };
    AddrHistory_ZEVSpeedButton->OnClick = [this](TObject* S) { AddrHistory_ZEVSpeedButtonClick(S); };
    NetList_ZEVListBox->ListBox()->OnClick = [this](TObject* S) { NetList_ZEVListBoxClick(S); };
    NetList_ZEVListBox->ListBox()->OnDblClick = [this](TObject* S) { NetList_ZEVListBoxDblClick(S); };
    AddrHistory_ZEVListBox->ListBox()->OnClick = [this](TObject* S) { AddrHistory_ZEVListBoxClick(S); };
    AddrHistory_ZEVListBox->ListBox()->OnDblClick = [this](TObject* S) { AddrHistory_ZEVListBoxDblClick(S); };
    AddrHistory_ZEVListBox->ListBox()->OnMouseMove = [this](TObject* S, TShiftState Shift, int X, int Y) {
        AddrHistory_ZEVListBoxMouseMove(S, Shift, X, Y);
    };
    AddrHistoryAni_Timer->OnTimer = [this](TObject* S) { AddrHistoryAni_TimerTimer(S); };
    DevIP_MaskEdit->OnChange = [this](TObject* S) { DevIPMaskEditChange(S); };

    // The original procedure is saved before it is replaced, and this may happen only once per
    // window. A second call would save the hook itself, and AddrHistoryWndProc would then call
    // itself without end.
    FAddrHistoryOldProc = AddrHistory_ZEVListBox->ListBox()->WindowProc;
    AddrHistory_ZEVListBox->ListBox()->WindowProc = [this](TMessage& Message) { AddrHistoryWndProc(Message); };

    const TMouseEvent down = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        OtherMouseDown(Sender, Button, Shift, X, Y);
    };
    OnMouseDown = down;
    // A press on any of these closes the history. The history button is left out on purpose of
    // order: the press would close the list, and the click that follows, which toggles, would open
    // it again. The history list itself is absent too, since a press there chooses a row.
    for (TControl* c : std::initializer_list<TControl*>{
             ConnMode_ZEVRadioGroup, ComPortSets_ZEVGroupBox, ComPortSets_ZEVDrawEdge, NetSets_ZEVGroupBox,
             TCPIPSets_ZEVGroupBox, NetScan_ZEVGroupBox, CommPort_Label, BoudRate_Label, Parity_Label,
             Password_Label, CommPort_ComboBox, BoudRate_ComboBox, Parity_ComboBox, ModbusRTUTimeout_VivIdovEdit,
             CommPortsFill_ZEVButton, KVR_NetAddr_VivIdovEdit, Password_ZEVEdit, SerNum_VivIdovEdit,
             DefaultSettings_ZEVButton, ClosePortSettings_ZEVButton, IPMode_ZEVRadioButton, DomenMode_ZEVRadioButton,
             DevIP_MaskEdit, DomenName_ZEVEdit, DevPort_VivIdovEdit, WinsockTimeout_VivIdovEdit, MBTCPIP_ZEVCheckBox,
             Scan_ZEVButton, StopScan_ZEVButton, NetScanProgress_Pie, NetList2ZUVClient_ZEVButton,
             NetList_ZEVListBox->ListBox()})
        c->OnMouseDown = down;
}

// Needs a main window; the constructor tests for one. Called once the events are bound, these
// setters could run the change handlers and write back to the settings being read. The values of
// the two timeouts are not filled here but in FormShow.
void TPortSettings_Form::ShowSettings() {
    TMain_Form& m = *Main_Form;
    const std::pair<TComboBox*, std::pair<TStrings*, Integer>> boxes[] = {
        {CommPort_ComboBox, {m.CommPortList.get(), m.CommPort_index}},
        {BoudRate_ComboBox, {m.BaudList.get(), m.BoudRate_index}},
        {Parity_ComboBox, {m.ParityList.get(), m.Parity_index}}};
    for (const auto& [box, source] : boxes) {
        // A new combo box is empty, so a source list with entries is copied, while a null list
        // leaves the box as it is. The index comes after the items because it can only select an
        // entry that exists.
        if (source.first != nullptr && box->Items()->Count() != source.first->Count())
            box->Items()->Assign(source.first);
        box->SetItemIndex(source.second);
    }
    KVR_NetAddr_VivIdovEdit->SetValue(m.NetAddr);
    // The mask goes in first, so that the address is laid into its places.
    DevIP_MaskEdit->SetEditMask(IPAddressEditMask);
    DevIP_MaskEdit->SetText(m.DevIP);
    DomenName_ZEVEdit->SetInteger(0, PortSettingsHostLength);
    DomenName_ZEVEdit->pSetText(m.DomenName.substr(0, PortSettingsHostLength));
    DevPort_VivIdovEdit->SetMinValue(1);
    DevPort_VivIdovEdit->SetMaxValue(65535);
    DevPort_VivIdovEdit->SetValue(PortTextToNumber(m.DevPort));
    WinsockTimeout_VivIdovEdit->SetMinValue(1);
    WinsockTimeout_VivIdovEdit->SetMaxValue(60);
    SerNum_VivIdovEdit->SetValue(m.SerNum);
    MBTCPIP_ZEVCheckBox->SetChecked(m.MBTCPIP_RTU);
}

// The history ends at the first entry that lacks its name, slave address, address or port.
void TPortSettings_Form::ReadAddressHistory() {
    // The file is released at the end, so a second call stops here and leaves the rows already
    // loaded untouched.
    if (Main_Form == nullptr || Main_Form->SettingsFile == nullptr) return;
    TIniFile& ini = *Main_Form->SettingsFile;
    AddrHistory_ZEVListBox->Clear();
    // The number is appended to each key: row 0 is read from Name_AddrHis0, ID_AddrHis0,
    // Addr_AddrHis0 and so on, up to row 49.
    for (int i = 0; i < MaxAddressHistoryRows; ++i) {
        const String n = IntToStr(i);
        const String name = ini.ReadString("Settings", "Name_AddrHis" + n, "");
        const int id = ini.ReadInteger("Settings", "ID_AddrHis" + n, 0);
        const String address = ini.ReadString("Settings", "Addr_AddrHis" + n, "");
        const String port = ini.ReadString("Settings", "Port_AddrHis" + n, "");
        // Not part of the test below: an entry without this key still loads and counts as Modbus
        // TCP.
        const bool modbusTCP = ini.ReadBool("Settings", "MBTCPIP_RTU_AddrHis" + n, true);
        // A missing slave address reads as 0, so a stored 0 ends the list as well. With entries 0,
        // 1 and 3 in the file, two rows are loaded and entry 3 is not reached.
        if (name.empty() || id == 0 || address.empty() || port.empty()) break;
        AddrHistory_ZEVListBox->AddLine({name, IntToStr(id), address, port, modbusTCP ? "1" : "0"});
    }
    // Frees the object that ini refers to, so nothing may use ini after this line.
    Main_Form->SettingsFile.reset();
}

// Notes whether the mouse is over the history list and passes each message on to the original
// procedure, without which the list would neither paint nor react. The flag is set first, so
// whatever the original procedure triggers already sees the new state.
void TPortSettings_Form::AddrHistoryWndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER) MouseInAddrHistory = true;
    if (Message.Msg == CM_MOUSELEAVE) MouseInAddrHistory = false;
    if (FAddrHistoryOldProc) FAddrHistoryOldProc(Message);
}

// On a list that is already closed this does no harm to the state: the timer counts its delay
// down, finds the height still at 1, hides the list again and stops.
void TPortSettings_Form::OtherMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (!MouseInAddrHistory) ShowAddrHistory(false);
}
