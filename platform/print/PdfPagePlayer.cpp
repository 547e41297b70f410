/*
 * Replays a page's decoded metafile commands as cairo drawing. TPdfPagePlayer passes each command
 * through Drawable first; the first one refused ends the replay, and Vectors then reports that the
 * drawing does not stand for the page. TPlayer keeps the state a device context would keep, with
 * pens, brushes and fonts stored by index, and drawing commands build a cairo path that Paint
 * fills and strokes from that state. Runs of like polylines gather in the context's path, so
 * another command has to flush them before it acts, and Finish flushes what is left.
 */
#include "platform/print/PdfPagePlayer.h"


#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FontFaces.h"
#include "platform/gfx/Pens.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/TextFlags.h"
#include "platform/print/CairoFunctions.h"
#include "platform/print/PdfFontFaces.h"
#include "platform/rtl/CodePages.h"

namespace {

// ---- what the records select ----

struct TPenState {
    std::uint32_t Style = PS_SOLID;
    // Widths 0 and 1 both stroke one pixel wide, see StrokeWithPen.
    int Width = 0;
    COLORREF Color = 0;
    bool Extended = false;
    // Read only for PS_USERSTYLE; the other dash styles have fixed lengths in PenDashes.
    std::vector<std::uint32_t> Dashes;
};

struct TBrushState {
    std::uint32_t Style = BS_SOLID;
    COLORREF Color = 0xFFFFFF;
    std::uint32_t Hatch = 0;
    // Shared, so that selecting the brush or saving the state copies a pointer and not the pixels.
    std::shared_ptr<const TCodecImage> Tile;   // BS_PATTERN
};

using TSelectable = std::variant<TPenState, TBrushState, LOGFONT>;

TPenState MakePen(std::uint32_t Style, int Width = 0, COLORREF Color = 0, bool Extended = false,
                  std::vector<std::uint32_t> Dashes = {}) {
    TPenState p;
    p.Style = Style;
    p.Width = Width;
    p.Color = Color;
    p.Extended = Extended;
    p.Dashes = std::move(Dashes);
    return p;
}

TBrushState MakeBrush(std::uint32_t Style, COLORREF Color = 0, std::uint32_t Hatch = 0,
                      std::shared_ptr<const TCodecImage> Tile = nullptr) {
    TBrushState b;
    b.Style = Style;
    b.Color = Color;
    b.Hatch = Hatch;
    b.Tile = std::move(Tile);
    return b;
}

// Numbers other than the brushes and pens listed come back as an empty LOGFONT. Select recognises
// that case by the stock flag and leaves the current font as it is.
TSelectable StockObject(std::uint32_t Number) {
    switch (Number) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, 0x404040);
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, 0);
    case NULL_BRUSH: return MakeBrush(BS_NULL);
    case WHITE_PEN: return MakePen(PS_SOLID, 0, 0xFFFFFF);
    case BLACK_PEN: return MakePen(PS_SOLID, 0, 0);
    case NULL_PEN: return MakePen(PS_NULL);
    default: return LOGFONT{};
    }
}

// The state the records set, as a device context keeps it.
struct TPlayState {
    TPenState Pen = std::get<TPenState>(StockObject(BLACK_PEN));
    TBrushState Brush;
    // Empty until a font made by a record is selected; Text draws nothing before that.
    std::optional<LOGFONT> Font;
    COLORREF TextColor = 0, BkColor = 0xFFFFFF;
    int BkMode = OPAQUE, Rop2 = R2_COPYPEN, PolyFillMode = ALTERNATE, StretchMode = BLACKONWHITE;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    unsigned TextAlign = 0;
    TPoint CurrentPos, BrushOrg;
    std::optional<TRegion> Clip;   // none: the whole page
};

// The records' raster operations this player draws; pages with others are kept as pixels.
bool DrawableRop2(int Rop) {
    return Rop == R2_COPYPEN || Rop == R2_NOP || Rop == R2_BLACK || Rop == R2_WHITE || Rop == R2_NOT ||
           Rop == R2_NOTCOPYPEN;
}
constexpr DWORD DSTCOPY = 0x00AA0029;   // leaves the page as it is
bool DrawablePatBlt(DWORD Rop) {
    return Rop == PATCOPY || Rop == BLACKNESS || Rop == WHITENESS || Rop == DSTINVERT || Rop == DSTCOPY;
}

// Decides for one command whether the player can replay it. For raster operations the answer
// depends on the value carried, so a PATCOPY blit passes while a blit with an operation outside
// DrawablePatBlt's list does not. Passing does not mean that something is painted: EMR_SETMAPMODE
// and EMR_FLATTENPATH are accepted here and fall to Play's default case, where they have no
// effect. Types not listed are refused, so a new record type has to be added both here and in
// Play.
bool Drawable(const TEmfCommand& C) {
    switch (C.Type) {
    case EMR_SETROP2: return DrawableRop2(C.Value);
    case EMR_BITBLT: return DrawablePatBlt(DWORD(C.Value));
    case EMR_STRETCHDIBITS: return DWORD(C.Value) == SRCCOPY || DWORD(C.Value) == NOTSRCCOPY;
    case EMR_EXTFLOODFILL: return false;
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYPOLYGON: case EMR_SETBRUSHORGEX:
    case EMR_SETPIXELV: case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE:
    case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTALIGN: case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR:
    case EMR_MOVETOEX: case EMR_EXCLUDECLIPRECT: case EMR_INTERSECTCLIPRECT: case EMR_SAVEDC: case EMR_RESTOREDC:
    case EMR_SELECTOBJECT: case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_DELETEOBJECT:
    case EMR_ELLIPSE: case EMR_RECTANGLE: case EMR_ROUNDRECT: case EMR_ARC: case EMR_CHORD: case EMR_PIE:
    case EMR_LINETO: case EMR_SETARCDIRECTION: case EMR_BEGINPATH: case EMR_ENDPATH: case EMR_CLOSEFIGURE:
    case EMR_FILLPATH: case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH: case EMR_FLATTENPATH:
    case EMR_SELECTCLIPPATH: case EMR_ABORTPATH: case EMR_FILLRGN: case EMR_INVERTRGN: case EMR_PAINTRGN:
    case EMR_EXTSELECTCLIPRGN: case EMR_EXTCREATEFONTINDIRECTW: case EMR_EXTTEXTOUTW: case EMR_POLYBEZIER16:
    case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYPOLYGON16: case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT: case EMR_GRADIENTFILL: return true;
    default: return false;
    }
}

void SetColour(cairo_t* Cr, COLORREF Color, double Alpha = 1) {
    // A COLORREF has red in its lowest byte while a pixel has it in bits 16 to 23, so the colour
    // is converted before the channels are taken apart and scaled from 0..255 to cairo's 0..1.
    const std::uint32_t p = ColorRefToPixel(Color);
    cairo_set_source_rgba(Cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0, Alpha);
}

// An image surface of pixels (0xAARRGGBB); Alpha keeps their (premultiplied) alpha.
cairo_surface_t* ImageOf(const TPixelSurface& Pixels, bool Alpha) {
    // The caller owns the surface returned and has to destroy it. Rows are addressed by cairo's
    // stride, which may be larger than four bytes times the width.
    cairo_surface_t* s = cairo_image_surface_create(Alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                    Pixels.Width, Pixels.Height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // A surface that cairo could not create has no pixels. It is returned as it is, and cairo
    // carries its error state on.
    if (data == nullptr) return s;
    for (int y = 0; y < Pixels.Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint32_t* from = Pixels.Row(y);
        for (int x = 0; x < Pixels.Width; ++x) {
            std::uint32_t p = from[x];
            if (Alpha) {
                // Premultiplied: no channel above the alpha.
                const std::uint32_t a = p >> 24;
                // Cairo expects no channel above the alpha, so larger ones are cut down to it:
                // 0x80FF4000 becomes 0x80804000, its red lowered from 0xFF to 0x80 and its green
                // of 0x40 kept.
                const std::uint32_t r = std::min((p >> 16) & 0xFF, a), g = std::min((p >> 8) & 0xFF, a),
                                    b = std::min(p & 0xFF, a);
                p = (a << 24) | (r << 16) | (g << 8) | b;
            }
            row[x] = p;
        }
    }
    // Cairo has to be told that the pixels were changed directly, or it may go on using what it
    // had cached of the surface.
    cairo_surface_mark_dirty(s);
    return s;
}

// Holds one reference to a surface and drops it at the end of the scope. A pattern made from the
// surface, or a context that has it as its source, keeps a reference of its own, so the holder may
// go first.
struct TSurfaceRef {
    cairo_surface_t* S;
    explicit TSurfaceRef(cairo_surface_t* s) : S(s) {}
    ~TSurfaceRef() { cairo_surface_destroy(S); }
    TSurfaceRef(const TSurfaceRef&) = delete;
    TSurfaceRef& operator=(const TSurfaceRef&) = delete;
};

// Packs the code point into one to four bytes, six bits in each byte after the first. U+20AC takes
// the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC. Text uses the growth of
// the string as the character's byte count.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += char(C);
    } else if (C < 0x800) {
        Out += char(0xC0 | (C >> 6));
        Out += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += char(0xE0 | (C >> 12));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    } else {
        Out += char(0xF0 | (C >> 18));
        Out += char(0x80 | ((C >> 12) & 0x3F));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    }
}

// Holds the device context state and turns single commands into cairo calls. Cairo's own source,
// operator and dash settings are set anew for each painting, while the clip and the current path
// last from one command to the next. A path in the context is either being recorded, recorded and
// waiting for its paint command, or made of held lines.
class TPlayer {
public:
    TPlayer(cairo_t* Cr, TSize Page) : FCr(Cr), FPage(Page) {
        // With hinting and metrics rounding off, glyph shapes and positions are not fitted to a
        // pixel grid.
        FOptions = cairo_font_options_create();
        cairo_font_options_set_hint_style(FOptions, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(FOptions, CAIRO_HINT_METRICS_OFF);
    }
    ~TPlayer() { cairo_font_options_destroy(FOptions); }
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    void Play(const TEmfCommand& C);
    // Strokes the lines held back.
    void Flush();

private:
    // ---- state ----
    void Select(std::uint32_t Index);
    void SetClip(std::optional<TRegion> Clip);
    void CombineClip(const TRegion& Region, int Mode);
    // Stands in for the missing clip when a region has to be combined with it, since "no clip" is
    // not a region that can be intersected or subtracted from.
    TRegion PageRegion() const { return TRegion(TRect{0, 0, FPage.cx, FPage.cy}); }

    // ---- painting ----
    // The mix mode's colour for Color; false when nothing is to be painted.
    bool MixSource(COLORREF Color);
    bool BrushSource(const TBrushState& Brush);
    // Fills and outlines the current path with the brush and the pen; while a path is
    // recorded the figure stays in it instead.
    void Paint(bool Fill, bool Stroke);
    void StrokeWithPen();
    void FillRects(const std::vector<TRect>& Rects);
    // Half a pixel when there is a pen, which puts a one-pixel outline on pixel centres; nothing
    // when only the inside is filled.
    double Inset() const { return FState.Pen.Style == PS_NULL ? 0 : 0.5; }

    // ---- lines held back ----
    // Lines drawn one after another alike (the same pen, clip and mode: no command came
    // between them) in one solid colour, without gaps painted in the background's, look
    // the same drawn one by one or as one path: they are held back in the context's path
    // and stroked together. Each line is a figure of its own, its dashes started anew.
    bool LinesJoin() const;
    void HoldLine(const std::vector<TPoint>& Points);

    // ---- figures ----
    void Points(const std::vector<TPoint>& Points, bool Close);
    void Box(const TRect& Box, bool Ellipse);
    void RoundBox(const TRect& Box, TSize Corner);
    void ArcFigure(const TEmfCommand& C);
    void Bezier(const std::vector<TPoint>& Points);

    // ---- pictures and text ----
    void Picture(const TEmfCommand& C);
    void Gradient(const TEmfCommand& C);
    void Text(const TEmfCommand& C);

    cairo_t* FCr;
    TSize FPage;
    cairo_font_options_t* FOptions;
    TPlayState FState;
    std::vector<TPlayState> FSaved;
    // The objects by record index. Selecting copies an object into the state, so deleting or
    // replacing an entry does not change what is selected at the time.
    std::map<std::uint32_t, TSelectable> FObjects;
    // True between EMR_BEGINPATH and EMR_ENDPATH. Figures then only add to the context's path, and
    // Paint leaves them there.
    bool FInPath = false;
    // The number of points of held lines now in the context's path; 0 means that no line waits.
    std::size_t FHeldPoints = 0;
};

// ---- state ----

void TPlayer::Select(std::uint32_t Index) {
    TSelectable object;
    if (Index & EmfStockObject) {
        object = StockObject(Index & ~EmfStockObject);
    } else {
        auto it = FObjects.find(Index);
        // An index without an object leaves the selection as it was.
        if (it == FObjects.end()) return;
        object = it->second;
    }
    if (auto* pen = std::get_if<TPenState>(&object)) FState.Pen = *pen;
    else if (auto* brush = std::get_if<TBrushState>(&object)) FState.Brush = *brush;
    else if (!(Index & EmfStockObject)) FState.Font = std::get<LOGFONT>(object);
}

void TPlayer::SetClip(std::optional<TRegion> Clip) {
    FState.Clip = std::move(Clip);
    // Cairo can only narrow a clip, so the old one is dropped before the new region is set. The
    // rectangles below are built in the context's path, which discards whatever was in it; held
    // lines must have been stroked by then, as Play's flush sees to.
    cairo_reset_clip(FCr);
    if (!FState.Clip) return;
    cairo_new_path(FCr);
    for (const TRect& r : FState.Clip->Rects()) cairo_rectangle(FCr, r.Left, r.Top, r.Width(), r.Height());
    // An empty region is not the same as no region: a rectangle without area makes the clip shut
    // out all painting.
    if (FState.Clip->Empty()) cairo_rectangle(FCr, 0, 0, 0, 0);
    cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(FCr);
}

void TPlayer::CombineClip(const TRegion& Region, int Mode) {
    // A copy replaces the clip. The other modes work on the present clip, or on the whole page
    // when there is none, so excluding a rectangle from an unclipped page leaves the page around
    // it.
    if (Mode == RGN_COPY) return SetClip(Region);
    SetClip(TRegion::Combine(FState.Clip ? *FState.Clip : PageRegion(), Region, Mode));
}

// ---- painting ----

bool TPlayer::MixSource(COLORREF Color) {
    // Set at each call, because R2_NOT leaves another operator behind. Callers wrap this in
    // cairo_save and cairo_restore so that the difference operator does not reach later drawing.
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    switch (FState.Rop2) {
    case R2_NOP: return false;
    case R2_BLACK: SetColour(FCr, 0); return true;
    case R2_WHITE: SetColour(FCr, 0xFFFFFF); return true;
    case R2_NOTCOPYPEN: SetColour(FCr, PixelToColorRef(~ColorRefToPixel(Color))); return true;
    case R2_NOT:
        // White with the difference blend inverts what lies below.
        cairo_set_operator(FCr, CAIRO_OPERATOR_DIFFERENCE);
        SetColour(FCr, 0xFFFFFF);
        return true;
    default: SetColour(FCr, Color); return true;
    }
}

// Makes the brush the context's source and returns false when there is nothing to paint with.
// Hatches and patterns become a small repeated image, but only under R2_COPYPEN; under the other
// mix modes the brush's colour goes through MixSource. FILLRGN and BITBLT use this by switching
// Rop2 to R2_COPYPEN around the call.
bool TPlayer::BrushSource(const TBrushState& Brush) {
    if (Brush.Style == BS_NULL) return false;
    if (Brush.Style == BS_SOLID || FState.Rop2 != R2_COPYPEN) return MixSource(Brush.Color);
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    TPixelSurface tile;
    if (Brush.Style == BS_HATCHED) {
        // The hatch's lines on the background colour (or on nothing, when transparent).
        const bool opaque = FState.BkMode == OPAQUE;
        const std::uint32_t line = ColorRefToPixel(Brush.Color) | 0xFF000000u;
        // A transparent background gets pixel 0, whose alpha is 0 as well, so the page shows
        // between the hatch lines.
        const std::uint32_t back = opaque ? ColorRefToPixel(FState.BkColor) | 0xFF000000u : 0;
        tile = TPixelSurface(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tile.At(x, y) = HatchCovers(int(Brush.Hatch), x, y) ? line : back;
    } else if (Brush.Tile) {
        tile = Brush.Tile->Pixels;
        if (Brush.Tile->BitsPerPixel == 1) {
            // A one-bit pattern paints its set bits in the background colour and the others in the text colour.
            const std::uint32_t fore = ColorRefToPixel(FState.TextColor), back = ColorRefToPixel(FState.BkColor);
            for (std::uint32_t& p : tile.Pixels) p = ((p & 0xFFFFFF) != 0 ? back : fore) | 0xFF000000u;
        } else {
            // The alpha is forced to full, since ImageOf would otherwise cut the channels of a
            // pixel with alpha 0 down to black and clear.
            for (std::uint32_t& p : tile.Pixels) p |= 0xFF000000u;
        }
    } else {
        return MixSource(Brush.Color);
    }
    if (tile.Width <= 0 || tile.Height <= 0) return false;
    TSurfaceRef image(ImageOf(tile, true));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.S);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern's matrix leads from the page to the tile, hence the minus signs. With a brush
    // origin of 3, page position 3 maps to tile position 0, and the tile's corner falls on the
    // origin.
    cairo_matrix_init_translate(&m, -FState.BrushOrg.X, -FState.BrushOrg.Y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(FCr, pattern);
    // The context holds its own reference since cairo_set_source, so this drops only the local
    // one.
    cairo_pattern_destroy(pattern);
    return true;
}

// Dashes of thin lines in pixels, as the screen draws them; a wide pen is solid.
std::vector<double> PenDashes(const TPenState& Pen) {
    const std::uint32_t basic = Pen.Style & PS_STYLE_MASK;
    const bool geometric = Pen.Extended && (Pen.Style & PS_TYPE_MASK) == PS_GEOMETRIC;
    std::vector<double> dashes;
    switch (basic) {
    case PS_DASH: dashes = {18, 6}; break;
    case PS_DOT: dashes = {3, 3}; break;
    case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: dashes = {1, 1}; break;
    case PS_USERSTYLE: {
        // User dashes count in pen widths for a geometric pen and in pixels otherwise: lengths 2
        // and 1 with a geometric width of 4 give dashes of 8 and 4 pixels.
        const double unit = geometric ? std::max(1, Pen.Width) : 1;
        for (std::uint32_t d : Pen.Dashes) dashes.push_back(d * unit);
        break;
    }
    default: break;
    }
    // Fixed dash styles apply up to a width of 1; only user-defined dashes survive on a wider pen.
    if (Pen.Width > 1 && basic != PS_USERSTYLE) dashes.clear();
    // Cairo puts the context into an error state when the dash lengths are all zero, and later
    // drawing would then be lost. Such a pen is drawn solid.
    if (!dashes.empty() && std::all_of(dashes.begin(), dashes.end(), [](double d) { return d <= 0; })) dashes.clear();
    return dashes;
}

// Strokes the current path and keeps it, because a dashed pen on an opaque background strokes it
// twice. Paint removes the path afterwards. The line settings made here end with Paint's
// cairo_restore.
void TPlayer::StrokeWithPen() {
    const TPenState& pen = FState.Pen;
    const bool geometric = pen.Extended && (pen.Style & PS_TYPE_MASK) == PS_GEOMETRIC;
    const double width = std::max(1, pen.Width);
    cairo_set_line_width(FCr, width);
    // Thin lines end where their last pixel begins; wide ones have the pen's ends and joins.
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    if (pen.Width <= 1 && !geometric) {
        cap = CAIRO_LINE_CAP_BUTT;
        join = CAIRO_LINE_JOIN_MITER;
    } else if (pen.Extended) {
        // Only extended pens carry end and join styles. Any value other than those tested keeps
        // the round default set above.
        const std::uint32_t ends = pen.Style & PS_ENDCAP_MASK, joins = pen.Style & PS_JOIN_MASK;
        cap = ends == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT : ends == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE : cap;
        join = joins == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL : joins == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER : join;
    }
    cairo_set_line_cap(FCr, cap);
    cairo_set_line_join(FCr, join);

    const std::vector<double> dashes = PenDashes(pen);
    if (!dashes.empty() && FState.BkMode == OPAQUE && FState.Rop2 == R2_COPYPEN) {
        // The gaps in the background colour.
        SetColour(FCr, FState.BkColor);
        cairo_set_dash(FCr, nullptr, 0, 0);
        cairo_stroke_preserve(FCr);
    }
    if (!MixSource(pen.Color)) return;
    cairo_set_dash(FCr, dashes.empty() ? nullptr : dashes.data(), int(dashes.size()), 0);
    cairo_stroke_preserve(FCr);
    cairo_set_dash(FCr, nullptr, 0, 0);
}

void TPlayer::Paint(bool Fill, bool Stroke) {
    // While a path is recorded, figures add their shape and nothing is painted. The commands that
    // paint a recorded path come after EMR_ENDPATH has cleared the flag.
    if (FInPath) return;
    cairo_save(FCr);
    // The fill goes first so that the outline, which lies half inside the shape, stays on top.
    // Both keep the path, as the stroke needs what the fill has used.
    if (Fill && BrushSource(FState.Brush)) {
        cairo_set_fill_rule(FCr, FState.PolyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(FCr);
    }
    if (Stroke && FState.Pen.Style != PS_NULL) StrokeWithPen();
    cairo_restore(FCr);
    // Cairo's save and restore do not cover the path, so it is cleared separately; otherwise the
    // next figure would be added to this one.
    cairo_new_path(FCr);
}

// Fills with whatever source and operator the caller has set, in the caller's coordinates; Text
// uses it in a turned frame. With the winding rule overlapping rectangles fill as one area, where
// the even-odd rule would leave a hole.
void TPlayer::FillRects(const std::vector<TRect>& Rects) {
    cairo_new_path(FCr);
    for (const TRect& r : Rects) cairo_rectangle(FCr, r.Left, r.Top, r.Width(), r.Height());
    cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(FCr);
}

// ---- lines held back ----

// The points held back at most: a stroke of a few hundred kilobytes.
constexpr std::size_t MaxHeldPoints = 1 << 15;

// The answer depends only on state that other commands change, and those flush first. It therefore
// stays the same along a run of polylines, and a line drawn at once never meets held ones in the
// path.
bool TPlayer::LinesJoin() const {
    if (FInPath || FState.Pen.Style == PS_NULL) return false;
    switch (FState.Rop2) {
    case R2_COPYPEN: case R2_BLACK: case R2_WHITE: case R2_NOTCOPYPEN: break;
    default: return false;   // nothing painted, or what is below shows through
    }
    // Gaps painted in the background's colour would cover the lines before them.
    return FState.BkMode != OPAQUE || PenDashes(FState.Pen).empty();
}

void TPlayer::HoldLine(const std::vector<TPoint>& Pts) {
    Points(Pts, false);
    FHeldPoints += Pts.size();
    // Limits the path to about 32768 points; a run that gets longer is stroked in several pieces.
    if (FHeldPoints >= MaxHeldPoints) Flush();
}

void TPlayer::Flush() {
    if (FHeldPoints == 0) return;
    // Reset before painting, since Paint empties the path that the count describes.
    FHeldPoints = 0;
    Paint(false, true);
}

// ---- figures ----

void TPlayer::Points(const std::vector<TPoint>& Pts, bool Close) {
    if (Pts.empty()) return;
    // Half a pixel leads from a pixel's corner to its centre. A horizontal line at Y = 10 runs at
    // 10.5, so a stroke one pixel wide covers exactly 10 to 11 instead of half of two rows.
    cairo_move_to(FCr, Pts[0].X + 0.5, Pts[0].Y + 0.5);
    for (std::size_t i = 1; i < Pts.size(); ++i) cairo_line_to(FCr, Pts[i].X + 0.5, Pts[i].Y + 0.5);
    if (Close) cairo_close_path(FCr);
}

void TPlayer::Bezier(const std::vector<TPoint>& Pts) {
    if (Pts.empty()) return;
    cairo_move_to(FCr, Pts[0].X + 0.5, Pts[0].Y + 0.5);
    // The first point starts the curve, and each further three are two control points and an end.
    // Seven points give two curves; six give one, with the last two left out.
    for (std::size_t i = 1; i + 2 < Pts.size(); i += 3)
        cairo_curve_to(FCr, Pts[i].X + 0.5, Pts[i].Y + 0.5, Pts[i + 1].X + 0.5, Pts[i + 1].Y + 0.5, Pts[i + 2].X + 0.5,
                       Pts[i + 2].Y + 0.5);
}

// A rectangle or ellipse's outline runs along the pixels just inside its box; without
// a pen the inside ends a pixel earlier, as the screen fills it.
void TPlayer::Box(const TRect& B, bool Ellipse) {
    const double in = Inset();
    // For a box from 10 to 20 with a pen, l is 10.5 and r is 19.5, so a one-pixel stroke covers 10
    // to 20. Without a pen the fill runs from 10 to 19. The min and max accept boxes given with
    // their corners swapped.
    const double l = std::min(B.Left, B.Right) + in, t = std::min(B.Top, B.Bottom) + in;
    const double r = std::max(B.Left, B.Right) - 1 + in, b = std::max(B.Top, B.Bottom) - 1 + in;
    if (r <= l || b <= t) return;
    if (!Ellipse) {
        cairo_rectangle(FCr, l, t, r - l, b - t);
        return;
    }
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(FCr);
    // The ellipse is a unit circle under a scaled transformation. Path points are fixed when they
    // are added, so restoring before the stroke keeps the shape and gives the pen an even width
    // all round.
    cairo_save(FCr);
    cairo_translate(FCr, (l + r) / 2, (t + b) / 2);
    cairo_scale(FCr, (r - l) / 2, (b - t) / 2);
    cairo_arc(FCr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(FCr);
    cairo_close_path(FCr);
}

void TPlayer::RoundBox(const TRect& B, TSize Corner) {
    const double in = Inset();
    const double l = std::min(B.Left, B.Right) + in, t = std::min(B.Top, B.Bottom) + in;
    const double r = std::max(B.Left, B.Right) - 1 + in, b = std::max(B.Top, B.Bottom) - 1 + in;
    if (r <= l || b <= t) return;
    // Corner holds the full size of the corner ellipse, so half of it is the radius, limited to
    // half the box. A corner width of 20 gives 10, but in a box whose outline is 15 wide only 7.5,
    // where the two curves meet.
    const double rx = std::min(std::abs(Corner.cx) / 2.0, (r - l) / 2), ry = std::min(std::abs(Corner.cy) / 2.0, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(FCr, l, t, r - l, b - t);
        return;
    }
    const double pi = std::numbers::pi;
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(FCr);
        cairo_translate(FCr, cx, cy);
        cairo_scale(FCr, rx, ry);
        cairo_arc(FCr, 0, 0, 1, from, from + pi / 2);
        cairo_restore(FCr);
    };
    // The quarter arcs go clockwise from the top right, and cairo joins each to the one before
    // with a straight line. Those lines are the sides, so the order of the corners matters.
    cairo_new_sub_path(FCr);
    corner(r - rx, t + ry, -pi / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, pi / 2);
    corner(l + rx, t + ry, pi);
    cairo_close_path(FCr);
}

void TPlayer::ArcFigure(const TEmfCommand& C) {
    const double in = Inset();
    const double l = std::min(C.Box.Left, C.Box.Right) + in, t = std::min(C.Box.Top, C.Box.Bottom) + in;
    const double r = std::max(C.Box.Left, C.Box.Right) - 1 + in, b = std::max(C.Box.Top, C.Box.Bottom) - 1 + in;
    if (r <= l || b <= t || C.Points.size() < 2) return;
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // The angle is taken after dividing by the radii, in the unit circle that the arc is later
    // drawn in. On an ellipse that is not round, the plain angle on the page would end the arc in
    // another place.
    auto angle = [&](TPoint p) { return std::atan2((p.Y + 0.5 - cy) / ry, (p.X + 0.5 - cx) / rx); };
    const double a1 = angle(C.Points[0]);
    double a2 = angle(C.Points[1]);
    const bool counter = FState.ArcDirection != AD_CLOCKWISE;   // on the page, y downwards
    // Equal angles mean the whole ellipse, so one full turn is added in the drawing direction;
    // without it the arc would have no length.
    if (a1 == a2) a2 += counter ? -2 * std::numbers::pi : 2 * std::numbers::pi;
    cairo_new_sub_path(FCr);
    // Starting at the centre makes cairo join it to the arc's first point, and closing the figure
    // adds the other side of the slice. A chord has no such point, so closing it joins the arc's
    // ends directly.
    if (C.Type == EMR_PIE) cairo_move_to(FCr, cx, cy);
    cairo_save(FCr);
    cairo_translate(FCr, cx, cy);
    cairo_scale(FCr, rx, ry);
    // Angles grow clockwise on the page because y points down, so counterclockwise arcs need the
    // negative form. From a point to the right (0) to one straight above (-pi/2) it draws the
    // upper right quarter.
    if (counter) cairo_arc_negative(FCr, 0, 0, 1, a1, a2);
    else cairo_arc(FCr, 0, 0, 1, a1, a2);
    cairo_restore(FCr);
    if (C.Type != EMR_ARC) cairo_close_path(FCr);
}

// ---- pictures ----

void TPlayer::Picture(const TEmfCommand& C) {
    TCodecImage image;
    try {
        image = DecodeDib(C.Dib.data(), C.Dib.size());
    } catch (const Exception&) {
        return;   // a damaged picture is left out, as playing it on a canvas does
    }
    // The source rectangle in the image's rows, top down.
    const int top = image.TopDown ? C.Source.Top : image.Height() - C.Source.Bottom;
    TRect src{C.Source.Left, top, C.Source.Right, top + C.Source.Height()};
    if (!IntersectRect(src, src, Rect(0, 0, image.Width(), image.Height()))) return;
    // A box without width or height would make a scale of zero, which cairo rejects with an error
    // that stays on the context.
    if (C.Box.Width() == 0 || C.Box.Height() == 0) return;

    TPixelSurface part(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y)
        std::copy(image.Pixels.Row(src.Top + y) + src.Left, image.Pixels.Row(src.Top + y) + src.Right, part.Row(y));
    bool alpha = false;
    double constant = 1;
    if (C.Type == EMR_TRANSPARENTBLT) {
        const std::uint32_t key = ColorRefToPixel(C.Color) & 0xFFFFFF;
        // Pixels of the key colour become 0, clear with alpha 0, and the others become opaque. The
        // comparison leaves out the top byte, which is no part of the colour.
        for (std::uint32_t& p : part.Pixels) p = (p & 0xFFFFFF) == key ? 0 : (p | 0xFF000000u);
        alpha = true;
    } else if (C.Type == EMR_ALPHABLEND) {
        const auto v = static_cast<std::uint32_t>(C.Value);
        // Bits 16 to 23 hold the alpha for the whole picture and the top byte tells whether the
        // pixels have their own. A value of 0x01800000 gives a constant of 128/255, about a half,
        // combined with the pixels' alpha.
        constant = ((v >> 16) & 0xFF) / 255.0;
        alpha = (v >> 24) == AC_SRC_ALPHA;
    } else if (DWORD(C.Value) == NOTSRCCOPY) {
        for (std::uint32_t& p : part.Pixels) p = ~p | 0xFF000000u;
    }
    TSurfaceRef surface(ImageOf(part, alpha));

    cairo_save(FCr);
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    cairo_translate(FCr, C.Box.Left, C.Box.Top);
    // From here on one unit is one source pixel, so the image and the clip rectangle below are
    // both given in the source's size.
    cairo_scale(FCr, double(C.Box.Width()) / src.Width(), double(C.Box.Height()) / src.Height());
    cairo_set_source_surface(FCr, surface.S, 0, 0);
    // Pictures scaled by the halftone mode are smoothed; the others keep their pixels.
    cairo_pattern_set_filter(cairo_get_source(FCr),
                             FState.StretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_new_path(FCr);
    cairo_rectangle(FCr, 0, 0, src.Width(), src.Height());
    // Smoothing can blend the picture's rim into its clear surroundings; the clip ends the picture
    // at its box. The restore below lifts it again.
    cairo_clip(FCr);
    cairo_paint_with_alpha(FCr, constant);
    cairo_restore(FCr);
}

void TPlayer::Gradient(const TEmfCommand& C) {
    auto colour = [](const TEmfVertex& v, double* rgb) {
        // Vertex channels have 16 bits and the upper 8 are used: 0xFF00 gives 255 / 255 = 1.
        rgb[0] = (v.Red >> 8) / 255.0;
        rgb[1] = (v.Green >> 8) / 255.0;
        rgb[2] = (v.Blue >> 8) / 255.0;
    };
    const std::size_t n = C.Vertices.size();
    cairo_save(FCr);
    cairo_set_operator(FCr, CAIRO_OPERATOR_OVER);
    if (C.Value == GRADIENT_FILL_TRIANGLE) {
        cairo_pattern_t* mesh = cairo_pattern_create_mesh();
        bool any = false;
        for (std::size_t i = 0; i + 2 < C.Mesh.size(); i += 3) {
            // Indexes come from the record, so a triangle that names a vertex beyond the list is
            // skipped and the rest are still drawn.
            if (C.Mesh[i] >= n || C.Mesh[i + 1] >= n || C.Mesh[i + 2] >= n) continue;
            cairo_mesh_pattern_begin_patch(mesh);
            for (int k = 0; k < 3; ++k) {
                const TEmfVertex& v = C.Vertices[C.Mesh[i + k]];
                if (k == 0) cairo_mesh_pattern_move_to(mesh, v.X, v.Y);
                else cairo_mesh_pattern_line_to(mesh, v.X, v.Y);
            }
            for (int k = 0; k < 4; ++k) {
                double rgb[3];
                // A mesh patch has four corners. With only three sides given the fourth coincides
                // with the first, so it takes vertex 0's colour.
                colour(C.Vertices[C.Mesh[i + (k == 3 ? 0 : k)]], rgb);
                cairo_mesh_pattern_set_corner_color_rgb(mesh, unsigned(k), rgb[0], rgb[1], rgb[2]);
            }
            cairo_mesh_pattern_end_patch(mesh);
            any = true;
        }
        if (any) {
            cairo_set_source(FCr, mesh);
            // The mesh is clear outside its patches, so painting the whole page touches only the
            // triangles.
            cairo_paint(FCr);
        }
        cairo_pattern_destroy(mesh);
    } else {
        const bool horizontal = C.Value == GRADIENT_FILL_RECT_H;
        for (std::size_t i = 0; i + 1 < C.Mesh.size(); i += 2) {
            if (C.Mesh[i] >= n || C.Mesh[i + 1] >= n) continue;
            const TEmfVertex &a = C.Vertices[C.Mesh[i]], &b = C.Vertices[C.Mesh[i + 1]];
            double ca[3], cb[3];
            colour(a, ca);
            colour(b, cb);
            // The gradient runs from the first vertex to the second even when the second lies to
            // the left: from X = 100 to X = 20 the rectangle starts at 20 and is 80 wide, with the
            // first colour at its right edge.
            cairo_pattern_t* linear = horizontal ? cairo_pattern_create_linear(a.X, 0, b.X, 0)
                                                 : cairo_pattern_create_linear(0, a.Y, 0, b.Y);
            cairo_pattern_add_color_stop_rgb(linear, 0, ca[0], ca[1], ca[2]);
            cairo_pattern_add_color_stop_rgb(linear, 1, cb[0], cb[1], cb[2]);
            cairo_set_source(FCr, linear);
            cairo_new_path(FCr);
            cairo_rectangle(FCr, std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y));
            cairo_fill(FCr);
            cairo_pattern_destroy(linear);
        }
    }
    cairo_restore(FCr);
}

// ---- text ----

void TPlayer::Text(const TEmfCommand& C) {
    if (!FState.Font || C.Points.empty()) return;
    const LOGFONT& lf = *FState.Font;
    const TFontInstance& fi = RealiseFont(lf);
    const String bytes = WideToAnsi(C.Text);
    const int count = static_cast<int>(bytes.size());
    auto advance = [&](int i) {
        // Positions given in the record win; characters beyond the end of that list use the font's
        // own advance.
        return i < static_cast<int>(C.Dx.size()) && !C.Dx.empty() ? C.Dx[i] : fi.CharAdvance(Byte(bytes[i]));
    };
    int width = 0;
    for (int i = 0; i < count; ++i) width += advance(i);

    // The run's frame: from the reference point, along the baseline turned by the
    // escapement, the top-left corner placed by the alignment.
    const bool updateCP = FState.TextAlign & TA_UPDATECP;
    const TPoint at = updateCP ? FState.CurrentPos : C.Points[0];
    const double angle = (lf.lfEscapement % 3600) / 10.0 * std::numbers::pi / 180.0;
    double u = 0, v = 0;
    // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so each serves as
    // the mask for its group and the cases have to compare whole values.
    switch (FState.TextAlign & TA_CENTER) {
    case TA_RIGHT: u = -width; break;
    // Integer division: a width of 7 moves the run by 3, not 3.5, so its start stays on a whole
    // pixel.
    case TA_CENTER: u = -width / 2; break;
    default: break;
    }
    switch (FState.TextAlign & TA_BASELINE) {
    case TA_BOTTOM: v = -fi.Height; break;
    case TA_BASELINE: v = -fi.Ascent; break;
    default: break;
    }
    if (updateCP && (FState.TextAlign & TA_CENTER) != TA_CENTER) {
        // The current position moves to where the next run joins: forwards by the width, or
        // backwards for right-aligned text. Centred text leaves it alone. The sine is subtracted
        // because y points down, so at 90 degrees a run 50 wide moves the position up by 50.
        const double along = (FState.TextAlign & TA_CENTER) == TA_RIGHT ? -width : width;
        FState.CurrentPos = {at.X + int(std::lround(along * std::cos(angle))),
                             at.Y - int(std::lround(along * std::sin(angle)))};
    }

    cairo_save(FCr);
    const bool boxed = (C.Options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    const TRect box{std::min(C.Box.Left, C.Box.Right), std::min(C.Box.Top, C.Box.Bottom),
                    std::max(C.Box.Left, C.Box.Right), std::max(C.Box.Top, C.Box.Bottom)};
    // Box and clip are set before the frame is moved and turned, so they stay upright on the page
    // even for slanted text.
    if (!FInPath && boxed && (C.Options & ETO_OPAQUE)) {
        SetColour(FCr, FState.BkColor);
        FillRects({box});
    }
    if (!FInPath && boxed && (C.Options & ETO_CLIPPED)) {
        cairo_new_path(FCr);
        cairo_rectangle(FCr, box.Left, box.Top, box.Width(), box.Height());
        cairo_clip(FCr);
    }
    cairo_translate(FCr, at.X, at.Y);
    // The escapement turns counterclockwise, while a positive angle turns clockwise in cairo with
    // y downwards, hence the minus.
    if (angle != 0) cairo_rotate(FCr, -angle);
    // With both options set, the box has already been filled and nothing outside it can show, so
    // the run's own background is not needed.
    if (!FInPath && FState.BkMode == OPAQUE && !((C.Options & ETO_OPAQUE) && (C.Options & ETO_CLIPPED))) {
        SetColour(FCr, FState.BkColor);
        FillRects({Rect(int(u), int(v), int(u) + width, int(v) + fi.Height)});
    }
    SetColour(FCr, FState.TextColor);

    // The glyphs, at the advances the canvas laid them out with, each run of one face
    // with the characters it stands for (so that readers find the text).
    cairo_set_font_options(FCr, FOptions);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, fi.Key.EmWidth64 / 64.0, fi.Key.EmHeight64 / 64.0);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    cairo_font_face_t* face = nullptr;
    // Draws the glyphs gathered so far in the current face and empties the three lists together.
    // The clusters have to add up to exactly the bytes and glyphs passed with them, so none of the
    // lists may run ahead of the others.
    auto flush = [&] {
        if (glyphs.empty()) return;
        cairo_set_font_face(FCr, face);
        cairo_set_font_matrix(FCr, &size);
        if (FInPath) {
            cairo_glyph_path(FCr, glyphs.data(), int(glyphs.size()));
        } else {
            cairo_show_text_glyphs(FCr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                                   clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
        }
        glyphs.clear();
        clusters.clear();
        utf8.clear();
    };
    double pen = u;
    for (int i = 0; i < count; ++i) {
        char32_t ch = fi.ByteToUnicode(Byte(bytes[i]));
        const TPdfFace pf = PdfFaceFor(fi.Key, ch);
        if (pf.Face != face) {
            // The gathered glyphs belong to the old face, so they are drawn before face changes.
            // On the first character the lists are empty and the call does nothing.
            flush();
            face = pf.Face;
        }
        // Only the text for readers changes here; the glyph was looked up above with the original
        // value.
        if (ch == 0) ch = 0xFFFD;
        const std::size_t before = utf8.size();
        AppendUtf8(utf8, ch);
        // Cairo places a glyph by its baseline, which lies the ascent below the run's top.
        glyphs.push_back({pf.Glyph, pen, v + fi.Ascent});
        clusters.push_back({int(utf8.size() - before), 1});
        pen += advance(i);
    }
    flush();
    if (!FInPath) {
        auto line = [&](double top, int thickness) {
            cairo_new_path(FCr);
            cairo_rectangle(FCr, u, top, width, thickness);
            cairo_fill(FCr);
        };
        if (lf.lfUnderline) line(v + fi.Ascent + fi.UnderlineOffset, fi.UnderlineThickness);
        if (lf.lfStrikeOut) line(v + fi.Ascent - fi.StrikeOutOffset, fi.StrikeOutThickness);
    }
    cairo_restore(FCr);
}

// ---- the records ----

void TPlayer::Play(const TEmfCommand& C) {
    const bool line = C.Type == EMR_POLYLINE || C.Type == EMR_POLYLINE16;
    // Whatever comes next may change the pen, the clip or the mix mode, paint over the lines or
    // start a path of its own. The held lines have to be stroked first, under the state they were
    // recorded with.
    if (!line) Flush();
    switch (C.Type) {
    case EMR_CREATEPEN: FObjects[C.Index] = MakePen(C.Style, C.Width, C.Color); break;
    case EMR_EXTCREATEPEN:
        FObjects[C.Index] =
            MakePen(C.Style, C.Width, C.Color, true, std::vector<std::uint32_t>(C.Counts.begin(), C.Counts.end()));
        break;
    case EMR_CREATEBRUSHINDIRECT: FObjects[C.Index] = MakeBrush(C.Style, C.Color, C.Hatch); break;
    case EMR_CREATEDIBPATTERNBRUSHPT:
        try {
            FObjects[C.Index] = MakeBrush(BS_PATTERN, 0, 0, std::make_shared<TCodecImage>(DecodeDib(C.Dib.data(), C.Dib.size())));
        } catch (const Exception&) {
            // A damaged pattern still gets an entry, a null brush. Leaving the index empty would
            // let a later selection keep the previous brush and fill with that.
            FObjects[C.Index] = MakeBrush(BS_NULL);
        }
        break;
    case EMR_EXTCREATEFONTINDIRECTW: FObjects[C.Index] = C.Font; break;
    case EMR_SELECTOBJECT: Select(C.Index); break;
    case EMR_DELETEOBJECT: FObjects.erase(C.Index); break;
    case EMR_SETTEXTCOLOR: FState.TextColor = C.Color; break;
    case EMR_SETBKCOLOR: FState.BkColor = C.Color; break;
    case EMR_SETBKMODE: FState.BkMode = C.Value; break;
    case EMR_SETPOLYFILLMODE: FState.PolyFillMode = C.Value; break;
    case EMR_SETROP2: FState.Rop2 = C.Value; break;
    case EMR_SETSTRETCHBLTMODE: FState.StretchMode = C.Value; break;
    case EMR_SETTEXTALIGN: FState.TextAlign = unsigned(C.Value); break;
    case EMR_SETARCDIRECTION: FState.ArcDirection = C.Value; break;
    case EMR_SETBRUSHORGEX: FState.BrushOrg = C.Points[0]; break;
    case EMR_SAVEDC: FSaved.push_back(FState); break;
    case EMR_RESTOREDC: {
        // The value counts back from the newest saved state: with three saved, -2 takes the second
        // and leaves one. Zero, positive values and values beyond the stack are ignored.
        const int back = -C.Value;
        if (back <= 0 || back > int(FSaved.size())) break;
        TPlayState s = FSaved[FSaved.size() - back];
        FSaved.resize(FSaved.size() - back);
        std::optional<TRegion> clip = s.Clip;
        FState = std::move(s);
        // Restoring the state alone would leave cairo with the old clip, so the region is applied
        // again. It was copied out first because SetClip moves its argument into the state.
        SetClip(std::move(clip));
        break;
    }
    case EMR_EXTSELECTCLIPRGN:
        if (C.HasRegion) CombineClip(TRegion::FromRects(C.Rects), C.Value);
        else if (C.Value == RGN_COPY) SetClip(std::nullopt);
        break;
    case EMR_INTERSECTCLIPRECT: CombineClip(TRegion(C.Box), RGN_AND); break;
    case EMR_EXCLUDECLIPRECT: CombineClip(TRegion(C.Box), RGN_DIFF); break;
    case EMR_MOVETOEX:
        FState.CurrentPos = C.Points[0];
        if (FInPath) cairo_move_to(FCr, C.Points[0].X + 0.5, C.Points[0].Y + 0.5);
        break;
    case EMR_LINETO:
        // Outside a path Paint has emptied the context, so each line starts from the stored
        // position. Inside one the line continues the figure, unless it has no point yet.
        if (!FInPath || !cairo_has_current_point(FCr))
            cairo_move_to(FCr, FState.CurrentPos.X + 0.5, FState.CurrentPos.Y + 0.5);
        cairo_line_to(FCr, C.Points[0].X + 0.5, C.Points[0].Y + 0.5);
        FState.CurrentPos = C.Points[0];
        Paint(false, true);
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        if (LinesJoin()) {
            HoldLine(C.Points);
        } else {
            Points(C.Points, false);
            Paint(false, true);
        }
        break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16: Bezier(C.Points); Paint(false, true); break;
    case EMR_POLYGON:
    case EMR_POLYGON16: Points(C.Points, true); Paint(true, true); break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        std::size_t at = 0;
        for (std::uint32_t n : C.Counts) {
            // A count that reaches past the points ends the loop, and the polygons before it are
            // still drawn. Counts 4 and 3 over seven points take points 0 to 3 and 4 to 6.
            if (at + n > C.Points.size()) break;
            Points(std::vector<TPoint>(C.Points.begin() + std::ptrdiff_t(at), C.Points.begin() + std::ptrdiff_t(at + n)), true);
            at += n;
        }
        // All polygons are painted as one path, so the fill mode decides where they overlap; under
        // the alternate mode an inner polygon becomes a hole.
        Paint(true, true);
        break;
    }
    case EMR_RECTANGLE: Box(C.Box, false); Paint(true, true); break;
    case EMR_ELLIPSE: Box(C.Box, true); Paint(true, true); break;
    case EMR_ROUNDRECT: RoundBox(C.Box, C.Corner); Paint(true, true); break;
    case EMR_ARC: ArcFigure(C); Paint(false, true); break;
    case EMR_CHORD:
    case EMR_PIE: ArcFigure(C); Paint(true, true); break;
    case EMR_SETPIXELV:
        if (FInPath) break;
        SetColour(FCr, C.Color);
        FillRects({Rect(C.Points[0].X, C.Points[0].Y, C.Points[0].X + 1, C.Points[0].Y + 1)});
        break;
    case EMR_BEGINPATH: cairo_new_path(FCr); FInPath = true; break;
    // The path stays in the context for the command that paints it. Only the flag changes, which
    // lets Paint work again.
    case EMR_ENDPATH: FInPath = false; break;
    case EMR_CLOSEFIGURE: if (cairo_has_current_point(FCr)) cairo_close_path(FCr); break;
    case EMR_FILLPATH: Paint(true, false); break;
    case EMR_STROKEPATH: Paint(false, true); break;
    case EMR_STROKEANDFILLPATH: Paint(true, true); break;
    case EMR_ABORTPATH:
    case EMR_SELECTCLIPPATH: cairo_new_path(FCr); FInPath = false; break;
    case EMR_FILLRGN:
    case EMR_PAINTRGN: {
        TBrushState brush = FState.Brush;
        // BrushSource reads the mix mode from the state, so a fill with its own brush changes it
        // for the call and puts it back below. The early break comes before the change and leaves
        // nothing to undo.
        const int rop = FState.Rop2;
        if (C.Type == EMR_FILLRGN) {
            // A brush given to the fill paints as it is, whatever the mix mode.
            auto it = FObjects.find(C.Index);
            if (it == FObjects.end() || !std::holds_alternative<TBrushState>(it->second)) break;
            brush = std::get<TBrushState>(it->second);
            FState.Rop2 = R2_COPYPEN;
        }
        cairo_save(FCr);
        if (BrushSource(brush)) FillRects(C.Rects);
        cairo_restore(FCr);
        FState.Rop2 = rop;
        break;
    }
    case EMR_INVERTRGN:
        cairo_save(FCr);
        // White under the difference operator turns each channel c into 1 - c, so inverting the
        // same region twice brings the page back.
        cairo_set_operator(FCr, CAIRO_OPERATOR_DIFFERENCE);
        SetColour(FCr, 0xFFFFFF);
        FillRects(C.Rects);
        cairo_restore(FCr);
        break;
    case EMR_BITBLT: {
        const DWORD rop = DWORD(C.Value);
        if (rop == DSTCOPY || C.Box.Width() == 0 || C.Box.Height() == 0) break;
        const TRect box{std::min(C.Box.Left, C.Box.Right), std::min(C.Box.Top, C.Box.Bottom),
                        std::max(C.Box.Left, C.Box.Right), std::max(C.Box.Top, C.Box.Bottom)};
        cairo_save(FCr);
        const int mix = FState.Rop2;
        // The blit's own raster operation decides here, not the line and fill mix mode, so the
        // latter is set aside while the brush is prepared.
        FState.Rop2 = R2_COPYPEN;
        bool paint = true;
        if (rop == BLACKNESS) SetColour(FCr, 0);
        else if (rop == WHITENESS) SetColour(FCr, 0xFFFFFF);
        else if (rop == DSTINVERT) {
            cairo_set_operator(FCr, CAIRO_OPERATOR_DIFFERENCE);
            SetColour(FCr, 0xFFFFFF);
        } else {
            paint = BrushSource(FState.Brush);
        }
        FState.Rop2 = mix;
        if (paint) FillRects({box});
        cairo_restore(FCr);
        break;
    }
    case EMR_STRETCHDIBITS:
    case EMR_TRANSPARENTBLT:
    case EMR_ALPHABLEND: Picture(C); break;
    case EMR_GRADIENTFILL: Gradient(C); break;
    case EMR_EXTTEXTOUTW: Text(C); break;
    default: break;
    }
}

} // namespace

// Exists from the constructor to Finish. Vectors starts true and never returns to true once a
// command has been refused.
struct TPdfPagePlayer::TState {
    TState(cairo_t* Cr, TSize Page) : Player(Cr, Page) {}
    TPlayer Player;
    bool Vectors = true;
};

TPdfPagePlayer::TPdfPagePlayer(cairo_t* Cr, TSize Page) : FCr(Cr) {
    // Matches the cairo_restore in Finish, so the clips and settings of the page end with the
    // player.
    cairo_save(FCr);
    FState = std::make_unique<TState>(Cr, Page);
}

TPdfPagePlayer::~TPdfPagePlayer() { Finish(); }

void TPdfPagePlayer::Play(const TEmfCommand& Command) {
    // After a refusal the remaining commands are ignored, as the page will not be used as vectors.
    if (!FState || !FState->Vectors) return;
    if (!Drawable(Command)) {
        FState->Vectors = false;
        return;
    }
    FState->Player.Play(Command);
}

// Once Finish has dropped the state, the result is taken from FVectors, so it can be asked before
// and after.
bool TPdfPagePlayer::Vectors() const { return FState ? FState->Vectors : FVectors; }

void TPdfPagePlayer::Finish() {
    // Makes a second call harmless, which the destructor needs when Finish was already called.
    if (!FState) return;
    const bool vectors = FState->Vectors;
    // Held lines are stroked before cairo_restore, while the page's clip is still in force.
    if (vectors) FState->Player.Flush();
    FState.reset();
    cairo_restore(FCr);
    FVectors = vectors;
}
