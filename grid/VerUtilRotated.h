#pragma once
// Placing text drawn at an angle: the start point of a text rotated counter-clockwise
// so that it lies inside a rectangle as its alignments ask. Screen painting and printing
// both use these.
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"
#include "grid/BaseGridTypes.h"
#include "platform/ui/ControlTypes.h"

class TCanvas;

// Measures Text with the canvas's font, shrinks Rect by 2 on every side and moves its
// top-left corner to where the rotated text starts (RotatedTextOrigin).
void CalcTextPos(TCanvas* Canvas, TRect& Rect, int Angle, const String& Text, TAlignment HAlign,
                 TVAlignment VAlign);
// Sets Rect's left and top to the start point of a text rotated by Angle degrees, given
// the projections of its extent (cx, cy): c = |cos a * cy|, d = |sin a * cx|,
// e = |sin a * cy|, f = |cos a * cx|.
void RotatedTextOrigin(TRect& Rect, TAlignment HAlign, TVAlignment VAlign, int c, int d, int e, int f, int Angle);
