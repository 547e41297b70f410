/*
 * Paints the offset copy of a shape that lies beneath it: hard-edged, as a blurred picture
 * multiplied onto an off-screen bitmap, or as fading lines or a radial gradient where there is no
 * such bitmap. Both Draw overloads and DrawEllipse open a TShadowScope, call PrepareCanvas and
 * then choose by FSmooth and ValidCanvas; the scope's end closes the blend held in FBlend and puts
 * the pen's style and colour back. The blurred way runs through DrawSmooth, which makes a
 * polygon's picture afresh and takes other shapes' pictures from a store kept per thread.
 */
#include "charts/canvas/DiaShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaGradient.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"

TDiaShadow::TDiaShadow(TNotifyEvent ChangeEvent) : OnChange(std::move(ChangeEvent)) {}

TDiaShadow::~TDiaShadow() = default;

void TDiaShadow::Changed() {
    if (OnChange) OnChange(this);
}

// Stores before notifying, so a handler that reads the shadow sees the new value. An equal value
// returns early and notifies nobody.
template <typename T>
void TDiaShadow::Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
}

void TDiaShadow::SetClip(bool Value) { Change(FClip, Value); }
void TDiaShadow::SetColor(TColor Value) { Change(FColor, Value); }
void TDiaShadow::SetHorizSize(Integer Value) { Change(FHorizSize, Value); }
void TDiaShadow::SetVertSize(Integer Value) { Change(FVertSize, Value); }
void TDiaShadow::SetSmooth(bool Value) { Change(FSmooth, Value); }
void TDiaShadow::SetSmoothBlur(Integer Value) { Change(FSmoothBlur, Value); }
void TDiaShadow::SetTransparency(TDiaTransparency Value) {
    Change(FTransparency, std::min<TDiaTransparency>(Value, 100));
}
void TDiaShadow::SetVisible(bool Value) { Change(FVisible, Value); }

Integer TDiaShadow::Size() const { return std::max(std::abs(FHorizSize), std::abs(FVertSize)); }

// These are two separate changes: when both offsets differ from Value, OnChange fires twice, the
// first time with only the horizontal one set.
void TDiaShadow::SetSize(Integer Value) {
    SetHorizSize(Value);
    SetVertSize(Value);
}

// FullDraw, OnChange and the defaults also stay the receiver's own, so its stored checks keep
// comparing with its own owner's values. Null or another kind of source goes to TPersistent.
void TDiaShadow::Assign(TPersistent* Source) {
    if (auto* shadow = dynamic_cast<TDiaShadow*>(Source)) {
        FColor = shadow->FColor;
        FHorizSize = shadow->FHorizSize;
        FSmooth = shadow->FSmooth;
        FSmoothBlur = shadow->FSmoothBlur;
        FTransparency = shadow->FTransparency;
        FVertSize = shadow->FVertSize;
        FVisible = shadow->FVisible;
        return;
    }
    TPersistent::Assign(Source);
}

void TDiaShadow::InitValues(TColor AColor, Integer ASize) {
    FColor = FDefaultColor = AColor;
    FHorizSize = FVertSize = FDefaultSize = ASize;
}

// The Stored conditions compare with this instance's defaults, since owners differ: after
// InitValues(clBlack, 3) an offset of 3 is not stored, but 0 is. The list is built once for all
// shadows, so the conditions take the shadow as a parameter.
const TPropList& TDiaShadow::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TDiaShadow>(TPersistent::PublishedProperties())
            .Boolean("Clip", &TDiaShadow::Clip, &TDiaShadow::SetClip, false)
            .Ordinal("Color", ColorTypeInfo(), &TDiaShadow::Color, &TDiaShadow::SetColor)
            .Stored([](TDiaShadow* s) { return s->FColor != s->FDefaultColor; })
            .Integer("HorizSize", &TDiaShadow::HorizSize, &TDiaShadow::SetHorizSize)
            .Stored([](TDiaShadow* s) { return s->FHorizSize != s->FDefaultSize; })
            .Boolean("Smooth", &TDiaShadow::Smooth, &TDiaShadow::SetSmooth, true)
            .Integer("SmoothBlur", &TDiaShadow::SmoothBlur, &TDiaShadow::SetSmoothBlur, 0)
            .Integer("Transparency", &TDiaShadow::Transparency, &TDiaShadow::SetTransparency, 0)
            .Integer("VertSize", &TDiaShadow::VertSize, &TDiaShadow::SetVertSize)
            .Stored([](TDiaShadow* s) { return s->FVertSize != s->FDefaultSize; })
            .Boolean("Visible", &TDiaShadow::Visible, &TDiaShadow::SetVisible)
            .Stored([](TDiaShadow* s) { return s->FVisible != s->FDefaultVisible; })
            .List();
    return list;
}

// ---- drawing

bool TDiaShadow::ValidCanvas(TCanvas3D* ACanvas) {
    auto* canvas = dynamic_cast<TDiaCanvas3D*>(ACanvas);
    return canvas != nullptr && !canvas->Metafiling && canvas->Bitmap() != nullptr &&
           canvas->Canvas() == canvas->Bitmap()->Canvas();
}

bool TDiaShadow::PrepareCanvas(TCanvas3D* ACanvas, const TRect& R, Integer Z) {
    if (FColor == clNone || (FHorizSize == 0 && FVertSize == 0)) return false;
    // A smooth shadow on a bitmap is multiplied in as a picture and needs neither brush nor pen;
    // the other ways start from a solid fill without an outline.
    if (!FSmooth || !ValidCanvas(ACanvas)) {
        ACanvas->Brush()->SetStyle(bsSolid);
        ACanvas->Brush()->SetColor(FColor);
        ACanvas->Pen()->SetStyle(psClear);
    }
    if (FTransparency != 0) {
        // The blend must cover the place where the shadow lands, not the shape: 10..20 with an
        // offset of 3 blends 13..23, projected for depth Z.
        const TRect shifted{R.Left + FHorizSize, R.Top + FVertSize, R.Right + FHorizSize, R.Bottom + FVertSize};
        FBlend = ACanvas->BeginBlending(ACanvas->RectFromRectZ(shifted, Z), FTransparency);
    }
    return true;
}

void TDiaShadow::FinishBlending(TCanvas3D* ACanvas) {
    if (FTransparency == 0 || FBlend == nullptr) return;
    TDiaBlend* blend = FBlend;
    // Forgotten before it is ended, so a second call finds nothing to end.
    FBlend = nullptr;
    ACanvas->EndBlending(blend);
}

namespace {

// Keeps the canvas pen's style and colour over a shadow's drawing, and ends its blend
// however the drawing ends.
struct TShadowScope {
    // Must be built before PrepareCanvas, which may clear the pen, so that the caller's style and
    // colour are the ones saved. The brush is not saved, so later drawing has to set its own.
    TShadowScope(TDiaShadow& AShadow, TCanvas3D* ACanvas)
        : Shadow(AShadow), Canvas(ACanvas), Style(ACanvas->Pen()->Style()), Color(ACanvas->Pen()->Color()) {}
    ~TShadowScope() {
        Shadow.FinishBlending(Canvas);
        Canvas->Pen()->SetStyle(Style);
        Canvas->Pen()->SetColor(Color);
    }
    TDiaShadow& Shadow;
    TCanvas3D* Canvas;
    TPenStyle Style;
    TColor Color;
};

// How much each line of a graded shadow brightens: the colour reaches white over Count lines.
Byte GradeStep(TColor Color, Integer Count) {
    // Silver, 192 in each component, over 3 lines gives (255 - 192) / 3 = 21. Count must not be
    // zero; Draw asks only for positive offsets.
    const COLORREF c = ColorToRGB(Color);
    const double average = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3.0;
    return Byte(std::clamp<Int64>(Round((255 - average) / Count), 0, 255));
}

} // namespace

void TDiaShadow::Draw(TCanvas3D* ACanvas, const TRect& R, Integer RoundSize, Integer Z) {
    TShadowScope scope(*this, ACanvas);
    if (!PrepareCanvas(ACanvas, R, Z)) return;
    const Integer H = FHorizSize, V = FVertSize;
    const bool valid = ValidCanvas(ACanvas);
    // Hard edges also serve a smooth shadow on a canvas that has full rotation but no usable
    // bitmap; the fading lines further down are for canvases with neither.
    if (!FSmooth || Size() == 0 || (!valid && ACanvas->SupportsFullRotation())) {
        if (RoundSize >= 1) {
            ACanvas->RoundRect(R.Left + H, R.Top + V, R.Right + H, R.Bottom + V, RoundSize, RoundSize);
        } else if (ACanvas->RotationDisableDepth() == 0) {
            // Only what the box leaves uncovered is filled, one strip below and one at the right:
            // a box 0..10 both ways with offsets of 3 gets 3..13 by 10..13 and 10..13 by 3..13.
            ACanvas->Rectangle(TRect{R.Left + H, R.Bottom, R.Right + H, R.Bottom + V}, Z);
            ACanvas->Rectangle(TRect{R.Right, R.Top + V, R.Right + H, R.Bottom + V}, Z);
        } else {
            // Here the side follows the offset's sign: 3 fills below the box, -3 above it, and a
            // zero offset adds no strip.
            if (V > 0) ACanvas->Rectangle(R.Left + H, R.Bottom, R.Right + H, R.Bottom + 1 + V);
            else if (V < 0) ACanvas->Rectangle(R.Left + H, R.Top + 1, R.Right + H, R.Top + V);
            if (H > 0) ACanvas->Rectangle(R.Right, R.Top + V, R.Right + 1 + H, R.Bottom + V + 1);
            else if (H < 0) ACanvas->Rectangle(R.Left + 1, R.Top + V, R.Left + H, R.Bottom + V + 1);
        }
        return;
    }
    if (valid) {
        DrawSmooth(ACanvas, R, false, false, RoundSize, nullptr, -1);
        return;
    }
    // No bitmap to blur on: lines that fade from the shadow colour to white.
    if (RoundSize >= 1) {
        ACanvas->RoundRect(R.Left + H, R.Top + V, R.Right + H, R.Bottom + V, RoundSize, RoundSize);
        return;
    }
    TPen* pen = ACanvas->Pen();
    pen->SetStyle(psSolid);
    const bool rotated = ACanvas->RotationDisableDepth() == 0;
    if (V > 0) {
        pen->SetColor(FColor);
        const Byte step = GradeStep(FColor, V);
        for (Integer i = 1; i <= V; ++i) {
            // Each line ends one pixel further right than the last, which mitres the corner: for a
            // box 0..10 with offsets of 3, the lines at y 10, 11 and 12 end at x 10, 11 and 12.
            const Integer y = R.Bottom + i - 1, x0 = R.Left + H, x1 = R.Right + H + i - V - 1;
            if (rotated) ACanvas->HorizLine3D(x0, x1, y, Z);
            else ACanvas->DoHorizLine(x0, x1, y);
            // Brightened only after drawing, so the line touching the box keeps the full shadow
            // colour.
            pen->SetColor(ApplyBright(pen->Color(), step));
        }
    }
    if (H > 0) {
        pen->SetColor(FColor);
        const Byte step = GradeStep(FColor, H);
        for (Integer i = 1; i <= H; ++i) {
            const Integer x = R.Right + i - 1, y0 = R.Top + V, y1 = R.Bottom + V + i - H - 1;
            // This pixel lies one left and one up from the line's end, so with equal offsets it
            // runs along the diagonal where both sets of lines meet.
            const Integer px = R.Right + i - 2, py = R.Bottom + V + i - H - 2;
            if (rotated) {
                ACanvas->VertLine3D(x, y0, y1, Z);
                ACanvas->SetPixel3D(px, py, Z, pen->Color());
            } else {
                ACanvas->DoVertLine(x, y0, y1);
                ACanvas->SetPixel(px, py, pen->Color());
            }
            pen->SetColor(ApplyBright(pen->Color(), step));
        }
    }
}

// A polygon's and an ellipse's shadows lie HorizSize and VertSize from the shape, as a
// rectangle's do: the smooth shadow takes the shape's own bounds and offsets them once.
void TDiaShadow::Draw(TCanvas3D* ACanvas, const TPoint* Points, Integer High) {
    if (High < 0) return;
    TShadowScope scope(*this, ACanvas);
    const TRect bounds = PolygonBounds(Points, High);
    if (!PrepareCanvas(ACanvas, bounds, 0)) return;
    if (FSmooth && ValidCanvas(ACanvas)) {
        TPointArray relative(Points, Points + High + 1);
        // The picture is drawn in a bitmap of its own, so the points give up their place on the
        // canvas; DrawSmooth restores it from bounds.
        for (TPoint& p : relative) p = {p.X - bounds.Left, p.Y - bounds.Top};
        DrawSmooth(ACanvas, bounds, true, false, 0, relative.data(), High);
        return;
    }
    TPointArray shifted(Points, Points + High + 1);
    for (TPoint& p : shifted) p = {p.X + FHorizSize, p.Y + FVertSize};
    ACanvas->Polygon(shifted.data(), High);
}

void TDiaShadow::DrawEllipse(TCanvas3D* ACanvas, const TRect& R, Integer Z) {
    TShadowScope scope(*this, ACanvas);
    if (!PrepareCanvas(ACanvas, R, Z)) return;
    const TRect shifted{R.Left + FHorizSize, R.Top + FVertSize, R.Right + FHorizSize, R.Bottom + FVertSize};
    if (!FSmooth) {
        ACanvas->EllipseWithZ(shifted, Z);
        return;
    }
    if (ValidCanvas(ACanvas)) {
        // R goes in unshifted because DrawSmooth applies the offset itself; the shifted rectangle
        // would move the shadow twice.
        DrawSmooth(ACanvas, ACanvas->CalcRect3D(R, Z), false, true, 0, nullptr, -1);
        return;
    }
    // A dark centre fading to a light rim, inside the shadow's ellipse.
    const TRect target = ACanvas->CalcRect3D(shifted, Z);
    ACanvas->ClipEllipse(target, false);
    TCustomDiaGradient gradient;
    gradient.SetDirection(gdRadial);
    gradient.SetStartColor(ApplyDark(FColor, 128));
    gradient.SetEndColor(ApplyBright(FColor, 32));
    gradient.DrawRadial(ACanvas, target);
    ACanvas->UnClipRectangle();
}

namespace {

// What makes two smooth shadows' pictures alike: the shape (a rectangle, rounded or
// not, or an ellipse; a polygon's points are not kept) and its size, the offsets, the
// blur and the colour.
struct TShadowPictureKey {
    // Whatever SmoothPicture reads must be part of the key, or a shadow would get a picture made
    // for other settings. Position and transparency are left out because they act only when the
    // picture is laid down.
    Integer Width = 0, Height = 0, HorizSize = 0, VertSize = 0, SmoothBlur = 0, RoundSize = 0;
    TColor Color = clNone;
    bool Ellipse = false, FullDraw = false;
    bool operator==(const TShadowPictureKey&) const = default;
};

struct TShadowPictureKeyHash {
    std::size_t operator()(const TShadowPictureKey& K) const {
        std::size_t h = 0;
        for (Int64 v : {Int64(K.Width), Int64(K.Height), Int64(K.HorizSize), Int64(K.VertSize), Int64(K.SmoothBlur),
                        Int64(K.RoundSize), Int64(K.Color), Int64(K.Ellipse), Int64(K.FullDraw)})
            h = h * 1000003u ^ std::hash<Int64>()(v);
        return h;
    }
};

// The pictures of the smooth shadows drawn on this thread: a chart's marks are many
// boxes of a few sizes, each casting the same shadow. Bounded by count and by pixels:
// past either bound all are let go and the keeping starts again.
class TShadowPictures {
public:
    // The total is 1048576 pixels and the limit for one picture 65536, as in 256 by 256, so a
    // picture small enough to keep always fits after a clearing.
    static constexpr std::size_t kMaxPictures = 256;
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 20;
    static constexpr std::size_t kMaxPicturePixels = std::size_t{1} << 16;  // larger ones are made each time

    // The returned picture is good only until the next Get on this thread, which may clear the
    // store or overwrite FMade; use it at once and keep no reference.
    template <typename F>
    const TPixelSurface& Get(const TShadowPictureKey& Key, F Make) {
        auto found = FPictures.find(Key);
        if (found != FPictures.end()) return found->second;
        FMade = Make();
        const std::size_t pixels = FMade.Pixels.size();
        if (pixels > kMaxPicturePixels) return FMade;
        if (FPictures.size() >= kMaxPictures || FPixels + pixels > kMaxPixels) {
            FPictures.clear();
            FPixels = 0;
        }
        FPixels += pixels;
        return FPictures.emplace(Key, std::move(FMade)).first->second;
    }

    static TShadowPictures& OfThread() {
        static thread_local TShadowPictures pictures;
        return pictures;
    }

private:
    std::unordered_map<TShadowPictureKey, TPixelSurface, TShadowPictureKeyHash> FPictures;
    std::size_t FPixels = 0;
    TPixelSurface FMade;  // a picture too large to keep, until the next
};

} // namespace

TPixelSurface TDiaShadow::SmoothPicture(const TRect& R, bool IsPolygon, bool IsEllipse, Integer RoundSize,
                                        const TPoint* Points, Integer High) const {
    const Integer h = std::abs(FHorizSize), v = std::abs(FVertSize);
    TBitmap shape;
    shape.SetPixelFormat(pf24bit);
    // Each side gets a margin as wide as the offset, which is also the blur's radius: a shape 10
    // wide with an offset of 3 or -3 takes 10 + 2 * 3 + 1 = 17 pixels and lies at 3..13. The
    // minimum of 1 covers an inverted R.
    shape.SetSize(std::max(1, R.Right + 2 * h - R.Left + 1), std::max(1, R.Bottom + 2 * v - R.Top + 1));
    TCanvas* c = shape.Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->Pen()->SetStyle(psClear);
    const TRect inset{h, v, h + R.Right - R.Left, v + R.Bottom - R.Top};
    if (IsPolygon) {
        TPointArray moved(Points, Points + High + 1);
        for (TPoint& p : moved) p = {p.X + h, p.Y + v};
        c->Polygon(moved);
    } else if (IsEllipse) {
        c->Ellipse(inset);
    } else if (RoundSize != 0) {
        c->RoundRect(inset.Left, inset.Top, inset.Right, inset.Bottom, RoundSize, RoundSize);
    } else {
        c->Rectangle(inset);
    }
    // Computing only the right and bottom fringes suits a plain rectangle; curves, cut corners and
    // polygons let the shadow show elsewhere, so they are computed whole.
    return DiaShadowPicture(&shape, FHorizSize, FVertSize, (FSmoothBlur + 180) * 0.01,
                            IsPolygon || IsEllipse || FullDraw || RoundSize != 0);
}

void TDiaShadow::DrawSmooth(TCanvas3D* ACanvas, const TRect& R, bool IsPolygon, bool IsEllipse, Integer RoundSize,
                            const TPoint* Points, Integer High) {
    auto make = [&] { return SmoothPicture(R, IsPolygon, IsEllipse, RoundSize, Points, High); };
    TPixelSurface polygon;
    // A polygon's picture stays in the local variable: the key carries no points, so two polygons
    // of one size would be taken for each other.
    const TPixelSurface& picture =
        IsPolygon ? (polygon = make())
                  : TShadowPictures::OfThread().Get({R.Right - R.Left, R.Bottom - R.Top, FHorizSize, FVertSize,
                                                     FSmoothBlur, RoundSize, FColor, IsEllipse, FullDraw},
                                                    make);
    // The picture multiplies what lies under it: within the picture's clipping when the
    // shadow is clipped, else over all of it.
    HDC dc = ACanvas->Handle();
    // The shape lies one offset inside the picture, so a positive offset needs no move: R.Left 100
    // with 3 shows it at 103. With -3 the picture starts at 94 and the shape shows at 97.
    const Integer left = R.Left - (FHorizSize < 0 ? 2 * std::abs(FHorizSize) : 0);
    const Integer top = R.Top - (FVertSize < 0 ? 2 * std::abs(FVertSize) : 0);
    // The clip region is dropped for the multiply alone; RestoreDC brings the caller's clipping
    // back.
    const int saved = FClip ? 0 : SaveDC(dc);
    if (!FClip) SelectClipRgn(dc, nullptr);
    MultiplyPicture(dc, left, top, picture);
    if (!FClip) RestoreDC(dc, saved);
}
