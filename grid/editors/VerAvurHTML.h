#pragma once
// The grid as an HTML table, and its save range as an XML document of records. The
// table takes its border, spacing, colours, fonts and the lines around it from the
// grid's HTMLSettings; both are written in the system's 8-bit code page and say so.
// Errors raise EVerAvurError.
#include "grid/VerAvur.h"

class TStrings;

// The table's lines, each ended by CR LF: with HTMLSettings' XHTML on, a well-formed
// XHTML document around it.
String SaveToHTMLString(TRedIzevozUvuv& Grid);
void SaveToHTML(TRedIzevozUvuv& Grid, const String& FileName);
void AppendToHTML(TRedIzevozUvuv& Grid, const String& FileName);
// The header file's lines, the table and an empty line, the footer file's lines; a
// header or footer file that cannot be read is left out. With AutoPreview the written
// file is then opened with the desktop's program for it.
void OutputToHTML(TRedIzevozUvuv& Grid, const String& FileName, bool Append);

// A record per row and a field per column of the save range, named by FieldNames
// (from the save range's first column) or FIELD0, FIELD1, ... where it has no name.
void SaveToXML(TRedIzevozUvuv& Grid, const String& FileName, const String& ListName, const String& RecordName,
               TStrings* FieldNames);
