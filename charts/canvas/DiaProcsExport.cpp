// The chart panel's exports and printing: bitmaps and bitmap files, metafiles, the
// clipboard, and drawing into a rectangle of the printer's page.
#include <memory>

#include "charts/canvas/DiaProcs.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Screen.h"
#include "platform/win/Clipboard.h"

// ---- bitmaps

TBitmap* TCustomDiaPanel::DiaCreateBitmap(TColor AColor, const TRect& R, TPixelFormat APixelFormat) {
    // The bitmap stays owned here until release(), so an exception while sizing or drawing frees
    // it; the caller owns the returned object.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetIgnorePalette(bitmap->PixelFormat() == pf24bit);
    // A canvas that supports full rotation gets 24 bits per pixel, whatever format the caller
    // asked for.
    bitmap->SetPixelFormat(FCanvas->SupportsFullRotation() ? pf24bit : APixelFormat);
    DiaSetBitmapSize(bitmap.get(), R.Right - R.Left, R.Bottom - R.Top);
    // clWhite means no fill here: the background is then whatever the newly sized bitmap holds.
    if (AColor != clWhite) {
        bitmap->Canvas()->Brush()->SetColor(AColor);
        bitmap->Canvas()->FillRect(R);
    }
    NonBufferDraw(bitmap->Canvas(), R);
    return bitmap.release();
}

TBitmap* TCustomDiaPanel::DiaCreateBitmap() { return DiaCreateBitmap(Color(), GetRectangle(), pfDevice); }

void TCustomDiaPanel::SaveToBitmapFile(const String& FileName) { SaveToBitmapFile(FileName, GetRectangle()); }

void TCustomDiaPanel::SaveToBitmapFile(const String& FileName, const TRect& R) {
    std::unique_ptr<TBitmap> bitmap(DiaCreateBitmap(clWhite, R, pfDevice));
    bitmap->SaveToFile(FileName);
}

void TCustomDiaPanel::CopyToClipboardBitmap() { CopyToClipboardBitmap(GetRectangle()); }

void TCustomDiaPanel::CopyToClipboardBitmap(const TRect& R) {
    std::unique_ptr<TBitmap> bitmap(DiaCreateBitmap(clWhite, R, pfDevice));
    Clipboard()->Assign(bitmap.get());
}

// ---- metafiles

TMetafile* TCustomDiaPanel::DiaCreateMetafile(bool IsEnhanced, const TRect& R) {
    auto metafile = std::make_unique<TMetafile>();
    // An empty or reversed rectangle still gives a metafile of at least 1 by 1: with Left = Right
    // = 40 the width is max(1, 0) = 1.
    metafile->SetWidth(std::max(1, R.Right - R.Left));
    metafile->SetHeight(std::max(1, R.Bottom - R.Top));
    metafile->SetEnhanced(IsEnhanced);
    {
        TMetafileCanvas canvas(metafile.get(), nullptr);   // its end completes the metafile
        DrawToMetaCanvas(&canvas, R);
    }
    return metafile.release();
}

void TCustomDiaPanel::SaveToMetafileRect(bool IsEnhanced, const String& FileName, const TRect& R) {
    // Drawn completely before ReplaceFileWith is called, so a drawing that throws leaves an
    // existing file alone.
    std::unique_ptr<TMetafile> metafile(DiaCreateMetafile(IsEnhanced, R));
    ReplaceFileWith(FileName, [&](TStream* Stream) { metafile->SaveToStream(Stream); });
}

void TCustomDiaPanel::SaveToMetafile(const String& FileName) { SaveToMetafileRect(false, FileName, GetRectangle()); }

void TCustomDiaPanel::SaveToMetafileEnh(const String& FileName) {
    SaveToMetafileRect(true, FileName, GetRectangle());
}

void TCustomDiaPanel::CopyToClipboardMetafile(bool IsEnhanced) { CopyToClipboardMetafile(IsEnhanced, GetRectangle()); }

void TCustomDiaPanel::CopyToClipboardMetafile(bool IsEnhanced, const TRect& R) {
    std::unique_ptr<TMetafile> metafile(DiaCreateMetafile(IsEnhanced, R));
    Clipboard()->Assign(metafile.get());
}

// ---- printing

void TCustomDiaPanel::CalcMetaBounds(TRect& R, const TRect& AChartRect, Integer& WinWidth, Integer& WinHeight,
                                     Integer& ViewWidth, Integer& ViewHeight) {
    // R is input and output, so its device size must be taken before R is overwritten below. With
    // R = 1000, 500, 3000, 2000, a 400 by 300 panel and PrintResolution 0, the view is 2000 by
    // 1500, the window 400 by 300, and R becomes 200, 100, 600, 400.
    ViewWidth = R.Width();
    ViewHeight = R.Height();
    const Integer pw = AChartRect.Width(), ph = AChartRect.Height();
    // A positive resolution shrinks the logical window, a negative one enlarges it: a panel 400
    // wide gives 200 units at 50 and 800 at -100. More units on the same paper make anything of
    // fixed logical size come out smaller.
    WinWidth = pw - MulDiv(pw, PrintResolution, 100);
    WinHeight = ph - MulDiv(ph, PrintResolution, 100);
    R = {MulDiv(R.Left, WinWidth, ViewWidth), MulDiv(R.Top, WinHeight, ViewHeight),
         MulDiv(R.Right, WinWidth, ViewWidth), MulDiv(R.Bottom, WinHeight, ViewHeight)};
}

void TCustomDiaPanel::PrintPartialCanvas(TCanvas* PrintCanvas, const TRect& PrintRect) {
    TRect r = OrientRectangle(PrintRect);
    const TRect panel = GetRectangle();
    // A panel or a target without area has nothing to print, and its sizes would
    // divide by zero below: the page stays as it was.
    if (panel.Width() <= 0 || panel.Height() <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
    Integer winWidth, winHeight, viewWidth, viewHeight;
    CalcMetaBounds(r, panel, winWidth, winHeight, viewWidth, viewHeight);
    if (winWidth <= 0 || winHeight <= 0) return;   // a print resolution of 100 % or more

    // The printer's canvas gets its mapping back however the drawing ends, an exception
    // included, and its clip with it.
    HDC dc = PrintCanvas->Handle();
    const int oldMode = GetMapMode(dc);
    TScopeExit restoreMode([&] { SetMapMode(dc, oldMode); });
    // GDI ignores the extents in its fixed mapping modes, so the mode has to change first. The
    // extents then undo the scaling of CalcMetaBounds: logical x 200 with extents 400 and 2000
    // lands on device x 1000.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, winWidth, winHeight, nullptr);
    SetViewportExtEx(dc, viewWidth, viewHeight, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);

    // PaintBack reads this flag and leaves out the plain background unless PrintDiaPanel is set.
    Printing = true;
    TScopeExit restorePrinting([&] { Printing = false; });
    if (CanClip()) ClipCanvas(PrintCanvas, r);
    // Scope guards run in reverse order: the clip goes while the anisotropic mapping still holds,
    // then Printing is cleared, then the old mode returns.
    TScopeExit restoreClip([&] { UnClipCanvas(PrintCanvas); });
    // The handler gets r in logical units, and whatever it paints lies under the chart.
    if (OnBeforePrint) OnBeforePrint(this, PrintCanvas, r);
    DrawToMetaCanvas(PrintCanvas, r);
}

void TCustomDiaPanel::PrintPartial(const TRect& R) { PrintPartialCanvas(Printer()->Canvas(), R); }

void TCustomDiaPanel::PrintRect(const TRect& R) {
    const bool oldRepaint = AllowRepaint;
    AllowRepaint = false;
    try {
        if (!Name().empty()) Printer()->SetTitle(Name());
        Printer()->BeginDoc();
        PrintPartial(R);
        Printer()->EndDoc();
    } catch (...) {
        // A failing BeginDoc ends up here too. EndDoc runs only if the printer still reports a job
        // after Abort.
        Printer()->Abort();
        if (Printer()->Printing()) Printer()->EndDoc();
        AllowRepaint = oldRepaint;
        Invalidate();
        throw;
    }
    AllowRepaint = oldRepaint;
    Invalidate();
}

void TCustomDiaPanel::Print() { PrintRect(ChartPrintRect()); }

void TCustomDiaPanel::PrintOrientation(TPrinterOrientation AOrientation) {
    const TPrinterOrientation old = Printer()->Orientation();
    // Must come before Print(): ChartPrintRect reads the page size, which changes with the
    // orientation.
    Printer()->SetOrientation(AOrientation);
    TScopeExit restoreOrientation([&] { Printer()->SetOrientation(old); });
    Print();
}

void TCustomDiaPanel::PrintPortrait() { PrintOrientation(poPortrait); }

void TCustomDiaPanel::PrintLandscape() { PrintOrientation(poLandscape); }

TRect TCustomDiaPanel::ChartPrintRect() {
    // Replaces the stored margins, so the rectangle follows the panel's present shape and not
    // margins set earlier.
    if (FPrintProportional) SetPrintMargins(CalcProportionalMargins());
    const double pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
    return {static_cast<Integer>(Round(FPrintMargins.Left * pw / 100)),
            static_cast<Integer>(Round(FPrintMargins.Top * ph / 100)),
            static_cast<Integer>(pw - Round(FPrintMargins.Right * pw / 100)),
            static_cast<Integer>(ph - Round(FPrintMargins.Bottom * ph / 100))};
}

TRect TCustomDiaPanel::CalcProportionalMargins() {
    const TRect panel = GetRectangle();
    const double w = panel.Width(), h = panel.Height();
    double pageWidth, pageHeight, k = 1;
    try {
        pageWidth = Printer()->PageWidth();
        pageHeight = Printer()->PageHeight();
        HDC dc = Printer()->Handle();
        const int vertical = GetDeviceCaps(dc, LOGPIXELSY);
        if (vertical > 0) k = static_cast<double>(GetDeviceCaps(dc, LOGPIXELSX)) / vertical;
    } catch (const EPrinter&) {
        // Without a usable printer the screen stands in for the page; the margins are percentages,
        // so only its proportions count.
        pageWidth = Screen->Width();
        pageHeight = Screen->Height();
        k = 1;
    }
    // A panel of no size at all, or a page of none, keeps the plain margins rather than
    // dividing by zero; a panel with only one side keeps its ratio of 0.
    if ((w <= 0 && h <= 0) || pageWidth <= 0 || pageHeight <= 0) return {15, 15, 15, 15};
    if (h < w) {
        // The side margins of 15 % leave 0.7 of the page width, and the height follows from the
        // panel's ratio. A 400 by 300 panel on a 2000 by 3000 page with k = 1 is 1050 high; the
        // rest is 65 % of the page, and the integer halving makes it 32 above and below.
        const auto top = static_cast<Integer>(Round((pageHeight - 0.7 * pageWidth * (h / w) * k) * 100 / pageHeight)) / 2;
        return {15, top, 15, top};
    }
    // Square panels come here as well. The height is now fixed at 0.7 of the page and the side
    // margins share what the width leaves.
    const auto side = static_cast<Integer>(Round((pageWidth - 0.7 * pageHeight * (w / h) * k) * 100 / pageWidth)) / 2;
    return {side, 15, side, 15};
}
