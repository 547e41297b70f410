#pragma once
// Where a print job's pages go: a PDF file in the printer's folder, or the printer's page
// recorder. The printer tells its output when a page starts and ends and when the
// document is complete or aborted.
#include <functional>
#include <memory>

#include "platform/gfx/DeviceContext.h"
#include "platform/print/PrinterSetup.h"

class TPrintJobOutput {
public:
    virtual ~TPrintJobOutput() = default;
    // A blank page starts on DC.
    virtual void PageStarted(HDC DC) = 0;
    // The page drawn on DC (its pixels: Page) is finished.
    virtual void PageEnded(HDC DC, const TPixelSurface& Page) = 0;
    // The job's title changed while it runs: the document is kept under the new one.
    virtual void Retitle(const String& Title) = 0;
    // The document is complete; raises EPrinter when it cannot be kept.
    virtual void Complete() = 0;
    // The document is dropped: nothing of it stays.
    virtual void Discard() = 0;
};

// How far the writing of a page into its document has come, for a window that shows it:
// while the page is drawn, the drawing commands that went into it so far, every few
// thousand and at the page's end; then, while the library writes the page out into the
// file beside the printing thread, the bytes of the file so far, at once and then every
// tenth of a second or so. Both are called on the printing thread; with no Writing the
// page is written out on it. Only a file printer takes a while over a page and tells.
struct TPageOutputProgress {
    std::function<void(Int64 Done)> Drawn;
    std::function<void(Int64 Bytes)> Writing;
};
// Sets what the pages written from now on tell, answering what it replaces.
TPageOutputProgress SetPageOutputProgress(TPageOutputProgress Progress);

// The output of a job titled Title on Printer, whose pages are PageSize pixels at Dpi.
// Raises EPrinter when the output cannot be opened (a folder that cannot take files).
std::unique_ptr<TPrintJobOutput> OpenJobOutput(const TPrinterSetup& Printer, const String& Title, TSize PageSize,
                                               int Dpi);

// The file a PDF file printer names a document titled Title: the title, with the
// characters a file name cannot hold replaced, and ".pdf" ("Document.pdf" untitled).
String PrintFileName(const String& Title);
