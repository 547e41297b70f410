// The archive download's exchange with the instrument: the search of a time range, the
// walk over the found blocks, and each block turned into the client's records, taken
// apart as the instrument archive image reader takes the blocks of a file.
#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'

#include "app/Main.h"
#include "app/SharedTexts.h"
#include "app/client/ArcDownload.h"
#include "app/client/ArchiveBlocks.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVProgress.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/MessageBoxes.h"

namespace {

constexpr DWORD ArcDownloadStepMs = 10;
constexpr int RangeRequestSteps = 200;  // the instrument searches its archive meanwhile
constexpr int BlockRequestSteps = 10;
const char* const ArcDownloadCaption = "Загрузка данных";

// The record of the configurator's own instrument.
Integer ArcSlaveAddress() { return ArchiveSlaveAddress(Main_Form->NetAddr); }

}  // namespace

bool TArcDownload_Form::ArchiveRequest(Integer Code, int FixedSteps) {
    RequestErrorText.clear();
    if (!Main_Form->QueueModbusRequest(0, true, &RequestStatus, Code, &RequestErrorText)) {
        RequestStatus = RequestFailed;
        RequestErrorText = NotQueuedText;
        return false;
    }
    for (int i = 0; i < FixedSteps; ++i) {
        Sleep(ArcDownloadStepMs);
        Application->ProcessMessages();
    }
    while (RequestStatus == RequestPending && !Application->Terminated()) Application->HandleMessage();
    return RequestStatus == RequestDone;
}

bool TArcDownload_Form::SearchDeviceArchive() {
    if (Main_Form == nullptr) return false;
    TMain_Form& m = *Main_Form;
    EnableArcDownloadControls(false);
    m.ArchiveInfo.Sections = 0;
    m.ArchiveInfo.FoundBlocks = 0;
    m.ArchiveInfo.TotalBlocks = 0;
    Screen->SetCursor(crHourGlass);
    const bool ok = ArchiveRequest(SetArchiveRange, RangeRequestSteps) && ArchiveRequest(GetArchiveInfo, 0);
    EnableArcDownloadControls(true);
    Screen->SetCursor(crDefault);
    if (ok) {
        m.ArchiveRangeBegin = m.ArchiveInfo.RangeBegin;
        m.ArchiveRangeEnd = m.ArchiveInfo.RangeEnd;
    } else {
        const String text = DeviceErrorPrefix + RequestErrorText;
        Application->MessageBox(text.c_str(), "Ошибка", MB_ICONERROR);
    }
    ShowArchiveSearchInfo();
    return ok;
}

void TArcDownload_Form::RunArchiveDownload(bool Start) {
    bool complete = false;
    if (Start && Main_Form != nullptr) {
        SearchDeviceArchive();
        const TArchiveInfo& info = Main_Form->ArchiveInfo;
        // Only a ring the blocks lie in can be walked: an answer naming blocks outside
        // it, or none, has nothing to download.
        const bool usable = info.TotalBlocks >= 1 && info.FirstBlock < info.TotalBlocks &&
                            info.LastBlock < info.TotalBlocks && info.FoundBlocks >= 1;
        if (usable) {
            Downloading = 1;
            EnableArcDownloadControls(false);
            ArcDlProgress_Label->SetCaption("");
            ArcDlProgress_ZEVProgress->SetPosition(0);
            FRunning = true;
            {
                TScopeExit stopRunning([&] { FRunning = false; });
                complete = DownloadArchiveBlocks();
            }
            // The count of the last block is on the screen before the controls are reset
            // and a box comes: the next block's wait would have painted it.
            Application->ProcessPaintMessages();
            if (ZUVClient_Form != nullptr) {
                TRedIzevozUvuv* table = ZUVClient_Form->ZUVPoll_RedIzevozUvuv;
                if (table->RowCount() > 1) table->SetTopRow(1);
                ZUVClient_Form->SetClientPolling(false);
                // The records came as a poll's do: the time strip shows their range, as
                // it shows the polled range after a poll cycle.
                ZUVClient_Form->ShowPolledTimeRange();
            }
        } else {
            Application->MessageBox("Нет данных для загрузки", ArcDownloadCaption, MB_ICONWARNING);
        }
    }
    Downloading = 0;
    EnableArcDownloadControls(true);
    if (complete) {
        Application->MessageBox("Данные успешно получены", ArcDownloadCaption, MB_ICONINFORMATION);
        // A modal showing ends with OK; closing it would make it a cancel.
        if (FormState().contains(fsModal)) SetModalResult(mrOk);
        else Close();
    }
}

bool TArcDownload_Form::DownloadArchiveBlocks() {
    TMain_Form& m = *Main_Form;
    const Integer found = m.ArchiveInfo.FoundBlocks;
    const Integer total = m.ArchiveInfo.TotalBlocks;
    Integer received = 0;
    Integer block = m.ArchiveInfo.FirstBlock;
    bool built = false;
    TClientSample previous;
    do {
        m.ArchiveBlockNumber = static_cast<Word>(block);
        while (!(ArchiveRequest(SelectArchiveBlock, BlockRequestSteps) &&
                 ArchiveRequest(GetArchiveBlock, BlockRequestSteps))) {
            const String text = DeviceErrorPrefix + RequestErrorText + "\n\r\n\r           Остановить загрузку?";
            if (Application->MessageBox(text.c_str(), "Ошибка", MB_YESNO | MB_ICONERROR) == IDYES) return false;
        }
        const Byte* data = m.ArchiveBlock.data();
        const TArchiveBlock taken = TakeArchiveBlock(data);
        if (taken.Start != 0 && ZUVClient_Form != nullptr) {
            if (!built) {
                TImageConnection connection = MainWindowImageConnection();
                connection.SlaveAddress = ArcSlaveAddress();
                BuildArchiveSettings(taken, connection, ArcSettings);
                // The download goes on over the connection it started on.
                const Integer mode = m.ConnMode;
                ZUVClient_Form->ApplyClientSettings(ArcSettings, true);
                if (m.ConnMode != mode) SetConnectionMode(mode);
                ZUVClient_Form->ClientArchive = NewClientArchive(1, 1);
                built = true;
            }
            AddDownloadedBlock(data, previous);
        }
        // The block just read counts: the last one fills the bar.
        ++received;
        ArcDlProgress_Label->SetCaption("Получено " + IntToStr(received) + " блоков из " + IntToStr(found));
        ArcDlProgress_ZEVProgress->SetPosition(static_cast<TZEVPercent>(Int64(received) * 100 / found));
        if (++block >= total) block = 0;
    } while (received < found && Downloading != 0);
    return true;
}

void TArcDownload_Form::AddDownloadedBlock(const Byte* Block, TClientSample& Previous) {
    TZUVClient_Form& client = *ZUVClient_Form;
    if (client.ClientArchive == nullptr) return;
    TClientArchive& archive = *client.ClientArchive;
    // Each sample is shown as it comes, the way the poll adds its own.
    TakeArchiveEntries(TakeArchiveBlock(Block), client.ZUVClientSettings, ArcSlaveAddress(), Previous,
                       [&](const TClientSample& Sample, TDateTime Time) {
                           client.ClientAddMeasurement(0, Sample, Time, "");
                           AppendArchiveEntry(archive, Sample, Time);
                           client.UpdateClientStatistics();
                       });
}
