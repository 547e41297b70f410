// The printer object: its printers, page geometry and job states, with printers that
// record their pages.
#include <gtest/gtest.h>

#include "tests/support/HeadlessApp.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "platform/ui/dialogs/CommonDialogs.h"

namespace {

// The printer object is shared by the tests, so each one starts from portrait and an empty title
// and ends with no job open and the printer list reset.
struct PrinterFixture : ::testing::Test {
    PrinterFixture() {
        Printer()->SetOrientation(poPortrait);
        Printer()->SetTitle("");
    }
    ~PrinterFixture() override {
        // A failed ASSERT can leave a test in the middle of a job. Abort comes first because an
        // open job refuses a change of orientation, which the next fixture's constructor makes;
        // with no job open it does nothing harmful.
        Printer()->Abort();
        ResetPrinters();
    }
};

using PrinterWithoutPrinters = PrinterFixture;

TEST_F(PrinterWithoutPrinters, ListsNothingAndRefusesPageSizesAndJobs) {
    const String folder = PrintFolder();
    // A printer is set and then taken away, so the test covers a list that became empty and not
    // just one that was never filled.
    SetPrinters({PdfPrinter("PDF", folder)});
    SetPrinters({});
    TPrinter* p = Printer();

    EXPECT_EQ(p->Printers()->Count(), 0);
    EXPECT_EQ(p->PrinterIndex(), -1);
    EXPECT_TRUE(PrinterNames().empty());
    EXPECT_NO_THROW(p->SetOrientation(poLandscape));   // a program turns the sheet before it asks
    EXPECT_THROW(p->PageWidth(), EPrinter);
    EXPECT_THROW(p->PageHeight(), EPrinter);
    EXPECT_THROW(p->Handle(), EPrinter);
    EXPECT_THROW(p->Canvas()->TextOut(0, 0, "x"), EPrinter);
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_FALSE(p->Printing());
    EXPECT_NO_THROW(p->Abort());   // what a failed job's clean-up calls
    // The folder belonged to the printer taken away; the refused job must not have written there.
    EXPECT_TRUE(FilesIn(folder).empty());
}

// Paper sizes are in tenths of a millimetre and describe the upright sheet; Width and Height are
// the expected pixels after the orientation is applied.
struct GeometryCase {
    const char* Name;
    int PaperWidth, PaperHeight, Dpi;
    TPrinterOrientation Orientation;
    int Width, Height, WidthMm, HeightMm;
};
class PrinterGeometry : public PrinterFixture, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(PrinterGeometry, PageSizeAndResolutionFollowTheSheetAndOrientation) {
    const GeometryCase& c = GetParam();
    TPrinterSetup setup = RecordingPrinter("Sheet", std::make_shared<TPageRecorder>(), c.Dpi);
    setup.PaperWidth = c.PaperWidth;
    setup.PaperHeight = c.PaperHeight;
    SetPrinters({setup});
    TPrinter* p = Printer();
    p->SetOrientation(c.Orientation);

    EXPECT_EQ(p->PageWidth(), c.Width);
    EXPECT_EQ(p->PageHeight(), c.Height);
    HDC dc = p->Handle();
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.Dpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.Dpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.Width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.Height);
    // Whole millimetres, rounded to the nearest: the landscape Letter sheet of 2794 by 2159 tenths
    // gives 279 by 216.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.WidthMm);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.HeightMm);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);

    // A job's canvas draws on a page of that size: its clip box in tenths of a millimetre.
    p->BeginDoc();
    // In this mode a logical unit is a tenth of a millimetre and y grows upwards, which is why the
    // height below is Top minus Bottom.
    SetMapMode(p->Canvas()->Handle(), MM_LOMETRIC);
    const TRect clip = p->Canvas()->ClipRect();
    // The tolerance covers rounding to whole pixels: 827 pixels at 100 dpi are 2100.6 tenths, not
    // 2100.
    EXPECT_NEAR(clip.Right - clip.Left, c.Orientation == poPortrait ? c.PaperWidth : c.PaperHeight, 2);
    EXPECT_NEAR(clip.Top - clip.Bottom, c.Orientation == poPortrait ? c.PaperHeight : c.PaperWidth, 2);
    p->Abort();
}

// Pixels are tenths * dpi / 254, rounded: 2100 * 300 / 254 = 2480.3 gives 2480, and 2970 * 300 /
// 254 = 3507.9 gives 3508. Landscape swaps the two.
INSTANTIATE_TEST_SUITE_P(Sheets, PrinterGeometry, ::testing::Values(
    GeometryCase{"A4_300dpi_portrait", 2100, 2970, 300, poPortrait, 2480, 3508, 210, 297},
    GeometryCase{"A4_300dpi_landscape", 2100, 2970, 300, poLandscape, 3508, 2480, 297, 210},
    GeometryCase{"A4_100dpi_portrait", 2100, 2970, 100, poPortrait, 827, 1169, 210, 297},
    GeometryCase{"Letter_600dpi_landscape", 2159, 2794, 600, poLandscape, 6600, 5100, 279, 216}),
    [](const ::testing::TestParamInfo<GeometryCase>& Info) { return std::string(Info.param.Name); });

using PageRecorderPrinter = PrinterFixture;

TEST_F(PageRecorderPrinter, KeepsEachPagesTextsOfACompletedJobAndNothingOfAnAbortedOne) {
    // The test keeps its own reference to the recorder, since it reads the pages after the jobs
    // are over.
    auto recorder = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Recorder", recorder)});
    TPrinter* p = Printer();

    p->SetTitle("Отчёт");
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    for (int page = 1; page <= 3; ++page) {
        // BeginDoc already opens page 1, so three pages take two NewPage calls.
        if (page > 1) p->NewPage();
        EXPECT_EQ(p->PageNumber(), page);
        TCanvas* c = p->Canvas();
        // Mapping mode and font are set on each page anew, so the expected positions don't rest on
        // them lasting past NewPage.
        SetMapMode(c->Handle(), MM_LOMETRIC);
        c->Font()->SetHeight(-50);
        // The y is negative because the axis points up: 100 units are 10 mm, or 39.4 pixels at 100
        // dpi, and the recorder is expected to report pixels from the top.
        c->TextOut(100, -100, "Страница " + std::to_string(page));
        c->TextOut(100, -200, "Page " + std::to_string(page));
    }
    p->EndDoc();
    EXPECT_FALSE(p->Printing());

    p->BeginDoc();
    p->Canvas()->TextOut(10, 10, "dropped");
    p->Abort();
    EXPECT_TRUE(p->Aborted());

    // Two jobs ran but one document is kept. The check is an ASSERT because the next line indexes
    // the list.
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const TRecordedDocument& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.Title, "Отчёт");
    EXPECT_EQ(doc.PageSize, (TSize{p->PageWidth(), p->PageHeight()}));
    ASSERT_EQ(doc.Pages.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const std::vector<TRecordedText> texts = doc.Pages[page - 1].Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].Text, "Страница " + std::to_string(page));
        EXPECT_EQ(texts[1].Text, "Page " + std::to_string(page));
        // 10 mm from the left, 10 mm down, at 100 dots per inch.
        EXPECT_NEAR(texts[0].At.X, 39, 1);
        EXPECT_NEAR(texts[0].At.Y, 39, 1);
    }
}

TEST_F(PageRecorderPrinter, JobStepsOutOfOrderRaiseThePrintersError) {
    SetPrinters({RecordingPrinter("Recorder", std::make_shared<TPageRecorder>())});
    TPrinter* p = Printer();
    EXPECT_THROW(p->NewPage(), EPrinter);
    EXPECT_THROW(p->EndDoc(), EPrinter);
    p->BeginDoc();
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_THROW(p->SetOrientation(poLandscape), EPrinter);
    // Index 0 is already the current printer; during a job even that choice is refused.
    EXPECT_THROW(p->SetPrinterIndex(0), EPrinter);
    // The refused turn must leave the old orientation in place.
    EXPECT_EQ(p->Orientation(), poPortrait);
    p->EndDoc();
    // The job is over, so this refusal is about the range: with one printer only index 0 exists.
    EXPECT_THROW(p->SetPrinterIndex(1), EPrinter);
}

TEST_F(PageRecorderPrinter, EveryJobStartsFromAFreshStateOnTheSameDeviceContext) {
    SetPrinters({RecordingPrinter("Recorder", std::make_shared<TPageRecorder>())});
    TPrinter* p = Printer();
    // Taken before any job, since a program may hold on to this handle across jobs.
    HDC taken = p->Handle();
    p->BeginDoc();
    EXPECT_EQ(p->Canvas()->Handle(), taken);
    SetMapMode(taken, MM_LOMETRIC);
    // Leaves a clip of one square millimetre behind; if it outlived the job, the next page would
    // lose nearly all its drawing.
    IntersectClipRect(taken, 0, 0, 10, -10);
    p->EndDoc();
    p->BeginDoc();
    EXPECT_EQ(p->Canvas()->Handle(), taken);
    EXPECT_EQ(GetMapMode(taken), MM_TEXT);
    EXPECT_EQ(p->Canvas()->ClipRect(), Rect(0, 0, p->PageWidth(), p->PageHeight()));
    p->Abort();
}

// Both ways out of a job are tried, because each has to release the page by itself.
TEST_F(PageRecorderPrinter, AFinishedOrAbortedJobLetsGoOfItsPagesPixels) {
    SetPrinters({RecordingPrinter("Recorder", std::make_shared<TPageRecorder>())});
    TPrinter* p = Printer();
    for (const bool completed : {true, false}) {
        p->BeginDoc();
        ASSERT_GT(p->Handle()->Surface()->Pixels.capacity(), 1000u);
        if (completed) p->EndDoc();
        else p->Abort();
        // Capacity is measured, not size, since a cleared vector would still hold its memory. The
        // handle and its surface remain usable after the job.
        EXPECT_LE(p->Handle()->Surface()->Pixels.capacity(), 1u) << (completed ? "ended" : "aborted");
    }
}

TEST_F(PageRecorderPrinter, ThePrintDialogListsThePrintersAndMakesTheChosenOneCurrent) {
    HeadlessApp app;
    auto first = std::make_shared<TPageRecorder>(), second = std::make_shared<TPageRecorder>();
    SetPrinters({RecordingPrinter("Первый", first), RecordingPrinter("Второй", second)});
    TPrinter* p = Printer();
    EXPECT_EQ(PrinterNames(), (std::vector<String>{"Первый", "Второй"}));
    EXPECT_EQ(p->PrinterIndex(), 0);

    TPrintDialog dialog(nullptr);
    // The answer is queued before Execute, which consumes it: two copies on the second printer.
    app.AnswerNextDialog("2 Второй", "print");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Copies(), 2);
    EXPECT_EQ(p->PrinterIndex(), 1);

    // A job with nothing drawn still counts as a document, which is enough to show which recorder
    // received it.
    p->BeginDoc();
    p->EndDoc();
    EXPECT_TRUE(first->Documents().empty());
    EXPECT_EQ(second->Documents().size(), 1u);

    TPrintDialog again(nullptr);   // starts from the current printer
    // This answer names no printer, so the dialog has to keep the one chosen before.
    app.AnswerNextDialog("1", "print");
    ASSERT_TRUE(again.Execute());
    EXPECT_EQ(again.PrinterName(), "Второй");
}

} // namespace
