// The client's poll cycle: starting and stopping, the cycle and step timers that send
// one request per tick through the configurator's engine, and the end of each cycle.
#include <algorithm>

#include "app/Main.h"
#include "app/WaitProgress.h"
#include "app/client/ClientArchiveFiles.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVButtonPanel.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/TimerComponent.h"

namespace {

constexpr Cardinal CommunicationErrorStatus = 0x80;

const char* const CommunicationErrorPrefix = "Ошибка связи: ";

void EnableClientButton(TZUVClient_Form& Form, TClientButton Button, bool On) {
    Form.ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Button)->SetEnabled(On);
}

}  // namespace

void TZUVClient_Form::SetClientPolling(bool On) {
    ClientPolling = On;
    if (Main_Form != nullptr) Main_Form->ClientPolling = On;
    EnableClientButton(*this, PollSettingsButton, !On);
    EnableClientButton(*this, StopPollButton, On);
    EnableClientButton(*this, OpenArchiveButton, !On);
    EnableClientButton(*this, GetArchiveButton, !On);
    ShowTableFilterState(ZUVClientSettings, false);

    if (On) {
        EnableArchiveButtons(false);
        EnableClientButton(*this, StartPollButton, false);
        PollIndex = 0;
        ClientPollStep = HumidityStep;
        for (TClientPollSlot& slot : PollSlots) slot.ParametersRead = 0;
        if (ClientArchive == nullptr) {
            ClientArchive = NewClientArchive(1, PollListCount);
        } else {
            // An archive kept from an earlier poll has no pending record any more: the
            // cycle must not write over its last measurement.
            AppendArchiveRecord(*ClientArchive);
            ++ClientArchive->RecordCount;
        }
    } else {
        ZUVWorkListPoll_Timer->SetEnabled(false);
        EnableClientButton(*this, StartPollButton, PollListCount > 0);
        EnableConnectionSettings(true);
        EnableScanControls(true);
        if (ClientArchive != nullptr && ClientArchive->RecordCount > 0) {
            --ClientArchive->RecordCount;
            ClientArchive->Records.resize(static_cast<std::size_t>(ClientArchive->RecordCount));
        }
        // The archive's buttons count the measurements kept, the pending record gone: a
        // poll stopped before its first record leaves nothing to save, print or export.
        EnableArchiveButtons(ClientArchive != nullptr && ClientArchive->RecordCount > 0);
        // The labels count what the table and a saved file hold, the pending record gone.
        UpdateClientStatistics();
    }
    FullPoll_Timer->SetEnabled(On);
}

void TZUVClient_Form::FullPoll_TimerTimer(TObject*) {
    FullPoll_Timer->SetEnabled(false);
    PollIndex = 0;
    ZUVWorkListPoll_Timer->SetEnabled(true);
}

void TZUVClient_Form::ZUVWorkListPoll_TimerTimer(TObject*) {
    ZUVWorkListPoll_Timer->SetEnabled(false);
    // The poll list may have been replaced under a running poll (a scan's list): the
    // cycle ends there.
    if (PollIndex < 0 || PollIndex >= PollListCount) {
        PollIndex = PollListCount;
        NextPollDevice();
        return;
    }
    TClientPollSlot& slot = *PollList[static_cast<std::size_t>(PollIndex)];
    const bool kvr = ZUVClientSettings.ClientMode == KvrFamily;
    for (;;) {
        switch (ClientPollStep) {
        case HumidityStep:
        case TemperatureStep:
            if (kvr) {
                ++ClientPollStep;
                continue;
            }
            break;
        case MeasuredValueStep:
            if (!kvr) {
                ++ClientPollStep;
                continue;
            }
            break;
        case DiscreteInputsStep: break;
        default:
            if (ClientPollStep >= FirstParameterStep && ClientPollStep <= LastPollStep && !slot.ParametersRead)
                break;
            if (ClientPollStep >= FirstParameterStep && ClientPollStep <= LastPollStep) {
                AnnotateColumnHints(PollIndex, slot);
                ShowColumnHints(PollIndex);
            }
            NextPollDevice();
            return;
        }
        break;
    }
    // An address of 0.0.0.0 makes the engine reach the device by its name.
    Main_Form->SendParameterRequest(nullptr, static_cast<Byte>(slot.Address), IPv4Text(slot.IPAddress.data()), slot.DomainName,
                                    IntToStr(slot.Port), ClientPollStep);
}

void TZUVClient_Form::NextPollDevice() {
    ClientPollStep = HumidityStep;
    ++PollIndex;
    if (PollIndex < PollListCount) {
        ZUVWorkListPoll_Timer->SetEnabled(true);
        return;
    }
    PollIndex = 0;
    ClientPollCycleDone();
    if (ClientPolling) FullPoll_Timer->SetEnabled(true);
}

void TZUVClient_Form::ClientPollError(const String& Text) {
    if (!ClientPolling) return;
    if (PollIndex >= 0 && PollIndex < PollListCount) {
        TClientPollSlot& slot = *PollList[static_cast<std::size_t>(PollIndex)];
        slot.ErrorText = Text;
        slot.Sample.Status = CommunicationErrorStatus;
    }
    ClientPollStep = PollStepFailed;
    ZUVWorkListPoll_Timer->SetEnabled(true);
}

void TZUVClient_Form::ClientPollCycleDone() {
    // The archive was replaced under the poll, or made for another poll list: the
    // cycle's record starts a new one rather than landing in the wrong samples.
    if (ClientArchive == nullptr || ClientArchive->RecordCount < 1 || ClientArchive->DeviceCount != PollListCount)
        ClientArchive = NewClientArchive(1, PollListCount);
    TClientArchive& archive = *ClientArchive;
    TClientArchiveRecord& pending = archive.Records[static_cast<std::size_t>(archive.RecordCount - 1)];
    pending.Time = Now();
    for (Integer i = 0; i < PollListCount; ++i) {
        const TClientPollSlot& slot = *PollList[static_cast<std::size_t>(i)];
        const String text = slot.Sample.Status & CommunicationErrorStatus ? CommunicationErrorPrefix + slot.ErrorText
                                                                          : String();
        ClientAddMeasurement(i, slot.Sample, pending.Time, text);
        pending.Samples[static_cast<std::size_t>(i)] = slot.Sample;
    }
    AppendArchiveRecord(archive);
    ++archive.RecordCount;
    UpdateClientStatistics();
    ShowPolledTimeRange();
    FollowLastRecord();
    RotateArchiveFile();
}

// Once the archive holds a file's length (the pending record counted), at most 20,000
// measurements, it goes into a file named after its first record and polling goes on
// into a fresh one. A file that cannot be written leaves the poll stopped and the
// archive as it was, for the user to save.
void TZUVClient_Form::RotateArchiveFile() {
    const TZUVClientSettings& block = ZUVClientSettings;
    const Integer limit =
        std::clamp(block.DaysPerFile, 1, ClientMaxDaysPerFile) * 86400 / std::max(block.PollPeriod, 1);
    if (ClientArchive->RecordCount < limit && ClientArchive->RecordCount < ClientMaxRecordsPerFile + 1) return;
    SetClientPolling(false);
    String name = ArchiveFileStem(ClientArchive->Records.front().Time) + ClientArchiveExt;
    const String folder = FieldText(block.ArcPathName);
    if (!folder.empty() && DirectoryExists(folder)) name = IncludeTrailingPathDelimiter(folder) + name;
    {
        // The file may take a while to reach a slow disk: the box counts it, the windows
        // are painted meanwhile, and the clearing of the archive goes on in the same box.
        // The poll is stopped first: nothing of it runs until the box is gone.
        TWaitProgress wait;
        if (!WriteClientArchive(*ClientArchive, block, name)) return;
        ClearClientArchive(false);
    }
    SetClientPolling(true);
}
