// The configurator program. Its windows are made in an order where each may use the
// ones made before it; the mode dialog, made late, shows the connection window, which
// is the first window the user sees. The main window stays hidden until a connection
// is made or declined, and closing it ends the program. A display lost meanwhile ends
// the program too, through the main window's close, and with exit code 1.
#include <memory>

#include "app/program/ConfiguratorRun.h"
#include "platform/backend/x11/DisplayStart.h"
#include "platform/rtl/Startup.h"
#include "platform/ui/Application.h"

int main() {
    StartRuntime();  // the locale's date, time and number formats, before anything shows one
    StartDisplay();
    auto app = std::make_unique<TApplication>(nullptr);
    SetApplicationInstance(app.get());
    const int code = RunConfigurator(*app);
    app.reset();
    return StopDisplay() ? code : 1;
}
