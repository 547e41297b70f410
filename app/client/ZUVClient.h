#pragma once
// The polling client's window: the instruments it polls, their table, charts and archives.
// This header holds the class; its sources are split by topic:
//   making it: ZUVClient.cpp (construction, the hand-offs it sets in the main window, the
//     button panel, clearing the archive), ZUVClientCommands.cpp (the button panel's
//     commands), Zuvclient_workApply.cpp (making a settings block the current one: the
//     poll list, series, legends, chart paging and the main window's connection)
//   the poll cycle: ZUVClientPoll.cpp (starting and stopping, the cycle and step timers,
//     a failed step, the end of a cycle in ClientPollCycleDone, the archive file's
//     rotation), ZUVClientPollReplies.cpp (each step's reply into the device's sample,
//     slot and record; the column hints its parameters annotate)
//   the table: ZUVClientTable.cpp (ClientAddMeasurement, which writes a record's row and
//     adds its points to the device's two series; clearing the table, replaying an
//     archive, the statistics, the table's colours and drawing), ZUVClientFilter.cpp (the
//     table page and its filter)
//   the charts: ZUVClientCharts.cpp (the chart page and the series, the scales, the time
//     range in the date and time edits, following the last record, the marks group's
//     choice in Marks_ZEVRadioGroupChange and the marks shown in ShowMarks, thinned, and
//     the set-point bands drawn before each draw of the series, the switch to 3-D in
//     Visible3D_CheckBoxClick), ZUVClientView3D.cpp (the side column's controls, made in
//     CreateViewControls: the view properties, the marks group, the 3-D view and its
//     scroll bars)
//   showing: ZUVClientShow.cpp (showing and closing, the list of shown devices),
//     ZUVClientViewSettings.cpp (the view settings in the settings file)
//   files and paper: ClientArchiveCommands.cpp (saving and opening archives),
//     ZUVClientExport.cpp (bitmaps, text file, workbook), ZUVClientPrint.cpp (the charts
//     on paper)
// Beside it: the settings block, the archive in memory and the scan list's hand-off
// (Zuvclient_work.h), the archive files (ClientArchiveFiles.h), the poll settings dialog
// (ZUVClientPollSettings.h) and the archive download (ArcDownload.h). ARCHITECTURE.md at
// the top of the tree follows a polled record to its row and its chart points.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/ClientPollSteps.h"
#include "app/client/ClientRecordTexts.h"
#include "app/client/Zuvclient_work.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/grids/Grids.h"

class TBrush;
class TChart;
class TChartSeries;
class TCheckBox;
class TCheckListBox;
class TFont;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TRedIzevozUvuv;
class TTimer;
class TVivIdovEdit;
class TWaitProgress;
class TZEVButton;
class TZEVButtonPanel;
class TZEVCheckBox;
class TZEVDrawEdge;
class TZEVGroupBox;
class TZEVRadioGroup;
class TZEVScrollBar;
class TZEVTrackBar;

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

// One polled device's 12 table columns, in their order from its first: humidity, then
// temperature or a КВР instrument's measured value, each with its regulation, relay and
// two set points; then heating and the sensor error.
enum TClientColumn : Integer {
    RHValueColumn, RHRegulationColumn, RHRelayColumn, RHUpperColumn, RHLowerColumn,
    TValueColumn, TRegulationColumn, TRelayColumn, TUpperColumn, TLowerColumn,
    HeatingColumn, SensorErrorColumn
};
constexpr Integer ClientColumnsPerDevice = SensorErrorColumn + 1;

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
    Byte ClientPollStep = HumidityStep;  // its step (TClientPollStep); PollStepFailed after a failure

    // Makes Block the current one: poll list, series, table columns, hints and the
    // main window's connection. With Ask, the user confirms losing the archive's
    // records first; false when the user refused (nothing changed then).
    bool ApplyClientSettings(const TZUVClientSettings& Block, bool Ask);
    // Drops the archive and resets the display; with Ask and records present, the user
    // confirms first. False when the user refused.
    bool ClearClientArchive(bool Ask);
    // Enables or greys the buttons that work on an archive with records: clear, save,
    // print, the picture and text files and the Excel export.
    void EnableArchiveButtons(bool On);

    // Starts (with a new archive when there is none) or stops polling; stopping drops
    // the pending record and gives the connection controls back.
    void SetClientPolling(bool On);
    // The button panel's commands.
    void ZUVClient_ZEVButtonPanelButtonClick(TObject* Sender, TObject* Button, Integer Index);
    // A new cycle starts with the first device.
    void FullPoll_TimerTimer(TObject* Sender);
    // One request of the current device's next step, or on to the next device.
    void ZUVWorkListPoll_TimerTimer(TObject* Sender);
    // The engine's answers to a step: the good reply's data, or the failure's text.
    void ClientPollResponse(std::span<const Byte> Data);
    void ClientPollError(const String& Text);
    // The cycle's record is stamped, shown and kept; the archive goes to a file once
    // it holds a file's length.
    void ClientPollCycleDone();

    // ---- the table, the charts and the window's view ----
    // Controls of the side column, the statistics, the chart page and the table filter.
    TZEVCheckBox* LastPageSet_ZEVCheckBox = nullptr;   // follow the last record
    TZEVCheckBox* RELREGView_ZEVCheckBox = nullptr;    // regulation columns and set-point bands
    TZEVCheckBox* ScaleLastPage_ZEVCheckBox = nullptr; // never shown; starts ticked
    TZEVRadioGroup* Marks_ZEVRadioGroup = nullptr;
    TCheckBox* Visible3D_CheckBox = nullptr;
    TZEVScrollBar* Rotation3D_ScrollBar = nullptr;
    TZEVScrollBar* Elevation3D_ScrollBar = nullptr;
    TZEVScrollBar* Perspective3D_ScrollBar = nullptr;
    TLabel* MeasCount_Label = nullptr;
    TLabel* MeasTime_Label = nullptr;
    TPanel* ChartPage_Panel = nullptr;  // the chart page: humidity panel, control strip, temperature panel
    TPanel* RH_Panel = nullptr;
    TPanel* TC_Panel = nullptr;
    TPanel* ChartControl_Panel = nullptr;
    TVivIdovEdit* RHGraphMaxVal_VivIdovEdit = nullptr;
    TVivIdovEdit* RHGraphMinVal_VivIdovEdit = nullptr;
    TVivIdovEdit* TCGraphMaxVal_VivIdovEdit = nullptr;
    TVivIdovEdit* TCGraphMinVal_VivIdovEdit = nullptr;
    TZEVButton* ResetGraph_Button = nullptr;
    TZEVCheckBox* HorizAxis_Automatic_ZEVCheckBox = nullptr;
    TVivIdovEdit* BeginDate_VivIdovEdit = nullptr;
    TVivIdovEdit* BeginTime_VivIdovEdit = nullptr;
    TVivIdovEdit* EndDate_VivIdovEdit = nullptr;
    TVivIdovEdit* EndTime_VivIdovEdit = nullptr;
    TZEVGroupBox* TableFilter_ZEVGroupBox = nullptr;
    TZEVDrawEdge* TableFilterDownBound_ZEVDrawEdge = nullptr;  // etched frames around each bound's controls
    TZEVDrawEdge* TableFilterUpBound_ZEVDrawEdge = nullptr;
    TZEVTrackBar* TableFilterUpBound_ZEVTrackBar = nullptr;
    TZEVTrackBar* TableFilterDownBound_ZEVTrackBar = nullptr;
    TVivIdovEdit* TableFilterUpBound_VivIdovEdit = nullptr;
    TVivIdovEdit* TableFilterDownBound_VivIdovEdit = nullptr;
    TImage* TableFilterUpBound_Image = nullptr;
    TImage* TableFilterDownBound_Image = nullptr;
    TLabel* TableFilterUpBound_Label = nullptr;
    TLabel* TableFilterDownBound_Label = nullptr;
    TZEVButton* TableFilterSwOn_ZEVButton = nullptr;
    TZEVButton* TableFilterSwOff_ZEVButton = nullptr;
    TZEVRadioGroup* TableFilterZUVParSel_ZEVRadioGroup = nullptr;
    TZEVRadioGroup* TableFilterDevsLogic_ZEVRadioGroup = nullptr;
    TZEVRadioGroup* TableFilterLogic_ZEVRadioGroup = nullptr;

    // Table state: the row the next record fills, and whether the record being filled
    // passes the filter so far.
    Integer NextClientRow = 1;
    Byte RecordFilterState = 0;
    // The time cell written last: every device of a record has the record's time, and
    // the row's time cell is written once for them all (row 0: none written).
    Integer TimeCellRow = 0;
    TDateTime TimeCellTime = 0;
    // The texts of each poll-list entry's four set points, as its rows show them.
    std::vector<std::array<TClientFixedTextMemo, 4>> SetPointTexts;
    // The labels of the points, by the heating and sensor-error states they tell.
    std::array<TClientPointLabelMemo, 4> PointLabels;
    // Chart state: the horizontal axes follow the data; programmatic updates of the
    // date and time edits are under way.
    Byte HorizAxisAutomatic = 1;
    Byte TimeEditsSuppressed = 0;

    // Empties the table and every series. A clear counts the rows it frees in Wait, which
    // it hands back to the system as it goes.
    void ResetClientTable(TWaitProgress* Wait = nullptr);
    void UpdateClientColumnWidths();
    void UpdateClientStatistics();
    // Adds poll-list entry Entry's sample taken at Time to its series and to the table's
    // current row; Text is the device's error text ("" when none).
    void ClientAddMeasurement(Integer Entry, const TClientSample& Sample, TDateTime Time, const String& Text);
    // The two halves of ClientAddMeasurement: the sample's points onto the entry's series,
    // and its cells into the table's current row.
    void AddMeasurementPoints(Integer Entry, const TClientSample& Sample, TDateTime Time, const String& Text);
    void AddMeasurementCells(Integer Entry, const TClientSample& Sample, TDateTime Time, const String& Text);
    // The last filled row in view and selected.
    void ScrollClientTableToLast();
    void ZUVPoll_RedIzevozUvuvGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                                           TFont* AFont);
    void ZUVPoll_RedIzevozUvuvDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
    void ZUVPoll_RedIzevozUvuvTopLeftChanged(TObject* Sender);

    // The filter controls show Block's filter; the bounds are kept inside the range of
    // the filtered value, the one edited last winning when they cross.
    void ShowTableFilterState(TZUVClientSettings& Block, bool UpperEdited);
    void EnableTableFilterControls(const TZUVClientSettings& Block, bool Editable);
    void TableFilterUpBound_ZEVTrackBarChange(TObject* Sender);
    void TableFilterDownBound_ZEVTrackBarChange(TObject* Sender);
    void TableFilterUpBound_VivIdovEditChange(TObject* Sender);
    void TableFilterDownBound_VivIdovEditChange(TObject* Sender);
    void TableFilterSwOn_ZEVButtonClick(TObject* Sender);
    void TableFilterSwOff_ZEVButtonClick(TObject* Sender);
    void TableFilterZUVParSel_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void TableFilterDevsLogic_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void TableFilterLogic_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);

    // Vertical scales from the catalogue's limits, horizontal ones automatic, marks hidden.
    void ResetClientChartScales();
    void RHGraphMaxVal_VivIdovEditChange(TObject* Sender);
    void RHGraphMinVal_VivIdovEditChange(TObject* Sender);
    void TCGraphMaxVal_VivIdovEditChange(TObject* Sender);
    void TCGraphMinVal_VivIdovEditChange(TObject* Sender);
    void ResetGraph_ButtonClick(TObject* Sender);
    void RH_ChartScroll(TObject* Sender);
    void RH_ChartZoom(TObject* Sender);
    void TC_ChartScroll(TObject* Sender);
    void TC_ChartZoom(TObject* Sender);
    void SyncHorizontalAxis(TChartSeries* Target, TChartSeries* Source);
    void Marks_ZEVRadioGroupChange(TObject* Sender, Integer ButtonIndex);
    void Visible3D_CheckBoxClick(TObject* Sender);
    void Rotation3D_ScrollBarChange(TObject* Sender);
    void Elevation3D_ScrollBarChange(TObject* Sender);
    void Perspective3D_ScrollBarChange(TObject* Sender);
    void LegendView_ZEVCheckBoxChange(TObject* Sender);
    void BeginDate_VivIdovEditChange(TObject* Sender);
    void BeginTime_VivIdovEditChange(TObject* Sender);
    void EndDate_VivIdovEditChange(TObject* Sender);
    void EndTime_VivIdovEditChange(TObject* Sender);
    void HorizAxis_Automatic_ZEVCheckBoxClick(TObject* Sender);
    void HorizAxis_Automatic_ZEVCheckBoxChange(TObject* Sender);
    void ScaleLastPage_ZEVCheckBoxChange(TObject* Sender);
    void LastPageSet_ZEVCheckBoxChange(TObject* Sender);
    void RH_ChartBeforeDrawSeries(TObject* Sender);
    void TC_ChartBeforeDrawSeries(TObject* Sender);
    // Sets the begin or end of every series' horizontal axis to Date's day and Time's
    // time of day; 0, or the opposite bound that the limit would cross (refused).
    TDateTime SetClientTimeLimit(bool Begin, TDateTime Date, TDateTime Time, bool Automatic);
    void ShowClientTimeLimit(bool Begin, TDateTime Value);
    // Both limits' edits show the time range of Series' horizontal axis.
    void ShowTimeRangeOf(TChartSeries* Series);
    void DrawSetpointLines(TChart* Chart, TChartSeries* Series, const TClientPollSlot& Slot, Single Upper, Single Lower);
    // Marks on every n-th point: every point when the visible points' marks fit a chart
    // Width wide side by side, else one and a half times the whole visible points per
    // mark that fits, rounded down; 0 when the series has no mark to measure.
    static Integer MarksDrawEvery(Integer Visible, Integer Widest, Integer ChartWidth);

    // After a polled record: the time-range edits follow an automatic horizontal axis,
    // and the charts and the table follow the last record when asked to.
    void ShowPolledTimeRange();
    void FollowLastRecord();
    // The column hints of poll-list entry Entry changed: the table shows them anew.
    void ShowColumnHints(Integer Entry);
    void FormResize(TObject* Sender);
    // Shows the window and its poll settings dialog after a scan has filled the list.
    void ShowWithPollSettings();

    // ---- showing and closing, the view settings and the device visibility list ----
    // Showing hides the main window (leaving the UDP search mode, which cannot poll) and
    // reads the view settings; closing stops polling, writes them and shows it again.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ReadClientViewSettings(const String& FileName);
    void WriteClientViewSettings(const String& FileName);
    // Why the settings file could not be read when the window was shown (an errno value):
    // the view's defaults then never replace what it holds.
    int ClientViewReadError = 0;
    // An entry per polled device, in its colour; at least one stays ticked.
    void VisibleWrkLst_CheckListBoxClickCheck(TObject* Sender);
    void VisibleWrkLst_CheckListBoxDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    // Whether the window shows an archive's records: drawing them anew may take a while.
    bool ChartsHoldRecords() const;
    // The list's hint: the whole name of the entry at X, Y (client coordinates).
    void ShowDeviceNameHint(int X, int Y);
    void ZUVClient_PageControlChange(TObject* Sender);
    TPageControl* ZUVClient_PageControl = nullptr;

    // ---- archive files: the save and open commands ----
    // Saves the archive in a client archive file the user names (proposed from the
    // first record's time); a name in use is replaced only when the user agrees.
    void SaveClientArchiveDialog();
    // Clears the archive (asking when it holds records), then opens a client archive
    // file or an instrument archive image and makes it the window's archive and block.
    void OpenClientArchiveDialog();
    // Fills the table and the charts with every record of Archive.
    void ReplayClientArchive(const TClientArchive& Archive);

    // ---- exports and printing: the charts as bitmaps, the table as text and as a
    // workbook, both charts on paper ----
    // Each export asks for a folder and names its files after the first record's time.
    void SaveClientChartBitmaps();
    void SaveClientTableText();
    void ExportClientTableXls();
    // Prints the humidity and the temperature chart on two landscape pages, one
    // document per copy.
    void PrintClientCharts();
    class TPrintDialog* ZUVClient_PrintDialog = nullptr;  // made with the first print

private:
    void CreateComponents();
    // The controls of the side column, the chart page and the table page, and the series.
    void CreateViewControls(TWinControl* Side);
    void CreateChartControls(TWinControl* Page);
    void CreateTableControls(TWinControl* Page);
    void CreateClientSeries();
    void HookWindowEvents();  // showing, closing, the visibility list and the pages
    void HookClientTableEvents();
    // Thins each shown device's marks on Chart to what fits its width, before they are drawn.
    void ThinMarks(TChart* Chart, bool Humidity);
    // The series' widest mark (MaxMarkWidth). Points only come at the end of a series
    // while it is shown: the widths are measured once for the points a series holds when
    // its marks are chosen, and then for each point added; again for drawing at another
    // resolution (paper, and back on the screen).
    Integer WidestMark(TChartSeries* Series);
    // The points of the shown devices' series: the marks a choice of marks measures.
    Int64 ShownMarkCount() const;
    // Shows the marks of every series, measuring those of the shown devices first, with
    // Wait (when given) counting the marks measured.
    void ShowMarks(TWaitProgress* Wait);
    struct TMarkWidthMemo {
        Integer Count = 0;   // the points measured: the series' first Count
        Integer Widest = 0;
        int PixelsPerInch = 0;  // of the canvas they were measured on
    };
    // Forgotten with every choice of marks, and a series' own when it is emptied.
    std::unordered_map<const TChartSeries*, TMarkWidthMemo> FMarkWidths;
    void SetpointBands(TChart* Chart, bool Humidity);
    bool FShowingTableFilter = false;  // the filter controls are being set from the block
    // A device column's header hint broken into lines, with what it was broken for (the
    // text, the room, the font's name, height, style, character set, pitch, quality and
    // resolution): a paint breaks a header again only when one of them changed.
    struct THeaderLines {
        String Text;
        Integer Room = -1;
        String FontName;
        int FontHeight = 0, Charset = 0, Pitch = 0, Quality = 0, PixelsPerInch = 0;
        std::uint64_t Style = 0;
        Integer LineHeight = 0;
        std::vector<String> Lines;
    };
    std::vector<THeaderLines> FHeaderLines;  // by column less one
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
