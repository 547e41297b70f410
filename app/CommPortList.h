#pragma once
// The list of serial ports the connection window offers: the first eight ports present
// on this machine (a port another program holds counts as present).
#include <vector>

#include "app/SerialDrv.h"
#include "platform/rtl/StringList.h"

class TCustomComboBox;

// Fills Names with "COM n" and Table with the driver's port number of each (n - 1).
// When PortBox is given it gets the names and keeps its selection while that is still
// in range, else takes the first entry. With no port at all the user is told that a
// serial connection will not be possible.
void FillCommPortList(TStrings& Names, std::vector<SerialDrv::TComPortNumber>& Table, TCustomComboBox* PortBox);
