#pragma once
// The configurator's main window, which is also its Modbus engine. It holds, in this
// order, with the files its methods are in:
//   components (Main.cpp: construction and layout)
//   connection settings and the settings file (MainSettings.cpp), the decimal separator
//     (Main.cpp)
//   engine state: transaction flags, the change of the serial settings (TNetChangeStep),
//     scan and archive download state
//   enumeration lists and the parameter catalogue: rows and groups of every register of
//     every model (MainCatalogue*.cpp, MainParameterRows.cpp, MainParameterGroups.cpp)
//   the request queue and dispatcher (MainRequests.cpp), the composer (MainComposer.cpp)
//     and the failure routine with the reply time-out (MainFailure.cpp)
//   the reply application (MainReply.cpp, MainReplyDecode.cpp, MainReplyEvents.cpp)
//   the transports (MainSerial.cpp, MainTCP.cpp, MainUDP.cpp) and the scan (MainScan.cpp)
//   models (MainModels.cpp; the models themselves in InstrumentModels.h), polling of
//     checked rows (MainPolling.cpp, MainPollLog.cpp)
//   menus (MainMenus.cpp), the hand-offs to the other windows (MainHandOffs.cpp) and the
//     parameter grid's events (MainGridEvents.cpp, MainGridCommands.cpp)
// The transaction record and the frame layer are in Work.h; ARCHITECTURE.md at the top
// of the tree follows one request through them.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/ClientPollSteps.h"
#include "app/ConnectionMode.h"
#include "app/InstrumentModels.h"
#include "app/ParameterTree.h"
#include "app/SharedTexts.h"
#include "app/TransactionFailure.h"
#include "app/Work.h"
#include "platform/ui/Forms.h"

class TIniFile;
class TMainMenu;
class TMenuItem;
class TNetMessagePump;
class TNetTCPClient;
class TNetUDPClient;
class TNetUDPServer;
struct TNetSocketBinding;
#include "app/SerialDrv.h"
class TSioComPort;
class TPageControl;
class TStringList;
class TOpenDialog;
class TSaveDialog;
class TTabSheet;
class TTimer;
class TWinXP;
class TZEVAboutDlg;

// A catalogue row that other code addresses: its slot and the grid row it is drawn in
// (kept as a group member, so it shifts like the row itself).
struct TNamedRow {
    Integer Slot = -1;
    Integer Row = 0;
};

// The catalogue's rows that other code addresses by name.
struct TCatalogueRows {
    // General information
    TNamedRow ModelName, FirmwareVersion, SerialNumber, ServiceMode;
    // Network parameters of the serial line, and the instrument's full-access password
    TNamedRow NetAddress, BaudRate, Parity, FullAccessPassword;
    // Network and mail
    TNamedRow LastResponseCode;
    // Analog input of the КВР models
    TNamedRow SensorType, ServiceInput, RangeLow;
    TNamedRow MeasuredValue, ErrorRegister, DeviceTemperature;
    // Humidity and temperature readings
    TNamedRow Humidity, Temperature, Heating, SensorError;
    // First rows of the coefficient groups; the rest follow slot by slot
    TNamedRow CoefficientAccess, Coefficients, InternalCoefficients, SensorCoefficients;
    // Regulator set points
    TNamedRow Relay1Upper, Relay1Lower, Relay2Upper, Relay2Lower;
};

// Topic groups of the catalogue, in grid order.
enum TCatalogueGroup : Integer {
    GroupDeviceInfo = 1, GroupSerialNetwork, GroupNetworkAndMail, GroupArchive, GroupMailAlerts,
    GroupAnalogSettings, GroupAnalogInput, GroupReadings, GroupCoefficientAccess, GroupCoefficients,
    GroupInternalCoefficients, GroupSensorCoefficients, GroupRegulator
};
constexpr Integer CatalogueGroupCount = 13;

// Steps of a change of the serial settings, each named for the reply it awaits: the two
// other settings and the serial number are read, the change is written, and the serial
// number and then the address are read back under the new settings.
enum TNetChangeStep : Integer {
    NetChangeIdle = 0,  // no change runs
    NetChangeFirstRead = 1,
    NetChangeSecondRead = 2,
    NetChangeSerialRead = 3,
    NetChangeWrite = 4,
    NetChangeSerialReadBack = 5,
    NetChangeAddressReadBack = 6
};

class TMain_Form : public TForm {
public:
    explicit TMain_Form(TComponent* AOwner);
    ~TMain_Form() override;

    // ---- components ----
    TPageControl* PageControl1 = nullptr;
    TTabSheet* Parameters_TabSheet = nullptr;
    TRedIzevozUvuv* Pars_RedIzevozUvuv = nullptr;
    TMainMenu* MainMenu = nullptr;
    TMenuItem* N1 = nullptr;  // "File", hidden with both its items
    TMenuItem* N4 = nullptr;  // save the table to a file
    TMenuItem* N5 = nullptr;  // load the table from a file
    TMenuItem* N2 = nullptr;  // the connection window
    TMenuItem* ModeSelect_MenuItem = nullptr;  // one item per model
    TMenuItem* ZUVClient_MenuItem = nullptr;
    TMenuItem* AnalogsPoll_MenuItem = nullptr;
    TMenuItem* AnalogsPollStart_MenuItem = nullptr;
    TMenuItem* AnalogsPollStop_MenuItem = nullptr;
    TMenuItem* Log_MenuItem = nullptr;               // "write the poll log"
    TMenuItem* ReadParsOnExpand_MenuItem = nullptr;  // "read parameters when a group opens"
    TMenuItem* Adj_MenuItem = nullptr;               // the calibration items
    TMenuItem* DevAdj_MenuItem = nullptr;
    TMenuItem* SensAdj_MenuItem = nullptr;
    TMenuItem* ZUVAdj_MenuItem = nullptr;
    TMenuItem* N3 = nullptr;  // the about box
    TMenuItem* N6 = nullptr;  // quit
    TSaveDialog* SaveTable_SaveDialog = nullptr;
    TOpenDialog* LoadTable_OpenDialog = nullptr;
    TWinXP* WinXP1 = nullptr;
    TZEVAboutDlg* ZEVAboutDlg1 = nullptr;
    SerialDrv::TSerialPortDriver* Main_SerialPortDriver = nullptr;  // the serial line of every RTU transaction
    TSioComPort* Main_SioComPort = nullptr;              // placed on the window, never opened
    TTimer* Sender_Timer = nullptr;                      // sends the queue's head when the transport is idle
    TTimer* MBTimeout_Timer = nullptr;                   // counts 10 ms ticks while a reply is awaited
    TNetTCPClient* Modbus_NetTCPClient = nullptr;        // one connection per Modbus TCP transaction
    TNetUDPClient* UDPSearch_NetUDPClient = nullptr;     // broadcasts the UDP requests
    TNetUDPServer* UDPSearch_NetUDPServer = nullptr;     // takes the instruments' UDP replies
    TNetMessagePump* NetMessagePump1 = nullptr;          // serves the message loop during socket waits

    // ---- connection settings (the settings file's defaults until it is read) ----
    Integer BoudRate_index = 3;  // 9600
    Integer Parity_index = 1;    // even
    Integer NetAddr = 247;
    Integer Retries = 3;         // sendings of a request before it is given up
    TConnectionMode ConnMode = SerialMode;
    String DevIP = DefaultDeviceIP;
    String DevPort = "502";
    String DomenName;
    bool Domen_IP_Mode = false;  // the instrument is addressed by host name
    Word SerNum = 65535;         // target serial number of UDP requests
    Integer CommPort_index = 0;  // entry of CommPortTable that serial transactions use
    Integer ModbusRTUTimeout = 50;  // extra reply time of serial transactions, in 10 ms ticks
    bool MBTCPIP_RTU = true;        // Modbus TCP framing over TCP; off: RTU frames with CRC
    Integer WinsockTimeout = 3;     // seconds a TCP connection may take to open
    Integer SenderTimerInterval_TCPIP_MODE = 400;  // dispatch interval (ms) of the TCP and UDP modes
    bool Log = false;        // polled replies are appended to the poll log file
    bool FltFmtEna = true;   // float rows show their own display format

    // ---- settings file ----
    String SettingsFileName;  // beside the program, named like it with the extension "ini"
    String TableFolder;       // where the table file dialogs open
    // Open from reading the settings until the connection window has read its address
    // history; null when there was no settings file.
    std::unique_ptr<TIniFile> SettingsFile;
    // Why the settings file, there at start, could not be read (an errno value, 0 when it
    // was read): the settings in memory are then the factory ones and never replace it.
    int SettingsReadError = 0;
    // The factory connection settings, also put into the connection window's fields.
    void SetDefaultNetworkSettings();
    void ReadSettings();
    // Writes every setting and the address history into section "Settings"; raises
    // EIniFileException naming the file and the reason when it is not written.
    void WriteSettings();

    // ---- decimal separator ----
    char DecimalSeparatorChar = '.';  // the separator float texts are typed with
    String FloatHint;                 // tells the user which separator to type

    // The serial ports found on this machine: their names, and the driver's port number
    // of each entry.
    std::unique_ptr<TStringList> CommPortList;
    std::vector<SerialDrv::TComPortNumber> CommPortTable;

    // ---- engine state ----
    bool SerialBusy = false;       // a serial transaction is open
    bool UDPReplyPending = false;  // a UDP reply is awaited
    bool NetScanActive = false;
    bool PollingActive = false;
    bool ServiceMode = false;
    TNetChangeStep NetChangeStep = NetChangeIdle;  // the step of a change of the serial settings
    Integer RTUPollingDelay = 0;   // ms between the serial driver's polls in this transaction
    bool ConnForArcDownload = false;    // the connection window was opened for the archive download
    bool ScanForClient = false;         // the scan runs for the polling client
    bool ConnClosedByDecision = false;  // the connection window closes after a decision: no quit question
    // The user declined to go on without an instrument, or closed "Устройство не опознано!",
    // with an Enter whose release is still to come: that release does not connect again.
    bool NoConnDeclined = false;
    Word SessionId = 0;            // opens every custom-function payload
    // What the archive download asks for: a range of Unix times and a block number.
    Cardinal ArchiveRangeBegin = 0;
    Cardinal ArchiveRangeEnd = 0x7FFFFFFF;  // the whole archive until a range is chosen
    Word ArchiveBlockNumber = 0;

    // ---- enumeration lists ----
    std::unique_ptr<TStringList> ModelList, BaudList, ParityList, SensorTypeList, ErrorList, OffOnList, NoYesList,
        MailCommandList, ArchiveCommandList, ArchiveModeList, FileFormatList, DHCPModeList, TimeZoneList,
        ResponseCodeList;

    // ---- parameter rows ----
    std::array<TParameterSlot, MaxParameterSlots> ParameterSlots;
    Integer ParameterSlotCount = 0;
    std::array<TPollEntry, MaxPollEntries> PollList;
    Integer PollListCount = 0;
    TCatalogueRows CatalogueRows;

    // Builders: each fills the next free slot and the grid cells of Row; a 301st row is
    // dropped. The caller advances its own row counter.
    void AddIntParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                         TStringList* List, Integer Max, Integer Min, Integer Default, Integer Step, Integer Kind);
    void AddFloatParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                           Integer Divisor, Single Max, Single Min, Single Default, Single Step, Integer Decimals,
                           const String& Format);
    void AddIPAddrParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                            Byte Octet1, Byte Octet2, Byte Octet3, Byte Octet4);
    void AddTextParameter(const String& Name, Integer Row, Byte Holding, Integer Register, Byte ReadOnly,
                          Integer Length, const String& DefaultText, Byte Password);
    void AddPollCheckBox(Integer Slot, Integer Row);

    // ---- groups ----
    std::array<ParameterGroup, MaxParameterGroups> ParameterGroups;
    // The group being built; once the catalogue stands, the end marker (the group count).
    Integer CurrentParameterGroup = -1;
    // Group index of each catalogue group, by its number (1..13).
    std::array<Integer, CatalogueGroupCount + 1> CatalogueGroups{};

    // With OpenNew, starts a group whose header is in the row RowField names; otherwise
    // makes RowField a member of the current group.
    void ParameterGroupAdd(bool OpenNew, Integer* RowField);
    // Closes (Close) or opens the group whose first row is KeyRow; with Read, queues a
    // read of each of its parameters once it is open.
    void ToggleParameterGroup(bool Close, Integer KeyRow, bool Read);
    void SetParameterGroupExpanded(Integer Index, bool Closed);
    void SetParameterGroupVisible(Integer Index, bool Visible);
    // True when the parameter in Slot can be read or written now: its group is open, or
    // was closed and has been opened; false for a hidden group.
    bool EnsureParameterGroupOpen(Integer Slot);
    // The group whose open flag this is; the end marker when none.
    Integer GroupOfOpenFlag(const Byte* OpenFlag) const;

    // ---- requests ----
    std::array<RequestQueueEntry, RequestQueueSize> RequestQueue{};
    Integer RequestQueueCount = 0;  // the head is entry 0

    // Appends a request; false (the caller's status byte untouched) when the queue is
    // full, or for a register request whose group is hidden in the current model.
    bool QueueModbusRequest(Integer Slot, bool Read, Byte* Status, Integer CustomCode, String* Text);
    // The dispatch step: sends the head when the transport is idle, or feeds an empty
    // queue with the scan's or the polling's reads.
    void Sender_TimerTimer(TObject* Sender);
    // Composes one register transaction into the transaction record and starts it. The
    // queue passes its head; the client's poll passes no entry, its own address and
    // texts, and its step (TClientPollStep). The record takes the head's scan, and no
    // scan for the client's requests, which never go through the dispatcher.
    void SendParameterRequest(const RequestQueueEntry* Entry, Byte SlaveAddress, const String& IPText,
                              const String& DomainText, const String& PortText, Integer PollStep = NoPollStep);
    // Composes and starts the custom-function transaction of the queue's head.
    void SendCustomFunctionRequest(const RequestQueueEntry& Entry);
    // Frames the composed request for the transport; a request that cannot be framed
    // fails the transaction with the frame layer's text and is not sent.
    bool FrameRequest(Integer Framing);
    // A transaction ended without a good reply: shows the failure's text in the head's
    // status cell, re-sends the head until it has gone out Retries times (a connection
    // time-out and a scan's request are not sent again), then gives up the queue. Also
    // runs what was waiting on the request when it is given up: a change of the serial
    // settings, a scan, or a connection attempt from the connection window.
    void TransactionFailed(const TTransactionFailure& Failure);
    // Hands the composed request to the transport of ConnMode: serial, Modbus TCP or UDP.
    virtual void StartTransport();

    // ---- reply application ----
    // The transports hand over what the frame layer made of a reply: a good reply goes
    // to ApplyReply, a fault to TransactionFailed.
    void TakeReply(const TModbusReply& Reply);
    // Applies a good reply: hands its data to the client or the calibration window when
    // they own it, or decodes it into the row of the queue's head, writes the row's
    // value and status cells and carries out what the reply means for the work in hand
    // (a connection, service mode, a change of the serial settings, a scan, the archive
    // download); then the head leaves the queue.
    virtual void ApplyReply(const TModbusReply& Reply);
    Single LastMeasuredValue = 0;      // of the last read of "Измеренное значение КВР"
    Single LastServiceInputValue = 0;  // of the last read of "Значение на входе (сервисное)"
    TArchiveInfo ArchiveInfo;          // of the last GetArchiveInfo reply
    std::array<Byte, ArchiveBlockDataSize> ArchiveBlock{};  // of the last GetArchiveBlock reply
    // ---- serial transport ----
    // Opens the port of CommPort_index with the record's speed and parity for this one
    // transaction, sends the framed request and starts the reply time-out.
    void ModbusRTUSend();
    void Main_SerialPortDriverReceiveData(TObject* Sender, const Byte* Data, DWORD Size);
    // The reply time-out: one tick every 10 ms while a serial or UDP reply is awaited.
    void MBTimeout_TimerTimer(TObject* Sender);

    // ---- network transports ----
    // One Modbus TCP transaction: resolves the host name in host mode, checks that the
    // instrument's port can be reached, then connects; the exchange runs in the
    // connection's events and the connection is closed again.
    void ModbusTCPSend();
    void Modbus_NetTCPClientConnected(TObject* Sender);
    void Modbus_NetTCPClientDisconnected(TObject* Sender);
    // True when a TCP connection to the address and port opens within WinsockTimeout
    // seconds; false at once when it is refused.
    bool TCPConnectProbe(const String& IPText, const String& PortText);
    // Broadcasts the request on the search port and starts the reply time-out.
    void UDPSearchSend();
    void UDPSearch_NetUDPServerUDPRead(TObject* Sender, const std::vector<Byte>& Data,
                                       const TNetSocketBinding& Binding);
    // Binds the reply listener to port 2101 on every local address; false (no listener)
    // when the port is taken, by another copy of the program say.
    bool StartUDPListener();

    // ---- network scan ----
    // Starts or stops a search for instruments from the connection window: slave
    // addresses 2..247 of the serial line, hosts 2..254 of DevIP's network over Modbus
    // TCP, or one UDP broadcast. Nothing when the scan already is as asked.
    void StartStopNetworkScan(bool Start);
    // The two halves of a scan's end. The engine's comes first, before anything lets the
    // message loop run: the queue empty, nothing sent or awaited, the timers as idle has
    // them and the scan flag down, so that a tick inside the window's half finds the scan
    // over. The window's half enables the settings (a pass of the loop), shows the button
    // "Сканировать" again and hands the list to the client when the scan was its.
    void SettleNetworkScanEnd();
    void ShowNetworkScanEnded();
    // Moves the scan to its next target, or ends it after the last; over UDP the
    // broadcast's time-out ends it instead.
    void NetworkScanStep();

    // ---- models ----
    TInstrumentModel ModelIndex = ModelKvrRS;  // the configurator mode: index into ModelList
    void SetConfiguratorMode(Integer Model);
    // Click of every item under "Режим конфигуратора".
    void ModeMenuItemClick(TObject* Sender);
    // Switches to the model the connected instrument reported in its row "Название".
    void SelectModeFromDeviceModel();

    // ---- polling of checked rows ----
    std::unique_ptr<TStringList> PollLogLines;  // poll log lines not yet written
    void SetPolling(bool On);
    // True when a poll row of an open group has its check box ticked.
    bool AnyPollRowChecked();

    // ---- menus and window events ----
    void N2Click(TObject* Sender);
    void N3Click(TObject* Sender);
    void N4Click(TObject* Sender);
    void N5Click(TObject* Sender);
    void N6Click(TObject* Sender);
    void DevAdj_MenuItemClick(TObject* Sender);
    void SensAdj_MenuItemClick(TObject* Sender);
    void ZUVAdj_MenuItemClick(TObject* Sender);
    void ZUVClient_MenuItemClick(TObject* Sender);
    void AnalogsPollStart_MenuItemClick(TObject* Sender);
    void AnalogsPollStop_MenuItemClick(TObject* Sender);
    void Log_MenuItemClick(TObject* Sender);
    void ReadParsOnExpand_MenuItemClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    // Greys (false) or gives back (true) the commands that wait while requests run;
    // the device calibration item comes back only in service mode.
    void EnableIdleCommands(bool Idle);
    // The client window is above this one: it puts here how it is shown, and how it
    // takes the connection window's scan list as its device list.
    std::function<void()> ShowClientWindow;
    std::function<void()> ScanListToClient;
    // And how the archive download dialog comes back with the client once the connection
    // window opened for it has an instrument.
    std::function<void()> ShowArchiveDownload;
    // And how it takes the replies (their data) and failures of its poll steps while it
    // polls, and the interval its step timer follows.
    std::function<void(std::span<const Byte> Data)> ClientPollReplied;
    std::function<void(const String& Text)> ClientPollFailed;
    std::function<void(Cardinal Ms)> ClientPollIntervalSet;

    // ---- hand-offs to the other windows ----
    // What the engine shares with the connection window (with its scan), the calibration
    // window, the polling client, the mode dialog and the archive download, and the calls
    // it makes into them.
    bool ClientPolling = false;            // the polling client polls its devices
    bool ConnectionWindowVisible = false;  // the connection window is on screen
    // The client's error handler: the device of the current step failed with Text.
    virtual void ClientPollError(const String& Text);
    // The client's step timer follows the transport's dispatch interval.
    void SetClientPollInterval(Cardinal Ms);
    // No instrument answered the connection window: it closes and the model is picked by
    // hand in the mode dialog.
    void ChooseModelByHand();
    // No instrument answered the connection window opened for the archive download: the
    // client and its download dialog come back.
    void ResumeArchiveDownload();
    // What the reply application hands on. The polling client takes the replies of its
    // own requests, and the calibration window its access log (which ends the head).
    virtual void ClientPollResponse(std::span<const Byte> Data);
    void ParseAccessLogReply(std::span<const Byte> Data);
    // Writes the collected poll log lines to a file in the program's folder.
    void AppendProtocolLog(const String& FileName);
    // The connection window: closing it after a connection, the address history, its
    // password field, its serial settings and the scan list.
    void CloseConnectionWindow();
    void AddAddressHistoryEntry();
    void SetConnectionPassword(const String& Text);
    void ShowSerialSettingsInConnectionWindow();
    void AddScanListRow(const std::vector<String>& Columns);
    // Service mode enables the device calibration: its menu item and the calibration
    // window's device page (whose tab only the КВР-01 models show).
    void EnableDevAdjMenuItem();
    void EnableDeviceCalibrationPage();

    // ---- parameter grid events ----
    void Pars_RedIzevozUvuvGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                                        TFont* AFont);
    void Pars_RedIzevozUvuvExpandNode(TObject* Sender, int ARow, int ARowReal);
    void Pars_RedIzevozUvuvContractNode(TObject* Sender, int ARow, int ARowReal);
    void Pars_RedIzevozUvuvCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit);
    void Pars_RedIzevozUvuvGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor);
    void Pars_RedIzevozUvuvGetEditMask(TObject* Sender, int ACol, int ARow, String& Value);
    void Pars_RedIzevozUvuvGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat, String& FloatFormat);
    void Pars_RedIzevozUvuvIsPasswordCell(TObject* Sender, int ARow, int ACol, bool& IsPassword);
    // Read (ReadColumn) and Write (WriteColumn): the row takes its cell's value and the
    // request is queued; a cell that holds no number raises the grid's error.
    void Pars_RedIzevozUvuvButtonClick(TObject* Sender, int ACol, int ARow);
    void Pars_RedIzevozUvuvClickCell(TObject* Sender, int ARow, int ACol);
    void Pars_RedIzevozUvuvComboChange(TObject* Sender, int ACol, int ARow, int AItemIndex, String ASelection);
    void Pars_RedIzevozUvuvSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown);
    void Pars_RedIzevozUvuvFloatSpinClick(TObject* Sender, int ACol, int ARow, double AValue, bool UpDown);
    void Pars_RedIzevozUvuvEditingDone(TObject* Sender);
    void Pars_RedIzevozUvuvCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State);
    // Shift+F5 switches the instrument into service mode; Alt+F7 exports the register map.
    void Pars_RedIzevozUvuvKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    // The slot of the parameter drawn in Row (its group open); -1 when none.
    Integer SlotDrawnAt(Integer Row) const;
    // True when a register request of the integer or float row drawn in Row waits.
    bool RowHasQueuedRequest(Integer Row) const;

    TParameterTree& ParameterTree() { return FParameterTree; }

private:
    void CreateComponents();
    void BindParameterGridEvents();
    void UnbindParameterGridEvents();
    void CreateMainMenu();
    void AddModeMenuItems();
    void FindDecimalSeparator();
    // Polling off, then the calibration window modal on Page.
    void ShowCalibrationPage(Integer Page);
    void LayOutParameterGrid();
    void BuildEnumerationLists();
    void BuildCatalogue();
    // One function per catalogue group; each starts the group at Row and advances it.
    void BuildDeviceInfoGroup(Integer& Row);
    void BuildSerialNetworkGroup(Integer& Row);
    void BuildNetworkAndMailGroup(Integer& Row);
    void BuildArchiveGroup(Integer& Row);
    void BuildMailAlertsGroup(Integer& Row);
    void BuildAnalogSettingsGroup(Integer& Row);
    void BuildAnalogInputGroup(Integer& Row);
    void BuildReadingsGroup(Integer& Row);
    void BuildCoefficientAccessGroup(Integer& Row);
    void BuildCoefficientsGroup(Integer& Row);
    void BuildInternalCoefficientsGroup(Integer& Row);
    void BuildSensorCoefficientsGroup(Integer& Row);
    void BuildRegulatorGroup(Integer& Row);
    void StartCatalogueGroup(Integer Number, const String& Header, Integer& Row);

    // Grid cells every builder writes: name, comment, register text, Read/Write buttons.
    void WriteParameterCells(Integer Row, const String& Name, const String& AddressText, Integer Register,
                             Byte ReadOnly);
    void RegisterParameterRow(Integer* RowField, Byte*& GroupOpen);
    bool IsHeaderRow(Integer Row, bool& Hidden) const;

    void GiveUpWaitingWork(const TTransactionFailure& Failure);
    // The start of a change of the serial settings from the Write button of Row; false
    // when Row is none of the three settings.
    bool StartNetworkChange(int ARow);
    void TakeValueCell(Integer Slot);
    // The reply application's parts. Each decoder takes a read's data (or the number it
    // makes), writes the row's value cell and may change the status text;
    // DecodeIntReply answers false when the reply ends there (a connection made from the
    // connection window).
    void DecodeTextReply(TextParameter& Row, std::span<const Byte> Data, String& Status);
    void DecodeIPAddrReply(IPAddrParameter& Row, std::span<const Byte> Data);
    bool DecodeIntReply(Integer Slot, IntParameter& Row, Cardinal Raw, String& Status);
    void DecodeFloatReply(Integer Slot, FloatParameter& Row, Cardinal Raw);
    bool CheckDeviceModel(IntParameter& Row, Cardinal Raw);
    void ReportCircuitError(IntParameter& Row, Integer Code);
    void EnterServiceMode();
    void CompleteNetworkChange();
    void AddPollLogLines(Integer Slot);
    void WritePollLog();
    void FinishReply(const RequestQueueEntry& Head, std::span<const Byte> Data);
    void AdvanceNetworkChange();
    void AddScanResult();
    void RemoveQueueHead();
    bool TransportBusy() const;
    void FeedIdleQueue();
    // How a wait of the serial transport for its port ended: the port as awaited, the
    // request withdrawn meanwhile (its transaction ended there), or the passes run out.
    enum TSerialPortWait { SerialPortReached, SerialPortWithdrawn, SerialPortTimedOut };
    // Runs the message loop one pass at a time until the port is open (Open) or closed.
    // The request of scan Scan stays under way for the whole wait, though a pass may
    // clear SerialBusy (a scan stopped) or change the connection mode.
    TSerialPortWait WaitForSerialPort(bool Open, Cardinal Scan);
    // Function code, register, count and payload of a register request; false (after
    // failing the transaction) when the row's value cannot be sent.
    bool ComposeRegisterRequest(Integer Slot, bool Read, Integer PollStep);
    void SelectSerialSettings(const RequestQueueEntry* Entry, Byte SlaveAddress, Integer Slot, bool Read);
    void ShowRequestStatus(const RequestQueueEntry& Entry);
    Integer SlotOfPollStep(Integer Step) const;
    // The calibration window's wait for its access-log reply, which every failure and
    // every reply without a request ends.
    bool CalibrationAwaitsAccessLog() const;
    void EndAccessLogWait();

    Cardinal FScansStarted = 0;  // counts the scans started; a scan's number is its count
    // A scan's request whose scan has ended since the dispatcher took it (stopped, or
    // given way to another) is withdrawn: it is not sent, and nothing that comes of it is
    // taken. True, ending its transaction without a word and switching the dispatcher on
    // again, when Scan, the scan the request carries (TMBTCPIPArgs::Scan), has ended;
    // false, doing nothing, for a request of the scan that runs or of none. Asked as the
    // request is framed (over TCP after the connection's waits), after each pass of the
    // serial transport's wait for its port, and by the answer and the failure after their
    // pass of the message loop, with the scan they read from the record before it: a
    // request sent in that pass carries its own.
    bool DropWithdrawnRequest(Cardinal Scan);
    // The serial transport waits for its port: the dispatcher sends nothing meanwhile,
    // whatever the connection mode, so that the record holds one transaction at a time.
    bool FSerialPortWait = false;

    TParameterTree FParameterTree;
    // UDP replies that came while another was being applied, and whether one is.
    std::deque<std::vector<Byte>> FWaitingDatagrams;
    bool FTakingDatagram = false;
    void TakeDatagram(const std::vector<Byte>& Data);
};
