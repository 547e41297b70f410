#pragma once
// The port table: which device stands behind "COM n". With COM_PORTS set
// ("COM1=/dev/ttyUSB0;COM7=/tmp/ttyV0") it is exactly that list (set and empty: no
// ports). Otherwise COM1, COM2, ... are the serial devices present: stable names from
// /dev/serial/by-id first, then /dev/ttyUSB*, /dev/ttyACM* and the /dev/ttyS* with a
// UART behind them, each device once.
#include <vector>

#include "platform/rtl/Types.h"

struct TComPortEntry {
    Integer Number;  // n of "COM n"
    String Device;   // the path opened for it
};

std::vector<TComPortEntry> ComPortTable();
// The device of COM n, or an empty text when the table has no such port.
String ComPortDevice(Integer Number);
// The n of "COMn" or "\\.\COMn" (letters in any case, n without leading zeros), or 0
// for any other name.
Integer ComPortNumberOfName(const String& Name);
