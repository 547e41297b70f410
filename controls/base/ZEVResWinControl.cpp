/*
 * Destroys a window only if its handle exists, never creating one first.
 */
#include "controls/base/ZEVResWinControl.h"

void ZEVFreeResources(TWinControl* Control) {
    if (Control != nullptr && Control->HandleAllocated()) Control->DestroyHandle();
}
