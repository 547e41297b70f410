#include "platform/print/PrintJobOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/MetafileRecorder.h"
#include "platform/print/PageRecorder.h"
#include "platform/print/PdfWriter.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Pages into a PDF file. The file is written under a temporary name beside its final
// one and takes its name only when the document is complete, without replacing a file
// already there ("Title (2).pdf" then), so an aborted or failed job leaves no file and
// an earlier document is never overwritten.
class TPdfFileOutput : public TPrintJobOutput {
public:
    TPdfFileOutput(const TPrinterSetup& Printer, const String& Title, int Dpi) : FTitle(Title), FDpi(Dpi) {
        const String folder = ExcludeTrailingPathDelimiter(Printer.Folder);
        if (!DirectoryExists(folder)) throw EPrinter("The print folder " + folder + " does not exist");
        FFolder = NativeFileName(folder);
        std::string name = FFolder + "/.print-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) throw EPrinter("Cannot write into the print folder " + folder + ": " + Utf8ToAnsi(std::strerror(errno)));
        // The temporary name is private; the document gets the access any new file of
        // the user's gets.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        close(fd);
        FTemporary = name;
        try {
            FWriter = std::make_unique<TPdfWriter>(FTemporary);
        } catch (...) {
            unlink(FTemporary.c_str());
            throw;
        }
        FWriter->SetTitle(AnsiToWide(Title));
    }
    ~TPdfFileOutput() override { Discard(); }

    void PageStarted(HDC) override {}
    void PageEnded(HDC, const TPixelSurface& Page) override { FWriter->AddPage(Page, FDpi); }
    void Retitle(const String& Title) override {
        FTitle = Title;
        if (FWriter) FWriter->SetTitle(AnsiToWide(Title));
    }

    void Complete() override {
        try {
            FWriter->Finish();
            FWriter.reset();
            Publish();
        } catch (...) {
            Discard();
            throw;
        }
    }

    void Discard() override {
        FWriter.reset();
        if (!FTemporary.empty()) unlink(FTemporary.c_str());
        FTemporary.clear();
    }

private:
    void Publish() {
        const String file = PrintFileName(FTitle);
        const String stem = ChangeFileExt(file, "");
        for (int n = 1; n < 10000; ++n) {
            const String name = n == 1 ? file : stem + " (" + IntToStr(n) + ").pdf";
            const std::string target = FFolder + "/" + NativeFileName(name);
            if (link(FTemporary.c_str(), target.c_str()) == 0) {
                Discard();
                return;
            }
            if (errno == EEXIST) continue;
            // A file system without hard links: take the name when nothing holds it.
            if (access(target.c_str(), F_OK) != 0 && rename(FTemporary.c_str(), target.c_str()) == 0) {
                FTemporary.clear();
                return;
            }
            break;
        }
        throw EPrinter("Cannot name the print file " + file + ": " + Utf8ToAnsi(std::strerror(errno)));
    }

    String FTitle;
    int FDpi;
    std::string FFolder, FTemporary;
    std::unique_ptr<TPdfWriter> FWriter;
};

// Pages into the printer's recorder: each page's drawing is recorded as it is drawn.
class TRecorderOutput : public TPrintJobOutput {
public:
    TRecorderOutput(std::shared_ptr<TPageRecorder> Recorder, const String& Title, TSize PageSize, int Dpi)
        : FRecorder(std::move(Recorder)) {
        FDocument.Title = Title;
        FDocument.PageSize = PageSize;
        FDocument.Dpi = Dpi;
    }
    ~TRecorderOutput() override { Detach(); }

    void PageStarted(HDC DC) override {
        FDC = DC;
        FPage = std::make_unique<TMetafileRecorder>(DC);
        DC->Recorder = FPage.get();
    }
    void PageEnded(HDC DC, const TPixelSurface&) override {
        TRecordedPage page;
        page.Drawing.Records = FPage->Finish();
        const TSize size = FDocument.PageSize;
        page.Drawing.Header.Bounds = {0, 0, size.cx, size.cy};
        page.Drawing.Header.Frame = {0, 0, MulDiv(size.cx, 2540, FDocument.Dpi), MulDiv(size.cy, 2540, FDocument.Dpi)};
        page.Drawing.Header.DevicePixels = size;
        page.Drawing.Header.DeviceMillimetres = {MulDiv(size.cx, 254, FDocument.Dpi * 10),
                                                 MulDiv(size.cy, 254, FDocument.Dpi * 10)};
        DC->Recorder = nullptr;
        FPage.reset();
        FDocument.Pages.push_back(std::move(page));
    }
    void Retitle(const String& Title) override { FDocument.Title = Title; }
    void Complete() override {
        Detach();
        FRecorder->Add(std::move(FDocument));
    }
    void Discard() override { Detach(); }

private:
    void Detach() {
        if (FDC != nullptr && FDC->Recorder == FPage.get()) FDC->Recorder = nullptr;
        FPage.reset();
        FDC = nullptr;
    }

    std::shared_ptr<TPageRecorder> FRecorder;
    TRecordedDocument FDocument;
    HDC FDC = nullptr;
    std::unique_ptr<TMetafileRecorder> FPage;
};

} // namespace

String PrintFileName(const String& Title) {
    String name = Trim(Title);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr) c = '_';
    if (name.size() > 120) name.resize(120);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    if (name.empty()) name = "Document";
    return name + ".pdf";
}

std::unique_ptr<TPrintJobOutput> OpenJobOutput(const TPrinterSetup& Printer, const String& Title, TSize PageSize,
                                               int Dpi) {
    if (Printer.Recorder) return std::make_unique<TRecorderOutput>(Printer.Recorder, Title, PageSize, Dpi);
    return std::make_unique<TPdfFileOutput>(Printer, Title, Dpi);
}
