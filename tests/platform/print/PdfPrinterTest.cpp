// The PDF file printer: its documents are PDF files that an independent reader
// (poppler's pdfinfo and pdftoppm) reads with the pages, sizes and drawing the canvas made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/print/PrintJobOutput.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/SaveCallsDisarmed.h"
#include "tests/support/Snapshots.h"

namespace {

struct PdfFilePrinter : ::testing::Test {
    PdfFilePrinter() {
        Printer()->SetOrientation(poPortrait);
        Printer()->SetTitle("");
    }
    ~PdfFilePrinter() override {
        Printer()->Abort();
        Printer()->SetOrientation(poPortrait);
        ResetPrinters();
    }

    // The folder of the one PDF printer, holding an earlier "Графики.pdf" of the job's title.
    static String FolderWithAnEarlierDocument() {
        const String folder = PrintFolder();
        SetPrinters({PdfPrinter("PDF", folder)});
        Printer()->SetTitle("Графики");
        std::ofstream(NativeFileName(folder + "/Графики.pdf"), std::ios::binary) << "earlier";
        return folder;
    }

    // A job of Pages pages, each with its number in tenths of a millimetre from the top.
    static void PrintNumberedPages(int Pages) {
        TPrinter* p = Printer();
        p->BeginDoc();
        for (int page = 1; page <= Pages; ++page) {
            if (page > 1) p->NewPage();
            SetMapMode(p->Canvas()->Handle(), MM_LOMETRIC);
            p->Canvas()->Font()->SetHeight(-60);
            p->Canvas()->TextOut(200, -200, "Страница " + std::to_string(page));
        }
        p->EndDoc();
    }
};

TEST_F(PdfFilePrinter, WritesOnePageOfThePrintersSizePerPageTurnedInLandscape) {
    const String folder = PrintFolder();
    TPrinterSetup a4;   // A4 at the default 300 dots per inch
    a4.Name = "PDF";
    a4.Folder = folder;
    SetPrinters({a4});
    TPrinter* p = Printer();

    p->SetTitle("Портрет");
    PrintNumberedPages(3);
    p->SetOrientation(poLandscape);
    p->SetTitle("Ландшафт");
    PrintNumberedPages(2);

    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Ландшафт.pdf", "Портрет.pdf"}));
    const std::vector<TPdfPageSize> portrait = PdfPages(NativeFileName(folder + "/Портрет.pdf"));
    const std::vector<TPdfPageSize> landscape = PdfPages(NativeFileName(folder + "/Ландшафт.pdf"));
    ASSERT_EQ(portrait.size(), 3u);
    ASSERT_EQ(landscape.size(), 2u);
    for (const TPdfPageSize& s : portrait) {   // 210 x 297 mm
        EXPECT_NEAR(s.Width, 595.3, 0.5);
        EXPECT_NEAR(s.Height, 841.9, 0.5);
    }
    for (const TPdfPageSize& s : landscape) {
        EXPECT_NEAR(s.Width, 841.9, 0.5);
        EXPECT_NEAR(s.Height, 595.3, 0.5);
    }
    const std::string info = CommandOutput("pdfinfo " + QuotedPath(NativeFileName(folder + "/Портрет.pdf")));
    EXPECT_NE(info.find(AnsiToUtf8("Портрет")), std::string::npos) << info;   // the job's title
}

// A page of much drawing tells how many of its commands are drawn into the file as they
// are drawn, every few thousand (sooner when they take long) and at its end, and then,
// while it is written out beside the printing thread, how large the file is; a page of
// little tells its drawing once. The document's completion after its last page runs
// beside the printing thread too, telling the file's size.
TEST_F(PdfFilePrinter, APageTellsHowMuchOfItIsDrawnAsItIsDrawnThenHowLargeItsFileIsAsItIsWrittenOut) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    const std::thread::id printing = std::this_thread::get_id();
    bool elsewhere = false;
    std::vector<Int64> drawn;
    std::vector<int> linesWhenTold;   // the lines drawn by the program at each telling
    std::vector<std::size_t> drawnBeforeWriting;  // at each page's first telling of its file
    std::vector<Int64> bytes;
    int lines = 0;
    // The document's completion: the first telling waits until the file has grown, which
    // it does only when the completion runs beside the printing thread meanwhile.
    std::vector<Int64> completing;
    bool grewMeanwhile = false;
    const auto folderBytes = [&] {
        std::uintmax_t size = 0;
        for (const auto& f : std::filesystem::directory_iterator(NativeFileName(folder)))
            if (f.is_regular_file()) size += f.file_size();
        return size;
    };
    TLongJobScope job([&](TLongWork Work, Int64 Done, Int64) {
        elsewhere = elsewhere || std::this_thread::get_id() != printing;
        switch (Work) {
        case TLongWork::PageDrawn:
            drawn.push_back(Done);
            linesWhenTold.push_back(lines);
            break;
        case TLongWork::PageWritten:
            if (drawnBeforeWriting.empty() || drawnBeforeWriting.back() != drawn.size())
                drawnBeforeWriting.push_back(drawn.size());
            bytes.push_back(Done);
            break;
        case TLongWork::DocumentWritten:
            if (completing.empty()) {
                const std::uintmax_t before = folderBytes();
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (folderBytes() == before && std::chrono::steady_clock::now() < bound)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                grewMeanwhile = folderBytes() > before;
            }
            completing.push_back(Done);
            break;
        default: break;
        }
    });
    TPrinter* p = Printer();
    p->BeginDoc();
    for (; lines < 5000; ++lines) {
        p->Canvas()->MoveTo(10 + lines % 500, 10 + lines / 500);
        p->Canvas()->LineTo(20 + lines % 500, 10 + lines / 500);
    }
    p->NewPage();
    p->Canvas()->TextOut(10, 10, "Ярен-М");
    p->EndDoc();

    // The first page's drawing told while it is drawn, then its writing out; the
    // second page's the same.
    ASSERT_EQ(drawnBeforeWriting.size(), 2u);
    const std::size_t firstPage = drawnBeforeWriting[0];
    ASSERT_GE(firstPage, 3u);
    for (std::size_t i = 0; i + 1 < firstPage; ++i) {
        EXPECT_EQ(drawn[i] % 256, 0) << i;
        EXPECT_LE(drawn[i] - (i == 0 ? 0 : drawn[i - 1]), 4096) << i;
        EXPECT_LT(linesWhenTold[i], 5000) << "told while the page is drawn, " << i;
    }
    EXPECT_GE(drawn[firstPage - 1], 10000) << "a move and a line a command";
    EXPECT_GT(drawn[firstPage - 1], drawn[firstPage - 2]);
    EXPECT_EQ(drawnBeforeWriting[1], firstPage + 1);
    EXPECT_LT(drawn.back(), 100);
    EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
    ASSERT_FALSE(completing.empty()) << "the document's completion is told";
    EXPECT_TRUE(std::is_sorted(completing.begin(), completing.end()));
    EXPECT_GE(completing.front(), bytes.back());
    EXPECT_TRUE(grewMeanwhile) << "the document is completed beside the printing thread";
    EXPECT_FALSE(elsewhere) << "told on the printing thread";
    EXPECT_EQ(PdfPages(NativeFileName(folder + "/Document.pdf")).size(), 2u);
}

TEST_F(PdfFilePrinter, ATitleGivenWhileTheJobRunsNamesTheFileAndTheDocument) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    TPrinter* p = Printer();
    p->SetTitle("Черновик");
    p->BeginDoc();
    p->SetTitle("Итог");
    p->EndDoc();
    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Итог.pdf"}));
    const std::string info = CommandOutput("pdfinfo " + QuotedPath(NativeFileName(folder + "/Итог.pdf")));
    EXPECT_NE(info.find(AnsiToUtf8("Итог")), std::string::npos) << info;
}

TEST_F(PdfFilePrinter, AnAbortedJobLeavesNoFileAndAnEqualTitleNeverOverwrites) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    TPrinter* p = Printer();
    p->SetTitle("Графики");

    p->BeginDoc();
    p->Canvas()->TextOut(10, 10, "x");
    p->NewPage();
    p->Abort();
    EXPECT_TRUE(FilesIn(folder).empty());

    const mode_t mask = umask(027);
    PrintNumberedPages(1);
    PrintNumberedPages(2);
    umask(mask);
    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
    EXPECT_EQ(PdfPages(NativeFileName(folder + "/Графики (2).pdf")).size(), 2u);
    // A document is as open as any file the user makes, not private like its temporary name.
    struct stat st {};
    ASSERT_EQ(stat(NativeFileName(folder + "/Графики.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// What a print killed while it wrote left in its folder, a hidden temporary that no print
// holds, goes with the next print into the folder: empty, or begun as every document
// begins. A temporary a running print holds stays, as does anything that only looks like
// one: another name, a folder, a link, a file of other bytes.
TEST_F(PdfFilePrinter, ThePrintsTemporariesThatKilledPrintsLeftGoWithTheNextPrintIntoTheFolder) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    const auto make = [&](const std::string& Name, const std::string& Bytes) {
        std::ofstream(NativeFileName(folder + "/" + Name), std::ios::binary) << Bytes;
    };
    // One of a print under way here, and one a print holds from another handle.
    std::unique_ptr<TPrintJobOutput> running = OpenJobOutput(PdfPrinter("PDF", folder), "Первый", {200, 200}, 100);
    const std::vector<String> runningTemporary = FilesIn(folder);
    ASSERT_EQ(runningTemporary.size(), 1u);
    const std::string pdf = "%PDF-1.5\n4 0 obj\n<< /Length 5";
    const struct {
        std::string Name, Bytes;
        bool Removed;
    } cases[] = {
        {".print-a1B2c3", "", true},    // killed before anything was written
        {".print-D4e5F6", pdf, true},   // killed while its pages were written
        {".print-g7H8i9", "notes", false},
        {".print-abc12", pdf, false},
        {".print-abc1234", pdf, false},
        {".print-ab_c12", pdf, false},
        {"print-j0K1l2", pdf, false},
        {".print-m3N4o5.pdf", pdf, false},
    };
    for (const auto& c : cases) make(c.Name, c.Bytes);
    std::filesystem::create_directory(NativeFileName(folder + "/.print-p6Q7r8"));
    make("target.pdf", pdf);
    std::filesystem::create_symlink("target.pdf", NativeFileName(folder + "/.print-s9T0u1"));
    make(".print-v2W3x4", pdf);
    const int held = open(NativeFileName(folder + "/.print-v2W3x4").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_SH), 0);

    Printer()->SetTitle("Второй");
    PrintNumberedPages(1);

    std::vector<String> kept{runningTemporary[0], ".print-p6Q7r8", ".print-s9T0u1", ".print-v2W3x4", "target.pdf",
                             "Второй.pdf"};
    for (const auto& c : cases)
        if (!c.Removed) kept.push_back(c.Name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(folder), kept);

    // The running print ends as it would have; the other holder lets go, and what it held
    // is a leftover for the next print.
    running->Complete();
    close(held);
    PrintNumberedPages(1);
    std::erase(kept, runningTemporary[0]);
    std::erase(kept, ".print-v2W3x4");
    for (const char* name : {"Первый.pdf", "Второй (2).pdf"}) kept.push_back(name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(folder), kept);
}

TEST_F(PdfFilePrinter, AFolderThatCannotTakeTheFileFailsTheJobAtItsStart) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder + "/missing")});
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(FilesIn(folder).empty());
}

// A document whose file does not reach the disk, whichever call of its writing fails: the
// job fails with the system's reason, naming with its folder the file the document would
// have been beside an earlier one of its title, and no file of it stays, under a long job
// and without one; the earlier one stays as it was.
TEST_F(PdfFilePrinter, ADocumentThatDoesNotReachTheDiskFailsTheJobAndLeavesNoFile) {
    const TSaveCallsDisarmed disarmed;
    const String folder = FolderWithAnEarlierDocument();
    const struct {
        const char* What;
        TSaveCall Call;
        int Nth;
        bool LongJobOnly;
    } failing[] = {
        {"the first write", TSaveCall::Write, 1, false},
        {"a later write", TSaveCall::Write, 20, false},
        {"the wait for the file's range", TSaveCall::RangeWait, 1, true},
        {"the file's fsync", TSaveCall::Fsync, 1, false},
        {"the file's close", TSaveCall::Close, 1, false},
        {"the folder's fsync", TSaveCall::Fsync, 2, false},
    };
    for (const bool job : {false, true}) {
        for (const int error : {ENOSPC, EIO}) {
            for (const auto& f : failing) {
                if (f.LongJobOnly && !job) continue;
                SCOPED_TRACE(std::string(f.What) + (job ? ", under a long job" : "") + ", " + FileErrorText(error));
                std::optional<TLongJobScope> scope;
                if (job) scope.emplace([](TLongWork, Int64, Int64) {});
                FailSaveCall(f.Call, f.Nth, error);
                String message;
                try {
                    PrintNumberedPages(2);
                } catch (const EPrinter& e) {
                    message = e.Message();
                }
                DisarmSaveCalls();
                Printer()->Abort();
                EXPECT_EQ(message,
                          "Ошибка записи файла печати '" + folder + "/Графики (2).pdf': " + FileErrorText(error));
                EXPECT_EQ(FilesIn(folder), std::vector<String>{"Графики.pdf"});
                std::ifstream earlier(NativeFileName(folder + "/Графики.pdf"), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
            }
        }
    }
}

// Where the folder's file system makes no second name for a file (every link refused, as
// where there are no hard links), the document takes its name by renaming, beside an
// earlier one of its title too. Where its name cannot be made for another reason, the job
// fails with the system's reason, naming the file, and leaves no file of it.
TEST_F(PdfFilePrinter, ADocumentIsNamedWithoutHardLinksAndFailsWhereItsNameCannotBeMade) {
    const TSaveCallsDisarmed disarmed;
    const String folder = FolderWithAnEarlierDocument();
    // The job's error, or "" once it printed.
    const auto print = [](int Pages) {
        try {
            PrintNumberedPages(Pages);
        } catch (const EPrinter& e) {
            Printer()->Abort();
            return e.Message();
        }
        return String();
    };

    String message;
    const std::string why = WithSystemCallFailing(SYS_link, EPERM, [&] { message = print(2); });
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(message, "");
    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
    EXPECT_EQ(PdfPages(NativeFileName(folder + "/Графики (2).pdf")).size(), 2u);

    FailSaveCall(TSaveCall::Link, 3, EIO);   // the first two find their names taken
    message = print(1);
    DisarmSaveCalls();
    EXPECT_EQ(message, "Не удается сохранить файл печати '" + folder + "/Графики (3).pdf': " + FileErrorText(EIO));
    EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
}

// Where the folder's file system makes no hard links, another program's document that
// takes the title's name just before this one's rename is kept, and this one takes the
// next name: on a file system with the no-replace rename, and on one without it too.
TEST_F(PdfFilePrinter, WithoutHardLinksADocumentNeverReplacesOneThatTookItsNameFirst) {
    const TSaveCallsDisarmed disarmed;
    const struct {
        const char* What;
        std::initializer_list<std::pair<long, int>> Refused;
    } systems[] = {
        {"no hard links", {{SYS_link, EPERM}}},
        {"no hard links nor the no-replace rename", {{SYS_link, EPERM}, {SYS_renameat2, EINVAL}}},
    };
    for (const auto& system : systems) {
        SCOPED_TRACE(system.What);
        const String folder = PrintFolder();
        SetPrinters({PdfPrinter("PDF", folder)});
        Printer()->SetTitle("Графики");
        const String first = folder + "/Графики.pdf";
        BeforeSaveCall(TSaveCall::Rename, [&] {
            if (!FileExists(first)) std::ofstream(NativeFileName(first), std::ios::binary) << "another program's";
        });
        const std::string why = WithSystemCallsFailing(system.Refused, [] { PrintNumberedPages(2); });
        DisarmSaveCalls();
        if (!why.empty()) GTEST_SKIP() << why;
        EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
        std::ifstream other(NativeFileName(first), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}).substr(0, 20), "another program's");
        EXPECT_EQ(PdfPages(NativeFileName(folder + "/Графики (2).pdf")).size(), 2u);
    }
}

// A packed bitmap of one row: blue, then green.
struct TwoPixelDib {
    BITMAPINFO Info{};
    std::uint32_t Pixels[2] = {0x000000FF, 0x0000FF00};   // 32-bit pixels are BGRA in memory
    TwoPixelDib() {
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = 2;
        Info.bmiHeader.biHeight = 1;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
    }
};

TEST_F(PdfFilePrinter, PagesShowWhatTheCanvasDrewUnderMetricAndAnisotropicMapping) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder, 100)});
    TPrinter* p = Printer();
    p->SetTitle("Drawing");
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    HDC dc = c->Handle();

    // Tenths of a millimetre, y upwards: at 100 dots per inch 254 units are 100 pixels.
    SetMapMode(dc, MM_LOMETRIC);
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clRed);
    c->Rectangle(254, -254, 762, -508);                   // pixels (100, 100)-(300, 200)
    TwoPixelDib dib;
    StretchDIBits(dc, 1016, -254, 508, -254, 0, 0, 2, 1, dib.Pixels, &dib.Info, DIB_RGB_COLORS, SRCCOPY);
    TRect box{254, -762, 508, -1016};                     // pixels (100, 300)-(200, 400)
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->Font()->SetHeight(-127);                           // 50 pixels
    c->TextOut(254, -1270, "Ярен-М");                     // from pixel (100, 500)

    // A 100 x 100 unit picture stretched onto 200 x 300 pixels at (400, 600).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 300, nullptr);
    SetViewportOrgEx(dc, 400, 600, nullptr);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBlue);
    c->Pen()->SetColor(clBlue);
    c->Rectangle(0, 0, 100, 100);
    p->EndDoc();

    const std::string pdf = NativeFileName(folder + "/Drawing.pdf");
    const TPixelSurface page = RenderPdfPage(pdf, 1, 100);
    SaveSurfaceToPNG(page, SnapshotPath("pdf_printer_page.png"));
    ASSERT_EQ(page.Width, 827);
    ASSERT_EQ(page.Height, 1169);
    EXPECT_EQ(Rgb(page, 200, 150), 0xFF0000u);
    EXPECT_EQ(Rgb(page, 90, 150), 0xFFFFFFu);
    EXPECT_EQ(Rgb(page, 310, 150), 0xFFFFFFu);
    EXPECT_EQ(Rgb(page, 450, 150), 0x0000FFu);            // the bitmap's left half
    EXPECT_EQ(Rgb(page, 550, 150), 0x00FF00u);            // and its right half
    EXPECT_EQ(Rgb(page, 500, 210), 0xFFFFFFu);
    EXPECT_EQ(Rgb(page, 500, 750), 0x0000FFu);
    EXPECT_EQ(Rgb(page, 390, 750), 0xFFFFFFu);
    EXPECT_EQ(Rgb(page, 610, 750), 0xFFFFFFu);
    EXPECT_EQ(Rgb(page, 500, 910), 0xFFFFFFu);

    auto darkIn = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if ((Rgb(page, x, y) & 0xFF) < 0x60 && ((Rgb(page, x, y) >> 8) & 0xFF) < 0x60) ++n;
        return n;
    };
    EXPECT_EQ(Rgb(page, 100, 350), 0x808080u);            // the flat check box's frame
    EXPECT_EQ(Rgb(page, 105, 305), 0xFFFFFFu);
    EXPECT_GT(darkIn(120, 320, 180, 380), 1000);          // the check mark, grown with its box
    EXPECT_GT(darkIn(100, 500, 300, 560), 200);           // the letters
    EXPECT_EQ(darkIn(100, 420, 300, 490), 0);
}

TEST_F(PdfFilePrinter, TextIsTextInEmbeddedFacesTurnedAndClippedAsDrawn) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder, 100)});
    TPrinter* p = Printer();
    p->SetTitle("Text");
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-40);
    c->TextOut(100, 100, "Влажность, %");
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->TextOut(100, 200, "Жирный");
    // Turned a quarter counter-clockwise: it runs upwards from (60, 700).
    c->Font()->SetStyle(TFontStyles{});
    c->Font()->SetOrientation(900);
    c->TextOut(60, 700, "Температура");
    c->Font()->SetOrientation(0);
    // Kept to its rectangle: the half past x = 300 is not drawn.
    TRect box{100, 900, 300, 960};
    c->TextRect(box, 100, 900, "ШШШШШШШШШШШШ");
    p->EndDoc();

    const std::string pdf = NativeFileName(folder + "/Text.pdf");
    const std::string words = PdfPageWords(pdf, 1);
    for (const char* text : {"Влажность, %", "Жирный", "Температура"})
        EXPECT_NE(words.find(AnsiToUtf8(text)), std::string::npos) << text << ": " << words;
    std::vector<std::string> names;
    for (const TPdfFont& f : PdfFonts(pdf)) {
        EXPECT_TRUE(f.Embedded && f.Subset) << f.Name;
        names.push_back(f.Name.substr(f.Name.find('+') + 1));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());   // a face may come in several subsets
    EXPECT_EQ(names, (std::vector<std::string>{"LiberationSans", "LiberationSans-Bold"}));
    EXPECT_EQ(PdfImageCount(pdf), 0);

    const TPixelSurface page = RenderPdfPage(pdf, 1, 100);
    SaveSurfaceToPNG(page, SnapshotPath("pdf_printer_text.png"));
    auto darkIn = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if ((Rgb(page, x, y) & 0xFF) < 0x80) ++n;
        return n;
    };
    EXPECT_GT(darkIn(100, 100, 400, 145), 300);   // the first line, below its top
    EXPECT_EQ(darkIn(100, 60, 400, 98), 0);
    EXPECT_GT(darkIn(60, 400, 105, 700), 300);    // the turned text, above its reference point
    EXPECT_EQ(darkIn(110, 400, 200, 700), 0);
    EXPECT_EQ(darkIn(60, 702, 105, 800), 0);
    EXPECT_GT(darkIn(100, 900, 300, 960), 300);   // the clipped line up to its rectangle's edge
    EXPECT_EQ(darkIn(301, 890, 700, 970), 0);
}

TEST_F(PdfFilePrinter, APageWithAFloodFillIsKeptAsItsPictureAndTheOthersAsDrawing) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder, 100)});
    TPrinter* p = Printer();
    p->SetTitle("Fill");
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(100, 100, 300, 300);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clRed);
    c->FloodFill(200, 200, clBlack, fsBorder);   // what it reaches depends on the pixels drawn
    p->NewPage();
    c->Brush()->SetColor(clBlue);
    c->Rectangle(100, 100, 300, 300);
    p->EndDoc();

    const std::string pdf = NativeFileName(folder + "/Fill.pdf");
    ASSERT_EQ(PdfPages(pdf).size(), 2u);
    EXPECT_EQ(PdfImageCount(pdf), 1);
    const TPixelSurface first = RenderPdfPage(pdf, 1, 100), second = RenderPdfPage(pdf, 2, 100);
    EXPECT_EQ(Rgb(first, 200, 200), 0xFF0000u);
    EXPECT_EQ(Rgb(first, 350, 200), 0xFFFFFFu);
    EXPECT_EQ(Rgb(second, 200, 200), 0x0000FFu);
    EXPECT_EQ(Rgb(second, 350, 200), 0xFFFFFFu);
}

// Figures, pens and brushes of every kind, in pixels.
void DrawFigures(TCanvas* C) {
    HDC dc = C->Handle();
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetWidth(3);
    C->Brush()->SetColor(clRed);
    C->Ellipse(50, 50, 250, 150);
    C->Brush()->SetColor(clLime);
    C->Pie(300, 50, 500, 250, 500, 150, 400, 50);
    C->Brush()->SetColor(clBlue);
    C->Polygon(std::vector<TPoint>{{550, 50}, {750, 100}, {600, 250}});
    C->Brush()->SetColor(clYellow);
    C->RoundRect(50, 300, 250, 450, 60, 60);
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psDash);
    for (int y = 300; y < 450; y += 10) {
        C->MoveTo(300, y);
        C->LineTo(500, y);
    }
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(9);
    C->MoveTo(550, 300);
    C->LineTo(750, 450);
    C->Pen()->SetWidth(1);
    C->Brush()->SetStyle(bsDiagCross);
    C->Brush()->SetColor(clNavy);
    C->Rectangle(50, 500, 250, 650);
    C->Brush()->SetStyle(bsSolid);
    TRIVERTEX v[2] = {};
    v[0].x = 300;
    v[0].y = 500;
    v[0].Red = 0xFF00;
    v[1].x = 500;
    v[1].y = 650;
    v[1].Blue = 0xFF00;
    GRADIENT_RECT r{0, 1};
    GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H);
}

TEST_F(PdfFilePrinter, FiguresPensBrushesAndGradientsLookAsTheCanvasDrawsThem) {
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder, 100)});
    TPrinter* p = Printer();
    p->SetTitle("Figures");
    p->BeginDoc();
    DrawFigures(p->Canvas());
    p->EndDoc();
    const std::string pdf = NativeFileName(folder + "/Figures.pdf");
    EXPECT_EQ(PdfImageCount(pdf), 0);
    const TPixelSurface page = RenderPdfPage(pdf, 1, 100);
    SaveSurfaceToPNG(page, SnapshotPath("pdf_printer_figures.png"));

    TBitmap canvas;
    canvas.SetSize(800, 700);
    canvas.Canvas()->Brush()->SetColor(clWhite);
    canvas.Canvas()->FillRect(TRect{0, 0, 800, 700});
    DrawFigures(canvas.Canvas());
    const TPixelSurface& drawn = canvas.Surface();
    SaveSurfaceToPNG(drawn, SnapshotPath("pdf_printer_figures_canvas.png"));

    // Cell by cell of 25 pixels, the page's colours average what the canvas's do
    // (edges smoothed on the one and hard on the other).
    ASSERT_GE(page.Width, 800);
    ASSERT_GE(page.Height, 700);
    for (const TPixelSurface* s : {&page, &drawn}) {
        EXPECT_EQ(Rgb(*s, 150, 100), 0xFF0000u);   // inside the ellipse
        EXPECT_EQ(Rgb(*s, 650, 150), 0x0000FFu);   // and the triangle
    }
    for (int top = 0; top < 700; top += 25)
        for (int left = 0; left < 800; left += 25) {
            long a[3] = {}, b[3] = {};
            for (int y = top; y < top + 25; ++y)
                for (int x = left; x < left + 25; ++x)
                    for (int k = 0; k < 3; ++k) {
                        a[k] += (Rgb(page, x, y) >> (16 - 8 * k)) & 0xFF;
                        b[k] += (Rgb(drawn, x, y) >> (16 - 8 * k)) & 0xFF;
                    }
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(a[k] / 625.0, b[k] / 625.0, 24) << "cell at " << left << ", " << top << " channel " << k;
        }
}

} // namespace
