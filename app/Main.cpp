// The main window: its construction, the layout of the parameter grid and the requests
// it hands on.
#include "app/Main.h"

#include <algorithm>

#include "app/CommPortList.h"
#include "app/ParameterColumns.h"
#include "app/SerialDrv.h"
#include "app/SharedTexts.h"
#include "app/Work.h"
#include "controls/ZEVAboutDlg.h"
#include "grid/editors/VerAvurClipboard.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "grid/VerAvur.h"
#include "platform/gfx/Canvas.h"
#include "platform/net/NetMessagePump.h"
#include "platform/net/NetTCPClient.h"
#include "platform/net/NetUDPClient.h"
#include "platform/net/NetUDPServer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/MessageBoxes.h"
#include "serial/SioPort.h"

namespace {

// Widths of the parameter grid's columns: tree node, name, register, value, Read,
// Write, status.
constexpr int ParameterColumnWidths[ParameterColumnCount] = {20, 380, 180, 180, 80, 80, 200};
constexpr int ParameterHeaderHeight = 20;
// Room the window keeps beside the grid's named columns.
constexpr int MainWindowMargin = 70;
// The status column's width when it shows Text whole, measured as the grid sizes a
// column to its content.
int StatusWidthFor(TRedIzevozUvuv& Grid, const String& Text) {
    TCanvas* c = Grid.Canvas();
    c->Font()->Assign(Grid.Font());
    const int text = c->TextWidth(Text) + 2 * Grid.XYOffset().X;  // the offset on both sides
    return 2 * Grid.GridLineWidth() + text + Grid.XYOffset().X + 2;
}

// The window's size when the program starts.
constexpr int MainWindowWidth = 1200;
constexpr int MainWindowHeight = 720;
// The main window's serial driver looks for received bytes this often (ms) until a
// transaction sets the delay for its line speed.
constexpr Word MainSerialPollingDelay = 500;
// One tick of the reply time-out.
constexpr Cardinal ReplyTimeoutTickMs = 10;

}  // namespace

TMain_Form::TMain_Form(TComponent* AOwner) : TForm(AOwner) {
    CreateComponents();
    CreateMainMenu();
    PollLogLines = std::make_unique<TStringList>();
    AnalogsPollStart_MenuItem->SetEnabled(false);
    AnalogsPollStop_MenuItem->SetEnabled(false);
    Adj_MenuItem->SetHint("Юстировака | Юстировака");
    ZUVClient_MenuItem->SetCaption("Клиент");
    ZUVAdj_MenuItem->SetCaption("ЗУВ-03/Ярен-М");
    ZEVAboutDlg1->SetDescription(
        "Программа-конфигуратор предназначена для настройки параметров приборов КВР-01.RS, КВР-01.E, ЗУВ-03.RS, "
        "ЗУВ-03.RS.Р, ЗУВ-03.E, Ярен-М.RS, Ярен-М.RS.Р, Ярен-М.E. Имеет удобный графический интерфейс, позволяющий "
        "легко работать с программой.");

    BuildEnumerationLists();
    AddModeMenuItems();
    CommPortList = std::make_unique<TStringList>();
    FillCommPortList(*CommPortList, CommPortTable, nullptr);
    LayOutParameterGrid();
    BuildCatalogue();
    int width = 0;
    for (int col = NameColumn; col < ParameterColumnCount; ++col) width += Pars_RedIzevozUvuv->ColWidths(col);
    Constraints()->SetMinWidth(width + MainWindowMargin);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, MainWindowWidth, MainWindowHeight);

    TableFolder = ProgramDir();
    ReadSettings();
    FindDecimalSeparator();
    ZEVAboutDlg1->SetAppname(ApplicationCaption);
    Adj_MenuItem->SetCaption("Изменение поправочных коэффициентов");
    SessionId = static_cast<Word>(DateTimeToUnixSeconds(Now()));
    // No request of this window is under way: whatever scan the record names is none of
    // its scans.
    MBTCPIPArgs.Scan = 0;
    if (!StartUDPListener())
        Application->MessageBox("Ошибка при инициализации UDP-сервера.\r\nВозможно, другая копия программы уже запущена.",
                                ApplicationCaption, MB_ICONWARNING);
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    if (!Main_Form) Main_Form = this;
}

TMain_Form::~TMain_Form() {
    // The grid outlives this object's own members while the form frees its components:
    // it must not call back into them meanwhile.
    Pars_RedIzevozUvuv->OnGetCellColor = nullptr;
    Pars_RedIzevozUvuv->OnExpandNode = nullptr;
    Pars_RedIzevozUvuv->OnContractNode = nullptr;
    UnbindParameterGridEvents();
    OnClose = nullptr;
    OnResize = nullptr;
    Sender_Timer->OnTimer = nullptr;
    MBTimeout_Timer->OnTimer = nullptr;
    Main_SerialPortDriver->OnReceiveData = nullptr;
    Modbus_NetTCPClient->OnConnected = nullptr;
    Modbus_NetTCPClient->OnDisconnected = nullptr;
    UDPSearch_NetUDPServer->SetActive(false);
    UDPSearch_NetUDPServer->OnUDPRead = nullptr;
    if (Main_Form == this) Main_Form = nullptr;
}

void TMain_Form::CreateComponents() {
    BeginLoading();
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    Parameters_TabSheet = new TTabSheet(this);
    Parameters_TabSheet->SetName("Parameters_TabSheet");
    Parameters_TabSheet->SetCaption("Параметры прибора");
    // The parameter grid edits values with the spin, combo and masked editors, and
    // takes the clipboard keys.
    RegisterGridEditors();
    RegisterGridExchange();
    Pars_RedIzevozUvuv = new TRedIzevozUvuv(this);
    Pars_RedIzevozUvuv->SetName("Pars_RedIzevozUvuv");
    Pars_RedIzevozUvuv->SetFixedRows(1);
    Pars_RedIzevozUvuv->SetFixedCols(1);
    Pars_RedIzevozUvuv->SetScrollBars(ssVertical);
    Pars_RedIzevozUvuv->Bands()->SetActive(true);
    Pars_RedIzevozUvuv->SetEnableHTML(true);
    // Every cell is data: the values and states hold what the instrument sends (and what
    // is typed to send it), and a table loaded from a file may put any text anywhere.
    // All of it shows as the characters it is, never as markup.
    Pars_RedIzevozUvuv->SetPlainText(true);
    Pars_RedIzevozUvuv->SetOptions(Pars_RedIzevozUvuv->Options() + TGridOptions{goEditing});
    Pars_RedIzevozUvuv->MouseActions()->SetDirectEdit(true);
    Pars_RedIzevozUvuv->Navigation()->SetAdvanceOnEnter(true);
    Pars_RedIzevozUvuv->SetFloatFormat("%.10f");
    Pars_RedIzevozUvuv->OnGetCellColor = [this](TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                                TBrush* ABrush, TFont* AFont) {
        Pars_RedIzevozUvuvGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
    };
    Pars_RedIzevozUvuv->OnExpandNode = [this](TObject* Sender, int ARow, int ARowReal) {
        Pars_RedIzevozUvuvExpandNode(Sender, ARow, ARowReal);
    };
    Pars_RedIzevozUvuv->OnContractNode = [this](TObject* Sender, int ARow, int ARowReal) {
        Pars_RedIzevozUvuvContractNode(Sender, ARow, ARowReal);
    };
    BindParameterGridEvents();
    Main_SerialPortDriver = new SerialDrv::TSerialPortDriver(this);
    Main_SerialPortDriver->SetName("Main_SerialPortDriver");
    Main_SerialPortDriver->SetComPortPollingDelay(MainSerialPollingDelay);
    Main_SerialPortDriver->OnReceiveData = [this](TObject* Sender, const Byte* Data, DWORD Size) {
        Main_SerialPortDriverReceiveData(Sender, Data, Size);
    };
    Main_SioComPort = new TSioComPort(this);
    Main_SioComPort->SetName("Main_SioComPort");
    Sender_Timer = new TTimer(this);
    Sender_Timer->SetName("Sender_Timer");
    Sender_Timer->SetEnabled(false);
    Sender_Timer->OnTimer = [this](TObject* Sender) { Sender_TimerTimer(Sender); };
    MBTimeout_Timer = new TTimer(this);
    MBTimeout_Timer->SetName("MBTimeout_Timer");
    MBTimeout_Timer->SetEnabled(false);
    MBTimeout_Timer->SetInterval(ReplyTimeoutTickMs);
    MBTimeout_Timer->OnTimer = [this](TObject* Sender) { MBTimeout_TimerTimer(Sender); };
    Modbus_NetTCPClient = new TNetTCPClient(this);
    Modbus_NetTCPClient->SetName("Modbus_NetTCPClient");
    Modbus_NetTCPClient->SetUseNagle(false);
    Modbus_NetTCPClient->OnConnected = [this](TObject* Sender) { Modbus_NetTCPClientConnected(Sender); };
    Modbus_NetTCPClient->OnDisconnected = [this](TObject* Sender) { Modbus_NetTCPClientDisconnected(Sender); };
    UDPSearch_NetUDPClient = new TNetUDPClient(this);
    UDPSearch_NetUDPClient->SetName("UDPSearch_NetUDPClient");
    UDPSearch_NetUDPServer = new TNetUDPServer(this);
    UDPSearch_NetUDPServer->SetName("UDPSearch_NetUDPServer");
    UDPSearch_NetUDPServer->OnUDPRead = [this](TObject* Sender, const std::vector<Byte>& Data,
                                               const TNetSocketBinding& Binding) {
        UDPSearch_NetUDPServerUDPRead(Sender, Data, Binding);
    };
    NetMessagePump1 = new TNetMessagePump(this);
    NetMessagePump1->SetName("NetMessagePump1");
    NetMessagePump1->SetActive(true);
    EndLoading();

    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    Parameters_TabSheet->SetPageControl(PageControl1);
    Pars_RedIzevozUvuv->SetParent(Parameters_TabSheet);
    Pars_RedIzevozUvuv->SetAlign(alClient);
    FParameterTree.SetGrid(Pars_RedIzevozUvuv);
}

void TMain_Form::LayOutParameterGrid() {
    TRedIzevozUvuv* grid = Pars_RedIzevozUvuv;
    grid->Clear();
    grid->CellNode()->SetNodeType(cnFlat);
    grid->SetColCount(ParameterColumnCount);
    for (int col = 0; col < ParameterColumnCount; ++col) grid->SetColWidths(col, ParameterColumnWidths[col]);
    // The status column shows every Modbus error text whole; the window's smallest width
    // follows from the columns.
    for (const String& text : ModbusErrorTexts())
        grid->SetColWidths(StatusColumn, std::max(grid->ColWidths(StatusColumn), StatusWidthFor(*grid, text)));
    grid->SetRowHeights(0, ParameterHeaderHeight);
    grid->SetCells(NameColumn, 0, "Наименование параметра");
    grid->SetCells(RegisterColumn, 0, "Адрес Modbus, Тип регистра");
    grid->SetCells(ValueColumn, 0, "Значение");
    grid->SetCells(StatusColumn, 0, "Состояние");
}

// Floats are typed with the separator the number format of this system reads.
void TMain_Form::FindDecimalSeparator() {
    Extended value = 0;
    if (TryStrToFloat("1.1", value)) DecimalSeparatorChar = '.';
    else if (TryStrToFloat("1,1", value)) DecimalSeparatorChar = ',';
    else DecimalSeparatorChar = '.';
    FloatHint = String("Используйте символ \"") + DecimalSeparatorChar +
                "\" в качестве разделяющего знака\n\rдробной части при вводе чисел с плавающей запятой";
}

// The status column takes the width the other columns leave.
void TMain_Form::FormResize(TObject*) {
    int others = 0;
    for (int col = NameColumn; col < StatusColumn; ++col) others += Pars_RedIzevozUvuv->ColWidths(col);
    const int status = Width() - others - MainWindowMargin;
    if (status != 0) Pars_RedIzevozUvuv->SetColWidths(StatusColumn, status);
}
