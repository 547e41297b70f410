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
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"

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
    // A chart of a day's measurements takes a while to print: the box counts the pages.
    TWaitProgress wait("Напечатано страниц", Int64(2) * std::max(copies, 0));
    for (int copy = 0; copy < copies; ++copy) {
        Screen->SetCursor(crHourGlass);
        try {
            printer->BeginDoc();
            const int height = printer->PageHeight(), width = printer->PageWidth();
            const TRect area{0, height / 10, width, height - height / 10};
            RH_Chart->PrintPartial(area);
            printer->NewPage();
            wait.Step(Int64(2) * copy + 1);  // the first page is in the document
            TC_Chart->PrintPartial(area);
            printer->EndDoc();
            wait.Step(Int64(2) * copy + 2);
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
