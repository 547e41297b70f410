#pragma once
// The printers this system offers. There are two kinds, both drawn by the same canvas:
// a PDF file printer, which writes each finished document as a PDF file into its folder
// (named after the job's title), and a page recorder, which keeps each page's drawing in
// memory for tests to read (PageRecorder.h).
//
// By default the list is one PDF file printer, "PDF", writing into the user's documents
// folder. The environment variable PRINTERS ("PDF=/home/me/print;Draft=/tmp/drafts")
// replaces it with PDF file printers of those names and folders; set and empty, there
// is no printer at all. A program (or a test) may also set the list itself.
//
// Using the list also makes it the list the print dialogs show.
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

class TPageRecorder;

// The printing layer's error: no printer, a job in the wrong state, output that cannot
// be written.
RTL_EXCEPTION_CLASS(EPrinter, Exception)

struct TPrinterSetup {
    String Name;
    String Folder;                             // where a PDF file printer writes
    std::shared_ptr<TPageRecorder> Recorder;   // set: the printer records its pages instead
    // The sheet in portrait, in tenths of a millimetre (A4 unless set), and the
    // resolution the canvas draws at.
    int PaperWidth = 2100;
    int PaperHeight = 2970;
    int Dpi = 300;
};

// The printers, in the order the list shows them.
const std::vector<TPrinterSetup>& ConfiguredPrinters();
// Replaces the list (an empty one: no printer).
void SetPrinters(std::vector<TPrinterSetup> Printers);
// Goes back to the list of the environment (or the default one).
void ResetPrinters();
// A number that changes whenever the list is replaced.
unsigned PrinterListGeneration();

// The PRINTERS text read as PDF file printers: "name=folder" entries separated by ";".
std::vector<TPrinterSetup> ParsePrinterList(const std::string& Text);
