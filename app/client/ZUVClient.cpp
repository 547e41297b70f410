/*
 * Builds the polling client's window in code, ties it to the main window, and empties its archive
 * and display. The constructor makes the controls, then the poll slots and chart series, and only
 * then, when there is a main window, hands it the callbacks by which scans and poll replies arrive
 * and applies a default settings block. The destructor takes those callbacks back. Clearing goes
 * from the table and series to the records and then to the statistics, buttons and scales, which
 * show what is left.
 */
#include "app/client/ZUVClient.h"

#include <optional>

#include "app/Main.h"
#include "app/WaitProgress.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ClientControls.h"
#include "app/client/ZUVClientPollSettings.h"
#include "charts/Chart.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageBoxes.h"

// The first window made takes this place, and only that same window clears it again, so a further
// instance leaves it alone.
TZUVClient_Form* ZUVClient_Form = nullptr;

namespace {

// Captions of the button panel, in button order.
const char* const ClientButtonCaptions[ClientButtonCount] = {
    "Настройки\r\nопроса", "Начать\r\nопрос", "Остановить\r\nопрос", "Получить\r\nархив", "Очистить\r\nмассив",
    "Сохранить\r\nв архив", "Открыть\r\nфайл\r\nархива", "Печать\r\nграфиков", "Сохранить в\r\nграфический\r\nфайл",
    "Сохранить в\r\nтекстовый\r\nфайл", "Экспорт\r\nв Excel"};

// The buttons that need an archive with records and a stopped poll.
constexpr TClientButton ArchiveButtons[] = {ClearArchiveButton, SaveArchiveButton, ExportXlsButton,
                                            PrintChartsButton,  SaveBitmapsButton, SaveTextButton};

}  // namespace

// The order matters: the control pointers are null until CreateComponents has run, and the
// settings steps further down use the charts, the grid and the button panel.
TZUVClient_Form::TZUVClient_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ZUVClient_Form");
    SetCaption("Клиент");
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 1024, 800);
    if (ZUVClient_Form == nullptr) ZUVClient_Form = this;
    CreateComponents();
    HookWindowEvents();

    // A slot's index and its address differ by a constant, so the slot of an address is found at
    // Address - FirstClientAddress without a search.
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        PollSlots[i].Address = i + FirstClientAddress;
        PollSlots[i].Colour = 255;
    }
    CreateClientSeries();
    // Without a main window the form ends here with its controls and series, but with no default
    // settings, device names or callbacks.
    if (Main_Form == nullptr) return;
    // Most of these callbacks hold this window's pointer, so one added here must also be taken
    // back in the destructor.
    Main_Form->ShowClientWindow = [this] { Show(); };
    Main_Form->ScanListToClient = [] { ::ScanListToClient(); };
    Main_Form->ClientPollReplied = [this](std::span<const Byte> Data) { ClientPollResponse(Data); };
    Main_Form->ClientPollFailed = [this](const String& Text) { ClientPollError(Text); };
    // The step timer's pace comes from the main window: Ms is the time between two ticks, each
    // good for one request.
    Main_Form->ClientPollIntervalSet = [this](Cardinal Ms) { ZUVWorkListPoll_Timer->SetInterval(Ms); };

    // The defaults come before the lines below, which take the archive folder and the device names
    // from this block.
    SetDefaultClientSettings(ZUVClientSettings);
    // What saves into the archive folder left when the program was killed goes at start.
    RemoveStaleClientTemporaries(FieldText(ZUVClientSettings.ArcPathName));
    DeviceNames = BuildClientDeviceNames(ZUVClientSettings);
    RH_Chart->Title()->SetCaption(ClientCatalogueRowName(Main_Form->CatalogueRows.Humidity));
    ResetClientChartScales();

    // The first block comes through the poll settings dialog, as every later one does;
    // applying it must not change the configurator's own connection.
    const Integer connection = Main_Form->ConnMode;
    // When the dialog exists, its own copy is set first and applied, so that the dialog and the
    // window start from the same block. The window has no archive yet, so asking has no records to
    // ask about.
    if (ZUVClient_PollSettings_Form != nullptr) {
        ZUVClient_PollSettings_Form->ZUVClientSettings = ZUVClientSettings;
        ApplyClientSettings(ZUVClient_PollSettings_Form->ZUVClientSettings, true);
    } else {
        ApplyClientSettings(ZUVClientSettings, true);
    }
    // Must follow both branches above, since applying a block is what may change the mode saved
    // before them.
    SetConnectionMode(connection);
    if (ZUVClient_PollSettings_Form != nullptr) ZUVClient_PollSettings_Form->ShowPollSettingsValues();

    Constraints()->SetMinWidth(ZUVClient_ZEVButtonPanel->Width() + 20);
    Constraints()->SetMinHeight(780);
    LegendView_ZEVCheckBox->SetChecked(true);
    for (TChart* chart : {RH_Chart, TC_Chart}) {
        chart->Legend()->SetVisible(true);
        chart->Pages()->SetScaleLastPage(true);
    }
    // Column 0 is measured with the present date and time as text, in the format the system's
    // settings give, with 50 pixels to spare.
    ZUVPoll_RedIzevozUvuv->SetColWidths(0, ZUVPoll_RedIzevozUvuv->Canvas()->TextWidth(DateTimeToStr(Now())) + 50);
    ScaleLastPage_ZEVCheckBox->SetChecked(true);
    // Comes last and uses the same call that ends a running poll, so the window starts in the
    // state a stop leaves.
    SetClientPolling(false);
}

// The main window may outlive this one, and a callback left behind would call into a destroyed
// form. The polling flag goes with them, because it sends the engine's replies here.
TZUVClient_Form::~TZUVClient_Form() {
    if (ZUVClient_Form == this) ZUVClient_Form = nullptr;
    if (Main_Form != nullptr) {
        Main_Form->ShowClientWindow = nullptr;
        Main_Form->ScanListToClient = nullptr;
        Main_Form->ClientPollReplied = nullptr;
        Main_Form->ClientPollFailed = nullptr;
        Main_Form->ClientPollIntervalSet = nullptr;
        Main_Form->ClientPolling = false;
    }
}

// Each control and timer is owned by the form, which frees it; the pointers kept in the members
// are for use only and must not be deleted.
void TZUVClient_Form::CreateComponents() {
    ZUVClient_ZEVButtonPanel = MakeClientControl<TZEVButtonPanel>(this, this, "ZUVClient_ZEVButtonPanel");
    ZUVClient_ZEVButtonPanel->SetButtonWidth(90);
    ZUVClient_ZEVButtonPanel->SetButtonHeight(48);
    // The captions are added in the order of TClientButton, whose values serve as button indexes
    // elsewhere: caption 6, for opening an archive file, belongs to OpenArchiveButton. A new
    // button needs its place in both lists.
    for (const char* caption : ClientButtonCaptions)
        ZUVClient_ZEVButtonPanel->Buttons()->GetItem(ZUVClient_ZEVButtonPanel->AddButton())->SetCaption(caption);
    ZUVClient_ZEVButtonPanel->SetBorders();
    ZUVClient_ZEVButtonPanel->SetAlign(alTop);
    ZUVClient_ZEVButtonPanel->OnButtonClick = [this](TObject* Sender, TObject* Button, Integer Index) {
        ZUVClient_ZEVButtonPanelButtonClick(Sender, Button, Index);
    };

    auto* side = MakeClientControl<TPanel>(this, this, "Properties_Panel");
    side->SetWidth(210);
    side->SetAlign(alLeft);
    LegendView_ZEVCheckBox = MakeClientControl<TZEVCheckBox>(this, side, "LegendView_ZEVCheckBox");
    LegendView_ZEVCheckBox->SetCaption("Легенда");
    LegendView_ZEVCheckBox->SetBounds(8, 8, 190, 20);
    VisibleWrkLst_CheckListBox = MakeClientControl<TCheckListBox>(this, side, "VisibleWrkLst_CheckListBox");
    VisibleWrkLst_CheckListBox->SetBounds(8, 40, 190, 300);
    CreateViewControls(side);

    // Statistics above the pages, right of the side column.
    auto* right = MakeClientControl<TPanel>(this, this, "Pages_Panel");
    right->SetBevelOuter(TBevelCut::bvNone);
    right->SetAlign(alClient);
    auto* stats = MakeClientControl<TPanel>(this, right, "Statistics_Panel");
    stats->SetHeight(40);
    stats->SetAlign(alTop);
    auto* caption = MakeClientControl<TLabel>(this, stats, "Statistics_Label");
    caption->SetCaption("Статистика");
    caption->SetBounds(8, 4, 120, 16);
    auto* countCaption = MakeClientControl<TLabel>(this, stats, "MeasCountCaption_Label");
    countCaption->SetCaption("Измерений:");
    countCaption->SetBounds(8, 20, 80, 16);
    MeasCount_Label = MakeClientControl<TLabel>(this, stats, "MeasCount_Label");
    MeasCount_Label->SetBounds(90, 20, 80, 16);
    MeasCount_Label->SetCaption("0");
    auto* timeCaption = MakeClientControl<TLabel>(this, stats, "MeasTimeCaption_Label");
    timeCaption->SetCaption("Период:");
    timeCaption->SetBounds(180, 20, 60, 16);
    MeasTime_Label = MakeClientControl<TLabel>(this, stats, "MeasTime_Label");
    MeasTime_Label->SetBounds(242, 20, 200, 16);
    MeasTime_Label->SetCaption("0");

    auto* pages = MakeClientControl<TPageControl>(this, right, "ZUVClient_PageControl");
    pages->SetAlign(alClient);
    // Makes one page, owned by the form and joined to the page control; the tabs stand in the
    // order of the calls, charts before table.
    auto page = [this, pages](const char* Name, const char* Caption) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(Name);
        sheet->SetCaption(Caption);
        sheet->SetPageControl(pages);
        return sheet;
    };
    TTabSheet* charts = page("Charts_TabSheet", "График");
    TTabSheet* table = page("Table_TabSheet", "Таблица");
    CreateChartControls(charts);
    ZUVPoll_RedIzevozUvuv = MakeClientControl<TRedIzevozUvuv>(this, table, "ZUVPoll_RedIzevozUvuv");
    ZUVPoll_RedIzevozUvuv->SetAlign(alClient);
    CreateTableControls(table);

    // Both timers are made switched off, so that no cycle or request starts while the window is
    // still being built.
    FullPoll_Timer = new TTimer(this);
    FullPoll_Timer->SetName("FullPoll_Timer");
    FullPoll_Timer->SetEnabled(false);
    FullPoll_Timer->SetInterval(1000);
    FullPoll_Timer->OnTimer = [this](TObject* Sender) { FullPoll_TimerTimer(Sender); };
    ZUVWorkListPoll_Timer = new TTimer(this);
    ZUVWorkListPoll_Timer->SetName("ZUVWorkListPoll_Timer");
    ZUVWorkListPoll_Timer->SetEnabled(false);
    // No interval is set here, unlike for the cycle timer above; ClientPollIntervalSet supplies
    // it.
    ZUVWorkListPoll_Timer->OnTimer = [this](TObject* Sender) { ZUVWorkListPoll_TimerTimer(Sender); };
}

// A refusal returns before anything is touched. Without Ask, or with no records to lose, it clears
// at once and returns true.
bool TZUVClient_Form::ClearClientArchive(bool Ask) {
    if (Ask && ClientArchive != nullptr && ClientArchive->RecordCount > 0 &&
        Application->MessageBox("Все данные будут потеряны, продолжить?", "Предупреждение",
                                MB_YESNO | MB_ICONWARNING) == IDNO)
        return false;
    // A day's records, table and points take a while to let go of: the box counts the
    // table's rows as they go.
    std::optional<TWaitProgress> wait;
    // The box is made only when there are records; otherwise the reset below gets a null pointer
    // and counts nothing. Being local, it stays up until the whole clearing is done.
    if (ClientArchive != nullptr && ClientArchive->RecordCount > 0) wait.emplace();
    ResetClientTable(wait ? &*wait : nullptr);
    ClientArchive.reset();
    // A day's table, points and records free a lot of memory: the system gets it back
    // now, not when another archive happens to reuse it.
    ReleaseFreedMemory();
    // Runs after the archive is gone, so that the figures are those of an empty window and not of
    // the records just dropped.
    UpdateClientStatistics();
    EnableArchiveButtons(false);
    ResetClientChartScales();
    return true;
}

// Switches the six buttons of ArchiveButtons together and leaves the other five of the panel as
// they are.
void TZUVClient_Form::EnableArchiveButtons(bool On) {
    for (TClientButton button : ArchiveButtons) ZUVClient_ZEVButtonPanel->Buttons()->GetItem(button)->SetEnabled(On);
}

// The entry is not used: the whole grid is marked for repainting, not just the one device's
// columns.
void TZUVClient_Form::ShowColumnHints(Integer) { ZUVPoll_RedIzevozUvuv->Invalidate(); }

