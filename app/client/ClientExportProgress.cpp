#include "app/client/ClientExportProgress.h"

namespace {

const char* StageText(int Stage) {
    static const char* const texts[] = {"Просмотрено строк", "Записано строк", "Сохранено строк", "Размер файла, МБ"};
    return texts[Stage];
}

constexpr Int64 BytesInMegabyte = 1 << 20;

}  // namespace

TClientExportProgress::TClientExportProgress(TRedIzevozUvuv& Grid, TExport Export)
    : FGrid(Grid), FExport(Export), FStage(Export == TextExport ? TableMeasured : TableWritten),
      FWait(StageText(FStage), Grid.RowCount()) {
    FGrid.OnFileProgress = [this](TObject*, SmallInt Percent) { TablePercent(Percent); };
    if (FExport == WorkbookExport)
        FOuterWorkbookProgress = SetWorkbookWriteProgress(
            {[this](Int64 Done, Int64 Total) { FileRows(Done, Total); }, [this](Int64 Bytes) { FilePacking(Bytes); }});
}

TClientExportProgress::~TClientExportProgress() {
    FGrid.OnFileProgress = nullptr;
    if (FExport == WorkbookExport) SetWorkbookWriteProgress(FOuterWorkbookProgress);
}

void TClientExportProgress::TablePercent(SmallInt Percent) {
    // A pass over the table begins again from 0 once the one before it is through.
    if (FStage == TableMeasured && Percent < FLastPercent) Enter(TableWritten, FGrid.RowCount());
    FLastPercent = Percent;
    FWait.Step(Int64(FGrid.RowCount()) * Percent / 100);
}

void TClientExportProgress::FileRows(Int64 Done, Int64 Total) {
    if (FStage != FileRowsWritten) Enter(FileRowsWritten, Total);
    FWait.Step(Done);
}

void TClientExportProgress::FilePacking(Int64 Bytes) {
    if (FStage != FilePacked) Enter(FilePacked, 0);
    FWait.Step(Bytes / BytesInMegabyte);
}

void TClientExportProgress::Enter(TStage Stage, Int64 Total) {
    FStage = Stage;
    FWait.Restart(StageText(Stage), Total);
}
