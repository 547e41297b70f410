#pragma once
// The context menu of an edit: Undo, Cut, Copy, Paste, Delete and Select All, each
// enabled by what the edit can do at the moment.
#include "platform/rtl/Geometry.h"

class TControl;

struct TEditMenuState {
    bool CanUndo = false;
    bool HasSelection = false;
    bool CanCopy = false;
    bool CanPaste = false;
    bool CanSelectAll = false;
    bool ReadOnly = false;
};

enum class TEditMenuCommand { None, Undo, Cut, Copy, Paste, Delete, SelectAll };

// Shows the menu at a screen point for Control and answers the command chosen.
TEditMenuCommand ShowEditMenu(TControl* Control, TPoint ScreenPos, const TEditMenuState& State);
