#include "platform/print/PrintJobOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/MetafileRecorder.h"
#include "platform/print/CairoFunctions.h"
#include "platform/print/PageRecorder.h"
#include "platform/print/PdfPagePlayer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/WorkBeside.h"

namespace {

// A document's temporary in the print folder: ".print-" and six letters and digits.
const char* const PrintTemporaryPrefix = ".print-";

// The recording of a page's drawing: the page's device context carries the recorder
// while the page is drawn. Given a sink, the recorder hands it each command as it comes.
class TPageRecording {
public:
    void Start(HDC DC, TEmfCommandSink Sink = {}) {
        Stop();
        FDC = DC;
        FPage = std::make_unique<TMetafileRecorder>(DC, std::move(Sink));
        DC->Recorder = FPage.get();
    }
    // The page's records; the context records no more.
    std::vector<TEmfRecord> Finish() {
        std::vector<TEmfRecord> records = FPage ? FPage->Finish() : std::vector<TEmfRecord>{};
        Stop();
        return records;
    }
    void Stop() {
        if (FDC != nullptr && FDC->Recorder == FPage.get()) FDC->Recorder = nullptr;
        FPage.reset();
        FDC = nullptr;
    }

private:
    HDC FDC = nullptr;
    std::unique_ptr<TMetafileRecorder> FPage;
};

// Pages into a PDF file, drawn through cairo's PDF surface: what the page's canvas draws
// goes onto the page as vectors and text as it is drawn (PdfPagePlayer.h), so no page is
// held whole; when the drawing comes to what only its pixels show, the page is its image
// instead. The file is written under a temporary name beside its final one, through a
// handle of its own, each write checked, and takes its name only when the document is
// complete and on the disk, without replacing a file already there ("Title (2).pdf" then),
// so an aborted or failed job leaves no file and an earlier document is never overwritten.
// The job holds its temporary locked until the document has its name: the lock tells the
// next print into the folder, which removes what killed prints left there, that this one
// is under way.
class TPdfFileOutput : public TPrintJobOutput {
public:
    TPdfFileOutput(const TPrinterSetup& Printer, const String& Title, TSize PageSize, int Dpi)
        : FTitle(Title), FPageSize(PageSize), FDpi(Dpi) {
        const String folder = ExcludeTrailingPathDelimiter(Printer.Folder);
        if (!DirectoryExists(folder)) throw EPrinter("Папка печати '" + folder + "' не найдена");
        FFolderName = folder;
        FFolder = NativeFileName(folder);
        // Every document begins "%PDF-" once cairo has written anything.
        RemoveUnheldTemporariesIn(folder, PrintTemporaryPrefix, "%PDF-");
        std::string name;
        FHandle = MakeLockedTemporaryIn(folder, PrintTemporaryPrefix, name);
        if (FHandle < 0) throw EPrinter("Не удается создать файл в папке печати '" + folder + "': " + FileErrorText(errno));
        FTemporary = name;
        // The temporary name is private; the document gets the access any new file of
        // the user's gets.
        const mode_t mask = umask(0);
        umask(mask);
        if (SaveFchmod(FHandle, 0666 & ~mask) != 0) Fail(errno);
        // A point is 1/72 inch; the sheet measures what the canvas's pixels measure.
        FSurface = cairo_pdf_surface_create_for_stream(&TPdfFileOutput::WriteBytes, this, Points(PageSize.cx),
                                                       Points(PageSize.cy));
        if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
            const String error = FWriteError != 0 ? FileErrorText(FWriteError) : CairoReason(cairo_surface_status(FSurface));
            Discard();
            throw EPrinter(WriteErrorText(error));
        }
        cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_CREATOR, "KVR configurator");
        SetTitle();
        FCairo = cairo_create(FSurface);
        cairo_scale(FCairo, 72.0 / Dpi, 72.0 / Dpi);
    }
    ~TPdfFileOutput() override { Discard(); }

    void PageStarted(HDC DC) override {
        FPlayer = std::make_unique<TPdfPagePlayer>(FCairo, FPageSize);
        FDrawn = FTold = 0;
        FToldAt = GetTickCount();
        FRecording.Start(DC, [this](const TEmfCommand& Command) {
            FPlayer->Play(Command);
            if (++FDrawn % DrawnLook == 0 && (FDrawn - FTold >= DrawnStep || GetTickCount() - FToldAt >= DrawnInterval))
                TellDrawn();
        });
    }
    void PageEnded(HDC, const TPixelSurface& Page) override {
        FRecording.Finish();
        FPlayer->Finish();
        const bool vectors = FPlayer->Vectors();
        FPlayer.reset();
        TellDrawn();
        if (!vectors) ShowPicture(Page);
        // The page goes into the file, compressed: the longest part for a page of much
        // drawing. Nothing else touches the page's cairo objects meanwhile.
        cairo_t* cr = FCairo;
        WriteOut(TLongWork::PageWritten, [cr] { cairo_show_page(cr); });
        Check();
    }
    void Retitle(const String& Title) override {
        FTitle = Title;
        if (FSurface != nullptr) SetTitle();
    }

    void Complete() override {
        try {
            cairo_destroy(FCairo);
            FCairo = nullptr;
            // What the pages share (their fonts, the document's outline) goes into the
            // file last, and the file is closed.
            cairo_surface_t* surface = FSurface;
            WriteOut(TLongWork::DocumentWritten, [surface] { cairo_surface_finish(surface); });
            Check();
            cairo_surface_destroy(FSurface);
            FSurface = nullptr;
            // The document is on the disk, and closed, before it has a name; a copy of its
            // handle keeps the temporary locked until then.
            if (const int error = FlushToDisk(FHandle)) Fail(error);
            const int held = fcntl(FHandle, F_DUPFD_CLOEXEC, 0);
            if (held < 0) Fail(errno);
            if (SaveClose(std::exchange(FHandle, held)) != 0) Fail(errno);
            Publish();
        } catch (...) {
            Discard();
            throw;
        }
    }

    void Discard() override {
        FRecording.Stop();
        FPlayer.reset();
        if (FCairo != nullptr) cairo_destroy(FCairo);
        FCairo = nullptr;
        if (FSurface != nullptr) {
            cairo_surface_finish(FSurface);
            cairo_surface_destroy(FSurface);
        }
        FSurface = nullptr;
        // The temporary goes while it is still locked; a dropped document's close has
        // nothing to tell.
        if (!FTemporary.empty()) unlink(FTemporary.c_str());
        FTemporary.clear();
        if (FHandle >= 0) close(FHandle);
        FHandle = -1;
    }

private:
    // The document takes its name, which then reaches the disk with its folder's entries:
    // where that fails, the name goes again and the job fails.
    void Publish() {
        TFolderFlush folder(FFolder);
        if (folder.Error() != 0) Fail(folder.Error());
        const std::string named = TakeName();
        if (const int error = folder.Flush()) {
            unlink(named.c_str());
            Fail(error);
        }
    }

    // The path of the name the document took: the first of its names that nothing in the
    // folder holds, taken by a call that refuses a name already there.
    std::string TakeName() {
        int error = EEXIST;
        for (int n = 1; n <= MaxNames && error == EEXIST; ++n) {
            FNamed = NamePath(n);
            const std::string target = NativeFileName(FNamed);
            error = SaveLink(FTemporary.c_str(), target.c_str()) == 0 ? 0 : errno;
            if (NoHardLinks(error)) {
                // A file system without hard links: the temporary is renamed, never over a file.
                error = SaveRenameNoReplace(FTemporary.c_str(), target.c_str());
                if (error == 0) FTemporary.clear();
            }
            if (error == 0) {
                Discard();
                return target;
            }
        }
        throw EPrinter("Не удается сохранить файл печати '" + FNamed + "': " + FileErrorText(error));
    }

    // The path of the document's N-th name in its folder: "Title.pdf", "Title (2).pdf", ...
    String NamePath(int N) const {
        const String file = PrintFileName(FTitle);
        return FFolderName + "/" + (N == 1 ? file : ChangeFileExt(file, "") + " (" + IntToStr(N) + ").pdf");
    }

    // The name the document has taken or tried to take; before that, the one it would
    // take now: the first that nothing in the folder holds.
    String NameNow() const {
        if (!FNamed.empty()) return FNamed;
        struct stat st {};
        for (int n = 1; n < MaxNames; ++n)
            if (lstat(NativeFileName(NamePath(n)).c_str(), &st) != 0) return NamePath(n);
        return NamePath(MaxNames);
    }

    // Cairo hands the document's bytes here, on the thread that writes it out. The first
    // failure is kept for the job to tell, and cairo writes nothing more.
    static cairo_status_t WriteBytes(void* Output, const unsigned char* Data, unsigned int Length) {
        auto* self = static_cast<TPdfFileOutput*>(Output);
        if (self->FWriteError == 0) self->FWriteError = SaveWriteAll(self->FHandle, Data, Length);
        return self->FWriteError == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    }

    // The job fails for the system's reason Errno: nothing of the document stays.
    [[noreturn]] void Fail(int Errno) {
        Discard();
        throw EPrinter(WriteErrorText(FileErrorText(Errno)));
    }

    // Writing into the file, which on a long job's thread runs beside it, the job told
    // meanwhile of the file's bytes so far (Work).
    void WriteOut(TLongWork Work, std::function<void()> Write) {
        if (!LongJobListens()) return Write();
        RunBeside<void>(std::move(Write), [&] { TellLongJob(Work, FileBytesNow(FTemporary)); });
        TellLongJob(Work, FileBytesNow(FTemporary));
    }

    // Drawing that only the pixels show: what was drawn of the page is dropped, and the
    // page is its picture.
    void ShowPicture(const TPixelSurface& Page) {
        cairo_save(FCairo);
        cairo_set_operator(FCairo, CAIRO_OPERATOR_CLEAR);
        cairo_paint(FCairo);
        cairo_restore(FCairo);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Page.Width, Page.Height);
        cairo_surface_flush(image);
        if (unsigned char* data = cairo_image_surface_get_data(image)) {
            const int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < Page.Height; ++y)
                std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, Page.Row(y), std::size_t(Page.Width) * 4);
        }
        cairo_surface_mark_dirty(image);
        cairo_save(FCairo);
        cairo_set_source_surface(FCairo, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(FCairo), CAIRO_FILTER_NEAREST);
        cairo_paint(FCairo);
        cairo_restore(FCairo);
        cairo_surface_destroy(image);
    }
    // A page tells how many of its drawing commands are drawn every DrawnStep of them, or
    // sooner when DrawnInterval ms have passed since it last told (looked at every
    // DrawnLook commands): commands that take long to draw are told of often enough.
    static constexpr Int64 DrawnStep = 4096, DrawnLook = 256;
    static constexpr DWORD DrawnInterval = 100;
    void TellDrawn() {
        FTold = FDrawn;
        FToldAt = GetTickCount();
        TellLongJob(TLongWork::PageDrawn, FDrawn);
    }
    double Points(int Pixels) const { return Pixels * 72.0 / FDpi; }
    // Why the document could not be written, the reason in the program's language.
    String WriteErrorText(const String& Reason) const {
        return "Ошибка записи файла печати '" + NameNow() + "': " + Reason;
    }
    // Cairo's reason for what is not a write of ours that failed: memory run out, or the
    // library's own text.
    static String CairoReason(cairo_status_t Status) {
        if (Status == CAIRO_STATUS_NO_MEMORY) return "Недостаточно памяти";
        return "Ошибка библиотеки PDF (" + String(cairo_status_to_string(Status)) + ")";
    }
    void SetTitle() { cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_TITLE, AnsiToUtf8(FTitle).c_str()); }
    // A write that failed (a full disk, say) fails the job.
    void Check() {
        if (FWriteError != 0) Fail(FWriteError);
        const cairo_status_t status = FCairo != nullptr ? cairo_status(FCairo) : cairo_surface_status(FSurface);
        if (status != CAIRO_STATUS_SUCCESS)
            throw EPrinter(WriteErrorText(CairoReason(status)));
    }

    // A title has at most this many documents in a folder.
    static constexpr int MaxNames = 9999;

    String FTitle;
    TSize FPageSize;
    int FDpi;
    String FFolderName;     // the print folder, as the program names files
    String FNamed;          // the path of the name the document took or tried to
    std::string FFolder, FTemporary;
    int FHandle = -1;       // the file's, while the document is written into it
    int FWriteError = 0;    // the first failed write's error
    cairo_surface_t* FSurface = nullptr;
    cairo_t* FCairo = nullptr;
    TPageRecording FRecording;
    std::unique_ptr<TPdfPagePlayer> FPlayer;   // the page being drawn
    Int64 FDrawn = 0, FTold = 0;               // its commands drawn so far, and when last told
    DWORD FToldAt = 0;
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
    ~TRecorderOutput() override { FRecording.Stop(); }

    void PageStarted(HDC DC) override { FRecording.Start(DC); }
    void PageEnded(HDC, const TPixelSurface&) override {
        TRecordedPage page;
        page.Drawing.Records = FRecording.Finish();
        const TSize size = FDocument.PageSize;
        page.Drawing.Header.Bounds = {0, 0, size.cx, size.cy};
        page.Drawing.Header.Frame = {0, 0, MulDiv(size.cx, 2540, FDocument.Dpi), MulDiv(size.cy, 2540, FDocument.Dpi)};
        page.Drawing.Header.DevicePixels = size;
        page.Drawing.Header.DeviceMillimetres = {MulDiv(size.cx, 254, FDocument.Dpi * 10),
                                                 MulDiv(size.cy, 254, FDocument.Dpi * 10)};
        FDocument.Pages.push_back(std::move(page));
    }
    void Retitle(const String& Title) override { FDocument.Title = Title; }
    void Complete() override {
        FRecording.Stop();
        FRecorder->Add(std::move(FDocument));
    }
    void Discard() override { FRecording.Stop(); }

private:
    std::shared_ptr<TPageRecorder> FRecorder;
    TRecordedDocument FDocument;
    TPageRecording FRecording;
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
    return std::make_unique<TPdfFileOutput>(Printer, Title, PageSize, Dpi);
}
