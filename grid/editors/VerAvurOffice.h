#pragma once
// The grid's cells in office documents, through the platform's automation servers: a
// workbook written and read, a workbook's sheet names, a document holding the cells as a
// table, and a database table read through the data provider. Errors raise
// EVerAvurError; errors a server reports pass as its OLE errors.
#include "grid/VerAvur.h"

class TStringList;

// Column letters of a worksheet for column n (from 1): "A" .. "Z", "AA" .. "ZZ", "AAA" .. "XFD" (16,384).
String XLSColumnLetters(int Column);

void SaveToXLS(TRedIzevozUvuv& Grid, const String& FileName, bool NewWorkbook);
void SaveToXLSSheet(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName);
void SaveXLS(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName, bool NewWorkbook);
void LoadFromXLS(TRedIzevozUvuv& Grid, const String& FileName);
void LoadFromXLSSheet(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName);
void LoadXLS(TRedIzevozUvuv& Grid, const String& FileName, const String& SheetName);
// The workbook's sheet names in order; the caller owns the list.
TStringList* GetXLSSheets(const String& FileName);
void SaveToDOC(TRedIzevozUvuv& Grid, const String& FileName, bool NewDocument);
void LoadFromMDBTable(TRedIzevozUvuv& Grid, const String& Database, const String& Table);
void LoadFromMDBSQL(TRedIzevozUvuv& Grid, const String& Database, const String& Query);
