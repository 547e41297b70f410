// What every chart canvas does on top of its own operations: binding a platform
// canvas, applying the chart's pens and brushes, measuring text, frames, arcs by
// angle, arrows and the clip shapes.
#include "charts/canvas/DiaCanvas.h"

#include <cmath>

#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"

namespace {
Integer RoundInt(double Value) { return Integer(Round(Value)); }
} // namespace

// The platform canvas keeps its own pen, brush and font change notifications: through
// them it selects each one again into its device context once it has changed.
void TDiaCanvas::SetCanvas(TCanvas* ACanvas) {
    // The font, pen and brush belong to ACanvas and are shared with it, so changes made through
    // them show there too. Null clears all four pointers.
    FCanvas = ACanvas;
    FFont = ACanvas != nullptr ? ACanvas->Font() : nullptr;
    FPen = ACanvas != nullptr ? ACanvas->Pen() : nullptr;
    FBrush = ACanvas != nullptr ? ACanvas->Brush() : nullptr;
}

// Needs a canvas bound by SetCanvas, as the pen, brush and font are used without a null check.
void TDiaCanvas::ResetState() {
    FPen->SetColor(clBlack);
    FPen->SetWidth(1);
    FPen->SetStyle(psSolid);
    FBrush->SetColor(clWhite);
    FBrush->SetStyle(bsSolid);
    FFont->SetColor(Cardinal(clBlack));
    FFont->SetStyle({});
    FFont->SetCharset(DEFAULT_CHARSET);
    FFont->SetName(GetDefaultFontName);
    FFont->SetSize(GetDefaultFontSize);
    FBlendTransparency = 0;
    FCurrentFont = nullptr;
    SetBackColor(clWhite);
    SetBackMode(cbmTransparent);
    SetTextAlign(0);
}

// ---- pens and brushes

void TDiaCanvas::AssignVisiblePen(TPen* APen) { AssignVisiblePenColor(APen, APen->Color()); }

void TDiaCanvas::AssignVisiblePenColor(TPen* APen, TColor AColor) {
    if (GetMonochrome()) AColor = clBlack;
    if (auto* chartPen = dynamic_cast<TChartPen*>(APen)) {
        // A hidden pen changes only the style; the colour and width of the canvas pen stay as they
        // were, so a later user must set the style again to draw lines.
        if (!chartPen->Visible()) {
            FPen->SetStyle(psClear);
            return;
        }
        // DiaSetDiaPen sets up the whole pen on this path, so neither Assign nor the width
        // adjustment below is reached.
        if (IsWindowsNT && !GetSupportsFullRotation()) {
            DiaSetDiaPen(FPen, chartPen, AColor, GetHandle());
            return;
        }
    }
    FPen->Assign(APen);
    FPen->SetColor(AColor);
    // GDI still draws a pen of width 0 one pixel wide, so the dashes keep their thickness.
    if (DiaCheckPenWidth && FPen->Style() != psSolid && FPen->Width() == 1) FPen->SetWidth(0);
}

void TDiaCanvas::AssignBrush(TChartBrush* ABrush) { AssignBrushColor(ABrush, ABrush->BackColor(), ABrush->Color()); }

void TDiaCanvas::AssignBrush(TChartBrush* ABrush, TColor AColor) { AssignBrushColor(ABrush, AColor, ABrush->Color()); }

void TDiaCanvas::AssignBrush(TChartBrush* ABrush, TColor AColor, TColor ABackColor) {
    AssignBrushColor(ABrush, AColor, ABackColor);
}

void TDiaCanvas::AssignBrushColor(TChartBrush* ABrush, TColor AColor, TColor ABackColor) {
    if (GetMonochrome()) AColor = clWhite;
    // A picture fills as a pattern: its own colours, or for a one-bit picture the text
    // colour on the background colour.
    auto fillWith = [&](const TPixelSurface& Tile) {
        FBrush->SetStyle(bsClear);
        FBrush->SetPattern(&Tile);
        SetTextColor(GetHandle(), ColorToRGB(AColor));
        SetBackMode(cbmOpaque);
        SetBackColor(ABackColor);
    };
    // A picture comes first, then a pattern, then the plain colour and style. An image that is
    // missing or empty falls through to the next choice.
    TGraphic* graphic = ABrush->FImage ? ABrush->FImage->Graphic() : nullptr;
    if (graphic != nullptr && !graphic->Empty()) {
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
            fillWith(bitmap->Surface());
        } else {
            TBitmap copy;
            copy.SetSize(graphic->Width(), graphic->Height());
            copy.Canvas()->Draw(0, 0, graphic);
            fillWith(copy.Surface());
        }
        return;
    }
    if (const TPixelSurface* pattern = ABrush->Pattern()) {
        fillWith(*pattern);
        return;
    }
    // A pattern left by an earlier brush would otherwise stay on the canvas brush. The colour and
    // style are set only where they differ, so a matching brush is not selected into the device
    // context again.
    if (FBrush->Pattern() != nullptr) FBrush->SetPattern(nullptr);
    if (FBrush->Color() != AColor) FBrush->SetColor(AColor);
    if (FBrush->Style() != ABrush->Style()) FBrush->SetStyle(ABrush->Style());
    if (ABackColor == clNone) {
        SetBackMode(cbmTransparent);
    } else {
        SetBackMode(cbmOpaque);
        SetBackColor(ABackColor);
    }
}

// Goes by the style the canvas brush has now, so the chart brush must be assigned first; assigning
// one afterwards replaces the dark colour.
void TDiaCanvas::InternalDark(TColor AColor, Byte Quantity) {
    const TColor dark = ApplyDark(AColor, Quantity);
    if (FBrush->Style() != bsSolid) SetBackColor(dark);
    else FBrush->SetColor(dark);
}

// ---- text

Integer TDiaCanvas::TextWidth(const String& Text) { return FCanvas->TextExtent(Text).cx; }

Integer TDiaCanvas::TextHeight(const String& Text) { return FCanvas->TextExtent(Text).cy; }

Integer TDiaCanvas::TextWidth(const WideString& Text) { return TextExtent(Text).cx; }

Integer TDiaCanvas::TextHeight(const WideString& Text) { return TextExtent(Text).cy; }

// Measures on the device context itself, whereas the String overloads ask the platform canvas. The
// size starts at zero, which is the answer if the call fails.
TSize TDiaCanvas::TextExtent(const WideString& Text) {
    TSize size{0, 0};
    GetTextExtentPoint32W(GetHandle(), Text.data(), Integer(Text.size()), &size);
    return size;
}

// Measured on a single letter in the font now in force, so it changes with every font assigned.
Integer TDiaCanvas::GetFontHeight() { return TextHeight(String("W")); }

// ---- lines and shapes

void TDiaCanvas::Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, double StartAngle, double EndAngle) {
    // The angles become points on the ellipse for the other Arc overload. Screen Y grows downward,
    // so the sine is subtracted: in the box 0, 0, 100, 60 the centre is (50, 30), 0 degrees gives
    // (100, 30) and 90 degrees gives (50, 0).
    const Integer rx = (Right - Left) / 2, ry = (Bottom - Top) / 2;
    const Integer cx = Left + rx, cy = Top + ry;
    auto at = [&](double Angle) {
        const double a = Angle * DiaPiStep;
        return TPoint{RoundInt(std::cos(a) * rx) + cx, cy - RoundInt(std::sin(a) * ry)};
    };
    const TPoint start = at(StartAngle), end = at(EndAngle);
    Arc(Left, Top, Right, Bottom, start.X, start.Y, end.X, end.Y);
}

void TDiaCanvas::Frame3D(TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width) {
    FPen->SetWidth(1);
    FPen->SetStyle(psSolid);
    // Right and Bottom lie one past the last pixel, so they step in for drawing and out again at
    // the end. A 10 x 10 rectangle at the origin with Width 2 draws its lines at 0 and 9, then 1
    // and 8, and comes back as 2, 2, 8, 8.
    --Rect.Bottom;
    --Rect.Right;
    for (Integer i = 0; i < Width; ++i) {
        FPen->SetColor(TopColor);
        const TPoint top[] = {{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}};
        Polyline(top, 2);
        FPen->SetColor(BottomColor);
        // A GDI polyline leaves out its last pixel, so the line runs to Left - 1 to cover the
        // bottom-left corner, which thus takes BottomColor.
        const TPoint bottom[] = {{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}};
        Polyline(bottom, 2);
        Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

void TDiaCanvas::DoHorizLine(Integer X0, Integer X1, Integer Y) {
    MoveTo(X0, Y);
    LineTo(X1, Y);
}

void TDiaCanvas::DoVertLine(Integer X, Integer Y0, Integer Y1) {
    MoveTo(X, Y0);
    LineTo(X, Y1);
}

void TDiaCanvas::Line(Integer X0, Integer Y0, Integer X1, Integer Y1) {
    MoveTo(X0, Y0);
    LineTo(X1, Y1);
}

// The arrow is laid out along its own axis (u along the arrow, v across it) and turned
// back onto the screen.
void TDiaCanvas::Arrow(bool Filled, double HeadSizePercent, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth,
                       Integer ArrowHeight) {
    // dy is taken upward, against the screen's Y, and the signs in the turn to (u, v) and in back
    // match that; changing one alone would skew the arrow.
    const double dx = ToPoint.X - FromPoint.X, dy = FromPoint.Y - ToPoint.Y;
    const double d = DiaDistance(dx, dy);
    // An arrow of no length has no direction, and the divisions by d below would fail.
    if (!(d > 0)) return;
    // A head longer than the arrow is cut to its length, so it never starts behind FromPoint by
    // more than rounding.
    const double head = std::min<double>(ArrowHeight, double(Round(d)));
    const double s = dy / d, c = dx / d;
    auto back = [&](double U, double V) { return TPoint{RoundInt(U * c + V * s), RoundInt(-U * s + V * c)}; };
    // From (10, 50) to (110, 50) with a head 20 wide and 30 long, c is 1 and s is 0, the tip lies
    // at u = 110, v = 50, and the head's corners come out at (80, 40) and (80, 60).
    const double uTo = ToPoint.X * c - ToPoint.Y * s, vTo = ToPoint.X * s + ToPoint.Y * c;
    const TPoint left = back(uTo - head, vTo - ArrowWidth * 0.5);
    const TPoint right = back(uTo - head, vTo + ArrowWidth * 0.5);
    if (Filled) {
        // Half the shaft's width: 0.005 is a half times a hundredth, so a head 20 wide at 50
        // percent gives 5 either side of the axis.
        const double half = ArrowWidth * HeadSizePercent * 0.005;
        const double uFrom = FromPoint.X * c - FromPoint.Y * s;
        const TPoint shape[] = {back(uFrom, vTo + half), back(uFrom, vTo - half), back(uTo - head, vTo - half),
                                left,
                                ToPoint,
                                right,
                                back(uTo - head, vTo + half)};
        // Polygon takes the index of the last point, so 6 stands for the seven corners.
        Polygon(shape, 6);
        return;
    }
    MoveTo(FromPoint);
    LineTo(ToPoint);
    // The pen is already at the tip, so this draws the right barb; the left one needs a fresh
    // start from the tip.
    LineTo(right);
    Line(ToPoint, left);
}

// ---- clipping

void TDiaCanvas::ClipRectangle(const TRect& Rect, Integer RoundSize) { ClipRoundRectangle(FCanvas, Rect, RoundSize); }

void TDiaCanvas::ClipEllipse(const TRect& Rect, bool Inverted) {
    if (!Inverted) {
        ::ClipEllipse(FCanvas, Rect);
        return;
    }
    // Everything but the ellipse: the ellipse toggled out of the clip in force.
    if (HRGN region = CreateEllipticRgnIndirect(&Rect)) {
        ExtSelectClipRgn(GetHandle(), region, RGN_XOR);
        // The device context keeps its own copy of the clip region, so this handle can be deleted
        // at once.
        DeleteObject(region);
    }
}
