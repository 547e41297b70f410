/*
 * Draws edges, frame controls and basic shapes onto small in-memory surfaces and looks at the
 * resulting pixels. The first two tests compare chosen pixels with system colours, which go
 * through Rgb so that both sides are in the surface's pixel format without alpha. The last test
 * lays out one large sheet and saves it as a PNG; it asserts little, since the picture itself is
 * the result.
 */
#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "platform/gfx/CodecPng.h"
#include "tests/support/Snapshots.h"

TEST(FrameDraw, RaisedEdgeLinesAndAdjust) {
    // The green fill is a marker: a pixel that still reads 0x00FF00 was not painted.
    TestSurface s(20, 20, 0xFF00FF00u);
    TRect r = Rect(0, 0, 20, 20);
    DrawEdge(s.DC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // A raised edge is two rings, one pixel each, so BF_ADJUST moves each side in by 2.
    EXPECT_EQ(r, Rect(2, 2, 18, 18));
    EXPECT_EQ(s.At(5, 0), Rgb(GetSysColor(COLOR_3DLIGHT)));          // outer top-left
    EXPECT_EQ(s.At(5, 1), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));     // inner top-left
    EXPECT_EQ(s.At(0, 5), Rgb(GetSysColor(COLOR_3DLIGHT)));
    EXPECT_EQ(s.At(5, 19), Rgb(GetSysColor(COLOR_3DDKSHADOW)));      // outer bottom-right
    EXPECT_EQ(s.At(19, 5), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(s.At(5, 18), Rgb(GetSysColor(COLOR_BTNSHADOW)));       // inner bottom-right
    EXPECT_EQ(s.At(19, 0), Rgb(GetSysColor(COLOR_3DDKSHADOW)));      // the far corners are dark
    EXPECT_EQ(s.At(0, 19), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(s.At(10, 10), 0x00FF00u);                               // no BF_MIDDLE: untouched

    // Soft edges swap the top-left pair, so the outer line is the bright one.
    TestSurface soft(20, 20);
    TRect q = Rect(0, 0, 20, 20);
    DrawEdge(soft.DC, &q, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    EXPECT_EQ(soft.At(5, 0), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(soft.At(10, 10), Rgb(GetSysColor(COLOR_BTNFACE)));

    // One side only, one ring only.
    TestSurface one(10, 10, 0xFF00FF00u);
    TRect o = Rect(0, 0, 10, 10);
    DrawEdge(one.DC, &o, BDR_SUNKENOUTER, BF_BOTTOM | BF_ADJUST);
    // A single ring on a single side moves only the bottom, from 10 to 9, and paints one row of 10
    // pixels.
    EXPECT_EQ(o, Rect(0, 0, 10, 9));
    EXPECT_EQ(one.CountNot(0x00FF00), 10);
    EXPECT_EQ(one.At(0, 9), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST(FrameDraw, CheckBoxesAndRadioButtonsShowTheirState) {
    auto draw = [](unsigned state) {
        // Held by pointer because TestSurface can't be copied, and its device context refers to
        // the Pixels member by address, so the surface must stay where it was built.
        auto s = std::make_unique<TestSurface>(13, 13, 0xFF00FF00u);
        TRect r = Rect(0, 0, 13, 13);
        DrawFrameControl(s->DC, &r, DFC_BUTTON, state);
        return s;
    };
    auto off = draw(DFCS_BUTTONCHECK), on = draw(DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(off->At(6, 6), 0xFFFFFFu);                        // a white well
    EXPECT_EQ(off->At(0, 0), Rgb(GetSysColor(COLOR_BTNSHADOW))); // sunken frame
    EXPECT_EQ(on->At(6, 7), 0u) << on->Picture();               // the check mark
    auto dim = draw(DFCS_BUTTONCHECK | DFCS_INACTIVE);
    EXPECT_EQ(dim->At(6, 6), Rgb(GetSysColor(COLOR_BTNFACE)));
    auto flat = draw(DFCS_BUTTONCHECK | DFCS_FLAT);
    EXPECT_EQ(flat->At(0, 6), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    // A flat frame is one pixel thick, so the well already starts in column 1.
    EXPECT_EQ(flat->At(1, 6), 0xFFFFFFu);

    auto radio = draw(DFCS_BUTTONRADIO), radioOn = draw(DFCS_BUTTONRADIO | DFCS_CHECKED);
    EXPECT_EQ(radio->At(0, 0), 0x00FF00u);  // round: the corners are left alone
    EXPECT_EQ(radio->At(6, 6), 0xFFFFFFu);
    EXPECT_EQ(radioOn->At(6, 6), 0u);
    // Shadow on the top arc and highlight on the bottom arc make the circle look sunken.
    EXPECT_EQ(radio->At(6, 0), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(radio->At(6, 12), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));

    TestSurface push(20, 10);
    TRect pr = Rect(0, 0, 20, 10);
    DrawFrameControl(push.DC, &pr, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    // DFCS_ADJUSTRECT reports the space inside the two-pixel border: 20 by 10 becomes 16 by 6.
    EXPECT_EQ(pr, Rect(2, 2, 18, 8));
    EXPECT_EQ(push.At(10, 5), Rgb(GetSysColor(COLOR_BTNFACE)));
}

// Every primitive and frame control on one picture, written for a person to look at.
TEST(FrameDraw, SnapshotOfEveryPrimitiveAndFrameControl) {
    TestSurface s(320, 200, 0xFFD4D0C8u);
    HDC dc = s.DC;
    SelectTemp(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 128)));
    SelectTemp(dc, CreateSolidBrush(RGB(255, 255, 160)));
    Rectangle(dc, 5, 5, 45, 35);
    Ellipse(dc, 50, 5, 90, 35);
    RoundRect(dc, 95, 5, 135, 35, 12, 12);
    // The last four numbers are the start and end points, and the arc runs counterclockwise
    // between them. From the right side (180, 25) to the top (160, 5), this is the upper right
    // quarter.
    Pie(dc, 140, 5, 180, 45, 180, 25, 160, 5);
    Chord(dc, 185, 5, 225, 45, 225, 25, 185, 25);
    Arc(dc, 230, 5, 270, 45, 270, 25, 230, 25);
    TPoint star[] = {{295, 5}, {307, 43}, {275, 19}, {315, 19}, {283, 43}};
    // The star's outline crosses itself. Winding mode fills the middle too, where the alternate
    // mode would leave a hole.
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    SelectTemp(dc, CreatePen(PS_DASHDOT, 1, RGB(128, 0, 0)));
    TPoint zig[] = {{5, 60}, {25, 50}, {45, 70}, {65, 50}};
    Polyline(dc, zig, 4);
    SelectTemp(dc, CreatePen(PS_SOLID, 4, RGB(0, 128, 0)));
    MoveToEx(dc, 75, 55, nullptr);
    LineTo(dc, 125, 70);
    // One curve takes four points: the start, two control points and the end. Each further curve
    // would add three.
    TPoint bez[] = {{135, 70}, {150, 40}, {170, 90}, {185, 55}};
    PolyBezier(dc, bez, 4);
    SelectTemp(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255)));
    // A stock pen is shared and not ours to delete, so it is selected directly and not through
    // SelectTemp.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 195, 50, 235, 80);
    TRect focus = Rect(240, 50, 280, 80);
    DrawFocusRect(dc, &focus);
    // Colour channels here are 16 bits wide with the usual 8-bit value in the high byte, so 0x0A00
    // means 0x0A. The rectangle below names its two corners by index into this array.
    TRIVERTEX v[2] = {{285, 50, 0x0A00, 0x2400, 0x6A00, 0}, {315, 80, 0xA600, 0xCA00, 0xF000, 0}};
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);

    struct Frame { unsigned Type, State; };
    const Frame frames[] = {
        {DFC_BUTTON, DFCS_BUTTONCHECK}, {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE}, {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONRADIO}, {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_CHECKED}, {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_PUSHED},
        {DFC_BUTTON, DFCS_BUTTONPUSH}, {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED}, {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT},
        {DFC_SCROLL, DFCS_SCROLLUP}, {DFC_SCROLL, DFCS_SCROLLDOWN}, {DFC_SCROLL, DFCS_SCROLLLEFT},
        {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED}, {DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE},
        {DFC_SCROLL, DFCS_SCROLLSIZEGRIP}, {DFC_CAPTION, DFCS_CAPTIONCLOSE}, {DFC_CAPTION, DFCS_CAPTIONMIN},
        {DFC_CAPTION, DFCS_CAPTIONMAX}, {DFC_CAPTION, DFCS_CAPTIONRESTORE}, {DFC_CAPTION, DFCS_CAPTIONHELP},
        {DFC_MENU, DFCS_MENUARROW}, {DFC_MENU, DFCS_MENUCHECK}, {DFC_MENU, DFCS_MENUBULLET},
    };
    int i = 0;
    for (const Frame& f : frames) {
        // Thirteen cells to a row, 24 pixels apart: frame 13 starts the second row at (5, 119).
        TRect r = Bounds(5 + (i % 13) * 24, 95 + (i / 13) * 24, 17, 17);
        EXPECT_TRUE(DrawFrameControl(dc, &r, f.Type, f.State));
        ++i;
    }
    const unsigned edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_RAISEDINNER, BDR_SUNKENOUTER};
    i = 0;
    for (unsigned e : edges) {
        TRect r = Bounds(5 + i * 35, 150, 30, 20);
        DrawEdge(dc, &r, e, BF_RECT | BF_MIDDLE);
        // The diagonals stand in three columns to the right of the plain edges, which end at x =
        // 210. Edge 4 lands at (250, 172).
        TRect d = Bounds(215 + (i % 3) * 35, 145 + (i / 3) * 27, 25, 25);
        DrawEdge(dc, &d, e, (i % 2 ? BF_DIAGONAL_ENDTOPRIGHT : BF_DIAGONAL_ENDBOTTOMRIGHT) | BF_MIDDLE);
        ++i;
    }
    SaveSurfaceToPNG(s.Pixels, SnapshotPath("gfx-primitives.png"));
    // A coarse check that the sheet isn't blank: 5000 of its 64000 pixels must differ from the
    // background.
    EXPECT_GT(s.CountNot(0xD4D0C8), 5000);
}
