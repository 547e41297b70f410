#pragma once
// Where a print job's pages go: a PDF file in the printer's folder, or the printer's page
// recorder. The printer tells its output when a page starts and ends and when the
// document is complete or aborted.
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

// A PDF file printer tells the long job of the printing thread (WorkBeside.h) how far
// the writing of its document has come: while a page is drawn, the drawing commands that
// went into it so far (TLongWork::PageDrawn), every few thousand and at the page's end;
// then, while the library writes the page out into the file, and at the end the document,
// beside the printing thread, the bytes of the file so far (TLongWork::PageWritten,
// TLongWork::DocumentWritten), at once and then every tenth of a second or so. Without a
// long job the file is written on the printing thread.

// The output of a job titled Title on Printer, whose pages are PageSize pixels at Dpi.
// Raises EPrinter when the output cannot be opened (a folder that cannot take files).
std::unique_ptr<TPrintJobOutput> OpenJobOutput(const TPrinterSetup& Printer, const String& Title, TSize PageSize,
                                               int Dpi);

// The file a PDF file printer names a document titled Title: the title, with the
// characters a file name cannot hold replaced, and ".pdf" ("Document.pdf" untitled).
String PrintFileName(const String& Title);
