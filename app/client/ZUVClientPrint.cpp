// Printing the client's charts: per copy one landscape document, the humidity chart on
// its first page and the temperature chart on its second, each across the page's width
// with a tenth of its height left free above and below.
#include <algorithm>

#include "app/SharedTexts.h"
#include "app/WaitProgress.h"
#include "app/client/ZUVClient.h"
// The chart headers go before the control library's and the platform's, whose names
// would otherwise make the charts' ambiguous when sources are compiled together.
#include "charts/Chart.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

namespace {

const char* const PrintedPagesText = "Напечатано страниц";

// The wait box over the printing: the pages printed of all, and, while a page goes into
// its document, which takes a while with a day of measurements on it, how many of its
// elements are drawn into it so far; then, while the page is written out into the file
// and as the document is completed after its last page, the seconds this has taken so
// far: the library prepares a page's data whole before its file grows, for a second or
// more with a day on it, so the file's size would stand still meanwhile. The document's
// flush to the disk is the last of its completion.
class TChartPrintProgress {
public:
    explicit TChartPrintProgress(Int64 Pages)
        : FPages(Pages), FWait(PrintedPagesText, Pages,
                               [this](TLongWork Work, Int64 Done, Int64) { return LongWork(Work, Done); }) {}
    TChartPrintProgress(const TChartPrintProgress&) = delete;
    TChartPrintProgress& operator=(const TChartPrintProgress&) = delete;

    // One more page is in its document.
    void PagePrinted() {
        ++FPrinted;
        Enter(Printed, PrintedPagesText, FPages);
        FWait.Step(FPrinted);
    }

private:
    enum TStage { Printed, Drawn, Written, Completed };

    bool LongWork(TLongWork Work, Int64 Done) {
        switch (Work) {
        case TLongWork::PageDrawn: Enter(Drawn, PageText() + ", элементов", 0); FWait.Step(Done); return true;
        case TLongWork::PageWritten: Enter(Written, PageText() + ", запись в файл, с", 0); break;
        case TLongWork::DocumentWritten:
        case TLongWork::FileFlushed: Enter(Completed, "Завершение документа, с", 0); break;
        default: return false;
        }
        FWait.Step((GetTickCount() - FStageSince) / 1000);
        return true;
    }
    String PageText() const { return "Страница " + IntToStr(FPrinted + 1) + " из " + IntToStr(FPages); }
    void Enter(TStage Stage, const String& What, Int64 Total) {
        if (Stage == FStage && Stage != Printed) return;
        FStage = Stage;
        FStageSince = GetTickCount();
        FWait.Restart(What, Total);
    }

    Int64 FPages, FPrinted = 0;
    TStage FStage = Printed;
    DWORD FStageSince = 0;  // when the stage began
    TWaitProgress FWait;
};

}  // namespace

void TZUVClient_Form::PrintClientCharts() {
    TPrinter* printer = Printer();
    printer->SetOrientation(poLandscape);
    if (printer->Printers()->Count() == 0) {
        Application->MessageBox("Принтер не найден.\rПечать не доступна.", ApplicationCaption,
                                MB_OK | MB_ICONWARNING);
        return;
    }
    if (ZUVClient_PrintDialog == nullptr) {
        ZUVClient_PrintDialog = new TPrintDialog(this);
        ZUVClient_PrintDialog->SetName("ZUVClient_PrintDialog");
    }
    if (!ZUVClient_PrintDialog->Execute()) return;

    // Each copy is a print job of its own, named for what it holds (the file printer
    // names its files after the job).
    printer->SetTitle("Графики");
    const int copies = ZUVClient_PrintDialog->Copies();
    TChartPrintProgress progress(Int64(2) * std::max(copies, 0));
    for (int copy = 0; copy < copies; ++copy) {
        Screen->SetCursor(crHourGlass);
        try {
            printer->BeginDoc();
            const int height = printer->PageHeight(), width = printer->PageWidth();
            const TRect area{0, height / 10, width, height - height / 10};
            RH_Chart->PrintPartial(area);
            printer->NewPage();
            progress.PagePrinted();
            TC_Chart->PrintPartial(area);
            printer->EndDoc();
            progress.PagePrinted();
        } catch (...) {
            // The document is dropped; the error goes on to the application's error box.
            printer->Abort();
            if (printer->Printing()) printer->EndDoc();
            Screen->SetCursor(crDefault);
            throw;
        }
        Screen->SetCursor(crDefault);
    }
}
