#pragma once
// The polling client's window: the instruments it polls, their table, charts and archives.
#include <array>
#include <memory>
#include <vector>

#include "app/client/Zuvclient_work.h"
#include "platform/ui/Forms.h"

class TChart;
class TChartSeries;
class TCheckListBox;
class TRedIzevozUvuv;
class TTimer;
class TZEVButtonPanel;
class TZEVCheckBox;

// The run-time state of one address 2..247, beside its record in the settings block.
struct TClientPollSlot {
    Integer Address = 0;
    Cardinal Colour = 0;
    TChartSeries* RHSeries = nullptr;  // the device's series on the humidity chart
    TChartSeries* TSeries = nullptr;   // and on the temperature chart
    TClientSample Sample;              // collected in the current poll cycle
    String ErrorText;                  // the last communication error; empty after a good reply
    // Set points and relay modes, as the record holds them.
    Single RHUpper = 0, RHLower = 0, TUpper = 0, TLower = 0;
    Byte RHRelayMode = 0, TRelayMode = 0;
    // Correction factors.
    Single RH_K1 = 0, RH_K2 = 0, TC_K1 = 0, TC_K2 = 0;
    // Where the device is and what it measures.
    std::array<Byte, 4> IPAddress{};
    Word Port = 0;
    Word SensorType = 0;
    Single RangeLow = 0, RangeHigh = 0;
    std::array<Byte, 52> Reserved120{};
    String DomainName;
    Byte ParametersRead = 0;  // set points and factors read since polling last started
    Byte* Shown = nullptr;    // the Shown byte of the device's record in the window's own block
};

// Texts of one polled device's 12 table columns.
constexpr Integer ClientColumnsPerDevice = 12;

// Buttons of the window's button panel.
enum TClientButton : Integer {
    PollSettingsButton, StartPollButton, StopPollButton, GetArchiveButton, ClearArchiveButton, SaveArchiveButton,
    OpenArchiveButton, PrintChartsButton, SaveBitmapsButton, SaveTextButton, ExportXlsButton, ClientButtonCount
};

class TZUVClient_Form : public TForm {
public:
    explicit TZUVClient_Form(TComponent* AOwner);
    ~TZUVClient_Form() override;

    TZEVButtonPanel* ZUVClient_ZEVButtonPanel = nullptr;
    TZEVCheckBox* LegendView_ZEVCheckBox = nullptr;
    TCheckListBox* VisibleWrkLst_CheckListBox = nullptr;  // the polled devices shown or hidden
    TChart* RH_Chart = nullptr;
    TChart* TC_Chart = nullptr;
    TRedIzevozUvuv* ZUVPoll_RedIzevozUvuv = nullptr;      // one row per poll cycle
    TTimer* FullPoll_Timer = nullptr;                     // starts a poll cycle
    TTimer* ZUVWorkListPoll_Timer = nullptr;              // one request per tick

    // The current settings block; only ApplyClientSettings replaces it.
    TZUVClientSettings ZUVClientSettings;
    std::array<TClientPollSlot, ClientDeviceCount> PollSlots;
    // The slots of the polled devices in address order, and their column hints (12 each).
    std::vector<TClientPollSlot*> PollList;
    Integer PollListCount = 0;
    std::vector<String> ColumnHints;
    // The name of every address, as the client lists it.
    std::vector<String> DeviceNames;
    // The measurements; none until polling starts or an archive is opened.
    std::unique_ptr<TClientArchive> ClientArchive;

    // ---- the poll cycle ----
    bool ClientPolling = false;  // also told to the main window, whose engine routes replies here
    Integer PollIndex = 0;       // the poll-list entry being polled
    Byte ClientPollStep = 0;     // its step, 0..7; 255 after a failure

    // Makes Block the current one: poll list, series, table columns, hints and the
    // main window's connection. With Ask, the user confirms losing the archive's
    // records first; false when the user refused (nothing changed then).
    bool ApplyClientSettings(const TZUVClientSettings& Block, bool Ask);
    // Drops the archive and resets the display; with Ask and records present, the user
    // confirms first. False when the user refused.
    bool ClearClientArchive(bool Ask);

    // Starts (with a new archive when there is none) or stops polling; stopping drops
    // the pending record and gives the connection controls back.
    void SetClientPolling(bool On);
    // The button panel's commands.
    void ZUVClient_ZEVButtonPanelButtonClick(TObject* Sender, TObject* Button, Integer Index);
    // A new cycle starts with the first device.
    void FullPoll_TimerTimer(TObject* Sender);
    // One request of the current device's next step, or on to the next device.
    void ZUVWorkListPoll_TimerTimer(TObject* Sender);
    // The engine's answers to a step: the good reply in the transaction record, or the
    // failure's text.
    void ClientPollResponse();
    void ClientPollError(const String& Text);
    // The cycle's record is stamped, shown and kept; the archive goes to a file once
    // it holds a file's length.
    void ClientPollCycleDone();

    // ---- the table, the charts and the window's view ----
    void ResetClientTable();
    void UpdateClientColumnWidths();
    void UpdateClientStatistics();
    void ShowTableFilterState(const TZUVClientSettings& Block, bool UpperEdited);
    void ResetClientChartScales();
    // Adds poll-list entry Entry's sample taken at Time to its series and to the table's
    // current row; Text is the device's error text ("" when none).
    void ClientAddMeasurement(Integer Entry, const TClientSample& Sample, TDateTime Time, const String& Text);
    // After a polled record: the time-range edits follow an automatic horizontal axis,
    // and the charts and the table follow the last record when asked to.
    void ShowPolledTimeRange();
    void FollowLastRecord();
    // The column hints of poll-list entry Entry changed: the table shows them anew.
    void ShowColumnHints(Integer Entry);
    void FormResize(TObject* Sender);
    // Shows the window and its poll settings dialog after a scan has filled the list.
    void ShowWithPollSettings();

    // ---- archive files: the save and open commands ----
    // Saves the archive in a client archive file the user names (proposed from the
    // first record's time); a name in use is replaced only when the user agrees.
    void SaveClientArchiveDialog();
    // Clears the archive (asking when it holds records), then opens a client archive
    // file or an instrument archive image and makes it the window's archive and block.
    void OpenClientArchiveDialog();
    // Fills the table and the charts with every record of Archive.
    void ReplayClientArchive(const TClientArchive& Archive);

private:
    void CreateComponents();
    // Parts of the poll cycle.
    void NextPollDevice();
    void AnnotateColumnHints(Integer Entry, const TClientPollSlot& Slot);
    void RotateArchiveFile();
    // Steps of applying a block, in their order.
    void SwitchDeviceSeries(const TZUVClientSettings& Block);
    void RebuildPollList(const TZUVClientSettings& Block);
    void ShowDeviceLegends(Integer Polled);
    void SetChartPaging(const TZUVClientSettings& Block);
    void TakeConnectionSettings(const TZUVClientSettings& Block);
    // The display name of a record: its description, else its list name.
    String DisplayName(const TZUVClientSettings& Block, Integer Index) const;
};

extern TZUVClient_Form* ZUVClient_Form;
