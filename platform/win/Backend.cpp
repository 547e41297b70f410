#include "platform/win/Backend.h"

#include "platform/win/SystemInfo.h"
#include "platform/win/WindowTable.h"

namespace {
TDisplayBackend* gBackend = nullptr;
}

void SetDisplayBackend(TDisplayBackend* Backend) {
    gBackend = Backend;
    // The desktop window is as large as the screen of the display in use.
    TSize screen = ScreenSize();
    wintable::TWindow& desktop = wintable::Desktop();
    desktop.Bounds = {0, 0, screen.cx, screen.cy};
    desktop.Client = desktop.Bounds;
}
TDisplayBackend* DisplayBackend() { return gBackend; }
