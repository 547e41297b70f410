#pragma once
// Lines of the grid's cells: grid lines, fixed-cell edges and tree lines.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"

// A line from (X0, Y0) to (X1, Y1) in the canvas's pen, as MoveTo and LineTo draw it
// (its first pixel, not its last), leaving the current position at its end. A level or
// upright line in a solid one-pixel pen of the canvas's own, on plain pixels, sets the
// pixels of one rectangle: they are filled in the pen's colour without selecting the pen.
void DrawCellLine(TCanvas* C, int X0, int Y0, int X1, int Y1);

// Fills and lines of one cell gathered and painted together, in the order they were
// asked for, with the set-up of one fill: a cell's background and its grid lines, or
// its tree lines. Lines are drawn as DrawCellLine draws them; one that is no plain fill
// (a wide or styled pen, a recording) paints what was gathered first. Nothing shows
// until Paint.
class TCellFills {
public:
    explicit TCellFills(TCanvas* C) : FCanvas(C) {}
    TCellFills(const TCellFills&) = delete;
    TCellFills& operator=(const TCellFills&) = delete;

    void Fill(const TRect& R, TColor Color);
    void Line(int X0, int Y0, int X1, int Y1);
    void Paint();

private:
    void Add(const TRect& R, COLORREF Color);

    TCanvas* FCanvas;
    static constexpr int kRoom = 8;
    TColorFill FFills[kRoom];
    int FCount = 0;
};
