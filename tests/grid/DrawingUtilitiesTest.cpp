// The grid's drawing routines: the combo button, bitmaps over a background, the linear
// and the pie progress bar, darker colours and printed bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grid/RUZXPVS.h"
#include "grid/VerUtilDraw.h"
#include "grid/VerXPVS.h"
#include "grid/Zozuzori.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/Themes.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "tests/platform/gfx/PictureTestHelpers.h"
#include "tests/support/HeadlessApp.h"

namespace {

// A canvas of the given size filled with one colour.
struct Paper {
    TBitmap Bitmap;
    Paper(int W, int H, TColor Fill) {
        Bitmap.SetSize(W, H);
        C()->Brush()->SetColor(Fill);
        C()->FillRect(TRect{0, 0, W, H});
    }
    TCanvas* C() { return Bitmap.Canvas(); }
    TColor At(int X, int Y) { return C()->Pixels(X, Y); }
};

}  // namespace

TEST(DrawingUtilities, TheComboButtonSitsInsideTheRightEdgeThemedOrNot) {
    Paper Plain(100, 20, clWhite);
    DrawComboButton(Plain.C(), nullptr, TRect{0, 0, 100, 20}, false, false);
    // Drawn inside (82, 1, 98, 19) and nowhere else.
    int Inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool In = x >= 82 && x < 98 && y >= 1 && y < 19;
            if (Plain.At(x, y) != clWhite) {
                EXPECT_TRUE(In) << x << "," << y;
                ++Inside;
            }
        }
    EXPECT_GT(Inside, 16 * 18 / 2);

    std::vector<TThemeDraw> Log;
    InstallRecordingTheme(&Log);
    Paper Themed(100, 20, clWhite);
    DrawComboButton(Themed.C(), nullptr, TRect{0, 0, 100, 20}, true, true);
    RemoveRecordingTheme();
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].ClassList, "combobox");
    EXPECT_EQ(Log[0].Part, 1);
    EXPECT_EQ(Log[0].State, 1);
    EXPECT_EQ(Log[0].Rect, (TRect{82, 1, 98, 19}));

    // Asked for the themed look without visual styles: the classic button.
    Paper NoTheme(100, 20, clWhite);
    DrawComboButton(NoTheme.C(), nullptr, TRect{0, 0, 100, 20}, true, false);
    EXPECT_EQ(NoTheme.At(90, 10), Plain.At(90, 10));
}

TEST(DrawingUtilities, TheTopLeftColourOfABitmapShowsTheBackground) {
    TBitmap Bitmap;
    Bitmap.SetSize(4, 4);
    TCanvas* B = Bitmap.Canvas();
    B->Brush()->SetColor(clWhite);
    B->FillRect(TRect{0, 0, 4, 4});
    B->SetPixels(1, 1, clRed);
    B->SetPixels(3, 2, clBlue);

    Paper Grey(10, 10, clGray);
    DrawBitmapTransp(Grey.C(), &Bitmap, clGray, TRect{2, 3, 10, 10});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const TColor Expected = (x == 1 && y == 1) ? clRed : (x == 3 && y == 2) ? clBlue : clGray;
            EXPECT_EQ(Grey.At(2 + x, 3 + y), Expected) << x << "," << y;
        }
}

TEST(DrawingUtilities, ProgressBarsFillToTheValueWithTheTextCentredInFrames) {
    const TColor Fill = clNavy, FillText = clWhite, Rest = TColor(0xC0FFC0), RestText = clMaroon;
    const TColor Former = clYellow;
    for (int Value : {0, 100, 50}) {
        Paper P(100, 24, clFuchsia);
        P.C()->Brush()->SetColor(Former);
        P.C()->Font()->SetName("Arial");
        P.C()->Font()->SetSize(10);
        DrawProgressLin(P.C(), TRect{0, 0, 100, 24}, Fill, FillText, Rest, RestText, Value, 2, 2);
        EXPECT_EQ(P.C()->Brush()->Color(), Former);

        // The bar is (2, 2, 98, 22): a black frame just outside it, the former brush
        // colour outside that.
        EXPECT_EQ(P.At(1, 10), clBlack);
        EXPECT_EQ(P.At(98, 10), clBlack);
        EXPECT_EQ(P.At(0, 10), Former);
        EXPECT_EQ(P.At(50, 23), Former);

        const TSize Text = P.C()->TextExtent(IntToStr(Value) + "%");
        int MinX = 100, MaxX = -1, FillPixels = 0, RestPixels = 0;
        for (int y = 2; y < 22; ++y)
            for (int x = 2; x < 98; ++x) {
                const TColor C = P.At(x, y);
                if (C == Fill) ++FillPixels;
                if (C == Rest) ++RestPixels;
                if (C != Fill && C != Rest) {
                    MinX = std::min(MinX, x);
                    MaxX = std::max(MaxX, x);
                }
            }
        if (Value == 0) {
            EXPECT_EQ(FillPixels, 0);
        }
        if (Value == 100) {
            EXPECT_EQ(RestPixels, 0);
        }
        if (Value == 50) {
            EXPECT_EQ(P.At(49, 5), Fill);
            EXPECT_EQ(P.At(50, 5), Rest);
        }
        // The text stands inside its own extent, centred on the whole bar.
        const int X = 2 + (96 - Text.cx) / 2;
        EXPECT_GE(MinX, X);
        EXPECT_LT(MaxX, X + Text.cx);
        EXPECT_NEAR((MinX + MaxX) / 2.0, 50.0, 3.0) << Value;
    }
    // The text takes the colour of the part it stands on.
    Paper Empty(100, 24, clWhite);
    DrawProgressLin(Empty.C(), TRect{0, 0, 100, 24}, Fill, FillText, Rest, RestText, 0, 2, 2);
    bool RestTextSeen = false;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 98; ++x) RestTextSeen |= Empty.At(x, y) == RestText;
    EXPECT_TRUE(RestTextSeen);
}

TEST(DrawingUtilities, PieAndColours) {
    EXPECT_EQ(DarkenColor(TColor(0xFF8040)), TColor(0x7F4020));
    EXPECT_EQ(DarkenColor(clWhite), TColor(0x7F7F7F));

    Paper Pie(41, 41, clWhite);
    DrawProgressPie(Pie.C(), TRect{0, 0, 41, 41}, clRed, 25);
    EXPECT_EQ(Pie.At(30, 12), clRed);      // the quarter from 12 to 3 o'clock
    EXPECT_EQ(Pie.At(10, 30), clWhite);    // the rest stays as it was
    EXPECT_EQ(Pie.At(0, 0), clWhite);      // outside the disc

    // A printed bitmap is stretched to its rectangle the right way up.
    TBitmap Small;
    Small.SetSize(2, 2);
    Small.Canvas()->Brush()->SetColor(clBlue);
    Small.Canvas()->FillRect(TRect{0, 0, 2, 1});
    Small.Canvas()->Brush()->SetColor(clRed);
    Small.Canvas()->FillRect(TRect{0, 1, 2, 2});
    Paper Page(20, 20, clWhite);
    PrintBitmap(Page.C(), TRect{4, 4, 12, 12}, &Small);
    EXPECT_EQ(Page.At(4, 4), clBlue);
    EXPECT_EQ(Page.At(11, 7), clBlue);
    EXPECT_EQ(Page.At(4, 8), clRed);
    EXPECT_EQ(Page.At(11, 11), clRed);
    EXPECT_EQ(Page.At(12, 12), clWhite);
}

TEST(DrawingUtilities, BitmapResourcesDrawOverTheBackgroundOrRaiseWhenMissing) {
    // A 3 x 2 bitmap: white (the colour shown as background) with one blue pixel.
    static const TBytes Dib = [] {
        TBytes File = picture_test::HandBmp(3, 2, 24, {}, {{255, 255, 255, 255, 0, 0, 255, 255, 255},
                                                           {255, 255, 255, 255, 255, 255, 255, 255, 255}},
                                            false);
        return TBytes(File.begin() + 14, File.end());  // a resource holds the bitmap without its file header
    }();
    RegisterResource(RT_BITMAP, "CELLGLYPH", Dib.data(), Dib.size());
    Paper P(8, 8, clWhite);
    DrawBitmapResourceTransp(P.C(), clGray, TRect{2, 2, 8, 8}, "CELLGLYPH");
    EXPECT_EQ(P.At(2, 2), clGray);
    EXPECT_EQ(P.At(3, 2), clBlue);
    EXPECT_EQ(P.At(4, 3), clGray);
    EXPECT_EQ(P.At(5, 2), clWhite);  // the rest of the rectangle is untouched
    EXPECT_THROW(DrawBitmapResourceTransp(P.C(), clGray, TRect{0, 0, 8, 8}, "NOSUCHGLYPH"), Exception);
}

TEST(DrawingUtilities, ErrorLinesZigzagUnderTheMarkedCharacters) {
    HeadlessApp App;
    TForm* Form = App.CreateForm<TForm>();
    Form->SetBounds(0, 0, 300, 100);
    // The red columns and rows of one call on a white strip.
    struct Extent {
        int Left = 1000, Right = -1, Top = 1000, Bottom = -1;
    };
    auto Zigzag = [&](int First, int Count) {
        Paper P(300, 40, clWhite);
        DrawErrorLines(Form, P.C(), "abcdef", TRect{10, 5, 290, 25}, 2, First, Count);
        Extent E;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (P.At(x, y) == TColor(0x0000FF)) {
                    E.Left = std::min(E.Left, x);
                    E.Right = std::max(E.Right, x);
                    E.Top = std::min(E.Top, y);
                    E.Bottom = std::max(E.Bottom, y);
                }
        return E;
    };
    const Extent Second = Zigzag(2, 1), Third = Zigzag(3, 1), TwoToFour = Zigzag(2, 3);
    ASSERT_GE(Second.Right, Second.Left);
    EXPECT_GT(Third.Left, Second.Left);              // later characters, further right
    EXPECT_EQ(TwoToFour.Left, Second.Left);
    EXPECT_GT(TwoToFour.Right, Third.Right);
    EXPECT_LE(Second.Bottom - Second.Top, 6);        // three pixels high, with a pen of 2
    // A count running past the text's end: on the same line, at least 4 pixels past the
    // last character's start.
    const Extent PastEnd = Zigzag(2, 50), UpToE = Zigzag(2, 4);
    EXPECT_EQ(PastEnd.Top, Second.Top);
    EXPECT_GE(PastEnd.Right, UpToE.Right + 4);
    EXPECT_LT(PastEnd.Right, 100);
}


// The comment mark fills the pixels the triangle drawn as a polygon fills, whatever the
// canvas's state: plain, shifted, clipped, mirrored, with a wide pen, near an edge.
TEST(DrawingUtilities, TheCommentMarkFillsThePixelsOfItsTriangle) {
    struct Case {
        const char* Name;
        TRect Cell;
        std::function<void(TCanvas*)> Prepare;
    };
    const std::vector<Case> Cases{
        {"plain", {10, 10, 60, 40}, [](TCanvas*) {}},
        {"shifted", {10, 10, 60, 40}, [](TCanvas* C) { SetViewportOrgEx(C->Handle(), 7, 3, nullptr); }},
        {"clipped", {10, 10, 60, 40}, [](TCanvas* C) { IntersectClipRect(C->Handle(), 0, 0, 56, 14); }},
        {"at the edge", {40, -3, 82, 20}, [](TCanvas*) {}},
        {"mirrored",
         {10, 10, 60, 40},
         [](TCanvas* C) {
             HDC DC = C->Handle();
             SetMapMode(DC, MM_ANISOTROPIC);
             SetWindowExtEx(DC, 1, 1, nullptr);
             SetViewportExtEx(DC, -1, 1, nullptr);
             SetViewportOrgEx(DC, 80, 0, nullptr);
         }},
        {"wide pen", {10, 10, 60, 40}, [](TCanvas* C) { C->Pen()->SetWidth(2); }},
        {"clear brush", {10, 10, 60, 40}, [](TCanvas* C) { C->Brush()->SetStyle(bsClear); }},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        Paper Mark(80, 50, clWhite), Polygon(80, 50, clWhite);
        c.Prepare(Mark.C());
        c.Prepare(Polygon.C());
        DrawCommentMark(Mark.C(), c.Cell, clRed);
        Polygon.C()->Pen()->SetColor(clRed);
        Polygon.C()->Brush()->SetColor(clRed);
        const TRect& R = c.Cell;
        Polygon.C()->Polygon({TPoint{R.Right - 7, R.Top + 1}, TPoint{R.Right - 2, R.Top + 1}, TPoint{R.Right - 2, R.Top + 6}});
        EXPECT_EQ(Mark.C()->Pen()->Color(), clRed);
        EXPECT_EQ(Mark.C()->Brush()->Color(), clRed);
        for (HDC DC : {Mark.C()->Handle(), Polygon.C()->Handle()}) {
            SetMapMode(DC, MM_TEXT);
            SetViewportOrgEx(DC, 0, 0, nullptr);
            SelectClipRgn(DC, nullptr);
        }
        int Red = 0;
        for (int Y = 0; Y < 50; ++Y)
            for (int X = 0; X < 80; ++X) {
                ASSERT_EQ(Mark.At(X, Y), Polygon.At(X, Y)) << X << "," << Y;
                Red += Mark.At(X, Y) == clRed;
            }
        if (std::string(c.Name) == "plain") {
            EXPECT_EQ(Red, 6 + 5 + 4 + 3 + 2 + 1);
            for (int K = 0; K < 6; ++K) {
                EXPECT_EQ(Mark.At(53 + K, 11 + K), clRed) << K;
                EXPECT_EQ(Mark.At(52 + K, 11 + K), clWhite) << K;
                EXPECT_EQ(Mark.At(59, 11 + K), clWhite) << K;
            }
        } else {
            EXPECT_GT(Red, 0);
        }
    }
}
