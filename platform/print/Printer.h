#pragma once
// The printer: the class library's object the program prints through. It offers the
// configured printers (PrinterSetup.h), one of them current, with its sheet turned
// upright or on its side, and a canvas that draws the pages of a print job at the
// printer's resolution. A job runs from BeginDoc to EndDoc (or Abort); NewPage ends a
// page and starts the next.
//
// Without any printer the list is empty, and reading the page size or the device
// context, or starting a job, raises EPrinter.
#include <memory>

#include "platform/gfx/Canvas.h"
#include "platform/print/PrinterOrientation.h"
#include "platform/print/PrinterSetup.h"
#include "platform/rtl/StringList.h"

class TPrintJobOutput;

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The printers' names.
    TStrings* Printers();
    // The current printer: 0 (the first) unless chosen; -1 when there is none. Setting
    // -1 chooses the first.
    int PrinterIndex();
    void SetPrinterIndex(int Value);

    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);

    // The printable page in pixels of the printer's resolution, turned as Orientation says.
    int PageWidth();
    int PageHeight();
    // The page of the job being drawn, from 1.
    int PageNumber() const { return FPageNumber; }

    // The canvas that draws the pages. Its device context reports the page's size and
    // resolution (GetDeviceCaps) also outside a job.
    TCanvas* Canvas() { return FCanvas.get(); }
    HDC Handle();

    const String& Title() const { return FTitle; }
    // Set while a job runs, the job's document takes the new title.
    void SetTitle(const String& Value);

    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }

    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Drops the job: no page of it is kept. Outside a job it does nothing.
    void Abort();

private:
    const TPrinterSetup& Current();
    void Follow();             // takes in a replaced printer list
    TSize PageSize();          // pixels, turned
    void UpdateDevice();       // the device context's size and resolution
    void StartPage();
    void EndPage();
    void Finish();             // the job's state after EndDoc or Abort

    std::unique_ptr<TStringList> FPrinters;
    unsigned FGeneration = 0;
    int FIndex = -1;
    TPrinterOrientation FOrientation = poPortrait;
    String FTitle;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    TPixelSurface FPage;
    HDC FDC = nullptr;
    int FFirstState = 0;   // the SaveDC level of the context's first state
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TPrintJobOutput> FOutput;
    std::unique_ptr<TPrinterSetup> FJobPrinter;   // the printer of the running job
};

// The program's one printer object.
TPrinter* Printer();
