#pragma once
// The image filters of the chart library beside the blur (DiaFilter.h), the colour
// conversions between RGB and hue, luminance and saturation (0..240 each), the image
// control that shows its picture filtered, and the filters' registration for streaming.
#include <vector>

#include "charts/canvas/DiaFilter.h"
#include "platform/ui/Images.h"

// ---- colours in hue, luminance and saturation

// On a scale of 0..240; a grey has hue 160 and saturation 0.
void RGBToHLS(const TRGB& Color, Word& Hue, Word& Luminance, Word& Saturation);
TRGB HLSToRGB(Word Hue, Word Luminance, Word Saturation);
void ColorToHLS(TColor Color, Word& Hue, Word& Luminance, Word& Saturation);
TColor HLSToColor(Word Hue, Word Luminance, Word Saturation);

// ---- filters

// Each channel becomes its complement.
class TInvertFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

enum TGrayMethod : int { gmSimple, gmEye, gmEye2 };

// Greys: the plain mean of the channels, or weighted as the eye sees them.
class TGrayScaleFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    TGrayMethod Method() const { return FMethod; }
    void SetMethod(TGrayMethod Value) { FMethod = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    TGrayMethod FMethod = gmSimple;
};

// A filter with an amount, in percent or in channel steps.
class TAmountFilter : public TDiaFilter {
public:
    explicit TAmountFilter(TCollection* Collection);
    Integer Amount() const { return FAmount; }
    void SetAmount(Integer Value) { FAmount = Value; }
    bool Percent() const { return FPercent; }
    void SetPercent(bool Value) { FPercent = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

protected:
    Integer FAmount = 5;
    bool FPercent = true;
};

// Blocks of Amount x Amount pixels in their mean colour; the last block of a row or
// column takes what is left (2 to Amount + 1 pixels).
class TMosaicFilter : public TAmountFilter {
public:
    explicit TMosaicFilter(TCollection* Collection);
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// Rows upside down.
class TFlipFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// Columns right to left.
class TReverseFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// Every channel raised by Amount (percent of 255, or steps).
class TBrightnessFilter : public TAmountFilter {
public:
    using TAmountFilter::TAmountFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// Channels pushed away from the middle (128) by Amount.
class TContrastFilter : public TAmountFilter {
public:
    using TAmountFilter::TAmountFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// Each channel raised by its own amount.
class TColorFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer Red() const { return FRed; }
    void SetRed(Integer Value) { FRed = Value; }
    Integer Green() const { return FGreen; }
    void SetGreen(Integer Value) { FGreen = Value; }
    Integer Blue() const { return FBlue; }
    void SetBlue(Integer Value) { FBlue = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FRed = 0, FGreen = 0, FBlue = 0;
};

// Hue, luminance and saturation each raised by its own amount.
class THueLumSatFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer Hue() const { return FHue; }
    void SetHue(Integer Value) { FHue = Value; }
    Integer Luminance() const { return FLuminance; }
    void SetLuminance(Integer Value) { FLuminance = Value; }
    Integer Saturation() const { return FSaturation; }
    void SetSaturation(Integer Value) { FSaturation = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FHue = 0, FLuminance = 0, FSaturation = 0;
};

class TSharpenFilter : public TConvolveFilter {
public:
    explicit TSharpenFilter(TCollection* Collection);
    String Description() const override;
};

class TEmbossFilter : public TConvolveFilter {
public:
    explicit TEmbossFilter(TCollection* Collection);
    String Description() const override;
};

// Each pixel the mean of itself and its right, lower and lower-right neighbours.
class TSoftenFilter : public TConvolveFilter {
public:
    explicit TSoftenFilter(TCollection* Collection);
    String Description() const override;
};

// Channels through a gamma curve of Amount / 100.
class TGammaCorrectionFilter : public TAmountFilter {
public:
    explicit TGammaCorrectionFilter(TCollection* Collection);
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
};

// The whole bitmap resampled to Width x Height (when both are above 0).
class TResizeFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value) { FHeight = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

protected:
    Integer FWidth = 0, FHeight = 0;
};

// The area at (Left, Top), Width x Height, stretched back over the whole bitmap.
class TCropFilter : public TResizeFilter {
public:
    using TResizeFilter::TResizeFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer Left() const { return FLeft; }
    void SetLeft(Integer Value) { FLeft = Value; }
    Integer Top() const { return FTop; }
    void SetTop(Integer Value) { FTop = Value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FLeft = 0, FTop = 0;
    bool FSmooth = false;
};

// The whole bitmap turned clockwise by Angle degrees; with AutoSize it grows to hold
// the turned picture, the corners in BackColor.
class TRotateFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    double Angle() const { return FAngle; }
    void SetAngle(double Value) { FAngle = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value) { FBackColor = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    double FAngle = 0;
    bool FAutoSize = true;
    TColor FBackColor = clWhite;
};

enum TMirrorDirection : int { mdDown, mdUp, mdRight, mdLeft };

// The bitmap doubled with its mirror image below, above, right or left of it.
class TMirrorFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    TMirrorDirection Direction() const { return FDirection; }
    void SetDirection(TMirrorDirection Value) { FDirection = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    TMirrorDirection FDirection = mdDown;
};

// The whole bitmap shrunk and repeated NumCols x NumRows times.
class TTileFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer NumCols() const { return FNumCols; }
    void SetNumCols(Integer Value) { FNumCols = std::max(1, Value); }
    Integer NumRows() const { return FNumRows; }
    void SetNumRows(Integer Value) { FNumRows = std::max(1, Value); }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FNumCols = 3, FNumRows = 3;
};

// A raised border Size pixels wide: lighter top and left, darker bottom and right.
class TBevelFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    Integer Bright() const { return FBright; }
    void SetBright(Integer Value) { FBright = Value; }
    Integer Size() const { return FSize; }
    void SetSize(Integer Value) { FSize = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FBright = 64, FSize = 15;
};

// The middle of the rectangle enlarged: Percent of its size cut from the edges.
class TZoomFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;
    double Percent() const { return FPercent; }
    void SetPercent(double Value) { FPercent = Value; }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    double FPercent = 10;
    bool FSmooth = false;
};

// Greys the whole bitmap (by the eye's weights when Method is not 0), then inverts it
// when asked.
void DiaGrayScale(TBitmap* Bitmap, bool Invert, Integer Method);

// ---- the image control

// An image control that shows its picture resampled to its size and filtered.
class TImageFiltered : public TImage {
public:
    explicit TImageFiltered(TComponent* AOwner);
    ~TImageFiltered() override;

    TFilterItems* Filters() const { return FFilters.get(); }
    void SetFilters(TFilterItems* Value) { FFilters->Assign(Value); }
    // A new bitmap (the caller's): the picture at the size it is shown at, filtered.
    std::unique_ptr<TBitmap> Filtered();
    // Streams the filters as "FilterItems".
    void DefineProperties(TFiler* Filer) override;

protected:
    void Paint() override;

private:
    std::unique_ptr<TFilterItems> FFilters;
};

// ---- registration

// The filter classes offered, registered for streaming too.
const std::vector<TPersistentClass>& FilterClasses();
void DiaRegisterFilters(std::initializer_list<TPersistentClass> Classes);
void DiaUnRegisterFilters(std::initializer_list<TPersistentClass> Classes);

// Starts the filters once: every filter registered, and gradients turned by a rotation
// filter. Anything that filters starts them; the program starts them with the charts.
void StartDiaFiltersUnit();
// The gradients lose their rotation and the list of filters goes.
void FinishDiaFiltersUnit();
