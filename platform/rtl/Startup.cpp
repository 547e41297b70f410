#include "platform/rtl/Startup.h"

void StartRuntime() {}
