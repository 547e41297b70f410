#pragma once
// Drawing routines that paint a piece of a cell on a canvas the caller gives: progress
// bars and pies, gradients, the drop-down button of a combo cell, bitmaps over a
// background, and the wavy line under marked characters. Each changes the canvas's pen,
// brush or font as it says and leaves the rest alone.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"
#include "platform/win/WinTypes.h"

class TBitmap;
class TCanvas;
class TWinControl;

// A bar filled to Value percent in Color with its text in TextColor, the rest in
// BackColor with BackTextColor; the "n%" text centred on the whole bar changes colour
// where the fill ends. Inside the margins a one-pixel black frame, around it one in the
// brush colour the canvas had (which it keeps).
void DrawProgressLin(TCanvas* Canvas, TRect R, TColor Color, TColor TextColor, TColor BackColor,
                     TColor BackTextColor, int Value, int XMargin, int YMargin);
// A grey-edged disc with the sector from 12 o'clock clockwise to Value percent filled
// in Color.
void DrawProgressPie(TCanvas* Canvas, const TRect& R, TColor Color, int Value);
// Fills R with Steps strips going from FromColor towards ToColor, left to right when
// Horizontal, else top to bottom. The strips overlap by one pixel; the last one is one
// step short of ToColor. ToColor clNone fills R plainly with FromColor.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);
// The 16-pixel drop-down button 2 pixels inside R's right edge and 1 inside its top and
// bottom, with the visual style of Window's combo boxes when Themed (and the styles are
// there), else the classic flat arrow. The last flag changes nothing.
void DrawComboButton(TCanvas* Canvas, HWND Window, const TRect& R, bool Themed, bool Down);
// The bitmap at R's top-left at its own size, the colour of its top-left pixel shown as
// BackColor.
void DrawBitmapTransp(TCanvas* Canvas, TBitmap* Bitmap, TColor BackColor, const TRect& R);
// The same for a bitmap resource of the program; a missing one raises.
void DrawBitmapResourceTransp(TCanvas* Canvas, TColor BackColor, const TRect& R, const String& ResName);
// A red zigzag under Count characters of the one-line Text from position First (from
// 1), laid out as an edit control of Control placed on R lays it out; Offset is the
// text's top inside R.
void DrawErrorLines(TWinControl* Control, TCanvas* Canvas, const String& Text, const TRect& R, int Offset,
                    int First, int Count);
// The mark of a cell with a comment: a right triangle in Mark 6 pixels along the top
// and down the right edge, in the top right corner of the cell whose content rectangle
// is R. Leaves the canvas's pen and brush in Mark.
void DrawCommentMark(TCanvas* Canvas, const TRect& R, TColor Mark);
// Each of red, green and blue halved.
TColor DarkenColor(TColor Color);
