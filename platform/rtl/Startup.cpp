/*
 * Takes the locale's format settings and puts them in force.
 */
#include "platform/rtl/Startup.h"

#include "platform/rtl/FormatSettings.h"

void StartRuntime() { SetFormatSettings(LocaleFormatSettings()); }
