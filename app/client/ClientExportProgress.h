#pragma once
// The wait box over an export of the client's table: how far the export has come, for as
// long as it runs. The table's own file progress runs from 0 to 100 % once for each pass
// over its rows: a text file's table is read through once to measure its columns before a
// row is written. A workbook's rows then go from the workbook into its file, which the
// workbook library packs last: the data it has gone through shows as it packs (or, where
// that is not told, the file's size as it grows), in kilobytes while there is less than
// ten megabytes of it, so that the count moves.
#include "app/WaitProgress.h"
#include "grid/VerAvur.h"

class TClientExportProgress {
public:
    enum TExport { TextExport, WorkbookExport };
    TClientExportProgress(TRedIzevozUvuv& Grid, TExport Export);
    ~TClientExportProgress();
    TClientExportProgress(const TClientExportProgress&) = delete;
    TClientExportProgress& operator=(const TClientExportProgress&) = delete;

private:
    // What the box counts, in the order the export goes through them.
    enum TStage { TableMeasured, TableWritten, FileRowsWritten, DataPacked, FileGrown };

    void TablePercent(SmallInt Percent);
    void FileRows(Int64 Done, Int64 Total);
    void FilePacking(Int64 Done, Int64 Total);
    bool LongWork(TLongWork Work, Int64 Done, Int64 Total);
    void Enter(TStage Stage, Int64 Total, const char* Unit = nullptr);

    TRedIzevozUvuv& FGrid;
    TExport FExport;
    TStage FStage;
    const char* FUnit = nullptr;  // the unit of the bytes the stage counts
    SmallInt FLastPercent = -1;
    TWaitProgress FWait;
};
