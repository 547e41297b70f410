// The filters that change pixels where they are: colours, greys, brightness, contrast,
// gamma, mosaic, mirrored rows and columns, bevel, and the convolutions' weights; and
// the conversions between RGB and hue, luminance and saturation.
#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"

namespace {

// The wide parameter lets callers add and subtract freely before the result is narrowed: 300
// becomes 255 and -20 becomes 0 instead of wrapping round.
Byte ClampByte(Int64 Value) { return Byte(std::clamp<Int64>(Value, 0, 255)); }

// R kept inside the rows (inclusive corners); false when nothing is left.
bool Inside(TRect& R, const TDiaScanLines& Rows, TBitmap* Bitmap) {
    // No rows means the base could not supply any, and the filter ends without a change. R is cut
    // in place, so callers pass a copy of their constant rectangle.
    if (Rows.empty()) return false;
    R.Left = std::max(0, R.Left);
    R.Top = std::max(0, R.Top);
    R.Right = std::min(Bitmap->Width() - 1, R.Right);
    R.Bottom = std::min(Integer(Rows.size()) - 1, R.Bottom);
    // A rectangle beyond the bitmap comes out crossed: Left = 120 on 100 columns leaves Right at
    // 99, and the answer is false.
    return R.Left <= R.Right && R.Top <= R.Bottom;
}

// Change receives the pixel by reference, so what it assigns goes straight into the bitmap.
// Nothing is checked here: R must already have been through Inside, or lie within a rectangle that
// has.
template <typename F>
void EachPixel(const TDiaScanLines& Rows, const TRect& R, F Change) {
    for (Integer y = R.Top; y <= R.Bottom; ++y)
        for (Integer x = R.Left; x <= R.Right; ++x) Change(Rows[y][x]);
}

// One function serves all three channels, so it suits changes that do not depend on the other
// channels of the pixel.
template <typename F>
void EachChannel(const TDiaScanLines& Rows, const TRect& R, F Change) {
    EachPixel(Rows, R, [&](TRGB& P) {
        P.Blue = Change(P.Blue);
        P.Green = Change(P.Green);
        P.Red = Change(P.Red);
    });
}

// Percentages pass through single precision before they are multiplied, and the rounding that
// follows works on that value.
float AsSingle(double Value) { return float(Value); }

} // namespace

// ---- colours in hue, luminance and saturation

void RGBToHLS(const TRGB& Color, Word& Hue, Word& Luminance, Word& Saturation) {
    const Integer r = Color.Red, g = Color.Green, b = Color.Blue;
    const Integer mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float s = float(mx + mn);
    // The largest and smallest channel together give 0..510, scaled here to 0..240.
    const float l = (s * 240 + 255) / 510;
    // These values stand for a grey. Its channels are all equal, so it must skip the block below,
    // where d would be 0 as a divisor.
    float h = 160, sat = 0;
    if (mx != mn) {
        const float d = float(mx - mn);
        // Saturation is the spread of the channels against the widest spread possible at this
        // luminance: s in the dark half, 510 - s in the bright half.
        sat = l <= 120 ? (d * 240 + s / 2) / s : (d * 240 + 255 - s / 2) / (510 - s);
        // Measures how far a channel lies below the largest one, from 0 to 40. The added half
        // cancels out when two distances are subtracted.
        auto distance = [&](Integer C) { return ((mx - C) * 40 + d / 2) / d; };
        const float rd = distance(r), gd = distance(g), bd = distance(b);
        // The largest channel picks the third of the circle: red around 0, green around 80, blue
        // around 160. The other two shift the hue by up to 40 either way. Yellow has red and green
        // at 255, so the red branch gives 40.
        if (mx == r) h = bd - gd;
        else if (mx == g) h = 80 + rd - bd;
        else h = 160 + gd - rd;
        // Red with more blue than green falls below 0: magenta gives -40, which becomes 200.
        if (h < 0) h += 240;
        if (h > 240) h -= 240;
    }
    Hue = Word(Round(h));
    Luminance = Word(Round(l));
    Saturation = Word(Round(sat));
}

TRGB HLSToRGB(Word Hue, Word Luminance, Word Saturation) {
    // Scales 0..240 to 0..255. The clamp is needed at the top, where V = 240 gives 255.5 before
    // rounding.
    auto channel = [](float V) { return Byte(std::clamp<Int64>(Round((V * 255 + 120) / 240), 0, 255)); };
    // Without saturation the hue has no effect. The limit of 255 matters because THueLumSatFilter
    // can pass a luminance above 240.
    if (Saturation == 0) {
        const Byte grey = Byte(std::min<Int64>(255, Round(float(Luminance) * 255 / 240)));
        return {grey, grey, grey};
    }
    const float l = Luminance, s = Saturation;
    // m2 is the level of the strongest channel and m1 that of the weakest, equally far from the
    // luminance. Luminance 60 with saturation 120 gives 90.5 and 29.5.
    const float m2 = Luminance <= 120 ? (l * (s + 240) + 120) / 240 : l + s - (l * s + 120) / 240;
    const float m1 = 2 * l - m2;
    // Gives a channel's level at a point of the hue circle: rising from m1 to m2 over 0..40, at m2
    // up to 120, falling until 160 and at m1 for the rest. One correction by 240 is enough for a
    // hue of 0..255 moved by 80.
    auto value = [&](Integer H) {
        if (H < 0) H += 240;
        if (H > 240) H -= 240;
        float v;
        if (H < 40) v = float(Round(m1 + ((m2 - m1) * H + 20) / 40));
        else if (H < 120) v = float(Round(m2));
        else if (H < 160) v = float(Round(m1 + ((m2 - m1) * (160 - H) + 20) / 40));
        else v = float(Round(m1));
        return channel(v);
    };
    // TRGB is filled in the order blue, green, red. The channels read the same curve 80 apart: at
    // hue 0, red reads it at 80, on the plateau, and blue at -80, that is 160, at the bottom.
    return {value(Integer(Hue) - 80), value(Hue), value(Integer(Hue) + 80)};
}

void ColorToHLS(TColor Color, Word& Hue, Word& Luminance, Word& Saturation) {
    // A TColor can stand for a system colour; ColorToRGB turns it into real channel values before
    // they are taken apart.
    const COLORREF c = ColorToRGB(Color);
    RGBToHLS({GetBValue(c), GetGValue(c), GetRValue(c)}, Hue, Luminance, Saturation);
}

TColor HLSToColor(Word Hue, Word Luminance, Word Saturation) {
    const TRGB c = HLSToRGB(Hue, Luminance, Saturation);
    return TColor(RGB(c.Red, c.Green, c.Blue));
}

// ---- per-pixel filters

void TInvertFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // The base call has to come first, since it fills the Rows that Inside tests and the loops
    // write to. The other pixel filters here open the same way.
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    EachChannel(Rows, r, [](Byte C) { return Byte(255 - C); });
}

String TInvertFilter::Description() const { return DiaMsg_Invert; }

void TGrayScaleFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    EachPixel(Rows, r, [this](TRGB& P) {
        Byte grey;
        switch (FMethod) {
        case gmEye: grey = ClampByte(Round(0.3 * P.Red + 0.59 * P.Green + 0.11 * P.Blue)); break;
        // The weights add up to 32, so the shift by 5 divides by their sum. White gives 255 * 32
        // >> 5 = 255, and no clamp is needed.
        case gmEye2: grey = Byte((11 * P.Red + 16 * P.Green + 5 * P.Blue) >> 5); break;
        // The plain mean drops the fraction. As the default case it also serves any value outside
        // the enumeration.
        default: grey = Byte((P.Blue + P.Green + P.Red) / 3); break;
        }
        P = {grey, grey, grey};
    });
}

String TGrayScaleFilter::Description() const { return DiaMsg_GrayScale; }

void TGrayScaleFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TGrayScaleFilter*>(Source)) FMethod = filter->FMethod;
    TDiaFilter::Assign(Source);
}

const TPropList& TGrayScaleFilter::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TGrayScaleFilter>(TDiaFilter::PublishedProperties())
            .Ordinal("Method", EnumTypeInfo("TGrayMethod", {"gmSimple", "gmEye", "gmEye2"}), &TGrayScaleFilter::Method,
                     &TGrayScaleFilter::SetMethod, gmSimple)
            .List();
    return list;
}

TAmountFilter::TAmountFilter(TCollection* Collection) : TDiaFilter(Collection) {}

void TAmountFilter::Assign(TPersistent* Source) {
    // The cast accepts the whole family, so a brightness filter can hand its Amount and Percent to
    // a contrast, mosaic or gamma filter. None of these overrides Assign.
    if (auto* filter = dynamic_cast<TAmountFilter*>(Source)) {
        FAmount = filter->FAmount;
        FPercent = filter->FPercent;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TAmountFilter::PublishedProperties() const {
    // Amount is listed without a default: subclasses start it at different values, 8 for the
    // mosaic and 70 for gamma, so no single one would hold for all.
    static const TPropList list = TPublisher<TAmountFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("Amount", &TAmountFilter::Amount, &TAmountFilter::SetAmount)
                                      .Boolean("Percent", &TAmountFilter::Percent, &TAmountFilter::SetPercent, true)
                                      .List();
    return list;
}

TMosaicFilter::TMosaicFilter(TCollection* Collection) : TAmountFilter(Collection) {
    // Here Amount is the side of a block in pixels; Percent is not read.
    FAmount = 8;
}

void TMosaicFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    // Amount must be above 0, or the loop in blocks would never move on. A region of a single row
    // or column is left as it is.
    if (FAmount <= 0 || !Inside(r, Rows, Bitmap) || r.Left == r.Right || r.Top == r.Bottom) return;
    // Blocks of Amount from the corner; the last one of a row or column runs to the edge.
    auto blocks = [this](Integer From, Integer To) {
        std::vector<std::pair<Integer, Integer>> spans;
        for (Integer at = From;; at += FAmount) {
            // A full block is cut only while at least two pixels remain after it. With Amount 8,
            // the span 0..19 gives 0..7, 8..15 and 16..19, while 0..16 gives 0..7 and 8..16, so no
            // block of one pixel is left over.
            if (at < To - FAmount) {
                spans.emplace_back(at, at + FAmount - 1);
                continue;
            }
            spans.emplace_back(at, To);
            break;
        }
        return spans;
    };
    for (auto [top, bottom] : blocks(r.Top, r.Bottom))
        for (auto [left, right] : blocks(r.Left, r.Right)) {
            const TRect block{left, top, right, bottom};
            Int64 blue = 0, green = 0, red = 0;
            EachPixel(Rows, block, [&](const TRGB& P) {
                blue += P.Blue;
                green += P.Green;
                red += P.Red;
            });
            // Corners are inclusive, hence + 1 on each side of the pixel count. The mean is
            // complete before the block is overwritten, and blocks do not overlap, so each mean
            // comes from unchanged pixels.
            const double share = 1.0 / ((right - left + 1) * (bottom - top + 1));
            const TRGB mean{ClampByte(Round(blue * share)), ClampByte(Round(green * share)),
                            ClampByte(Round(red * share))};
            EachPixel(Rows, block, [&](TRGB& P) { P = mean; });
        }
}

String TMosaicFilter::Description() const { return DiaMsg_Mosaic; }

void TFlipFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    const Integer h = r.Bottom - r.Top + 1;
    // Rows are swapped in pairs from the outside in, within the region's columns only. With h = 5
    // there are two swaps and the middle row stays.
    for (Integer k = 0; k < h / 2; ++k)
        std::swap_ranges(Rows[r.Top + k] + r.Left, Rows[r.Top + k] + r.Right + 1, Rows[r.Bottom - k] + r.Left);
}

String TFlipFilter::Description() const { return DiaMsg_Flip; }

void TReverseFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    // The range ends one past the last pixel, so 1 is added to the inclusive right corner.
    for (Integer y = r.Top; y <= r.Bottom; ++y) std::reverse(Rows[y] + r.Left, Rows[y] + r.Right + 1);
}

String TReverseFilter::Description() const { return DiaMsg_Reverse; }

void TBrightnessFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (FAmount == 0 || !Inside(r, Rows, Bitmap)) return;
    // In percent, Amount = 20 raises each channel by 51; otherwise Amount is the step itself. A
    // negative Amount darkens.
    const Int64 d = FPercent ? Round(255 * AsSingle(FAmount * 0.01)) : FAmount;
    EachChannel(Rows, r, [d](Byte C) { return ClampByte(C + d); });
}

String TBrightnessFilter::Description() const { return DiaMsg_Brightness; }

void TContrastFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    const float a = AsSingle(FAmount * 0.01);
    // A channel at 128 does not move. In percent mode the push also grows with the channel's own
    // value: with Amount = 50, 200 becomes 200 + 100 * 72 / 256 = 228. In steps it becomes 200 +
    // 50 * 72 / 256 = 214.
    EachChannel(Rows, r, [&](Byte C) {
        const Int64 v = C;
        if (FPercent) return ClampByte(v + Round(v * a) * (v - 128) / 256);
        return ClampByte(v + FAmount * (v - 128) / 256);
    });
}

String TContrastFilter::Description() const { return DiaMsg_Contrast; }

void TColorFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if ((FRed == 0 && FGreen == 0 && FBlue == 0) || !Inside(r, Rows, Bitmap)) return;
    EachPixel(Rows, r, [this](TRGB& P) {
        // Amounts are channel steps and may be negative; the sum stops at the ends, so 250 + 10
        // gives 255.
        if (FRed != 0) P.Red = ClampByte(P.Red + FRed);
        if (FGreen != 0) P.Green = ClampByte(P.Green + FGreen);
        if (FBlue != 0) P.Blue = ClampByte(P.Blue + FBlue);
    });
}

String TColorFilter::Description() const { return DiaMsg_Color; }

void TColorFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TColorFilter*>(Source)) {
        FRed = filter->FRed;
        FGreen = filter->FGreen;
        FBlue = filter->FBlue;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TColorFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TColorFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("Blue", &TColorFilter::Blue, &TColorFilter::SetBlue, 0)
                                      .Integer("Green", &TColorFilter::Green, &TColorFilter::SetGreen, 0)
                                      .Integer("Red", &TColorFilter::Red, &TColorFilter::SetRed, 0)
                                      .List();
    return list;
}

void THueLumSatFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    // With nothing to change the pixels are not touched at all, because the way through hue,
    // luminance and saturation and back rounds and can alter colours by itself.
    if ((FHue == 0 && FLuminance == 0 && FSaturation == 0) || !Inside(r, Rows, Bitmap)) return;
    EachPixel(Rows, r, [this](TRGB& P) {
        Word h, l, s;
        RGBToHLS(P, h, l, s);
        // The sum is held to 0..255, so 10 - 30 gives hue 0. Between 240 and 255 HLSToRGB carries
        // on round the circle: 230 + 20 = 250 shows the colour of hue 10.
        if (FHue != 0) h = ClampByte(h + FHue);
        if (FLuminance != 0) l = ClampByte(l + FLuminance);
        if (FSaturation != 0) s = ClampByte(s + FSaturation);
        P = HLSToRGB(h, l, s);
    });
}

String THueLumSatFilter::Description() const { return DiaMsg_HueLumSat; }

void THueLumSatFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<THueLumSatFilter*>(Source)) {
        FHue = filter->FHue;
        FLuminance = filter->FLuminance;
        FSaturation = filter->FSaturation;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& THueLumSatFilter::PublishedProperties() const {
    static const TPropList list =
        TPublisher<THueLumSatFilter>(TDiaFilter::PublishedProperties())
            .Integer("Hue", &THueLumSatFilter::Hue, &THueLumSatFilter::SetHue, 0)
            .Integer("Luminance", &THueLumSatFilter::Luminance, &THueLumSatFilter::SetLuminance, 0)
            .Integer("Saturation", &THueLumSatFilter::Saturation, &THueLumSatFilter::SetSaturation, 0)
            .List();
    return list;
}

TSharpenFilter::TSharpenFilter(TCollection* Collection) : TConvolveFilter(Collection) {
    // The eight neighbours add up to -1 and the centre, index 4, is 2. The sum is 1, so an even
    // area keeps its colour and only differences are strengthened.
    std::fill(std::begin(Weights), std::end(Weights), -0.125f);
    Weights[4] = 2;
}

String TSharpenFilter::Description() const { return DiaMsg_Sharpen; }

TEmbossFilter::TEmbossFilter(TCollection* Collection) : TConvolveFilter(Collection) {
    // Read as three rows of three: the pixel and its right neighbour count positively, the upper,
    // left and lower neighbours negatively, and the corners not at all.
    const float weights[9] = {0, -1, 0, -1, 1, 1, 0, -1, 0};
    std::copy(std::begin(weights), std::end(weights), Weights);
}

String TEmbossFilter::Description() const { return DiaMsg_Emboss; }

TSoftenFilter::TSoftenFilter(TCollection* Collection) : TConvolveFilter(Collection) {
    const float weights[9] = {0, 0, 0, 0, 1, 1, 0, 1, 1};
    std::copy(std::begin(weights), std::end(weights), Weights);
}

String TSoftenFilter::Description() const { return DiaMsg_AntiAlias; }

TGammaCorrectionFilter::TGammaCorrectionFilter(TCollection* Collection) : TAmountFilter(Collection) {
    // Amount is hundredths of gamma, so this starts at 0.7, which darkens the middle tones: 128
    // becomes 95. An Amount of 100 changes nothing.
    FAmount = 70;
}

void TGammaCorrectionFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    // The sign of Amount is ignored, and the lower limit keeps an Amount of 0 from dividing by
    // zero below.
    const float g = std::max(AsSingle(std::abs(FAmount) * 0.01), 0.001f);
    // The curve is worked out once for the 256 possible values instead of for every channel of
    // every pixel. Entry 0 stays 0, so black remains black.
    Byte table[256] = {};
    for (int i = 1; i < 256; ++i) table[i] = ClampByte(Round(255 * std::pow(i / 255.0, 1.0 / g)));
    EachChannel(Rows, r, [&table](Byte C) { return table[C]; });
}

String TGammaCorrectionFilter::Description() const { return DiaMsg_GammaCorrection; }

void TBevelFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    TRect r = R;
    if (!Inside(r, Rows, Bitmap)) return;
    auto lighter = [this](TRGB& P) {
        P = {ClampByte(P.Blue + FBright), ClampByte(P.Green + FBright), ClampByte(P.Red + FBright)};
    };
    auto darker = [this](TRGB& P) {
        P = {ClampByte(P.Blue - FBright), ClampByte(P.Green - FBright), ClampByte(P.Red - FBright)};
    };
    // Each k is one ring, counted from the edge inwards and shortened by k at its ends, which
    // gives slanted corners.
    for (Integer k = 0; k < FSize; ++k) {
        // The limit keeps the lighter and darker rows from meeting: over rows 0..19 it is 9, so k
        // stops at 8 and rows 9 and 10 get no horizontal line. The columns have their own limit
        // below.
        if (k < (r.Bottom - r.Top) / 2)
            for (Integer x = r.Left + k; x <= r.Right - k; ++x) {
                lighter(Rows[r.Top + k][x]);
                darker(Rows[r.Bottom - k][x]);
            }
        if (k < (r.Right - r.Left) / 2)
            for (Integer y = r.Top + k + 1; y <= r.Bottom - k; ++y) {
                lighter(Rows[y][r.Left + k]);
                darker(Rows[y][r.Right - k]);
            }
    }
}

String TBevelFilter::Description() const { return DiaMsg_Bevel; }

void TBevelFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TBevelFilter*>(Source)) {
        FBright = filter->FBright;
        FSize = filter->FSize;
    }
    TDiaFilter::Assign(Source);
}

const TPropList& TBevelFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TBevelFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("Bright", &TBevelFilter::Bright, &TBevelFilter::SetBright, 64)
                                      .Integer("Size", &TBevelFilter::Size, &TBevelFilter::SetSize, 15)
                                      .List();
    return list;
}
