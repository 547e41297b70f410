#pragma once
// The grid's cells as CSV text: written to a file or appended to one, and read into the
// grid from its first row or below its last one. A record is one line: a line break
// inside a cell travels as byte 11 (or "~" with CSVTildeCodes), and a field holding the
// separator, a double quote or a line break is always quoted, so that whatever is
// written reads back as the same cells. Errors raise EVerAvurError.
#include <vector>

#include "grid/VerAvur.h"

void SaveToCSV(TRedIzevozUvuv& Grid, const String& FileName);
void AppendToCSV(TRedIzevozUvuv& Grid, const String& FileName);
// One line per row of the save range, with the grid's CSV settings and OemConvert.
void OutputToCSV(TRedIzevozUvuv& Grid, const String& FileName, bool Append);
void LoadFromCSV(TRedIzevozUvuv& Grid, const String& FileName);
void InsertFromCSV(TRedIzevozUvuv& Grid, const String& FileName);
// Lines become rows from the first normal row (every row with ExportFixedCells), or,
// with Insert, rows added below the existing ones; RowCount ends at the last line read,
// ColCount grows to the widest line and never shrinks.
void InputFromCSV(TRedIzevozUvuv& Grid, const String& FileName, bool Insert);

// ---- the format line by line ----
struct TCSVOptions {
    char Separator = ',';
    bool QuoteEmpty = true;
    bool QuoteAll = false;
    bool TildeCodes = false;
};
// A cell text as one field of a line.
String CSVField(const String& Text, const TCSVOptions& Options);
// The separator of a file from its first two lines (the second empty for a one-line
// file): the first of the candidates , ; # TAB | @ * - + & found equally often in both
// lines, and most often; #0 when no candidate fits.
char DetectCSVSeparator(const String& First, const String& Second);
// The cells of one line. A field opening with a double quote ends at the next quote
// that is not doubled (a field never closed is empty, and the line goes on after the
// next separator); an empty last field after a separator is no cell. Separator #0: the
// whole line is one cell.
std::vector<String> SplitCSVLine(const String& Line, char Separator, bool TildeCodes);
