#pragma once
// The wait box over an export of the client's table: the rows written of all, from the
// table's own file progress, for as long as the export runs.
#include "app/WaitProgress.h"
#include "grid/VerAvur.h"

class TClientExportProgress {
public:
    explicit TClientExportProgress(TRedIzevozUvuv& Grid) : FGrid(Grid), FWait("Записано строк", Grid.RowCount()) {
        FGrid.OnFileProgress = [this](TObject*, SmallInt Percent) {
            FWait.Step(Int64(FGrid.RowCount()) * Percent / 100);
        };
    }
    ~TClientExportProgress() { FGrid.OnFileProgress = nullptr; }
    TClientExportProgress(const TClientExportProgress&) = delete;
    TClientExportProgress& operator=(const TClientExportProgress&) = delete;

private:
    TRedIzevozUvuv& FGrid;
    TWaitProgress FWait;
};
