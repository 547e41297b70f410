#pragma once
// What the grid unit keeps for all grids: whether the date picker editor can be offered,
// the clipboard format of grid cells and the cursors shown over links and headers. The unit starts
// on first use (StartGridUnit, which every grid's constructor calls) and closes when the
// program ends.
#include "platform/rtl/Types.h"
#include "platform/gfx/Icon.h"
#include "platform/ui/ControlTypes.h"

// The high 32 bits of a file's version (major in the high word, minor in the low word),
// or -1 when the file has no version resource.
Integer QueryFileVersion(const String& FileName);

// Starts the unit once: OLE for the thread, the date picker check and the clipboard
// format. An OLE start-up failure raises "OleInitialize failed ($%x)".
void StartGridUnit();

// True when the common controls are 4.70 or later (decided at start-up).
bool DatePickerAvailable();
// The registered clipboard format "TRedIzevozUvuv Cells".
UINT GridClipboardFormat();

// The cursor over links; every grid's Loaded sets it to the hand point (-21).
extern TCursor LinkCursor;

// The grid's own cursors from the program's resources (8010 row select, 8011 column
// select, 8012 select all and the fill handle), loaded on first use and kept for the
// program's life; null when the resource is missing.
HCURSOR GridCursor(int Id);
