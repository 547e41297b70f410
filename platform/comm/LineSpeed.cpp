// Kept apart: the kernel's termios2 header cannot share a file with <termios.h>.
#include "platform/comm/LineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetLineSpeed(int Fd, DWORD BitsPerSecond) {
    struct termios2 t {};
    if (ioctl(Fd, TCGETS2, &t) != 0) return false;
    // Both speed fields are cleared first: BOTHER shares its bits with the fixed rates, and
    // leftovers would select one of those.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = BitsPerSecond;
    t.c_ospeed = BitsPerSecond;
    if (ioctl(Fd, TCSETS2, &t) != 0) return false;
    // Read back, since a driver may accept the call yet settle on another rate.
    struct termios2 check {};
    return ioctl(Fd, TCGETS2, &check) == 0 && check.c_ospeed == BitsPerSecond;
}

DWORD GetLineSpeed(int Fd) {
    struct termios2 t {};
    if (ioctl(Fd, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}
