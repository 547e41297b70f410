#pragma once
// Lines of the grid's cells: grid lines, fixed-cell edges and tree lines.
#include "platform/gfx/Canvas.h"

// A line from (X0, Y0) to (X1, Y1) in the canvas's pen, as MoveTo and LineTo draw it
// (its first pixel, not its last), leaving the current position at its end. A level or
// upright line in a solid one-pixel pen of the canvas's own, on plain pixels, sets the
// pixels of one rectangle: they are filled in the pen's colour without selecting the pen.
void DrawCellLine(TCanvas* C, int X0, int Y0, int X1, int Y1);
