#pragma once
// Which display the program's windows go to, chosen from the environment: KVR_HEADLESS=1
// keeps them in memory (nothing is shown; for tests and scripted runs); otherwise the X
// server that DISPLAY names shows them. With neither the program cannot show anything.
#include "platform/rtl/Types.h"

enum class TDisplayChoice { Headless, X11, NoDisplay };

// Display: the value of DISPLAY; Headless: the value of KVR_HEADLESS (null when unset).
TDisplayChoice ChooseDisplay(const char* Display, const char* Headless);

// Installs the display the environment asks for. When there is none, or the X server
// cannot be reached, says so on standard error and ends the program with exit code 1.
void StartDisplay();
// Takes the X display down again (before the program ends); nothing for headless. False
// when the display was lost while the program ran (its server ended, or the connection to
// it broke), which it says on standard error.
bool StopDisplay();
