#include "app/client/ClientExportProgress.h"

namespace {

String StageText(int Stage, const char* Unit) {
    static const char* const texts[] = {"Просмотрено строк", "Записано строк", "Сохранено строк", "Обработано данных",
                                        "Размер файла"};
    const String text = texts[Stage];
    return Unit != nullptr ? text + ", " + Unit : text;
}

}  // namespace

TClientExportProgress::TClientExportProgress(TRedIzevozUvuv& Grid, TExport Export)
    : FGrid(Grid), FExport(Export), FStage(Export == TextExport ? TableMeasured : TableWritten),
      FWait(StageText(FStage, nullptr), Grid.RowCount(),
            [this](TLongWork Work, Int64 Done, Int64 Total) { return LongWork(Work, Done, Total); }) {
    FGrid.OnFileProgress = [this](TObject*, SmallInt Percent) { TablePercent(Percent); };
}

TClientExportProgress::~TClientExportProgress() { FGrid.OnFileProgress = nullptr; }

// A workbook's rows and its packing are stages of the export; the rest the box shows.
bool TClientExportProgress::LongWork(TLongWork Work, Int64 Done, Int64 Total) {
    switch (Work) {
    case TLongWork::SheetRows: FileRows(Done, Total); return true;
    case TLongWork::WorkbookPacked: FilePacking(Done, Total); return true;
    case TLongWork::WorkbookGrown: FilePacking(Done, 0); return true;
    default: return false;
    }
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

// The data packed of all there is, or the file's size while its whole is not known (Total
// 0).
void TClientExportProgress::FilePacking(Int64 Done, Int64 Total) {
    const TStage stage = Total > 0 ? DataPacked : FileGrown;
    const TByteUnit unit = ByteCountUnit(Total > 0 ? Total : Done);
    if (FStage != stage || FUnit != unit.Name) Enter(stage, Total / unit.Bytes, unit.Name);
    FWait.Step(Done / unit.Bytes);
}

void TClientExportProgress::Enter(TStage Stage, Int64 Total, const char* Unit) {
    FStage = Stage;
    FUnit = Unit;
    FWait.Restart(StageText(Stage, Unit), Total);
}
