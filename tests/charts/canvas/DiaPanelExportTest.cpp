// The chart panel's exports and printing: bitmap files read back by another program,
// metafiles, the mapping of a print into a page rectangle, proportional margins, a
// failing printer and a panel without height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/print/PageRecorder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// What a command prints.
std::string ExportCommandOutput(const std::string& Command) {
    std::string out;
    // Standard error is merged into the output, so a Python failure ends up in the returned text
    // and shows in the failed comparison. If the command cannot be started, the result is an empty
    // string.
    if (FILE* p = popen((Command + " 2>&1").c_str(), "r")) {
        char buf[1024];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Width, height and the RGB of pixel (X, Y) of a BMP file, read by Python from the
// file's own header and rows.
std::string BmpFacts(const std::string& Path, int X, int Y) {
    // The script finds the pixels through the header's data offset and signed height. Rows are
    // padded to 4 bytes, so 400 pixels of 24 bits take 1200 bytes. A positive height means the
    // bottom row comes first: Y 15 of 250 is stored row 234. The bytes lie as blue, green, red and
    // are printed in reverse.
    const std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "off,=struct.unpack('<I',d[10:14]); w,h=struct.unpack('<ii',d[18:26]); bpp,=struct.unpack('<H',d[28:30])\n"
        "x,y=int(sys.argv[2]),int(sys.argv[3]); stride=((w*bpp+31)//32)*4\n"
        "row=(abs(h)-1-y) if h>0 else y; p=off+row*stride+x*bpp//8\n"
        "print('%d %d %02X%02X%02X'%(w,abs(h),d[p+2],d[p+1],d[p]))\n";
    return ExportCommandOutput(std::string(SYSTEM_PYTHON) + " -c \"" + [&] {
        std::string quoted;
        // Inside double quotes the shell still interprets these four characters, so each gets a
        // backslash. Line breaks pass through unchanged, which Python needs to tell the statements
        // apart.
        for (char c : script) {
            if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
            quoted += c;
        }
        return quoted;
    }() + "\" '" + Path + "' " + std::to_string(X) + " " + std::to_string(Y));
}

// A recording printer of the given page size in pixels, at Dpi, and its memory.
std::shared_ptr<TPageRecorder> UseRecordingPrinter(int PageWidth, int PageHeight, int Dpi) {
    auto recorder = std::make_shared<TPageRecorder>();
    TPrinterSetup printer;
    printer.Name = "Recorder";
    printer.Recorder = recorder;
    printer.Dpi = Dpi;
    // One inch is 254 tenths of a millimetre, so 2000 pixels at 100 dpi give 5080. The division
    // drops any remainder; the page sizes used here divide evenly, so the page has exactly the
    // pixels asked for.
    printer.PaperWidth = PageWidth * 254 / Dpi;
    printer.PaperHeight = PageHeight * 254 / Dpi;
    // The recorder is shared between the printer entry and the caller, so a test can read the
    // recorded documents after printing has ended.
    SetPrinters({printer});
    return recorder;
}

// A destructor does the reset, so it also runs when an ASSERT leaves the test early. Each printing
// test declares it first, which makes it the last local to be destroyed.
struct PanelPrinterReset {
    ~PanelPrinterReset() { ResetPrinters(); }
};

}  // namespace

TEST(DiaPanelExport, BitmapFileHoldsThePanelAsDrawnWhateverItsColour) {
    // The second colour is far from the default face, so an export that depended on the panel's
    // own colour would show. Pixel (15, 15) lies in the red square, and the text ends in a line
    // feed because Python's print adds one.
    for (TColor colour : {clBtnFace, clBlue}) {
        TTestPanel panel(nullptr);
        panel.SetColor(colour);
        panel.Content = FillRedSquare;
        const String file = ProgramDir() + "panel.bmp";
        panel.SaveToBitmapFile(file);
        EXPECT_EQ(BmpFacts(NativeFileName(file), 15, 15), "400 250 FF0000\n");
    }
}

TEST(DiaPanelExport, BitmapFileOnAnUnwritablePathRaisesTheStreamError) {
    TTestPanel panel(nullptr);
    EXPECT_THROW(panel.SaveToBitmapFile(ProgramDir() + "no-such-folder/panel.bmp"), EStreamError);
    EXPECT_TRUE(panel.BufferedDisplay());
}

// A picture file saved over an old one on a disk that fails the save: the save is refused
// and the old file stays as it was, with no temporary beside it.
TEST(DiaPanelExport, APictureFileTheDiskRefusesKeepsTheOldFile) {
    TTestPanel panel(nullptr);
    panel.Content = FillRedSquare;
    const String dir = FreshFolder();
    // Each row pairs a file name with the export that writes it, so the three formats go through
    // the same checks.
    const struct {
        const char* File;
        std::function<void(const String&)> Save;
    } savers[] = {
        {"panel.bmp", [&](const String& Name) { panel.SaveToBitmapFile(Name); }},
        {"panel.wmf", [&](const String& Name) { panel.SaveToMetafile(Name); }},
        {"panel.emf", [&](const String& Name) { panel.SaveToMetafileEnh(Name); }},
    };
    std::vector<std::string> files;
    for (const auto& s : savers) {
        SCOPED_TRACE(s.File);
        WriteBytes(dir + s.File, "old");
        {
            // The inner block ends the limit's life before the old file is read back and the
            // folder is listed. The three bytes of "old" were written before it began.
            FileSizeLimit limit(16);   // as a full disk fails a write, with a reason of its own
            EXPECT_THROW(s.Save(dir + s.File), EWriteError);
        }
        EXPECT_EQ(FileBytes(dir + s.File), "old");
        files.push_back(s.File);
        // The files are added as bmp, wmf, emf, while the folder listing is compared in sorted
        // order, so the expected names are sorted again after each round.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(NamesIn(dir), files) << "no temporary";
    }
}

TEST(DiaPanelExport, MetafileIsNeverSmallerThanOnePixel) {
    TTestPanel panel(nullptr);
    // A rectangle with equal corners has no width or height, and the metafile is still made, with
    // both raised to 1. The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<TMetafile> empty(panel.DiaCreateMetafile(true, {5, 5, 5, 5}));
    EXPECT_EQ(empty->Width(), 1);
    EXPECT_EQ(empty->Height(), 1);

    panel.Content = FillRedSquare;
    std::unique_ptr<TMetafile> whole(panel.DiaCreateMetafile(false, panel.GetRectangle()));
    EXPECT_EQ(whole->Width(), 400);
    EXPECT_EQ(whole->Height(), 250);
    EXPECT_FALSE(whole->Enhanced());
    // Playing the metafile into a bitmap of its own 400 x 250 size keeps the scale at one to one,
    // so pixel (15, 15) can be checked as on the panel itself.
    TBitmap played;
    played.SetSize(400, 250);
    played.Canvas()->StretchDraw({0, 0, 400, 250}, whole.get());
    EXPECT_EQ(PixelToColorRef(played.Surface().At(15, 15)), 0x0000FFu) << "red, as a COLORREF";
}

TEST(DiaPanelPrint, PrintPartialStretchesThePanelOntoTheRectangle) {
    PanelPrinterReset reset;
    auto recorder = UseRecordingPrinter(2000, 3000, 100);
    TTestPanel panel(nullptr);
    panel.Content = FillRedSquare;
    int calls = 0;
    TSize window{}, viewport{};
    // The mapping exists only while the panel prints, so its extents are captured inside the event
    // and compared afterwards. The rectangle arrives in panel units: X scales by 400/1000, turning
    // 100 and 1100 into 40 and 440, and Y by 250/600, turning 100 and 700 into 41.67 and 291.67,
    // rounded to 42 and 292.
    panel.OnBeforePrint = [&](TCustomDiaPanel* Sender, TCanvas* Canvas, TRect& R) {
        ++calls;
        EXPECT_TRUE(Sender->Printing);
        GetWindowExtEx(Canvas->Handle(), &window);
        GetViewportExtEx(Canvas->Handle(), &viewport);
        EXPECT_EQ(R, (TRect{40, 42, 440, 292})) << "the target in the panel's own units";
    };
    HDC dc = Printer()->Canvas()->Handle();
    Printer()->BeginDoc();
    panel.PrintPartial({1100, 700, 100, 100});   // corners in any order
    EXPECT_EQ(GetMapMode(dc), MM_TEXT) << "the mapping mode comes back";
    Printer()->EndDoc();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window, (TSize{400, 250}));
    EXPECT_EQ(viewport, (TSize{1000, 600}));
    EXPECT_FALSE(panel.Printing);
    EXPECT_EQ(panel.Draws, 1);
    // The assertion stops the test before the next line indexes a document that might not exist.
    ASSERT_EQ(recorder->Documents().size(), 1u);
    EXPECT_FALSE(recorder->Documents()[0].Pages[0].Drawing.Records.empty());
}

// A drawing that fails leaves the printer's canvas as it found it: its mapping and its
// clip come back, and the panel is no longer printing.
TEST(DiaPanelPrint, AFailingDrawingGivesThePrintersCanvasBackAsItWas) {
    PanelPrinterReset reset;
    UseRecordingPrinter(2000, 3000, 100);
    TTestPanel panel(nullptr);
    // The exception starts in the middle of the drawing, when the mapping and the clip are already
    // set, so the checks below cover the clean-up on the way out.
    panel.Content = [](TTestPanel*, const TRect&) { throw std::runtime_error("drawing"); };
    HDC dc = Printer()->Canvas()->Handle();
    Printer()->BeginDoc();
    EXPECT_THROW(panel.PrintPartial({100, 100, 1100, 700}), std::runtime_error);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 when the context has no clip region and 1 when it has one. It copies
    // into an existing region, which is why an empty one is created first and deleted afterwards.
    EXPECT_EQ(GetClipRgn(dc, clip), 0) << "no clip left";
    DeleteObject(clip);
    EXPECT_FALSE(panel.Printing);
    // PrintPartial does not end a document that its caller began, so the open one is dropped here.
    Printer()->Abort();
}

TEST(DiaPanelPrint, ProportionalMarginsKeepThePanelsAspectOnThePage) {
    PanelPrinterReset reset;
    UseRecordingPrinter(4800, 6600, 300);
    TTestPanel panel(nullptr);
    panel.SetBounds(0, 0, 400, 200);
    // The printed width is 0.7 * 4800 = 3360 and the height half of that, 1680. The rest of the
    // page is round((6600 - 1680) * 100 / 6600) = 75 percent, and 75 div 2 gives 37 for top and
    // bottom.
    EXPECT_EQ(panel.CalcProportionalMargins(), (TRect{15, 37, 15, 37}));
    const TRect page = panel.ChartPrintRect();
    EXPECT_EQ(panel.GetPrintMargins(), (TRect{15, 37, 15, 37}));
    // The margins are percentages of the page: 15 percent of 4800 is 720 and 37 percent of 6600 is
    // 2442, taken off both sides. ChartPrintRect also stores the margins it worked out in the
    // panel, as the line before checks.
    EXPECT_EQ(page, (TRect{720, 2442, 4080, 4158}));

    panel.SetBounds(0, 0, 200, 400);   // taller than wide: the sides get the margin
    // round((4800 - 0.7 * 6600 * 0.5) * 100 / 4800) div 2 = round(51.875) div 2
    EXPECT_EQ(panel.CalcProportionalMargins(), (TRect{26, 15, 26, 15}));
}

TEST(DiaPanelPrint, WithoutAPrinterTheErrorPassesOnAndRepaintingIsAsItWas) {
    PanelPrinterReset reset;
    SetPrinters({});
    // Both starting values are tried, because a print that simply switched repainting on at the
    // end would pass with true alone.
    for (bool allow : {true, false}) {
        TTestPanel panel(nullptr);
        panel.AllowRepaint = allow;
        EXPECT_THROW(panel.PrintRect({0, 0, 100, 100}), EPrinter);
        EXPECT_EQ(panel.AllowRepaint, allow);
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_FALSE(panel.Printing);
    }
    TTestPanel panel(nullptr);
    EXPECT_EQ(panel.CalcProportionalMargins().Left, 15) << "the screen stands in for the page";
}

TEST(DiaPanelPrint, PrintRectRunsOneDocumentNamedAfterThePanel) {
    PanelPrinterReset reset;
    auto recorder = UseRecordingPrinter(1000, 1000, 100);
    TTestPanel panel(nullptr);
    panel.SetName("HumidityChart");
    panel.Content = FillRedSquare;
    panel.Print();
    ASSERT_EQ(recorder->Documents().size(), 1u);
    EXPECT_EQ(recorder->Documents()[0].Title, "HumidityChart");
    EXPECT_EQ(recorder->Documents()[0].Pages.size(), 1u);
    EXPECT_TRUE(panel.AllowRepaint);
}

TEST(DiaPanelPrint, APanelWithoutHeightPrintsNothingAndRaisesNothing) {
    PanelPrinterReset reset;
    auto recorder = UseRecordingPrinter(2000, 3000, 100);
    // An empty document is printed first to learn how many records a blank page holds. The later
    // pages are compared with that count, not with zero.
    Printer()->BeginDoc();
    Printer()->EndDoc();
    const size_t blank = recorder->Documents()[0].Pages[0].Drawing.Records.size();

    TTestPanel panel(nullptr);
    panel.SetBounds(0, 0, 400, 0);
    panel.Content = FillRedSquare;
    int calls = 0;
    panel.OnBeforePrint = [&](TCustomDiaPanel*, TCanvas*, TRect&) { ++calls; };
    HDC dc = Printer()->Canvas()->Handle();
    Printer()->BeginDoc();
    EXPECT_NO_THROW(panel.PrintPartial({100, 100, 1100, 700}));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    Printer()->EndDoc();
    ASSERT_EQ(recorder->Documents().size(), 2u);
    EXPECT_EQ(recorder->Documents()[1].Pages[0].Drawing.Records.size(), blank) << "the page stays blank";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(panel.Draws, 0);
    EXPECT_NO_THROW(panel.CalcProportionalMargins());
    // With no height the whole page is left over: round(3000 * 100 / 3000) = 100, and 100 div 2
    // gives 50. With no width either, as below, there is no aspect to keep and all four margins
    // are 15.
    EXPECT_EQ(panel.CalcProportionalMargins(), (TRect{15, 50, 15, 50}));

    panel.SetBounds(0, 0, 0, 0);
    EXPECT_EQ(panel.CalcProportionalMargins(), (TRect{15, 15, 15, 15}));

    // A print resolution that shrinks the panel to nothing prints nothing either.
    TTestPanel shrunk(nullptr);
    shrunk.PrintResolution = 100;
    // Sharing the event lets the one counter cover both panels, so it must still be 0 at the end.
    shrunk.OnBeforePrint = panel.OnBeforePrint;
    Printer()->BeginDoc();
    EXPECT_NO_THROW(shrunk.PrintPartial({100, 100, 1100, 700}));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    Printer()->EndDoc();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(recorder->Documents()[2].Pages[0].Drawing.Records.size(), blank);
}
