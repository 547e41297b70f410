#pragma once
// The grid's plain-text files: the text cell file (every cell text and column width,
// written and read back), the same lines in a caller's stream, the fixed-width text
// table, fixed-width columns with given widths or cut positions, and the text measures
// they use. Errors raise EVerAvurError.
#include "grid/VerAvur.h"

class TIntList;
class TStream;

// Text cell file: the size line, a "cw" line per column, a line per non-empty cell.
void SaveToFile(TRedIzevozUvuv& Grid, const String& FileName);
// Resizes the grid from the size line and loads widths and texts; a size line out of
// bounds raises before the grid changes.
void LoadFromFile(TRedIzevozUvuv& Grid, const String& FileName);
// The same lines at the stream's position, cells relative to the save range. The load
// stops before the first line that is neither a width nor a cell line.
void SaveToStream(TRedIzevozUvuv& Grid, TStream* Stream);
void LoadFromStream(TRedIzevozUvuv& Grid, TStream* Stream);
// Every row, columns padded to their longest line and aligned like their cells;
// further lines of multi-line cells below the row's line.
void SaveToASCII(TRedIzevozUvuv& Grid, const String& FileName);
// Widths: characters per column of the save range; missing ones are appended.
void SaveToFixed(TRedIzevozUvuv& Grid, const String& FileName, TIntList* Widths);
// Positions (from 1): n + 1 positions delimit n fields per line.
void LoadFromFixed(TRedIzevozUvuv& Grid, const String& FileName, TIntList* Positions);

// Longest exported line of displayed column ACol; most lines in one cell (at least 1).
int MaxCharsInCol(TRedIzevozUvuv& Grid, int ACol);
int MaxLinesInGrid(TRedIzevozUvuv& Grid);
int MaxLinesInRow(TRedIzevozUvuv& Grid, int ARow);

// A cell text as the text cell file holds it, and back. Texts the file's plain form
// cannot carry (a line feed without carriage return, tabs or backspaces beside line
// breaks) are escaped behind two backspaces.
String CellTextToFile(const String& Text);
String CellTextFromFile(const String& Text, bool MultiLine);
