#pragma once
// Tells which serial ports this machine has: a port counts as present when it can be
// opened for exclusive use, or when it exists and another program holds it.
#include "platform/rtl/Types.h"

// Probe through a dispatcher (the default) rather than a plain open.
extern bool UseDispatcherForAvail;
// A port another program holds counts as present (the default).
extern bool ShowPortsInUse;

// Opens and at once closes "\\.\COM<ComNumber>"; false for 0 and for numbers above
// 99999, which have no port name. Changes no line setting, sends and receives nothing.
bool IsPortAvailable(Cardinal ComNumber);
