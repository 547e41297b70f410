// Circled series: settings shared by every series of the kind in a chart, the circle's
// geometry, angle and point conversions, the circle's back colour and gradient, and the
// chart's 3-D view kept aside while the series is shown.
#include <cmath>
#include <typeinfo>

#include "charts/Chart.h"
#include "charts/SeriesCircled.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/DiaProcs.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/DeviceContext.h"

namespace {

Integer CircledRound(double Value) { return Integer(std::nearbyint(Value)); }

} // namespace

TCircledSeries::TCircledSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    auto changed = [this](TObject* Sender) { CanvasChanged(Sender); };
    SetCalcVisiblePoints(false);
    XValues()->SetName(DiaMsg_ValuesAngle);
    FCircleBackColor = clDefault;
    FGradient = std::make_unique<TDiaGradient>(changed);
    FShadow = std::make_unique<TCircledShadow>(changed);
    FFitForMarks = true;
}

TCircledSeries::~TCircledSeries() {
    // The view goes back to the chart before the members are freed, since SetBackupProperties
    // reads FViewBackup. A chart that is itself being destroyed is left alone.
    if (FViewBackup != nullptr && FParentChart != nullptr &&
        !FParentChart->ComponentState().contains(csDestroying))
        SetBackupProperties();
    FViewBackup.reset();
    FShadow.reset();
    FGradient.reset();
}

void TCircledSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCircledSeries*>(Source)) {
        // Written directly, because SetCircled would clear custom radii and, like the radius
        // setters, reach into the other series of the chart.
        FCircled = s->FCircled;
        // The setter also works out FRotationRadians, which is not copied by itself.
        SetRotationAngle(s->FRotationAngle);
        FCustomXRadius = s->FCustomXRadius;
        FCustomYRadius = s->FCustomYRadius;
        FCircleBackColor = s->FCircleBackColor;
        FGradient->Assign(s->FGradient.get());
        FShadow->Assign(s->FShadow.get());
    }
    TChartSeries::Assign(Source);
}

// Compares exact classes, as a dynamic_cast on Other would let its descendants in. A class derived
// from TPieSeries therefore takes a plain TPieSeries, but a TPieSeries refuses the derived one.
bool TCircledSeries::IsOfClassOrAncestor(TChartSeries* Other) const {
    const std::type_info& theirs = typeid(*Other);
    if (theirs == typeid(*this) || theirs == typeid(TCircledSeries)) return true;
    if (theirs == typeid(TPieSeries)) return dynamic_cast<const TPieSeries*>(this) != nullptr;
    return false;
}

// ---- settings shared across the chart

void TCircledSeries::ForEachOfMyKind(const std::function<void(TCircledSeries* Other)>& Action) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        auto* other = dynamic_cast<TCircledSeries*>(chart->GetSeries(t));
        if (other != nullptr && IsOfClassOrAncestor(other)) Action(other);
    }
}

void TCircledSeries::SetCircled(bool Value) {
    Change(FCircled, Value);
    ForEachOfMyKind([Value](TCircledSeries* Other) {
        // Fields are written here instead of calling the setter, which would start the same walk
        // again from every series.
        Other->FCircled = Value;
        // During loading the radii stay, or a stored radius read before this property would be
        // lost.
        if (!Other->ComponentState().contains(csLoading)) {
            Other->FCustomXRadius = 0;
            Other->FCustomYRadius = 0;
        }
    });
}

void TCircledSeries::SetCustomXRadius(Integer Value) {
    Change(FCustomXRadius, Value);
    ForEachOfMyKind([Value](TCircledSeries* Other) { Other->FCustomXRadius = Value; });
}

void TCircledSeries::SetCustomYRadius(Integer Value) {
    Change(FCustomYRadius, Value);
    ForEachOfMyKind([Value](TCircledSeries* Other) { Other->FCustomYRadius = Value; });
}

void TCircledSeries::SetRotationAngle(Integer Value) {
    // Negative angles come back into 0..359 as well.
    Value %= 360;
    if (Value < 0) Value += 360;
    FRotationRadians = Value * Pi / 180;
    Change(FRotationAngle, Value);
}

// ---- the chart's 3-D view while shown

void TCircledSeries::SetActive(bool Value) {
    TChartSeries::SetActive(Value);
    // Runs after the base call because it needs the new Active(): hiding asks for the view to be
    // restored, showing asks for it to be kept.
    SetParentProperties(!Active());
}

void TCircledSeries::SetParentChart(TCustomDiaPanel* Value) {
    // The base call below replaces FParentChart, which is where SetBackupProperties writes, so the
    // view is given back first.
    if (Value == nullptr && FParentChart != nullptr && !FParentChart->ComponentState().contains(csDestroying))
        SetBackupProperties();
    if (Value == FParentChart) return;
    TChartSeries::SetParentChart(Value);
    if (Value != nullptr) SetParentProperties(false);
}

void TCircledSeries::Removed() {
    if (FParentChart != nullptr && !FParentChart->ComponentState().contains(csDestroying)) SetBackupProperties();
    FViewBackup.reset();
    TChartSeries::Removed();
}

void TCircledSeries::SetParentProperties(bool Restore) {
    if (FParentChart == nullptr || FParentChart->ComponentState().contains(csDestroying)) return;
    if (FParentChart->Canvas()->SupportsFullRotation() || FParentChart->View3DOptions() == nullptr) return;
    const bool destroying = ComponentState().contains(csDestroying);
    if (!Restore || (Active() && !destroying)) {
        // An existing backup is left as it is. A second copy would be taken after
        // InitCustom3DOptions has had its turn, and the chart's own settings would be lost.
        if (FViewBackup != nullptr) return;
        FViewBackup = std::make_unique<TView3DOptions>(nullptr);
        FViewBackup->Assign(FParentChart->View3DOptions());
        InitCustom3DOptions();
    } else {
        SetBackupProperties();
    }
}

void TCircledSeries::SetBackupProperties() {
    if (FViewBackup == nullptr) return;
    if (FParentChart != nullptr && FParentChart->View3DOptions() != nullptr) {
        FParentChart->View3DOptions()->Assign(FViewBackup.get());
        FParentChart->Invalidate();
    }
    // With the backup gone a second call does nothing, and the next SetParentProperties(false) can
    // take a fresh copy.
    FViewBackup.reset();
}

// ---- geometry

void TCircledSeries::AdjustCircleRect() {
    TRect& r = CircleBounds;
    // Even spans put the centre on a whole pixel with equal halves: 10 to 111 spans 101, so Right
    // becomes 110, the span 100 and the centre 60.
    if ((r.Right - r.Left) % 2 != 0) --r.Right;
    if ((r.Bottom - r.Top) % 2 != 0) --r.Bottom;
    // Also catches a rectangle turned inside out by the mark margins; it grows from its left and
    // top edges.
    if (r.Right - r.Left < 4) r.Right = r.Left + 4;
    if (r.Bottom - r.Top < 4) r.Bottom = r.Top + 4;
    CircleSpanX = r.Right - r.Left;
    CircleSpanY = r.Bottom - r.Top;
    CentreX = (r.Left + r.Right) / 2;
    CentreY = (r.Top + r.Bottom) / 2;
}

void TCircledSeries::CalcRadius() {
    // Zero means no custom radius. Each axis is decided separately, and a custom radius rewrites
    // the span so that the two agree.
    if (FCustomXRadius != 0) {
        RadiusX = FCustomXRadius;
        CircleSpanX = 2 * RadiusX;
    } else {
        RadiusX = CircleSpanX / 2;
    }
    if (FCustomYRadius != 0) {
        RadiusY = FCustomYRadius;
        CircleSpanY = 2 * RadiusY;
    } else {
        RadiusY = CircleSpanY / 2;
    }
    CircleBounds = {CentreX - RadiusX, CentreY - RadiusY, CentreX + RadiusX, CentreY + RadiusY};
}

void TCircledSeries::AdjustScreenRatio() {
    TCanvas3D* canvas = FParentChart->Canvas();
    const double ratio = canvas->Canvas() != nullptr ? ScreenRatio(canvas->Canvas()) : 0;
    double r = 1;
    if (ratio != 0) {
        // The device's pixel extents against its size in millimetres; millimetres are
        // whole, so a device with square pixels can show a ratio a rounding step off 1.
        const int w = GetDeviceCaps(canvas->Handle(), HORZRES), h = GetDeviceCaps(canvas->Handle(), VERTRES);
        if (w > 0 && h > 0) r = (double(w) / h) / ratio;
        if (std::fabs(r - 1) < 0.02) r = 1;
    }
    // The horizontal radius that looks as long as RadiusY. With r = 1 and radii 200 and 100,
    // fitted is 100 and each side moves in by 100; with radii 80 and 100 the other branch takes 20
    // off top and bottom.
    const Integer fitted = CircledRound(RadiusY * r);
    if (fitted < RadiusX) {
        const Integer d = RadiusX - fitted;
        CircleBounds.Left += d;
        CircleBounds.Right -= d;
    } else {
        const Integer d = RadiusY - CircledRound(RadiusX / r);
        CircleBounds.Top += d;
        CircleBounds.Bottom -= d;
    }
    AdjustCircleRect();
}

void TCircledSeries::DoBeforeDrawValues() {
    TChartSeries::DoBeforeDrawValues();
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    CircleBounds = chart->ChartRect;
    AdjustCircleRect();
    if (Marks()->Visible() && FFitForMarks) {
        TCanvas3D* canvas = chart->Canvas();
        // The font must be on the canvas before the text measurements below.
        canvas->AssignFont(Marks()->Font());
        Integer l = Marks()->Callout()->Length();
        if (Marks()->Frame()->Visible()) l += 2 * Marks()->Frame()->Width();
        const Integer vertical = l + canvas->FontHeight();
        Integer widest = 0;
        // The widest mark is sought over every active series with visible marks, not just this
        // one.
        for (Integer t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            if (s->Active() && s->Marks()->Visible()) widest = std::max(widest, s->MaxMarkWidth());
        }
        // With a callout of 8 and a frame 1 wide, l is 10. A font height of 14 then takes 24 off
        // top and bottom; a "W" of 12 and a widest mark of 40 take 62 off each side.
        const Integer horizontal = canvas->TextWidth("W") + widest + l;
        CircleBounds.Top += vertical;
        CircleBounds.Bottom -= vertical;
        CircleBounds.Left += horizontal;
        CircleBounds.Right -= horizontal;
        AdjustCircleRect();
    } else {
        CheckOtherSeriesMarks();
    }
    if (FCircled) {
        // AdjustScreenRatio compares the radii, so they are worked out first. It changes the
        // bounds and spans, and the last CalcRadius turns those into radii again, with any custom
        // radius winning over the round shape.
        CalcRadius();
        AdjustScreenRatio();
    }
    CalcRadius();
}

void TCircledSeries::CheckOtherSeriesMarks() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    const Integer mine = chart->SeriesList()->IndexOf(this);
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        auto* other = dynamic_cast<TCircledSeries*>(chart->GetSeries(t));
        if (other == nullptr || other == this || !other->Active() || !other->Marks()->Visible()) continue;
        if (typeid(*other) != typeid(*this)) continue;
        // A series further down the list is laid out now, so that its circle is current. Such
        // calls go only to higher positions, so two series cannot keep calling each other.
        if (t > mine) other->DoBeforeDrawValues();
        CircleBounds = other->CircleBounds;
        AdjustCircleRect();
        CalcRadius();
        return;
    }
}

void TCircledSeries::AngleToPos(double Angle, double ARadiusX, double ARadiusY, Integer& X, Integer& Y) const {
    const double a = Angle + FRotationRadians;
    X = CentreX + CircledRound(std::cos(a) * ARadiusX);
    // Screen Y grows downward, hence the minus: without rotation, Pi / 2 lands above the centre.
    Y = CentreY - CircledRound(std::sin(a) * ARadiusY);
}

double TCircledSeries::PointToAngle(Integer X, Integer Y) const {
    double result;
    if (X == CentreX) {
        result = Y < CentreY ? Pi / 2 : -Pi / 2;
    } else if (RadiusX == 0 || RadiusY == 0) {
        result = 0;
    } else {
        // Dividing by the radii turns the ellipse into a circle before the angle is taken. With a
        // rotation of 90 degrees, a point right of the centre gives 0, then -Pi / 2, then 3 Pi / 2
        // after the wrap.
        result = std::atan2(double(CentreY - Y) / RadiusY, double(X - CentreX) / RadiusX);
    }
    if (result < 0) result += 2 * Pi;
    result -= FRotationRadians;
    if (result < 0) result += 2 * Pi;
    return result;
}

double TCircledSeries::PointToRadius(Integer X, Integer Y) {
    TChartAxis* axis = GetVertAxis();
    if (axis == nullptr || RadiusX == 0 || RadiusY == 0) return 0;
    const double min = axis->Minimum(), range = axis->Maximum() - min;
    // For an axis from 0 to 50 and radii of 100, a point 60 right and 80 down gives 30 and 40, so
    // the result is 50, the axis maximum at the rim.
    const double dx = range * (X - CentreX) / RadiusX, dy = range * (Y - CentreY) / RadiusY;
    return min + std::sqrt(dx * dx + dy * dy);
}

TColor TCircledSeries::CalcCircleBackColor() {
    if (FCircleBackColor != clDefault) return FCircleBackColor;
    if (FParentChart == nullptr) return clWhite;
    if (FParentChart->Printing) return clWhite;
    if (auto* chart = dynamic_cast<TCustomChart*>(FParentChart))
        if (!chart->BackWall()->Transparent()) return chart->BackWall()->Color();
    return FParentChart->Color();
}

void TCircledSeries::PrepareLegendCanvas(Integer, TColor& BackColor, TBrushStyle&) {
    BackColor = CalcCircleBackColor();
}

void TCircledSeries::DrawCircleGradient() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr || !FGradient->Visible()) return;
    if (chart->View3D() && !chart->View3DOptions()->Orthogonal()) return;
    TCanvas3D* canvas = chart->Canvas();
    TRect r{CentreX - CircleSpanX / 2, CentreY - CircleSpanY / 2, CentreX + CircleSpanX / 2,
            CentreY + CircleSpanY / 2};
    // The shadow comes first so that the gradient covers the overlap. It takes the flat rectangle
    // and the depth, so r is converted only afterwards.
    if (FShadow->Visible() && FShadow->Size() != 0) FShadow->DrawEllipse(canvas, r, EndZ());
    if (chart->View3D()) r = canvas->CalcRect3D(r, EndZ());
    canvas->ClipEllipse(TRect{r.Left, r.Top, r.Right + 2, r.Bottom + 2}, false);
    FGradient->Draw(canvas, r);
    // Without this, later drawing on the canvas would stay cut to the ellipse.
    canvas->UnClipRectangle();
}
