// Frames, edges and arrow triangles.
#include "controls/base/Zevutils.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"

namespace {

// Sets style, width and colour together because the pen is state kept on the canvas: the wide
// bevel and ZEVDrawFrameShadow leave its style at psClear, and lines drawn after them would not
// show.
void SolidPen(TCanvas* Canvas, TColor Color) {
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(Color);
}

void FillPolygon(TCanvas* Canvas, TColor Color, std::initializer_list<TPoint> Points) {
    Canvas->Brush()->SetColor(Color);
    Canvas->Polygon(std::vector<TPoint>(Points));
}

// FrameRect paints a one-pixel border with the brush, not the pen, just inside R, so the right and
// bottom lines fall on R.Right - 1 and R.Bottom - 1.
void FrameIn(TCanvas* Canvas, const TRect& R, TColor Color) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FrameRect(R);
}

} // namespace

// R is both input and output: on true it has been shrunk to the area inside the bevel, ready for
// the next nested frame; on false neither R nor the canvas has been touched.
bool ZEVDrawFrame3D(TCanvas* Canvas, TRect& R, TZEVBevelStyle Style, TColor LightColor, TColor ShadowColor,
                    Integer Width) {
    if (Width <= 0 || Style == bvNone || Style == bvShadow) return false;
    TColor topLeft = LightColor, bottomRight = ShadowColor;
    if (Style == bvLowered || Style == bvFrameLowered) std::swap(topLeft, bottomRight);
    if (Style == bvNormal) topLeft = bottomRight = clBlack;
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, w = Width;

    // Two outlines offset by one pixel make the ridge or groove, so it takes w + 1 pixels a side.
    // With R = (0, 0, 20, 10) and w = 1 the outlines are (1, 1, 20, 10) and (0, 0, 19, 9), and R
    // becomes (2, 2, 18, 8).
    if (Style == bvFrameLowered || Style == bvFrameRaised) {
        Canvas->Brush()->SetStyle(bsSolid);
        for (int k = 0; k < w; ++k) {
            FrameIn(Canvas, {L + k + 1, T + k + 1, Rt, B}, bottomRight);
            FrameIn(Canvas, {L, T, Rt - k - 1, B - k - 1}, topLeft);
        }
        R = {L + w + 1, T + w + 1, Rt - w - 1, B - w - 1};
        return true;
    }
    // A GDI line leaves out its last pixel, so the second polyline starts on the top right corner
    // where the first stopped, and ends on the bottom left corner the first has already painted.
    if (w == 1) {
        SolidPen(Canvas, topLeft);
        Canvas->Polyline({{L, B - 1}, {L, T}, {Rt - 1, T}});
        Canvas->Pen()->SetColor(bottomRight);
        Canvas->Polyline({{Rt - 1, T}, {Rt - 1, B - 1}, {L, B - 1}});
        R = {L + 1, T + 1, Rt - 1, B - 1};
        return true;
    }
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Brush()->SetStyle(bsSolid);
    // The two L-shaped polygons meet along slanted edges at the bottom left and top right corners,
    // which gives the mitred look. The top left one is painted second and wins where they overlap.
    FillPolygon(Canvas, bottomRight,
                {{L, B}, {L + w, B - 1 - w}, {Rt - w, B - 1 - w}, {Rt - w, T + w}, {Rt, T}, {Rt, B}});
    FillPolygon(Canvas, topLeft,
                {{L, B - 1}, {L + w, B - 1 - w}, {L + w, T + w}, {Rt - w - 1, T + w}, {Rt - 1, T}, {L, T}});
    R = {L + w, T + w, Rt - w, B - w};
    return true;
}

// R ends as the area inside the frame. With R = (0, 0, 100, 50), depth 4 and frame width 1, the
// shadow strips are (96, 4, 100, 50) and (4, 46, 100, 50), the face is (0, 0, 96, 46) and R
// returns as (1, 1, 95, 45).
bool ZEVDrawFrameShadow(TCanvas* Canvas, TRect& R, TColor FrameColor, TColor ShadowColor, TColor BackColor,
                        Byte ShadowDepth, Byte FrameWidth, bool Transparent) {
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, d = ShadowDepth;
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(ShadowColor);
    Canvas->FillRect({Rt - d, T + d, Rt, B});
    Canvas->FillRect({L + d, B - d, Rt, B});
    // The shadow strips leave two d by d corners bare, top right and bottom left. When Transparent
    // is set they keep whatever was on the canvas.
    if (!Transparent) {
        Canvas->Brush()->SetColor(BackColor);
        Canvas->FillRect({Rt - d, T, Rt, T + d});
        Canvas->FillRect({L, B - d, L + d, B});
    }
    R = {L, T, Rt - d, B - d};
    for (int i = 0; i < FrameWidth; ++i) {
        FrameIn(Canvas, R, FrameColor);
        InflateRect(&R, -1, -1);
    }
    Canvas->Pen()->SetWidth(1);
    return true;
}

Integer ZEVDrawStdFrameExt(TZEVBorderStyle Style) {
    switch (Style) {
    case lsNone: return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered: return 1;
    default: return 2;
    }
}

bool ZEVDrawStdFrame(TCanvas* Canvas, TRect& R, TZEVBorderStyle Style, Word Flags) {
    HDC dc = Canvas->Handle();
    // BF_ADJUST makes DrawEdge shrink R past the edge it has just drawn, so a second call nests
    // inside the first and the order of calls within a case matters.
    const unsigned F = Flags | BF_ADJUST;
    auto edge = [&](unsigned Edge, unsigned EdgeFlags) { DrawEdge(dc, &R, Edge, EdgeFlags); };
    switch (Style) {
    case lsNone: break;
    case lsSingle:
        edge(BDR_SUNKENOUTER, F | BF_SOFT | BF_TOPLEFT);
        edge(BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case lsLowered: edge(EDGE_SUNKEN, F | BF_SOFT | BF_RECT); break;
    case lsRaised: edge(EDGE_RAISED, F | BF_SOFT | BF_RECT); break;
    case lsRaisedspb:
    case lsRaisedExt:
        edge(BDR_RAISEDOUTER, F | BF_SOFT | BF_RECT);
        edge(BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        // The second edge adjusted only the right and bottom, so this step takes the unpainted
        // pixel off left and top: lsRaisedExt loses 2 pixels on each side.
        if (Style == lsRaisedExt) {
            ++R.Left;
            ++R.Top;
        }
        break;
    case lsLoweredspb:
        edge(BDR_SUNKENOUTER, F | BF_RECT);
        edge(BDR_SUNKENINNER, F | BF_TOPLEFT);
        break;
    case lsLoweredExt:
        edge(BDR_SUNKENOUTER, F | BF_RECT);
        edge(BDR_SUNKENINNER, BF_ADJUST | BF_TOPLEFT);
        // The inner edge covered only left and top; moving the other two sides in as well brings
        // the inset to 2 pixels all round.
        --R.Right;
        --R.Bottom;
        break;
    case lsFrameInset: edge(EDGE_ETCHED, F | BF_RECT); break;
    case lsFrameOffset:
        edge(BDR_RAISEDINNER, F | BF_RECT);
        edge(BDR_SUNKENOUTER, F | BF_RECT);
        break;
    case lsWindowBorder:
        edge(BDR_RAISEDOUTER, F | BF_BOTTOMRIGHT);
        // Left and top get no outer line here, but R must still move in by one so that the inner
        // edge is drawn at the same depth on all four sides.
        ++R.Left;
        ++R.Top;
        edge(BDR_RAISEDINNER, F | BF_RECT);
        break;
    case lsSingleRaised: edge(BDR_RAISEDINNER, F | BF_RECT); break;
    case lsSingleLowered: edge(BDR_SUNKENOUTER, F | BF_RECT); break;
    case lsDoubleRaised:
        edge(BDR_RAISEDINNER, F | BF_RECT);
        edge(BDR_RAISEDINNER, F | BF_RECT);
        break;
    case lsDoubleLowered:
        edge(BDR_SUNKENOUTER, F | BF_RECT);
        edge(BDR_SUNKENOUTER, F | BF_RECT);
        break;
    }
    return true;
}

void ZEVDrawBorder(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
    SolidPen(Canvas, TopLeft);
    Canvas->MoveTo(R.Left, R.Bottom - 1);
    Canvas->LineTo(R.Left, R.Top);
    Canvas->LineTo(R.Right - 1, R.Top);
    // Only the colour changes, and the next LineTo goes on from the current position at the top
    // right corner; a MoveTo in between would break the outline.
    Canvas->Pen()->SetColor(BottomRight);
    Canvas->LineTo(R.Right - 1, R.Bottom - 1);
    Canvas->LineTo(R.Left, R.Bottom - 1);
}

Integer ZEVGetCtrlBorderWidth(bool Ctl3D, TFormBorderStyle BorderStyle, bool Themed) {
    if (BorderStyle != bsSingle) return 0;
    // The condition reads as (!Ctl3D || Themed), so 2 is returned only for a single border that is
    // 3D and not themed.
    return !Ctl3D || Themed ? 1 : 2;
}

void ZEVDrawTriangle(TCanvas* Canvas, Integer X, Integer Y, Integer Size, TColor Color, bool Down, bool Enabled) {
    // Sizes outside 2 to 15 draw nothing, without any sign to the caller.
    if (Size < 2 || Size > 15) return;
    if (!Enabled) {
        // The highlight copy goes first, one pixel down and right, so the grey one covers all but
        // its rim. Both calls pass Enabled as true, which ends the recursion after one level.
        ZEVDrawTriangle(Canvas, X + 1, Y + 1, Size, clHighlightText, Down, true);
        ZEVDrawTriangle(Canvas, X, Y, Size, clGrayText, Down, true);
        return;
    }
    SolidPen(Canvas, Color);
    auto row = [&](int X0, int X1, int Row) {
        Canvas->MoveTo(X0, Row);
        Canvas->LineTo(X1, Row);
    };
    // LineTo stops short of X1, so a row covers X1 - X0 pixels. Size 4 gives rows of 7, 5, 3 and 1
    // pixels, with X as the left end of the widest.
    if (Down) {
        for (int i = 0; i <= Size - 2; ++i) row(X + i, X + 2 * Size - i - 1, Y + i);
        row(X + Size - 1, X + Size, Y + Size - 1);  // the tip
    } else {
        // Pointing up, the rows are centred on this column instead: Size 4 gives widths 1, 3, 5
        // and 7 around X + 2.
        const int c = X + Size / 2;
        for (int i = 0; i < Size; ++i) row(c - i, c + i + 1, Y + i);
    }
}
