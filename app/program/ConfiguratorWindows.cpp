#include "app/program/ConfiguratorWindows.h"

#include "app/Adjustment.h"
#include "app/IpInput.h"
#include "app/Main.h"
#include "app/ModeSelect.h"
#include "app/NumInput.h"
#include "app/PortSettings.h"
#include "app/WaitMsg.h"
#include "app/client/ArcDownload.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "platform/ui/Application.h"

void CreateConfiguratorWindows(TApplication& App) {
    App.CreateForm<TMain_Form>();
    CreateWindowsAfterMain(App);
}

// Each window may use the ones made before it. The mode dialog selects the first model,
// starts the dispatcher and shows the connection window.
void CreateWindowsAfterMain(TApplication& App) {
    App.CreateForm<TPortSettings_Form>();
    App.CreateForm<TWaitMsg_Form>();
    App.CreateForm<TZUVClient_PollSettings_Form>();
    App.CreateForm<TZUVClient_Form>();
    App.CreateForm<TAdjustment_Form>();
    App.CreateForm<TModeSelect_Form>();
    App.CreateForm<TNumInput_Form>();
    App.CreateForm<TIpInput_Form>();
    App.CreateForm<TArcDownload_Form>();
}
