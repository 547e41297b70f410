#include "platform/print/Printer.h"

#include <algorithm>

#include "platform/print/PrintJobOutput.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/dialogs/CommonDialogs.h"

namespace {

// The printer's canvas gets its device context from the printer, so that drawing
// without a printer raises the printer's error.
class TPrinterCanvas : public TCanvas {
public:
    explicit TPrinterCanvas(TPrinter* Owner) : FPrinter(Owner) {}

protected:
    void CreateHandle() override { SetHandle(FPrinter->Handle()); }

private:
    TPrinter* FPrinter;
};

// The canvas's font keeps its size in points on a device of another resolution.
void FitFont(TFont* Font, int Dpi) {
    const int size = Font->Size();
    Font->SetPixelsPerInch(Dpi);
    Font->SetSize(size);
}

[[noreturn]] void NoPrinter() { throw EPrinter("No printer is installed"); }
[[noreturn]] void NotPrinting() { throw EPrinter("The printer is not printing"); }

} // namespace

TPrinter::TPrinter() : FPrinters(std::make_unique<TStringList>()), FCanvas(std::make_unique<TPrinterCanvas>(this)) {
    FPage.Resize(1, 1);
}

TPrinter::~TPrinter() {
    FOutput.reset();
    FCanvas->SetHandle(nullptr);
    if (FDC != nullptr) DeleteDC(FDC);
}

void TPrinter::Follow() {
    if (FGeneration == PrinterListGeneration()) return;
    FGeneration = PrinterListGeneration();
    FPrinters->Clear();
    for (const TPrinterSetup& p : ConfiguredPrinters()) FPrinters->Add(p.Name);
    FIndex = FPrinters->Count() > 0 ? 0 : -1;
    UpdateDevice();
}

TStrings* TPrinter::Printers() {
    Follow();
    return FPrinters.get();
}

int TPrinter::PrinterIndex() {
    Follow();
    return FIndex;
}

void TPrinter::SetPrinterIndex(int Value) {
    Follow();
    if (FPrinting) throw EPrinter("A print job is in progress");
    if (Value == -1) Value = 0;
    if (Value < 0 || Value >= FPrinters->Count()) throw EPrinter("Printer index out of range");
    FIndex = Value;
    UpdateDevice();
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
    if (Value == FOrientation) return;
    if (FPrinting) throw EPrinter("A print job is in progress");
    FOrientation = Value;
    UpdateDevice();
}

const TPrinterSetup& TPrinter::Current() {
    if (FPrinting) return *FJobPrinter;
    Follow();
    if (FIndex < 0) NoPrinter();
    return ConfiguredPrinters()[FIndex];
}

TSize TPrinter::PageSize() {
    const TPrinterSetup& p = Current();
    const TSize upright{MulDiv(p.PaperWidth, p.Dpi, 254), MulDiv(p.PaperHeight, p.Dpi, 254)};
    return FOrientation == poLandscape ? TSize{upright.cy, upright.cx} : upright;
}

int TPrinter::PageWidth() { return PageSize().cx; }
int TPrinter::PageHeight() { return PageSize().cy; }

void TPrinter::UpdateDevice() {
    if (FPrinting) return;
    Follow();
    if (FIndex < 0) {
        // Without a printer the canvas has nothing to draw on: it asks for its context anew.
        FCanvas->SetHandle(nullptr);
        return;
    }
    if (FDC == nullptr) return;
    FDC->Dpi = Current().Dpi;
    FDC->DeviceSize = PageSize();
    FitFont(FCanvas->Font(), FDC->Dpi);
}

HDC TPrinter::Handle() {
    if (!FPrinting) {
        Follow();
        if (FIndex < 0) NoPrinter();
    }
    if (FDC == nullptr) {
        // One device context for the printer's life (a handle taken once stays valid);
        // its first state is kept for every job to start from.
        FDC = CreateSurfaceDC(&FPage);
        FDC->Technology = DT_RASPRINTER;
        FFirstState = SaveDC(FDC);
        UpdateDevice();
    }
    if (!FCanvas->HandleAllocated()) {
        FitFont(FCanvas->Font(), FDC->Dpi);
        FCanvas->SetHandle(FDC);
    }
    return FDC;
}

void TPrinter::SetTitle(const String& Value) {
    FTitle = Value;
    if (FPrinting && FOutput) FOutput->Retitle(Value);
}

void TPrinter::BeginDoc() {
    if (FPrinting) throw EPrinter("A print job is in progress");
    const TPrinterSetup& printer = Current();
    const TSize size = PageSize();
    FOutput = OpenJobOutput(printer, FTitle, size, printer.Dpi);
    try {
        FPage.Resize(size.cx, size.cy, 0xFFFFFFFFu);
    } catch (...) {
        FOutput->Discard();
        FOutput.reset();
        throw;
    }
    FJobPrinter = std::make_unique<TPrinterSetup>(printer);
    // Every job starts from the context's first state: no mapping, clip or objects of the last.
    HDC dc = Handle();
    FCanvas->SetHandle(nullptr);
    RestoreDC(dc, FFirstState);
    FFirstState = SaveDC(dc);
    dc->Dpi = printer.Dpi;
    dc->DeviceSize = size;
    dc->SetSurface(&FPage);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    FitFont(FCanvas->Font(), printer.Dpi);
    FCanvas->SetHandle(dc);
    FOutput->PageStarted(dc);
}

void TPrinter::StartPage() {
    std::fill(FPage.Pixels.begin(), FPage.Pixels.end(), 0xFFFFFFFFu);
    FOutput->PageStarted(FDC);
}

void TPrinter::EndPage() {
    FCanvas->Refresh();   // the recording of the page gets the canvas's objects anew
    FOutput->PageEnded(FDC, FPage);
}

void TPrinter::NewPage() {
    if (!FPrinting) NotPrinting();
    EndPage();
    ++FPageNumber;
    StartPage();
}

void TPrinter::EndDoc() {
    if (!FPrinting) NotPrinting();
    try {
        EndPage();
        FOutput->Complete();
    } catch (...) {
        FOutput->Discard();
        Finish();
        throw;
    }
    Finish();
}

void TPrinter::Abort() {
    if (!FPrinting) return;
    FOutput->Discard();
    Finish();
    FAborted = true;
}

void TPrinter::Finish() {
    FOutput.reset();
    FJobPrinter.reset();
    FPrinting = false;
    FPageNumber = 0;
    FCanvas->Refresh();
    // The page's pixels are let go (a resize would keep their room); the context keeps
    // answering for the printer's page.
    FPage = TPixelSurface(1, 1);
    if (FDC != nullptr) FDC->SetSurface(&FPage);
    UpdateDevice();
}

TPrinter* Printer() {
    // Made once and never destroyed: its device context must not outlive the graphics
    // tables that are torn down as the program ends.
    static TPrinter* printer = [] {
        auto* p = new TPrinter;
        ConfiguredPrinters();   // the print dialogs list the configured printers from now on
        // The print dialogs start from the current printer and make the chosen one current.
        SetPrinterSelection({[] {
                                 TPrinter* pr = Printer();
                                 const int i = pr->PrinterIndex();
                                 return i >= 0 ? pr->Printers()->Strings(i) : String();
                             },
                             [](const String& Name) {
                                 TPrinter* pr = Printer();
                                 const int i = pr->Printers()->IndexOf(Name);
                                 if (i >= 0 && !pr->Printing()) pr->SetPrinterIndex(i);
                             }});
        return p;
    }();
    return printer;
}
