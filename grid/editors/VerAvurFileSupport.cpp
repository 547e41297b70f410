// What the grid's file formats share.
#include "grid/editors/VerAvurFileSupport.h"

#include <cmath>

#include "platform/rtl/Files.h"
#include "platform/rtl/TextFiles.h"

// Gives the grid's file formats their common steps: a cell's export text, progress reports,
// opening files, the size limit and the notices after a load. Failure to open for writing raises
// EVerAvurError, while failure to open for reading only returns false.
String ExportedText(TRedIzevozUvuv& Grid, int ACol, int ARow) {
    String S;
    Grid.SaveCell(ACol, ARow, S);
    return S;
}

void ReportProgress(TRedIzevozUvuv& Grid, int& Last, int Done, int Total) {
    if (!Grid.OnFileProgress) return;
    // A Total of 0 cannot divide by zero this way. In the default rounding mode 1 of 8 is 12.5 and
    // reports 12, while 3 of 8 is 37.5 and reports 38.
    int Divisor = Total > 1 ? Total : 1;
    int Value = int(std::nearbyint(100.0 * Done / Divisor));
    if (Value == Last) return;
    Last = Value;
    Grid.OnFileProgress(&Grid, SmallInt(Value));
}

void CreateText(TextFile& F, const String& FileName, const String& Message) {
    AssignFile(F, FileName);
    try {
        Replace(F);
    } catch (const Exception&) {
        throw EVerAvurError(Message + FileName);
    }
}

void AppendText(TextFile& F, const String& FileName, const String& Message) {
    AssignFile(F, FileName);
    try {
        Append(F);
        return;
    } catch (const Exception&) {
    }
    CreateText(F, FileName, Message);
}

bool OpenText(TextFile& F, const String& FileName) {
    AssignFile(F, FileName);
    try {
        Reset(F);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void CheckGridFileSize(const String& FileName) {
    // A file of exactly MaxGridFileBytes still passes.
    if (FileSizeOf(FileName) > MaxGridFileBytes) throw EVerAvurError("File " + FileName + " is too large");
}

bool OpenGridFile(TextFile& F, const String& FileName) {
    // Callers face two kinds of failure: an exception for a file that is too large, false for one
    // that cannot be opened.
    CheckGridFileSize(FileName);
    return OpenText(F, FileName);
}

void NotifyLoaded(TRedIzevozUvuv& Grid) {
    Grid.CellsChanged(TRect(0, 0, Grid.ColCount(), Grid.RowCount()));
    Grid.CellsLoaded();
}
