#pragma once
// The second binding of the visual-style library, with its own handle, loaded flag and
// function variables: the stand-alone spin edit draws its buttons through it.
#include "grid/VerXPVS.h"

namespace RUZXPVS {
// The binding, set up when the unit starts (on first use) and released at program end.
TThemeAPI& ThemeAPI();
void BindThemeAPI();
void UnbindThemeAPI();
}  // namespace RUZXPVS
