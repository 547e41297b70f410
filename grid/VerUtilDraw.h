#pragma once
// Drawing routines the grid and its small windows share.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"

class TCanvas;

// Fills R with Steps strips going from FromColor towards ToColor, left to right when
// Horizontal, else top to bottom. The strips overlap by one pixel; the last one is one
// step short of ToColor. ToColor clNone fills R plainly with FromColor.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);
