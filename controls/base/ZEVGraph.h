#pragma once
// The drawing enumerations every control of the library names, the flag word of the
// bitmap and gradient routines (BDF_*), and two small mappings: a focus style to the
// draw-text styles that report it, and a light colour to its bright and dark shades.
#include "platform/gfx/Colors.h"
#include "platform/rtl/Types.h"

// The platform's panels also call their bevel cuts bvNone, bvLowered and bvRaised; the
// library's bevel styles live in a namespace of their own so that a unit may include
// both and qualify the name (TZEVBevelStyle::bvNone) where it uses both.
namespace zev_bevel {
enum TZEVBevelStyle : Byte { bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow };
}
using namespace zev_bevel;

enum TZEVBevelMode : Byte { bmCustom, bmStandard, bmEdge, bmWindows };
enum TZEVBorderStyle : Byte {
    lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt, lsFrameInset,
    lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered, lsDoubleRaised, lsDoubleLowered
};
enum TZEVEdgeStyle : Byte {
    etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised, etSunken
};
enum TZEVFrameSide : Byte { fsBottom, fsLeft, fsRight, fsTop };
using TZEVFrameSides = TSet<TZEVFrameSide>;
enum TZEVShadowStyle : Byte { hssNone, hssSolid, hssTracing };
enum TZEVOrientation : Byte { toHorizontal, toVertical };
enum TZEVTextArrange : Byte { taLeft, taLeftTop, taRight, taRightTop, taTop, taTopLeft, taBottom, taBottomLeft };
enum TZEVAlignment : Byte {
    agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft, agBottomCenter,
    agBottomRight
};
enum TZEVFillStyle : Byte { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };
enum TZEVTileMode : Byte { tmNone, tmCenter, tmStretch, tmTile };
enum TZEVGradientStyle : Byte {
    gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft, gstBottomRight,
    gstTopLeftDiagonal, gstTopRightDiagonal
};
enum TZEVDrawTextStyle : Byte {
    dtDisabled, dtEnabled, dt3DDisabled, dtClip, dtAccelChar, dtAutoSize, dtRectText, dtRectGlyph, dtRectGlyphText,
    dtCalculate, dtGhostGlyph, dtRectClip
};
using TZEVDrawTextStyles = TSet<TZEVDrawTextStyle>;
enum TZEVGlyphTextFocusStyle : Byte { fcControl, fcText, fcGlyph, fcGlyphText, fcNone };
enum TZEVThreeDStyle : Byte {
    tdNone, tdSunken, tdRaised, tdSunkenShadow, tdRaisedShadow, tdPColorSunken, tdPColorRaised, tdShadow, tdOutline,
    tdExtrude, tdExtrudeEnh
};
enum TZEVThreeDOrientation : Byte { toBottomLeft, toBottomRight, toTopLeft, toTopRight };
enum TZEVDisabledStyle : Byte { dsAuto, dsStandard, ds3d, dsNone };
enum TZEVTransparentMode : Byte { tpNone, tpRestoreBack, tpTransparentColor, tpRBTranspColor };
enum TZEVBitmapStyle : Byte {
    sbNone, sbAutosize, sbCenter, sbStretch, sbTile, sbKeepAspRatio, sbKeepWidth, sbKeepHeight
};
enum TZEVDirection : Byte { tdRight, tdDown, tdLeft, tdUp };
enum TZEVMeterDirection : Byte { mdHorizontal, mdVertical, mdHorizontalReverse, mdVerticalReverse };
enum TZEVMeterTextOptions : Byte { toNoText, toCaption, toPercent };
enum TZEVSavePixelFormat : Byte { spfDefault, spfMono, spf4bit, spf8bit, spf16bit };
enum TZEVLightColor : Byte { lcNone, lcBlue, lcRed, lcGreen, lcYellow, lcMarine, lcPurple };

// An angle in whole degrees, 0..359.
using TZEVAngle = Word;

// The flag word of the bitmap placement and gradient routines.
inline constexpr Word BDF_CLIP = 0x0001;         // clip to the target rectangle
inline constexpr Word BDF_BUFFERED = 0x0004;     // gradients: paint off-screen, then copy once
inline constexpr Word BDF_CENTER = 0x0008;       // centred at the picture's own size
inline constexpr Word BDF_STRETCH = 0x0010;      // stretched to the target
inline constexpr Word BDF_TILE = 0x0020;         // repeated over the target
inline constexpr Word BDF_TRANSPARENT = 0x0040;  // pixels of the transparent colour left out
inline constexpr Word BDF_BRUSHCOPY = 0x0080;    // the canvas's BrushCopy with the bitmap's transparent colour
inline constexpr Word BDF_MASKED = 0x0100;       // through a mask canvas the caller gives
inline constexpr Word BDF_FIT_HEIGHT = 0x0200;   // with BDF_STRETCH: the height kept, the width in proportion
inline constexpr Word BDF_FIT_WIDTH = 0x0400;    // with BDF_STRETCH: the width kept, the height in proportion
inline constexpr Word BDF_PALETTE = 0x1000;      // realise the picture's palette first

// The draw-text styles that report a focus style's rectangle as a bit word: fcText
// 0x0040 (dtRectText), fcGlyph 0x0080, fcGlyphText 0x0100, the others 0.
Word ZEVConvertFocusStyle(TZEVGlyphTextFocusStyle Value);
// The bright and dark shade of a light colour. Only the low 7 bits of the value count;
// a value outside the list leaves both outputs as they were.
void ZEVGetLightColors(TZEVLightColor Value, TColor& LightColor, TColor& DarkColor);
