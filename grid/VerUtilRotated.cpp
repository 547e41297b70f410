/*
 * Finds the start point for text drawn at an angle. CalcTextPos turns the measured extent into
 * four projections and hands them to RotatedTextOrigin, which picks an offset for the quarter the
 * angle falls in. Rect carries both input and answer: its left and top are overwritten, while
 * right and bottom keep the bounds.
 */
#include "grid/VerUtilRotated.h"

#include <cmath>
#include <cstdlib>

#include "platform/gfx/Canvas.h"

void CalcTextPos(TCanvas* Canvas, TRect& Rect, int Angle, const String& Text, TAlignment HAlign,
                 TVAlignment VAlign) {
    const TSize Extent = Canvas->TextExtent(Text);
    InflateRect(&Rect, -2, -2);
    const double A = Angle * M_PI / 180;
    const int f = std::abs(int(std::trunc(std::cos(A) * Extent.cx)));
    const int e = std::abs(int(std::trunc(std::sin(A) * Extent.cy)));
    const int d = std::abs(int(std::trunc(std::sin(A) * Extent.cx)));
    const int c = std::abs(int(std::trunc(std::cos(A) * Extent.cy)));
    RotatedTextOrigin(Rect, HAlign, VAlign, c, d, e, f, Angle);
}

void RotatedTextOrigin(TRect& Rect, TAlignment HAlign, TVAlignment VAlign, int c, int d, int e, int f, int Angle) {
    const int Wd = Rect.Right - Rect.Left, Ht = Rect.Bottom - Rect.Top;
    // The quarter the angle falls in: up to 90, up to 180, up to 270, beyond.
    const int Quarter = Angle <= 90 ? 0 : Angle <= 180 ? 1 : Angle <= 270 ? 2 : 3;
    int Left = Rect.Left, Top = Rect.Top;
    // Shift holds, per quarter, the distance from the aligned edge of the rotated text's bounding
    // box, e + f wide and d + c high, to the start point.
    switch (HAlign) {
    case taLeftJustify: {
        const int Shift[] = {0, f, e + f, e};
        Left = Rect.Left + Shift[Quarter];
        break;
    }
    case taRightJustify: {
        const int Shift[] = {f + e, e, 0, f};
        Left = Rect.Right - Shift[Quarter];
        break;
    }
    case taCenter: {
        const int Value[] = {Rect.Left + (Wd - e - f) / 2, Rect.Right - (e + Wd - f) / 2,
                             Rect.Right - (Wd - e - f) / 2, Rect.Left + (e + Wd - f) / 2};
        Left = Value[Quarter];
        break;
    }
    }
    // Half the overhang of the box, negative when it fits: d = 40, c = 0 and Ht = 56 give -8, so a
    // centred text at 90 degrees starts 48 below Rect's top.
    const int Half = (d + c - Ht) / 2;
    switch (VAlign) {
    case vtaTop: {
        const int Shift[] = {d, d + c, c, 0};
        Top = Rect.Top + Shift[Quarter];
        break;
    }
    case vtaBottom: {
        const int Shift[] = {c, 0, d, c + d};
        Top = Rect.Bottom - Shift[Quarter];
        break;
    }
    case vtaCenter: {
        const int Shift[] = {d, c + d, c, 0};
        Top = Rect.Top + Shift[Quarter] - Half;
        break;
    }
    }
    Rect.Left = Left;
    Rect.Top = Top;
}
