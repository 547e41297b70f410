// The archive download dialog: its controls, what it shows of the connection and the
// search, the time and connection dock buttons, and how it comes back after the
// connection window was opened for it.
#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "app/client/ArcDownload.h"

#include "app/Main.h"
#include "app/NumInput.h"
#include "app/PortSettings.h"
#include "app/client/ClientControls.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVProgress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CaptionRoom.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Memo.h"

// Set by the first dialog constructed and cleared by that same dialog's destructor. The queued
// reopening below goes through this pointer and tests it, instead of keeping a form pointer that
// may have died by then.
TArcDownload_Form* ArcDownload_Form = nullptr;

namespace {

TMemo* MakeArcDownloadMemo(TArcDownload_Form* Form, TWinControl* Parent, const char* Name, Integer Left, Integer Top,
                           Integer Width) {
    auto* memo = MakeClientControl<TMemo>(Form, Parent, Name, Left, Top, Width, 22);
    // The memos only display: the program fills them through ShowMemoText, and the time range is
    // changed through the dock buttons beside them.
    memo->SetReadOnly(true);
    memo->SetWordWrap(false);
    memo->SetWantReturns(false);
    return memo;
}

void MakeArcDownloadLabel(TArcDownload_Form* Form, TWinControl* Parent, const char* Name, const char* Caption,
                          Integer Left, Integer Top) {
    auto* label = MakeClientControl<TLabel>(Form, Parent, Name, Left, Top, 160, 16);
    label->SetCaption(Caption);
}

TZEVDockButton* DockBeside(TArcDownload_Form* Form, TMemo* Memo, const char* Name) {
    auto* button = new TZEVDockButton(Form);
    button->SetName(Name);
    // The parent is taken from the memo, so the button lands in the same container, be it the
    // dialog itself or a group box.
    button->SetParent(Memo->Parent());
    button->SetCaption("...");
    button->SetWidth(22);
    button->SetControl(Memo);
    return button;
}

String ArcDownloadTimeText(Cardinal Seconds) {
    // The conversion takes signed seconds, so 0x7FFFFFFF, in January 2038, is the latest time that
    // still shows as a date after 1970.
    return DateTimeToStr(UnixSecondsToDateTime(static_cast<Integer>(Seconds)));
}

// Each memo holds one line.
void ShowMemoText(TMemo* Memo, const String& Text) { Memo->SetText(Text); }

}  // namespace

TArcDownload_Form::TArcDownload_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ArcDownload_Form");
    SetCaption("Получить содержимое архива для ЗУВ-03.E/КВР-01.E/Ярен-М.E");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 470, 380);
    if (ArcDownload_Form == nullptr) ArcDownload_Form = this;
    // The controls must exist before the dialog can be shown, because FormShow writes to the memos
    // and switches the buttons without testing their pointers.
    CreateComponents();
    WidenForCaption(*this);
    OnShow = [this](TObject* S) { FormShow(S); };
    // The handler captures nothing and looks the forms up when it runs, so it holds no pointer to
    // this dialog.
    if (Main_Form != nullptr) Main_Form->ShowArchiveDownload = [] {
        // Called from inside the engine's reply or failure handling: the dialog comes
        // back once that has ended.
        QueueOnMainThread([] {
            // Tested when the queued call runs, not when it was queued: by then the dialog may
            // have been destroyed or already be on the screen.
            if (ArcDownload_Form == nullptr || ArcDownload_Form->Visible()) return;
            // Brings back, client first, the two windows that PortSettings_ZEVDockButtonClick
            // closed. ShowModal returns only when the dialog ends, so nothing placed after it
            // would run at opening.
            if (ZUVClient_Form != nullptr) ZUVClient_Form->Show();
            ArcDownload_Form->ShowModal();
        });
    };
}

TArcDownload_Form::~TArcDownload_Form() {
    if (ArcDownload_Form == this) ArcDownload_Form = nullptr;
    // The hook goes with the dialog, so the main form is not left with a handler that has nothing
    // to open.
    if (Main_Form != nullptr) Main_Form->ShowArchiveDownload = nullptr;
}

void TArcDownload_Form::CreateComponents() {
    PortSettings_Memo = MakeArcDownloadMemo(this, this, "PortSettings_Memo", 10, 10, 410);
    PortSettings_ZEVDockButton = DockBeside(this, PortSettings_Memo, "PortSettings_ZEVDockButton");
    PortSettings_ZEVDockButton->OnClick = [this](TObject* S) { PortSettings_ZEVDockButtonClick(S); };

    Search_ZEVGroupBox = MakeClientControl<TZEVGroupBox>(this, this, "Search_ZEVGroupBox", 10, 42, 445, 170);
    Search_ZEVGroupBox->SetCaption("Поиск данных");
    TZEVGroupBox* s = Search_ZEVGroupBox;
    MakeArcDownloadLabel(this, s, "BeginTime_Label", "Время начала", 10, 24);
    BeginTime_Memo = MakeArcDownloadMemo(this, s, "BeginTime_Memo", 10, 42, 170);
    BeginTime_ZEVDockButton = DockBeside(this, BeginTime_Memo, "BeginTime_ZEVDockButton");
    BeginTime_ZEVDockButton->OnClick = [this](TObject* S) { BeginTime_ZEVDockButtonClick(S); };
    MakeArcDownloadLabel(this, s, "EndTime_Label", "Время окончания", 10, 74);
    EndTime_Memo = MakeArcDownloadMemo(this, s, "EndTime_Memo", 10, 92, 170);
    EndTime_ZEVDockButton = DockBeside(this, EndTime_Memo, "EndTime_ZEVDockButton");
    EndTime_ZEVDockButton->OnClick = [this](TObject* S) { EndTime_ZEVDockButtonClick(S); };
    SectionsCount_Memo = MakeArcDownloadMemo(this, s, "SectionsCount_Memo", 10, 130, 60);
    // Hidden, yet still filled by ShowArchiveSearchInfo. What decides whether a download may start
    // is ArchiveInfo.Sections, not this text.
    SectionsCount_Memo->SetVisible(false);
    MakeArcDownloadLabel(this, s, "BlocksCount_Label", "Найдено блоков", 220, 24);
    BlocksCount_Memo = MakeArcDownloadMemo(this, s, "BlocksCount_Memo", 220, 42, 90);
    MakeArcDownloadLabel(this, s, "BlocksNumMax_Label", "Всего блоков", 220, 74);
    BlocksNumMax_Memo = MakeArcDownloadMemo(this, s, "BlocksNumMax_Memo", 220, 92, 90);
    ForAllArc_ZEVButton = MakeClientControl<TZEVButton>(this, s, "ForAllArc_ZEVButton", 335, 24, 95, 44);
    ForAllArc_ZEVButton->SetCaption("Весь\r\nархив");
    ForAllArc_ZEVButton->OnClick = [this](TObject* S) { ForAllArc_ZEVButtonClick(S); };
    FindSection_ZEVButton = MakeClientControl<TZEVButton>(this, s, "FindSection_ZEVButton", 335, 76, 95, 38);
    FindSection_ZEVButton->SetCaption("Искать");
    FindSection_ZEVButton->OnClick = [this](TObject* S) { FindSection_ZEVButtonClick(S); };

    Download_ZEVGroupBox = MakeClientControl<TZEVGroupBox>(this, this, "Download_ZEVGroupBox", 10, 222, 445, 120);
    Download_ZEVGroupBox->SetCaption("Загрузка данных");
    TZEVGroupBox* d = Download_ZEVGroupBox;
    ArcDlProgress_ZEVProgress = MakeClientControl<TZEVProgress>(this, d, "ArcDlProgress_ZEVProgress", 10, 28, 310, 22);
    ArcDlProgress_Label = MakeClientControl<TLabel>(this, d, "ArcDlProgress_Label", 10, 60, 310, 16);
    StartArcDl_ZEVButton = MakeClientControl<TZEVButton>(this, d, "StartArcDl_ZEVButton", 335, 24, 95, 34);
    StartArcDl_ZEVButton->SetCaption("Начать");
    StartArcDl_ZEVButton->OnClick = [this](TObject* S) { StartArcDl_ZEVButtonClick(S); };
    StopArcDl_ZEVButton = MakeClientControl<TZEVButton>(this, d, "StopArcDl_ZEVButton", 335, 66, 95, 34);
    StopArcDl_ZEVButton->SetCaption("Остановить");
    StopArcDl_ZEVButton->OnClick = [this](TObject* S) { StopArcDl_ZEVButtonClick(S); };
}

void TArcDownload_Form::FormShow(TObject*) {
    ShowArchiveSearchInfo();
    // Starts no download: with false the call just clears Downloading and enables the controls for
    // an idle dialog, so each showing begins from the same state.
    RunArchiveDownload(false);
}

void TArcDownload_Form::ShowArchiveSearchInfo() {
    if (Main_Form == nullptr) return;
    const TMain_Form& m = *Main_Form;
    const bool tcp = m.ConnMode == ModbusTCPMode;
    String line = tcp ? "Modbus TCP/IP: " : "Modbus RTU: ";
    line += " ID=" + IntToStr(m.NetAddr);
    if (tcp) {
        if (m.Domen_IP_Mode) {
            line += " " + m.DomenName;
        } else {
            std::array<Byte, 4> ip{};
            // The result is not needed: ip starts as zeros and a failed parse leaves it alone, so
            // an unreadable address shows as 0.0.0.0. A readable one is shown as parsed, with each
            // field held within 0 to 255.
            ParseIPv4Text(m.DevIP, ip.data());
            line += " IP=" + IPv4Text(ip.data());
        }
        // Goes through the same conversion as other port texts, so an unusable entry shows as the
        // default 502 and not as typed.
        line += ":" + IntToStr(PortTextToNumber(m.DevPort));
    }
    ShowMemoText(PortSettings_Memo, line);
    // These are the bounds to ask for next, not those in ArchiveInfo. The two agree after a
    // successful search, because SearchDeviceArchive copies the found bounds back.
    ShowMemoText(BeginTime_Memo, ArcDownloadTimeText(m.ArchiveRangeBegin));
    ShowMemoText(EndTime_Memo, ArcDownloadTimeText(m.ArchiveRangeEnd));
    ShowMemoText(SectionsCount_Memo, IntToStr(m.ArchiveInfo.Sections));
    ShowMemoText(BlocksCount_Memo, IntToStr(m.ArchiveInfo.FoundBlocks));
    ShowMemoText(BlocksNumMax_Memo, IntToStr(m.ArchiveInfo.TotalBlocks));
}

void TArcDownload_Form::EnableArcDownloadControls(bool On) {
    const bool sections = Main_Form != nullptr && Main_Form->ArchiveInfo.Sections > 0;
    // Two states combine here. On is false while a search or download holds the dialog;
    // Downloading tells those two apart, since a search runs with it at 0.
    const bool downloading = Downloading != 0;
    PortSettings_Memo->SetEnabled(On);
    PortSettings_ZEVDockButton->SetEnabled(On);
    Search_ZEVGroupBox->SetEnabled(On);
    for (TControl* c : {static_cast<TControl*>(BeginTime_Memo), static_cast<TControl*>(BeginTime_ZEVDockButton),
                        static_cast<TControl*>(EndTime_Memo), static_cast<TControl*>(EndTime_ZEVDockButton),
                        static_cast<TControl*>(ForAllArc_ZEVButton), static_cast<TControl*>(FindSection_ZEVButton)})
        c->SetEnabled(On);
    // Needs sections from the last search, so the button stays off after a failed search or a
    // change of instrument, both of which leave the count at 0.
    StartArcDl_ZEVButton->SetEnabled(On && sections && !downloading);
    // The group stays enabled during a download although On is false, because the stop button lies
    // inside it.
    Download_ZEVGroupBox->SetEnabled(On || downloading);
    StopArcDl_ZEVButton->SetEnabled(downloading);
    // Shown for a download but not for the search that precedes it: RunArchiveDownload sets
    // Downloading after that search and then calls here again with false.
    ArcDlProgress_ZEVProgress->SetVisible(!On && downloading);
    ArcDlProgress_Label->SetVisible(!On && downloading);
}

void TArcDownload_Form::FindSection_ZEVButtonClick(TObject*) { SearchDeviceArchive(); }

void TArcDownload_Form::ForAllArc_ZEVButtonClick(TObject*) {
    if (Main_Form == nullptr) return;
    Main_Form->ArchiveRangeBegin = 0;
    // The largest signed 32-bit value, so the bound stays positive when it is cast for display. A
    // successful search then replaces both ends with the bounds held in ArchiveInfo.
    Main_Form->ArchiveRangeEnd = 0x7FFFFFFF;
    SearchDeviceArchive();
}

void TArcDownload_Form::BeginTime_ZEVDockButtonClick(TObject*) { EditRangeTime(true); }
void TArcDownload_Form::EndTime_ZEVDockButtonClick(TObject*) { EditRangeTime(false); }

void TArcDownload_Form::EditRangeTime(bool Begin) {
    if (Main_Form == nullptr || NumInput_Form == nullptr) return;
    TArchiveInfo& info = Main_Form->ArchiveInfo;
    // The dialog opens at the bound of the last search, held in ArchiveInfo, and not at the
    // requested one. Being a reference, it also lets the accepted time be stored back below.
    Cardinal& found = Begin ? info.RangeBegin : info.RangeEnd;
    TDateTime value = UnixSecondsToDateTime(static_cast<Integer>(found));
    NumInput_Form->Mode = NumInputDateTime;
    NumInput_Form->DateTimeValue = &value;
    NumInput_Form->Info_Label->SetCaption(Begin ? "Время начала" : "Время окончания");
    const int result = NumInput_Form->ShowModal();
    // The dialog was lent the address of a local variable, so the pointer is taken back before any
    // return, whether the user accepted or not.
    NumInput_Form->DateTimeValue = nullptr;
    if (result != mrOk) return;
    const Cardinal seconds = static_cast<Cardinal>(DateTimeToUnixSeconds(value));
    // Both copies change: the found bound, so the next opening starts from the chosen time, and
    // the requested bound, which the next search uses. No search runs here, so the counters still
    // describe the previous one.
    found = seconds;
    (Begin ? Main_Form->ArchiveRangeBegin : Main_Form->ArchiveRangeEnd) = seconds;
    ShowArchiveSearchInfo();
}

// The user picks the instrument anew: the connection window stays up until it connects,
// then the client and this dialog come back.
void TArcDownload_Form::PortSettings_ZEVDockButtonClick(TObject*) {
    if (Main_Form == nullptr) return;
    SetModalResult(mrCancel);
    Close();
    if (ZUVClient_Form != nullptr) ZUVClient_Form->Close();
    // Raised before the connection window shows, so it is already in place for whatever that
    // window goes on to do.
    Main_Form->ConnForArcDownload = true;
    if (PortSettings_Form != nullptr) PortSettings_Form->Show();
    TArchiveInfo& info = Main_Form->ArchiveInfo;
    // The counts belong to the instrument being left. Zero sections also keep the start button off
    // when the dialog returns, until a new search finds some. The requested time range is kept.
    info.Sections = 0;
    info.FoundBlocks = 0;
    info.TotalBlocks = 0;
}

void TArcDownload_Form::StartArcDl_ZEVButtonClick(TObject*) {
    // The stop button enables this one again at once, while DownloadArchiveBlocks may still be
    // waiting for its current block further up the call stack. The message loop served there can
    // deliver this click, and a second download must not start inside the first.
    if (FRunning) return;
    // The client's archive is cleared before anything is sent; if that call answers false, the
    // start is dropped. Without a client window there is nothing to clear and the download goes
    // ahead.
    if (ZUVClient_Form != nullptr && !ZUVClient_Form->ClearClientArchive(true)) return;
    RunArchiveDownload(true);
}

// Does not break off the block being read: it clears Downloading, which the block loop tests after
// each block.
void TArcDownload_Form::StopArcDl_ZEVButtonClick(TObject*) { RunArchiveDownload(false); }
