#include "platform/ui/dialogs/MessageIcons.h"

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Pens.h"
#include "platform/win/MessageBoxes.h"

namespace {

constexpr COLORREF RGBOf(int r, int g, int b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }

// Selects a pen and brush for the life of the object, then puts the old ones back.
class TInk {
public:
    TInk(HDC dc, COLORREF pen, COLORREF brush, int width = 1) : FDC(dc) {
        FPen = CreatePen(PS_SOLID, width, pen);
        FBrush = CreateSolidBrush(brush);
        FOldPen = SelectObject(dc, FPen);
        FOldBrush = SelectObject(dc, FBrush);
    }
    ~TInk() {
        SelectObject(FDC, FOldPen);
        SelectObject(FDC, FOldBrush);
        DeleteObject(FPen);
        DeleteObject(FBrush);
    }
    TInk(const TInk&) = delete;
    TInk& operator=(const TInk&) = delete;

private:
    HDC FDC;
    HPEN FPen;
    HBRUSH FBrush;
    HGDIOBJ FOldPen, FOldBrush;
};

void Box(HDC dc, int x, int y, int w, int h, COLORREF c) {
    TInk ink(dc, c, c);
    Rectangle(dc, x, y, x + w, y + h);
}

void Stop(HDC dc, int x, int y) {
    {
        TInk ink(dc, RGBOf(128, 0, 0), RGBOf(255, 0, 0));
        Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
    }
    // The white cross: two thick diagonals as polygons.
    TInk ink(dc, RGBOf(255, 255, 255), RGBOf(255, 255, 255));
    const TPoint a[] = {{x + 9, y + 11}, {x + 11, y + 9}, {x + 23, y + 21}, {x + 21, y + 23}};
    const TPoint b[] = {{x + 21, y + 9}, {x + 23, y + 11}, {x + 11, y + 23}, {x + 9, y + 21}};
    Polygon(dc, a, 4);
    Polygon(dc, b, 4);
}

void Exclamation(HDC dc, int x, int y) {
    {
        TInk ink(dc, RGBOf(0, 0, 0), RGBOf(255, 255, 0));
        const TPoint t[] = {{x + 16, y + 1}, {x + 31, y + 29}, {x + 1, y + 29}};
        Polygon(dc, t, 3);
    }
    Box(dc, x + 14, y + 9, 4, 12, RGBOf(0, 0, 0));
    Box(dc, x + 14, y + 23, 4, 3, RGBOf(0, 0, 0));
}

void Bubble(HDC dc, int x, int y) {
    TInk ink(dc, RGBOf(0, 0, 0), RGBOf(255, 255, 255));
    Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
}

void Information(HDC dc, int x, int y) {
    Bubble(dc, x, y);
    const COLORREF blue = RGBOf(0, 0, 255);
    Box(dc, x + 14, y + 6, 4, 4, blue);
    Box(dc, x + 14, y + 12, 4, 13, blue);
    Box(dc, x + 12, y + 12, 2, 2, blue);
    Box(dc, x + 12, y + 23, 8, 2, blue);
}

void Question(HDC dc, int x, int y) {
    Bubble(dc, x, y);
    const COLORREF blue = RGBOf(0, 0, 255);
    // The hook of the mark: a thick arc from the left over the top and down the right to
    // the bottom (counter-clockwise from the bottom to the left), then the stem and the dot.
    {
        TInk ink(dc, blue, blue, 3);
        Arc(dc, x + 10, y + 5, x + 22, y + 17, x + 16, y + 17, x + 10, y + 11);
    }
    Box(dc, x + 15, y + 16, 3, 5, blue);
    Box(dc, x + 15, y + 23, 3, 3, blue);
}

}  // namespace

void DrawMessageIcon(HDC DC, int X, int Y, UINT Icon) {
    switch (Icon & MB_ICONMASK) {
    case MB_ICONHAND: Stop(DC, X, Y); break;
    case MB_ICONQUESTION: Question(DC, X, Y); break;
    case MB_ICONEXCLAMATION: Exclamation(DC, X, Y); break;
    case MB_ICONASTERISK: Information(DC, X, Y); break;
    default: break;
    }
}
