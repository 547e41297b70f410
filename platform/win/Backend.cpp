#include "platform/win/Backend.h"

#include "platform/sys/Shell.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowTable.h"

namespace {
TDisplayBackend* gBackend = nullptr;
}

// A display that shows windows to a user also opens what the program asks the shell to
// open; without one the requests are only recorded.
void SetDisplayBackend(TDisplayBackend* Backend) {
    gBackend = Backend;
    SetShellLaunches(Backend != nullptr);
    // The desktop window is as large as the screen of the display in use.
    TSize screen = ScreenSize();
    wintable::TWindow& desktop = wintable::Desktop();
    desktop.Bounds = {0, 0, screen.cx, screen.cy};
    desktop.Client = desktop.Bounds;
}
TDisplayBackend* DisplayBackend() { return gBackend; }
