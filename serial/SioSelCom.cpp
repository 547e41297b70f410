#include "serial/SioSelCom.h"

#include <cstdio>
#include <memory>

#include "serial/SioWin32.h"

bool UseDispatcherForAvail = true;
bool ShowPortsInUse = true;

namespace {
// A refused open counts as a present port only when another program holds it.
bool HeldByAnother() { return ShowPortsInUse && GetLastError() == ERROR_ACCESS_DENIED; }
}  // namespace

bool IsPortAvailable(Cardinal ComNumber) {
    // The device name has room for five digits.
    if (ComNumber == 0 || ComNumber > 99999) return false;
    char name[12 + 1];
    std::snprintf(name, sizeof name, "\\\\.\\COM%u", static_cast<unsigned>(ComNumber));

    if (UseDispatcherForAvail) {
        // The dispatcher gives its port-list slot back when it goes, also on an exception.
        auto dispatcher = std::make_unique<TSioWin32Dispatcher>(nullptr);
        if (dispatcher->OpenCom(name, 64, 64) >= 0) {
            dispatcher->CloseCom();
            return true;
        }
        return HeldByAnother();
    }

    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, 0);
    if (port > 0) {
        CloseHandle(port);
        return true;
    }
    return HeldByAnother();
}
