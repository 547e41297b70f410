/*
 * Answers None to every request, whatever the edit's state.
 */
#include "platform/ui/StdEditMenu.h"

TEditMenuCommand ShowEditMenu(TControl*, TPoint, const TEditMenuState&) { return TEditMenuCommand::None; }
