// The archive download's exchange with the instrument: the search of a time range, the
// walk over the found blocks, and each block turned into the client's records the way
// the instrument archive image reader turns the blocks of a file.
#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'

#include <algorithm>
#include <bit>

#include "app/Main.h"
#include "app/client/ArcDownload.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVProgress.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/MessageBoxes.h"

namespace {

constexpr DWORD ArcDownloadStepMs = 10;
constexpr int RangeRequestSteps = 200;  // the instrument searches its archive meanwhile
constexpr int BlockRequestSteps = 10;
constexpr Byte ArcHumidityRecordFlag = 0x80;  // clear: a КВР record, the byte is its sensor type
constexpr Integer ArcDefaultPollPeriod = 5;
const char* const ArcDownloadCaption = "Загрузка данных";
const char* const ArcDeviceErrorText = "Ошибка при работе с устройством:\n\r";
const char* const ArcNotQueuedText = "Запрос не поставлен в очередь";

Cardinal ArcLowFirst(const Byte* P, int Bytes) {
    Cardinal v = 0;
    for (int i = Bytes - 1; i >= 0; --i) v = v << 8 | P[i];
    return v;
}

Single ArcEntryValue(const Byte* Block, Integer K, Integer Which) {
    return std::bit_cast<Single>(ArcLowFirst(Block + 9 + K * ArchiveEntrySize + 1 + 4 * Which, 4));
}

// The day-based time of a Unix second count, counted in 64 bits: late entries of a block
// may lie past the 32-bit range.
TDateTime ArcEntryTime(Int64 Seconds) {
    return static_cast<TDateTime>(static_cast<long double>(Seconds) * (1.0L / 86400.0L) + 25569.0L);
}

// The record of the configurator's own instrument; an address outside the client's
// list has none, so the nearest one stands for it.
Integer ArcSlaveAddress() {
    return std::clamp<Integer>(Main_Form->NetAddr, FirstClientAddress, FirstClientAddress + ClientDeviceCount - 1);
}

}  // namespace

bool TArcDownload_Form::ArchiveRequest(Integer Code, int FixedSteps) {
    RequestErrorText.clear();
    if (!Main_Form->QueueModbusRequest(0, true, &RequestStatus, Code, &RequestErrorText)) {
        RequestStatus = RequestFailed;
        RequestErrorText = ArcNotQueuedText;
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
        const String text = ArcDeviceErrorText + RequestErrorText;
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
            complete = DownloadArchiveBlocks();
            FRunning = false;
            if (ZUVClient_Form != nullptr) {
                TRedIzevozUvuv* table = ZUVClient_Form->ZUVPoll_RedIzevozUvuv;
                if (table->RowCount() > 1) table->SetTopRow(1);
                ZUVClient_Form->SetClientPolling(false);
            }
        } else {
            Application->MessageBox("Нет данных для загрузки", ArcDownloadCaption, MB_ICONWARNING);
        }
    }
    Downloading = 0;
    EnableArcDownloadControls(true);
    if (complete) {
        Application->MessageBox("Данные успешно получены", ArcDownloadCaption, MB_ICONINFORMATION);
        SetModalResult(mrOk);
        Close();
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
            const String text = ArcDeviceErrorText + RequestErrorText + "\n\r\n\r           Остановить загрузку?";
            if (Application->MessageBox(text.c_str(), "Ошибка", MB_YESNO | MB_ICONERROR) == IDYES) return false;
        }
        ArcDlProgress_Label->SetCaption("Получено " + IntToStr(received) + " блоков из " + IntToStr(found));
        ArcDlProgress_ZEVProgress->SetPosition(static_cast<TZEVPercent>(received * 100 / found));

        const Byte* data = m.ArchiveBlock.data();
        if (ArcLowFirst(data, 4) != 0 && ZUVClient_Form != nullptr) {
            if (!built) {
                const Word interval = static_cast<Word>(ArcLowFirst(data + 4, 2));
                ArcSettings = TZUVClientSettings{};
                ArcSettings.ConnMode = m.ConnMode == ModbusTCPMode ? 1 : 0;
                ArcSettings.ClientMode = (data[8] & ArcHumidityRecordFlag) ? 0 : 1;
                ArcSettings.MBTCPIP_RTU = m.MBTCPIP_RTU ? 1 : 0;
                ArcSettings.PollPeriod = interval == 0 ? ArcDefaultPollPeriod : interval;
                ArcSettings.DaysPerFile = 1;
                TZUVDeviceSettings& device = ArcSettings.Device(ArcSlaveAddress());
                device.Polled = 1;
                device.Shown = 1;
                device.Colour = 255;
                ParseIPv4Text(m.DevIP, device.IPAddress.data());
                device.Port = PortTextToNumber(m.DevPort);
                // The download goes on over the connection it started on.
                const Integer mode = m.ConnMode;
                ZUVClient_Form->ApplyClientSettings(ArcSettings, true);
                if (m.ConnMode != mode) SetConnectionMode(mode);
                ZUVClient_Form->ClientArchive = NewClientArchive(1, 1);
                built = true;
            }
            AddDownloadedBlock(data, previous);
        }
        ++received;
        if (++block >= total) block = 0;
    } while (received < found && Downloading != 0);
    return true;
}

void TArcDownload_Form::AddDownloadedBlock(const Byte* Block, TClientSample& Previous) {
    TZUVClient_Form& client = *ZUVClient_Form;
    if (client.ClientArchive == nullptr) return;
    TClientArchive& archive = *client.ClientArchive;
    TZUVDeviceSettings& device = client.ZUVClientSettings.Device(ArcSlaveAddress());
    const Int64 start = static_cast<Integer>(ArcLowFirst(Block, 4));
    const Word interval = static_cast<Word>(ArcLowFirst(Block + 4, 2));
    const Byte flags = Block[8];
    const bool humidity = (flags & ArcHumidityRecordFlag) != 0;
    for (Integer k = 0; k < ArchiveBlockEntries; ++k) {
        const Byte entryFlags = Block[9 + k * ArchiveEntrySize];
        TClientSample sample = Previous;
        if (client.ZUVClientSettings.ClientMode == 0 && humidity) {
            sample.Humidity = ArcEntryValue(Block, k, 0);
            sample.Temperature = ArcEntryValue(Block, k, 1);
            sample.Status = entryFlags & 5;
        } else if (client.ZUVClientSettings.ClientMode == 0) {
            // A КВР block amid humidity ones: the last values stand, marked as a sensor error.
            sample.Status |= 4;
        } else {
            sample.Temperature = ArcEntryValue(Block, k, 0);
            sample.Status = (entryFlags & 0x40) >> 4;
            device.SensorType = flags;
            (k % 2 == 0 ? device.RangeLow : device.RangeHigh) = ArcEntryValue(Block, k, 1);
        }
        const TDateTime time = ArcEntryTime(start + Int64(interval) * k);
        client.ClientAddMeasurement(0, sample, time, "");
        TClientArchiveRecord& pending = archive.Records.back();
        pending.Time = time;
        pending.Samples[0] = sample;
        Previous = sample;
        AppendArchiveRecord(archive);
        ++archive.RecordCount;
        client.UpdateClientStatistics();
    }
}
