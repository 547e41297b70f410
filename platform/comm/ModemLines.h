#pragma once
// How the layer reads and drives a port's modem lines (the system's TIOCM_ bits). The
// system's calls serve unless a stand-in is installed: a pseudo-terminal has no modem
// lines, so a test that needs them installs one that plays them.
#include <functional>

struct TModemLineAccess {
    // The lines now; false when the device has none.
    std::function<bool(int Fd, int& Lines)> Get;
    // Raises (On) or drops the given output lines; false when the device has none.
    std::function<bool(int Fd, int Lines, bool On)> Set;
};

// Installs a stand-in for devices opened from now on; empty functions restore the
// system's calls.
void SetModemLineAccess(TModemLineAccess Access);

bool GetModemLines(int Fd, int& Lines);
bool SetModemLines(int Fd, int Lines, bool On);
