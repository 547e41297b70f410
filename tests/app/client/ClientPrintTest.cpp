// Printing the client's charts from the button panel: no printer, the print dialog's
// copies, the pages as the page recorder and the PDF file printer keep them, the blank
// humidity page of the КВР mode, and an error while printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Screen.h"
#include "tests/app/client/ClientCommandFixture.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/Snapshots.h"

namespace {

struct ClientPrinterReset {
    ~ClientPrinterReset() { ResetPrinters(); }
};

// Where each chart was printed, in the page's pixels, in printing order.
struct PrintedChart {
    String Chart;
    TRect Area;
    int Page;
};

void NotePrintedCharts(ClientWithArchive& S, std::vector<PrintedChart>& Printed) {
    for (TChart* chart : {S.client->RH_Chart, S.client->TC_Chart}) {
        chart->OnBeforePrint = [&Printed](TCustomDiaPanel* Sender, TCanvas* Canvas, TRect& R) {
            const TPoint a = Canvas->Handle()->LPtoDP({R.Left, R.Top}), b = Canvas->Handle()->LPtoDP({R.Right, R.Bottom});
            Printed.push_back({Sender->Name(), {a.X, a.Y, b.X, b.Y}, Printer()->PageNumber()});
        };
    }
}

}  // namespace

TEST(ClientPrint, WithoutAPrinterTheUserIsToldAndNoDialogShows) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-none");
    SetPrinters({});
    s.app.AnswerNextBox(IDOK);
    s.Press(PrintChartsButton);
    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Text, "Принтер не найден.\rПечать не доступна.");
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    EXPECT_EQ(s.app.Dialogs().size(), 1u) << "only the archive opened by the fixture";
}

TEST(ClientPrint, EachCopyIsADocumentOfTwoLandscapePagesHumidityFirst) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-copies");
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder)});
    std::vector<PrintedChart> printed;
    NotePrintedCharts(s, printed);
    s.app.AnswerNextDialog("3", "print");
    s.Press(PrintChartsButton);

    EXPECT_TRUE(s.app.Boxes().empty());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(recorder->Documents().size(), 3u);
    const TSize page = recorder->Documents()[0].PageSize;
    EXPECT_GT(page.cx, page.cy) << "landscape";
    const TRect area{0, page.cy / 10, page.cx, page.cy - page.cy / 10};
    for (const TRecordedDocument& d : recorder->Documents()) {
        ASSERT_EQ(d.Pages.size(), 2u);
        for (const TRecordedPage& p : d.Pages) EXPECT_FALSE(p.Drawing.Records.empty());
    }
    ASSERT_EQ(printed.size(), 6u);
    for (size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].Chart, i % 2 == 0 ? "RH_Chart" : "TC_Chart") << i;
        EXPECT_EQ(printed[i].Page, int(i % 2) + 1) << i;
        EXPECT_NEAR(printed[i].Area.Left, area.Left, 1) << i;
        EXPECT_NEAR(printed[i].Area.Top, area.Top, 1) << i;
        EXPECT_NEAR(printed[i].Area.Right, area.Right, 1) << i;
        EXPECT_NEAR(printed[i].Area.Bottom, area.Bottom, 1) << i;
    }
}

TEST(ClientPrint, ThePdfPrinterWritesTwoPagesPerCopy) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-pdf");
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    s.app.AnswerNextDialog("2", "print");
    s.Press(PrintChartsButton);

    std::vector<String> files = FilesIn(folder);
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files, (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
    for (const String& f : files) {
        const auto pages = PdfPages(NativeFileName(folder + "/" + f));
        ASSERT_EQ(pages.size(), 2u) << f;
        for (const TPdfPageSize& p : pages) EXPECT_GT(p.Width, p.Height) << f;
    }
}

TEST(ClientPrint, ThePrintedChartsAreTextAndLinesWithTheirFontsEmbeddedAndSmall) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-text");
    // What the canvas drew as text: the title, the axes' labels and the legend.
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder, 300)});
    s.app.AnswerNextDialog("1", "print");
    s.Press(PrintChartsButton);
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const TRecordedDocument& recorded = recorder->Documents()[0];
    ASSERT_EQ(recorded.Pages.size(), 2u);
    const String title = s.client->RH_Chart->Title()->Caption();
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(recorded.Pages[0].Shows(title));

    // The same print on an A4 sheet at 300 dots per inch.
    const String folder = PrintFolder();
    TPrinterSetup a4;
    a4.Name = "PDF";
    a4.Folder = folder;
    SetPrinters({a4});
    s.app.AnswerNextDialog("1", "print");
    s.Press(PrintChartsButton);
    const std::string pdf = NativeFileName(folder + "/Графики.pdf");
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const TPdfPageSize& p : pages) {   // A4 on its side
        EXPECT_NEAR(p.Width, 841.9, 0.5);
        EXPECT_NEAR(p.Height, 595.3, 0.5);
    }
    const auto bytes = std::filesystem::file_size(pdf);
    ::testing::Test::RecordProperty("bytes", std::to_string(bytes));
    std::printf("two-page chart print: %ju bytes\n", static_cast<std::uintmax_t>(bytes));

    // Every text drawn is in the file as text, Cyrillic intact, on its own page.
    for (int page = 1; page <= 2; ++page) {
        const std::string text = PdfPageWords(pdf, page);
        int drawn = 0;
        for (const TRecordedText& t : recorded.Pages[page - 1].Texts()) {
            const std::string words = AnsiToUtf8(Trim(t.Text));
            if (words.empty()) continue;
            ++drawn;
            EXPECT_NE(text.find(words), std::string::npos) << "page " << page << ": " << words << "\n" << text;
        }
        EXPECT_GT(drawn, 10) << page;
    }
    EXPECT_NE(PdfPageWords(pdf, 1).find(AnsiToUtf8(title)), std::string::npos);
    // The faces are embedded (as subsets), and nothing is a picture.
    const std::vector<TPdfFont> fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    for (const TPdfFont& f : fonts) {
        EXPECT_TRUE(f.Embedded) << f.Name;
        EXPECT_TRUE(f.Subset) << f.Name;
    }
    EXPECT_EQ(PdfImageCount(pdf), 0);
    // Each chart is drawn inside the page's band between the free tenths above and below.
    for (int page = 1; page <= 2; ++page) {
        const TPixelSurface shown = RenderPdfPage(pdf, page, 50);
        SaveSurfaceToPNG(shown, SnapshotPath("client_print_page" + std::to_string(page) + ".png"));
        int inside = 0, outside = 0;
        for (int y = 0; y < shown.Height; ++y)
            for (int x = 0; x < shown.Width; ++x)
                if (Rgb(shown, x, y) != 0xFFFFFFu) ++(y > shown.Height / 10 && y < shown.Height - shown.Height / 10 ? inside : outside);
        EXPECT_GT(inside, shown.Width * shown.Height / 50) << page;
        EXPECT_EQ(outside, 0) << page;
    }
    // Pages of pixels made this print about 260 kB.
    EXPECT_LT(bytes, 40000u);
}

TEST(ClientPrint, TheKvrModesHumidityPageIsBlank) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-kvr", true);
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder)});
    Printer()->SetOrientation(poLandscape);
    Printer()->BeginDoc();
    Printer()->EndDoc();
    const size_t blank = recorder->Documents()[0].Pages[0].Drawing.Records.size();
    recorder->Clear();
    std::vector<PrintedChart> printed;
    NotePrintedCharts(s, printed);
    ASSERT_EQ(s.client->RH_Chart->Height(), 0);

    s.app.AnswerNextDialog("1", "print");
    s.Press(PrintChartsButton);

    ASSERT_EQ(recorder->Documents().size(), 1u);
    ASSERT_EQ(recorder->Documents()[0].Pages.size(), 2u);
    EXPECT_EQ(recorder->Documents()[0].Pages[0].Drawing.Records.size(), blank);
    EXPECT_GT(recorder->Documents()[0].Pages[1].Drawing.Records.size(), blank);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].Chart, "TC_Chart");
}

TEST(ClientPrint, ACancelledDialogPrintsNothing) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-cancel");
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder)});
    s.app.CancelNextDialog("print");
    s.Press(PrintChartsButton);
    EXPECT_TRUE(recorder->Documents().empty());
    EXPECT_TRUE(s.app.Boxes().empty());
}

TEST(ClientPrint, AnErrorWhilePrintingDropsTheDocumentAndReachesTheErrorBox) {
    ClientPrinterReset reset;
    ClientWithArchive s("print-error");
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder)});
    s.client->TC_Chart->OnBeforePrint = [](TCustomDiaPanel*, TCanvas*, TRect&) {
        throw Exception("Замятие бумаги");
    };
    s.app.AnswerNextDialog("3", "print");
    s.app.AnswerNextBox(IDOK);
    s.Press(PrintChartsButton);

    EXPECT_TRUE(recorder->Documents().empty());
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Text, "Замятие бумаги.");
    EXPECT_EQ(s.app.Boxes()[0].Caption, Application->Title());
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONSTOP));
}
