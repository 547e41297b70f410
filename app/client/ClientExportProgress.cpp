#include "app/client/ClientExportProgress.h"

namespace {

String StageText(int Stage, bool Kilobytes) {
    static const char* const texts[] = {"Просмотрено строк", "Записано строк", "Сохранено строк", "Обработано данных",
                                        "Размер файла"};
    const String text = texts[Stage];
    return Stage < 3 ? text : text + (Kilobytes ? ", КБ" : ", МБ");
}

constexpr Int64 BytesInKilobyte = 1 << 10, BytesInMegabyte = 1 << 20;
// Bytes below which a count of data goes in kilobytes.
constexpr Int64 KilobyteCounts = 10 * BytesInMegabyte;

}  // namespace

TClientExportProgress::TClientExportProgress(TRedIzevozUvuv& Grid, TExport Export)
    : FGrid(Grid), FExport(Export), FStage(Export == TextExport ? TableMeasured : TableWritten),
      FWait(StageText(FStage, false), Grid.RowCount()) {
    FGrid.OnFileProgress = [this](TObject*, SmallInt Percent) { TablePercent(Percent); };
    if (FExport == WorkbookExport)
        FOuterWorkbookProgress =
            SetWorkbookWriteProgress({[this](Int64 Done, Int64 Total) { FileRows(Done, Total); },
                                      [this](Int64 Done, Int64 Total) { FilePacking(Done, Total); }});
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

// The data packed of all there is, or the file's size while its whole is not known (Total
// 0): in kilobytes while there are under ten megabytes of it.
void TClientExportProgress::FilePacking(Int64 Done, Int64 Total) {
    const TStage stage = Total > 0 ? DataPacked : FileGrown;
    const bool kilobytes = (Total > 0 ? Total : Done) < KilobyteCounts;
    const Int64 unit = kilobytes ? BytesInKilobyte : BytesInMegabyte;
    if (FStage != stage || FKilobytes != kilobytes) Enter(stage, Total / unit, kilobytes);
    FWait.Step(Done / unit);
}

void TClientExportProgress::Enter(TStage Stage, Int64 Total, bool Kilobytes) {
    FStage = Stage;
    FKilobytes = Kilobytes;
    FWait.Restart(StageText(Stage, Kilobytes), Total);
}
