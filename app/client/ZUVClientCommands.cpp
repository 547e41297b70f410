// The client window's button panel: every command of the window runs from here, by the
// number of the button pressed.
#include "app/client/ArcDownload.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"

// Turns the index of a pressed panel button into one client action and keeps no state of its own;
// the two sender arguments go unused. The forms opened here run modally and are skipped while
// their global pointer is null, and an index without a case does nothing.
void TZUVClient_Form::ZUVClient_ZEVButtonPanelButtonClick(TObject*, TObject*, Integer Index) {
    switch (Index) {
    case PollSettingsButton:
        if (ZUVClient_PollSettings_Form != nullptr) ZUVClient_PollSettings_Form->ShowModal();
        break;
    case StartPollButton:
        // Polling is switched on only once ClearClientArchive returns true; the clear button below
        // ignores that result.
        if (ClearClientArchive(true)) SetClientPolling(true);
        break;
    case StopPollButton: SetClientPolling(false); break;
    case GetArchiveButton:
        if (ArcDownload_Form != nullptr) ArcDownload_Form->ShowModal();
        break;
    case ClearArchiveButton: ClearClientArchive(true); break;
    case SaveArchiveButton: SaveClientArchiveDialog(); break;
    case OpenArchiveButton: OpenClientArchiveDialog(); break;
    case PrintChartsButton: PrintClientCharts(); break;
    case SaveBitmapsButton: SaveClientChartBitmaps(); break;
    case SaveTextButton: SaveClientTableText(); break;
    case ExportXlsButton: ExportClientTableXls(); break;
    default: break;
    }
}
