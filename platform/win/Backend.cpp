#include "platform/win/Backend.h"

#include "platform/sys/Shell.h"

namespace {
TDisplayBackend* gBackend = nullptr;
}

// A display that shows windows to a user also opens what the program asks the shell to
// open; without one the requests are only recorded.
void SetDisplayBackend(TDisplayBackend* Backend) {
    gBackend = Backend;
    SetShellLaunches(Backend != nullptr);
}
TDisplayBackend* DisplayBackend() { return gBackend; }
