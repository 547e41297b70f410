#pragma once
// The grid's clipboard: copy puts the cells as tab- and line-separated text, optionally
// the top-left cell's rich text ("Rich Text Format") and the cells' binary block
// ("TRedIzevozUvuv Cells"); cut copies and empties; paste takes the binary block, else
// rich text, else plain text, and with Navigation.AllowSmartClipboard continues number,
// float and date series over the selection. RegisterGridExchange connects the grid's
// clipboard keys, fill handle and drag and drop to this code.
#include "grid/VerAvur.h"

void RegisterGridExchange();

void CopyToClipBoard(TRedIzevozUvuv& Grid);
void CutToClipboard(TRedIzevozUvuv& Grid);
void CopySelectionToClipboard(TRedIzevozUvuv& Grid);
void CutSelectionToClipboard(TRedIzevozUvuv& Grid);
void PasteFromClipboard(TRedIzevozUvuv& Grid);
void PasteSelectionFromClipboard(TRedIzevozUvuv& Grid);

// The text of the rectangle as copy puts it; Disjunct leaves out the rows or columns a
// disjunct selection does not hold.
String ClipboardText(TRedIzevozUvuv& Grid, const TGridRect& R, bool Disjunct);
// Pastes the best format the clipboard holds at (ACol, ARow); the number of cells or
// fields taken.
int PasteFunc(TRedIzevozUvuv& Grid, int ACol, int ARow);
// Tab- and line-separated text at (ACol, ARow), growing the grid as its settings allow;
// the number of fields taken (the empty rest after a final line end counts one). 0 when
// the grid takes no paste.
int PasteText(TRedIzevozUvuv& Grid, int ACol, int ARow, const String& Text);
// X: most tab-separated fields in one line; Y: the number of lines ended by a CR.
TPoint PasteSize(const String& Text);
// Widens the selection to whole merged cells.
void CorrectSelection(TRedIzevozUvuv& Grid);
// After a paste of N cells or fields into the selection: fills it with the one value,
// or continues the date, integer or float series, or repeats the pasted block.
void PasteSeriesFill(TRedIzevozUvuv& Grid, int N);
