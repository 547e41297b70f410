#pragma once
// The connection settings window: the first window the user sees. It edits the main
// window's connection settings, lists the serial ports and the instruments a scan found,
// keeps a drop-down history of the network addresses connected to, and connects: one
// read of the instrument's model that must succeed at its first sending.
#include "platform/ui/Forms.h"

class TComboBox;
class TLabel;
class TMaskEdit;
class TPie;
class TTimer;
class TVivIdovEdit;
class TWinXP;
class TZEVButton;
class TZEVDrawEdge;
class TZEVCheckBox;
class TZEVEdit;
class TZEVGroupBox;
class TZEVListBox;
class TZEVRadioButton;
class TZEVRadioGroup;
class TZEVSpeedButton;

constexpr int MaxAddressHistoryRows = 50;
// Columns of a history row: instrument, slave address, IP address or host name, TCP
// port, framing ("1" Modbus TCP, "0" RTU frames over TCP).
enum THistoryColumn : int { HistoryModel, HistoryId, HistoryAddress, HistoryPort, HistoryFraming };
// Heights of the history drop-down: open, and the step of each animation tick.
constexpr int AddrHistoryOpenHeight = 280;
constexpr int AddrHistoryStep = 20;
// Animation ticks the drop-down stays open after it is told to close.
constexpr int AddrHistoryCloseDelay = 10;

class TPortSettings_Form : public TForm {
public:
    explicit TPortSettings_Form(TComponent* AOwner);
    ~TPortSettings_Form() override;

    // ---- controls ----
    TZEVRadioGroup* ConnMode_ZEVRadioGroup = nullptr;
    TZEVGroupBox* ComPortSets_ZEVGroupBox = nullptr;
    TZEVDrawEdge* ComPortSets_ZEVDrawEdge = nullptr;  // raised and filled, behind the three port choices
    TLabel* CommPort_Label = nullptr;
    TComboBox* CommPort_ComboBox = nullptr;
    TLabel* BoudRate_Label = nullptr;
    TComboBox* BoudRate_ComboBox = nullptr;
    TLabel* Parity_Label = nullptr;
    TComboBox* Parity_ComboBox = nullptr;
    TVivIdovEdit* ModbusRTUTimeout_VivIdovEdit = nullptr;
    TZEVButton* CommPortsFill_ZEVButton = nullptr;
    TZEVGroupBox* NetSets_ZEVGroupBox = nullptr;
    TVivIdovEdit* KVR_NetAddr_VivIdovEdit = nullptr;
    TLabel* Password_Label = nullptr;
    TZEVEdit* Password_ZEVEdit = nullptr;
    TVivIdovEdit* SerNum_VivIdovEdit = nullptr;
    TZEVButton* DefaultSettings_ZEVButton = nullptr;
    TZEVButton* ClosePortSettings_ZEVButton = nullptr;
    TZEVGroupBox* TCPIPSets_ZEVGroupBox = nullptr;
    TZEVRadioButton* IPMode_ZEVRadioButton = nullptr;
    TZEVRadioButton* DomenMode_ZEVRadioButton = nullptr;
    TMaskEdit* DevIP_MaskEdit = nullptr;
    TZEVEdit* DomenName_ZEVEdit = nullptr;
    TVivIdovEdit* DevPort_VivIdovEdit = nullptr;
    TVivIdovEdit* WinsockTimeout_VivIdovEdit = nullptr;
    TZEVCheckBox* MBTCPIP_ZEVCheckBox = nullptr;
    TZEVSpeedButton* AddrHistory_ZEVSpeedButton = nullptr;
    TZEVListBox* AddrHistory_ZEVListBox = nullptr;
    TTimer* AddrHistoryAni_Timer = nullptr;
    TZEVGroupBox* NetScan_ZEVGroupBox = nullptr;
    TZEVButton* Scan_ZEVButton = nullptr;
    TZEVButton* StopScan_ZEVButton = nullptr;
    TPie* NetScanProgress_Pie = nullptr;
    TZEVListBox* NetList_ZEVListBox = nullptr;
    TZEVButton* NetList2ZUVClient_ZEVButton = nullptr;
    TWinXP* WinXP1 = nullptr;

    // ---- drop-down state ----
    bool AddrHistoryOpen = false;
    bool MouseInAddrHistory = false;
    int AddrHistoryCloseCount = 0;
    // A click took a row of the history at AddrHistoryClickTick: the list closes only
    // once a double click can no longer follow it, so that the double click's second
    // press still finds the row.
    bool AddrHistoryClicked = false;
    DWORD AddrHistoryClickTick = 0;

    // Reads the address history from the main window's open settings file and closes it.
    void ReadAddressHistory();
    // Puts the main window's connection settings into the fields.
    void ShowSettings();
    // Connects: queues one read of the model row that is given up after one sending.
    void Connect();
    // A "host:port" text in the host field sets the port; a dotted address there
    // switches to IP mode with it.
    void ApplyHostPortText();
    void ShowAddrHistory(bool Open);
    // Puts the current connection at the top of the history, once.
    void AddAddressHistoryEntry();

    // ---- events ----
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void ComboBoxChange(TObject* Sender);
    void ComboBoxKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void ComboBoxKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void KVR_NetAddr_VivIdovEditChange(TObject* Sender);
    void NetList_ZEVListBoxClick(TObject* Sender);
    void NetList_ZEVListBoxDblClick(TObject* Sender);
    void DefaultSettings_ZEVButtonClick(TObject* Sender);
    void ClosePortSettings_ZEVButtonClick(TObject* Sender);
    void Scan_ZEVButtonClick(TObject* Sender);
    void StopScan_ZEVButtonClick(TObject* Sender);
    void NetList2ZUVClient_ZEVButtonClick(TObject* Sender);
    void CommPortsFill_ZEVButtonClick(TObject* Sender);
    void ConnMode_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void MBTCPIP_ZEVCheckBoxChange(TObject* Sender);
    void WinsockTimeout_VivIdovEditChange(TObject* Sender);
    void Password_ZEVEditChange(TObject* Sender);
    void ModbusRTUTimeout_VivIdovEditChange(TObject* Sender);
    void SerNum_VivIdovEditChange(TObject* Sender);
    void DevPort_VivIdovEditChange(TObject* Sender);
    void AddrHistory_ZEVSpeedButtonClick(TObject* Sender);
    void IPMode_ZEVRadioButtonClick(TObject* Sender);
    void DomenMode_ZEVRadioButtonClick(TObject* Sender);
    void DomenName_ZEVEditChange(TObject* Sender);
    void DomenName_ZEVEditExit(TObject* Sender);
    void AddrHistory_ZEVListBoxClick(TObject* Sender);
    void AddrHistory_ZEVListBoxDblClick(TObject* Sender);
    void AddrHistory_ZEVListBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void AddrHistoryAni_TimerTimer(TObject* Sender);
    void DevIPMaskEditChange(TObject* Sender);

private:
    void MakeControls();
    void PlaceControls();
    void BindEvents();
    // Closes the drop-down on a mouse-down anywhere but over the history list.
    void OtherMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void AddrHistoryWndProc(TMessage& Message);
    TWndMethod FAddrHistoryOldProc;
};

extern TPortSettings_Form* PortSettings_Form;
