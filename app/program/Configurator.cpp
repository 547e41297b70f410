// The configurator program. Its windows are made in an order where each may use the
// ones made before it; the mode dialog, made late, shows the connection window, which
// is the first window the user sees. The main window stays hidden until a connection
// is made or declined, and closing it ends the program.
#include <memory>

#include "app/Adjustment.h"
#include "app/Main.h"
#include "app/ModeSelect.h"
#include "app/PortSettings.h"
#include "app/client/ArcDownload.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "platform/backend/x11/DisplayStart.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

namespace {

void CreateWindows(TApplication& App) {
    App.CreateForm<TMain_Form>();
    App.CreateForm<TPortSettings_Form>();
    App.CreateForm<TZUVClient_PollSettings_Form>();
    App.CreateForm<TZUVClient_Form>();
    App.CreateForm<TAdjustment_Form>();
    App.CreateForm<TModeSelect_Form>();
    App.CreateForm<TArcDownload_Form>();
}

}  // namespace

int main() {
    StartDisplay();
    auto app = std::make_unique<TApplication>(nullptr);
    SetApplicationInstance(app.get());
    try {
        app->Initialize();
        app->SetTitle("");
        CreateWindows(*app);
        app->SetShowMainForm(false);
        app->Run();
    } catch (Exception& e) {
        app->ShowException(&e);
    } catch (...) {
        Exception unknown("");
        app->ShowException(&unknown);
    }
    app.reset();
    StopDisplay();
    return 0;
}
