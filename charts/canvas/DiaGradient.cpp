/*
 * Holds the settings of a colour ramp and paints it on a chart canvas. Setters store a changed
 * value and call OnChange, while Assign copies the fields silently. Drawing starts in Draw: a
 * non-zero angle detours through DrawRotated, which calls Draw again on a bitmap with the angle at
 * 0; otherwise the canvas's GradientFill paints, in two halves when a middle colour applies. For a
 * radial direction GradientFill comes back to DrawRadial on a temporary gradient. A visible
 * sub-gradient is blended on last, once the main fill's clip is undone.
 */
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaCanvasProcs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/canvas/DiaBandBrush.h"
#include "charts/canvas/DiaChartPen.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/TypInfo.h"

namespace {


// A colour as a monochrome canvas shows it: the grey of its components' average.
TColor MonochromeFilter(TDiaCanvas* ACanvas, TColor Color) {
    if (!ACanvas->Monochrome()) return Color;
    const COLORREF c = ColorToRGB(Color);
    // The components are added as int, so the sum cannot wrap: yellow (255, 255, 0) gives 510 / 3
    // = 170.
    const Byte grey = Byte((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
    return TColor(RGB(grey, grey, grey));
}

const TTypeInfo* DirectionTypeInfo() {
    return EnumTypeInfo("TGradientDirection", {"gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft",
                                               "gdFromCenter", "gdFromTopLeft", "gdFromBottomLeft", "gdRadial",
                                               "gdDiagonalUp", "gdDiagonalDown"});
}

// The properties every published gradient shares.
template <typename T>
TPublisher<T> GradientProperties(const TPropList& Base) {
    TPublisher<T> p(Base);
    // The last argument of each entry repeats the field's initial value in the class, so a new
    // default must be changed in both places. Visible and SubGradient are left to the callers,
    // whose lists differ there.
    p.Integer("Angle", &T::Angle, &T::SetAngle, 0)
        .Integer("Balance", &T::Balance, &T::SetBalance, 50)
        .Ordinal("Direction", DirectionTypeInfo(), &T::Direction, &T::SetDirection, gdTopBottom)
        .Ordinal("EndColor", ColorTypeInfo(), &T::EndColor, &T::SetEndColor, clYellow)
        .Ordinal("MidColor", ColorTypeInfo(), &T::MidColor, &T::SetMidColor, clNone)
        .Integer("RadialX", &T::RadialX, &T::SetRadialX, 0)
        .Integer("RadialY", &T::RadialY, &T::SetRadialY, 0)
        .Ordinal("StartColor", ColorTypeInfo(), &T::StartColor, &T::SetStartColor, clWhite);
    return p;
}

} // namespace

TCustomDiaGradient::TCustomDiaGradient(TNotifyEvent ChangeEvent) : OnChange(std::move(ChangeEvent)) {}

// TSubGradient is a complete type here, which the unique_ptr needs to delete it.
TCustomDiaGradient::~TCustomDiaGradient() = default;

void TCustomDiaGradient::Changed() {
    if (OnChange) OnChange(this);
}

template <typename T>
void TCustomDiaGradient::Change(T& Field, T Value) {
    // Setting the current value again stops here, so a handler that writes the same value back
    // starts no endless round of notifications.
    if (Field == Value) return;
    Field = Value;
    Changed();
}
// Derived gradients (the series' own among them) change fields of their own through it.
template void TCustomDiaGradient::Change<bool>(bool&, bool);
// The template's body is in this source file, so code elsewhere can rely only on the
// instantiations named here; a field of another type needs a line of its own.
template void TCustomDiaGradient::Change<Integer>(Integer&, Integer);

void TCustomDiaGradient::SetAngle(Integer Value) { Change(FAngle, Value); }
void TCustomDiaGradient::SetBalance(Integer Value) { Change(FBalance, Value); }
void TCustomDiaGradient::SetDirection(TGradientDirection Value) { Change(FDirection, Value); }
void TCustomDiaGradient::SetStartColor(TColor Value) { Change(FStartColor, Value); }
void TCustomDiaGradient::SetEndColor(TColor Value) { Change(FEndColor, Value); }
void TCustomDiaGradient::SetRadialX(Integer Value) { Change(FRadialX, Value); }
void TCustomDiaGradient::SetRadialY(Integer Value) { Change(FRadialY, Value); }
void TCustomDiaGradient::SetVisible(bool Value) { Change(FVisible, Value); }

void TCustomDiaGradient::SetMidColor(TColor Value) {
    // FMidColor keeps its value when the middle colour is taken away: after red, then clNone,
    // UseMiddleColor brings red back.
    if (Value == clNone) {
        Change(FUseMiddle, false);
        return;
    }
    // Both fields are written before the one notification, so a handler never sees the new colour
    // still out of use.
    if (FUseMiddle && FMidColor == Value) return;
    FUseMiddle = true;
    FMidColor = Value;
    Changed();
}

void TCustomDiaGradient::UseMiddleColor() { Change(FUseMiddle, true); }

TSubGradient* TCustomDiaGradient::SubGradient() {
    if (!FSubGradient) {
        // The sub-gradient gets a copy of OnChange as it is now; a handler set on this gradient
        // later does not reach it.
        FSubGradient = std::make_unique<TSubGradient>(OnChange);
        FSubGradient->SetTransparency(50);
    }
    return FSubGradient.get();
}

void TCustomDiaGradient::SetSubGradient(TSubGradient* Value) {
    // The values are copied into our own sub-gradient, so the caller keeps its object; null leaves
    // ours as it is.
    if (Value != nullptr) SubGradient()->Assign(Value);
}

void TCustomDiaGradient::Assign(TPersistent* Source) {
    auto* gradient = dynamic_cast<TCustomDiaGradient*>(Source);
    if (gradient == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // OnChange is not copied: it belongs to this gradient's owner, not to the source's.
    FAngle = gradient->FAngle;
    FBalance = gradient->FBalance;
    FDirection = gradient->FDirection;
    FEndColor = gradient->FEndColor;
    FMidColor = gradient->FMidColor;
    FRadialX = gradient->FRadialX;
    FRadialY = gradient->FRadialY;
    FStartColor = gradient->FStartColor;
    FVisible = gradient->FVisible;
    FUseMiddle = gradient->FUseMiddle;
    if (gradient->FSubGradient) SubGradient()->Assign(gradient->FSubGradient.get());
    else FSubGradient.reset();
}

// ---- drawing

void TCustomDiaGradient::Draw(TDiaCanvas* ACanvas, const TRect& R, Integer RoundSize) {
    // RoundSize is not passed on. The sub-gradient needs no call here either, as the nested Draw
    // paints it into the bitmap and it turns with the rest.
    if (FAngle != 0) {
        DrawRotated(ACanvas, R);
        return;
    }
    const TColor start = MonochromeFilter(ACanvas, FStartColor), end = MonochromeFilter(ACanvas, FEndColor);
    const TColor middle = MonochromeFilter(ACanvas, FMidColor);
    if (RoundSize > 0) ACanvas->ClipRectangle(R, RoundSize);
    const bool diagonal = FDirection == gdDiagonalUp || FDirection == gdDiagonalDown;
    if (FDirection == gdRadial) {
        ACanvas->GradientFill(R, start, end, gdRadial, FBalance, FRadialX, FRadialY);
    } else if (FUseMiddle && !diagonal) {
        // Band 0 lies at the bottom, or the right: the start colour there, the end colour
        // at the top, or the left.
        const Integer cy = (R.Top + R.Bottom) / 2, cx = (R.Left + R.Right) / 2;
        // The halves share the edge at cy or cx, leaving neither gap nor overlap: 101 rows from 0
        // split at 50 into 50 and 51.
        const TRect upper{R.Left, R.Top, R.Right, cy}, lower{R.Left, cy, R.Right, R.Bottom};
        const TRect left{R.Left, R.Top, cx, R.Bottom}, right{cx, R.Top, R.Right, R.Bottom};
        auto fill = [&](const TRect& Half, TColor From, TColor To) {
            ACanvas->GradientFill(Half, From, To, FDirection, 50, 0, 0);
        };
        // GradientFill swaps the two colours for gdBottomTop and gdRightLeft, so those cases pass
        // them the other way round: the upper half gets start, middle and shows start at the top.
        // Both halves are even ramps whatever FBalance says. The centre and corner directions fall
        // to the default and do without the middle colour.
        switch (FDirection) {
        case gdTopBottom: fill(upper, middle, end), fill(lower, start, middle); break;
        case gdBottomTop: fill(upper, start, middle), fill(lower, middle, end); break;
        case gdLeftRight: fill(left, middle, end), fill(right, start, middle); break;
        case gdRightLeft: fill(left, start, middle), fill(right, middle, end); break;
        default: fill(R, start, end); break;
        }
    } else {
        ACanvas->GradientFill(R, start, end, FDirection, FBalance, 0, 0);
    }
    if (RoundSize > 0) ACanvas->UnClipRectangle();
    if (FSubGradient && FSubGradient->Visible()) DrawSubGradient(ACanvas, R, RoundSize);
}

void TCustomDiaGradient::Draw(TDiaCanvas* ACanvas, const TFourPoints& Points) {
    ACanvas->Pen()->SetStyle(psClear);
    // The canvas takes the index of the last point, not the count, hence 3 for four points. The
    // pen's style is not put back here.
    ACanvas->PolygonGradient(Points.data(), 3, this);
}

void TCustomDiaGradient::Draw(TCanvas3D* ACanvas, const TFourPoints& Points, Integer Z) {
    TFourPoints projected;
    for (std::size_t i = 0; i < 4; ++i) projected[i] = ACanvas->Calculate3DPosition(Points[i], Z);
    Draw(static_cast<TDiaCanvas*>(ACanvas), projected);
}

void TCustomDiaGradient::Draw(TCanvas3D* ACanvas, TPointArray& Points, Integer Z, bool Is3D) {
    if (Points.empty()) return;
    // The caller's points are overwritten, so passing the same array again with Is3D would project
    // it twice.
    if (Is3D)
        for (TPoint& p : Points) p = ACanvas->Calculate3DPosition(p, Z);
    ACanvas->PolygonGradient(Points.data(), Integer(Points.size()) - 1, this);
}

void TCustomDiaGradient::DrawSubGradient(TDiaCanvas* ACanvas, const TRect& R, Integer RoundSize) {
    TSubGradient* sub = SubGradient();
    TDiaBlend* blend = ACanvas->BeginBlending(R, sub->Transparency());
    // Runs on leaving the method, also by an exception, so a begun blend is always ended.
    TScopeExit endBlending([&] { ACanvas->EndBlending(blend); });
    if (sub->Direction() == gdRadial) sub->DrawRadial(ACanvas, R);
    else sub->Draw(ACanvas, R, RoundSize);
}

namespace {

// Keeps the canvas pen's style and the brush's colour and style over a drawing.
struct TPenBrushScope {
    // Must be built before the drawing changes pen or brush, since it restores what it finds here.
    explicit TPenBrushScope(TDiaCanvas* ACanvas)
        : Canvas(ACanvas), PenStyle(ACanvas->Pen()->Style()), BrushColor(ACanvas->Brush()->Color()),
          BrushStyle(ACanvas->Brush()->Style()) {}
    ~TPenBrushScope() {
        Canvas->Pen()->SetStyle(PenStyle);
        Canvas->Brush()->SetColor(BrushColor);
        Canvas->Brush()->SetStyle(BrushStyle);
    }
    TDiaCanvas* Canvas;
    TPenStyle PenStyle;
    TColor BrushColor;
    TBrushStyle BrushStyle;
};

} // namespace

void TCustomDiaGradient::DrawRadial(TDiaCanvas* ACanvas, const TRect& R) {
    const TRect r = OrientRectangle(R);
    ACanvas->ClipRectangle(r);
    {
        TPenBrushScope scope(ACanvas);
        const Integer width = r.Right - r.Left, height = r.Bottom - r.Top;
        Integer n = std::min(255, std::max(width, height));
        // An empty rectangle gives n = 0, which would divide by zero below.
        if (n > 0) {
            // Half the size is cut into n steps: 200 x 100 gives n = 200, ex = 0.5 and ey = 0.25,
            // so ellipse 100 reaches 50 by 25 pixels from the centre.
            const double k = 1.0 / n, ex = width * 0.5 * k, ey = height * 0.5 * k;
            const COLORREF start = ColorToRGB(FStartColor), end = ColorToRGB(FEndColor);
            const double start3[3] = {double(GetRValue(start)), double(GetGValue(start)), double(GetBValue(start))};
            double d[3] = {GetRValue(end) - start3[0], GetGValue(end) - start3[1], GetBValue(end) - start3[2]};
            if (FBalance == 50)
                for (double& v : d) v /= n;
            ACanvas->Pen()->SetStyle(psClear);
            // The end colour goes down first because the largest ellipse leaves the corners bare,
            // and more when RadialX or RadialY shifts the centre.
            ACanvas->Brush()->SetColor(FEndColor);
            ACanvas->FillRect(r);
            if (width % 2 != 0 || height % 2 != 0) --n;
            const double cx = FRadialX + 1 + (r.Left + r.Right) * 0.5, cy = FRadialY + 1 + (r.Top + r.Bottom) * 0.5;
            // Balance 0 gives 0.5 and 100 gives 2: halfway out, q is about 0.71 (nearer the end
            // colour) or 0.25 (nearer the start). Balance 50 bypasses this for a straight ramp.
            const double exponent = FBalance * 0.015 + 0.5;
            TBandBrush brush(ACanvas);
            // Largest first, as each smaller ellipse paints over the middle of the one before.
            for (Integer i = n; i >= 0; --i) {
                const double q = FBalance == 50 ? i : std::pow(double(i + 1) / (n + 1), exponent);
                auto component = [&](int c) {
                    // Balance has no limits, and a negative exponent lifts q above 1; clamping
                    // before the cast keeps the byte from wrapping.
                    return Byte(std::clamp<Int64>(Int64(start3[c]) + Round(q * d[c]), 0, 255));
                };
                brush.SetColor(RGB(component(0), component(1), component(2)));
                ACanvas->Ellipse(RoundInt(cx - ex * i), RoundInt(cy - ey * i), RoundInt(cx + ex * i),
                                 RoundInt(cy + ey * i));
            }
        }
    }
    ACanvas->UnClipRectangle();
    if (FSubGradient && FSubGradient->Visible()) DrawSubGradient(ACanvas, R, 0);
}

void TCustomDiaGradient::DrawRotated(TDiaCanvas* ACanvas, const TRect& R) {
    const Integer w = R.Right - R.Left, h = R.Bottom - R.Top;
    const double a = (360 - FAngle) * DiaPiStep, c = std::cos(a), s = std::sin(a);
    Integer width, height;
    // The sign picks the sum or the difference so that the two parts add up in size. For 100 x 50
    // with c = 0.6 and s = 0.8 the width is 60 + 40 + 2 = 102; with s = -0.8 the subtraction gives
    // the same.
    if (s * c > 0) {
        width = std::abs(RoundInt(w * c + h * s)) + 2;
        height = std::abs(RoundInt(w * s + h * c)) + 2;
    } else {
        width = std::abs(RoundInt(w * c - h * s)) + 2;
        height = std::abs(RoundInt(w * s - h * c)) + 2;
    }
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    {
        TDiaCanvas3D unturned;
        unturned.SetUseBuffer(false);
        unturned.SetMonochrome(ACanvas->Monochrome());
        unturned.InitWindow(bitmap.Canvas(), nullptr, clWhite, false, {0, 0, width, height});
        struct TAngleScope {
            Integer& Angle;
            Integer Saved;
            ~TAngleScope() { Angle = Saved; }
        } angle{FAngle, FAngle};
        // With the angle still set, Draw would call DrawRotated again without end. The field is
        // written directly to avoid a notification, and the scope restores it before the rotation
        // hook receives this gradient.
        FAngle = 0;
        Draw(&unturned, TRect{0, 0, width, height}, 0);
    }
    if (DiaGradientRotate != nullptr) DiaGradientRotate(this, &bitmap);
    ACanvas->ClipRectangle(R);
    // The size is read back from the bitmap because the hook may have changed it; what overhangs R
    // is cut by the clip.
    ACanvas->Draw(R.Left - (bitmap.Width() - w) / 2, R.Top - (bitmap.Height() - h) / 2, &bitmap);
    const TBrushStyle style = ACanvas->Brush()->Style();
    ACanvas->Brush()->SetStyle(bsClear);
    // With a clear brush this adds just the current pen's outline over the bitmap.
    ACanvas->Rectangle(R);
    ACanvas->Brush()->SetStyle(style);
    ACanvas->UnClipRectangle();
}

// ---- published gradients

const TPropList& TDiaGradient::PublishedProperties() const {
    // Built on the first call and shared by all instances. The stored test is HasSubGradient
    // because the getter would create a sub-gradient just by being asked.
    static const TPropList list = GradientProperties<TDiaGradient>(TPersistent::PublishedProperties())
                                      .Object("SubGradient", &TDiaGradient::SubGradient, &TDiaGradient::SetSubGradient)
                                      .Stored(&TDiaGradient::HasSubGradient)
                                      .Boolean("Visible", &TDiaGradient::Visible, &TDiaGradient::SetVisible, false)
                                      .List();
    return list;
}

void TSubGradient::Assign(TPersistent* Source) {
    TCustomDiaGradient::Assign(Source);
    // A source that is a plain gradient has no transparency to give, so ours stays.
    if (auto* sub = dynamic_cast<TSubGradient*>(Source)) FTransparency = sub->FTransparency;
}

void TSubGradient::SetTransparency(TDiaTransparency Value) {
    // Limited before the comparison: 150 becomes 100, and raises no notification if 100 was
    // already set.
    Change(FTransparency, std::min<TDiaTransparency>(Value, 100));
}

const TPropList& TSubGradient::PublishedProperties() const {
    static const TPropList list =
        GradientProperties<TSubGradient>(TPersistent::PublishedProperties())
            .Integer("Transparency", &TSubGradient::Transparency, &TSubGradient::SetTransparency, 50)
            .Boolean("Visible", &TSubGradient::Visible, &TSubGradient::SetVisible, false)
            .List();
    return list;
}

void TDiaFontGradient::Assign(TPersistent* Source) {
    TDiaGradient::Assign(Source);
    if (auto* font = dynamic_cast<TDiaFontGradient*>(Source)) FOutline = font->FOutline;
}

void TDiaFontGradient::SetOutline(bool Value) { Change(FOutline, Value); }

const TPropList& TDiaFontGradient::PublishedProperties() const {
    // Extends the finished TDiaGradient list, so a property added there appears here too.
    static const TPropList list =
        TPublisher<TDiaFontGradient>(TDiaGradient::PublishedProperties())
            .Boolean("Outline", &TDiaFontGradient::Outline, &TDiaFontGradient::SetOutline, false)
            .List();
    return list;
}
