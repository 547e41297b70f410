#pragma once
// What the chart canvas unit keeps for every canvas and chart: fixed values, settings
// the charts share, the default chart font, the graphics functions looked up at run
// time and the region the clip operations save. The unit starts on first use
// (StartDiaCanvasUnit, which every canvas calls) and closes when the program ends or
// FinishDiaCanvasUnit is called.
#include "platform/gfx/Blit.h"
#include "platform/gfx/Regions.h"
#include "platform/rtl/StringList.h"
#include "platform/sys/Modules.h"

class TCustomDiaGradient;
class TBitmap;

// Degrees to radians.
constexpr double DiaPiStep = 0.017453292519943295;
constexpr TRect DiaZeroRect{0, 0, 0, 0};

// The cone percent used when a cone is asked for with 0.
extern Integer DiaDefaultConePercent;
// When true, styled pens one pixel wide are drawn with width 0.
extern bool DiaCheckPenWidth;
// How much darker the side faces, and the top and bottom faces, of solids are drawn.
extern Byte DarkerColorQuantity;
extern Byte DarkColorQuantity;
// The platform is of the NT family.
extern bool IsWindowsNT;
// The default chart font, from the library's texts (the system's font on Japanese systems).
extern Integer GetDefaultFontSize;
extern String GetDefaultFontName;
// The custom colours of the colour dialog; none until the dialog keeps some.
extern TStringList* DiaCustomEditColors;
// Font quality of rotated text (antialiased).
extern Byte DiaFontAntiAlias;
// Sides of cylinders and cones.
extern Integer DiaNumCylinderSides;
// Rotates a gradient's bitmap; set by whoever offers rotation.
using TDiaGradientRotate = void (*)(TCustomDiaGradient* Gradient, TBitmap* Bitmap);
extern TDiaGradientRotate DiaGradientRotate;

// The device-context brush and pen colours, when the platform has them; null otherwise
// (then the canvas makes a brush per colour).
using TDiaSetDCColor = COLORREF (*)(HDC DC, COLORREF Color);
extern TDiaSetDCColor DiaSetDCBrushColor;
extern TDiaSetDCColor DiaSetDCPenColor;
// The system's alpha blending, when there is one; without it the canvas mixes the pixels
// itself.
using TDiaAlphaBlend = BOOL (*)(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc,
                                int WidthSrc, int HeightSrc, BLENDFUNCTION Blend);
extern TDiaAlphaBlend DiaAlphaBlend;
extern bool DiaAlphaBlendAvailable;
// Where the clip operations keep the clip region they replaced.
extern HRGN DiaSavedClipRegion;

// Loads a library without letting the system show a box for a missing file.
HMODULE DiaLoadLibrary(const char* Name);
// Frees it, except on the first release of the oldest platform family, which kept its
// libraries loaded.
void DiaFreeLibrary(HMODULE Module);

// Starts the unit once: the library's texts, the platform facts, the saved clip region,
// the default font and the run-time functions.
void StartDiaCanvasUnit();
// Releases the libraries and the region, frees the custom colours, clears the font name.
void FinishDiaCanvasUnit();
