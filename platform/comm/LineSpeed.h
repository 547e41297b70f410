#pragma once
// Line speeds in bits per second, set and read through the system's arbitrary-speed
// interface so rates without a termios constant (14400, 56000, 128000, 256000) work
// wherever the line accepts them.
#include "platform/rtl/Types.h"

// True when the line took the speed.
bool SetLineSpeed(int Fd, DWORD BitsPerSecond);
// The output speed, or 0 when it cannot be read.
DWORD GetLineSpeed(int Fd);
