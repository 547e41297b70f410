/*
 * Draws outlined and filled figures. A change of kind, angle, pen or brush only invalidates the
 * control; Paint does the drawing, inside the box FigureRect leaves for the pen. TPie shares the
 * pen, brush and box but paints its slice itself.
 */
#include "platform/ui/controls/Shapes.h"

#include <algorithm>
#include <cmath>

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyleSet{csReplicatable});
    SetBounds(Left(), Top(), 65, 65);
    FPen.OnChange = [this](TObject*) { Invalidate(); };
    FBrush.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

// Width 65 with a pen of 3 gives x from 1 to 64. A 65 by 41 control with a pen of 1, squared,
// gives a side of 41 starting at x 12.
TRect TShape::FigureRect(bool Square) const {
    const int pw = FPen.Width();
    int x = pw / 2, y = x;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    if (Square) {
        const int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    return TRect(x, y, x + w, y + h);
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(&FPen);
    c->SetBrush(&FBrush);
    const bool square = FShape == stSquare || FShape == stRoundSquare || FShape == stCircle;
    const TRect r = FigureRect(square);
    const int s = std::min(r.Width(), r.Height());
    switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(r); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(r); break;
    }
}

TPie::TPie(TComponent* AOwner) : TShape(AOwner) { SetShape(stEllipse); }

void TPie::SetAngles(int Start, int End) {
    if (Start == FStartAngle && End == FEndAngle) return;
    FStartAngle = Start;
    FEndAngle = End;
    Invalidate();
}

void TPie::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(&FPen);
    c->SetBrush(&FBrush);
    const TRect r = FigureRect(false);
    // The rays leave the centre towards points far outside the ellipse, so that
    // rounding never moves an edge of the slice.
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    // For a 65 pixel box the rays are 140 long. Their sine is subtracted below because y grows
    // downwards.
    const double reach = 2.0 * std::max(r.Width(), r.Height()) + 10;
    auto ray = [&](int degrees) {
        const double a = degrees * M_PI / 180.0;
        return TPoint{static_cast<int>(std::lround(cx + reach * std::cos(a))),
                      static_cast<int>(std::lround(cy - reach * std::sin(a)))};
    };
    // A full turn such as 0 to 360 would give Pie the same two points as an empty slice, so the
    // angles themselves decide.
    if (((FEndAngle - FStartAngle) % 360 + 360) % 360 == 0 && FEndAngle != FStartAngle) {
        c->Ellipse(r);  // a full turn
        return;
    }
    const TPoint s = ray(FStartAngle), e = ray(FEndAngle);
    c->Pie(r.Left, r.Top, r.Right, r.Bottom, s.X, s.Y, e.X, e.Y);
}
