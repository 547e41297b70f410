/*
 * Draws the classic three-dimensional edges and the push buttons, check boxes, radio buttons,
 * scroll arrows, caption buttons and menu glyphs built on them. DrawEdge and DrawFrameControl take
 * a logical rectangle; the pieces are worked out in surface pixels after RectToSurface, coloured
 * mostly from the system colours, and sent through Fill, Dot or Shape, which record the piece if
 * the context has a recorder and then paint it. Later pieces cover earlier ones, so the order of
 * drawing matters. The one state kept between calls is a per-thread cache of radio button shapes.
 */
#include "platform/gfx/FrameDraw.h"

#include <algorithm>

#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/Raster.h"

using namespace raster;

namespace {

std::uint32_t Sys(int index) { return ColorRefToPixel(GetSysColor(index)); }

// Frames are drawn in plain colours on the surface; a recording context keeps each
// piece as a fill of that colour.
void Fill(HDC DC, TRect r, std::uint32_t c) {
    // Coordinates here, as in Dot and Shape, are surface pixels with the right and bottom edges
    // excluded: a one-pixel line runs from Top to Top + 1. A logical rectangle must go through
    // RectToSurface first.
    if (auto* rec = RecorderOf(DC)) rec->SurfaceSolid(TRegion(r), c);
    PaintRect(DC, r, SolidInk(c));
}
void Dot(HDC DC, int x, int y, std::uint32_t c) {
    if (auto* rec = RecorderOf(DC)) rec->SurfacePixel(x, y, c);
    PlotPixel(DC, x, y, SolidInk(c));
}
void Shape(HDC DC, const TRegion& r, std::uint32_t c) {
    if (auto* rec = RecorderOf(DC)) rec->SurfaceSolid(r, c);
    PaintRegion(DC, r, SolidInk(c));
}

// The top-left and bottom-right colours of one ring of an edge; false when the ring is
// not drawn.
bool RingColours(unsigned edge, bool outer, unsigned flags, std::uint32_t& tl, std::uint32_t& br) {
    bool soft = flags & BF_SOFT;
    unsigned raised = outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER, sunken = outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    // On false the two colours are left unset, so a caller must skip the ring before using them.
    if (!(edge & (raised | sunken))) return false;
    // Mono is tested before flat and wins when both flags are given.
    if (flags & BF_MONO) {
        tl = br = outer ? Sys(COLOR_WINDOWFRAME) : Sys(COLOR_WINDOW);
        return true;
    }
    if (flags & BF_FLAT) {
        tl = br = outer ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNFACE);
        return true;
    }
    // If a ring has both its raised and its sunken bit set, it is drawn raised. BF_SOFT swaps the
    // top-left colours of the outer and inner rings; the bottom-right colours do not depend on it.
    if (edge & raised) {
        if (outer) { tl = Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT); br = Sys(COLOR_3DDKSHADOW); }
        else { tl = Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT); br = Sys(COLOR_BTNSHADOW); }
    } else {
        if (outer) { tl = Sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW); br = Sys(COLOR_BTNHIGHLIGHT); }
        else { tl = Sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW); br = Sys(COLOR_3DLIGHT); }
    }
    return true;
}

// A one-pixel diagonal from a to b, without b.
void Diagonal(HDC DC, TPoint a, TPoint b, std::uint32_t c) {
    // One dot per step along the longer axis, so the line has no gaps. From (0, 0) to (10, 4),
    // step 5 lands on (5, 2). When both ends coincide n is 0, the loop does not run and nothing is
    // divided by zero.
    int n = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    for (int i = 0; i < n; ++i)
        Dot(DC, a.X + (b.X - a.X) * i / n, a.Y + (b.Y - a.Y) * i / n, c);
}

BOOL DrawDiagonalEdge(HDC DC, TRect r, unsigned edge, unsigned flags) {
    // The line runs from the corner opposite the named end to that end; it takes the
    // bottom-right colours when the body lies above it, the top-left ones otherwise.
    unsigned end = flags & 0x1F;
    TPoint a, b;
    int dx, dy;
    bool bodyAbove;
    // The ends are the last pixels inside the rectangle, hence Right - 1 and Bottom - 1. (dx, dy)
    // is the step from the outer line to the inner one. A combination of side bits not listed is
    // drawn as ending at the bottom right.
    switch (end) {
    case BF_DIAGONAL_ENDTOPRIGHT: a = {r.Left, r.Bottom - 1}; b = {r.Right - 1, r.Top}; dx = -1; dy = -1; bodyAbove = true; break;
    case BF_DIAGONAL_ENDTOPLEFT: a = {r.Right - 1, r.Bottom - 1}; b = {r.Left, r.Top}; dx = 1; dy = -1; bodyAbove = true; break;
    case BF_DIAGONAL_ENDBOTTOMLEFT: a = {r.Right - 1, r.Top}; b = {r.Left, r.Bottom - 1}; dx = 1; dy = 1; bodyAbove = false; break;
    default: a = {r.Left, r.Top}; b = {r.Right - 1, r.Bottom - 1}; dx = -1; dy = 1; bodyAbove = false; break;
    }
    // The body is filled first so that the edge lines stay visible on top of it.
    if (flags & BF_MIDDLE) {
        std::vector<TPointF> tri{{double(a.X), double(a.Y)}, {double(b.X), double(b.Y)},
                                 {double(bodyAbove ? a.X : b.X), double(bodyAbove ? b.Y : a.Y)}};
        // Moves the corners from the pixels' top-left points to their centres.
        for (auto& p : tri) { p.X += 0.5; p.Y += 0.5; }
        Shape(DC, PolygonShape({tri}, ALTERNATE), Sys(flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    for (int ring = 0; ring < 2; ++ring) {
        std::uint32_t tl, br;
        if (!RingColours(edge, ring == 0, flags, tl, br)) continue;
        // Ring 0 stays on the line itself and ring 1 is the same line moved by (dx, dy), for
        // example by (-1, -1) when it ends at the top right.
        TPoint o{ring * dx, ring * dy};
        Diagonal(DC, {a.X + o.X, a.Y + o.Y}, {b.X + o.X, b.Y + o.Y}, bodyAbove ? br : tl);
    }
    return 1;
}

// ---- frame control pieces ----

// The classic 7 x 7 check mark.
constexpr const char* CheckMark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// A glyph of n rows at (x, y), each of its pixels Scale x Scale pixels large.
void Glyph(HDC DC, int x, int y, const char* const* rows, int n, std::uint32_t c, int Scale = 1) {
    // Each row is read up to its terminating zero, so the width comes from the strings; characters
    // other than '#' leave the background as it is.
    for (int j = 0; j < n; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#') {
                if (Scale == 1) Dot(DC, x + i, y + j, c);
                else Fill(DC, {x + i * Scale, y + j * Scale, x + (i + 1) * Scale, y + (j + 1) * Scale}, c);
            }
}

// A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right), centred in r.
void Arrow(HDC DC, TRect r, int dir, int size, std::uint32_t c) {
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    for (int i = 0; i < size; ++i) {
        int half = i;  // row i of the triangle is 2i + 1 pixels long
        // Row 0 is the tip, so the cases differ in which way i moves from it. With size 3, up runs
        // from cy - 1 to cy + 1 and down from cy + 1 to cy - 1. Using size / 2 for one and (size -
        // 1) / 2 for the other makes opposite arrows cover the same rows for even sizes too.
        switch (dir) {
        case 0: Fill(DC, {cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}, c); break;
        case 1: Fill(DC, {cx - half, cy + (size - 1) / 2 - i, cx + half + 1, cy + (size - 1) / 2 - i + 1}, c); break;
        case 2: Fill(DC, {cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}, c); break;
        default: Fill(DC, {cx + (size - 1) / 2 - i, cy - half, cx + (size - 1) / 2 - i + 1, cy + half + 1}, c); break;
        }
    }
}

// The square centred in r, in r's own direction: in a mapping whose y axis points up
// (a printer page in tenths of a millimetre) a rectangle's bottom lies below its top.
TRect SquareIn(TRect r) {
    // Sizes are compared without sign and the signs put back at the end. For left 0, top 500,
    // right 300, bottom 100 the side is 300, the top moves by 50 to 450, and the result is (0,
    // 450, 300, 150).
    const int w = std::abs(r.Width()), h = std::abs(r.Height()), s = std::min(w, h);
    const int sx = r.Width() < 0 ? -1 : 1, sy = r.Height() < 0 ? -1 : 1;
    const int l = r.Left + sx * ((w - s) / 2), t = r.Top + sy * ((h - s) / 2);
    return {l, t, l + sx * s, t + sy * s};
}

void PushButton(HDC DC, TRect& r, unsigned state) {
    // A transparent button keeps its edges but leaves its face to what lies behind it.
    unsigned flags = BF_RECT | BF_SOFT | BF_ADJUST | (state & DFCS_TRANSPARENT ? 0u : unsigned(BF_MIDDLE)) |
                     (state & DFCS_FLAT ? unsigned(BF_FLAT) : 0u) |
                     (state & DFCS_MONO ? unsigned(BF_MONO) : 0u);
    // DrawEdge shrinks this copy to the face, since BF_ADJUST is set for every button; the
    // caller's rectangle changes only with DFCS_ADJUSTRECT.
    TRect inner = r;
    bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
    DrawEdge(DC, &inner, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
    if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
        // a latched button: its face dithered with the highlight
        TRect s = RectToSurface(DC, inner);
        // The checkerboard follows the surface coordinates, not the button's corner, so
        // neighbouring latched buttons share one pattern.
        for (int y = s.Top; y < s.Bottom; ++y)
            for (int x = s.Left; x < s.Right; ++x)
                if (((x + y) & 1) == 0) Dot(DC, x, y, Sys(COLOR_BTNHIGHLIGHT));
    }
    if (state & DFCS_ADJUSTRECT) r = inner;
}

void CheckBox(HDC DC, TRect box, unsigned state) {
    TRect s = RectToSurface(DC, box);
    bool dim = state & (DFCS_INACTIVE | DFCS_PUSHED);
    TRect inner = s;
    // Flat and mono boxes have a frame one pixel wide, the others a sunken edge of two rings;
    // inner shrinks by 1 or 2 to match.
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        TRegion frame = TRegion::Combine(TRegion(s), TRegion(Rect(s.Left + 1, s.Top + 1, s.Right - 1, s.Bottom - 1)), RGN_DIFF);
        Shape(DC, frame, Sys(state & DFCS_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
        InflateRect(&inner, -1, -1);
    } else {
        HDC dc = DC;
        TRect logical = box;
        // DrawEdge converts to surface pixels itself, so it must get the logical box: passing s
        // would convert it twice.
        DrawEdge(dc, &logical, EDGE_SUNKEN, BF_RECT);
        InflateRect(&inner, -2, -2);
    }
    // A checked three-state box shows the undecided state: a button-coloured face with a mark in
    // the shadow colour.
    bool threeState = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
    Fill(DC, inner, Sys(dim || threeState ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        // Being pushed dims the face but not the mark; only an inactive or undecided box gets a
        // grey mark.
        std::uint32_t c = Sys(state & DFCS_INACTIVE || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
        // The mark grows with a box larger than a screen's (a check box on a printer page).
        const int scale = std::max(1, std::min(inner.Width(), inner.Height()) / 9);
        // A 13 pixel box with a sunken edge leaves 9 inside: scale 1, and the 7 pixel mark starts
        // 1 pixel in. With 35 inside the scale is 3, the mark 21 pixels and the margin 7.
        Glyph(DC, inner.Left + (inner.Width() - 7 * scale) / 2, inner.Top + (inner.Height() - 7 * scale) / 2, CheckMark, 7,
              c, scale);
    }
}

// The pieces of a radio button of one size, at (0, 0): the outline, its two rings each
// split into the upper-left and lower-right halves, the middle and the dot. Every radio
// button of a form has the same size: they are worked out once per size.
struct TRadioPieces {
    int Width = 0, Height = 0;
    TRegion Outer, Ring1, Ring2, Ring1Upper, Ring1Lower, Ring2Upper, Ring2Lower, Middle, Dot;
};

// The returned reference points into the cache vector, so it holds only until the next call on
// this thread, which may erase an entry or move them all. Being thread_local, the cache needs no
// lock.
const TRadioPieces& RadioPiecesFor(int w, int h) {
    thread_local std::vector<TRadioPieces> known;
    for (const TRadioPieces& p : known)
        if (p.Width == w && p.Height == h) return p;
    TRadioPieces p;
    p.Width = w;
    p.Height = h;
    p.Outer = EllipseShape(0, 0, w, h);
    TRegion inner = ErodeShape(p.Outer, 1);
    p.Middle = ErodeShape(p.Outer, 2);
    p.Ring1 = TRegion::Combine(p.Outer, inner, RGN_DIFF);
    p.Ring2 = TRegion::Combine(inner, p.Middle, RGN_DIFF);
    const int n = w;
    // The mask that splits the rings is a triangle whose rows lose one pixel each: for n = 12 the
    // spans end at 11, 10 and so on down to 0. What falls under it is the upper-left half, the
    // rest the lower-right one.
    std::vector<std::vector<TSpan>> rows(std::max(0, n));
    for (int y = 0; y < n; ++y) rows[y].push_back({0, std::max(0, n - 1 - y)});
    TRegion upper = TRegion::FromRows(0, rows);
    p.Ring1Upper = TRegion::Combine(p.Ring1, upper, RGN_AND);
    p.Ring1Lower = TRegion::Combine(p.Ring1, upper, RGN_DIFF);
    p.Ring2Upper = TRegion::Combine(p.Ring2, upper, RGN_AND);
    p.Ring2Lower = TRegion::Combine(p.Ring2, upper, RGN_DIFF);
    // The dot is a third of the width but at least 2 pixels: for n = 12 it is 4 pixels, from 4 to
    // 8.
    int d = std::max(2, n / 3), l = (n - d) / 2;
    p.Dot = RoundRectShape(l, l, l + d, l + d, d - 1, d - 1);
    if (known.size() >= 16) known.erase(known.begin());  // a few sizes are ever in use
    known.push_back(std::move(p));
    return known.back();
}

void RadioButton(HDC DC, TRect box, unsigned state) {
    TRect s = RectToSurface(DC, box);
    const TRadioPieces& pieces = RadioPiecesFor(s.Width(), s.Height());
    auto shape = [&](const TRegion& piece, std::uint32_t c) {
        // The piece is copied before it is moved, because the cached shapes must stay at (0, 0)
        // for the next button.
        TRegion placed = piece;
        placed.Offset(s.Left, s.Top);
        Shape(DC, placed, c);
    };
    // The mask ignores the other state flags: a black disc on a white square, whatever the system
    // colours are.
    if ((state & 0xFF) == DFCS_BUTTONRADIOMASK) {
        Fill(DC, s, 0xFFFFFF);
        shape(pieces.Outer, 0);
        return;
    }
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        shape(pieces.Ring1, Sys(state & DFCS_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
        shape(pieces.Ring2, Sys(COLOR_WINDOW));
    } else {
        // The same four colours as a sunken edge from DrawEdge without BF_SOFT, so radio buttons
        // match check boxes.
        shape(pieces.Ring1Upper, Sys(COLOR_BTNSHADOW));
        shape(pieces.Ring1Lower, Sys(COLOR_BTNHIGHLIGHT));
        shape(pieces.Ring2Upper, Sys(COLOR_3DDKSHADOW));
        shape(pieces.Ring2Lower, Sys(COLOR_3DLIGHT));
    }
    shape(pieces.Middle, Sys(state & (DFCS_INACTIVE | DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) shape(pieces.Dot, Sys(state & DFCS_INACTIVE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

// A glyph drawn as on a disabled control: embossed in highlight under the shadow.
template <typename F>
void GlyphWithState(unsigned state, F draw) {
    // The highlight goes first, one pixel down and right, so that the shadow glyph covers it where
    // they overlap. The callback therefore runs twice and must not change anything it relies on.
    if (state & DFCS_INACTIVE) {
        draw(1, Sys(COLOR_BTNHIGHLIGHT));
        draw(0, Sys(COLOR_BTNSHADOW));
    } else {
        draw(0, Sys(COLOR_BTNTEXT));
    }
}

void ScrollControl(HDC DC, TRect& r, unsigned state) {
    unsigned kind = state & 0xFF;
    TRect s = RectToSurface(DC, r);
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        if (!(state & DFCS_TRANSPARENT)) Fill(DC, s, Sys(COLOR_BTNFACE));
        // three ridges across the corner, each a highlight line above two shadow lines
        int n = std::min(s.Width(), s.Height());
        bool left = kind == DFCS_SCROLLSIZEGRIPRIGHT;
        // Each ridge takes three diagonals and leaves one free: for n = 16 the lengths are 1 to 3,
        // 5 to 7, 9 to 11 and 13 to 15.
        for (int k = 1; k + 2 < n; k += 4)
            for (int line = 0; line < 3; ++line) {
                int d = k + line;
                std::uint32_t c = Sys(line == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
                // d is both the length of the diagonal and its distance from the corner: it climbs
                // from the bottom row to the outermost column, mirrored for the left-hand grip.
                for (int i = 0; i < d; ++i) {
                    int y = s.Bottom - 1 - i;
                    int x = left ? s.Left + d - 1 - i : s.Right - d + i;
                    if (y >= s.Top) Dot(DC, x, y, c);
                }
            }
        return;
    }
    TRect face = r;
    // A pressed scroll button is not sunken like a push button; it gets a plain shadow frame,
    // drawn after the face so that the fill does not cover it.
    if ((state & DFCS_PUSHED) && !(state & DFCS_FLAT)) {
        TRegion frame = TRegion::Combine(TRegion(s), TRegion(Rect(s.Left + 1, s.Top + 1, s.Right - 1, s.Bottom - 1)), RGN_DIFF);
        if (!(state & DFCS_TRANSPARENT)) Fill(DC, s, Sys(COLOR_BTNFACE));
        Shape(DC, frame, Sys(COLOR_BTNSHADOW));
    } else {
        PushButton(DC, face, state & ~(DFCS_CHECKED | DFCS_ADJUSTRECT | DFCS_PUSHED));
    }
    // The scroll kinds up, down, left and right have the values 0 to 3 that Arrow takes as
    // directions; the combo box button has its own value and points down.
    int dir = kind == DFCS_SCROLLCOMBOBOX ? 1 : int(kind);
    // A 16 pixel button gives (16 + 1) / 4 = 4 rows, the longest of them 7 pixels.
    int size = std::max(2, (std::min(s.Width(), s.Height()) + 1) / 4);
    int shift = state & DFCS_PUSHED ? 1 : 0;
    GlyphWithState(state, [&](int off, std::uint32_t c) {
        TRect g = s;
        OffsetRect(&g, off + shift, off + shift);
        Arrow(DC, g, dir, size, c);
    });
    if (state & DFCS_ADJUSTRECT) InflateRect(&r, -2, -2);
}

void CaptionControl(HDC DC, TRect& r, unsigned state) {
    // DFCS_ADJUSTRECT is held back so that r stays the whole button; the glyph area below is
    // measured from its outer edge.
    PushButton(DC, r, state & ~DFCS_ADJUSTRECT);
    TRect s = RectToSurface(DC, r);
    InflateRect(&s, -3, -3);
    int shift = state & DFCS_PUSHED ? 1 : 0;
    OffsetRect(&s, shift, shift);
    unsigned kind = state & 0xFF;
    GlyphWithState(state, [&](int off, std::uint32_t c) {
        TRect g = s;
        OffsetRect(&g, off, off);
        int w = g.Width(), h = g.Height();
        switch (kind) {
        case DFCS_CAPTIONCLOSE: {
            int n = std::min(w, h) - 1;
            // Two strokes, each 2 pixels wide, cross in the middle row. For a 10 x 8 area n is 7:
            // row 0 covers columns 0, 1 and 6, 7 counted from l, and in row 3 both strokes fall on
            // columns 3 and 4.
            for (int i = 0; i < n; ++i) {
                int l = g.Left + (w - n) / 2, t = g.Top + (h - n) / 2;
                Fill(DC, {l + i, t + i, l + i + 2, t + i + 1}, c);
                Fill(DC, {l + n - 1 - i, t + i, l + n + 1 - i, t + i + 1}, c);
            }
            break;
        }
        // A bar 2 pixels high on the bottom rows; for a width of 10 it runs from column 1 to 7,
        // and it never gets narrower than 2 pixels.
        case DFCS_CAPTIONMIN: Fill(DC, {g.Left + 1, g.Bottom - 2, g.Left + std::max(3, w - 3), g.Bottom}, c); break;
        case DFCS_CAPTIONMAX: {
            // The hole starts 2 pixels below the top but 1 pixel from the other sides, which
            // leaves a thicker line as the window's title bar.
            TRegion box = TRegion::Combine(TRegion(g), TRegion(Rect(g.Left + 1, g.Top + 2, g.Right - 1, g.Bottom - 1)), RGN_DIFF);
            Shape(DC, box, c);
            break;
        }
        case DFCS_CAPTIONRESTORE: {
            // Two overlapping windows: in a 10 x 8 area the back one is (3, 0, 10, 6) and the
            // front one (0, 2, 7, 8). The front area is cut out of the back frame and refilled
            // with the face colour before its own frame is drawn.
            TRect back{g.Left + w / 3, g.Top, g.Right, g.Bottom - h / 3};
            TRect front{g.Left, g.Top + h / 3, g.Right - w / 3, g.Bottom};
            auto frame = [&](TRect b) {
                return TRegion::Combine(TRegion(b), TRegion(Rect(b.Left + 1, b.Top + 2, b.Right - 1, b.Bottom - 1)), RGN_DIFF);
            };
            Shape(DC, TRegion::Combine(frame(back), TRegion(front), RGN_DIFF), c);
            Fill(DC, front, Sys(COLOR_BTNFACE));
            Shape(DC, frame(front), c);
            break;
        }
        default: {  // help: a question mark
            static constexpr const char* Q[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
            Glyph(DC, g.Left + (w - 5) / 2, g.Top + (h - 7) / 2, Q, 7, c);
            break;
        }
        }
    });
}

// Menu glyphs are drawn black on white, for use as masks.
void MenuControl(HDC DC, TRect& r, unsigned state) {
    TRect s = RectToSurface(DC, r);
    Fill(DC, s, 0xFFFFFF);
    switch (state & 0xFF) {
    case DFCS_MENUCHECK: Glyph(DC, s.Left + (s.Width() - 7) / 2, s.Top + (s.Height() - 7) / 2, CheckMark, 7, 0); break;
    case DFCS_MENUBULLET: {
        // The bullet is a third of the shorter side, at least 2 pixels: in a 16 x 16 area it is 5
        // wide and starts 5 pixels in.
        int d = std::max(2, std::min(s.Width(), s.Height()) / 3);
        int l = s.Left + (s.Width() - d) / 2, t = s.Top + (s.Height() - d) / 2;
        Shape(DC, EllipseShape(l, t, l + d, t + d), 0);
        break;
    }
    // Despite its name this glyph points left: it is the submenu arrow of right-to-left menus. The
    // ordinary one is the default case.
    case DFCS_MENUARROWRIGHT: Arrow(DC, s, 2, std::max(2, std::min(s.Width(), s.Height()) / 3), 0); break;
    default: Arrow(DC, s, 3, std::max(2, std::min(s.Width(), s.Height()) / 3), 0); break;
    }
}

}  // namespace

BOOL DrawEdge(HDC DC, TRect* R, unsigned Edge, unsigned Flags) {
    if (!DC || !R) return 0;
    // Drawing works on a surface copy; R itself is touched only at the end, under BF_ADJUST.
    TRect r = RectToSurface(DC, *R);
    if (Flags & BF_DIAGONAL) return DrawDiagonalEdge(DC, r, Edge, Flags);
    int rings = 0;
    for (int ring = 0; ring < 2; ++ring) {
        std::uint32_t tl, br;
        // A ring that is not drawn takes no room: r does not shrink and rings does not count it,
        // so an edge with only an inner ring sits on the rectangle's border.
        if (!RingColours(Edge, ring == 0, Flags, tl, br)) continue;
        if (IsRectEmpty(r)) break;
        ++rings;
        bool L = Flags & BF_LEFT, T = Flags & BF_TOP, Rt = Flags & BF_RIGHT, B = Flags & BF_BOTTOM;
        // Top-left lines first; the bottom-right ones take the two far corners.
        if (T) Fill(DC, {r.Left, r.Top, Rt ? r.Right - 1 : r.Right, r.Top + 1}, tl);
        if (L) Fill(DC, {r.Left, r.Top, r.Left + 1, B ? r.Bottom - 1 : r.Bottom}, tl);
        if (B) Fill(DC, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, br);
        if (Rt) Fill(DC, {r.Right - 1, r.Top, r.Right, r.Bottom}, br);
        // The flags are bools and count as 0 or 1, so only the sides that were drawn move inwards
        // for the next ring and the middle.
        r = {r.Left + L, r.Top + T, r.Right - Rt, r.Bottom - B};
    }
    if (Flags & BF_MIDDLE) Fill(DC, r, Sys(Flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
    // R moves by the number of rings drawn, on the requested sides only: (0, 0, 75, 23) with a
    // two-ring edge on all four sides becomes (2, 2, 73, 21).
    if (Flags & BF_ADJUST) {
        R->Left += (Flags & BF_LEFT) ? rings : 0;
        R->Top += (Flags & BF_TOP) ? rings : 0;
        R->Right -= (Flags & BF_RIGHT) ? rings : 0;
        R->Bottom -= (Flags & BF_BOTTOM) ? rings : 0;
    }
    return 1;
}

BOOL DrawFrameControl(HDC DC, TRect* R, unsigned Type, unsigned State) {
    if (!DC || !R) return 0;
    switch (Type) {
    case DFC_BUTTON: {
        // The low byte selects the kind of button; the flags above it, such as pushed or checked,
        // go on to the drawing function in State.
        unsigned kind = State & 0xFF;
        if (kind & DFCS_BUTTONPUSH) {
            PushButton(DC, *R, State);
            return 1;
        }
        // Check boxes and radio buttons are drawn in a centred square copy, so the caller's
        // rectangle stays unchanged for them.
        TRect box = SquareIn(*R);
        if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) RadioButton(DC, box, State);
        else CheckBox(DC, box, State);
        return 1;
    }
    case DFC_SCROLL: ScrollControl(DC, *R, State); return 1;
    case DFC_CAPTION: CaptionControl(DC, *R, State); return 1;
    case DFC_MENU:
    case DFC_POPUPMENU: MenuControl(DC, *R, State); return 1;
    // An unknown type draws nothing and reports failure.
    default: return 0;
    }
}
