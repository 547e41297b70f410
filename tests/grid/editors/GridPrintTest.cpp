// Printing and preview of the grid: layout and page texts through a printer that records
// its pages, whole runs through the PDF file printer read back by pdfinfo, and a preview
// painted on a shown form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurPrint.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Forms.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// A grid that keeps the export notifications it was given.
class TNotedGrid : public TRedIzevozUvuv {
public:
    using TRedIzevozUvuv::TRedIzevozUvuv;
    // Grows over the life of the grid, so a test that prints twice clears it to count the second
    // run alone.
    std::vector<std::pair<TGridExportState, int>> Notes;
    // Notes the call first and then hands it on, so the grid still does whatever it does itself
    // with a notification.
    void ExportNotification(TGridExportState State, int ARow) override {
        Notes.emplace_back(State, ARow);
        TRedIzevozUvuv::ExportNotification(State, ARow);
    }
    // Looks at the state only; the row kept beside it plays no part in the count.
    int Count(TGridExportState State) const {
        return int(std::count_if(Notes.begin(), Notes.end(), [&](auto& N) { return N.first == State; }));
    }
};

// A pane that paints the grid's preview of its page into its client area.
class TPreviewPane : public TCustomControl {
public:
    // Keeps a plain pointer and does not own the grid, which must therefore still exist whenever
    // the pane paints.
    TPreviewPane(TComponent* AOwner, TRedIzevozUvuv* Grid) : TCustomControl(AOwner), FGrid(Grid) {}

protected:
    // Each paint runs the preview anew, so the page has to be chosen with SetPreviewPage before
    // the pane is shown.
    void Paint() override { PrintPreview(*FGrid, Canvas(), ClientRect()); }

private:
    TRedIzevozUvuv* FGrid;
};

// One straight line from its start to its end, in the direction it was drawn; a check on edges
// must accept both directions.
struct TSegment {
    TPoint From, To;
};

// The straight lines drawn on a recorded page (move-to and line-to), in page pixels.
std::vector<TSegment> Lines(const TRecordedPage& Page) {
    std::vector<TSegment> Out;
    // The current pen position, taken as the origin until the first move-to.
    TPoint At{};
    for (const TEmfRecord& R : Page.Drawing.Records) {
        // Shapes drawn with other records, such as rectangles or filled areas, are passed over and
        // never show up as segments.
        if (R.Type != EMR_MOVETOEX && R.Type != EMR_LINETO) continue;
        const TEmfCommand C = DecodeEmfCommand(R);
        // A record that decodes to no points neither adds a line nor moves the pen position.
        if (C.Points.empty()) continue;
        if (R.Type == EMR_LINETO) Out.push_back({At, C.Points[0]});
        // A line-to moves the position as well, so a move to (0,0) followed by lines to (10,0) and
        // (10,5) gives two joined segments.
        At = C.Points[0];
    }
    return Out;
}

// The texts of a page that are cell texts ("r" and a row number).
std::vector<String> CellTexts(const TRecordedPage& Page) {
    // Keeps the order of drawing, so a comparison with an expected list also checks the order of
    // rows and columns.
    std::vector<String> Out;
    for (const TRecordedText& T : Page.Texts())
        if (T.Text.size() > 1 && T.Text[0] == 'r' && T.Text[1] >= '0' && T.Text[1] <= '9') Out.push_back(T.Text);
    return Out;
}

// Gives each test a shown grid and a printer whose pages end up in the recorder. The application
// is declared first because the form is made from it, and members are initialised in order of
// declaration.
struct GridPrintTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TNotedGrid* grid = nullptr;
    TPrintSettings* ps = nullptr;
    // Shared with the printer setup, so the pages stay readable after a run. It gathers one
    // document per run until it is cleared.
    std::shared_ptr<TPageRecorder> recorder = std::make_shared<TPageRecorder>();
    static constexpr int Dpi = 100;

    GridPrintTest() {
        form->SetBounds(0, 0, 420, 320);
        grid = new TNotedGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 400, 300);
        ps = grid->PrintSettings();
        form->Show();
        app.RunUntilIdle();
        // A sheet of 100 x 150 mm.
        TPrinterSetup p = RecordingPrinter("Recorder", recorder, Dpi);
        // In tenths of a millimetre: 1000 is 100 mm, or about 394 pixels at 100 dots per inch.
        p.PaperWidth = 1000;
        p.PaperHeight = 1500;
        SetPrinters({p});
        Printer()->SetOrientation(poPortrait);
    }
    // The list of printers lives outside the fixture, so it is put back for the next test. A
    // document left open by a test that threw is dropped before that.
    ~GridPrintTest() override {
        Printer()->Abort();
        ResetPrinters();
    }

    // Cols x Rows without fixed cells, texts "rRcC".
    void Fill(int Cols, int Rows) {
        // Sets only the counts, the fixed cells and the texts. Column widths, print settings and
        // event handlers from an earlier step of the test stay in force.
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, "r" + IntToStr(r) + "c" + IntToStr(c));
    }
    // A page break before every row that Breaks says.
    void BreakBefore(std::function<bool(int)> Breaks) {
        // The handler holds its own copy of Breaks and stays installed for later runs. It writes
        // NewPage for false as well as true, so Breaks alone gives the answer.
        grid->OnPrintNewPage = [Breaks](TObject*, int ARow, bool& NewPage) { NewPage = Breaks(ARow); };
    }
    // The latest document, so after a second Print the checks read the second run even without
    // clearing the recorder.
    const TRecordedDocument& Document() {
        EXPECT_FALSE(recorder->Documents().empty());
        return recorder->Documents().back();
    }
    // The page number text of each page (the text holding "Стр.", trimmed).
    std::vector<String> NumberTexts() {
        // Pages without such a text add nothing, so the length of the result also tells whether
        // every page got its number. It relies on the test having set "Стр." as the prefix.
        std::vector<String> Out;
        for (const TRecordedPage& Page : Document().Pages)
            for (const TRecordedText& T : Page.Texts())
                if (T.Text.find("Стр.") != String::npos) Out.push_back(Trim(T.Text));
        return Out;
    }
    // From tenths of a millimetre, 254 to the inch, to the recorder's pixels: Px(254) is 100.
    static int Px(int Tenths) { return int(std::lround(Tenths * double(Dpi) / 254.0)); }
};

// ---- page numbers and column strips ----

struct NumberCase {
    // Becomes part of the test's name, where GoogleTest wants unique names of plain letters and
    // digits.
    const char* Name;
    // Stands between the page number and the total; with an empty one the total is left out too.
    String Separator;
    // Belongs to the run with a single strip; the wide grid gives the same numbers for either
    // separator.
    std::vector<String> Expected;
};
class PageNumbers : public GridPrintTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PageNumbers, OneStripCountsPagesOfTheTotalAndAWideGridNumbersPagesByStrip) {
    const NumberCase& c = GetParam();
    ps->SetPageNr(ppBottomRight);
    ps->SetPagePrefix("Стр.");
    ps->SetPageNumSep(c.Separator);

    // Rows 0-1, 2-3 and 4-5 make three pages. The break asked for before row 0 adds no empty page
    // in front.
    Fill(2, 6);
    BreakBefore([](int r) { return r % 2 == 0; });
    Print(*grid);
    EXPECT_EQ(NumberTexts(), c.Expected);

    // Four columns of 300 pixels on a 100 mm sheet: one fits, the next is taken along.
    recorder->Clear();
    // The break handler is still installed, so four rows make two pages, and two strips of columns
    // double that to four.
    Fill(4, 4);
    // Keeps the widths set below instead of fitting the columns to their texts.
    ps->SetNoAutoSize(true);
    for (int i = 0; i < 4; ++i) grid->SetColWidths(i, 300);
    Print(*grid);
    // The first number is the page within the strip, the second the strip: all rows of the first
    // strip come out before the second strip begins.
    EXPECT_EQ(NumberTexts(), (std::vector<String>{"Стр. 1-1", "Стр. 2-1", "Стр. 1-2", "Стр. 2-2"}));
    ASSERT_EQ(Document().Pages.size(), 4u);
    EXPECT_EQ(CellTexts(Document().Pages[0]), (std::vector<String>{"r0c0", "r0c1", "r1c0", "r1c1"}));
    EXPECT_EQ(CellTexts(Document().Pages[3]), (std::vector<String>{"r2c2", "r2c3", "r3c2", "r3c3"}));
    // Both sides are in tenths of a millimetre. The layout takes 20 more than the width for each
    // column.
    EXPECT_GT(2 * (grid->PrintColWidth(2) + 20), 1000);   // the two columns overrun the sheet
}

INSTANTIATE_TEST_SUITE_P(Separators, PageNumbers,
                         ::testing::Values(NumberCase{"Slash", "/", {"Стр. 1/3", "Стр. 2/3", "Стр. 3/3"}},
                                           NumberCase{"Empty", "", {"Стр. 1", "Стр. 2", "Стр. 3"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- fitting to the page ----

struct FitCase {
    const char* Name;
    TFitToPage Fit;
    // The answer the event handler gives; it matters only for fpCustom, the one mode that asks.
    bool Allow;
    // Whether the columns are expected to fill the page width afterwards.
    bool Widened;
};
class FitToPage : public GridPrintTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitToPage, NarrowColumnsStayUnlessTheColumnsAreToFillThePage) {
    const FitCase& c = GetParam();
    Fill(3, 2);
    // Unscaled, these come to 3 x (159 + 20) = 537 tenths of a millimetre, about half of the
    // sheet, so there is room to widen.
    for (int i = 0; i < 3; ++i) grid->SetColWidths(i, 64);
    ps->SetNoAutoSize(true);
    ps->SetFitToPage(c.Fit);
    bool Asked = false;
    // Installed for each mode, so that the check on Asked also proves the other modes do not raise
    // the event. The scale offered is above 1 because the columns are narrower than the page.
    grid->OnFitToPage = [&](TObject*, double& Scale, bool& Allow) {
        Asked = true;
        EXPECT_GT(Scale, 1.0);
        Allow = c.Allow;
    };
    Print(*grid);
    EXPECT_EQ(Asked, c.Fit == fpCustom);
    // The printer answers in pixels; this brings the width to the tenths of a millimetre that
    // PrintColWidth uses.
    const int PageWidth = int(std::lround(254.0 / Dpi * Printer()->PageWidth()));
    for (int i = 0; i < 3; ++i) {
        if (c.Widened) {
            // The widths are whole tenths, so their sum may miss the page width by a little.
            EXPECT_NEAR(3 * (grid->PrintColWidth(i) + 20), PageWidth, 4) << i;
        } else {
            EXPECT_EQ(grid->PrintColWidth(i), 159) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FitToPage,
                         ::testing::Values(FitCase{"ShrinkLeavesNarrowColumns", fpShrink, true, false},
                                           FitCase{"AlwaysWidens", fpAlways, true, true},
                                           FitCase{"CustomRefused", fpCustom, false, false},
                                           FitCase{"CustomAllowed", fpCustom, true, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- rows on pages ----

TEST_F(GridPrintTest, FixedRowsPrintOnceOnPageOneAndRepeatAtTheTopOfLaterPages) {
    Fill(2, 5);
    // Has to follow Fill, which sets the fixed rows back to none.
    grid->SetFixedRows(1);
    ps->SetRepeatFixedRows(true);
    // The break before row 1 leaves the fixed row alone on page one, which shows that repeating
    // does not print it there twice.
    BreakBefore([](int r) { return r == 1 || r == 3; });
    Print(*grid);
    ASSERT_EQ(Document().Pages.size(), 3u);
    EXPECT_EQ(CellTexts(Document().Pages[0]), (std::vector<String>{"r0c0", "r0c1"}));
    EXPECT_EQ(CellTexts(Document().Pages[1]), (std::vector<String>{"r0c0", "r0c1", "r1c0", "r1c1", "r2c0", "r2c1"}));
    EXPECT_EQ(CellTexts(Document().Pages[2]), (std::vector<String>{"r0c0", "r0c1", "r3c0", "r3c1", "r4c0", "r4c1"}));
}

TEST_F(GridPrintTest, ANewPageAfterEveryRowGivesOneRowPerPageAndNoEmptyPageAtTheEnd) {
    Fill(2, 4);
    // Also true for row 0, so four rows giving exactly four pages rules out an empty page at the
    // start as well as at the end.
    BreakBefore([](int) { return true; });
    std::vector<int> Announced;
    grid->OnPrintPage = [&](TObject*, TCanvas*, int PageNr, int, int) { Announced.push_back(PageNr); };
    Print(*grid);
    ASSERT_EQ(Document().Pages.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(CellTexts(Document().Pages[k]),
                  (std::vector<String>{"r" + IntToStr(k) + "c0", "r" + IntToStr(k) + "c1"}));
    // A run goes over the rows twice, once to count and once to print; one announcement per page
    // means that the counting pass makes none.
    EXPECT_EQ(Announced, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GridPrintTest, APreviewOfPageThreeDrawsOnlyItButAnnouncesPageOneFirst) {
    Fill(2, 6);
    BreakBefore([](int r) { return r % 2 == 0; });
    std::vector<int> Announced;
    grid->OnPrintPage = [&](TObject*, TCanvas*, int PageNr, int, int) { Announced.push_back(PageNr); };
    grid->SetPreviewPage(3);
    // PrintPreview only draws on the canvas it is given. The test opens and closes the document
    // itself, so that the recorder catches what the preview draws.
    Printer()->BeginDoc();
    PrintPreview(*grid, Printer()->Canvas(), TRect{0, 0, Printer()->PageWidth(), Printer()->PageHeight()});
    Printer()->EndDoc();
    ASSERT_EQ(Document().Pages.size(), 1u);
    EXPECT_EQ(CellTexts(Document().Pages[0]), (std::vector<String>{"r4c0", "r4c1", "r5c0", "r5c1"}));
    // Page two is skipped without a word: neither drawn nor announced.
    EXPECT_EQ(Announced, (std::vector<int>{1, 3}));
    EXPECT_EQ(GetMapMode(Printer()->Canvas()->Handle()), MM_TEXT);   // the mapping came back
}

// ---- header and footer ----

struct SlotCase {
    const char* Name;
    TPrintPosition Position;
    // On the left the date leads and a space follows the time; on the right a space comes first
    // and the date ends the text.
    bool DateFirst;
};
class HeaderSlots : public GridPrintTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(HeaderSlots, TimeAndDateShareASlotInTheSlotsOrder) {
    const SlotCase& c = GetParam();
    Fill(1, 1);
    ps->SetTime(c.Position);
    ps->SetDate(c.Position);
    Print(*grid);
    const String Time = FormatDateTime("hh:nn", Now()), Date = FormatDateTime("dd/mm/yyyy", Now());
    // The spaces at the outer ends are part of the single text drawn for the slot, so they must
    // match too.
    const String Expected = c.DateFirst ? Date + " " + Time + " " : " " + Time + " " + Date;
    ASSERT_EQ(Document().Pages.size(), 1u);
    EXPECT_TRUE(Document().Pages[0].Shows(Expected)) << Expected;
    const std::vector<TRecordedText> Texts = Document().Pages[0].Texts();
    // The header is drawn ahead of the cells, so its text is the first one recorded on the page.
    EXPECT_EQ(Texts.front().Text, Expected);
}

INSTANTIATE_TEST_SUITE_P(Slots, HeaderSlots,
                         ::testing::Values(SlotCase{"TopLeft", ppTopLeft, true},
                                           SlotCase{"TopRight", ppTopRight, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(GridPrintTest, TwoPlainTitleLinesAtTheBottomGoInTheFooterLineAndOneLineLower) {
    Fill(1, 1);
    ps->SetTitle(ppBottomCenter);
    ps->TitleLines()->Add("Первая строка");
    ps->TitleLines()->Add("Вторая строка");
    Print(*grid);
    const std::vector<TRecordedText> Texts = Document().Pages[0].Texts();
    // Compares trimmed texts. A missing text is reported and answered with the origin, so the rest
    // of the test can still run.
    auto Find = [&](const String& S) {
        auto It = std::find_if(Texts.begin(), Texts.end(), [&](auto& T) { return Trim(T.Text) == S; });
        EXPECT_NE(It, Texts.end()) << S;
        return It == Texts.end() ? TPoint{} : It->At;
    };
    const TPoint First = Find("Первая строка"), Second = Find("Вторая строка");

    // One "gh" height of the footer font, measured as the run measures it.
    TCanvas* C = Printer()->Canvas();
    // One unit is now a tenth of a millimetre, so TextHeight answers in the units of the layout.
    // The mapping goes back to MM_TEXT after the measurement.
    SetMapMode(C->Handle(), MM_LOMETRIC);
    C->Font()->Assign(ps->FooterFont());
    // Comes after Assign, which would otherwise replace this height with that of the footer font.
    C->Font()->SetHeight(grid->MapFontHeight(ps->FooterFont()->Size()));
    const int FH = C->TextHeight("gh");
    SetMapMode(C->Handle(), MM_TEXT);
    EXPECT_NEAR(Second.Y - First.Y, Px(FH), 1);
    // The footer line stands FH and the small margin above the bottom of the sheet, the
    // second line on the small margin.
    EXPECT_NEAR(Second.Y, Printer()->PageHeight() - Px(FH / 8), 2);
}

// ---- borders ----

TEST_F(GridPrintTest, TheBaseCellOfAMergedPairDrawsTopLeftAndBottomButNotItsRightBorder) {
    // Three columns give the merged pair a neighbour on its left, while its right edge is the edge
    // of the grid.
    Fill(3, 1);
    grid->MergeCells(1, 0, 2, 1);
    ps->SetBorders(pbSingle);
    TCellBorders BaseBorders;
    // Only reads the borders and leaves them as proposed, so the run draws what the grid itself
    // chose.
    grid->OnGetCellPrintBorder = [&](TObject*, int ARow, int ACol, TPen*, TCellBorders& Borders) {
        if (ACol == 1 && ARow == 0) BaseBorders = Borders;
    };
    Print(*grid);
    EXPECT_EQ(BaseBorders, (TCellBorders{cbTop, cbLeft, cbBottom}));
    ASSERT_EQ(Document().Pages.size(), 1u);
    const std::vector<TSegment> Segments = Lines(Document().Pages[0]);
    // The offset one past the last column is the right edge of the grid.
    const int X1 = Px(grid->PrintColOffset(1)), X3 = Px(grid->PrintColOffset(3));
    // Allows one pixel for rounding at both ends; the test on Y leaves out horizontal lines and
    // single points.
    auto Vertical = [&](int X) {
        return std::count_if(Segments.begin(), Segments.end(), [&](const TSegment& S) {
            return std::abs(S.From.X - X) <= 1 && std::abs(S.To.X - X) <= 1 && S.From.Y != S.To.Y;
        });
    };
    // Orders the two ends first, because a line may have been drawn from right to left.
    auto Horizontal = [&](int L, int R) {
        return std::count_if(Segments.begin(), Segments.end(), [&](const TSegment& S) {
            return S.From.Y == S.To.Y && std::abs(std::min(S.From.X, S.To.X) - L) <= 1 &&
                   std::abs(std::max(S.From.X, S.To.X) - R) <= 1;
        });
    };
    EXPECT_EQ(Vertical(X1), 2);          // cell 0's right border and the block's left one
    // The covered cell's own top and bottom start at the second column, so they do not count here.
    EXPECT_EQ(Horizontal(X1, X3), 2);    // the base cell's top and bottom over the whole block
    // Cell 0 draws four lines, the base cell three; the covered cell its top, bottom
    // and right (the block's right edge).
    EXPECT_EQ(Vertical(X3), 1);
    EXPECT_EQ(Segments.size(), 4u + 3u + 3u);
}

TEST_F(GridPrintTest, CellPicturesPrintOnlyWithPrintGraphics) {
    Fill(2, 1);
    TBitmap Picture;
    Picture.SetSize(16, 16);
    Picture.Canvas()->Brush()->SetColor(clRed);
    Picture.Canvas()->FillRect(TRect{0, 0, 16, 16});
    grid->AddBitmap(1, 0, &Picture, false, haLeft, vaTop);
    // Counts bitmap drawings on the first page of the latest document, so it can be called again
    // after each Print.
    auto Stretched = [&] {
        const auto& R = Document().Pages[0].Drawing.Records;
        return std::count_if(R.begin(), R.end(), [](const TEmfRecord& E) { return E.Type == EMR_STRETCHDIBITS; });
    };
    Print(*grid);
    EXPECT_EQ(Stretched(), 0);
    ps->SetPrintGraphics(true);
    Print(*grid);
    EXPECT_EQ(Stretched(), 1);
    EXPECT_TRUE(Document().Pages[0].Shows("r0c1"));   // the text beside it
}

// ---- units, the layout and the start of a run ----

TEST_F(GridPrintTest, ColumnWidthsFontHeightsAndARunRefusedAtItsStart) {
    Fill(2, 3);
    grid->SetColWidths(0, 64);
    ps->SetNoAutoSize(true);
    ps->SetFitToPage(fpNever);
    // The expected widths rest on 96 dots per inch, so the test stops here on any other screen
    // resolution.
    ASSERT_EQ(GetDeviceCaps(grid->Canvas()->Handle(), LOGPIXELSX), 96);
    Print(*grid);
    EXPECT_EQ(grid->PrintColWidth(0), 159);   // Round(60 x 254 / 96)
    // Ten points are 10 x 254 / 72 = 35.3 tenths of a millimetre; the minus sign marks a character
    // height, as in Windows fonts.
    EXPECT_EQ(grid->MapFontHeight(10), -35);
    // The way back cuts off instead of rounding: 35 x 72 / 254 is 9.9 and gives 9, not the 10 it
    // came from.
    EXPECT_EQ(grid->MapFontSize(35), 9);
    EXPECT_THROW(grid->PrintColWidth(512), EVerAvurError);
    EXPECT_THROW(grid->PrintColOffset(-1), EVerAvurError);
    EXPECT_EQ(grid->Count(esExportDone), 1);

    recorder->Clear();
    // Cleared together with the recorder, so the counts below belong to the refused run only.
    grid->Notes.clear();
    int Counted = 0;
    // Runs after the pages are counted and before anything is printed. A first page beyond the
    // last makes the range empty: the start is notified, but no document is opened and no end is
    // notified.
    grid->OnPrintStart = [&](TObject*, int NrOfPages, int& FromPage, int& ToPage) {
        Counted = NrOfPages;
        FromPage = 2;
        ToPage = 1;
    };
    Print(*grid);
    EXPECT_EQ(Counted, 1);
    EXPECT_TRUE(recorder->Documents().empty());
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(grid->Count(esExportStart), 1);
    EXPECT_EQ(grid->Count(esExportDone), 0);
}

TEST_F(GridPrintTest, ARichTextCellTakesTheWidthOfTheTextItShows) {
    Fill(3, 2);
    // Measured with its control words, this cell would be far wider than the plain "Word" beside
    // it. The second row is emptied so that no other text decides a column's width.
    grid->SetCells(0, 0, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 Word}");
    grid->SetCells(1, 0, "Word");
    grid->SetCells(0, 1, "");
    grid->SetCells(1, 1, "");
    Print(*grid);
    EXPECT_EQ(grid->PrintColWidth(0), grid->PrintColWidth(1));
    EXPECT_GT(grid->PrintColWidth(0), 0);
}

TEST_F(GridPrintTest, CancellingOnPageTwoEndsTheRunThereAndCountsTwoPages) {
    Fill(2, 10);
    BreakBefore([](int r) { return r % 2 == 0; });
    std::vector<int> Done;
    grid->OnPrintPageDone = [&](TObject*, TCanvas*, int, int, int Page, int, int) { Done.push_back(Page); };
    // Ten rows make five pages, so this stops the run well before its end. Page two is still
    // finished and reported as done.
    grid->OnPrintCancel = [](TObject*, int PageNr, bool& Cancel) { Cancel = PageNr == 2; };
    Print(*grid);
    EXPECT_EQ(Done, (std::vector<int>{1, 2}));
    ASSERT_EQ(Document().Pages.size(), 2u);
    EXPECT_EQ(CellTexts(Document().Pages[1]), (std::vector<String>{"r2c0", "r2c1", "r3c0", "r3c1"}));

    // BuildPages itself answers the pages counted so far.
    TGridPrintState& S = grid->PrintState();
    // Calling BuildPages directly skips the setup Print does, so the page range, the document and
    // the mapping are prepared by hand.
    S.FromPage = 1;
    S.ToPage = 5;
    Printer()->BeginDoc();
    SetMapMode(Printer()->Canvas()->Handle(), MM_LOMETRIC);
    // The counting pass does not heed the cancel handler and finds all five pages; the printing
    // pass, given that total, stops at two.
    EXPECT_EQ(BuildPages(*grid, Printer()->Canvas(), prCalcPrint, -1, false), 5);
    EXPECT_EQ(BuildPages(*grid, Printer()->Canvas(), prPrint, 5, false), 2);
    Printer()->Abort();
}

// ---- whole runs ----

TEST_F(GridPrintTest, ThirtyRowsMakeAPdfOfTheCountedPagesAndEachPageHoldsItsNumberAndCells) {
    Fill(2, 30);
    for (int r = 0; r < 30; ++r) grid->SetCells(1, r, "Ярен-М № " + IntToStr(r));
    // A fixed, tall row spreads the 30 rows over several pages whatever height the font has.
    ps->SetUseFixedHeight(true);
    ps->SetFixedHeight(150);
    ps->SetPageNr(ppBottomRight);
    ps->SetPagePrefix("Стр.");
    // Serves twice below: as the name of the PDF file and as the title of the recorded document.
    ps->SetJobName("Сетка");
    int Counted = 0;
    // Leaves the page range alone, so the whole table is printed.
    grid->OnPrintStart = [&](TObject*, int NrOfPages, int&, int&) { Counted = NrOfPages; };

    const String Folder = PrintFolder();
    TPrinterSetup Pdf = PdfPrinter("PDF", Folder, Dpi);
    SetPrinters({Pdf});
    Print(*grid);
    ASSERT_GE(Counted, 2);
    EXPECT_EQ(FilesIn(Folder), (std::vector<String>{"Сетка.pdf"}));
    const std::string pdf = NativeFileName(Folder + "/Сетка.pdf");
    EXPECT_EQ(int(PdfPages(pdf).size()), Counted);
    EXPECT_EQ(grid->Count(esExportNewRow), 2 * 30);   // once per pass
    // The pages are text a reader finds, in the program's faces embedded, not pictures.
    std::string Words;
    for (int k = 1; k <= Counted; ++k) {
        const std::string page = PdfPageWords(pdf, k);
        // The grid's strings are converted, since the words read from the PDF are UTF-8. No
        // separator was set, so this also pins "/" as the default.
        EXPECT_NE(page.find(AnsiToUtf8("Стр. " + IntToStr(k) + "/" + IntToStr(Counted))), std::string::npos) << page;
        // The space lets the last text of a page match below, where the trailing space keeps "№ 1
        // " from being found in "№ 10".
        Words += page + " ";
    }
    for (int r = 0; r < 30; ++r)
        EXPECT_NE(Words.find(AnsiToUtf8("Ярен-М № " + IntToStr(r) + " ")), std::string::npos) << r << ": " << Words;
    const std::vector<TPdfFont> Fonts = PdfFonts(pdf);
    ASSERT_FALSE(Fonts.empty());
    for (const TPdfFont& F : Fonts) EXPECT_TRUE(F.Embedded && F.Subset) << F.Name;
    EXPECT_EQ(PdfImageCount(pdf), 0);

    TPrinterSetup Rec = RecordingPrinter("Recorder", recorder, Dpi);
    SetPrinters({Rec});   // the same A4 sheet
    Print(*grid);
    ASSERT_EQ(int(Document().Pages.size()), Counted);
    EXPECT_EQ(Document().Title, "Сетка");
    // Holds the row texts in page order, so comparing them shows that no row is lost, doubled or
    // moved at a page break.
    std::vector<String> Seen;
    for (int k = 0; k < Counted; ++k) {
        const TRecordedPage& Page = Document().Pages[k];
        EXPECT_TRUE(Page.Shows("Стр. " + IntToStr(k + 1) + "/" + IntToStr(Counted))) << k;
        for (const TRecordedText& T : Page.Texts())
            if (T.Text.find("Ярен-М") != String::npos) Seen.push_back(T.Text);
    }
    // Must stop the test on a mismatch, because the loop below indexes all 30 entries.
    ASSERT_EQ(Seen.size(), 30u);
    for (int r = 0; r < 30; ++r) EXPECT_EQ(Seen[r], "Ярен-М № " + IntToStr(r));
}

TEST_F(GridPrintTest, APreviewOnAShownFormDrawsTheBordersWhereTheLayoutPutsTheColumns) {
    Fill(3, 3);
    for (int i = 0; i < 3; ++i) grid->SetColWidths(i, 80);
    ps->SetNoAutoSize(true);
    ps->SetBorders(pbSingle);
    TForm* preview = app.CreateForm<TForm>();
    preview->SetBounds(0, 0, 400, 300);
    auto* pane = new TPreviewPane(preview, grid);
    pane->SetParent(preview);
    pane->SetBounds(0, 0, 380, 280);
    pane->SetColor(clWhite);
    // Set before the form is shown, since showing it makes the pane paint.
    grid->SetPreviewPage(1);
    preview->Show();
    app.RunUntilIdle();
    const String File = SnapshotPath("grid_print_preview.png");
    ASSERT_TRUE(app.SaveToPNG(pane, File));
    const TPixelSurface Shot = LoadSurfaceFromPNG(File);

    // Tenths of a millimetre at the screen's 96 dots per inch; lines 0.2 mm wide.
    auto X = [&](int Col) { return int(std::lround(grid->PrintColOffset(Col) * 96.0 / 254.0)); };
    // Half the first column's width in screen pixels, which puts the probe for empty space well
    // away from both borders.
    const int Mid = int(std::lround(grid->PrintColWidth(0) * 96.0 / 254.0 / 2));
    const int RowY = 8;   // inside the first row's band
    // Tries one pixel to either side because positions are rounded, and skips those left of the
    // picture, as the first border may lie at 0. The lowest colour byte alone tells a dark line
    // from the white ground.
    auto DarkNear = [&](int Px, int Py) {
        for (int dx = -1; dx <= 1; ++dx)
            if (Px + dx >= 0 && (Rgb(Shot, Px + dx, Py) & 0xFF) < 0x80) return true;
        return false;
    };
    // Three columns have four borders; the last one is the right edge of the grid.
    for (int c = 0; c <= 3; ++c) EXPECT_TRUE(DarkNear(X(c), RowY)) << "border of column " << c;
    EXPECT_FALSE(DarkNear(X(0) + Mid, RowY + 20));
    // Beyond the right edge the pane's own white must remain, so the row's lines do not run on
    // past the last column.
    EXPECT_EQ(Rgb(Shot, X(3) + 20, RowY), 0xFFFFFFu);
}

} // namespace
