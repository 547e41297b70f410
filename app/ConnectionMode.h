#pragma once
// How the configurator reaches an instrument: the main window's setting ConnMode, and the
// polling client's, which knows only the first two modes.
#include "platform/rtl/Types.h"

enum TConnectionMode : Integer { SerialMode = 0, ModbusTCPMode = 1, UDPMode = 2 };
