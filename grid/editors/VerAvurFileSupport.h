#pragma once
// What the grid's file formats share: the exported text of a cell, the export hooks'
// start and end, progress reports, text files opened with the grid's error messages and
// the notifications after a load.
#include <string_view>

#include "grid/VerAvur.h"

class TextFile;

// The text the file formats write for a cell of store column ACol.
String ExportedText(TRedIzevozUvuv& Grid, int ACol, int ARow);
// The same text without a copy where it can be had: when Stored (the grid's
// SavesStoredText) a cell holding a text is read in place, unless it has markup to strip;
// otherwise the text is made in Text. The view lives until a cell changes or Text does.
// Inline: the exports call it for every cell.
inline std::string_view ExportedText(TRedIzevozUvuv& Grid, bool Stored, int ACol, int ARow, String& Text) {
    if (Stored) {
        const std::string_view View = Grid.CellText(ACol, ARow);
        if (!View.empty() && (Grid.ExportMarkup() || View.find('<') == std::string_view::npos)) return View;
    }
    Grid.SaveCell(ACol, ARow, Text);
    return Text;
}

// OnFileProgress with the rounded percentage of Done in Total (halves to even), fired
// only when it changed since Last.
void ReportProgress(TRedIzevozUvuv& Grid, int& Last, int Done, int Total);

// Opens a new version of the file, which takes the old one's place only once CloseFile
// has written all of it (TextFile::Replace); failing that raises EVerAvurError with
// Message followed by the file name.
void CreateText(TextFile& F, const String& FileName, const String& Message);
// Opens the file at its end, creating it when it does not exist or cannot be opened so;
// failing that raises as CreateText.
void AppendText(TextFile& F, const String& FileName, const String& Message);
// Opens an existing file for reading; false when it cannot be.
bool OpenText(TextFile& F, const String& FileName);

// The most bytes of a file the grid loads (its text cell file, CSV, fixed-width table,
// binary file): a million rows of 256 bytes, far past any table the grid is shown with.
// A larger file is refused before anything is read.
constexpr Int64 MaxGridFileBytes = Int64{256} << 20;
// Raises EVerAvurError "File <name> is too large" for a file past MaxGridFileBytes.
void CheckGridFileSize(const String& FileName);
// OpenText for a file the grid loads: its size is checked first.
bool OpenGridFile(TextFile& F, const String& FileName);

// The cells-changed notification for the whole grid, then the cells-loaded one.
void NotifyLoaded(TRedIzevozUvuv& Grid);

// The export hook's start, and its end however the export ends.
class TExportRun {
public:
    explicit TExportRun(TRedIzevozUvuv& Grid) : FGrid(Grid) { FGrid.ExportNotification(esExportStart, -1); }
    ~TExportRun() { FGrid.ExportNotification(esExportDone, -1); }
    TExportRun(const TExportRun&) = delete;
    TExportRun& operator=(const TExportRun&) = delete;

private:
    TRedIzevozUvuv& FGrid;
};
