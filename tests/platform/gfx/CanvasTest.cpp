#include <gtest/gtest.h>

#include <tuple>

#include "GfxTestSupport.h"

TEST(Canvas, DrawsWithItsPenAndBrushAndFollowsTheirChanges) {
    TestSurface s(20, 20);
    TCanvas c;
    c.SetHandle(s.DC);
    int changes = 0;
    c.OnChange = [&](TObject*) { ++changes; };
    c.Brush()->SetColor(clRed);
    c.Pen()->SetColor(clBlue);
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(s.At(0, 0), 0x0000FFu);  // blue pen (0xBBGGRR colour, 0xRRGGBB pixel)
    EXPECT_EQ(s.At(5, 5), 0xFF0000u);
    c.Brush()->SetStyle(bsClear);
    c.Pen()->SetColor(clLime);
    c.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(s.At(10, 10), 0x00FF00u);
    EXPECT_TRUE(s.IsWhite(15, 15));
    EXPECT_EQ(changes, 2);
    c.Brush()->SetColor(clBtnFace);  // setting a colour makes a clear brush solid
    EXPECT_EQ(c.Brush()->Style(), bsSolid);
    c.FillRect(Rect(0, 10, 5, 15));
    EXPECT_EQ(s.At(2, 12), 0xD4D0C8u);
    c.SetPixels(19, 0, clYellow);
    EXPECT_EQ(c.Pixels(19, 0), clYellow);
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 20, 20));
    c.MoveTo(0, 19);
    c.Pen()->SetMode(pmXor);
    c.Pen()->SetColor(clWhite);
    c.LineTo(5, 19);
    EXPECT_EQ(s.At(4, 19), 0u);
    EXPECT_EQ(c.PenPos(), Point(5, 19));
    c.SetHandle(nullptr);
}

TEST(Canvas, WithoutAHandleItRefusesToDraw) {
    TCanvas c;
    EXPECT_THROW(c.Rectangle(0, 0, 1, 1), EInvalidOperation);
    EXPECT_FALSE(c.HandleAllocated());
}

TEST(Canvas, PenAndBrushAssignAndReportChanges) {
    TPen a, b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    a.SetColor(clRed);
    a.SetWidth(3);
    a.SetStyle(psDot);
    b.Assign(&a);
    EXPECT_EQ(b.Color(), clRed);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Style(), psDot);
    EXPECT_EQ(changes, 1);
    b.SetColor(clRed);  // no change, no event
    EXPECT_EQ(changes, 1);
    LOGPEN lp;
    GetObject(b.Handle(), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnColor, COLORREF(clRed));
    EXPECT_EQ(lp.lopnWidth.X, 3);
    EXPECT_EQ(lp.lopnStyle, DWORD(PS_SOLID));  // a styled wide pen is drawn solid
    b.SetColor(clBtnShadow);
    GetObject(b.Handle(), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_BTNSHADOW));

    TBrush br;
    br.SetStyle(bsDiagCross);
    LOGBRUSH lb;
    GetObject(br.Handle(), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, unsigned(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, std::uintptr_t(HS_DIAGCROSS));
}

// Painting code saves the canvas's pen and brush and puts them back: put back as they
// are, the selected handles stay; put back different, the canvas draws with the new ones.
TEST(Canvas, PenAndBrushPutBackUnchangedKeepTheirHandles) {
    TestSurface s(10, 10);
    TCanvas c;
    c.SetHandle(s.DC);
    c.Pen()->SetColor(clBlue);
    c.Brush()->SetColor(clRed);
    c.Rectangle(0, 0, 4, 4);
    const HGDIOBJ pen = GetCurrentObject(s.DC, OBJ_PEN), brush = GetCurrentObject(s.DC, OBJ_BRUSH);
    // Held by a second context, so a pen or brush made again cannot take the same address.
    TestSurface other(1, 1);
    SelectObject(other.DC, pen);
    SelectObject(other.DC, brush);
    TPen savedPen;
    savedPen.Assign(c.Pen());
    TBrush savedBrush;
    savedBrush.Assign(c.Brush());
    c.SetPen(&savedPen);
    c.SetBrush(&savedBrush);
    c.Rectangle(4, 4, 8, 8);
    EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(s.DC, OBJ_BRUSH), brush);
    EXPECT_EQ(s.At(4, 4), 0x0000FFu);
    EXPECT_EQ(s.At(6, 6), 0xFF0000u);

    // Any difference - colour, width, style, mix mode - is taken over.
    savedPen.SetMode(pmXor);
    c.SetPen(&savedPen);
    EXPECT_EQ(c.Pen()->Mode(), pmXor);
    savedPen.SetMode(pmCopy);
    savedPen.SetColor(clLime);
    savedBrush.SetStyle(bsClear);
    c.SetPen(&savedPen);
    c.SetBrush(&savedBrush);
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(s.At(0, 0), 0x00FF00u);
    EXPECT_EQ(s.At(2, 2), 0xFF0000u);  // a clear brush leaves the inside

    // A pen taken over (a flat-capped geometric one) is replaced by the plain pen put
    // back, though its colour, width and style read the same.
    LOGBRUSH lb{BS_SOLID, COLORREF(clBlue), 0};
    c.Pen()->SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
    TPen plain;
    plain.Assign(c.Pen());
    c.SetPen(&plain);
    EXPECT_FALSE(c.Pen()->Handle()->Extended);
    c.SetHandle(nullptr);
}

// A pen switched between colours by turns keeps the pens it made for them; each handle
// still draws in the colour, width and style the pen has at the time, and a pen taken
// over from elsewhere is not handed out for the pen's own.
TEST(Canvas, PenTurnsBetweenColoursWithTheRightHandles) {
    TestSurface s(12, 8);
    TCanvas c;
    c.SetHandle(s.DC);
    TPen* pen = c.Pen();
    auto described = [&] {
        LOGPEN lp;
        GetObject(pen->Handle(), sizeof lp, &lp);
        return std::tuple{lp.lopnColor, lp.lopnWidth.X, lp.lopnStyle};
    };
    const TColor colours[] = {clRed, clBlue, clRed, clBlue, clLime, clRed};
    HPEN red = nullptr, blue = nullptr;
    for (int i = 0; i < 6; ++i) {
        pen->SetColor(colours[i]);
        EXPECT_EQ(described(), std::tuple(COLORREF(colours[i]), 1, DWORD(PS_SOLID))) << i;
        c.MoveTo(i * 2, 0);
        c.LineTo(i * 2, 8);
        EXPECT_EQ(s.At(i * 2, 3), ColorRefToPixel(COLORREF(colours[i])) & 0xFFFFFFu) << i;
        HPEN& made = colours[i] == clRed ? red : blue;
        if (i < 2) {
            made = pen->Handle();
        } else if (i < 4) {
            EXPECT_EQ(pen->Handle(), made) << i;  // red and blue by turns: each made once
        }
    }
    pen->SetWidth(2);
    EXPECT_EQ(described(), std::tuple(COLORREF(clRed), 2, DWORD(PS_SOLID)));
    pen->SetStyle(psDot);
    pen->SetWidth(1);
    EXPECT_EQ(described(), std::tuple(COLORREF(clRed), 1, DWORD(PS_DOT)));
    LOGBRUSH lb{BS_SOLID, COLORREF(clBlue), 0};
    pen->SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 1, &lb, 0, nullptr));
    EXPECT_TRUE(pen->Handle()->Extended);
    pen->SetColor(clRed);
    pen->SetColor(clBlue);
    EXPECT_FALSE(pen->Handle()->Extended);
    EXPECT_EQ(described(), std::tuple(COLORREF(clBlue), 1, DWORD(PS_SOLID)));

    // Wide geometric pens of two colours by turns: each made once, each as asked for.
    const DWORD wide = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    HPEN firsts[2] = {};
    for (int i = 0; i < 5; ++i) {
        const COLORREF colour = i % 2 == 0 ? RGB(200, 0, 0) : RGB(0, 0, 200);
        pen->SetColor(clLime);
        pen->SetExtendedHandle(wide, 3, colour);
        const HPEN h = pen->Handle();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->Extended && h->Style == wide && h->Width == 3 && h->Color == colour) << i;
        EXPECT_EQ(pen->Color(), TColor(colour));
        EXPECT_EQ(pen->Width(), 3);
        if (i < 2) {
            firsts[i] = h;
        } else {
            EXPECT_EQ(h, firsts[i % 2]) << i;
        }
        c.MoveTo(1, 2 + i);
        c.LineTo(10, 2 + i);
        EXPECT_EQ(s.At(5, 2 + i), ColorRefToPixel(colour) & 0xFFFFFFu) << i;
    }
    // A width the spares do not have is made anew.
    pen->SetExtendedHandle(wide, 5, RGB(200, 0, 0));
    EXPECT_EQ(pen->Handle()->Width, 5);
    c.SetHandle(nullptr);
}

TEST(Canvas, CopyRectAndBrushCopy) {
    TestSurface src(4, 4), dst(8, 8);
    src.Pixels.At(0, 0) = 0xFF000000u;
    src.Pixels.At(3, 3) = 0xFF00FF00u;
    TCanvas from, to;
    from.SetHandle(src.DC);
    to.SetHandle(dst.DC);
    to.CopyRect(Rect(0, 0, 8, 8), &from, Rect(0, 0, 4, 4));
    EXPECT_EQ(dst.At(1, 1), 0u);
    EXPECT_EQ(dst.At(7, 7), 0x00FF00u);
    EXPECT_TRUE(dst.IsWhite(3, 3));

    // Every white source pixel becomes the brush colour.
    to.Brush()->SetColor(clRed);
    to.BrushCopy(Rect(0, 0, 4, 4), &from, Rect(0, 0, 4, 4), clWhite);
    EXPECT_EQ(dst.At(0, 0), 0u);
    EXPECT_EQ(dst.At(3, 3), 0x00FF00u);
    EXPECT_EQ(dst.At(1, 2), 0xFF0000u);
    from.SetHandle(nullptr);
    to.SetHandle(nullptr);
}

TEST(Canvas, LockCounts) {
    TCanvas c;
    c.Lock();
    c.Lock();
    EXPECT_EQ(c.LockCount(), 2);
    EXPECT_TRUE(c.TryLock());  // the same thread may lock again
    c.Unlock();
    c.Unlock();
    c.Unlock();
    EXPECT_EQ(c.LockCount(), 0);
}

namespace {

// A surface with a fill of white pending over its top half, a clip of two rectangles
// apart and a moved origin: where a plain and a shortcut drawing must agree.
std::unique_ptr<TestSurface> ClippedSurfaceWithPendingFill() {
    auto s = std::make_unique<TestSurface>(24, 20, 0xFF123456u);
    s->DC->SetPendingFill({0, 0, 24, 10}, 0xFFFFFFFFu);
    HRGN Clip = CreateRectRgn(1, 1, 10, 15);
    HRGN Other = CreateRectRgn(13, 3, 22, 19);
    CombineRgn(Clip, Clip, Other, RGN_OR);
    SelectClipRgn(s->DC, Clip);
    DeleteObject(Clip);
    DeleteObject(Other);
    SetWindowOrgEx(s->DC, -1, 1, nullptr);
    return s;
}

}  // namespace

// A cell's background is a rectangle in a pen of its brush's colour; painted as a fill
// of the brush it must set the very same pixels: under a clip of several rectangles, a
// moved origin and a fill still pending, for rectangles inside, across and outside it.
TEST(Canvas, ARectangleInItsBrushColourPaintsAsAFillOfItsBrush) {
    const TRect Cases[] = {Rect(2, 2, 9, 7), Rect(-3, 4, 30, 6), Rect(5, 0, 6, 20), Rect(12, 12, 12, 18),
                           Rect(15, 1, 40, 40)};
    for (const TRect& R : Cases) {
        SCOPED_TRACE(::testing::Message() << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom);
        auto Paint = [&](bool AsFill) {
            auto s = ClippedSurfaceWithPendingFill();
            TCanvas c;
            c.SetHandle(s->DC);
            c.Brush()->SetColor(TColor(0x3366CC));
            c.Pen()->SetColor(c.Brush()->Color());
            if (AsFill)
                c.FillRect(R);
            else
                c.Rectangle(R);
            c.SetHandle(nullptr);
            MakePendingFill(s->DC);
            return s;
        };
        const auto Shape = Paint(false), Fill = Paint(true);
        EXPECT_EQ(Fill->Pixels.Pixels, Shape->Pixels.Pixels) << Shape->Picture() << "\n" << Fill->Picture();
        int Painted = 0;
        for (std::uint32_t P : Fill->Pixels.Pixels) Painted += (P & 0xFFFFFF) == 0xCC6633;
        EXPECT_EQ(Painted > 0, R.Right > R.Left);
    }
}

// A level or upright line in a solid one-pixel pen sets the pixels of one rectangle:
// from its first point up to, not including, its last, either way along it. Drawn as a fill
// of that rectangle it must set the same ones, under a clip of two rectangles, a moved
// origin and a fill still pending.
TEST(Canvas, AOnePixelLevelOrUprightLineSetsThePixelsOfItsRectangle) {
    struct Case {
        TPoint From, To;
        TRect Pixels;
    };
    const Case Cases[] = {
        {{2, 5}, {9, 5}, Rect(2, 5, 9, 6)},         // level, inside
        {{-4, 12}, {30, 12}, Rect(-4, 12, 30, 13)},  // level, across both clip rectangles
        {{6, 18}, {6, 0}, Rect(6, 1, 7, 19)},        // upright, bottom to top
        {{15, 25}, {15, -5}, Rect(15, -4, 16, 26)},  // upright, beyond the surface
        {{20, 8}, {3, 8}, Rect(4, 8, 21, 9)},         // level, right to left
        {{14, 2}, {14, 17}, Rect(14, 2, 15, 17)},     // upright, top to bottom
    };
    for (const Case& L : Cases) {
        SCOPED_TRACE(::testing::Message() << L.From.X << "," << L.From.Y << " to " << L.To.X << "," << L.To.Y);
        auto Paint = [&](bool AsFill) {
            auto s = ClippedSurfaceWithPendingFill();
            TCanvas c;
            c.SetHandle(s->DC);
            c.Pen()->SetColor(TColor(0x3366CC));
            c.Brush()->SetColor(c.Pen()->Color());
            if (AsFill) {
                c.FillRect(L.Pixels);
            } else {
                c.MoveTo(L.From.X, L.From.Y);
                c.LineTo(L.To.X, L.To.Y);
            }
            c.SetHandle(nullptr);
            MakePendingFill(s->DC);
            return s;
        };
        const auto Line = Paint(false), Fill = Paint(true);
        EXPECT_EQ(Fill->Pixels.Pixels, Line->Pixels.Pixels) << Line->Picture() << "\n" << Fill->Picture();
        int Painted = 0;
        for (std::uint32_t P : Line->Pixels.Pixels) Painted += (P & 0xFFFFFF) == 0xCC6633;
        EXPECT_GT(Painted, 0);
    }
}
