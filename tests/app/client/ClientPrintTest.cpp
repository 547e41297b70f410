// Printing the client's charts from the button panel: no printer, the print dialog's
// copies, the pages as the page recorder and the PDF file printer keep them, the blank
// humidity page of the КВР mode, an error while printing, and a day's print counted
// behind the wait box with the windows kept painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tests/app/client/ClientCommandFixture.h"  // brings the chart headers first
#include "charts/Series.h"
#include "app/WaitMsg.h"
#include "app/WaitProgress.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/Painting.h"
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

// What the wait box showed at each new count: the count's name (the box's second line up
// to its number), the count, and when the page being printed was still being drawn.
struct TPrintCount {
    String Stage;
    Int64 Done;
    bool Drawing;
};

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

// A day's lines, each short segment a dotted line of its own (as a program without saved
// view settings draws them), go into the file as each chart draws them: the box counts
// the page's elements while the chart is still drawing, then the seconds the page takes
// to be written out, then the pages printed. While it counts, a window that another window
// covered is painted again within half a second (on the test's clock), the box too, all
// but the chart being drawn. The file shows both charts' lines in their series' colours,
// and their texts, as lines and text.
TEST(ClientPrint, ADaysPrintCountsEachPhaseBehindTheBoxAndKeepsTheWindowsPainted) {
    ClientPrinterReset reset;
    constexpr Integer Records = 10000;
    ClientWithDay s("print-day", Records);
    for (const TClientPollSlot* slot : s.client->PollList)
        for (TChartSeries* series : {slot->RHSeries, slot->TSeries})
            static_cast<TCustomSeries*>(series)->LinePen()->SetSmallDots(true);
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder, 300)});

    std::vector<TPrintCount> counts;
    // Once the temperature chart's page counts its elements, the windows are covered and
    // the clock moves on half a second; before the chart is drawn they are painted again.
    TWaitMsg_Form* box = WaitMsg_Form;
    const auto surface = [](TCustomForm* Form) { return WindowSurface(Form->Handle())->Pixels; };
    const auto covers = [](const std::vector<std::uint32_t>& Pixels) {
        return std::count(Pixels.begin(), Pixels.end(), 0xFFFF00FFu) > 0;
    };
    int covered = -1;   // the count at which the windows were covered
    bool boxPainted = false, clientPainted = false;
    // The temperature chart, which does not paint while it is printed.
    const TPoint tcAt = s.client->ScreenToClient(s.client->TC_Chart->ClientToScreen({0, 0}));
    const TRect printing{tcAt.X, tcAt.Y, tcAt.X + s.client->TC_Chart->Width(), tcAt.Y + s.client->TC_Chart->Height()};
    const auto outsidePrinting = [&](const std::vector<std::uint32_t>& Pixels) {
        std::vector<std::uint32_t> out;
        const int width = WindowSurface(s.client->Handle())->Width;
        for (std::size_t i = 0; i < Pixels.size(); ++i) {
            const TPoint p{int(i % width), int(i / width)};
            if (!PtInRect(printing, p)) out.push_back(Pixels[i]);
        }
        return out;
    };
    const TWaitProgressHook previous = SetWaitProgressHook([&](Int64 Done, Int64) {
        const String text = box->Msg_Label->Caption();
        const std::size_t from = text.find("\r\n"), to = text.rfind(": ");
        if (from == String::npos || to == String::npos) return;
        counts.push_back({text.substr(from + 2, to - from - 2), Done, s.client->TC_Chart->Printing ||
                                                                         s.client->RH_Chart->Printing});
        if (covered >= 0 && covered < int(counts.size()) && counts.back().Drawing) {
            boxPainted = boxPainted || !covers(surface(box));
            // All but a few pixels: the next repaint of the printed chart leaves none.
            const auto left = outsidePrinting(surface(s.client));
            clientPainted = clientPainted || std::count(left.begin(), left.end(), 0xFFFF00FFu) < std::ptrdiff_t(left.size() / 100);
        }
        if (covered < 0 && counts.back().Stage == "Страница 2 из 2, элементов" && counts.back().Drawing) {
            covered = int(counts.size());
            s.app.App().ProcessPaintMessages();
            for (TCustomForm* form : {static_cast<TCustomForm*>(box), static_cast<TCustomForm*>(s.client)}) {
                for (std::uint32_t& p : WindowSurface(form->Handle())->Pixels) p = 0xFFFF00FF;
                RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
            s.app.TestClock().Advance(500);
        }
    });
    s.app.AnswerNextDialog("1", "print");
    s.Press(PrintChartsButton);
    SetWaitProgressHook(previous);

    // Each page: its elements, counted on while its chart draws, then the seconds it takes
    // to be written out, then the page counted; the last page once the document is
    // completed, its seconds counted meanwhile.
    std::vector<std::pair<String, std::vector<TPrintCount>>> stages;
    for (const TPrintCount& c : counts) {
        if (stages.empty() || stages.back().first != c.Stage) stages.push_back({c.Stage, {}});
        stages.back().second.push_back(c);
    }
    ASSERT_EQ(stages.size(), 7u);
    std::size_t at = 0;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const String pageText = "Страница " + IntToStr(page) + " из 2";
        const auto& elements = stages[at];
        EXPECT_EQ(elements.first, pageText + ", элементов");
        ASSERT_GE(elements.second.size(), 2u);
        EXPECT_TRUE(elements.second.front().Drawing) << "counted while the chart draws";
        EXPECT_FALSE(elements.second.back().Drawing);
        for (std::size_t i = 1; i < elements.second.size(); ++i)
            EXPECT_LT(elements.second[i - 1].Done, elements.second[i].Done);
        EXPECT_GT(elements.second.back().Done, Records / 2) << "a dotted line for each segment that draws anything";
        EXPECT_EQ(stages[at + 1].first, pageText + ", запись в файл, с");
        at += 2;
        if (page == 2) {
            EXPECT_EQ(stages[at++].first, "Завершение документа, с");
        }
        EXPECT_EQ(stages[at].first, "Напечатано страниц");
        EXPECT_EQ(stages[at].second.back().Done, page);
        ++at;
    }
    ASSERT_GT(covered, 0);
    EXPECT_TRUE(boxPainted) << "the box is painted again while the chart draws";
    EXPECT_TRUE(clientPainted) << "the client window is painted again while the chart draws";
    EXPECT_FALSE(WaitMsg_Form->Visible());
    EXPECT_FALSE(covers(surface(s.client))) << "the printed chart too once printed";

    // The file: two pages of lines and text, the charts' titles and series among the words,
    // and each series' colour among the pixels of its chart's page.
    const std::string pdf = NativeFileName(folder + "/Графики.pdf");
    ASSERT_EQ(PdfPages(pdf).size(), 2u);
    EXPECT_EQ(PdfImageCount(pdf), 0);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        TChart* chart = page == 1 ? s.client->RH_Chart : s.client->TC_Chart;
        const std::string words = PdfPageWords(pdf, page);
        EXPECT_NE(words.find(AnsiToUtf8(chart->Title()->Caption())), std::string::npos) << words;
        EXPECT_NE(words.find(AnsiToUtf8("Склад 5")), std::string::npos) << words;
        const TPixelSurface shown = RenderPdfPage(pdf, page, 300);
        SaveSurfaceToPNG(shown, SnapshotPath("client_print_day_page" + std::to_string(page) + ".png"));
        // The second device's readings lie mostly past the charts' fixed scales.
        for (std::size_t d = 0; d < s.client->PollList.size(); ++d) {
            const TClientPollSlot* slot = s.client->PollList[d];
            const TColor series = (page == 1 ? slot->RHSeries : slot->TSeries)->SeriesColor();
            const std::uint32_t colour = ColorRefToPixel(ColorToRGB(series)) & 0xFFFFFF;
            int found = 0;
            for (int y = 0; y < shown.Height; ++y)
                for (int x = 0; x < shown.Width; ++x) found += Rgb(shown, x, y) == colour ? 1 : 0;
            EXPECT_GT(found, d == 0 ? 500 : 10) << "series colour " << std::hex << colour;
        }
    }
}
