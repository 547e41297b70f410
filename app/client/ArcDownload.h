#pragma once
// The download of an instrument's own archive into the client's archive, table and charts:
// the blocks of a time range are found with the range and information requests, then
// selected and read one by one and turned into records as if the client had polled them.
#include <memory>

#include "app/client/Zuvclient_work.h"
#include "platform/ui/Forms.h"

class TLabel;
class TMemo;
class TZEVButton;
class TZEVDockButton;
class TZEVGroupBox;
class TZEVProgress;

class TArcDownload_Form : public TForm {
public:
    explicit TArcDownload_Form(TComponent* AOwner);
    ~TArcDownload_Form() override;

    // ---- components ----
    TMemo* PortSettings_Memo = nullptr;  // the connection line
    TZEVDockButton* PortSettings_ZEVDockButton = nullptr;
    TZEVGroupBox* Search_ZEVGroupBox = nullptr;  // "Поиск данных"
    TMemo* BeginTime_Memo = nullptr;
    TZEVDockButton* BeginTime_ZEVDockButton = nullptr;
    TMemo* EndTime_Memo = nullptr;
    TZEVDockButton* EndTime_ZEVDockButton = nullptr;
    TMemo* SectionsCount_Memo = nullptr;  // hidden
    TMemo* BlocksCount_Memo = nullptr;
    TMemo* BlocksNumMax_Memo = nullptr;
    TZEVButton* ForAllArc_ZEVButton = nullptr;
    TZEVButton* FindSection_ZEVButton = nullptr;
    TZEVGroupBox* Download_ZEVGroupBox = nullptr;  // "Загрузка данных"
    TZEVProgress* ArcDlProgress_ZEVProgress = nullptr;
    TLabel* ArcDlProgress_Label = nullptr;
    TZEVButton* StartArcDl_ZEVButton = nullptr;
    TZEVButton* StopArcDl_ZEVButton = nullptr;

    // ---- state ----
    Byte Downloading = 0;             // cleared by "Остановить": the download ends after its block
    Byte RequestStatus = 0;           // of the request waited for: 255 pending, 1 failed, 0 done
    String RequestErrorText;          // the engine's text of a failed request
    TZUVClientSettings ArcSettings;  // the downloaded instrument's block, from its first block

    // ---- events ----
    void FormShow(TObject* Sender);
    void PortSettings_ZEVDockButtonClick(TObject* Sender);
    void BeginTime_ZEVDockButtonClick(TObject* Sender);
    void EndTime_ZEVDockButtonClick(TObject* Sender);
    void FindSection_ZEVButtonClick(TObject* Sender);
    void ForAllArc_ZEVButtonClick(TObject* Sender);
    void StartArcDl_ZEVButtonClick(TObject* Sender);
    void StopArcDl_ZEVButtonClick(TObject* Sender);

    // ---- routines ----
    // The connection line, the search range and the three counters.
    void ShowArchiveSearchInfo();
    // Sends the range, reads what the instrument found in it and shows it; false (after
    // an error box) when a request failed.
    bool SearchDeviceArchive();
    void EnableArcDownloadControls(bool On);
    // With Start: searches again and downloads what was found; without: stops a running
    // download after its current block. The dialog closes after a complete download.
    void RunArchiveDownload(bool Start);
    // Walks the found blocks; false when the user gave up after a failed block.
    bool DownloadArchiveBlocks();

private:
    void CreateComponents();
    // Queues one of the archive requests and waits for its answer, serving the loop for
    // FixedSteps 10 ms steps first; false when it failed.
    bool ArchiveRequest(Integer Code, int FixedSteps);
    // One time dock button: the number dialog at the found time; OK takes it for the range.
    void EditRangeTime(bool Begin);
    // The records of one downloaded block, behind the client's last one.
    void AddDownloadedBlock(const Byte* Block, TClientSample& Previous);
    bool FRunning = false;  // a download loop runs (a second "Начать" waits for it to end)
};

extern TArcDownload_Form* ArcDownload_Form;
