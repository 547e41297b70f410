#pragma once
// The library's free drawing routines: 3-D frames and edges, arrow triangles, bitmap
// placement (centred, stretched, tiled, transparent, masked, clipped), masks, disabled
// looks and fills, multi-colour gradients, and text drawn and measured with its 3-D
// effect, alone or laid out together with a glyph and a drop-down arrow. They keep no
// state; every control that paints a border, a glyph, a fill or a caption uses them.
// Halving truncates toward zero; rounding goes to the nearest integer, halves to even.
#include <span>
#include <vector>

#include "controls/base/ZEVGraph.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Icon.h"
#include "platform/rtl/Geometry.h"
#include "platform/ui/Forms.h"

class TBitmap;
class TCanvas;
class TFont;
class TIcon;
class TObject;
class TZEV3DCaption;
class TZEVGlyphTextLayout;

// ---- frames and edges ----
// A bevel of Width pixels in the style's colours (bvNormal: black); R shrinks to its
// inside. False, R unchanged, for width 0, bvNone and bvShadow.
bool ZEVDrawFrame3D(TCanvas* Canvas, TRect& R, TZEVBevelStyle Style, TColor LightColor, TColor ShadowColor,
                    Integer Width);
// A frame of FrameWidth lines with a drop shadow of ShadowDepth right and below; the
// corners the shadow leaves are painted in the background colour unless Transparent.
bool ZEVDrawFrameShadow(TCanvas* Canvas, TRect& R, TColor FrameColor, TColor ShadowColor, TColor BackColor,
                        Byte ShadowDepth, Byte FrameWidth, bool Transparent);
// The border width of a standard frame style in pixels.
Integer ZEVDrawStdFrameExt(TZEVBorderStyle Style);
// A standard frame through the platform's edges; R shrinks past what was drawn. Flags
// are or-ed into the edge flags.
bool ZEVDrawStdFrame(TCanvas* Canvas, TRect& R, TZEVBorderStyle Style, Word Flags);
// Left and top edges in TopLeft, right and bottom ones in BottomRight.
void ZEVDrawBorder(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight);
Integer ZEVGetCtrlBorderWidth(bool Ctl3D, TFormBorderStyle BorderStyle, bool Themed);
// A small arrow of Size (2..15) with its top-left corner at (X, Y); disabled, it is
// drawn embossed in the highlight text and grey text colours.
void ZEVDrawTriangle(TCanvas* Canvas, Integer X, Integer Y, Integer Size, TColor Color, bool Down, bool Enabled);

// ---- bitmaps ----
// Whether a drawing with these flags realises its palette first: BDF_PALETTE asks for
// it, unless the application object leaves it to a display of 8 bits or less.
bool ZEVUsePalette(Word Flags);
void ZEVBmpCreateFromRect(TBitmap* Bitmap, const TRect& R, TColor Color);
// The four-tone disabled look of Source (its top-left colour counting as transparent).
void ZEVBmpCreateGrayscale(TBitmap* Target, TBitmap* Source);
// Mask: a monochrome bitmap, white where the source has TransparentColor; Image: a
// copy of the source with that area black, ready for an AND of the mask and an OR of
// the image.
void ZEVBmpCreateMasks(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor);
void ZEVBmpCreateMasksExt(TCanvas* Source, const TRect& R, TBitmap* Mask, TBitmap* Image, TColor TransparentColor);
// The placement engine: Source's rectangle placed in Target by the BDF_ flags. Mask is
// the mask canvas for BDF_MASKED, the bitmap itself for BDF_BRUSHCOPY. Returns the
// rectangle covered (Target itself for tiles), empty when nothing was drawn.
TRect ZEVBmpDrawExt(TCanvas* Target, const TRect& TargetRect, TCanvas* Source, const TRect& SourceRect, Word Flags,
                    TColor TransparentColor, HPALETTE Palette, TObject* Mask);
TRect ZEVBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, Word Flags, TColor TransparentColor);
// ZEVBmpDraw clipped to R (with BDF_CLIP), the clip moved by ClipOffset: its low 16 bits
// to the right, its high 16 bits down.
TRect ZEVBmpClipDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, Word Flags, Integer ClipOffset,
                     TColor TransparentColor);
TRect ZEVBmpClipDrawExt(TCanvas* Target, const TRect& TargetRect, TCanvas* Source, const TRect& SourceRect,
                        Word Flags, Integer ClipOffset, TColor TransparentColor, TObject* Mask);
void ZEVBmpStretchDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);
void ZEVBmpDrawTransparent(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bitmap, TColor TransparentColor);
// The embossed disabled look of Glyph drawn into Target at (X, Y).
void ZEVBmpDrawDisabledState(TBitmap* Target, TBitmap* Glyph, Integer X, Integer Y);
void ZEVCopyBmpSize(TBitmap* Source, TBitmap* Target);
// Image drawn (transparent where it has ImageTransparentColor) over Background, and the
// result onto the canvas leaving out ResultTransparentColor. Image becomes its mask.
void ZEVMaskBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Image, TBitmap* Background,
                    TColor ImageTransparentColor, TColor ResultTransparentColor);
// The rectangle ANDed with the bitmap as a pattern brush.
void ZEVFillPattern(HDC DC, const TRect& R, TBitmap* Pattern);
// The bitmap tiled over the rectangle, starting at its pixel Offset.
void ZEVFillTexture(HDC DC, const TRect& R, TBitmap* Bitmap, const TPoint& Offset);
void ZEVIcon2Bitmap(TBitmap* Bitmap, TIcon* Icon, TColor BackColor);
// An icon of Width x Height from the bitmap (sized to it) with a monochrome copy as mask.
void ZEVBitmap2Icon(TBitmap* Bitmap, HICON& Icon, Integer Width, Integer Height);
void ZEVBmpFromDesktop(TBitmap* Bitmap, const TRect& R);

// ---- gradients ----
using TZEVColorList = std::vector<TColor>;
// Each channel: truncate(Position * (End - Start) / Total + Start).
TColor ZEVGradientGetColor(TColor StartColor, TColor EndColor, Integer Position, Integer Total);
// Appends Count colours from StartColor to EndColor; without Clear the first is left
// out, so that a following segment does not repeat the colour the last one ended with.
void ZEVGradientCreateColorList(TColor StartColor, TColor EndColor, Byte Count, bool Clear, TZEVColorList* List);
// A palette of the list's colours (none for a missing or empty list).
HPALETTE ZEVGradientCreatePalette(const TZEVColorList* List);
// One filled shape per colour, colour 0 at the left, top, centre or corner.
void ZEVGradientPaintExt(TCanvas* Canvas, const TRect& R, TZEVGradientStyle Style, const TZEVColorList* List,
                         HPALETTE Palette, Word Flags, Integer ClipOffset);
void ZEVGradientPaint(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, Byte ColorCount,
                      TZEVGradientStyle Style, Word Flags, Integer ClipOffset);
// A gradient through several colours, ColorCount colours shared among the segments.
void ZEVSuperGradientPaint(TCanvas* Canvas, const TRect& R, std::span<const TColor> Colors, Byte ColorCount,
                           TZEVGradientStyle Style, Word Flags, Integer ClipOffset);

// ---- text ----
// Text drawn with the caption's effect (plain without a caption) by DrawText's Format.
void ZEVDrawTextExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R, unsigned Format,
                    TZEVDrawTextStyles Styles, const TRect* ClipRect);
void ZEVDrawText(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R, Word Format);
// R receives the size the text needs in Font, its effect and Margin on every side
// included (its left and top kept). The canvas is bound to the screen meanwhile.
void ZEVDrawTextCalcExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, TRect& R, TFont* Font,
                        bool WordWrap, bool ShowAccel, Integer Margin, unsigned Format);
void ZEVDrawTextCalc(const String& Text, TZEV3DCaption* Caption, TRect& R, TFont* Font, bool WordWrap, bool ShowAccel,
                     Integer Margin, unsigned Format);
// Inner's size placed in Outer by the alignment.
TRect ZEVAlignRect(TZEVAlignment Alignment, const TRect& Inner, const TRect& Outer);
TRect ZEVAlignTextRect(TZEVAlignment Alignment, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                       TFont* Font, bool WordWrap, bool ShowAccel, unsigned Format);

// Where the layout engine put the text and the glyph, and both together.
struct TZEVTextGlyphRects {
    TRect TextRect;
    TRect GlyphRect;
    TRect UnionRect;
};
// Lays out (and unless dtCalculate draws) the text and the glyph (GlyphSource of
// GlyphCanvas) in R by the layout, with a drop-down arrow for a button layout that asks
// for one. GlyphSource receives the focus rectangle.
TZEVTextGlyphRects ZEVDrawTextAndGlyphExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                                          TCanvas* GlyphCanvas, TRect& GlyphSource, TCanvas* MaskCanvas,
                                          TColor TransparentColor, TZEVGlyphTextLayout* Layout, bool WordWrap,
                                          bool ShowAccel, bool TransparentGlyph, TZEVDrawTextStyles Styles,
                                          unsigned Format);
// The same with a glyph bitmap and its mask bitmap (either may be missing); Focus
// receives the focus rectangle.
TZEVTextGlyphRects ZEVDrawTextAndGlyph(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                                       TBitmap* Glyph, TBitmap* Mask, TZEVGlyphTextLayout* Layout, bool WordWrap,
                                       bool ShowAccel, bool TransparentGlyph, TZEVDrawTextStyles Styles,
                                       unsigned Format, TRect* Focus = nullptr);
// Width of the text and height of "W" on the screen with the caption's effect.
Integer ZEVGet3DTextWidth(const String& Text, TZEV3DCaption* Caption, TFont* Font);
Integer ZEVGet3DTextHeight(TZEV3DCaption* Caption, TFont* Font);
// Height of "Wq" in the font; 0 when it cannot be measured.
Integer ZEVGetFontHeight(TFont* Font);
bool ZEVIsTrueTypeFont(TFont* Font);
bool ZEVIsTrueTypeFontCheck(TCanvas* Canvas);
